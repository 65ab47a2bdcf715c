#pragma once
// Ending a run by a signal (Ctrl+C, kill, a closed terminal or session):
// SIGINT, SIGTERM and SIGHUP only note the signal and wake whoever waits on
// interruptWakeFd(); the run stops at its next check, removes what it was
// writing and then ends the process by the same signal, so the shell sees
// the conventional status (130 for Ctrl+C, 143 for SIGTERM). A second
// signal while the run cleans up ends the process at once.
#include <string>

namespace pixalto {

// Installs the handlers (once; later calls do nothing).
void installInterruptHandlers();

// The signal that interrupted the run, or 0. Safe from any thread, cheap.
int interruptSignal();
inline bool interrupted() { return interruptSignal() != 0; }

// What the handler does, for tests and for a front end that learns of the
// end of the session in its own way.
void noteInterrupt(int signal);
// Forgets a noted interrupt (tests).
void clearInterrupt();

// A descriptor that becomes readable when an interrupt is noted, for an
// event loop that wants to wake at once (-1 before installation).
int interruptWakeFd();

// A file that a second signal's immediate end removes (the desktop's
// hand-over socket): the cleanup after the first signal, which would remove
// it, never comes then. "" forgets it; one file at a time.
void removeAtImmediateEnd(const std::string& path);

// Ends the process by the noted signal with its default action; does not
// return.
[[noreturn]] void endByInterrupt();

}  // namespace pixalto
