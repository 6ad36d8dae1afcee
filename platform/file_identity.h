// What tells two names of one file apart from names of two files.
#pragma once

#include <cstdint>

namespace tessaly {

// The device (volume serial on Windows) and the file's number on it.
struct FileIdentity {
    uint64_t nDevice = 0;
    uint64_t nFile = 0;

    bool operator==(const FileIdentity& other) const {
        return nDevice == other.nDevice && nFile == other.nFile;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// Which file a name leads to, with what changes whenever anything writes it: a file rewritten in
// place keeps its identity but not its change time.
struct FileState {
    FileIdentity identity;
    uint64_t nSize = 0;
    int64_t nChangeTime = 0;  // in the system's own units (ns on POSIX, 100 ns on Windows)

    bool operator==(const FileState& other) const {
        return identity == other.identity && nSize == other.nSize &&
               nChangeTime == other.nChangeTime;
    }
    bool operator!=(const FileState& other) const { return !(*this == other); }
};

}  // namespace tessaly
