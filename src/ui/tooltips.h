#pragma once

#include "foundation/strings.h"

// The tooltips of the menu entries: help texts from the help files "$lib/help_*", chosen by the
// system function an entry calls (A) and its code (B).

// Where the help text of a call (A, B) is kept: help file and entry number. The file is -1 for
// the line-type function 118, whose tooltip is a fixed text.
struct C_help_key
{
    int file;
    int entry;
};
C_help_key helpKey(int module, int command);

// The tooltip of an entry that calls (A, B) with the argument text and label; some functions add
// the text after ": ", and entries that share one help text with others of their kind (the parts
// of a screw joint) put their label first, so that each names its own part. Null for A = 0,
// which calls nothing.
C_string entryTooltip(int module, int command, const char *text, const char *label);
