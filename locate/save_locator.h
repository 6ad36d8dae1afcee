// Finding the two editions' saves: in the documents folder on Windows, in the Wine and Proton
// prefixes below the home folder elsewhere.
#pragma once

#include <cstddef>
#include <vector>

#include "convert/conversion.h"
#include "locate/prefix_search.h"
#include "platform/wide_string.h"

namespace tessaly {

// Where to look; handed in so that tests can point it at a fake home folder.
struct SearchRoots {
    WString strDocuments;     // when set (Windows), the documents folder looked in
    WString strHome;          // otherwise: below it ~/.wine and the launchers' folders
    WString strWinePrefix;    // $WINEPREFIX; empty when unset
    WString strConfigHome{};  // $XDG_CONFIG_HOME, where the launchers keep their settings
    WString strDataHome{};    // $XDG_DATA_HOME, where they keep their data
    // Prefixes, or folders of prefixes, that no launcher names: --prefix and $TESSALY_PREFIXES.
    std::vector<WString> givenPrefixes{};
};

// The roots of this system: the documents folder where the system has one, otherwise the home
// folder and $WINEPREFIX; and the prefixes listed in $TESSALY_PREFIXES (separated by ':', by ';'
// on Windows).
SearchRoots SystemSearchRoots();

// The prefixes of a $TESSALY_PREFIXES value, empty entries left out.
std::vector<WString> SplitPrefixList(const WString& strList);

// One documents folder to look in.
struct SearchFolder {
    WString strPath;
    FolderPlace place = FolderPlace::System;
    WString strSteamApp{};  // the app id, for FolderPlace::SteamApp
    WString strName{};      // the game or bottle, for Heroic, Lutris and Bottles
    WString strPrefix{};    // the prefix that holds it; empty for FolderPlace::System

    bool operator==(const SearchFolder& other) const {
        return strPath == other.strPath && place == other.place &&
               strSteamApp == other.strSteamApp && strName == other.strName &&
               strPrefix == other.strPrefix;
    }
};

// One place where a save of an edition belongs.
struct SaveLocation {
    Edition expected;  // the edition whose save this path is
    WString strPath;
    size_t nFolder;  // the documents folder it lies in: locations of one folder share it
    bool bExists;    // a file is there (found once: another name of a file found before is not)
    bool bFolderExists = bExists;  // the folder the save goes in: the edition has run here
    bool bOccupied = bExists;      // something is there: a file, or a folder in the save's place
    FolderPlace place = FolderPlace::System;  // what holds the documents folder
    WString strSteamApp{};                    // its app id, for FolderPlace::SteamApp
    WString strName{};                        // the game or bottle, for Heroic, Lutris and Bottles
    WString strPrefix{};  // the prefix that holds it; empty for FolderPlace::System
};

// Everything one search found: the saves' places, the documents folders they lie in, the
// prefixes that hold them, the launcher files read and how many places each named, where
// prefixes were looked for without a launcher's file, what a launcher names that is not there
// now, and the launcher files or given prefixes that added nothing.
struct SaveSearch {
    std::vector<SaveLocation> locations;
    std::vector<SearchFolder> folders;
    std::vector<WString> prefixes;
    std::vector<WString> lookedIn;
    std::vector<LauncherFileRead> filesRead;
    std::vector<UnreachablePlace> unreachable;
    std::vector<SearchNote> notes;
};

// Both editions' save paths, EN first, for each documents folder in order, with what the search
// noted on its way. The documents folders are each looked in once (by its resolved path), in this
// order: the documents folder, or $WINEPREFIX, ~/.wine, the Proton prefixes of every Steam
// library, the prefixes of Heroic, Lutris and Bottles; then the prefixes given. In a prefix, each
// user's Documents and My Documents.
SaveSearch SearchSaves(const SearchRoots& roots, SearchScope scope = SearchScope::EveryFolder);

// Both editions' save paths, EN first, for each documents folder in order.
std::vector<SaveLocation> LocateSaves(const SearchRoots& roots);

}  // namespace tessaly
