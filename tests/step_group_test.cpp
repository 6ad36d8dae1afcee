// Steps side by side that end as one after another would: who is stopped, whose error wins.
#include "convert/file_steps/step_group.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "convert/file_steps/block_worker.h"
#include "convert/save_length_exception.h"

namespace tessaly {
namespace {

// The message of what Join raised; empty when it raised nothing.
std::string JoinError(CStepGroup& steps) {
    try {
        steps.Join();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(StepGroup, EarliestStepsErrorWinsThoughALaterStepFailedFirst) {
    std::promise<void> laterFailed;
    std::shared_future<void> laterHasFailed = laterFailed.get_future().share();
    CStepGroup steps;
    steps.Start([&](const CStepGroup::StopPoint&) {
        laterHasFailed.wait();
        throw std::runtime_error("first step");
    });
    steps.Start([&](const CStepGroup::StopPoint&) {
        laterFailed.set_value();
        throw std::runtime_error("second step");
    });
    EXPECT_EQ(JoinError(steps), "first step");
}

TEST(StepGroup, FailedStepStopsTheStepsAfterItButNotThoseBefore) {
    std::promise<void> middleFailed;
    std::shared_future<void> middleHasFailed = middleFailed.get_future().share();
    int nFirstBlocks = 0;
    bool bLastStopped = false;
    CStepGroup steps;
    steps.Start([&](const CStepGroup::StopPoint& stopPoint) {
        middleHasFailed.wait();
        for (int block = 0; block < 5; ++block) {
            stopPoint();
            ++nFirstBlocks;
        }
    });
    steps.Start([&](const CStepGroup::StopPoint&) {
        middleFailed.set_value();
        throw std::runtime_error("middle step");
    });
    steps.Start([&](const CStepGroup::StopPoint& stopPoint) {
        middleHasFailed.wait();
        // The failure is on record a moment after the middle step raised it; from then on each
        // block's stop point stops this step. A bound, so that a group that never stops it fails.
        try {
            for (long block = 0; block < 100000000; ++block) {
                stopPoint();
                std::this_thread::yield();
            }
        } catch (const StepStopped&) {
            bLastStopped = true;
            throw;
        }
    });
    EXPECT_EQ(JoinError(steps), "middle step");
    EXPECT_EQ(nFirstBlocks, 5);
    EXPECT_TRUE(bLastStopped);
}

// Waits until the group has the failure of the step ranked nRank (or of one before it) on record.
void WaitUntilFailed(const CStepGroup& steps, size_t nRank) {
    while (!steps.Failed(nRank))
        std::this_thread::yield();
}

TEST(StepGroup, BlockWorkersErrorWinsOverALaterStepsThatCameFirstAndKeepsItsType) {
    CStepGroup steps;
    CBlockWorker worker(steps, [](const unsigned char*, uint32_t) {
        throw CSaveLengthException(CSaveLengthException::Fault::tooLarge, u"save.dat");
    });
    const size_t later =
        steps.Start([](const CStepGroup::StopPoint&) { throw std::runtime_error("later step"); });
    // The worker fails only once the later step's failure is on record.
    WaitUntilFailed(steps, later);
    const unsigned char block[1] = {0};
    worker.Hand(block, 1);
    worker.Finish();
    try {
        steps.Join();
        ADD_FAILURE() << "Join raised nothing";
    } catch (const CSaveLengthException& e) {
        EXPECT_EQ(e.m_fault, CSaveLengthException::Fault::tooLarge);
        EXPECT_EQ(e.m_strFileName, u"save.dat");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "Join raised " << e.what();
    }
}

TEST(StepGroup, BlockWorkerStopsAtItsNextBlockOnceAnEarlierStepHasFailed) {
    std::promise<void> firstMayFail;
    std::shared_future<void> mayFail = firstMayFail.get_future().share();
    CStepGroup steps;
    const size_t first = steps.Start([&](const CStepGroup::StopPoint&) {
        mayFail.wait();
        throw std::runtime_error("first step");
    });
    std::vector<uint32_t> done;
    bool bLastRun = false;
    CBlockWorker worker(
        steps, [&](const unsigned char*, uint32_t nBlock) { done.push_back(nBlock); },
        [&] { bLastRun = true; });
    const unsigned char blocks[3] = {0, 0, 0};
    worker.Hand(blocks, 1);
    worker.WaitFor(1);
    firstMayFail.set_value();
    WaitUntilFailed(steps, first);
    // Handed after the failure: counted off, never worked on, so nothing waits for them.
    worker.Hand(blocks + 1, 2);
    worker.WaitFor(2);
    worker.Finish();
    EXPECT_EQ(JoinError(steps), "first step");
    EXPECT_EQ(done, std::vector<uint32_t>{1});
    EXPECT_FALSE(bLastRun);
}

TEST(StepGroup, PreparationsRunInStepOrderBeforeAnyStepAndAFailedOneEndsTheOrderThere) {
    std::mutex mutex;
    std::vector<std::string> events;
    const auto note = [&](const char* szEvent) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(szEvent);
    };
    CStepGroup steps;
    steps.Prepare([&] { note("room 1"); }, [&](const CStepGroup::StopPoint&) { note("step 1"); });
    steps.Prepare(
        [&] {
            note("room 2");
            throw std::runtime_error("no room for 2");
        },
        [&](const CStepGroup::StopPoint&) { note("step 2"); });
    steps.Prepare([&] { note("room 3"); }, [&](const CStepGroup::StopPoint&) { note("step 3"); });
    EXPECT_EQ(events, (std::vector<std::string>{"room 1", "room 2"}));
    EXPECT_EQ(JoinError(steps), "no room for 2");
    EXPECT_EQ(events, (std::vector<std::string>{"room 1", "room 2", "step 1"}));
}

TEST(StepGroup, StepsThatAllEndWellRaiseNothing) {
    int nDone = 0;
    std::mutex mutex;
    CStepGroup steps;
    for (int step = 0; step < 3; ++step) {
        steps.Start([&](const CStepGroup::StopPoint& stopPoint) {
            stopPoint();
            std::lock_guard<std::mutex> lock(mutex);
            ++nDone;
        });
    }
    EXPECT_EQ(JoinError(steps), "");
    EXPECT_EQ(nDone, 3);
}

}  // namespace
}  // namespace tessaly
