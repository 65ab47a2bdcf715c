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

#include <initializer_list>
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
// or ends by the noted signal when endAfter is set. Returns the exit status,
// or 128 + the signal that ended the child.
int childEnd(const std::vector<int>& signals, bool endAfter) {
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
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(Interrupts, TheFirstSignalIsNotedTheSecondEndsAtOnce) {
    const struct {
        std::vector<int> signals;
        bool endAfter;
        int end;
    } cases[] = {
        {{SIGINT}, false, kNotedAndWoken},
        {{SIGTERM}, false, kNotedAndWoken},
        {{SIGHUP}, false, kNotedAndWoken},
        {{SIGINT, SIGINT}, false, 128 + SIGINT},  // Ctrl+C twice
        {{SIGINT, SIGTERM}, false, 128 + SIGTERM},
        {{SIGHUP, SIGINT}, false, 128 + SIGINT},
        {{SIGINT}, true, 128 + SIGINT},  // cleaned up: 130 for the shell
        {{SIGTERM}, true, 128 + SIGTERM},
        {{SIGHUP}, true, 128 + SIGHUP},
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
