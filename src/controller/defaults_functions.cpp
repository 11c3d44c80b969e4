/*
 * Runs a numbered settings command on the C_defaults it is given. runDefaultsFunction looks the
 * code up in a table of number ranges, turns its place in the range into a value and calls the
 * entry's function with that value and the text. These functions change the settings, the
 * dimension style or the text style, some after a prompt, and some then ask for a redraw or inform
 * the shell or the main window. Where one setting is held twice, as the unit factor is in the
 * settings and the dimension style, both copies are written together.
 */
#include "controller/defaults_functions.h"

#include "settings/settings.h"

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "controller/neighbour_links.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "devices/display.h"
#include "foundation/shell.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/view_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

// The defaults functions: the numbered settings commands that menu entries and shortcuts run
// through the settings' execute (code, text). Most set a value, switch a switch by the first
// character of the text ('0' off, '1' on, '2' the other way), or ask for a value.
//
// A value that is asked for again until it is valid is edited on a copy: it reaches the settings
// only when it is valid, and a prompt that brings no new value (cancelled, or accepted unchanged)
// ends the function and leaves the setting as it was.

namespace {

using std::numbers::pi;
// The unit factor is compared exactly with this constant, in selectUnit and in function 135. That
// works because setUnit stores the factor unrounded; a free unit of 25.4 is computed by the same
// division and so counts as inch too.
constexpr double inchFactor = 1.0 / 25.4;
constexpr int messageUnavailable = 49;
constexpr int messageNoInch = 656;
constexpr int messageOutputMode = 1488;

// One function number range: function `first` sets `value`, each further number one more.
struct C_defaults_function
{
    // Both bounds belong to the range; an entry for a single function has them equal.
    int first;
    int last;
    // The value for `first`: the entry {338, 345, 9} runs selectPen with 9 for code 338 and 16 for
    // code 345. Some entries carry a bit mask or a message number here instead.
    int value;
    // The result goes back to the caller of runDefaultsFunction: 0, a message number where a unit
    // or a dimension kind is refused, or 1 from selectFont and selectSymbolFactor.
    int (*run)(C_defaults &d, int value, const char *text);
};

// ---- Switches

char firstCharacter(const char *text)
{
    // A null text gives the same character as an empty one, so the switches keep their value for
    // both.
    return text ? text[0] : '\0';
}

// '0' clears, '1' sets, '2' sets unless the switch is 1; any other text keeps it.
template <typename T> T switched(T current, const char *text)
{
    // '2' tests against 1 and not against 0: a stored 2 becomes 1, where a test for zero would
    // turn it off.
    switch (firstCharacter(text)) {
    case '0':
        return 0;
    case '1':
        return 1;
    case '2':
        return current != 1 ? 1 : 0;
    default:
        return current;
    }
}

// A switch that knows only '0' and '1'.
template <typename T> T twoWay(T current, const char *text)
{
    // '2' reaches the last case and keeps the value, where switched() would turn it over.
    const char c = firstCharacter(text);
    return c == '0' ? 0 : c == '1' ? 1 : current;
}

// The inverted switch: '0' sets, '1' clears, '2' toggles.
template <typename T> T invertedSwitch(T current, const char *text)
{
    // '2' tests against 0 here, so a stored 2 becomes 0, while switched() would make it 1.
    const char c = firstCharacter(text);
    return c == '0' ? 1 : c == '1' ? 0 : c == '2' ? (current != 0 ? 0 : 1) : current;
}

// One bit of a byte or word switched as switched() switches a whole value.
template <typename T> T bitSwitched(T value, int bit, const char *text)
{
    // The bit is reduced to 0 or 1 first, because switched() recognises just 1 as on: a raw 16
    // with '2' would be set again instead of cleared. With value 20, bit 16 and '2' the result is
    // 4; the other bits stay.
    const int on = switched((value & bit) != 0 ? 1 : 0, text);
    return static_cast<T>(on ? (value | bit) : (value & ~bit));
}

// ---- Prompts

bool askPositive(double &value, int prompt, int complaint)
{
    // True means that `value` now holds a new number above zero. On false it is untouched, so a
    // caller may pass a setting directly and ignore the result.
    return askUntilValid(
        value, [prompt](double &v) { return C_message(prompt).askDouble(v); },
        [](double v) { return v > 0.0; }, C_message(complaint));
}

bool askNotNegative(double &value, int prompt, int complaint)
{
    // The same contract as askPositive, but zero is valid.
    return askUntilValid(
        value, [prompt](double &v) { return C_message(prompt).askDouble(v); },
        [](double v) { return v >= 0.0; }, C_message(complaint));
}

// ---- Effects on the drawing

void redraw()
{
    viewHooks().redraw();
}

// Every member of the current drawing's root group takes over the unit factor (code 1) or the
// second unit factor (code 2) in its dimensions; groups pass it on.
class D_adopt_dimension_units : public C_system_function
{
public:
    int execute(int code, const char *) override
    {
        // Without a current drawing there is nothing to convert; the settings keep their new
        // factor all the same.
        C_database *database = currentDatabase();
        if (!database)
            return 0;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            member->adoptDimensionScale(code);
        return 0;
    }
};

void adoptDimensionUnits(int code)
{
    D_adopt_dimension_units().execute(code, nullptr);
}

// ---- Pens and text heights

// With pens and heights coupled, pens 1 to 8 choose their text height and any other pen raises
// the text height to the largest of them.
void coupleTextHeight(C_defaults &d)
{
    // A reference into the text style: the present height goes into heightForPen and its answer
    // replaces it, so the result can depend on the height before.
    float &height = d.getTextParams()->height;
    height = heightForPen(d.getCurrentPen(), height);
}

int selectPen(C_defaults &d, int pen, const char *)
{
    // The pen is set before the coupling, since coupleTextHeight reads it back from the settings.
    // The table's three ranges give the pens 1 to 8, 9 to 16 and 17 to 20.
    d.setCurrentPen(static_cast<uint8_t>(pen));
    if (d.getPenByTextHeight())
        coupleTextHeight(d);
    return 0;
}

int couplePensAndHeights(C_defaults &d, int, const char *text)
{
    const char c = firstCharacter(text);
    // '2' switches off just from 1, in line with switched(). Switching off leaves the text height
    // at what the last pen made of it.
    if (c == '0' || (c == '2' && d.getPenByTextHeight() == 1)) {
        d.setPenByTextHeight(0);
        return 0;
    }
    if (c != '1' && c != '2')
        return 0;
    // Switching on applies the current pen at once, also when the coupling was on already;
    // otherwise the height would not follow until the next pen change.
    d.setPenByTextHeight(1);
    coupleTextHeight(d);
    redraw();
    return 0;
}

// ---- Units

// Millimetre, metre, kilometre and inch, after the functions 139 to 142.
constexpr double unitFactors[] = {1.0, 0.001, 0.000001, inchFactor};
// In the signed byte `ps` of the dimension style this is the sign bit, so a style with the unit
// word reads as a negative number: kind 2 with the flag is -126.
constexpr uint8_t unitWordFlag = 128;

// The unit factor and its copy in the dimension style; metre, kilometre and inch carry the unit
// word flag in both.
void setUnit(C_defaults &d, double factor, bool withUnitWord)
{
    // The settings and the style must agree on factor and flag, so both are written before the
    // question. The answer decides just whether the dimensions already in the drawing take the
    // factor over.
    C_dim_record &dim = *d.getDimStyle();
    d.setUnitFactor(factor);
    dim.scaleFactor = factor;
    d.setUnitWordFlag(withUnitWord ? unitWordFlag : 0);
    // Computed as int and cut back to a byte, which leaves the other bits alone: -126 without the
    // flag is 2 again.
    dim.ps = static_cast<int8_t>(withUnitWord ? (dim.ps | unitWordFlag) : (dim.ps & ~unitWordFlag));
    if (C_message(857).askYesNo())
        adoptDimensionUnits(1);
}

int selectUnit(C_defaults &d, int index, const char *)
{
    // The index is the code less 139, so the table entry for 139 to 142 and the order of
    // unitFactors must stay in step.
    const double factor = unitFactors[index];
    // Inch is refused while the style's kind byte is exactly 2. Function 135 refuses the other way
    // round, with the same message number as the result.
    if (factor == inchFactor && d.getDimStyle()->ps == 2)
        return messageNoInch;
    // Choosing the unit that is already set skips the question about existing dimensions. Index 0,
    // the millimetre, is the one without the unit word.
    if (d.getUnitFactor() != factor)
        setUnit(d, factor, index != 0);
    return 0;
}

int selectFreeUnit(C_defaults &d, int, const char *)
{
    // The user sees the length of one unit in millimetres, the reciprocal of the factor: 0.001 is
    // shown as 1000, and an answer of 10 stores 0.1. A free unit carries no unit word.
    double length = 1.0 / d.getUnitFactor();
    if (askPositive(length, 286, 552) && 1.0 / length != d.getUnitFactor())
        setUnit(d, 1.0 / length, false);
    return 0;
}

void setSecondUnit(C_defaults &d, double factor, int question)
{
    // An unchanged factor asks nothing, so repeating a command does not touch the drawing's
    // dimensions.
    if (d.getScaleFactor2() == factor)
        return;
    d.setScaleFactor2(factor);
    d.getDimStyle()->scaleFactor2 = factor;
    if (C_message(question).askYesNo())
        adoptDimensionUnits(2);
}

// 0 takes the second unit away; 1 to 4 are the units of unitFactors.
int selectSecondUnit(C_defaults &d, int index, const char *)
{
    // The list is shifted by one to make room for "none": code 388 gives index 2 and so
    // unitFactors[1], the metre. Taking the unit away asks question 1174 instead of 1173.
    setSecondUnit(d, index == 0 ? 0.0 : unitFactors[index - 1], index == 0 ? 1174 : 1173);
    return 0;
}

// The 1.0 offered is an answer when it is confirmed: it makes the second unit the millimetre.
int selectFreeSecondUnit(C_defaults &d, int, const char *)
{
    // This starts at 1.0 and not at the present second unit, whose factor may be 0 and has no
    // reciprocal then.
    double length = 1.0;
    if (askUntilValid(
            length, [](double &v) { return C_message(286).askDoubleConfirmed(v); },
            [](double v) { return v > 0.0; }, C_message(552)))
        setSecondUnit(d, 1.0 / length, 1173);
    return 0;
}

// ---- Angle units

struct C_angle_unit_choice
{
    // The number of angle units in a full turn; angleUnitFactor and askSlant calculate with it.
    int unit;
    // Tells the two forms of degrees apart; it is 0 for gon, so leaving the second form always
    // clears it.
    int variant;
    int label;          // the message that names the unit in the status line
};

constexpr C_angle_unit_choice gon{400, 0, 961};
constexpr C_angle_unit_choice degrees{360, 0, 962};
constexpr C_angle_unit_choice secondDegreeForm{360, 1, 1186};

void setAngleUnit(C_defaults &d, const C_angle_unit_choice &choice)
{
    // Unit and variant are set as a pair, because the checks in selectDegrees and
    // selectSecondDegreeForm read both.
    d.setAngleUnit(choice.unit);
    d.setDegreeMinutes(choice.variant);
    const char *label = C_message(choice.label).getText();
    // A message without text leaves just the blank in the status field, since a null pointer must
    // not reach the string.
    const C_string text = C_string(" ") + (label ? label : "");
    shell().setAngleUnitField("");
    shell().setAngleUnitField(text.c_str());
    redraw();
}

int selectGon(C_defaults &d, int, const char *)
{
    // Gon is reached from either degree form; when it is set already, nothing is drawn again.
    if (d.getAngleUnit() == 360)
        setAngleUnit(d, gon);
    return 0;
}

int selectDegrees(C_defaults &d, int, const char *)
{
    // Two ways lead here: from gon, or from the second degree form, which has the same unit and
    // differs in the variant alone.
    if (d.getAngleUnit() == 400 || d.getDegreeMinutes() == 1)
        setAngleUnit(d, degrees);
    return 0;
}

int selectSecondDegreeForm(C_defaults &d, int, const char *)
{
    // Mirrors selectDegrees; with the second form already on, neither condition holds and the
    // screen stays as it is.
    if (d.getAngleUnit() == 400 || d.getDegreeMinutes() == 0)
        setAngleUnit(d, secondDegreeForm);
    return 0;
}

// The factor from radians to the angle unit.
double angleUnitFactor(const C_defaults &d)
{
    // For 360 this is about 57.2958 and for 400 about 63.662.
    return d.getAngleUnit() / (2 * pi);
}

// The slant, asked in the angle unit, is at most an eighth of a turn either way.
int askSlant(C_defaults &d, int, const char *)
{
    const float unit = static_cast<float>(d.getAngleUnit());
    const float twoPi = static_cast<float>(2 * pi);
    float &slant = d.getTextParams()->slant;
    // The style keeps the slant in radians and the prompt works on this converted copy: 0.2618 is
    // shown as about 15 in degrees.
    float shown = slant * unit / twoPi;
    const int unitName = d.getAngleUnit() == 360 ? 963 : 964;
    // The limits follow the unit: 45 either way in degrees, 50 in gon, both included. The prompt
    // and the complaint receive the same unit name, so they match what the user types.
    const bool given = askUntilValid(
        shown, [unitName](float &v) { return C_message(1, 69, 1, unitName, 0).askFloat(v); },
        [unit](float v) { return v >= -unit / 8 && v <= unit / 8; },
        C_message(1, 816, 1, unitName, 0));
    // Converted back just for a new valid value; otherwise the rounding on the way there and back
    // could shift the stored slant slightly.
    if (given)
        slant = shown * twoPi / unit;
    return 0;
}

// ---- Coordinate systems

// The coordinate display that belongs to the coordinate system: polar for 2, else Cartesian.
std::unique_ptr<C_coord_display> displayFor(int system)
{
    // System 3 gets the Cartesian display as well; endAxonometricMode relies on this when it
    // passes the current system.
    if (system == 2)
        return std::make_unique<C_polar_coord_display>();
    return std::make_unique<C_coord_display>();
}

// 1 Cartesian, 2 polar: the display changes with the system unless the axonometric display is
// on.
int selectPlaneCoordinates(C_defaults &d, int system, const char *)
{
    if (d.getCoordSystem() == system)
        return 0;
    // The grid is erased while the old system still holds and drawn after the new one is set. The
    // other order would erase with a grid that was never on the screen.
    viewHooks().eraseGrid();
    // While the axonometric mode is on, its display stays in place; endAxonometricMode later picks
    // the display that fits the system chosen here.
    if (axonometry().getMode() == 0)
        d.setCoordDisplay(displayFor(system));
    d.setCoordSystem(static_cast<uint8_t>(system));
    viewHooks().drawGrid();
    return 0;
}

int selectAxonometricCoordinates(C_defaults &d, int, const char *)
{
    // The coordinate display is not exchanged here, unlike in selectPlaneCoordinates; just the
    // system and its grid change.
    if (d.getCoordSystem() == 3)
        return 0;
    viewHooks().eraseGrid();
    d.setCoordSystem(3);
    viewHooks().drawGrid();
    return 0;
}

// Both functions end the axonometric mode; its display gives way to the coordinate system's.
int setCoordinateRotation(C_defaults &d, int on, const char *)
{
    // Switching on starts with a rotation of 0.0, which is not the same call as clearing the
    // rotation.
    if (on)
        d.setCoordRotation(0.0);
    else
        d.clearCoordRotation();
    endAxonometricMode(d);
    return 0;
}

// ---- Scale, factors and other asked values

int askScale(C_defaults &d, int, const char *)
{
    // The grid goes before the prompt, under the old scale, and comes back after it in either
    // case. An early return between the two calls would leave the screen without its grid.
    viewHooks().eraseGrid();
    double scale = d.getScale();
    if (askPositive(scale, 204, 205))
        d.setScale(scale);
    viewHooks().drawGrid();
    return 0;
}

int askReciprocalScale(C_defaults &d, int, const char *)
{
    viewHooks().eraseGrid();
    // The same setting as in askScale, seen from the other side: a scale of 0.5 is offered as 2,
    // and an answer of 4 stores 0.25. Answers of zero or less are turned away, so the division
    // back is defined.
    double enlargement = 1.0 / d.getScale();
    if (askPositive(enlargement, 383, 205))
        d.setScale(1.0 / enlargement);
    viewHooks().drawGrid();
    return 0;
}

// Text '1' asks for the factor; any other text puts it back to 1. Answers 1 while the factor
// is 1.
int selectSymbolFactor(C_defaults &d, int, const char *text)
{
    // A cancelled prompt keeps the factor that was set before, and the answer below then tells
    // about that one.
    if (firstCharacter(text) == '1') {
        double factor = d.getSymbolFactor();
        if (askPositive(factor, 236, 211))
            d.setSymbolFactor(factor);
        // The tolerance counts a factor such as 1.0000001 as 1. The reset branch below returns 0,
        // although it sets the factor to 1.
        return std::fabs(d.getSymbolFactor() - 1.0) < 0.000001 ? 1 : 0;
    }
    d.setSymbolFactor(1.0);
    return 0;
}

int askDecimals(C_defaults &d, int, const char *)
{
    // The byte holds two things: the count of decimals in the low seven bits and, in bit 128, the
    // switch of function 210.
    uint8_t &decimals = d.getDimStyle()->decimals;
    int count = decimals & 127;
    C_message complaint;
    const bool given = askUntilValid(
        count,
        [&complaint](int &v) {
            const int answer = C_message(197).askInt(v);
            // The complaint is picked from the value just read: -1 leads to message 198, 11 to
            // message 267. It must outlive the loop, which is why it is declared outside.
            complaint = C_message(v < 0 ? 198 : 267);
            return answer;
        },
        [](int v) { return v >= 0 && v <= 10; }, complaint);
    if (given)
        decimals = static_cast<uint8_t>((decimals & 128) | count);
    return 0;
}

int askHatchDistance(C_defaults &d, int, const char *)
{
    double distance = d.getHatchParams().distance;
    // The limit itself is excluded: 0.1 is refused and 0.11 is accepted.
    const bool given = askUntilValid(
        distance, [](double &v) { return C_message(129).askDouble(v); },
        [](double v) { return v > 0.1; }, C_message(206));
    if (given)
        d.setHatchDistance(distance);
    return 0;
}

int askPlotOffset(C_defaults &d, int, const char *)
{
    // Both coordinates are asked on a copy and stored in one call, whatever the prompts answered;
    // there is no range check, so negative offsets are possible.
    C_point offset = d.getPlotOffset();
    C_message(524).askDouble(offset.x);
    C_message(525).askDouble(offset.y);
    d.setPlotOffset(offset);
    return 0;
}

// "x;y": a run of separators counts as one, a missing number (or one that is none) is 0.
int setPlotOffsetFromText(C_defaults &d, int, const char *text)
{
    // Starting from zeros covers missing numbers: a null or empty text sets the offset to 0, 0,
    // and "7" sets it to 7, 0.
    double values[2] = {0.0, 0.0};
    int count = 0;
    const std::string all = text ? text : "";
    size_t start = 0;
    while (count < 2 && start < all.size()) {
        // Without a further separator find gives npos, and the minimum turns that into the end of
        // the text. An empty piece is skipped without using up a place: "10;;20" gives 10 and 20,
        // and ";5" puts 5 into x.
        const size_t end = std::min(all.find(';', start), all.size());
        if (end > start) {
            // atof gives 0 for a piece that is no number, but it also reads words such as "inf"
            // and "nan"; the check for a finite value keeps those out of the offset.
            const double v = std::atof(all.substr(start, end - start).c_str());
            values[count++] = std::isfinite(v) ? v : 0.0;
        }
        // At the last piece this goes one past the end of the text, which the loop condition ends
        // before substr is called again.
        start = end + 1;
    }
    d.setPlotOffset({values[0], values[1]});
    return 0;
}

// The dimension text distance of the style, and on request of the selected dimensions too.
int askDimensionTextDistance(C_defaults &d, int, const char *)
{
    // The prompt edits the style's own value, so the new distance holds for later dimensions even
    // when the next question is answered with no.
    double &distance = d.getDimStyle()->dtd;
    C_message(511).askDouble(distance);
    if (!C_message(972).askYesNo())
        return 0;
    if (C_database *database = currentDatabase()) {
        // The list is not filtered by type here: each listed element receives the call, and its
        // own setDimensionValue decides what to do with it.
        C_tlist_iterator<C_geometric> listed(database->getTmpList());
        while (C_geometric *element = listed.next())
            element->setDimensionValue(distance);
    }
    redraw();
    return 0;
}

int askDimensionFont(C_defaults &d, int, const char *)
{
    // The font is kept in the dimension style and in the dimension text parameters; both are
    // written so that they cannot drift apart.
    C_string font = d.getDimStyle()->font;
    C_message(620).askText(font);
    d.getDimTextParams()->font = font;
    d.getDimStyle()->font = font;
    return 0;
}

int editDefaultText(C_defaults &d, int, const char *)
{
    // The editor opens empty and not with the present default text. A result other than 1 leaves
    // the style untouched.
    C_string text("");
    if (shell().editTextBlock("Text", 200, 230, 600, 300, text) != 1)
        return 0;
    C_text_params &style = *d.getTextParams();
    style.text = text;
    // The line count depends on the text, so it must be taken anew after each change of the text.
    style.countLines();
    return 0;
}

// ---- Font selection

// The chooser's answer: "ok" on its first line and the chosen entry on the second, of which the
// font name is the part after the last folder separator. Empty when nothing was chosen.
C_string chosenFont(const C_string &answerPath)
{
    int status = 0;
    C_instream in(answerPath.c_str(), status);
    C_string line;
    // The conditions run from left to right and reuse `line`: the first read must bring "ok", the
    // second replaces it with the entry. A file that cannot be opened, or that ends too early,
    // counts as no choice.
    if (status != 0 || !in.readTextLine(line, 0) || !(line == "ok") || !in.readTextLine(line, 0))
        return C_string();
    const std::string entry = line.c_str();
    // Both kinds of folder separator are accepted: "fonts/iso" gives "iso". An entry that ends in
    // a separator gives an empty name, which selectFont treats as nothing chosen.
    const size_t separator = entry.find_last_of("/\\");
    return separator == std::string::npos ? line : C_string(entry.substr(separator + 1).c_str());
}

// A font is usable when its file is found in the font folders.
bool fontFileFound(const C_string &name)
{
    C_string found;
    std::error_code error;
    // An empty name is ruled out before the search. The last test rejects a folder of that name,
    // and the form with an error code answers false instead of throwing.
    return name.length() > 0 && searchPath(name.c_str(), "~font,!font,$font", found) &&
           std::filesystem::is_regular_file(found.c_str(), error);
}

// The outside chooser "font_select" gets the list file and the file for its answer.
int selectFont(C_defaults &d, int, const char *)
{
    const C_string temp = tempFolder();
    const C_string listPath = temp + "/fontauswahl.txt";
    const C_string answerPath = temp + "/aktueller_font.txt";
    std::error_code error;
    // Both files have fixed names, so an earlier run may have left them behind. Without the
    // removal, a chooser that ends without an answer would seem to confirm the last choice again.
    // A file that is not there is no error.
    std::filesystem::remove(listPath.c_str(), error);
    std::filesystem::remove(answerPath.c_str(), error);
    // The fonts a user can choose from: the files of the font folders.
    listFilesInFolders("font", listPath.c_str());

    // A negative result means that the program did not start; the user is told and the function
    // returns 1. Other results are not examined, since the answer file decides.
    if (runProgramWait("font_select", {listPath.c_str(), answerPath.c_str()}) < 0) {
        C_text_message("Die Schriftauswahl (Programm font_select) kann nicht gestartet werden")
            .show();
        return 1;
    }
    const C_string font = chosenFont(answerPath);
    if (font.length() == 0)
        return 0;
    // A chosen font without a file is replaced by "std", so the style does not keep a name that
    // fontFileFound rejects.
    d.getTextParams()->font = fontFileFound(font) ? font : C_string("std");
    return 0;
}

// ---- Small setters

int setLineTypeWithHatch(C_defaults &d, int lineType, const char *)
{
    // The table brings the line types 0 to 3 and 61 here, which also set the hatch line type; the
    // types 4 to 60 go to setLineType and leave the hatches alone.
    d.setCurrentLineType(static_cast<uint8_t>(lineType));
    d.setHatchLineType(static_cast<uint8_t>(lineType));
    return 0;
}

int setLineType(C_defaults &d, int lineType, const char *)
{
    d.setCurrentLineType(static_cast<uint8_t>(lineType));
    return 0;
}

int setColour(C_defaults &d, int colour, const char *)
{
    // Line colour and hatch fill colour move together. Codes 197 to 204 give the colours 0 to 7,
    // codes 362 to 373 the colours 8 to 19.
    d.setCurrentColor(static_cast<uint8_t>(colour));
    d.setHatchFillColor(static_cast<uint8_t>(colour));
    return 0;
}

int askTextHeight(C_defaults &d, int, const char *)
{
    C_message(64).askFloat(d.getTextParams()->height);
    return 0;
}

int askWidthFactor(C_defaults &d, int, const char *)
{
    C_message(65).askFloat(d.getTextParams()->widthFactor);
    return 0;
}

int askLineAdvance(C_defaults &d, int, const char *)
{
    C_message(66).askFloat(d.getTextParams()->lineAdvance);
    return 0;
}

int askCharAdvance(C_defaults &d, int, const char *)
{
    C_message(67).askFloat(d.getTextParams()->charAdvance);
    return 0;
}

int setTextOption(C_defaults &d, int option, const char *)
{
    d.getTextParams()->option = static_cast<uint8_t>(option);
    return 0;
}

int setPlotterNumber(C_defaults &d, int number, const char *)
{
    d.setPlotterNumber(static_cast<int16_t>(number));
    return 0;
}

int setOrientation(C_defaults &d, int hv, const char *)
{
    C_dim_record &dim = *d.getDimStyle();
    dim.hv = static_cast<int8_t>(hv);
    // Just the values 1 and 2 fix the angle, at 0 and a quarter turn. The values 0 and 16, which
    // the table also passes, keep the angle that was set before.
    if (hv == 1)
        dim.angle = 0.0;
    else if (hv == 2)
        dim.angle = pi / 2;
    return 0;
}

// The dimension style's kind bits: the unit word bit (128) and the bit of value 16 stay.
int setDimensionKind(C_defaults &d, int kind, const char *)
{
    int8_t &ps = d.getDimStyle()->ps;
    // The old kind is replaced, not added to: 20, which is 16 with kind 4, becomes 17 for kind 1.
    ps = static_cast<int8_t>((ps & (16 | 128)) | kind);
    return 0;
}

// The format a save writes in place of the drawing in the output mode; null for the drawing's
// own file.
const char *outputFormatName(T_output_mode mode)
{
    switch (mode) {
    case T_output_mode::dxf:
    case T_output_mode::dxfTranslator:
        return "DXF";
    case T_output_mode::iges:
    case T_output_mode::igesTranslator:
        return "IGES";
    case T_output_mode::browser:
        return "PDM";
    case T_output_mode::titleBlock:
        return "Schriftkopf";
    case T_output_mode::dwgTranslator:
        return "DWG";
    case T_output_mode::tiff:
        return "TIFF";
    case T_output_mode::jpg:
        return "JPG";
    case T_output_mode::pdf:
        return "PDF";
    case T_output_mode::eps:
        return "EPS";
    default:
        return nullptr;
    }
}

// The defaults function whose menu entry switches the mode on; 0 for a mode without one.
int outputModeEntry(T_output_mode mode)
{
    // These numbers must match the entries in the function table. A variant shows under the entry
    // of its mode: 375 switches DXF on just as 154 does, and 154 is what is reported.
    switch (mode) {
    case T_output_mode::drawing:
        return 153;
    case T_output_mode::dxf:
        return 154;
    case T_output_mode::iges:
        return 155;
    case T_output_mode::browser:
        return 157;
    case T_output_mode::titleBlock:
        return 301;
    case T_output_mode::dxfTranslator:
        return 383;
    case T_output_mode::igesTranslator:
        return 384;
    case T_output_mode::tiff:
        return 382;
    case T_output_mode::jpg:
        return 396;
    case T_output_mode::pdf:
        return 397;
    case T_output_mode::eps:
        return 403;
    default:
        return 0;
    }
}

// A save in an output mode writes no drawing: the status row says so for as long as it is on,
// and the mode's menu entry stays pressed also when a bound key switched it.
void switchOutputMode(C_defaults &d, T_output_mode mode)
{
    // Each change of mode from the table passes through here, so the setting and the main window's
    // display change together.
    d.setOutputMode(mode);
    const char *format = outputFormatName(mode);
    // For PDF the text is "PDF-" followed by the message; the drawing mode has no format name and
    // gives an empty text, which takes the notice away.
    const std::string shown =
        format ? std::string(format) + "-" + C_message(messageOutputMode).getText() : "";
    mainWindowLink().showOutputMode(shown.c_str(), outputModeEntry(mode));
}

// The table gives the mode by its number; a number that names no mode leaves the mode as it is.
int setOutputMode(C_defaults &d, int number, const char *)
{
    // The numbers come from the table's value column: 383 and 384 give 10 and 11, 396 and 397 give
    // 13 and 14.
    if (const std::optional<T_output_mode> mode = outputModeOf(number))
        switchOutputMode(d, *mode);
    return 0;
}

// The arrow bits: the two low bits, the pair 4 and 8, the pair 32 and 64.
int setArrowEnds(C_defaults &d, int ends, const char *)
{
    uint8_t &arrow = d.getDimStyle()->arrowType;
    // Just the two low bits are replaced: 37, made of 32, 4 and 1, becomes 38 for ends 2.
    arrow = static_cast<uint8_t>((arrow & ~3) | ends);
    return 0;
}

int setArrowShape(C_defaults &d, int shape, const char *)
{
    uint8_t &arrow = d.getDimStyle()->arrowType;
    // Choosing a shape also clears the two end bits, while the style bits 32 and 64 stay: 37
    // becomes 40 for shape 8.
    arrow = static_cast<uint8_t>((arrow & ~(1 | 2 | 4 | 8)) | shape);
    return 0;
}

int setArrowStyle(C_defaults &d, int style, const char *)
{
    uint8_t &arrow = d.getDimStyle()->arrowType;
    // The style arrives already shifted to the bits 32 and 64, as function 217 to 220 passes it.
    arrow = static_cast<uint8_t>((arrow & ~(32 | 64)) | style);
    return 0;
}

// The place in the list is the function code less 274, so the order is fixed by the codes and not
// by size: 274 gives 0.6, 288 gives 0.3 and 299 gives 0.01. The 26 values must match the range of
// the table entry, since the index is not checked.
constexpr double sheetThicknesses[] = {0.6,  0.8,  1.0,  1.2,  1.5,  2.0,  2.5,  3.0,  4.0,
                                       5.0,  6.0,  8.0,  10.0, 12.0, 0.3,  0.4,  0.5,  13.0,
                                       14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 0.01};

C_defaults_function asked(int number, int (*run)(C_defaults &, int, const char *))
{
    // Builds the entry for a single code whose function needs no value.
    return {number, number, 0, run};
}

// A switch of the settings by the text; with redraw the drawing is drawn again afterwards.
template <auto field> int switchSetting(C_defaults &d, int, const char *text)
{
    // The member arrives as a template argument. It is named inside table(), which has access as a
    // friend, so this function can change a private member without being a friend itself.
    d.*field = switched(d.*field, text);
    return 0;
}

template <auto field> int switchSettingAndRedraw(C_defaults &d, int value, const char *text)
{
    switchSetting<field>(d, value, text);
    redraw();
    return 0;
}

// The hatches cut at texts or not: every hatch lays its lines and areas anew in the redraw.
int switchHatchCutAtTexts(C_defaults &d, int, const char *text)
{
    d.setHatchCutAtTexts(switched(d.getHatchCutAtTexts(), text));
    // The request stands just around this one redraw, and the new switch value is set before it,
    // so that the hatches are laid by the new rule.
    setHatchRegenerationRequest(1);
    redraw();
    setHatchRegenerationRequest(0);
    return 0;
}

template <auto field> int switchTwoWay(C_defaults &d, int, const char *text)
{
    d.*field = twoWay(d.*field, text);
    return 0;
}

template <auto field> int switchInverted(C_defaults &d, int, const char *text)
{
    d.*field = invertedSwitch(d.*field, text);
    return 0;
}

// An output mode that comes with a variant of its own.
template <T_output_mode mode, auto variant>
int setOutputModeWith(C_defaults &d, int value, const char *)
{
    // The mode goes through switchOutputMode so that the status row follows; the variant then
    // tells apart two codes that share one mode, such as 154 with 0 and 375 with 1.
    switchOutputMode(d, mode);
    d.*variant = static_cast<int16_t>(value);
    return 0;
}

} // namespace

