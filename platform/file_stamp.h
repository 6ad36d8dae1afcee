// What a replaced file passes on to the file that takes its place: who owns it, who may read and
// write it, and when it was last written. Without it a save rewritten by root would become
// root's, and the game run by the player could no longer write it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/file.h"

namespace tessaly {

struct FileStamp {
    uint32_t nMode = 0;   // POSIX permission bits (07777); unused on Windows
    uint32_t nOwner = 0;  // POSIX user and group; unused on Windows
    uint32_t nGroup = 0;
    int64_t nModifiedSeconds = 0;  // last written, since 1970-01-01 00:00 UTC
    uint32_t nModifiedNanos = 0;
    // Last changed in any way (written, renamed, given an owner or a time), since 1970-01-01
    // 00:00 UTC: a time no program can set back, unlike the modification time a copy is given;
    // 0 where the system does not tell it.
    int64_t nChangedSeconds = 0;
};

// The stamp of an open file; none when the system does not tell it.
std::optional<FileStamp> QueryFileStamp(const CFile& file);

// Gives an open file of the program's own the stamp's owner, group and permission bits (on
// Windows a new file in the same folder has the same rights already). False when the process
// may not set them all (owner and group need root, or the player's own user and one of its
// groups): the file is then the process's, with the stamp's permission bits at most.
bool GiveOwnership(CFile& file, const FileStamp& stamp);

// Gives an open file the stamp's modification time, as a copy of the file would have; call it
// after the last write. False when the system refused it.
bool GiveModifiedTime(CFile& file, const FileStamp& stamp);

}  // namespace tessaly
