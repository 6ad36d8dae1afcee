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

}  // namespace tessaly
