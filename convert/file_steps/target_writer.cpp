#include "convert/file_steps/target_writer.h"

#include <utility>

namespace tessaly {

namespace {

// Stretches are gathered into writes of this size: one system call each, few hand-overs.
constexpr uint32_t kWriteSize = 1 << 20;

}  // namespace

CTargetWriter::CTargetWriter(WString strReplaced)
    : m_strReplaced(std::move(strReplaced)),
      m_worker([this](const unsigned char* pBlock, uint32_t nBlock) { Write(pBlock, nBlock); }) {}

void CTargetWriter::Open(uint64_t nLength) {
    // Kept, not thrown, as the writes' errors are: the sweep goes on making the temporary file.
    try {
        m_file.emplace(m_strReplaced);
        m_file->Reserve(nLength);
    } catch (...) {
        m_error = std::current_exception();
    }
}

void CTargetWriter::Write(const unsigned char* pBlock, uint32_t nBlock) {
    // Errors are kept rather than thrown: where no thread could be had, the writes run inside the
    // sweep, whose own errors are the temporary file's.
    if (m_error)
        return;
    try {
        m_file->Write(pBlock, nBlock);
    } catch (...) {
        m_error = std::current_exception();
    }
}

void CTargetWriter::Take(const unsigned char* pStretch, uint32_t nStretch) {
    if (m_nPending == 0)
        m_pPending = pStretch;
    m_nPending += nStretch;
    if (m_nPending >= kWriteSize) {
        m_worker.Hand(m_pPending, m_nPending);
        m_nPending = 0;
    }
}

bool CTargetWriter::Finish(const std::optional<FileStamp>& replaced) {
    if (m_nPending != 0) {
        m_worker.Hand(m_pPending, m_nPending);
        m_nPending = 0;
    }
    m_worker.Finish();
    if (m_error)
        std::rethrow_exception(m_error);
    const bool bOwned = !replaced || m_file->TakeOwnership(*replaced);
    m_file->Finish();
    return bOwned;
}

void CTargetWriter::PutInPlace() {
    m_file->PutInPlaceOf(m_strReplaced);
}

}  // namespace tessaly
