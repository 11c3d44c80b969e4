/*
 * Splits the program paths from the settings into a name to start the program by and a folder to
 * find it in. The folders are appended to this process's PATH, which the programs it starts
 * inherit.
 */
#include "ui/program_identity.h"

#include "settings/settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// Without a program of its own the file is opened with what the desktop chooses for it.
constexpr char defaultOpener[] = "xdg-open";

C_string takeProgram(const C_string &setting)
{
    C_string folder;
    C_string name = programNameOf(setting, defaultOpener, folder);
    if (folder.length() > 0)
        setenv("PATH", appendedSearchPath(std::getenv("PATH"), folder).c_str(), 1);
    return name;
}

} // namespace

C_string programNameOf(const C_string &setting, const char *defaultName, C_string &folder)
{
    const char *text = setting.c_str();
    const char *separator = std::strrchr(text, '/');
    if (!separator)
        separator = std::strrchr(text, '\\');
    if (!separator) {
        folder = C_string();
        return C_string(defaultName);
    }
    // The length is the separator's offset: "/usr/bin/gedit" has its last one at 8, giving the
    // folder "/usr/bin" and the name "gedit".
    folder.assignPart(static_cast<int>(separator - text), text);
    return C_string(separator + 1);
}

C_string appendedSearchPath(const char *searchPath, const C_string &folder)
{
    // Without this case the result would begin with ":", an empty entry that stands for the
    // current folder.
    if (!searchPath || !*searchPath)
        return folder;
    return C_string(searchPath) + ":" + folder;
}

void setUpExternalPrograms()
{
    const C_defaults &s = settings();
    // Braces evaluate from left to right, so the folders join PATH in this order.
    setExternalPrograms({takeProgram(s.getWindowsEditor()), takeProgram(s.getSpreadsheetProgram()),
                         takeProgram(s.getWordProcessorProgram())});
}
