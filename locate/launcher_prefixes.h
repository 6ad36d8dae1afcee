// The Wine prefixes that the Linux game launchers keep: Heroic, Lutris and Bottles, native and
// Flatpak, from their settings files and their default folders.
#pragma once

#include "locate/prefix_search.h"

namespace tessaly::cli {

// Heroic: each game's winePrefix in GamesConfig/<id>.json, the defaultWinePrefix of config.json
// (a folder of prefixes), and ~/Games/Heroic/Prefixes.
void AddHeroicPrefixes(PrefixSearch* pSearch);

// Lutris: the game: prefix: of each game's YAML file, and ~/Games/<slug>.
void AddLutrisPrefixes(PrefixSearch* pSearch);

// Bottles: the bottles its library.yml names (a bottle may live outside its folder), and every
// bottle in its bottles folder.
void AddBottlesPrefixes(PrefixSearch* pSearch);

}  // namespace tessaly::cli
