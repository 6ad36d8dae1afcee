#include "convert/file_steps/block_worker.h"

namespace tessaly {

CBlockWorker::CBlockWorker(CStepGroup& steps, BlockFunction work, std::function<void()> last)
    : m_steps(steps), m_work(std::move(work)), m_last(std::move(last)) {
    // Without a thread to be had, the work is done in Hand and Finish.
    m_bThreaded = m_steps.TryStart([this](const CStepGroup::StopPoint&) { Run(); }, &m_nRank);
    if (!m_bThreaded)
        m_bEnded = true;
}

CBlockWorker::~CBlockWorker() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bDropped = true;
    m_changed.notify_all();
    // The thread uses the members until it ends; the group joins it later.
    m_changed.wait(lock, [this] { return m_bEnded; });
}

void CBlockWorker::End() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bEnded = true;
    m_nDone += m_blocks.size();
    m_blocks.clear();
    // Under the lock: once it is let go, the owner may go, and the members with it.
    m_changed.notify_all();
}

void CBlockWorker::Run() {
    // Each block is a piece of the step: the group has a failure on record before the blocks left
    // are counted off, so that whoever waits for them sees it once they are.
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bDropped || m_bFinished || !m_blocks.empty(); });
        if (m_bDropped)
            break;
        if (m_blocks.empty()) {
            lock.unlock();
            RunLast();
            lock.lock();
            break;
        }
        const auto block = m_blocks.front();
        lock.unlock();
        RunWork(block.first, block.second);
        lock.lock();
        m_blocks.pop_front();
        ++m_nDone;
        m_changed.notify_all();
        if (m_steps.Failed(m_nRank))
            break;
    }
    lock.unlock();
    End();
}

void CBlockWorker::RunWork(const unsigned char* pBlock, uint32_t nBlock) {
    m_steps.RunPiece(m_nRank, [&](const CStepGroup::StopPoint& stopPoint) {
        stopPoint();
        m_work(pBlock, nBlock);
    });
}

void CBlockWorker::RunLast() {
    if (m_last)
        m_steps.RunPiece(m_nRank, [this](const CStepGroup::StopPoint& stopPoint) {
            stopPoint();
            m_last();
        });
}

void CBlockWorker::Hand(const unsigned char* pBlock, uint32_t nBlock) {
    if (!m_bThreaded) {
        RunWork(pBlock, nBlock);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nDone;
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bEnded) {
        ++m_nDone;
        return;
    }
    m_blocks.emplace_back(pBlock, nBlock);
    m_changed.notify_all();
}

void CBlockWorker::WaitFor(uint64_t nBlocks) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_nDone >= nBlocks; });
}

void CBlockWorker::Finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFinished)
            return;
        m_bFinished = true;
        m_changed.notify_all();
    }
    if (!m_bThreaded)
        RunLast();
}

}  // namespace tessaly
