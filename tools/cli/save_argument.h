// A save named on the command line by its path, or by its edition's name (en, tc), which stands
// for the save of that edition that locate finds.
#pragma once

#include <ostream>

#include "convert/save_codec.h"
#include "platform/wide_string.h"
#include "tools/cli/save_locator.h"

namespace tessaly::cli {

// The edition that a word names: "en" or "tc", in any case; false for any other word.
bool EditionFromName(const WString& strWord, Edition* pEdition);

// The save that arg names: a path as it is; an edition's name as ChooseEditionSave picks it from
// the saves found below roots, told on *pAnnounce ("TC save: PATH") when it is given. When the
// name cannot be picked, prints why and the saves that were found to err and returns false.
bool ResolveSaveArgument(const WString& arg, const SearchRoots& roots, std::ostream* pAnnounce,
                         std::ostream& err, WString* pPath);

}  // namespace tessaly::cli
