// Files read and written a block at a time, in memory that does not grow with the file: every
// block reading and writing helper of the conversion's files lives here.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/file.h"
#include "platform/interruption.h"

namespace tessaly {

// Files are read and written a block of this size at a time: small enough for a block to stay in
// the processor's cache between its reading and its use, large enough that the calls cost little.
constexpr uint32_t kFileBlock = 256 << 10;

// Takes a block of a file, in the file's order.
using BlockFunction = std::function<void(const unsigned char* pBlock, uint32_t nBlock)>;

// Reads nLength bytes of an open file from where it stands, a block at a time into a buffer of
// its own, and hands each block to onBlock; raises endOfFile when the file ends first.
void ReadBlocks(CFile& file, uint64_t nLength, const BlockFunction& onBlock);

// Reads nLength bytes of an open file from where it stands, a block at a time, hands each block
// to each of works on a worker thread of its own and, meanwhile, to onBlock on this one; raises
// endOfFile when the file ends first, and what the works raised (the first work's first). A work
// that fails stops the reading at the next block.
void ReadBlocksBeside(CFile& file, uint64_t nLength, const std::vector<BlockFunction>& works,
                      const BlockFunction& onBlock);

// A file created new (an existing name fails, a link included) with room for its length set
// aside, then written a block at a time; until it is flushed and closed, an interruption removes
// it, and so does its end, so that a failure leaves nothing of it behind.
class CNewFile {
  public:
    // Creates the file and sets aside room for nLength bytes: a full disk fails here.
    CNewFile(const WString& strPath, uint64_t nLength);
    ~CNewFile();
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;

    void Write(const unsigned char* pBlock, uint32_t nBlock);
    // Flushes it to the disk and closes it: from then on it stays.
    void FlushAndClose();

  private:
    WString m_strPath;
    CFile m_file;
    CRemovedOnInterruption m_removedOnInterruption;
    bool m_bKept = false;
};

}  // namespace tessaly
