#include "platform/interrupts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace pixalto {
namespace {

std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written by a signal handler");
int wakePipe[2] = {-1, -1};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// removeAtImmediateEnd's file: the handler reads the name only while armed,
// and the name is written only while not.
char removalPath[4096];
std::atomic<bool> removalArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

void onSignal(int signal) {
    const int savedErrno = errno;
    int expected = 0;
    if (!noted.compare_exchange_strong(expected, signal)) {
        // Already cleaning up: end now, by this signal, leaving no file
        // that only the cleanup would have removed (unlink is safe here).
        if (removalArmed.load()) ::unlink(removalPath);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

void installInterruptHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        for (const int s : kSignals) sigaddset(&action.sa_mask, s);
        action.sa_flags = SA_RESTART;
        for (const int s : kSignals) ::sigaction(s, &action, nullptr);
    });
}

int interruptSignal() { return noted.load(std::memory_order_relaxed); }

void noteInterrupt(int signal) {
    int expected = 0;
    noted.compare_exchange_strong(expected, signal);
}

void clearInterrupt() { noted = 0; }

int interruptWakeFd() { return wakePipe[0]; }

void removeAtImmediateEnd(const std::string& path) {
    removalArmed.store(false);
    if (path.empty() || path.size() >= sizeof removalPath) return;
    std::memcpy(removalPath, path.c_str(), path.size() + 1);
    removalArmed.store(true);
}

void endByInterrupt() {
    const int signal = interruptSignal() != 0 ? interruptSignal() : SIGTERM;
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);  // only when the signal could not end the process
}

}  // namespace pixalto
