// The steps of one command, run side by side on threads of their own yet ending as they would one
// after another: a step that fails stops every step started after it at its next block, and the
// error raised is that of the earliest step that failed. It is the one keeper of the steps' errors:
// a step's thread raises, the group keeps the error by its exception_ptr (its type intact) and Join
// raises it. One owner starts and joins them all.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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
    // What a step does before any step after it begins: sets room aside for what it writes.
    using Preparation = std::function<void()>;

    CStepGroup() = default;
    // Joins every step still running; their errors are dropped.
    ~CStepGroup();
    CStepGroup(const CStepGroup&) = delete;
    CStepGroup& operator=(const CStepGroup&) = delete;

    // Starts the next step, ranked after every step started before it; answers its rank. Where no
    // thread can be had, the step runs at once.
    size_t Start(const Step& step);
    // Ranks the next step and runs its preparation at once, here, on the thread that starts the
    // steps; the step itself begins with Join. So every step sets its room aside, in step order,
    // before any of them writes, and a full disk fails the step that would meet it were they run
    // one after another. A preparation's error is its step's, and the step does not run; where an
    // earlier step has failed already, neither runs, as neither would have. An empty step: the
    // preparation only.
    size_t Prepare(const Preparation& prepare, const Step& step);
    // Ranks the next step (*pRank) and starts it on a thread of its own; where none can be had,
    // or an earlier step has failed already, nothing runs and the answer is false: a step that
    // waits for work which the caller has yet to hand it then does that work by RunPiece.
    bool TryStart(const Step& step, size_t* pRank);
    // Runs one piece of the work of the step ranked nRank here, as that step: its stop point and
    // its error are the step's, and nothing runs once that step or an earlier one has failed.
    void RunPiece(size_t nRank, const Step& piece);
    // True once the step ranked nRank, or a step before it, has failed.
    bool Failed(size_t nRank) const;
    // Begins the prepared steps, then waits for every step and raises the earliest failed step's
    // error.
    void Join();

  private:
    void Run(size_t nRank, const Step& step);
    // Runs the step on a thread of its own, or here where none can be had.
    void Begin(size_t nRank, const Step& step);
    void Keep(size_t nRank, std::exception_ptr error);
    // The next rank, with room for its error.
    size_t NextRank();

    std::mutex m_mutex;
    std::vector<std::exception_ptr> m_errors;  // by rank
    std::atomic<size_t> m_nFirstFailed{SIZE_MAX};
    std::vector<std::thread> m_threads;
    std::vector<std::pair<size_t, Step>> m_prepared;  // by rank, to begin with Join
};

}  // namespace tessaly
