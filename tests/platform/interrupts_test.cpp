// The handlers of SIGINT, SIGTERM and SIGHUP: the first signal is only
// noted (and wakes an event loop), a second one ends the process at once,
// and a run that has cleaned up ends by the signal it noted. Each case runs
// in a child process, since its end is what is tested.
#include "platform/interrupts.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace pixalto {
namespace {

// What a child survives to report, as its exit status.
constexpr int kNotedAndWoken = 7;
constexpr int kNotNoted = 8;
constexpr int kNotWoken = 9;

// The child installs the handlers, raises the signals in order and, if it is
// still alive, reports whether the first one was noted and woke the pipe,
// or ends by the noted signal when endAfter is set.
struct ChildEnd {
    int status = -1;  // exit status, -1 when a signal killed the child
    int signal = 0;   // the signal that killed it
    bool operator==(const ChildEnd&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ChildEnd& end) {
    return end.signal ? out << "killed by " << strsignal(end.signal) : out << "exit status " << end.status;
}

ChildEnd exited(int status) { return {status, 0}; }
ChildEnd killedBy(int signal) { return {-1, signal}; }

ChildEnd childEnd(const std::vector<int>& signals, bool endAfter) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        installInterruptHandlers();
        for (const int s : signals) ::raise(s);
        if (endAfter) endByInterrupt();
        if (interruptSignal() != signals.front()) ::_exit(kNotNoted);
        pollfd wake{interruptWakeFd(), POLLIN, 0};
        ::_exit(::poll(&wake, 1, 0) == 1 ? kNotedAndWoken : kNotWoken);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : exited(WEXITSTATUS(status));
}

TEST(Interrupts, TheFirstSignalIsNotedTheSecondEndsAtOnce) {
    const struct {
        std::vector<int> signals;
        bool endAfter;
        ChildEnd end;
    } cases[] = {
        {{SIGINT}, false, exited(kNotedAndWoken)},
        {{SIGTERM}, false, exited(kNotedAndWoken)},
        {{SIGHUP}, false, exited(kNotedAndWoken)},
        {{SIGINT, SIGINT}, false, killedBy(SIGINT)},  // Ctrl+C twice
        {{SIGINT, SIGTERM}, false, killedBy(SIGTERM)},
        {{SIGHUP, SIGINT}, false, killedBy(SIGINT)},
        // Cleaned up, then killed by the signal itself (130 for the shell),
        // not an exit with 130: a loop around the program must stop too.
        {{SIGINT}, true, killedBy(SIGINT)},
        {{SIGTERM}, true, killedBy(SIGTERM)},
        {{SIGHUP}, true, killedBy(SIGHUP)},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const int s : c.signals) what += std::string(strsignal(s)) + ", ";
        what += c.endAfter ? "then the end" : "nothing more";
        EXPECT_EQ(childEnd(c.signals, c.endAfter), c.end) << what;
    }
}

}  // namespace
}  // namespace pixalto
