// A second thread for work on the blocks of a file (hashing, checking, writing a copy), so that it
// runs while the thread that reads or makes the blocks goes on. The thread is a step of a step
// group, ranked after the steps started before it: the group keeps what the work raises and its
// Join raises it, and the worker stops at its next block once an earlier step has failed. After a
// failure the blocks handed to it are only counted off, so that nothing waits on them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "convert/file_steps/block_files.h"
#include "convert/file_steps/step_group.h"

namespace tessaly {

class CBlockWorker {
  public:
    // work runs for each block handed to it, in order, and last (when given) once no more come
    // (Finish), all as one step of steps. Where no thread can be started, they run in Hand and
    // Finish instead, still as that step.
    CBlockWorker(CStepGroup& steps, BlockFunction work, std::function<void()> last = {});
    // Drops the blocks not yet done, and waits until the thread is done with the one it is on.
    ~CBlockWorker();
    CBlockWorker(const CBlockWorker&) = delete;
    CBlockWorker& operator=(const CBlockWorker&) = delete;

    // The next block; its bytes must stay as they are until the worker is done with it.
    void Hand(const unsigned char* pBlock, uint32_t nBlock);
    // Waits until the worker is done with the first nBlocks blocks handed to it.
    void WaitFor(uint64_t nBlocks);
    // No more blocks come: the step ends once it has done those handed, and last. The group's Join
    // waits for that.
    void Finish();
    // True once this step, or one before it, has failed.
    bool Failed() const { return m_steps.Failed(m_nRank); }

  private:
    // The thread's step: the blocks as they come, then last.
    void Run();
    void RunWork(const unsigned char* pBlock, uint32_t nBlock);
    void RunLast();
    // The thread's end, whichever way: what is handed from then on is only counted off.
    void End();

    CStepGroup& m_steps;
    BlockFunction m_work;
    std::function<void()> m_last;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<const unsigned char*, uint32_t>> m_blocks;
    uint64_t m_nDone = 0;
    bool m_bFinished = false;  // no more blocks come
    bool m_bDropped = false;   // the owner goes: the blocks left are not done
    bool m_bEnded = false;     // no thread works for it (any more)
    bool m_bThreaded = false;
    size_t m_nRank = 0;
};

}  // namespace tessaly
