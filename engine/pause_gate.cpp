#include "engine/pause_gate.h"

#include <condition_variable>
#include <mutex>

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
    std::unique_lock lock(gate().mutex);
    gate().opened.wait(lock, [] { return !gate().closed; });
}

bool pauseGateClosed() {
    std::lock_guard lock(gate().mutex);
    return gate().closed;
}

}  // namespace pixalto
