#include "modules/math/math_module.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/point_marker.h"
#include "exchange/report_copies.h"
#include "foundation/numeric.h"
#include "foundation/shell.h"
#include "inputs/new_elements.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int messageProgramFailed = 459;
constexpr int messageBadResult = 593;
constexpr int messagePointLabel = 599;
constexpr int messageAreaLabel = 600;
constexpr int messageValueLabel = 601;
constexpr int messageMomentLabel = 602;
constexpr int messageTooManyMarks = 660;
constexpr int messageSameMarks = 661;
constexpr int messageClearMarks = 662;
constexpr int messageMarksCleared = 663;
constexpr int messageExportFailed = 664;
constexpr int messageMixedScales = 667;
constexpr int messageNotExported = 711;
constexpr int messageModuliLabel = 880;

constexpr int maxMarks = 100;
constexpr int blinkMilliseconds = 100;
constexpr char programName[] = "mathmodul";
constexpr char inputName[] = "~Modul_out.math";
constexpr char reportName[] = "~Modul_rslt.math";
constexpr char spreadsheetName[] = "~rslt_math";
constexpr char outerName[] = "CONTOUR_+";
constexpr char innerName[] = "CONTOUR_-";
constexpr char referenceName[] = "REFERENCE";
// The result file is written by a program outside: more than this is not read.
constexpr std::streamsize maxInputSize = 16 * 1024 * 1024;

C_math_module *runningModule = nullptr;
// The last result shown, kept for showing it again.
C_string resultText;
short resultLines = 0;

enum class T_line_kind
{
    marker,
    value,
    point,
    moment,
    moduli,
    area,
    other
};

bool beginsWith(std::string_view line, const char *head)
{
    return head && *head && line.substr(0, std::strlen(head)) == head;
}

T_line_kind kindOf(std::string_view line)
{
    if (beginsWith(line, "CMARKER"))
        return T_line_kind::marker;
    const std::pair<int, T_line_kind> labels[] = {{messageValueLabel, T_line_kind::value},
                                                  {messagePointLabel, T_line_kind::point},
                                                  {messageMomentLabel, T_line_kind::moment},
                                                  {messageModuliLabel, T_line_kind::moduli},
                                                  {messageAreaLabel, T_line_kind::area}};
    for (const auto &[message, kind] : labels)
        if (beginsWith(line, C_message(message).getText()))
            return kind;
    return T_line_kind::other;
}

// The unit word of a unit factor; any other factor counts as millimetres.
struct C_unit
{
    double factor = 1.0;
    const char *word = " mm";
};

C_unit unitOf(double factor, T_result_layout layout)
{
    const bool report = layout == T_result_layout::report;
    const std::pair<double, const char *> units[] = {{0.001, report ? " m" : "m"},
                                                     {0.000001, report ? " km" : "km"},
                                                     {1.0 / 25.4, report ? " inch" : "inch"},
                                                     {1.0, report ? " mm" : "mm"}};
    for (const auto &[unitFactor, word] : units)
        if (factor == unitFactor)
            return {unitFactor, word};
    return {};
}

// Reads the parts of one result line in order; any missing part spoils the line.
class C_line_reader
{
public:
    explicit C_line_reader(const C_string &line) : cursor(line) {}
    C_string word()
    {
        C_string part;
        complete = cursor.getWord(part) > 0 && complete;
        return part;
    }
    C_string colonField()
    {
        C_string part;
        complete = cursor.getToken(part, ':') > 0 && complete;
        return part;
    }
    double number()
    {
        double value = 0.0;
        complete = cursor.getDouble(value) > 0 && complete;
        return value;
    }
    bool isComplete() const { return complete; }

private:
    C_token cursor;
    bool complete = true;
};

const char *text(const C_string &s)
{
    return s.c_str() ? s.c_str() : "";
}

// The parts of a recognised line turned into its output line.
class C_result_formatter
{
public:
    C_result_formatter(T_result_layout layout, double unitFactor, int decimals, double scale,
                       const C_point &origin)
        : layout(layout), unit(unitOf(unitFactor, layout)), decimals(decimals), scale(scale),
          origin(origin)
    {
    }

