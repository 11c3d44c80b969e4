#pragma once

#include "exchange/batch_conversion.h"
#include "exchange/batch_share.h"
#include "foundation/strings.h"

// What the shell asks of the file-commands module: open the drawing named on the command line,
// insert the title block it names, convert a folder of drawings in a batch run, write the
// autosave file when its timer fires. The
// module installs its own; until then the shell's own actions below answer.
class C_file_actions
{
public:
    virtual ~C_file_actions() = default;

    // Opens the drawing through the file commands: 0, or the message shown (1093 without
    // them).
    virtual int openDrawing(const C_string &path);
    // Converts every drawing below the folder into it, or the share of them the command line
    // asks for, and writes the report file it asks for. Answers the exit status: 0 when all of
    // them were converted, 1 when one was not, 2 when the report file could not be written.
    // Each file that was not converted is named on standard error with the reason; without the
    // file commands nothing is converted, which is said there too (1). A process that ends with
    // the run (processEnds) leaves its last drawing undeleted.
    virtual int convertFolder(T_batch conversion, const C_string &folder,
                              const C_batch_share &share, bool processEnds);
    // Inserts the filled title block through the file commands: their answer (0 without them).
    virtual int importTitleBlock(const C_string &dxfPath, const C_string &substitutionPath);
    // Writes the autosave file of the current drawing through the file commands; without them
    // nothing is written.
    virtual void autosave();
};

// The actions in use; setFileActions(nullptr) goes back to the shell's own. Not owned.
C_file_actions &fileActions();
void setFileActions(C_file_actions *actions);
