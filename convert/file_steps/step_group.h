// The steps of one command, run side by side on threads of their own yet ending as they would one
// after another: a step that fails stops every step started after it at its next block, and the
// error raised is that of the earliest step that failed. One owner starts and joins them all.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tessaly {

// Raised at a stop point of a step that an earlier step's failure stopped.
class StepStopped : public std::exception {
  public:
    const char* what() const noexcept override { return "stopped by an earlier step"; }
};

class CStepGroup {
  public:
    // Called by a step at each block: raises StepStopped once an earlier step has failed.
    using StopPoint = std::function<void()>;
    using Step = std::function<void(const StopPoint& stopPoint)>;

    CStepGroup() = default;
    // Joins every step still running; their errors are dropped.
    ~CStepGroup();
    CStepGroup(const CStepGroup&) = delete;
    CStepGroup& operator=(const CStepGroup&) = delete;

    // Starts the next step, ranked after every step started before it. Where no thread can be
    // had, the step runs at once.
    void Start(const Step& step);
    // The same, but where no thread can be had nothing runs and the answer is false: for a step
    // that waits for work that this thread has yet to hand it.
    bool TryStart(const Step& step);
    // Waits for every step, then raises the earliest failed step's error.
    void Join();

  private:
    void Run(size_t nRank, const Step& step);
    // The next rank, with room for its error.
    size_t NextRank();

    std::mutex m_mutex;
    std::vector<std::exception_ptr> m_errors;  // by rank
    std::atomic<size_t> m_nFirstFailed{SIZE_MAX};
    std::vector<std::thread> m_threads;
};

}  // namespace tessaly
