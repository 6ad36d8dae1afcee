#include "convert/block_worker.h"

#include <algorithm>
#include <memory>
#include <system_error>

namespace tessaly {

namespace {

// Blocks of the ring that a reading goes round: enough that reading and writing one block never
// waits for the worker while it hashes another.
constexpr uint32_t kRingBlocks = 4;

}  // namespace

CBlockWorker::CBlockWorker(BlockFunction work) : m_work(std::move(work)) {
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread to be had: the work is done in Hand.
    }
}

CBlockWorker::~CBlockWorker() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_thread.join();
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
    if (!m_thread.joinable()) {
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

void CBlockWorker::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_blocks.empty(); });
    if (m_error)
        std::rethrow_exception(m_error);
}

void ReadBlocksBeside(CFile& file, uint64_t nLength, const std::vector<BlockFunction>& works,
                      const BlockFunction& onBlock) {
    const auto blockSize = static_cast<uint32_t>(std::min<uint64_t>(kFileBlock, nLength));
    std::unique_ptr<unsigned char[]> ring(new unsigned char[size_t{kRingBlocks} * blockSize + 1]);
    std::vector<std::unique_ptr<CBlockWorker>> workers;
    for (const BlockFunction& work : works)
        workers.push_back(std::make_unique<CBlockWorker>(work));
    uint64_t blocks = 0;
    for (uint64_t done = 0; done < nLength; ++blocks) {
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(blockSize, nLength - done));
        // The ring's next block, once the workers are done with what it last held.
        if (blocks >= kRingBlocks) {
            for (const auto& worker : workers)
                worker->WaitFor(blocks - kRingBlocks + 1);
        }
        unsigned char* pBlock = ring.get() + (blocks % kRingBlocks) * blockSize;
        if (file.Read(pBlock, n) != n)
            throw CFileException(CFileException::endOfFile, CFileException::opRead,
                                 file.GetFilePath());
        for (const auto& worker : workers)
            worker->Hand(pBlock, n);
        onBlock(pBlock, n);
        done += n;
    }
    for (const auto& worker : workers)
        worker->Finish();
}

}  // namespace tessaly
