#include "convert/file_steps/block_files.h"

#include <algorithm>
#include <memory>

#include "convert/file_steps/block_worker.h"
#include "platform/file_system.h"

namespace tessaly {

namespace {

// Blocks of the ring that a reading goes round: enough that reading and writing one block never
// waits for the worker while it hashes another.
constexpr uint32_t kRingBlocks = 4;

}  // namespace

void ReadBlocks(CFile& file, uint64_t nLength, const BlockFunction& onBlock) {
    std::vector<unsigned char> block(static_cast<size_t>(std::min<uint64_t>(kFileBlock, nLength)));
    for (uint64_t done = 0; done < nLength;) {
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(kFileBlock, nLength - done));
        if (file.Read(block.data(), n) != n)
            throw CFileException(CFileException::endOfFile, CFileException::opRead,
                                 file.GetFilePath());
        onBlock(block.data(), n);
        done += n;
    }
}

void ReadBlocksBeside(CFile& file, uint64_t nLength, const std::vector<BlockFunction>& works,
                      const BlockFunction& onBlock) {
    const auto blockSize = static_cast<uint32_t>(std::min<uint64_t>(kFileBlock, nLength));
    std::unique_ptr<unsigned char[]> ring(new unsigned char[size_t{kRingBlocks} * blockSize + 1]);
    // The works are steps in their order: the first work's error wins, and a work stops at its
    // next block once one before it has failed.
    CStepGroup steps;
    std::vector<std::unique_ptr<CBlockWorker>> workers;
    for (const BlockFunction& work : works)
        workers.push_back(std::make_unique<CBlockWorker>(steps, work));
    const auto anyFailed = [&] {
        return std::any_of(workers.begin(), workers.end(),
                           [](const std::unique_ptr<CBlockWorker>& w) { return w->Failed(); });
    };
    uint64_t blocks = 0;
    // A failed work stops the reading at the next block: what is left would only be counted off.
    for (uint64_t done = 0; done < nLength && !anyFailed(); ++blocks) {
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
    steps.Join();
}

CNewFile::CNewFile(const WString& strPath, uint64_t nLength) : m_strPath(strPath) {
    // Named for removal before it exists: an interruption right after its creation removes it.
    m_removedOnInterruption.Register(strPath);
    CFileException error(CFileException::none, CFileException::opOpen, strPath);
    if (!m_file.Open(strPath, CFile::modeWrite | CFile::modeCreateNew | CFile::modeNoFollow,
                     &error)) {
        m_removedOnInterruption.Unregister();
        throw error;
    }
    m_removedOnInterruption.Created();
    m_file.RemoveOnClose();
    try {
        m_file.Reserve(nLength);
    } catch (...) {
        m_file.Abort();
        RemoveFile(strPath);
        throw;
    }
}

CNewFile::~CNewFile() {
    if (m_bKept)
        return;
    // What was partly written under this new name goes; nothing else had the name.
    m_file.Abort();
    RemoveFile(m_strPath);
}

void CNewFile::Write(const unsigned char* pBlock, uint32_t nBlock) {
    m_file.Write(pBlock, nBlock);
}

void CNewFile::FlushAndClose() {
    m_file.Flush();
    m_file.KeepOnClose();
    m_file.Close();
    m_bKept = true;
    m_removedOnInterruption.Unregister();
}

}  // namespace tessaly
