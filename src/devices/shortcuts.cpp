#include "devices/shortcuts.h"

#include "devices/input_receiver.h"
#include "foundation/streams.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <climits>
#include <vector>

namespace {

std::vector<C_shortcut> table;

bool isSkipped(const C_string &line)
{
    return line.length() == 0 || line.c_str()[0] == '#';
}

// Splits a binding line: name, code, system-function number, its code, text and a second text.
// A missing number or code keeps the value of the line before, so number and argument come in
// holding it. The code is 0 (no binding) when missing, not a number or beyond an int.
C_shortcut parseLine(const C_string &line, int &number, int &argument)
{
    C_tab_token fields(line);
    C_string name;
    fields.getField(name);
    long code = 0;
    fields.getLong(code);
    fields.getIntOrKeep(number);
    fields.getIntOrKeep(argument);
    C_string text;
    fields.getField(text);
    if (code < INT_MIN || code > INT_MAX)
        code = 0;
    return {static_cast<int>(code), number, argument, text};
}

} // namespace

void readShortcuts()
{
    table.clear();
    const C_string path = userDefaultsFile("shortcuts.cfg");
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status == -1)
        return;
    int number = 0;
    int argument = 0;
    C_string line;
    while (static_cast<int>(table.size()) < maxShortcuts && in.readLine(line, 0)) {
        if (isSkipped(line))
            continue;
        C_shortcut shortcut = parseLine(line, number, argument);
        if (shortcut.code != 0)
            table.push_back(std::move(shortcut));
    }
}

void readShortcutsWhenOn()
{
    if (settings().getShortcutsOn())
        readShortcuts();
}

const C_shortcut *findShortcut(int code)
{
    if (!settings().getShortcutsOn())
        return nullptr;
    for (const C_shortcut &shortcut : table)
        if (shortcut.code == code)
            return &shortcut;
    return nullptr;
}

int shortcutCount()
{
    return static_cast<int>(table.size());
}

void resetShortcuts()
{
    table.clear();
}

bool runShortcut(int code, C_input_receiver *receiver)
{
    const C_shortcut *shortcut = findShortcut(code);
    if (!shortcut)
        return false;
    if (receiver)
        receiver->call(shortcut->number, shortcut->argument, shortcut->text.c_str());
    return true;
}
