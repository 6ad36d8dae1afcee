// One whole save in memory: its bytes and the zeroed slack after them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file.h"

namespace tessaly {

// Zeroed bytes after the save's own, as every save buffer carries.
constexpr uint32_t kBufferSlack = 4096;

// Releases a save buffer's memory.
struct LargeBlockDeleter {
    void operator()(unsigned char* p) const noexcept;
};

struct SaveBuffer {
    std::unique_ptr<unsigned char[], LargeBlockDeleter> pData;
    uint32_t dwLength = 0;

    unsigned char* data() const { return pData.get(); }
};

// A buffer of dwLength bytes plus the slack (zeroed); raises outOfMemory naming strPath.
SaveBuffer NewSaveBuffer(uint32_t dwLength, const WString& strPath);

// Reads the whole of an open file that must be a save by its length (saveTooShort,
// saveTooLarge); raises CFileException naming the file.
SaveBuffer ReadWholeSave(CFile& file);

// Opens the path for reading and reads it whole, as ReadWholeSave.
SaveBuffer ReadWholeSave(const WString& strPath);

// The whole of an open file of any length up to 4 GiB - 1 (saveTooLarge beyond), as it is.
std::vector<unsigned char> ReadWholeFile(CFile& file);

// Writes the buffer's bytes to a file created new (an existing name fails), flushed to disk.
void WriteNewFile(const WString& strPath, const unsigned char* pData, uint32_t dwLength);

}  // namespace tessaly
