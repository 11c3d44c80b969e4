/*
 * Shows the lines of a rule set or variable table in a text window and turns the user's edits
 * there back into table lines. execute fills the window, documentInput turns button and key codes
 * into edits, and storeTable hands the result to the table. The window's text and sources run side
 * by side, both indexed by window line, so whatever moves a line in one must move it in the other.
 * Typing is stored when it ends or when the window closes; deleting a line and putting one back
 * are stored at once.
 */
#include "ui/calc_check.h"

#include "ui/document_window.h"

#include <algorithm>

namespace {

constexpr int windowX = 570;
constexpr int windowColumns = 60;
constexpr int windowRows = 10;
// Room beyond the table's own lines: the two header lines and 48 blank ones for inserting.
constexpr int ownLines = 50;
constexpr int underlineLength = 62;
// The last column that typing fills in the description; column 50 stays blank in front of the
// value.
constexpr int descriptionEnd = 49;
constexpr int valueEnd = 61;
constexpr int endTyping[] = {3, 13, 27};

bool isBlank(const std::string &text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string field(const std::string &text, size_t from, size_t to)
{
    // substr throws when it starts beyond the end of the text, so a line too short to reach the
    // field gives an empty one.
    return from < text.size() ? text.substr(from, to - from) : std::string();
}

// A line of the table's file as the window's line: the text before the first blank at the
// name, the text after the last blank at the value, what is between at the description.
std::string windowLineOf(const std::string &fileLine)
{
    // "ab cd ef 5" has its first blank at 2 and its last at 8: name "ab", description "cd ef",
    // value "5".
    const size_t first = fileLine.find(' ');
    const size_t last = fileLine.rfind(' ');
    std::string line = fileLine.substr(0, first);
    if (first == std::string::npos)
        return line;
    // resize cuts as well as pads: the window shows at most 7 characters of the name and 44 of the
    // description. The whole line survives in sources.
    line.resize(C_calc_check::descriptionColumn, ' ');
    // With a single blank, as in "ab 5", there is no description; the length below would wrap
    // around and take in the value.
    if (last > first)
        line += fileLine.substr(first + 1, last - first - 1);
    line.resize(C_calc_check::valueColumn, ' ');
    return line + fileLine.substr(last + 1);
}

// A window line typed on as a line of the table's file: its three fields trimmed; a formula
// keeps no blanks, as the last blank of a line begins its value.
C_string fileLineOf(const std::string &line)
{
    const std::string name(trimmed(field(line, 0, C_calc_check::descriptionColumn)));
    const std::string description(
        trimmed(field(line, C_calc_check::descriptionColumn, C_calc_check::valueColumn)));
    // A value typed as "2 + 3" becomes "2+3"; with its blanks kept, windowLineOf would read "3" as
    // the value.
    const C_string value =
        withoutBlanks(field(line, C_calc_check::valueColumn, line.size()).c_str());
    return C_string((name + " " + description + " ").c_str()) + value;
}

std::string statusLine(const char *kind, const C_string &name, int count)
{
    std::string text = std::string(kind) + name.c_str();
    if (name.length() < 20)
        text.append(size_t(20 - name.length()), ' ');
    return text + " " + std::to_string(count) + " Zeilen";
}

} // namespace

C_calc_check::~C_calc_check()
{
    delete getDocument();
}

int C_calc_check::execute(int code, const char *)
{
    // An open window is shown as it stands: the code is not looked at and the table is not read
    // again.
    if (C_document *window = getDocument()) {
        window->show();
        return 0;
    }
    if (code < 1 || code > 3)
        return 0;
    std::vector<C_string> tableLines;
    if (ruleSet)
        tableLines = ruleSet->fileLines();
    else if (varTable)
        tableLines = varTable->fileLines();
    const int capacity = ownLines + static_cast<int>(tableLines.size());
    const int y = code == 1 ? 150 : code == 2 ? 400 : 650;
    auto *window = new C_document(windowX, y, windowColumns, windowRows, capacity, this);
    if (code == 3)
        window->putText(0, 0, "Rechenkontrolle");
    window->putText(0, 1, std::string(underlineLength, '_').c_str());
    // One entry per window line, the header lines included, so that a window line number is also
    // the index here.
    sources.assign(size_t(capacity), std::string());
    for (size_t n = 0; n < tableLines.size(); ++n) {
        const int line = firstTableLine + static_cast<int>(n);
        sources[size_t(line)] = tableLines[n].c_str();
        window->putText(0, line, windowLineOf(sources[size_t(line)]).c_str());
    }
    window->setHeaderLines(firstTableLine);
    window->scrollTo(0, firstTableLine);
    editing = false;
    return 0;
}

void C_calc_check::closeDocument()
{
    // Unfinished typing is stored before the window goes, because storeTable reads the text out of
    // the window.
    if (editing) {
        editing = false;
        storeTable();
    }
    closeDocumentWindow(*this);
}

void C_calc_check::documentInput(int code, int column, int line)
{
    if (std::find(std::begin(endTyping), std::end(endTyping), code) != std::end(endTyping)) {
        if (editing) {
            editing = false;
            storeTable();
        }
        return;
    }
    // While typing, every code that does not end it lands here: u is then a letter, and the button
    // codes change nothing, as typeChar refuses codes above 255.
    if (editing) {
        if (code == 8 || code == 127)
            takeBack();
        else
            typeChar(code);
        return;
    }
    // Keeps the header lines from being edited and the line a valid index into sources.
    if (line < firstTableLine || line >= static_cast<int>(sources.size()))
        return;
    switch (code) {
    case 1001:
        deleteLine(line);
        showStatus();
        storeTable();
        break;
    case 1002:
        if (column >= descriptionColumn && !lineText(line).empty())
            startTyping(line, column);
        break;
    case 1003:
        // Nothing is stored yet: the table gets the line when the typing ends, and a line left
        // blank is skipped by storeTable.
        if (insertLine(line, std::string(windowColumns, ' '), std::string())) {
            editing = true;
            editedLine = line;
            cursor = nameColumn;
            showStatus();
        }
        break;
    case 'U':
    case 'u':
        // If there is no room the kept line stays kept. Once put in it is cleared, so another u
        // inserts an empty line.
        if (insertLine(line, kept, keptSource)) {
            kept.clear();
            keptSource.clear();
            showStatus();
            storeTable();
        }
        break;
    default:
        break;
    }
}

std::string C_calc_check::lineText(int line) const
{
    C_string text;
    getDocument()->getLine(line, text);
    return text.c_str();
}

void C_calc_check::showLine(int line, const std::string &text)
{
    getDocument()->putText(0, line, text.c_str());
}

int C_calc_check::lastUsedLine() const
{
    for (int line = static_cast<int>(sources.size()) - 1; line >= firstTableLine; --line)
        if (!isBlank(lineText(line)))
            return line;
    // With no line in use this is 1, the line above the table, so the loops that move lines do not
    // run.
    return firstTableLine - 1;
}

void C_calc_check::deleteLine(int line)
{
    const int last = lastUsedLine();
    kept = lineText(line);
    keptSource = sources[size_t(line)];
    for (int n = line; n < last; ++n)
        showLine(n, lineText(n + 1));
    if (line <= last)
        showLine(last, std::string());
    // The entry added at the end keeps sources as long as the window.
    sources.erase(sources.begin() + line);
    sources.emplace_back();
}

// Moves the lines from `line` on down by one; refused when the window's last line is in use,
// as it would fall off the end.
bool C_calc_check::insertLine(int line, const std::string &text, const std::string &source)
{
    const int last = lastUsedLine();
    if (last >= static_cast<int>(sources.size()) - 1 && line <= last)
        return false;
    // From the bottom up, so that each line is copied before it is overwritten.
    for (int n = last; n >= line; --n)
        showLine(n + 1, lineText(n));
    showLine(line, text);
    sources.insert(sources.begin() + line, source);
    sources.pop_back();
    return true;
}

// The description (left of the value column) or the value is blanked and typed anew.
void C_calc_check::startTyping(int line, int column)
{
    std::string text = lineText(line);
    const bool value = column >= valueColumn;
    cursor = value ? valueColumn : descriptionColumn;
    const int end = value ? valueEnd : descriptionEnd;
    for (int c = cursor; c <= end && c < static_cast<int>(text.size()); ++c)
        text[size_t(c)] = ' ';
    showLine(line, text);
    // Without its source the line is stored from the window's text, including the fields not
    // retyped, as far as the window shows them.
    sources[size_t(line)].clear();
    editedLine = line;
    editing = true;
}

// A character at the cursor, unless the next column begins another field.
void C_calc_check::typeChar(int code)
{
    // The column before each field stays blank as a separator, so a name takes six characters,
    // columns 0 to 5. The value has no such limit here.
    const int next = cursor + 1;
    if (code < 32 || code > 255 || next == descriptionColumn || next == valueColumn)
        return;
    std::string text = lineText(editedLine);
    if (static_cast<int>(text.size()) <= cursor)
        text.resize(size_t(next), ' ');
    text[size_t(cursor)] = static_cast<char>(code);
    cursor = next;
    showLine(editedLine, text);
}

// Backspace: the character before the cursor becomes a blank, but not across the start of a
// field.
void C_calc_check::takeBack()
{
    // The cursor starts at the beginning of a field and typeChar never takes it into the next, so
    // comparing with the three starts is enough.
    if (cursor == nameColumn || cursor == descriptionColumn || cursor == valueColumn)
        return;
    --cursor;
    std::string text = lineText(editedLine);
    if (cursor < static_cast<int>(text.size()))
        text[size_t(cursor)] = ' ';
    showLine(editedLine, text);
}

void C_calc_check::showStatus()
{
    if (ruleSet)
        showLine(1, statusLine("Regelwerk : ", ruleSet->getName(), lastUsedLine()));
    else if (varTable)
        showLine(1, statusLine("Variablentabelle  : ", varTable->getName(), lastUsedLine()));
}

void C_calc_check::storeTable()
{
    if (!ruleSet && !varTable)
        return;
    std::vector<C_string> lines;
    for (int line = firstTableLine; line < static_cast<int>(sources.size()); ++line) {
        const std::string text = lineText(line);
        // A line that still has its source goes back whole, even where the window shows it cut.
        // Others are put together from the text, and blank ones are left out.
        if (!sources[size_t(line)].empty())
            lines.emplace_back(sources[size_t(line)].c_str());
        else if (!isBlank(text))
            lines.push_back(fileLineOf(text));
    }
    if (ruleSet) {
        ruleSet->readText(lines);
        ruleSet->recalculateShowingErrors();
    } else {
        varTable->readText(lines);
    }
}
