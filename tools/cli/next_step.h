// The commands that end a message, filled in with the saves they name, ready to paste.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/editions.h"
#include "locate/save_locator.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// The command with each path quoted; none when a path holds what a terminal cannot show as it is
// (PrintableText escapes it), so that no message prints such a path raw.
std::optional<std::string> CommandWithPaths(const std::string& words,
                                            const std::vector<WString>& paths);

// True when both names lead to one file that is there.
bool SameFile(const WString& strOne, const WString& strOther);

// The restore that undoes a change of the save at strTarget, a save of the edition: "restore tc"
// when that name picks this very save among the located ones, "restore PATH" otherwise (or
// "restore TARGET" for a path that cannot be shown).
std::string RestoreCommand(const WString& strTarget, Edition edition,
                           const std::vector<SaveLocation>& locations);

}  // namespace tessaly::cli