    // False when a part is missing. The spreadsheet reads one more word after the first word
    // of a value, point or area line; a line without it, as mathmodul writes them for the text
    // window, is read with the text window's words.
    bool convert(T_line_kind kind, std::string_view head, const C_string &line,
                 C_math_results &results) const
    {
        if (kind == T_line_kind::other)
            return true;
        C_line_reader in(line);
        if (kind == T_line_kind::marker) {
            in.word();
            double x = in.number();
            double y = in.number();
            if (in.isComplete() && report())
                results.markers.emplace_back(x, y);
            return in.isComplete();
        }
        std::string out = lineOf(kind, head, in, !report());
        if (!in.isComplete() && !report()) {
            in = C_line_reader(line);
            out = lineOf(kind, head, in, false);
        }
        if (!in.isComplete())
            return false;
        results.lines.push_back(out);
        return true;
    }

private:
    bool report() const { return layout == T_result_layout::report; }
    // A value that rounds to zero is shown as 0, not as "-0.000".
    std::string fixed(double value) const
    {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        const std::string_view shown(buffer);
        if (shown.starts_with('-') && shown.find_first_not_of("-0.") == std::string_view::npos)
            return std::string(shown.substr(1));
        return buffer;
    }
    std::string lineOf(T_line_kind kind, std::string_view head, C_line_reader &in,
                       bool extraWord) const
    {
        switch (kind) {
        case T_line_kind::value:
            return valueLine(in, extraWord);
        case T_line_kind::point:
            return pointLine(in, extraWord);
        case T_line_kind::moment:
            return momentLine(in, head);
        case T_line_kind::moduli:
            return moduliLine(in);
        case T_line_kind::area:
            return areaLine(in, extraWord);
        default:
            return {};
        }
    }
    // The first word of a spreadsheet line, which gets its colon there, without one it has.
    static std::string label(const C_string &word)
    {
        std::string_view first = text(word);
        if (first.ends_with(':'))
            first.remove_suffix(1);
        return std::string(first);
    }
    C_string firstWord(C_line_reader &in, bool extraWord) const
    {
        C_string first = in.word();
        if (extraWord)
            in.word();
        return first;
    }
    std::string valueLine(C_line_reader &in, bool extraWord) const
    {
        C_string w = firstWord(in, extraWord);
        double v = in.number();
        if (report())
            return std::string(text(w)) + " " + fixed(v * unit.factor) + unit.word + "\n";
        return label(w) + ":\t\t" + fixed(v * unit.factor) + " " + unit.word + "\n";
    }
    std::string pointLine(C_line_reader &in, bool extraWord) const
    {
        C_string w1 = firstWord(in, extraWord);
        C_string w2 = in.word();
        double x = in.number();
        C_string w3 = in.word();
        double y = in.number();
        std::string xs = fixed((x - scale * origin.x) * unit.factor);
        std::string ys = fixed((y - scale * origin.y) * unit.factor);
        if (report())
            return std::string(text(w1)) + " " + text(w2) + " " + xs + " " + text(w3) + " " + ys +
                   " " + unit.word + "\n";
        return label(w1) + ":\t" + text(w2) + "\t" + xs + "\t" + text(w3) + "\t" +
               ys + " " + unit.word + "\n";
    }
    std::string momentLine(C_line_reader &in, std::string_view head) const
    {
        C_string p = in.colonField();
        in.word();
        C_string q;
        if (head.substr(0, 2) == " (") {
            q = in.colonField();
            in.word();
        }
        double v = in.number();
        const char *separator = report() ? ": " : ":\t";
        return std::string(text(p)) + separator + text(q) + separator + fixed(v * 0.0001) +
               "  cm4\n";
    }
    std::string moduliLine(C_line_reader &in) const
    {
        C_string p = in.colonField();
        in.word();
        C_string q = in.colonField();
        in.word();
        double a = in.number();
        C_string r = in.colonField();
        in.word();
        double b = in.number();
        const char *separator = report() ? ": " : ":\t";
        const char *between = report() ? "   " : "\t";
        return std::string(text(p)) + separator + text(q) + separator + fixed(a * 0.001) +
               "  cm3" + between + text(r) + separator + fixed(b * 0.001) + "  cm3\n";
    }
    std::string areaLine(C_line_reader &in, bool extraWord) const
    {
        C_string w = firstWord(in, extraWord);
        double v = in.number();
        std::string value = fixed(v * unit.factor * unit.factor);
        if (report())
            return std::string(text(w)) + " " + value + " " + unit.word + "2\n";
        return label(w) + ":\t\t" + value + " " + unit.word + "2\n";
    }

    T_result_layout layout;
    C_unit unit;
    int decimals;
    double scale;
    C_point origin;
};

