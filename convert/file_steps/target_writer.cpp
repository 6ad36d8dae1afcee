#include "convert/file_steps/target_writer.h"

#include <utility>

namespace tessaly {

namespace {

// Stretches are gathered into writes of this size: one system call each, few hand-overs.
constexpr uint32_t kWriteSize = 1 << 20;

}  // namespace

CTargetWriter::CTargetWriter(WString strReplaced) : m_strReplaced(std::move(strReplaced)) {}

void CTargetWriter::Start(CStepGroup& steps, uint64_t nLength,
                          const std::optional<FileStamp>& replaced) {
    m_replaced = replaced;
    steps.Prepare(
        [&] {
            m_file.emplace(m_strReplaced);
            m_file->Reserve(nLength);
        },
        CStepGroup::Step());
    // Ranked right after the file's making: where that failed, the worker's step does not begin
    // and what it is handed is only counted off.
    m_worker.emplace(
        steps,
        [this](const unsigned char* pBlock, uint32_t nBlock) { m_file->Write(pBlock, nBlock); },
        [this] { CopyOwnershipAndFlush(); });
}

void CTargetWriter::Take(const unsigned char* pStretch, uint32_t nStretch) {
    if (m_nPending == 0)
        m_pPending = pStretch;
    m_nPending += nStretch;
    if (m_nPending >= kWriteSize) {
        m_worker->Hand(m_pPending, m_nPending);
        m_nPending = 0;
    }
}

void CTargetWriter::End() {
    if (!m_worker)
        return;
    if (m_nPending != 0) {
        m_worker->Hand(m_pPending, m_nPending);
        m_nPending = 0;
    }
    m_worker->Finish();
}

void CTargetWriter::Drop() {
    m_nPending = 0;
    m_worker.reset();
}

void CTargetWriter::CopyOwnershipAndFlush() {
    m_bOwned = !m_replaced || m_file->CopyOwnership(*m_replaced);
    m_file->FlushToDisk();
}

void CTargetWriter::PutInPlace() {
    m_file->PutInPlaceOf(m_strReplaced);
}

}  // namespace tessaly
