// The places that hold a documents folder, and for each launcher its row in one table: its name
// in locate's JSON, what the name of one of its prefixes stands for, and the reader of its files
// that adds the prefixes they name.
#pragma once

#include <cstddef>

namespace tessaly {

class PrefixSearch;
enum class SearchScope;

// What holds a documents folder; the rows of kLaunchers, in search order.
enum class FolderPlace {
    System,      // the documents folder of this system (Windows)
    WinePrefix,  // a Wine prefix ($WINEPREFIX, ~/.wine)
    SteamApp,    // the Proton prefix of one Steam app
    Heroic,      // a prefix of the Heroic Games Launcher
    Lutris,      // a prefix of a Lutris game
    Bottles,     // a bottle of Bottles
    Given        // a prefix named by --prefix or $TESSALY_PREFIXES
};
constexpr size_t kLauncherCount = static_cast<size_t>(FolderPlace::Given) + 1;

// What the name that a place gives its prefix stands for.
enum class PrefixName {
    None,      // the place names none
    SteamApp,  // the app id (strSteamApp)
    Game       // the game or bottle (strName)
};

// One place that holds documents folders.
struct LauncherFacts {
    FolderPlace place;
    const char* szJsonName;  // "launcher" in locate --json; null for the system's own folder
    PrefixName name;         // what "name" in locate --json holds
    // Reads the place's files below the home folder and adds the prefixes they name; null where
    // the search does not look for it by itself (the system's folder, the prefixes given) or this
    // system has no such launcher.
    void (*addPrefixes)(SearchScope scope, PrefixSearch* pSearch);
};

// Every place, in FolderPlace's order (a static_assert in launchers.cpp holds it to that).
extern const LauncherFacts kLaunchers[kLauncherCount];

inline const LauncherFacts& LauncherOf(FolderPlace place) {
    return kLaunchers[static_cast<size_t>(place)];
}

}  // namespace tessaly
