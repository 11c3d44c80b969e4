#include "foundation/shell.h"
#include "foundation/terminal_text.h"

#include <cstdio>

namespace {

// A batch run shows its messages on standard error, in the terminal's encoding.
void showOnStandardError(const char *text)
{
    std::fprintf(stderr, "%s\n", terminalText(text ? text : "").c_str());
}

} // namespace

void C_batch_shell::showMessage(const char *text, bool)
{
    showOnStandardError(text);
}

void C_batch_shell::showUntilKey(const char *text, int, int, int, int)
{
    showOnStandardError(text);
}

void C_batch_shell::showTextBox(const char *text, int, int, int, int)
{
    showOnStandardError(text);
}

namespace {
C_batch_shell batchShell;
C_shell *current = &batchShell;
} // namespace

C_shell &shell()
{
    return *current;
}

void setShell(C_shell *installed)
{
    current = installed ? installed : &batchShell;
}
