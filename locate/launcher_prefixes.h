// The Wine prefixes that the Linux game launchers keep: Heroic, Lutris and Bottles, native and
// Flatpak, from their settings files and their default folders.
#pragma once

#include "locate/prefix_search.h"

namespace tessaly {

// Heroic: each game's winePrefix in GamesConfig/<id>.json; the folders of prefixes that
// config.json names (defaultWinePrefixDir, and the older defaultWinePrefix); and
// ~/Games/Heroic/Prefixes.
void AddHeroicPrefixes(PrefixSearch* pSearch);

// Lutris: the game: prefix: of each game's YAML file, or for a game with only game: exe: the
// folder above the program that holds drive_c (as Lutris finds it); and ~/Games/<slug>.
void AddLutrisPrefixes(PrefixSearch* pSearch);

// Bottles: the bottles its library.yml names (a bottle may live outside its folder); every bottle
// in its bottles folder, or in the custom_bottles_path of its data.yml; a bottle placed elsewhere
// (its folder holding only a placeholder.yml naming its Path).
void AddBottlesPrefixes(PrefixSearch* pSearch);

}  // namespace tessaly
