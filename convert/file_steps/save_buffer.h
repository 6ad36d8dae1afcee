// One whole save in memory: its bytes and the zeroed slack after them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "convert/codec/save_codec.h"
#include "convert/file_steps/block_files.h"
#include "convert/save_check.h"
#include "platform/file.h"

namespace tessaly {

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

// Reads the whole of an open file that must be a save by its length (CSaveLengthException
// when it cannot be one), a block at a time; with pCheck, each block is checked right after it
// arrives, while it is still in the processor's cache. Raises CFileException naming the file.
SaveBuffer ReadWholeSave(CFile& file, SaveCheck* pCheck = nullptr);

// Opens the path for reading and reads it whole, as ReadWholeSave.
SaveBuffer ReadWholeSave(const WString& strPath);

}  // namespace tessaly
