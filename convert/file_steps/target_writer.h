// The converted save written under a fresh name beside the file it is to replace, as a step of the
// conversion's step group on a thread of its own, stretch by stretch while the sweep that finishes
// the stretches goes on. Its failures are the step's: the group keeps them and its Join raises
// them.
#pragma once

#include <cstdint>
#include <optional>

#include "convert/file_steps/block_worker.h"
#include "convert/file_steps/file_replacement.h"
#include "convert/file_steps/step_group.h"
#include "platform/file_stamp.h"
#include "platform/wide_string.h"

namespace tessaly {

class CTargetWriter {
  public:
    explicit CTargetWriter(WString strReplaced);

    // Starts the step in steps, after those started before it: makes the fresh file with room for
    // nLength bytes set aside, here, before any later step sets its own aside; then writes what
    // Take hands it, and once no more comes (End) gives the file the owner, group and permission
    // bits of the save it replaces (when given) and flushes it. Where the step cannot begin, the
    // stretches are dropped.
    void Start(CStepGroup& steps, uint64_t nLength, const std::optional<FileStamp>& replaced);
    // The next stretch of the finished save, right after the one before in memory; its bytes must
    // stay as they are until the group is joined.
    void Take(const unsigned char* pStretch, uint32_t nStretch);
    // No more stretches come: the step writes what it was handed and finishes the file.
    void End();
    // The thread that hands the stretches failed: what it handed is dropped and the step ends
    // without finishing the file. One of End and Drop is called, so that the step ends.
    void Drop();
    // Once the group was joined without an error: false when the file could not take all of the
    // replaced save's owner, group and permission bits.
    bool OwnershipKept() const { return m_bOwned; }
    // Puts the finished file in place of the one it replaces, with one rename.
    void PutInPlace();

  private:
    void CopyOwnershipAndFlush();

    WString m_strReplaced;
    std::optional<CFreshFile> m_file;
    std::optional<FileStamp> m_replaced;
    bool m_bOwned = true;
    const unsigned char* m_pPending = nullptr;
    uint32_t m_nPending = 0;
    std::optional<CBlockWorker> m_worker;  // last, so that its thread is done before the file goes
};

}  // namespace tessaly
