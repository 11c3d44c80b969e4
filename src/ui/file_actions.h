#pragma once

#include "foundation/strings.h"

// What the shell asks of the file-commands module: open the drawing named on the command line,
// convert a folder of drawings in a batch run, write the autosave file when its timer fires. The
// module installs its own; until then the shell's own actions below answer.
class C_file_actions
{
public:
    enum class T_conversion
    {
        pdf,
        tiff
    };

    virtual ~C_file_actions() = default;

    // Opens the drawing through the file commands: 0, or the message shown (1093 without
    // them).
    virtual int openDrawing(const C_string &path);
    // Converts every drawing of the folder: true when all of it was done. Without the module a
    // conversion is not available: it says so on standard error and answers false.
    virtual bool convertFolder(T_conversion conversion, const C_string &folder);
    // Writes the autosave file of the current drawing through the file commands; without them
    // nothing is written.
    virtual void autosave();
};

// The actions in use; setFileActions(nullptr) goes back to the shell's own. Not owned.
C_file_actions &fileActions();
void setFileActions(C_file_actions *actions);
