// A thread's helper runs one half of a job while the thread runs the other:
// both halves run, on two threads, each time; what either throws reaches
// the caller once both have ended; each thread has a helper of its own.
// Run under ThreadSanitizer too (make test-thread).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "HelperThread.h"

TEST(HelperThread, RunsBothHalvesOnTwoThreadsEveryTime) {
    HelperThread& helper = HelperThread::OfThisThread();
    for (int round = 0; round < 100; ++round) {
        std::vector<int> halves(2, 0);  // each half writes its own
        std::thread::id there;
        helper.Together(
            [&] {
                halves[0] = round;
                there = std::this_thread::get_id();
            },
            [&] { halves[1] = round + 1; });
        EXPECT_EQ(halves, (std::vector<int>{round, round + 1}));
        EXPECT_NE(there, std::this_thread::get_id());
    }
    EXPECT_EQ(&HelperThread::OfThisThread(), &helper);
}

TEST(HelperThread, ThrowsWhatEitherHalfThrowsOnceBothHaveEnded) {
    HelperThread& helper = HelperThread::OfThisThread();
    std::atomic<bool> otherEnded{false};
    const auto slow = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        otherEnded = true;
    };
    const auto fail = [] { throw std::runtime_error("half"); };
    EXPECT_THROW(helper.Together(fail, slow), std::runtime_error);
    EXPECT_TRUE(otherEnded);
    otherEnded = false;
    EXPECT_THROW(helper.Together(slow, fail), std::runtime_error);
    EXPECT_TRUE(otherEnded);
    // The caller's exception comes first when both throw; the helper still
    // serves after a failure.
    EXPECT_THROW(helper.Together(fail, [] { throw std::logic_error("here"); }), std::logic_error);
    int ran = 0;
    helper.Together([&] { ++ran; }, [] {});
    EXPECT_EQ(ran, 1);
}

TEST(HelperThread, EachThreadHasItsOwn) {
    HelperThread* mine = &HelperThread::OfThisThread();
    HelperThread* theirs = nullptr;
    int sum = 0;
    std::thread([&] {
        theirs = &HelperThread::OfThisThread();
        int a = 0, b = 0;
        theirs->Together([&] { a = 2; }, [&] { b = 3; });
        sum = a + b;
    }).join();  // its helper stops as the thread ends
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(sum, 5);
}
