#include "settings/messages.h"

#include "foundation/error_hook.h"
#include "foundation/format_ring.h"
#include "foundation/formula_evaluator.h"
#include "foundation/shell.h"
#include "foundation/streams.h"
#include "settings/cp1252.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int16_t C_message::showDialogs = 1;

namespace {

constexpr int catalogueSize = 2000;

struct C_help_file
{
    const char *name;
    int capacity;
};

// help_124 holds four entries: the parts list written, the two numbering questions and the
// parts list drawn.
constexpr C_help_file helpFiles[helpFileCount] = {
    {"help_10", 410}, {"help_20", 320}, {"help_13", 120}, {"help_50", 30},  {"help_4", 25},
    {"help_17", 20},  {"help_22", 20},  {"help_53", 15},  {"help_119", 15}, {"help_122", 15},
    {"help_16", 15},  {"help_55", 12},  {"help_69", 10},  {"help_96", 10},  {"help_95", 8},
    {"help_84", 6},   {"help_105", 6},  {"help_115", 6},  {"help_3", 5},    {"help_6", 5},
    {"help_93", 5},   {"help_104", 5},  {"help_5", 5},    {"help_2", 2},    {"help_61", 2},
    {"help_124", 4},  {"help_44", 4},   {"help_111", 2},  {"help_102", 3},  {"help_97", 3},
    {"help_125", 2},  {"help_others", 150},
};

// The input being handled, null between inputs.
C_input_messages *currentInput = nullptr;

// Empty until loaded; a loaded table has its full capacity, unset entries are null.
std::vector<C_string> catalogue;
std::vector<C_string> helpTables[helpFileCount];

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "<number> <text>" sets entry number of the table; '#' lines are comments. A line without a
// number sets entry 0; numbers outside the table are ignored.
void parseLine(const C_string &line, std::vector<C_string> &table)
{
    const char *p = line.c_str();
    if (*p == '#')
        return;
    while (isSpace(*p))
        ++p;
    long number = std::strtol(p, nullptr, 10);
    while (isDigit(*p))
        ++p;
    if (isSpace(*p))
        ++p;
    if (number < 0 || number >= static_cast<long>(table.size()))
        return;
    table[number] = p;
}

// Reads the lines of the file into the table; false when the file cannot be opened.
bool readTable(const C_string &path, std::vector<C_string> &table)
{
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status == -1)
        return false;
    C_string line;
    while (in.readLine(line, 1))
        parseLine(line, table);
    return true;
}

C_string libraryPath(const char *name)
{
    return expandPath((C_string("$lib/") + name).c_str());
}

void loadCatalogue()
{
    if (!catalogue.empty())
        return;
    std::vector<C_string> table(catalogueSize);
    C_string path = libraryPath("messages_qt");
    if (!readTable(path, table)) {
        std::fprintf(stderr, "Tolvix: der Meldungskatalog %s kann nicht gelesen werden\n",
                     path.c_str());
        fatalError("C_message::load", 12);
    }
    catalogue = std::move(table);
}

// A missing help file leaves its table unset: its texts are tool tips only.
const std::vector<C_string> &helpTable(int index)
{
    std::vector<C_string> &table = helpTables[index];
    if (table.empty()) {
        table.resize(helpFiles[index].capacity);
        readTable(libraryPath(helpFiles[index].name), table);
    }
    return table;
}

int dimensionDecimals()
{
    return settings().getDimStyle()->decimals & 127;
}

void replaceCommas(C_string &answer)
{
    for (char *p = answer.data(); p && *p; ++p)
        if (*p == ',')
            *p = '.';
}

// Evaluates an answer that may use a decimal comma; false when the evaluator found errors.
bool evaluateAnswer(C_string answer, C_formula_evaluator &evaluator, double &value)
{
    replaceCommas(answer);
    double result = evaluator.evaluate(answer.c_str());
    if (evaluator.hasErrors())
        return false;
    value = result;
    return true;
}

// The answer without a leading letter that names the value asked: users type it as they type
// it on the canvas to choose the coordinate. A letter or '_' after it makes a variable's name.
C_string withoutNamingLetter(std::string_view answer, char letter)
{
    const std::string_view text = trimmed(answer);
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const bool nameGoesOn =
        text.size() > 1 && (std::isalpha(static_cast<unsigned char>(text[1])) || text[1] == '_');
    if (letter == 0 || text.empty() || lower(text[0]) != lower(letter) || nameGoesOn)
        return std::string(answer).c_str();
    return std::string(text.substr(1)).c_str();
}

