/*
 * Keeps the names of the outside programs for the whole process and runs them on a file. A run
 * looks up the program's name together with its failure message; a negative result from the
 * platform call shows that message and answers false. A changed name counts from the next run.
 */
#include "exchange/outside_programs.h"

#include "platform/programs.h"
#include "settings/messages.h"

namespace {

constexpr int messageEditorNotStarted = 1465;
constexpr int messageSpreadsheetNotStarted = 1469;
constexpr int messageWordProcessorNotStarted = 1319;

C_external_programs programs;

struct C_outside_program
{
    // Refers into programs, which lasts as long as the process, so the struct can be returned by
    // value.
    const C_string &name;
    int notStarted;
};

C_outside_program outsideProgram(T_outside_program program)
{
    switch (program) {
    case T_outside_program::spreadsheet:
        return {programs.spreadsheet, messageSpreadsheetNotStarted};
    case T_outside_program::wordProcessor:
        return {programs.wordProcessor, messageWordProcessorNotStarted};
    case T_outside_program::textEditor:
        break;
    }
    return {programs.textEditor, messageEditorNotStarted};
}

// The constant false lets it stand behind || as the answer of a failed start.
bool sayNotStarted(const C_outside_program &program)
{
    C_message(1, program.notStarted, 2, program.name.c_str(), 0).show();
    return false;
}

} // namespace

const C_external_programs &externalPrograms()
{
    return programs;
}

void setExternalPrograms(const C_external_programs &next)
{
    programs = next;
}

bool runTextEditor(const std::string &file)
{
    const C_outside_program editor = outsideProgram(T_outside_program::textEditor);
    return runProgramWait(editor.name.c_str(), {file}) >= 0 || sayNotStarted(editor);
}

bool startOutsideProgram(T_outside_program program, const std::string &file)
{
    const C_outside_program started = outsideProgram(program);
    return runProgramNoWait(started.name.c_str(), {file}) >= 0 || sayNotStarted(started);
}