std::string readInput(std::ifstream &in)
{
    std::string input(static_cast<size_t>(maxInputSize), '\0');
    in.read(input.data(), maxInputSize);
    input.resize(static_cast<size_t>(in.gcount()));
    return input;
}

int decimalsOfSettings()
{
    return settings().getDimStyle()->decimals & 0x7F;
}

C_math_results convertInputFile(std::ifstream &in, T_result_layout layout)
{
    return convertMathResults(readInput(in), layout, settings().getUnitFactor(),
                              decimalsOfSettings(), settings().getScale(), settings().getOrigin());
}

bool writeLines(const char *path, const std::vector<std::string> &lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string &line : lines)
        out << line;
    return static_cast<bool>(out);
}

// Draws every member of the group in the mode, the hidden ones made drawable first.
void drawMembers(C_group *group, C_display *display, T_drawmode mode)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next()) {
        if (!member->isDrawable()) {
            member->setDisplayFlag(true);
            member->setVisible();
            member->clearAuxiliary();
        }
        member->draw(display, mode);
    }
}

void blinkGroup(C_geometric *element, int milliseconds)
{
    auto *group = dynamic_cast<C_group *>(element);
    C_display *display = mainDisplay();
    if (!group || !display)
        return;
    drawMembers(group, display, 1);
    display->repaint();
    sleepAtLeast(milliseconds);
    drawMembers(group, display, 0);
    display->repaint();
}

void deleteMarks(C_element_list &marks)
{
    for (C_geometric *mark : elementsOf(marks)) {
        mark->putOutList();
        drawOnCanvas(mark);
        delete mark;
    }
    marks.clear();
}

bool isNamed(const C_geometric *element, const char *name)
{
    const char *own = element->getNameText();
    return own && std::strncmp(own, name, std::strlen(name)) == 0;
}

const char *taskLetter(int code)
{
    switch (code) {
    case 0:
        return "f";
    case 1:
        return "b";
    case 2:
        return "s";
    case 3:
        return "g";
    case 4:
        return "l";
    case 5:
        return "r";
    case 9:
        return "w";
    case 12:
        return "a";
    default:
        return nullptr;
    }
}

} // namespace

C_math_results convertMathResults(std::string_view input, T_result_layout layout,
                                  double unitFactor, int decimals, double scale,
                                  const C_point &origin)
{
    C_math_results results;
    C_result_formatter formatter(layout, unitFactor, decimals, scale, origin);
    size_t at = 0;
    while (at < input.size()) {
        size_t end = input.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = input.size();
        std::string_view raw = input.substr(at, end - at);
        // A CR LF pair ends one line.
        at = input.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
        T_line_kind kind = kindOf(raw);
        if (kind != T_line_kind::marker && results.windowLines < SHRT_MAX)
            ++results.windowLines;
        C_string line(std::string(raw).c_str());
        std::string_view head;
        if (kind == T_line_kind::moment)
            head = raw.substr(std::strlen(C_message(messageMomentLabel).getText()));
        if (!formatter.convert(kind, head, line, results)) {
            results.status = messageBadResult;
            break;
        }
    }
    return results;
}

C_math_module::C_math_module(C_function_table *controller) : C_system_function(controller)
{
    runningModule = this;
}

C_math_module::~C_math_module()
{
    deleteElements(newMarks);
    deleteElements(computedMarks);
    if (runningModule == this)
        runningModule = nullptr;
}

C_math_module *mathModule()
{
    return runningModule;
}

int C_math_module::execute(int code, const char *)
{
    switch (code) {
    case 6:
        showAgain();
        return 0;
    case 7:
        flashContours(outerName);
        return 0;
    case 8:
        flashContours(innerName);
        return 0;
    case 10:
        clearMarks();
        clearMarks2();
        return 0;
    case 11:
        return writeSpreadsheet();
    default:
        return compute(code);
    }
}

void C_math_module::markElement(C_geometric *element)
{
    if (element)
        newMarks.append(element);
}

void C_math_module::forgetMarks()
{
    newMarks.clear();
}

void C_math_module::clearMarks()
{
    deleteMarks(newMarks);
}

void C_math_module::clearMarks2()
{
    deleteMarks(computedMarks);
}

int C_math_module::hasNewContours() const
{
    const int count = newMarks.count();
    if (count == 0)
        return 0;
    if (count == 1 && isNamed(elementsOf(newMarks).front(), referenceName))
        return 0;
    return 1;
}

