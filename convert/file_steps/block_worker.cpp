#include "convert/file_steps/block_worker.h"

namespace tessaly {

CBlockWorker::CBlockWorker(BlockFunction work) : m_work(std::move(work)) {
    // Without a thread to be had, the work is done in Hand.
    m_bThreaded = m_steps.TryStart([this](const CStepGroup::StopPoint&) { Run(); });
}

CBlockWorker::~CBlockWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    // m_steps joins the thread as it goes, before the members the thread uses.
}

void CBlockWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_bStop || !m_blocks.empty(); });
        if (m_bStop)
            return;
        const auto block = m_blocks.front();
        // After a failure the blocks left are only counted off.
        const bool failed = m_error != nullptr;
        lock.unlock();
        std::exception_ptr error;
        try {
            if (!failed)
                m_work(block.first, block.second);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !m_error)
            m_error = error;
        m_blocks.pop_front();
        ++m_nDone;
        m_changed.notify_all();
    }
}

void CBlockWorker::Hand(const unsigned char* pBlock, uint32_t nBlock) {
    if (!m_bThreaded) {
        m_work(pBlock, nBlock);
        ++m_nDone;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.emplace_back(pBlock, nBlock);
    }
    m_changed.notify_all();
}

void CBlockWorker::WaitFor(uint64_t nBlocks) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_nDone >= nBlocks; });
}

bool CBlockWorker::Failed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error != nullptr;
}

void CBlockWorker::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_blocks.empty(); });
    if (m_error)
        std::rethrow_exception(m_error);
}

}  // namespace tessaly
