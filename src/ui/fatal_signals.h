#pragma once

#include "foundation/strings.h"

// The program's end by a signal or an internal error: a drawing with changes is saved to a rescue
// file "Tolvix<pid>.kvb" in the user folder (else in the temp folder) before the process ends.
//
// Exit codes: 1 after the rescue (or with nothing to rescue), 2 when no rescue file could be
// written, 3 when a second signal arrives while the rescue runs. A rescue that runs inside a
// handler and has not ended after rescueTimeLimit seconds (a fault inside malloc, an error
// stream nobody reads) is ended by SIGALRM.

inline constexpr int exitRescued = 1;
inline constexpr int exitRescueFailed = 2;
inline constexpr int exitRescueInterrupted = 3;
inline constexpr unsigned rescueTimeLimit = 10;

// "Tolvix<pid>.kvb".
C_string rescueFileName(int pid);

// Writes the rescue file of a changed drawing and answers the exit code; the signal (0 for an
// internal error) is named on standard error. A second call while one runs answers 3 at once.
int rescueDrawing(int signal);

// Ends the process through the rescue, bounded by rescueTimeLimit. The handler of the
// synchronous faults (segmentation fault, bus error, ...), and the rescue of the error hook and
// of an uncaught exception (signal 0).
[[noreturn]] void fatalSignalHandler(int signal);

// The handlers of the fatal signals, run on a stack of their own so that a stack overflow is
// rescued too. The requests to end from outside (hang-up, interrupt, the two user signals,
// termination, I/O possible, power failure) are written to a pipe that the main loop watches
// while it runs (see runMainLoop), so that their rescue runs outside the handler and the program
// ends through its usual tear-down; before the main loop, after it and in a batch run they are
// rescued at once like the faults. An uncaught exception (also std::bad_alloc) is rescued too.
// SIGPIPE is ignored: a closed pipe to an outside program is that program's failure, not the end
// of this one. The texts and paths of the rescue are prepared here, so that the handler reads no
// file for them.
//
// Needs a QCoreApplication; calling it again prepares the rescue anew.
void installFatalSignalHandlers();

// The program's main event loop. While it runs, a request to end is rescued from the loop (also
// from the loop of a dialog inside it), which then ends with the rescue's exit code. Answers the
// loop's exit code.
int runMainLoop();
