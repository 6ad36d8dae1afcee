// What a launch wrapper needs of the system beside handing the process over
// (program_start.h): the words it was started with as text, why a program could not be
// started, and the Wine prefix that the launcher is starting.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/program_start.h"
#include "platform/wide_string.h"

namespace tessaly {

// The word as text; on POSIX a word that is not UTF-8 shows as its replacement characters.
WString ArgumentText(const NativeArgument& word);

// Whether the word reaches the system as it was given when taken as text: on POSIX only UTF-8
// does (any other encoding would be mangled); on Windows every word.
bool IsTextArgument(const NativeArgument& word);

// Whether RunProgramInPlace's system error means that the program is not there (a launcher
// answers it with 127, any other failure with 126).
bool IsProgramMissingError(int32_t nOsError);

// The Wine prefix being started, as the launcher names it: Steam's Proton prefix of the app
// ($STEAM_COMPAT_DATA_PATH/pfx), or $WINEPREFIX (Heroic, Lutris, Wine); none on Windows.
std::optional<WString> LaunchedWinePrefix();

// Whether standard output is a terminal that someone may read; a launcher's pipe, a file or no
// console at all (a program without one) is not.
bool StandardOutputIsTerminal();

}  // namespace tessaly