// The function table; a friend of the settings for the switches that have no setter of their
// own.
class C_defaults_functions
{
public:
    static std::span<const C_defaults_function> table();
};

std::span<const C_defaults_function> C_defaults_functions::table()
{
    // Built once, at the first call, and kept for the whole run, so the returned span stays valid.
    // The lambdas capture nothing, which lets them stand as plain function pointers. The ranges
    // must not overlap, because the search stops at the first match.
    static const C_defaults_function functions[] = {
        // Pens, line types and colours.
        {1, 8, 1, selectPen},
        {338, 345, 9, selectPen},
        {376, 379, 17, selectPen},
        {269, 269, 0, couplePensAndHeights},
        {96, 99, 0, setLineTypeWithHatch},
        {100, 100, 61, setLineTypeWithHatch},
        {230, 244, 4, setLineType},
        {246, 265, 19, setLineType},
        {313, 334, 39, setLineType},
        {197, 204, 0, setColour},
        {362, 373, 8, setColour},

        // The text style.
        asked(101, askTextHeight),
        asked(102, askWidthFactor),
        asked(103, askLineAdvance),
        asked(104, askCharAdvance),
        {105, 107, 0, setTextOption},
        asked(108, selectFont),
        {109, 109, 0,
         [](C_defaults &d, int, const char *) {
             // The factor goes along with the angle so that it can be asked in degrees or gon,
             // whichever unit is set.
             C_message(68).askDoubleScaled(d.getTextParams()->angle, angleUnitFactor(d));
             return 0;
         }},
        asked(110, askSlant),
        {116, 116, 0,
         [](C_defaults &d, int, const char *) {
             d.getTextParams()->font = "std";
             return 0;
         }},
        asked(117, editDefaultText),

        // Plotting.
        {112, 112, 0,
         [](C_defaults &d, int, const char *) {
             C_message(73).askDoubleDecimals(d.plot.factor, 3);
             return 0;
         }},
        {113, 113, 0,
         [](C_defaults &d, int, const char *text) {
             // Bit 1 of the flags follows twoWay, so '2' keeps it; function 393 next to it toggles
             // bit 2 for the same text.
             const int on = twoWay((d.plot.flags & 1) != 0 ? 1 : 0, text);
             d.plot.flags = static_cast<int16_t>(on ? d.plot.flags | 1 : d.plot.flags & ~1);
             return 0;
         }},
        {393, 393, 0,
         [](C_defaults &d, int, const char *text) {
             d.plot.flags = bitSwitched(d.plot.flags, 2, text);
             return 0;
         }},
        {114, 114, 1, setPlotterNumber},
        {144, 144, 2, setPlotterNumber},
        {115, 115, 3, setPlotterNumber},
        {145, 145, 4, setPlotterNumber},
        {303, 303, 5, setPlotterNumber},
        {181, 184, 1,
         [](C_defaults &d, int number, const char *) {
             d.hardcopyNumber = static_cast<int16_t>(number);
             return 0;
         }},
        asked(186, askPlotOffset),
        asked(400, setPlotOffsetFromText),
        {188, 188, 731,
         [](C_defaults &d, int prompt, const char *) {
             // The table value serves as the prompt's message number; 188 and 347 ask for the same
             // number of copies with different words.
             C_message(prompt).askInt(d.plot.copies);
             return 0;
         }},
        {347, 347, 1036,
         [](C_defaults &d, int prompt, const char *) {
             C_message(prompt).askInt(d.plot.copies);
             return 0;
         }},
        {354, 354, 0, switchInverted<&C_defaults::invertedSwitch>},
        {355, 355, 0, switchInverted<&C_defaults::printerFit>},
        {385, 385, 0, switchSetting<&C_defaults::monochromePlot>},
        {402, 402, 0,
         [](C_defaults &d, int, const char *text) {
             // The switch lives in the values 2 and 3 instead of 0 and 1, so switched() does not
             // fit. '2' turns 2 into 3 and everything else into 2; other texts change nothing.
             switch (firstCharacter(text)) {
             case '0':
                 d.pdfBackup = 2;
                 break;
             case '1':
                 d.pdfBackup = 3;
                 break;
             case '2':
                 d.pdfBackup = d.pdfBackup == 2 ? 3 : 2;
                 break;
             }
             return 0;
         }},

        // Resizing.
        {119, 120, 0,
         [](C_defaults &d, int on, const char *) {
             d.setResizeAbsolute(static_cast<int16_t>(on));
             return 0;
         }},
        {121, 122, 0,
         [](C_defaults &d, int on, const char *) {
             d.setResizeSymmetric(static_cast<int16_t>(on));
             return 0;
         }},

        // Hatches.
        asked(123, askHatchDistance),
        {124, 124, 0,
         [](C_defaults &d, int, const char *) {
             C_message(128).askDoubleScaled(d.hatchParams.angle, angleUnitFactor(d));
             return 0;
         }},
        {169, 172, 1,
         [](C_defaults &d, int option, const char *) {
             d.setHatchOption(static_cast<uint8_t>(option));
             return 0;
         }},
        {358, 358, 0, switchHatchCutAtTexts},
        {346, 346, 0, switchSetting<&C_defaults::rotateHatchLines>},

        // Coordinates and units.
        {128, 129, 1, selectPlaneCoordinates},
        asked(187, selectAxonometricCoordinates),
        {130, 130, 0,
         [](C_defaults &d, int, const char *) {
             d.setOrigin({0.0, 0.0});
             redraw();
             return 0;
         }},
        {131, 132, 1,
         [](C_defaults &d, int value, const char *text) {
             // Code 131 arrives as 1 and switches the rotation on; 132 arrives as 2, and the
             // comparison turns it into off.
             return setCoordinateRotation(d, value == 1, text);
         }},
        {176, 176, 0, switchSetting<&C_defaults::relativeCoordinates>},
        {139, 142, 0, selectUnit},
        asked(194, selectFreeUnit),
        {386, 390, 0, selectSecondUnit},
        asked(391, selectFreeSecondUnit),
        asked(335, selectGon),
        asked(336, selectDegrees),
        asked(394, selectSecondDegreeForm),
        asked(143, askScale),
        asked(156, askReciprocalScale),
        asked(146, selectSymbolFactor),
        {192, 192, 0,
         [](C_defaults &d, int, const char *text) {
             // The grid is switched through the view hooks and not by writing the setting here;
             // '2' reads the present state from the settings to find the opposite.
             const char c = firstCharacter(text);
             if (c == '0' || c == '1')
                 viewHooks().setGridOn(c - '0');
             else if (c == '2')
                 viewHooks().setGridOn(d.gridParams.gridSwitch != 0 ? 0 : 1);
             return 0;
         }},

        // Drawing and display.
        {133, 133, 0, switchSettingAndRedraw<&C_defaults::markPoints>},
        {147, 147, 0, switchSettingAndRedraw<&C_defaults::showAuxiliary>},
        {148, 148, 0,
         [](C_defaults &d, int, const char *text) {
             d.defaultElementFlags = bitSwitched(d.defaultElementFlags, 16, text);
             viewHooks().applyCursors();
             return 0;
         }},
        {163, 163, 0,
         [](C_defaults &d, int, const char *text) {
             const int16_t before = d.showLineWidths;
             d.showLineWidths = switched(d.showLineWidths, text);
             // '0' or '1' that changes nothing spares the redraw; '2' does change the value each
             // time.
             if (firstCharacter(text) == '2' || d.showLineWidths != before)
                 redraw();
             return 0;
         }},
        {205, 207, 0,
         [](C_defaults &d, int mode, const char *) {
             d.setColorMode(static_cast<int16_t>(mode));
             // The colour mode must be set before this runs. Code 0 goes with the colour mode,
             // while function 209 passes 1 after changing the group marking.
             D_redraw_mode().execute(0, nullptr);
             return 0;
         }},
        {208, 208, 0,
         [](C_defaults &d, int, const char *text) {
             d.listColourSwitch = switched(d.listColourSwitch, text);
             D_redraw_selection().execute(0, nullptr);
             return 0;
         }},
        {209, 209, 0,
         [](C_defaults &d, int, const char *text) {
             d.hotGroupMarking = switched(d.hotGroupMarking, text);
             D_redraw_mode().execute(1, nullptr);
             return 0;
         }},
        {311, 311, 0, switchSettingAndRedraw<&C_defaults::ncUnsigned>},

        // The dimension style.
        {125, 127, 0, setOrientation},
        {196, 196, 16, setOrientation},
        {134, 134, 1, setDimensionKind},
        {135, 135, 2,
         [](C_defaults &d, int kind, const char *text) {
             // Kind 2 and the inch exclude each other; selectUnit holds the same rule from the
             // other side. The style stays unchanged on refusal.
             if (d.getUnitFactor() == inchFactor)
                 return messageNoInch;
             return setDimensionKind(d, kind, text);
         }},
        {136, 136, 4, setDimensionKind},
        {137, 137, 0, setDimensionKind},
        {162, 162, 32, setDimensionKind},
        {374, 374, 3, setDimensionKind},
        {164, 164, 0,
         [](C_defaults &d, int, const char *text) {
             int8_t &ps = d.getDimStyle()->ps;
             ps = bitSwitched(ps, 16, text);
             return 0;
         }},
        asked(138, askDecimals),
        {210, 210, 0,
         [](C_defaults &d, int, const char *text) {
             uint8_t &decimals = d.getDimStyle()->decimals;
             // Inverted: '0' sets bit 128 and '1' clears it. The count of decimals below it stays,
             // so 3 becomes 131 and goes back to 3.
             const int on = invertedSwitch((decimals & 128) != 0 ? 1 : 0, text);
             decimals = static_cast<uint8_t>(on ? decimals | 128 : decimals & 127);
             return 0;
         }},
        {149, 149, 0, setArrowEnds},
        {150, 151, 1, setArrowEnds},
        {152, 152, 4, setArrowShape},
        {214, 214, 8, setArrowShape},
        {215, 215, 0,
         [](C_defaults &d, int, const char *) {
             d.getDimStyle()->arrowType |= 1 | 2;
             return 0;
         }},
        {216, 216, 0,
         [](C_defaults &d, int, const char *) {
             uint8_t &arrow = d.getDimStyle()->arrowType;
             // Clears the shape bits, and then the end bits if both are set: 7 becomes 3 and then
             // 0, while 5 becomes 1 and keeps its one end.
             arrow &= static_cast<uint8_t>(~(4 | 8));
             if ((arrow & 3) == 3)
                 arrow &= static_cast<uint8_t>(~3);
             return 0;
         }},
        {217, 220, 0,
         [](C_defaults &d, int style, const char *text) {
             // Moves the numbers 0 to 3 to the bits 32 and 64: code 219 gives 2 and so 64, code
             // 220 gives 96.
             return setArrowStyle(d, style * 32, text);
         }},
        {161, 161, 0,
         [](C_defaults &d, int, const char *text) {
             int8_t &toleranced = d.getDimStyle()->toleranced;
             switch (firstCharacter(text)) {
             case '0':
                 toleranced = 0;
                 break;
             case '1':
                 toleranced = 3;
                 break;
             case '2':
                 // The toggle looks at the two low bits alone. After function 190 the field may
                 // hold 6, which counts as on and becomes 0, or 8, which counts as off and becomes
                 // 3.
                 toleranced = (toleranced & 3) != 0 ? 0 : 3;
                 break;
             }
             return 0;
         }},
        {190, 190, 0,
         [](C_defaults &d, int, const char *text) {
             const char c = firstCharacter(text);
             // '2' and other texts are ignored here; there is no toggle between 8 and 6.
             if (c == '0' || c == '1')
                 d.getDimStyle()->toleranced = c == '0' ? 8 : 6;
             return 0;
         }},
        {211, 211, 0,
         [](C_defaults &d, int, const char *) {
             int8_t &sh = d.getDimStyle()->sh;
             // The codes 211 to 213 choose between three states of the bits 16 and 32: the first
             // alone, both, or neither. Bit 32 must be cleared here, or the step back from 212
             // would have no effect.
             sh = static_cast<int8_t>((sh & ~32) | 16);
             return 0;
         }},
        {212, 212, 0,
         [](C_defaults &d, int, const char *) {
             d.getDimStyle()->sh |= 16 | 32;
             return 0;
         }},
        {213, 213, 0,
         [](C_defaults &d, int, const char *) {
             int8_t &sh = d.getDimStyle()->sh;
             sh = static_cast<int8_t>(sh & ~(16 | 32));
             return 0;
         }},
        {349, 353, 0,
         [](C_defaults &d, int kind, const char *) {
             d.getDimStyle()->frameKind = static_cast<uint8_t>(kind);
             return 0;
         }},
        {395, 395, 1,
         [](C_defaults &d, int bit, const char *text) {
             // The table value is the mask: 395 switches bit 1 and 399 bit 2 of the same byte,
             // each without touching the other.
             uint8_t &form = d.getDimStyle()->radiusForm;
             form = bitSwitched(form, bit, text);
             return 0;
         }},
        {399, 399, 2,
         [](C_defaults &d, int bit, const char *text) {
             uint8_t &form = d.getDimStyle()->radiusForm;
             form = bitSwitched(form, bit, text);
             return 0;
         }},
        {167, 167, 0,
         [](C_defaults &d, int, const char *) {
             C_message(64).askFloat(d.getDimStyle()->height);
             // The dimension text parameters hold a second copy of the height; function 266 keeps
             // the character advance in step in the same way.
             d.getDimTextParams()->height = d.getDimStyle()->height;
             return 0;
         }},
        {266, 266, 0,
         [](C_defaults &d, int, const char *) {
             C_message(67).askFloat(d.getDimStyle()->charAdvance);
             d.getDimTextParams()->charAdvance = d.getDimStyle()->charAdvance;
             return 0;
         }},
        {168, 168, 0,
         [](C_defaults &d, int, const char *) {
             // The result can be ignored, because a refused or cancelled value never reaches the
             // style.
             askNotNegative(d.getDimStyle()->mhld, 696, 697);
             return 0;
         }},
        {185, 185, 0,
         [](C_defaults &d, int, const char *) {
             // Sets the same distance as function 337, but leaves the selected dimensions alone
             // and asks nothing further.
             C_message(511).askDouble(d.getDimStyle()->dtd);
             return 0;
         }},
        asked(337, askDimensionTextDistance),
        asked(195, askDimensionFont),
        {348, 348, 0, switchSetting<&C_defaults::rotateDimensions>},
        {359, 359, 0, switchSetting<&C_defaults::centredDimText>},
        {360, 360, 0, switchSetting<&C_defaults::radiusForCircles>},
        {398, 398, 0, switchSetting<&C_defaults::diameterInside>},
        {405, 405, 0, switchSetting<&C_defaults::dimensionsToRoot>},

        // Output modes of the next store.
        {153, 153, 1, setOutputMode},
        {154, 154, 0, setOutputModeWith<T_output_mode::dxf, &C_defaults::binaryVariant>},
        {375, 375, 1, setOutputModeWith<T_output_mode::dxf, &C_defaults::binaryVariant>},
        {155, 155, 0, setOutputModeWith<T_output_mode::iges, &C_defaults::unscaleOnRetrieve>},
        {357, 357, 1, setOutputModeWith<T_output_mode::iges, &C_defaults::unscaleOnRetrieve>},
        {157, 157, 4, setOutputMode},
        {158, 158, 5, setOutputMode},
        {301, 301, 7, setOutputMode},
        {356, 356, 0,
         setOutputModeWith<T_output_mode::dwgTranslator, &C_defaults::translatorVariant>},
        {392, 392, 1,
         setOutputModeWith<T_output_mode::dwgTranslator, &C_defaults::translatorVariant>},
        {383, 384, 10, setOutputMode},
        {382, 382, 12, setOutputMode},
        {396, 397, 13, setOutputMode},
        {403, 403, 16, setOutputMode},

        // Construction values and command switches.
        {160, 160, 0,
         [](C_defaults &d, int, const char *) {
             // The offset distance must be above zero, while the break distance of function 166
             // may also be zero.
             askPositive(d.offsetDistance, 287, 211);
             return 0;
         }},
        {166, 166, 0,
         [](C_defaults &d, int, const char *) {
             askNotNegative(d.breakDistance, 424, 211);
             return 0;
         }},
        {165, 165, 0, [](C_defaults &, int, const char *) { return 0; }},
        {173, 175, 0,
         [](C_defaults &d, int index, const char *) {
             // Three codes map to 1, 4 and 16; the index is the code less 173, so range and array
             // must keep the same length.
             static constexpr int16_t cursorTypes[] = {1, 4, 16};
             d.setDigitizerCursorType(cursorTypes[index]);
             return 0;
         }},
        {177, 179, 0,
         [](C_defaults &d, int index, const char *) {
             // The order is not ascending: code 177 gives 1, 178 gives 0 and 179 gives 2.
             static constexpr int16_t values[] = {1, 0, 2};
             d.setTextMirrorMode(values[index]);
             return 0;
         }},
        {221, 224, 0,
         [](C_defaults &d, int value, const char *) {
             d.setFourWayValue(static_cast<int16_t>(value));
             return 0;
         }},
        {225, 227, 1,
         [](C_defaults &d, int mode, const char *) {
             d.setSecondWindowMode(mode);
             return 0;
         }},
        {228, 228, 0, switchSetting<&C_defaults::wholeDrawingScope>},
        {268, 268, 0, switchSetting<&C_defaults::scaleTextHeights>},
        {380, 380, 0, switchSetting<&C_defaults::scaleDimensions>},
        {381, 381, 0, switchSetting<&C_defaults::posnumCircle>},
        {310, 310, 0, switchSetting<&C_defaults::replaceFillets>},
        {361, 361, 0, switchSetting<&C_defaults::crossingSelection>},
        {401, 401, 0, switchSetting<&C_defaults::infoFileSwitch>},
        {404, 404, 0, switchSetting<&C_defaults::jpgExtraFlag>},
        {406, 406, 0, switchSetting<&C_defaults::centredTextPlacement>},
        {270, 273, 0,
         [](C_defaults &d, int mode, const char *) {
             d.setSheetMetalMode(static_cast<uint8_t>(mode));
             return 0;
         }},
        {274, 299, 0,
         [](C_defaults &d, int index, const char *) {
             d.setSheetThickness(sheetThicknesses[index]);
             return 0;
         }},
        {300, 300, 0,
         [](C_defaults &d, int, const char *) {
             C_message(891).askDouble(d.sheetMetalValue);
             return 0;
         }},
        {267, 267, 0,
         [](C_defaults &d, int, const char *) {
             C_message(881).askInt(d.autosaveMinutes);
             return 0;
         }},
        {312, 312, 0,
         [](C_defaults &d, int, const char *) {
             // At least one row is required; zero and negative answers bring the complaint and the
             // question again.
             askUntilValid(
                 d.coordTableMaxRows, [](int &v) { return C_message(914).askInt(v); },
                 [](int v) { return v > 0; }, C_message(211));
             return 0;
         }},

        // The product-data-management link and the 3D import.
        {159, 159, 0, switchSetting<&C_defaults::pdmLink>},
        {302, 302, 0, switchTwoWay<&C_defaults::pdmSheetName>},
        {245, 245, 0, switchTwoWay<&C_defaults::import3dSwitch>},
    };
    return functions;
}

void endAxonometricMode(C_defaults &defaults)
{
    // The mode is read before it is cleared below, since it tells whether the axonometric display
    // is in place. With the mode off, the present display object is kept.
    if (axonometry().getMode() != 0)
        defaults.setCoordDisplay(displayFor(defaults.getCoordSystem()));
    axonometry().setMode(0);
}

int runDefaultsFunction(C_defaults &defaults, int code, const char *text)
{
    // A plain search from the top, with both bounds included. A code that is listed but does
    // nothing, such as 165, still ends here with 0 and so shows no message.
    for (const C_defaults_function &function : C_defaults_functions::table())
        if (code >= function.first && code <= function.last)
            return function.run(defaults, function.value + (code - function.first), text);
    // Codes outside the listed ranges tell the user that the function is not available; the
    // settings are not touched.
    C_message(messageUnavailable).show();
    return 0;
}
