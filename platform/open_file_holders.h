// Which other processes have a file open: a game under Wine or Proton holds its save that way,
// and Wine's Windows locks are invisible to a native program; on Windows, a game that shares its
// open save with others is found the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wide_string.h"

namespace tessaly {

struct FileHolder {
    uint32_t nProcessId = 0;
    WString strName;  // the process's command name (on Windows, the program's name as it gives it)
};

// The other processes of this user that hold the file at strPath open; empty where the system
// cannot tell (no such file, an older Windows, Wine), never an error.
std::vector<FileHolder> FindOtherProcessesHolding(const WString& strPath);

}  // namespace tessaly
