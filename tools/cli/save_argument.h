// A save named on the command line by its path, or by its edition's name (en, tc), which stands
// for the save of that edition that locate finds.
#pragma once

#include <optional>
#include <ostream>

#include "convert/editions.h"
#include "platform/wide_string.h"
#include "locate/save_locator.h"

namespace tessaly::cli {

// The edition that a word names: its short name ("en", "tc"), in any case; none for any other
// word.
std::optional<Edition> EditionFromName(const WString& strWord);

// The save that arg names: a path as it is; an edition's name as ChooseEditionSave picks it from
// the saves found below roots, told on *pAnnounce ("TC save: PATH") when it is given. When the
// name cannot be picked, prints why and the saves that were found to err and returns false.
bool ResolveSaveArgument(const WString& arg, const SearchRoots& roots, std::ostream* pAnnounce,
                         std::ostream& err, WString* pPath);

}  // namespace tessaly::cli
