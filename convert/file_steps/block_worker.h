// A second thread for the work that needs the processor (hashing, checking) on blocks of a file,
// so that it runs while the thread that reads the blocks goes on writing them out, which waits on
// the system. The thread is a step of its own step group: it lives for one reading and is joined
// before its owner goes. The work's first error is kept, so that the reader can stop at its next
// block (Failed), and raised by Finish.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "convert/file_steps/block_files.h"
#include "convert/file_steps/step_group.h"

namespace tessaly {

class CBlockWorker {
  public:
    // work runs on the worker for each block handed to it, in order. Where no thread can be
    // started, it runs in Hand instead.
    explicit CBlockWorker(BlockFunction work);
    // Joins the thread; blocks not yet done are dropped.
    ~CBlockWorker();
    CBlockWorker(const CBlockWorker&) = delete;
    CBlockWorker& operator=(const CBlockWorker&) = delete;

    // The next block; its bytes must stay as they are until the worker is done with it.
    void Hand(const unsigned char* pBlock, uint32_t nBlock);
    // Waits until the worker is done with the first nBlocks blocks handed to it.
    void WaitFor(uint64_t nBlocks);
    // Waits until it is done with every block, and raises what the work raised.
    void Finish();
    // True once the work has raised: the blocks handed after that are only counted off.
    bool Failed();

  private:
    void Run();

    BlockFunction m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<const unsigned char*, uint32_t>> m_blocks;
    uint64_t m_nDone = 0;
    bool m_bStop = false;
    std::exception_ptr m_error;
    bool m_bThreaded = false;
    CStepGroup m_steps;  // last, so that the thread is joined before what it uses goes
};

}  // namespace tessaly
