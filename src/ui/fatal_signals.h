#pragma once

#include "foundation/strings.h"

// The program's end by a signal or an internal error: a drawing with changes is saved to a rescue
// file "Tolvix<pid>.kvb" in the user folder (else in the temp folder) before the process ends.
//
// Exit codes: 1 after the rescue (or with nothing to rescue), 2 when no rescue file could be
// written, 3 when a second signal arrives while the rescue runs.

inline constexpr int exitRescued = 1;
inline constexpr int exitRescueFailed = 2;
inline constexpr int exitRescueInterrupted = 3;

// "Tolvix<pid>.kvb".
C_string rescueFileName(int pid);

// Writes the rescue file of a changed drawing and answers the exit code; the signal (0 for an
// internal error) is named on standard error. A second call while one runs answers 3 at once.
int rescueDrawing(int signal);

// Ends the process through the rescue. The handler of the synchronous faults (segmentation
// fault, bus error, ...), and the rescue of the error hook (signal 0).
[[noreturn]] void fatalSignalHandler(int signal);

// The handlers of the fatal signals. Interrupt, termination and hang-up are written to a pipe
// whose reading end the event loop watches, so their rescue runs outside the signal handler and
// the program then ends through its usual tear-down with the rescue's exit code. The faults
// rescue at once, as well as can be done inside a handler. SIGPIPE is ignored: a closed pipe to
// an outside program is that program's failure, not the end of this one.
//
// Needs a running QCoreApplication; call once.
void installFatalSignalHandlers();
