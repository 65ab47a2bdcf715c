#include "engine/run/pause_gate.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/interrupts.h"

namespace pixalto {
namespace {

// A job that passes the gate on a thread of its own, started with the gate
// closed; it is still waiting a moment later.
class HeldJob {
public:
    HeldJob() {
        closePauseGate();
        thread_ = std::thread([this] {
            passPauseGate();
            passed_ = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~HeldJob() {
        if (thread_.joinable()) thread_.join();
    }
    bool passed() const { return passed_; }
    void join() { thread_.join(); }

private:
    std::atomic<bool> passed_{false};
    std::thread thread_;
};

TEST(PauseGate, HoldsAJobWhileClosedAndLetsItGoWhenOpened) {
    ASSERT_FALSE(pauseGateClosed());
    passPauseGate();  // open: returns at once

    HeldJob job;
    EXPECT_FALSE(job.passed());
    EXPECT_TRUE(pauseGateClosed());

    openPauseGate();
    job.join();
    EXPECT_TRUE(job.passed());
    EXPECT_FALSE(pauseGateClosed());
}

TEST(PauseGate, AClosedGateLetsAJobGoWhenTheRunIsInterrupted) {
    HeldJob job;
    EXPECT_FALSE(job.passed());

    noteInterrupt(SIGTERM);  // what the signal handler does
    job.join();
    EXPECT_TRUE(job.passed());
    EXPECT_TRUE(pauseGateClosed()) << "the question is still open; only the job went on";
    clearInterrupt();
    openPauseGate();
}

}  // namespace
}  // namespace pixalto
