// follow's log in the state folder: one line per start of the game, since Steam hides the
// terminal. Bounded: past its limit the log becomes follow.log.old, replacing the one before.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wide_string.h"

namespace tessaly {

// The log's name in the state folder, and the name its older half goes by.
extern const char16_t kFollowLogName[];     // "follow.log"
extern const char16_t kFollowLogOldName[];  // "follow.log.old"

// Past this size the log is set aside before the next line is added.
constexpr uint64_t kFollowLogLimit = 64 * 1024;

// Appends the line (and a line break) to the log in strStateFolder, creating the folder and the
// log as needed; false when it could not be written, which must not keep the game from starting.
bool AppendFollowLog(const WString& strStateFolder, const std::string& line);

}  // namespace tessaly
