// The converted save written under a fresh name beside the file it is to replace, on a second
// thread, stretch by stretch while the sweep that finishes the stretches goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "convert/file_steps/block_worker.h"
#include "convert/file_steps/file_replacement.h"
#include "platform/wide_string.h"

namespace tessaly {

class CTargetWriter {
  public:
    explicit CTargetWriter(WString strReplaced);

    // Makes the fresh file, with room for nLength bytes set aside; a failure is raised by Finish.
    void Open(uint64_t nLength);
    // The next stretch of the finished save, right after the one before in memory; its bytes must
    // stay as they are until Finish.
    void Take(const unsigned char* pStretch, uint32_t nStretch);
    // Waits for the writes and flushes the file; raises the first CFileException they met. The
    // file takes the owner, group and permission bits of the save it replaces when given; false
    // when not all of them could be given.
    bool Finish(const std::optional<FileStamp>& replaced = std::nullopt);
    // Puts the finished file in place of the one it replaces, with one rename.
    void PutInPlace();

  private:
    void Write(const unsigned char* pBlock, uint32_t nBlock);

    WString m_strReplaced;
    std::optional<CFreshFile> m_file;
    std::exception_ptr m_error;  // the writes' first failure; later stretches are dropped
    const unsigned char* m_pPending = nullptr;
    uint32_t m_nPending = 0;
    CBlockWorker m_worker;  // last, so that its thread is joined before the file goes
};

}  // namespace tessaly
