#pragma once

#include "foundation/strings.h"

// The file the autosave writes, never the drawing's own file: the quick-save name followed by
// ".auto", or "~Autosave" and the process id for a drawing without a name (two windows with
// unnamed drawings write two files, as their rescue files are named); with the autosave mode 2 the same file
// name in the autosave folder (a folder beginning with "./" lies beside the drawing; none set is
// the temporary folder), which is made when missing.
C_string autosavePath();
