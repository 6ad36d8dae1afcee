// Which other processes have a file open: a game under Wine or Proton holds its save that way,
// and Wine's Windows locks are invisible to a native program.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly {

struct FileHolder {
    uint32_t nProcessId = 0;
    WString strName;  // the process's command name
};

// The other processes of this user that hold the file open; empty where the system cannot tell
// (on Windows, where the files' sharing modes keep a held save out of reach instead).
std::vector<FileHolder> FindOtherProcessesHolding(const FileIdentity& identity);

}  // namespace tessaly
