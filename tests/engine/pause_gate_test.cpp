#include "engine/pause_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pixalto {
namespace {

TEST(PauseGate, HoldsAJobWhileClosedAndLetsItGoWhenOpened) {
    ASSERT_FALSE(pauseGateClosed());
    passPauseGate();  // open: returns at once

    closePauseGate();
    std::atomic<bool> passed{false};
    std::thread job([&] {
        passPauseGate();
        passed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(passed.load());
    EXPECT_TRUE(pauseGateClosed());

    openPauseGate();
    job.join();
    EXPECT_TRUE(passed.load());
    EXPECT_FALSE(pauseGateClosed());
}

}  // namespace
}  // namespace pixalto
