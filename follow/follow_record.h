// The saves that follow wrote, kept in the state folder, so that the next start of the other
// edition does not convert one straight back (no round trips, no history filled with copies).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_identity.h"
#include "platform/wide_string.h"

namespace tessaly::cli {

// A save as follow left it: where, which file, when, how long, and its content's SHA-256.
struct WrittenSave {
    WString strPath;  // resolved, so that two names of one file compare equal
    FileIdentity identity;
    int64_t nTimeNs = 0;  // its last change, as finely as the file system keeps it
    uint64_t nSize = 0;
    std::string strDigest;
};

// The save at strPath as it is now; none when it cannot be read. Reads it whole only when
// bWithDigest is set.
std::optional<WrittenSave> DescribeSave(const WString& strPath, bool bWithDigest);

// Records in strStateFolder that follow has just written strPath; raises CFileException.
void RecordWrittenSave(const WString& strStateFolder, const WString& strPath);

// True when strPath holds the save that follow last wrote there: the same file, untouched since
// (same identity, time to the file system's precision and size), told without reading it; or,
// when it was replaced or written since, the same content (by its digest), as when a sync wrote
// the same save again.
bool IsWrittenSave(const WString& strStateFolder, const WString& strPath);

}  // namespace tessaly::cli
