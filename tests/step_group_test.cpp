// Steps side by side that end as one after another would: who is stopped, whose error wins.
#include "convert/file_steps/step_group.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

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
