#pragma once

#include "foundation/strings.h"

// What the controller and the command engine need of the file commands and the top-level window. Each of those installs its link when it is built; until then, and in runs
// without them, the controller talks to a link that has nothing to do. Links are not owned;
// installing null goes back to the idle link.

// The state of the file-commands module that the controller shows in its messages. The idle link
// knows no file: every text is empty.
class C_file_commands_link
{
public:
    virtual ~C_file_commands_link() = default;
    // The current drawing's file path; empty while the drawing has no file.
    virtual C_string drawingPath() const { return C_string(); }
    // The folder drawings are opened from and saved to.
    virtual C_string workingFolder() const { return C_string(); }
    // File-name text k, 1 to 9, which a result of k x 1000 + message number names.
    virtual C_string fileNameText(int) const { return C_string(); }
    // Set when the current path, not file-name text 1, names the file of such a message.
    virtual bool pathNamesFile() const { return false; }
    // The current drawing's path becomes file-name text 1 again; the switch above is cleared.
    virtual void adoptFileNameText() {}
    // Why the file command that ran last wrote nothing: a message number, shown under its
    // result's message; 0 when it gave no reason. Taking it clears it.
    virtual int takeFailureReason() { return 0; }
};

// The top-level window.
class C_main_window_link
{
public:
    virtual ~C_main_window_link() = default;
    // Drawing mode back to normal and the canvas' rubber-band points cleared.
    virtual void resetDragMode() {}
    // The window's title and, when one is given and not empty, its icon text (Windows-1252).
    virtual void setTitle(const char *, const char *) {}
    // The status row names the format a save writes in place of the drawing (Windows-1252);
    // an empty text while a save writes the drawing itself. The menu entry of the defaults
    // function `command` (0: none) shows pressed, however the mode was switched.
    virtual void showOutputMode(const char *, int) {}
    // The status row shows the writing layer and the line type and pen that new elements take,
    // as the settings hold them now.
    virtual void showWritingAttributes() {}
    // The program ends with exit status 0 once the function that asked returns: its event loop
    // stops and the run tears down in order, writing the defaults file.
    virtual void endProgram() {}
};

C_file_commands_link &fileCommandsLink();
void setFileCommandsLink(C_file_commands_link *link);
C_main_window_link &mainWindowLink();
void setMainWindowLink(C_main_window_link *link);
