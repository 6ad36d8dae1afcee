// Finding the two editions' saves: in the documents folder on Windows, in the Wine and Proton
// prefixes below the home folder elsewhere.
#pragma once

#include <cstddef>
#include <vector>

#include "convert/conversion.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// Where to look; handed in so that tests can point it at a fake home folder.
struct SearchRoots {
    WString strDocuments;   // when set (Windows), the only folder looked in
    WString strHome;        // otherwise: below it ~/.wine and the Steam folders
    WString strWinePrefix;  // $WINEPREFIX; empty when unset
};

// The roots of this system: the documents folder where the system has one, otherwise the home
// folder and $WINEPREFIX.
SearchRoots SystemSearchRoots();

// What holds a documents folder.
enum class FolderPlace {
    System,      // the documents folder of this system (Windows)
    WinePrefix,  // a Wine prefix
    SteamApp     // the Proton prefix of one Steam app
};

// One documents folder to look in.
struct SearchFolder {
    WString strPath;
    FolderPlace place = FolderPlace::System;
    WString strSteamApp{};  // the app id, for FolderPlace::SteamApp

    bool operator==(const SearchFolder& other) const {
        return strPath == other.strPath && place == other.place && strSteamApp == other.strSteamApp;
    }
};

// One place where a save of an edition belongs.
struct SaveLocation {
    Edition expected;  // the edition whose save this path is
    WString strPath;
    size_t nFolder;  // the documents folder it lies in: locations of one folder share it
    bool bExists;    // a file is there
    bool bFolderExists = bExists;  // the folder the save goes in: the edition has run here
    bool bOccupied = bExists;      // something is there: a file, or a folder in the save's place
    FolderPlace place = FolderPlace::System;  // what holds the documents folder
    WString strSteamApp{};                    // its app id, for FolderPlace::SteamApp
};

// The documents folders to look in, each once (by its resolved path), in this order: the
// documents folder, or $WINEPREFIX, ~/.wine, then the Proton prefixes of every Steam library.
std::vector<SearchFolder> FindDocumentsFolders(const SearchRoots& roots);

// Both editions' save paths, EN first, for each documents folder in order.
std::vector<SaveLocation> LocateSaves(const SearchRoots& roots);

// Why a conversion with no paths could or could not pick its two saves.
enum class PairChoice {
    Chosen,           // one source save, and its target beside it
    NoSource,         // no save of the source edition anywhere
    SeveralSources,   // more than one
    TargetElsewhere,  // a save of the target edition exists, but not beside the source
    NoTargetFolder    // the target's folder beside the source is missing: the target edition
                      // has never run there, so its save there might never be read
};

// Picks the source and target of a conversion with no paths: the one existing source save, and
// the target path beside it, when its folder exists and no target save exists anywhere else.
// The paths are set for Chosen and NoTargetFolder only.
PairChoice ChooseSavePair(const std::vector<SaveLocation>& locations, ConversionDirection direction,
                          WString* pSource, WString* pTarget);

// Why the save that an edition's name stands for (restore tc) could or could not be picked.
enum class EditionSaveChoice {
    Chosen,       // the one save of the edition, or where a conversion without paths writes it
    NoSave,       // no save of the edition, and no place where a conversion would write one
    SeveralSaves  // more than one save of the edition
};

// Picks the save that an edition's name stands for: the only save of the edition that was found,
// which is the one a conversion without paths writes whenever it can pick its pair; when there
// is none, the path that such a conversion would write. The path is set for Chosen only.
EditionSaveChoice ChooseEditionSave(const std::vector<SaveLocation>& locations, Edition edition,
                                    WString* pPath);

}  // namespace tessaly::cli