// The evaluator's errors in a text box that stays until a key is pressed.
void showErrorsUntilKey(const C_formula_evaluator &evaluator, int x)
{
    shell().showUntilKey(evaluator.errorText().c_str(), x, 50, 500, 80 * evaluator.errorCount());
}

} // namespace

C_message::C_message(int n)
{
    loadCatalogue();
    if (n < 0 || n >= catalogueSize)
        n = 0;
    text = catalogue[n].c_str();
}

C_message::C_message(const C_string &s) : text(s.data()) {}

void C_message::compose(int code, ...)
{
    loadCatalogue();
    C_string composed("");
    va_list parts;
    va_start(parts, code);
    for (; code == 1 || code == 2; code = va_arg(parts, int)) {
        if (code == 2) {
            composed += va_arg(parts, const char *);
            continue;
        }
        int n = va_arg(parts, int);
        if (n < 0 || n >= catalogueSize) {
            composed = nullptr;
            break;
        }
        composed += catalogue[n];
    }
    va_end(parts);
    catalogue[compositionEntry] = composed;
    setOwnText(composed.data());
}

C_message::C_message(const C_message &other) : text(other.text)
{
    if (other.text && other.text == other.own.data())
        setOwnText(other.text);
}

C_message &C_message::operator=(const C_message &other)
{
    if (this != &other) {
        if (other.text && other.text == other.own.data())
            setOwnText(other.text);
        else
            text = other.text;
    }
    return *this;
}

void C_message::setOwnText(const char *source)
{
    own = source;
    text = own.data();
}

void C_message::showPrompt() const
{
    shell().clearPrompt();
    shell().showPrompt(shownText());
}

void C_message::show() const
{
    if (showDialogs != 0)
        shell().showMessage(shownText(), false);
}

void C_message::showOncePerInput() const
{
    if (!currentInput || currentInput->firstTime(shownText()))
        show();
}

void C_message::showLong() const
{
    if (showDialogs != 0)
        shell().showMessage(shownText(), true);
}

void C_message::showNote() const
{
    if (showDialogs != 0)
        shell().showNote(shownText());
}

C_input_messages::C_input_messages() : outer(currentInput)
{
    currentInput = this;
}

C_input_messages::~C_input_messages()
{
    currentInput = outer;
}

bool C_input_messages::firstTime(const char *text)
{
    if (std::find(said.begin(), said.end(), text) != said.end())
        return false;
    said.emplace_back(text);
    return true;
}

bool C_message::askYesNo() const
{
    return shell().askYesNo(shownText(), false);
}

bool C_message::askYesNoDefaultYes() const
{
    return shell().askYesNo(shownText(), true);
}

T_save_answer C_message::askSaveDiscard() const
{
    return shell().askSaveDiscard(shownText());
}

int C_message::askText(C_string &s) const
{
    return askAnswer(s, false);
}

// Prompt "<text>:" with s as the default. 1 when an answer was accepted that is not empty and,
// unless takeDefault, differs from s; s then holds it. answerCancelled for a cancel, else 0.
int C_message::askAnswer(C_string &s, bool takeDefault) const
{
    C_string prompt = C_string(shownText()) + ":";
    C_string answer = s;
    const int result = shell().askText(prompt.c_str(), s.c_str(), answer);
    if (result == 2)
        return answerCancelled;
    if ((result == 0 && !takeDefault) || answer.length() == 0)
        return 0;
    s = answer;
    return 1;
}

int C_message::inputText(C_string &s) const
{
    C_string prompt = C_string(shownText()) + ": ";
    C_string answer = s;
    if (shell().askText(prompt.c_str(), s.c_str(), answer) == 2)
        return 2;
    if (answer.length() == 0)
        return 1;
    s = answer;
    return 0;
}

int C_message::inputTextLong(C_string &s) const
{
    return inputText(s);
}

int C_message::askInt(int &value) const
{
    for (;;) {
        C_string answer = ringSprintf("%d", value);
        const int result = askText(answer);
        if (result != 1 || readIntInRange(answer.c_str(), value))
            return result;
        C_message(211).show();
    }
}

namespace {

// What a program wrote, without its last line ends, in the program's own code page: a program
// that writes UTF-8 to a UTF-8 terminal is read back as such.
C_string programText(const std::string &errors)
{
    std::string said = errors;
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r'))
        said.pop_back();
    return isUtf8(said.c_str()) ? utf8ToCp1252(said.c_str()) : C_string(said.c_str());
}

} // namespace

