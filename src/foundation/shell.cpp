#include "foundation/shell.h"

#include <cstdio>

void C_batch_shell::showMessage(const char *text, bool)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
}

void C_batch_shell::showUntilKey(const char *text, int, int, int, int)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
}

void C_batch_shell::showTextBox(const char *text, int, int, int, int)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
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
