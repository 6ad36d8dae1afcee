// One whole save in memory: its bytes and the zeroed slack after them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "convert/save_check.h"
#include "platform/file.h"

namespace tessaly {

// Zeroed bytes after the save's own, as every save buffer carries.
constexpr uint32_t kBufferSlack = 4096;

// Files are read and written a block of this size at a time: small enough for a block to stay in
// the processor's cache between its reading and its use, large enough that the calls cost little.
constexpr uint32_t kFileBlock = 256 << 10;

// Takes a block of a file, in the file's order.
using BlockFunction = std::function<void(const unsigned char* pBlock, uint32_t nBlock)>;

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

// Reads nLength bytes of an open file from where it stands, a block at a time into a buffer of
// its own, and hands each block to onBlock; raises endOfFile when the file ends first.
void ReadBlocks(CFile& file, uint64_t nLength, const BlockFunction& onBlock);

// Writes the bytes that produce hands to its argument, a block at a time, to a file created new
// (an existing name fails) with room for nLength bytes set aside first, flushed to disk; when
// anything fails, what was written under the new name goes again.
void WriteNewFile(const WString& strPath, uint64_t nLength,
                  const std::function<void(const BlockFunction&)>& produce);

}  // namespace tessaly
