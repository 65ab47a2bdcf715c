#pragma once
// A running job cannot be suspended from outside on POSIX. Instead it passes
// a gate wherever it checks whether it may go on (between entries, rows and
// files, and before it publishes a finished file), and waits there while the
// front end has the gate closed, for example while a stop question is open.

namespace pixalto {

// Front end: jobs that reach the gate from now on wait until it opens.
void closePauseGate();
// Front end: lets every waiting job go on.
void openPauseGate();
// Job side: returns at once while the gate is open; otherwise waits until it
// opens or the run is interrupted by a signal (platform/interrupts.h).
void passPauseGate();
// True while the gate is closed.
bool pauseGateClosed();

}  // namespace pixalto
