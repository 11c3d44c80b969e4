#pragma once

#include "foundation/strings.h"

#include <string>

// The outside programs the user's files are opened with, by name: the text editor, the
// spreadsheet and the word processor. Start-up takes them from the settings; until then each is
// "xdg-open", which opens a file with what the desktop chooses for it.
struct C_external_programs
{
    C_string textEditor = "xdg-open";
    C_string spreadsheet = "xdg-open";
    C_string wordProcessor = "xdg-open";
};

const C_external_programs &externalPrograms();
void setExternalPrograms(const C_external_programs &programs);

enum class T_outside_program
{
    textEditor,
    spreadsheet,
    wordProcessor,
};

// Opens the file in the text editor and waits for it to end; false after message 1465, which
// names the editor, when the editor cannot be started.
bool runTextEditor(const std::string &file);

// Starts the program with the file as its one argument without waiting; false after the
// program's message, which names it, when it cannot be started: 1465 the text editor, 1469 the
// spreadsheet, 1319 the word processor.
bool startOutsideProgram(T_outside_program program, const std::string &file);