void showProgramFailure(int n, const std::string &errors)
{
    const C_string reason = programText(errors);
    if (reason.length() == 0) {
        C_message(n).show();
        return;
    }
    C_message(1, n, 2, "\n", 2, reason.c_str(), 0).show();
}

void showProgramNote(const std::string &errors)
{
    const C_string said = programText(errors);
    if (said.length() > 0)
        C_message(2, said.c_str(), 0).showNote();
}

int messageWithSystemReason(int n, int error)
{
    C_message(1, n, 2, " ", 2, programText(std::strerror(error)).c_str(), 0);
    return compositionEntry;
}

C_string labelled(int message, const C_string &value)
{
    return C_string(C_message(message).getText()) + ": " + value;
}

int C_message::askDouble(double &value) const
{
    return askDoubleScaled(value, 1.0);
}

int C_message::askDoubleScaled(double &value, double factor) const
{
    return askDoubleWith(value, factor, dimensionDecimals(), false);
}

int C_message::askDoubleDecimals(double &value, int decimals) const
{
    return askDoubleWith(value, 1.0, decimals, false);
}

int C_message::askDoubleConfirmed(double &value) const
{
    return askDoubleWith(value, 1.0, dimensionDecimals(), true);
}

int C_message::askFloat(float &value) const
{
    double wide = value;
    int result = askDouble(wide);
    if (result == 1)
        value = static_cast<float>(wide);
    return result;
}

int C_message::askDoubleWithoutDefault(double &value) const
{
    return askDoubleFrom(C_string(), value, 1.0, true);
}

// Asks for factor x value with the given decimals; a rejected answer keeps the value.
int C_message::askDoubleWith(double &value, double factor, int decimals, bool takeDefault) const
{
    return askDoubleFrom(ringSprintf("%.*f", decimals, factor * value), value, factor, takeDefault);
}

// Asks with the answer field holding the text; the value is the answer divided by the factor.
int C_message::askDoubleFrom(C_string answer, double &value, double factor, bool takeDefault) const
{
    const int result = askAnswer(answer, takeDefault);
    if (result != 1)
        return result;
    C_formula_evaluator evaluator;
    double evaluated = 0.0;
    if (!evaluateAnswer(answer, evaluator, evaluated)) {
        showErrorsUntilKey(evaluator, 500);
        return answerRejected;
    }
    value = evaluated / factor;
    return 1;
}

int C_message::askDoubleNamed(const char *name, double &value) const
{
    C_string prompt = C_string(name) + "  " + shownText() + ": ";
    C_string defaultText = ringSprintf("%lf", value);
    C_string answer = defaultText;
    if (shell().askText(prompt.c_str(), defaultText.c_str(), answer) == 2 || answer.length() == 0)
        return 0;
    C_formula_evaluator evaluator;
    double evaluated = 0.0;
    if (!evaluateAnswer(answer, evaluator, evaluated)) {
        showErrorsUntilKey(evaluator, 300);
        return 0;
    }
    value = evaluated;
    return 1;
}

int C_message::askNumberFromKey(double &value, int key, char letter) const
{
    if (key == 10 || key == 13)
        return 1;
    C_string answer(static_cast<char>(key), 1);
    if (shell().editText(shownText(), answer) != 1)
        return answerCancelled;
    answer = withoutNamingLetter(answer.c_str(), letter);
    if (letter != 0 && trimmed(answer.c_str()).empty())
        return answerRejected;
    C_formula_evaluator evaluator;
    double evaluated = 0.0;
    if (!evaluateAnswer(answer, evaluator, evaluated)) {
        shell().showMessage(evaluator.errorText().c_str(), true);
        return answerRejected;
    }
    value = evaluated;
    return 1;
}

const char *helpFileName(int index)
{
    return index >= 0 && index < helpFileCount ? helpFiles[index].name : nullptr;
}

int helpFileCapacity(int index)
{
    return index >= 0 && index < helpFileCount ? helpFiles[index].capacity : 0;
}

C_help_msg::C_help_msg(int index, int n) : text("?")
{
    if (index < 0 || index >= helpFileCount)
        return;
    const std::vector<C_string> &table = helpTable(index);
    if (n >= 0 && n < static_cast<int>(table.size()) && table[n].data())
        text = table[n].data();
}

void resetCatalogue()
{
    catalogue = {};
    for (std::vector<C_string> &table : helpTables)
        table = {};
    C_message::showDialogs = 1;
}

const char *catalogueEntryText(int n)
{
    const char *text = C_message(n).getText();
    return text ? text : "";
}
