// The launch options that put follow before each edition's game, for this machine: the
// program's own path, quoted as Steam's launch options need it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "locate/save_locator.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// The launch option for an edition: the program quoted, then "follow EDITION -- %command%"; on
// Windows tessaly-follow.exe beside it, where it is, then "EDITION -- %command%".
std::string LaunchOption(const WString& strProgram, Edition edition);

// Where the program is to stay for its launch options to keep working: where it is, or, when it
// lies in a downloads folder or in a folder named with a version (which the next download or a
// clean-up removes), ~/Tessaly, with the words that say to move it there.
struct LastingPlace {
    WString strProgram;
    std::string strMoveWords;  // empty when it stays where it is
};
LastingPlace LastingPlaceOf(const WString& strProgram, const WString& strHome);

// One line for each edition whose save or save folder was found where Steam runs it, with the
// app that runs it;
// where Steam is the Flatpak and the program lies outside what it sees, where to put it. Nothing
// when no edition was found.
void PrintLaunchOptions(const std::vector<SaveLocation>& locations, const WString& strProgram,
                        const WString& strHome, std::ostream& out);

}  // namespace tessaly::cli
