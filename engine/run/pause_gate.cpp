#include "engine/run/pause_gate.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/interrupts.h"

namespace pixalto {
namespace {

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool closed = false;
};

Gate& gate() {
    static Gate g;
    return g;
}

}  // namespace

void closePauseGate() {
    std::lock_guard lock(gate().mutex);
    gate().closed = true;
}

void openPauseGate() {
    {
        std::lock_guard lock(gate().mutex);
        gate().closed = false;
    }
    gate().opened.notify_all();
}

void passPauseGate() {
    // A signal cannot notify the gate from its handler, so a closed gate
    // looks for one every few milliseconds: an interrupted run must not wait
    // for a question that nobody may answer.
    constexpr auto kInterruptCheck = std::chrono::milliseconds(20);
    std::unique_lock lock(gate().mutex);
    while (!gate().opened.wait_for(lock, kInterruptCheck, [] { return !gate().closed || interrupted(); })) {
    }
}

bool pauseGateClosed() {
    std::lock_guard lock(gate().mutex);
    return gate().closed;
}

}  // namespace pixalto
