// The Restart Manager's answer about who holds a file, turned into the holders the program names.
// Apart from the call, so that the tests can give it answers of their own.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <restartmanager.h>

#include <vector>

#include "platform/open_file_holders.h"

namespace tessaly::win32 {

// The processes of RmGetList's answer (status, and the first nFilled entries of processes) other
// than dwOwnProcessId; none unless the status is ERROR_SUCCESS. A count beyond the list and a
// name that fills its array without an end are taken no further than the list holds.
std::vector<FileHolder> HoldersFromProcessList(DWORD dwStatus,
                                               const std::vector<RM_PROCESS_INFO>& processes,
                                               UINT nFilled, DWORD dwOwnProcessId);

}  // namespace tessaly::win32
