// The Wine prefixes that the game launchers keep, from their settings files and their default
// folders: Steam's Proton prefixes (on every system), and the Linux launchers Heroic, Lutris and
// Bottles, native and Flatpak (not built for Windows, which keeps its saves in its own documents
// folder).
#pragma once

#include "locate/prefix_search.h"

namespace tessaly {

// ~/.wine.
void AddWinePrefix(SearchScope scope, PrefixSearch* pSearch);

// Steam: the Proton prefix of every app in every Steam library (steamapps/libraryfolders.vdf
// beside each of Steam's folders). Asked for the game's folders only, a prefix is not looked at
// by itself: a missing one has no users' folder to open, and one reached twice has documents
// folders told apart by their identity.
void AddSteamPrefixes(SearchScope scope, PrefixSearch* pSearch);

// Heroic: each game's winePrefix in GamesConfig/<id>.json; the folders of prefixes that
// config.json names (defaultWinePrefixDir, and the older defaultWinePrefix); and
// ~/Games/Heroic/Prefixes.
void AddHeroicPrefixes(SearchScope scope, PrefixSearch* pSearch);

// Lutris: the game: prefix: of each game's YAML file, or for a game with only game: exe: the
// folder above the program that holds drive_c (as Lutris finds it); and ~/Games/<slug>.
void AddLutrisPrefixes(SearchScope scope, PrefixSearch* pSearch);

// Bottles: the bottles its library.yml names (a bottle may live outside its folder); every bottle
// in its bottles folder, or in the custom_bottles_path of its data.yml; a bottle placed elsewhere
// (its folder holding only a placeholder.yml naming its Path).
void AddBottlesPrefixes(SearchScope scope, PrefixSearch* pSearch);

}  // namespace tessaly