int C_math_module::compute(int code)
{
    if (int answer = checkMarks(); answer >= 0)
        return answer;
    if (int answer = prepareContours(); answer != 0)
        return answer;
    if (elementScale == -1.0)
        return messageMixedScales;
    const char *letter = taskLetter(code);
    if (!letter)
        return messageBadResult;
    const C_program_run run = runProgramCollectingErrors(programName, {letter});
    // A program that cannot be started fails as one that reports an error; the reason the
    // program gives is shown with the message.
    if (run.exitCode == 1 || run.exitCode == -1) {
        showProgramFailure(messageProgramFailed, run.errors);
    } else if (run.exitCode == 0 && writeReport(resultText, resultLines) == 0) {
        shell().showTextBox(text(resultText), 100, 50, 900, 40 * resultLines);
    }
    return 0;
}

// -1 when the computation goes on, else its answer.
int C_math_module::checkMarks()
{
    if (newMarks.count() > maxMarks) {
        C_message(messageTooManyMarks).show();
        clearMarks();
        clearMarks2();
        return messageMarksCleared;
    }
    std::vector<C_geometric *> marks = elementsOf(newMarks);
    std::vector<C_box> boxes(marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
        marks[i]->getBoxForDisplay(boxes[i]);
    for (size_t i = 0; i < marks.size(); ++i) {
        for (size_t j = i + 1; j < marks.size(); ++j) {
            if (!(boxes[i] == boxes[j]))
                continue;
            C_message(messageSameMarks).show();
            blinkGroup(marks[i], blinkMilliseconds);
            if (C_message(messageClearMarks).askYesNo()) {
                clearMarks();
                clearMarks2();
                return 0;
            }
        }
    }
    return -1;
}

int C_math_module::prepareContours()
{
    int answer = 0;
    if (hasNewContours()) {
        answer = writeModuleContour(newMarks, elementScale);
        if (answer == 0) {
            deleteElements(computedMarks);
            computedMarks.take(newMarks);
        }
    } else {
        if (newMarks.count() == 1) {
            computedMarks.append(elementsOf(newMarks).front());
            newMarks.clear();
        }
        answer = writeModuleContour(computedMarks, elementScale);
        if (answer == 0)
            deleteElements(newMarks);
    }
    if (answer == 0)
        return 0;
    return answer == -1 ? messageExportFailed : messageNotExported;
}

int C_math_module::writeReport(C_string &resultTextOut, short &lineCount)
{
    resultTextOut = "";
    lineCount = 0;
    std::ifstream in(expandPath(inputName).c_str(), std::ios::binary);
    if (!in)
        return -1;
    C_math_results results = convertInputFile(in, T_result_layout::report);
    std::string all;
    for (const std::string &line : results.lines)
        all += line;
    resultTextOut = all.c_str();
    lineCount = static_cast<short>(results.windowLines);
    const bool written = writeLines(expandPath(reportName).c_str(), results.lines);
    // Without an export there is no element scale to bring the markers into the drawing.
    for (const C_point &marker : elementScale > 0.0 ? results.markers : std::vector<C_point>())
        insertAndDraw(new C_point_marker(C_point(marker.x / elementScale, marker.y / elementScale),
                                         0, 0.0, C_string(""), 0));
    if (results.status != 0)
        return results.status;
    C_text_params *params = settings().getTextParams();
    params->text = resultTextOut;
    params->countLines();
    return written ? 0 : -1;
}

int C_math_module::writeSpreadsheet()
{
    std::ifstream in(expandPath(inputName).c_str(), std::ios::binary);
    if (!in)
        return -1;
    C_math_results results = convertInputFile(in, T_result_layout::spreadsheet);
    const C_string path = reportSpreadsheetPath(spreadsheetName);
    if (!writeLines(path.c_str(), results.lines))
        return -1;
    if (results.status != 0)
        return results.status;
    openSpreadsheet(spreadsheetName);
    return 0;
}

void C_math_module::showAgain() const
{
    if (resultText.length() != 0 && resultLines != 0)
        shell().showTextBox(text(resultText), 105, 170, 600, 70 * resultLines);
}

void C_math_module::flashContours(const char *name)
{
    const C_element_list &marks = hasNewContours() ? newMarks : computedMarks;
    for (C_geometric *mark : elementsOf(marks))
        if (isNamed(mark, name))
            blinkGroup(mark, 1000);
}

void registerSectionProperties(C_system_function_registry &registry)
{
    registry.registerFunction(53, makeSystemFunction<C_math_module>);
}
