/*
 * Runs the numbered settings functions through C_defaults::execute and checks the return value,
 * the settings left behind, the dialogs used and the calls made to the view. Tables of
 * FunctionCase describe the functions that need no drawing: run() resets the settings, prepares
 * them, queues the answers, executes and hands the settings and both recorders to the case's
 * check. Functions that reach the dimensions of a drawing, or start the font chooser, have
 * fixtures of their own that add a database or a small script. Message texts are replaced by their
 * numbers, so an expected "M857" names the catalogue entry.
 */
#include "controller/defaults_functions.h"

#include "database/database.h"
#include "foundation/shell.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/environment_guard.h"
#include "support/recording_display.h"
#include "support/recording_view_hooks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using std::numbers::pi;

// The catalogue texts are "M<number>", so a prompt or message names its number.
const int usedMessages[] = {49,  64,  65,  66,  67,  68,  69,  73,   128,  129,  197,
                            198, 204, 205, 206, 211, 236, 267, 286,  287,  383,  424,
                            511, 524, 525, 552, 603, 620, 656, 696,  697,  731,  816,
                            857, 881, 891, 914, 961, 962, 963, 964,  972,  1036, 1173,
                            1174, 1186};

using T_strings = std::vector<std::string>;

// One call of a defaults function: the settings before, the answers to its dialogs ("!yes",
// "!no" and "!cancel", any other text is typed), what it answers and what it leaves.
struct FunctionCase
{
    const char *name;
    // The function's number as passed to execute(), with text as its argument; switches read "0",
    // "1" or "2" from the text.
    int code;
    const char *text;
    // Null when the freshly reset settings are the starting point.
    std::function<void(C_defaults &)> before;
    T_strings answers;
    // What execute() returns. It is not always 0: a refused unit gives 656, for instance.
    int result;
    // Null when the return value and the used-up answers are all there is to check.
    std::function<void(C_defaults &, const C_scripted_shell &, const C_recording_view_hooks &)>
        check;
};

using T_check = decltype(FunctionCase::check);

// Installs the functions and a message catalogue in a temporary installation, and holds the runner
// for the case tables. The fixtures for drawings and for the font chooser build on it and must
// call its SetUp() first.
class DefaultsFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        installDefaultsFunctions(runDefaultsFunction); // as the program's start does
        std::string catalogue;
        // Each entry becomes a line of number, tab and text, such as "49", tab, "M49". A function
        // that shows a message not in usedMessages needs its number added there before a test can
        // expect its text.
        for (int n : usedMessages)
            catalogue += std::to_string(n) + "\tM" + std::to_string(n) + "\n";
        writeLib("messages_qt", catalogue.c_str());
    }

    static void runAll(std::span<const FunctionCase> cases)
    {
        for (const FunctionCase &c : cases)
            run(c);
    }

    // The order matters: reset, prepare, create the recorders, queue the answers, execute, check.
    // A case depends on nothing left by the one before it, so cases can be added or moved freely
    // within a table.
    static void run(const FunctionCase &c)
    {
        SCOPED_TRACE(c.name);
        resetSettings();
        resetAxonometry();
        // Fetched after the resets, so that the preparation, the call and the check all work on
        // the settings as reset.
        C_defaults &d = settings();
        if (c.before)
            c.before(d);
        // The recorders are created after the preparation, so they hold just what execute()
        // causes. In the case "origin back to 0", the recorded "origin 5,6" therefore comes from
        // the function and not from setOriginPoint().
        C_scripted_shell shell;
        C_recording_view_hooks hooks;
        // The answers are queued before the call, because the dialogs open while execute() is
        // running. They are used up in the order listed.
        for (const std::string &answer : c.answers) {
            if (answer == "!yes")
                shell.yes();
            else if (answer == "!no")
                shell.no();
            else if (answer == "!cancel")
                shell.cancel();
            else
                shell.answer(answer);
        }
        EXPECT_EQ(d.execute(c.code, c.text), c.result);
        // An answer left over means that the function asked fewer questions than the case expects.
        EXPECT_EQ(shell.unanswered(), 0u);
        if (c.check)
            c.check(d, shell, hooks);
    }
};

// Checks of the settings alone.
T_check settingsAre(std::function<void(C_defaults &)> check)
{
    // The check is captured by value, since the case tables keep the returned function long after
    // the parameter is gone.
    return [check](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &) {
        check(d);
    };
}

// Preparation shared by the cases that need the text height coupled to the pen.
void coupled(C_defaults &d)
{
    d.setPenByTextHeight(1);
}

// The pen functions carry the pen in their number and ignore the text height unless the coupling
// is on. With it, the height follows the pen: 5 gives 10, 3 gives 5 and 20 gives 28, starting from
// a default of 2.5.
const FunctionCase attributeCases[] = {
    {"pen without coupling", 5, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentPen(), 5);
         EXPECT_EQ(d.getTextParams()->height, 2.5f);
     })},
    {"pen with coupling", 5, "", coupled, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentPen(), 5);
         EXPECT_EQ(d.getTextParams()->height, 10.0f);
     })},
    {"pen 9 keeps a larger height", 338, "",
     [](C_defaults &d) {
         coupled(d);
         // 35 is above the height that belongs to pen 9, so choosing the pen must leave it alone.
         // The next case shows the other side: the default 2.5 is too small for pen 20 and is
         // raised to 28.
         d.getTextParams()->height = 35;
     },
     {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentPen(), 9);
         EXPECT_EQ(d.getTextParams()->height, 35.0f);
     })},
    {"pen 20 raises a smaller height", 379, "", coupled, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentPen(), 20);
         EXPECT_EQ(d.getTextParams()->height, 28.0f);
     })},
    {"coupling derives the height from the pen", 269, "1",
     [](C_defaults &d) { d.setCurrentPen(3); }, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         // Switching the coupling on applies it at once to the pen chosen earlier, so pen 3 sets
         // the height to 5 without being chosen again, and the view is redrawn.
         EXPECT_EQ(d.getPenByTextHeight(), 1);
         EXPECT_EQ(d.getTextParams()->height, 5.0f);
         EXPECT_EQ(hooks.calls, T_strings{"redraw"});
     }},
    {"coupling switched the other way goes off", 269, "2", coupled, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         // "2" inverts the present state, here from on to off. Switching off derives no height and
         // so causes no redraw.
         EXPECT_EQ(d.getPenByTextHeight(), 0);
         EXPECT_TRUE(hooks.calls.empty());
     }},
    {"line type of lines and hatches", 100, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentLineType(), 61);
         // Function 100 also writes the line type into the hatch parameters, while 230 below
         // leaves flag1 at 0.
         EXPECT_EQ(d.getHatchParams().flag1, 61);
     })},
    {"line type of lines only", 230, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentLineType(), 4);
         EXPECT_EQ(d.getHatchParams().flag1, 0);
     })},
    {"colour of elements and fills", 362, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getCurrentColor(), 8);
         EXPECT_EQ(d.getHatchParams().fillColour, 8);
     })},
    {"auxiliary elements switched", 148, "2", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         // The result is 27: bit 16 is on beside the bits that make up 11.
         EXPECT_EQ(d.getDefaultElementFlags(), 11 | 16);
         EXPECT_EQ(hooks.calls, T_strings{"cursors"});
     }},
    {"unknown function", 999, "", nullptr, {}, 0,
     [](C_defaults &, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // An unknown number still returns 0; message 49 is the only sign of it. The count of all
         // functions further down relies on this.
         EXPECT_EQ(shell.messages, T_strings{"M49"});
     }},
};

// The unit factor is the number of units in a millimetre: 0.001 for the metre, 1/25.4 for the
// inch. Inch and dimension kind 2 exclude each other, so whichever comes second is refused with
// 656 and changes nothing. The symbol factor is asked for with "1" and put back to 1 without a
// dialog with "0"; answering the dialog with 1 makes the function return 1 instead of 0.
const FunctionCase unitCases[] = {
    {"millimetre again asks nothing", 139, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_EQ(d.getUnitFactor(), 1.0);
         EXPECT_TRUE(shell.questions.empty());
     }},
    {"metre", 140, "", nullptr, {"!no"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_EQ(d.getUnitFactor(), 0.001);
         EXPECT_EQ(d.getDimStyle()->scaleFactor, 0.001);
         EXPECT_EQ(d.getUnitWordFlag(), 128);
         // Masked to the low eight bits, so that anything stored above them does not affect the
         // comparison.
         EXPECT_EQ(d.getDimStyle()->ps & 0xFF, 128);
         // The changed unit raises one question, declined here. The drawing tests below show what
         // accepting it does to the dimensions.
         EXPECT_EQ(shell.questions, T_strings{"M857"});
     }},
    {"inch refused for dimension kind 2", 142, "", [](C_defaults &d) { d.getDimStyle()->ps = 2; },
     {}, 656, settingsAre([](C_defaults &d) { EXPECT_EQ(d.getUnitFactor(), 1.0); })},
    {"dimension kind 2 refused in inch", 135, "",
     [](C_defaults &d) { d.setUnitFactor(1.0 / 25.4); }, {}, 656,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->ps, 0); })},
    {"dimension kind keeps its switch bits", 135, "",
     [](C_defaults &d) { d.getDimStyle()->ps = 16 | 4; }, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->ps, 16 | 2); })},
    {"free unit asked until positive", 194, "", nullptr, {"-2", "25.4", "!no"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // -2 is rejected with one message and asked again; 25.4 is taken as the length of the
         // unit in millimetres and stored as its reciprocal. The last answer declines the question
         // that follows a changed unit.
         EXPECT_DOUBLE_EQ(d.getUnitFactor(), 1.0 / 25.4);
         EXPECT_EQ(d.getUnitWordFlag(), 0);
         EXPECT_EQ(shell.messages, T_strings{"M552"});
     }},
    {"no second unit while there is none", 386, "", nullptr, {}, 0,
     [](C_defaults &, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_TRUE(shell.questions.empty());
     }},
    {"second unit millimetre", 387, "", nullptr, {"!no"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_EQ(d.getScaleFactor2(), 1.0);
         EXPECT_EQ(d.getDimStyle()->scaleFactor2, 1.0);
         EXPECT_EQ(shell.questions, T_strings{"M1173"});
     }},
    {"degrees while in degrees", 336, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         // Degrees are the default, so choosing them again neither rewrites the unit text nor
         // redraws.
         EXPECT_EQ(d.getDegreeMinutes(), 0);
         EXPECT_TRUE(shell.angleUnitTexts.empty());
         EXPECT_TRUE(hooks.calls.empty());
     }},
    {"second degree form", 394, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         // The angle unit stays 360 and only the degree form changes. The unit text is first
         // emptied and then set, so two entries are recorded.
         EXPECT_EQ(d.getAngleUnit(), 360);
         EXPECT_EQ(d.getDegreeMinutes(), 1);
         EXPECT_EQ(shell.angleUnitTexts, (T_strings{"", " M1186"}));
         EXPECT_EQ(hooks.calls, T_strings{"redraw"});
     }},
    {"gon", 335, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_EQ(d.getAngleUnit(), 400);
         EXPECT_EQ(shell.angleUnitTexts.back(), " M961");
     }},
    {"scale", 143, "", nullptr, {"50"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         // The typed 50 means 1:50 and is stored as 50. As an enlargement, the next case stores
         // the reciprocal of what is typed, so 4 becomes 0.25.
         EXPECT_EQ(d.getScale(), 50.0);
         EXPECT_EQ(shell.scaleTexts.back(), " M603 1: 50.00");
         // The old grid has to be erased before the new one is drawn, hence the fixed order.
         EXPECT_EQ(hooks.calls, (T_strings{"eraseGrid", "drawGrid"}));
     }},
    {"scale as an enlargement", 156, "", nullptr, {"4"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getScale(), 0.25); })},
    {"symbol factor asked", 146, "1", nullptr, {"2"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getSymbolFactor(), 2.0); })},
    {"symbol factor asked back to 1", 146, "1", [](C_defaults &d) { d.setSymbolFactor(3); }, {"1"},
     1, settingsAre([](C_defaults &d) { EXPECT_EQ(d.getSymbolFactor(), 1.0); })},
    {"symbol factor put back", 146, "0", [](C_defaults &d) { d.setSymbolFactor(3); }, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getSymbolFactor(), 1.0); })},
};

// A value out of range brings a message and the same question again, until a valid value or a
// cancel ends the loop. A cancel keeps the old setting, even after a bad value was typed.
const FunctionCase promptCases[] = {
    {"slant beyond an eighth of a turn", 110, "", nullptr, {"50", "45"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // The limit is an eighth of a turn, so 50 degrees is refused and 45 is just accepted. The
         // message and the question both end with the text of the angle unit.
         EXPECT_EQ(shell.messages, T_strings{"M816M963"});
         EXPECT_EQ(shell.questions, (T_strings{"M69M963:", "M69M963:"}));
         EXPECT_FLOAT_EQ(d.getTextParams()->slant, static_cast<float>(pi / 4));
     }},
    {"slant in gon", 110, "", [](C_defaults &d) { d.setAngleUnit(400); }, {"50"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // The same number is valid in gon: 50 of 400 is an eighth of a turn, the 45 degrees of
         // the case above.
         EXPECT_EQ(shell.questions, T_strings{"M69M964:"});
         EXPECT_FLOAT_EQ(d.getTextParams()->slant, static_cast<float>(pi / 4));
     }},
    {"decimals asked until 0 to 10", 138, "",
     [](C_defaults &d) { d.getDimStyle()->decimals = 128 | 2; }, {"11", "-1", "4"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // 11 and -1 are refused with different messages, one for each end of the range. The
         // accepted 4 replaces the low bits, while bit 128, set beforehand, survives and gives
         // 132.
         EXPECT_EQ(shell.messages, (T_strings{"M267", "M198"}));
         EXPECT_EQ(d.getDimStyle()->decimals, 128 | 4);
     }},
    {"a cancel leaves the decimals", 138, "", nullptr, {"!cancel"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->decimals, 2); })},
    {"a cancel after a bad hatch distance keeps the old one", 123, "", nullptr,
     {"0.05", "!cancel"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // 0.05 is refused, and the cancel that follows leaves the default distance of 10 instead
         // of the refused value.
         EXPECT_EQ(shell.messages, T_strings{"M206"});
         EXPECT_EQ(d.getHatchParams().distance, 10.0);
     }},
    {"coordinate table rows asked until positive", 312, "", nullptr, {"0", "20"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         EXPECT_EQ(shell.messages, T_strings{"M211"});
         EXPECT_EQ(d.getCoordTableMaxRows(), 20);
     }},
    {"text angle in the angle unit", 109, "", nullptr, {"90"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_DOUBLE_EQ(d.getTextParams()->angle, pi / 2); })},
    {"dimension height copied to the dimension text", 167, "", nullptr, {"3.5"}, 0,
     settingsAre([](C_defaults &d) {
         // The height is held in the dimension style and in the parameters of the dimension text;
         // both must change together, as must the font in the next case.
         EXPECT_EQ(d.getDimStyle()->height, 3.5f);
         EXPECT_EQ(d.getDimTextParams()->height, 3.5f);
     })},
    {"dimension font into both styles", 195, "", nullptr, {"DIN2"}, 0,
     settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getDimStyle()->font, "DIN2");
         EXPECT_EQ(d.getDimTextParams()->font, "DIN2");
     })},
    {"plot offset asked", 186, "", nullptr, {"3", "-4"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getPlotOffset(), C_point(3, -4)); })},
    {"default text edited", 117, "", nullptr, {"first\nsecond line"}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // The editor's text is stored with a newline after its last line, and lineCount counts
         // the two lines, not the empty rest behind that newline.
         EXPECT_EQ(d.getTextParams()->text, "first\nsecond line\n");
         EXPECT_EQ(d.getTextParams()->lineCount, 2);
         // Asserted, not just expected, because the next line takes a reference to the first
         // editor.
         ASSERT_EQ(shell.textEditors.size(), 1u);
         const C_scripted_shell::C_key_box &editor = shell.textEditors[0];
         EXPECT_EQ(editor.text, "Text");
         EXPECT_EQ(editor.x, 200);
         EXPECT_EQ(editor.width, 600);
     }},
    {"default text editor cancelled", 117, "", nullptr, {"!cancel"}, 0,
     settingsAre([](C_defaults &d) { EXPECT_STREQ(d.getTextParams()->text.c_str(), ""); })},
};

// Builds the check for the plot offset cases; the expected point is captured by value, as the
// tables outlive the call.
T_check plotOffsetIs(C_point expected)
{
    return settingsAre([expected](C_defaults &d) { EXPECT_EQ(d.getPlotOffset(), expected); });
}

T_check pdfBackupIs(int expected)
{
    return settingsAre([expected](C_defaults &d) { EXPECT_EQ(d.getPdfBackupMode(), expected); });
}

void pdfBackup(C_defaults &d, int mode)
{
    d.setPdfBackupMode(mode);
}

// A switch takes "0" for off, "1" for on and "2" for the other way. Plot offsets are split at
// semicolons: runs of them count as one, so ";;7;;" gives 7 and 0, and a missing or unreadable
// number becomes 0. The PDF backup maps "0" to 2 and "1" to 3, and "2" swaps these, a starting
// value of 0 going to 2. Functions on bit fields leave foreign bits alone: clearing both arrow
// ends turns 1 | 2 | 4 | 32 into 32. Switching tolerances gives 3 when they were off and 0 when
// they were on.
const FunctionCase switchCases[] = {
    {"plot offset from two numbers", 400, "12.5;-3", nullptr, {}, 0, plotOffsetIs({12.5, -3})},
    {"plot offset from one number", 400, "12.5", nullptr, {}, 0, plotOffsetIs({12.5, 0})},
    {"plot offset from nothing", 400, "", [](C_defaults &d) { d.setPlotOffset({4, 4}); }, {}, 0,
     plotOffsetIs({0, 0})},
    {"plot offset with a run of separators", 400, ";;7;;", nullptr, {}, 0, plotOffsetIs({7, 0})},
    {"plot offset with a number that is none", 400, "nan;2", nullptr, {}, 0, plotOffsetIs({0, 2})},
    {"pdf backup '0'", 402, "0", nullptr, {}, 0, pdfBackupIs(2)},
    {"pdf backup '1'", 402, "1", nullptr, {}, 0, pdfBackupIs(3)},
    {"pdf backup 2 switched", 402, "2", [](C_defaults &d) { pdfBackup(d, 2); }, {}, 0,
     pdfBackupIs(3)},
    {"pdf backup 3 switched", 402, "2", [](C_defaults &d) { pdfBackup(d, 3); }, {}, 0,
     pdfBackupIs(2)},
    {"pdf backup 0 switched", 402, "2", nullptr, {}, 0, pdfBackupIs(2)},
    {"line widths shown", 163, "1", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         EXPECT_EQ(d.getShowLineWidths(), 1);
         EXPECT_EQ(hooks.calls, T_strings{"redraw"});
     }},
    {"line widths shown already", 163, "1", [](C_defaults &d) { d.setShowLineWidths(); }, {}, 0,
     [](C_defaults &, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         // Setting a switch to the state it already has must not cost a redraw.
         EXPECT_TRUE(hooks.calls.empty());
     }},
    {"grid switched the other way", 192, "2", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         // The new grid state is passed on to the view as well as stored, since the view draws the
         // grid.
         EXPECT_EQ(d.getGridParams()->gridSwitch, 1);
         EXPECT_EQ(hooks.calls, T_strings{"gridOn 1"});
     }},
    {"a switch of 0 and 1 ignores '2'", 245, "2", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.get3dConverterFlag(), 1); })},
    {"an inverted switch", 354, "0", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_TRUE(d.usesWindowsPrinter()); })},
    {"tolerances switched on", 161, "2", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->toleranced, 3); })},
    {"tolerances switched off", 161, "2", [](C_defaults &d) { d.getDimStyle()->toleranced = 1; },
     {}, 0, settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->toleranced, 0); })},
    {"both arrow ends cleared", 216, "",
     [](C_defaults &d) { d.getDimStyle()->arrowType = 1 | 2 | 4 | 32; }, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->arrowType, 32); })},
    {"arrow style", 219, "", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->arrowType, 2 | 64); })},
    {"decimal switch inverted", 210, "0", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getDimStyle()->decimals, 128 | 2); })},
    {"binary exchange output", 375, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getOutputMode(), T_output_mode::dxf);
         // The output mode alone does not tell the binary form apart; the variant set beside it
         // does, and the translator below has a variant of its own.
         EXPECT_EQ(d.getDxfSwitchVariant(), 1);
     })},
    {"translator output", 392, "", nullptr, {}, 0, settingsAre([](C_defaults &d) {
         EXPECT_EQ(d.getOutputMode(), T_output_mode::dwgTranslator);
         EXPECT_EQ(d.getDwgConverterVariant(), 1);
     })},
    {"sheet thickness", 299, "", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getSheetThickness(), 0.01); })},
    {"nothing to do", 165, "", nullptr, {}, 0, nullptr},
};

// Changing the coordinate system also replaces the object that formats coordinates. The cases
// therefore show a point through getCoordDisplay() and compare the text, in addition to checking
// the stored number.
const FunctionCase coordinateCases[] = {
    {"polar coordinates", 129, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         EXPECT_EQ(d.getCoordSystem(), 2);
         EXPECT_EQ(hooks.calls, (T_strings{"eraseGrid", "drawGrid"}));
         // The point 0,5 lies 5 straight up from the origin, so in polar form it has length 5 and
         // angle 90.
         d.getCoordDisplay().show({0, 5});
         EXPECT_EQ(shell.coordinateTexts, T_strings{" L=   5.00 mm\n W=  90.00 "});
     }},
    {"polar coordinates while polar", 129, "", [](C_defaults &d) { d.setCoordSystem(2); }, {}, 0,
     [](C_defaults &, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         EXPECT_TRUE(hooks.calls.empty());
     }},
    {"polar coordinates keep the axonometric display", 129, "",
     [](C_defaults &d) {
         // With the axonometric mode on, choosing polar coordinates must not take its display
         // away.
         axonometry().setMode(1);
         d.setCoordDisplay(std::make_unique<C_axo_coord_display>());
     },
     {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &) {
         // The point is the sum of two steps along the axes: sqrt(3),1 has length sqrt(3 + 1) = 2
         // at 30 degrees and shows as I=2, and 0,5 is vertical and shows as K=5.
         d.getCoordDisplay().show(C_point(std::sqrt(3.0), 1) + C_point(0, 5));
         EXPECT_EQ(shell.coordinateTexts, T_strings{" I=   2.00   mm\n K=   5.00   mm"});
     }},
    {"axonometric coordinates", 187, "", nullptr, {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         EXPECT_EQ(d.getCoordSystem(), 3);
         EXPECT_EQ(hooks.calls, (T_strings{"eraseGrid", "drawGrid"}));
         d.getCoordDisplay().show({0, 5});
         EXPECT_EQ(shell.coordinateTexts, T_strings{" X=   0.00 mm\n Y=   5.00 mm"});
     }},
    {"rotation off ends the axonometric mode", 132, "",
     [](C_defaults &d) {
         // The polar system is set under the axonometric mode. When the function ends that mode,
         // the display goes back to this system, so 0,5 reads as length 5 and angle 90.
         axonometry().setMode(1);
         d.setCoordSystem(2);
         d.setCoordRotation(0.7);
     },
     {}, 0,
     [](C_defaults &d, const C_scripted_shell &shell, const C_recording_view_hooks &hooks) {
         EXPECT_FALSE(d.isCoordRotated());
         EXPECT_EQ(axonometry().getMode(), 0);
         EXPECT_EQ(hooks.calls, T_strings{"axoMode 0"});
         d.getCoordDisplay().show({0, 5});
         EXPECT_EQ(shell.coordinateTexts, T_strings{" L=   5.00 mm\n W=  90.00 "});
     }},
    {"rotation on starts at 0", 131, "", [](C_defaults &d) { d.setCoordRotation(0.7); }, {}, 0,
     settingsAre([](C_defaults &d) {
         // Being rotated is a state apart from the angle: the coordinates count as rotated
         // although the angle is 0, and the earlier 0.7 is dropped.
         EXPECT_TRUE(d.isCoordRotated());
         EXPECT_EQ(d.getCoordRotation(), 0.0);
     })},
    {"origin back to 0", 130, "", [](C_defaults &d) { d.setOriginPoint({5, 6}); }, {}, 0,
     [](C_defaults &d, const C_scripted_shell &, const C_recording_view_hooks &hooks) {
         EXPECT_EQ(d.getOrigin(), C_point(0, 0));
         // The view is told about the old origin with mode 1 before it gets the new one with mode
         // 0, and the redraw comes last.
         EXPECT_EQ(hooks.calls,
                   (T_strings{"origin 5,6 mode 1", "origin 0,0 mode 0", "redraw"}));
     }},
    {"relative coordinates", 176, "1", nullptr, {}, 0,
     settingsAre([](C_defaults &d) { EXPECT_EQ(d.getRelativeCoordinates(), 1); })},
};

TEST_F(DefaultsFunctionsTest, PensLineTypesAndColours)
{
    runAll(attributeCases);
}

TEST_F(DefaultsFunctionsTest, UnitsAngleUnitsAndScales)
{
    runAll(unitCases);
}

TEST_F(DefaultsFunctionsTest, PromptsAskUntilTheValueIsValid)
{
    runAll(promptCases);
}

TEST_F(DefaultsFunctionsTest, SwitchesAndChoices)
{
    runAll(switchCases);
}

TEST_F(DefaultsFunctionsTest, CoordinateSystemsAndOrigin)
{
    runAll(coordinateCases);
}

// A shell that cancels every dialog, declines every question and keeps the messages.
class C_declining_shell : public C_batch_shell
{
public:
    // Makes this object the current shell for its lifetime. It is not copyable, because the end of
    // a copy would remove the shell while the first object is still in use.
    C_declining_shell() { setShell(this); }
    ~C_declining_shell() override { setShell(nullptr); }
    C_declining_shell(const C_declining_shell &) = delete;
    C_declining_shell &operator=(const C_declining_shell &) = delete;

    bool askYesNo(const char *, bool) override { return false; }
    // A null text is recorded as an empty string, since a std::string must not be built from a
    // null pointer.
    void showMessage(const char *text, bool) override { messages.push_back(text ? text : ""); }

    T_strings messages;
};

// Runs each number from -1 to 1000 and counts those that do not answer with message 49 alone.
// Adding or removing a function means changing the total here. The functions run one after another
// on the same settings, so each must cope with whatever the earlier ones left.
TEST_F(DefaultsFunctionsTest, ThereAreExactly306Functions)
{
    EnvironmentGuard programs{"PATH"};
    setenv("PATH", (root / "nothing").c_str(), 1);      // no font chooser to start
    C_defaults &d = settings();
    C_declining_shell shell;
    int functions = 0;
    for (int code = -1; code <= 1000; ++code) {
        // Without this, messages of earlier numbers would pile up and an unknown number would no
        // longer compare equal to the single "M49".
        shell.messages.clear();
        d.execute(code, "2");
        functions += shell.messages != T_strings{"M49"};
    }
    EXPECT_EQ(functions, 306);
}

// An element that can be selected and answers the dimension operations by logging them.
class C_dimension_double : public C_test_element
{
public:
    using C_test_element::C_test_element;
    // Replaces the selection state of a real element; the three overrides below set, clear and
    // report it.
    bool marked = false;
    void putInList() override { marked = true; }
    void putOutList() override { marked = false; }
    bool isInList() override { return marked; }
    // Logs which unit was to be adopted: the tests expect 1 from the main unit and 2 from the
    // second one.
    void adoptDimensionScale(int which) override
    {
        calls.push_back("adopt " + std::to_string(which));
    }
    void setDimensionValue(double value) override
    {
        // std::to_string writes a double with six decimals, so 2.5 is logged as "distance
        // 2.500000".
        calls.push_back("distance " + std::to_string(value));
    }
};

// Adds a current database and a main display, for functions that change or redraw elements of the
// drawing.
class DefaultsDrawingTest : public DefaultsFunctionsTest
{
protected:
    void SetUp() override
    {
        DefaultsFunctionsTest::SetUp();
        database = new C_database;
        setCurrentDatabase(database);
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        // The global pointers are cleared before the database is deleted, so nothing can reach it
        // through them afterwards, and the base fixture is taken down last.
        setMainDisplay(nullptr);
        setCurrentDatabase(nullptr);
        delete database;
        DefaultsFunctionsTest::TearDown();
    }

    // A dimension added to the drawing, its calls so far forgotten.
    C_dimension_double *added(const char *label)
    {
        // Created with new and handed to the database; the tests keep the pointer just to read its
        // log.
        auto *dimension = new C_dimension_double(label);
        database->add(dimension);
        dimension->calls.clear();
        return dimension;
    }

    C_database *database = nullptr;
    C_recording_display display;
};

// Accepting the question passes the unit on to both dimensions, though none is selected: "adopt 1"
// from function 141, then "adopt 2" from 391. The third call declines, so the setting changes to
// 1/4 = 0.25 and no dimension logs anything more.
TEST_F(DefaultsDrawingTest, UnitsReachTheDimensionsOnRequest)
{
    C_dimension_double *first = added("first");
    C_dimension_double *second = added("second");
    C_scripted_shell shell;
    shell.yes();
    settings().execute(141, "");
    // The answers are queued call by call, in the order the dialogs appear: first the typed
    // length, then the question about the dimensions.
    shell.answer("2");
    shell.yes();
    settings().execute(391, "");
    shell.answer("4");
    shell.no();
    settings().execute(391, "");
    EXPECT_EQ(first->calls, (T_strings{"adopt 1", "adopt 2"}));
    EXPECT_EQ(second->calls, (T_strings{"adopt 1", "adopt 2"}));
    EXPECT_EQ(settings().getScaleFactor2(), 0.25);
}

TEST_F(DefaultsDrawingTest, FreeSecondUnitTakesTheOfferedOneWhenConfirmed)
{
    settings().getDimStyle()->decimals = 2;
    C_scripted_shell shell;
    shell.answer("4");
    shell.no();
    settings().execute(391, "");
    // Cancelling the dialog keeps the 0.25 from the call before.
    shell.cancel();
    settings().execute(391, "");
    EXPECT_EQ(settings().getScaleFactor2(), 0.25);

    // Typing exactly the offered text is a real choice and sets 1.0; it is not treated as leaving
    // the value unchanged.
    shell.answer("1.00");
    shell.no();
    settings().execute(391, "");
    EXPECT_EQ(settings().getScaleFactor2(), 1.0);
    // The dialog offers 1.00 all three times, even while the stored factor is 0.25.
    EXPECT_EQ(shell.defaults, (T_strings{"1.00", "1.00", "1.00"}));
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(DefaultsDrawingTest, DimensionTextDistanceReachesTheSelectedDimensions)
{
    C_dimension_double *selected = added("selected");
    C_dimension_double *other = added("other");
    database->addToTmpList(selected);
    // Selecting an element can write to its log as well, so the log is emptied again before the
    // function runs.
    selected->calls.clear();
    C_scripted_shell shell;
    C_recording_view_hooks hooks;
    shell.answer("2.5");
    shell.yes();
    settings().execute(337, "");
    EXPECT_EQ(settings().getDimStyle()->dtd, 2.5);
    // Just the selected dimension gets the new distance. The other one, in the same drawing, must
    // stay untouched even though the question was accepted.
    EXPECT_EQ(selected->calls, T_strings{"distance 2.500000"});
    EXPECT_TRUE(other->calls.empty());
    EXPECT_EQ(hooks.calls, T_strings{"redraw"});
}

TEST_F(DefaultsDrawingTest, ListColourRedrawsTheSelection)
{
    C_dimension_double *selected = added("selected");
    C_dimension_double *other = added("other");
    database->addToTmpList(selected);
    selected->calls.clear();
    settings().execute(208, "1");
    EXPECT_EQ(settings().getListColorSwitch(), 1);
    // Checks that the selected element was called at all, not which calls it got; the unselected
    // one must have none.
    EXPECT_FALSE(selected->calls.empty());
    EXPECT_TRUE(other->calls.empty());
}

// The font chooser is an outside program: it gets the list of fonts and the file for its answer.
class FontSelectionTest : public DefaultsFunctionsTest
{
protected:
    void SetUp() override
    {
        DefaultsFunctionsTest::SetUp();
        settings();     // sets up the user folder
        // User fonts and program fonts lie in separate folders, and the chooser's list marks them
        // with different prefixes. The base fixture has set up the installation by now, so root
        // can be used.
        fs::create_directories(root / "user" / "font");
        fs::create_directories(root / "font");
        std::ofstream(root / "user" / "font" / "DIN2") << "font";
        std::ofstream(root / "user" / "font" / "Mine") << "font";
        fs::create_directories(root / "bin");
        // PATH is replaced, not extended, so a chooser installed on the machine cannot be started
        // in place of the script.
        setenv("PATH", (root / "bin").c_str(), 1);
        unsetenv("ZIDUVI_HOME");
    }

    // As a member it is built before SetUp() runs, and so before the two variables are changed
    // there.
    EnvironmentGuard programs{"PATH", "ZIDUVI_HOME"};

    // A chooser that keeps the list it got and answers with the given lines.
    void installChooser(const std::string &answer)
    {
        const fs::path chooser = root / "bin" / "font_select";
        // The script gets the font list as its first argument and the answer file as its second.
        // It calls /bin/cp by its full path because PATH holds nothing but the test's own folder.
        // The answer is used as printf's format, so a "\\n" in the C++ literal becomes a line
        // break in the file, and a percent sign would have to be doubled.
        std::ofstream(chooser) << "#!/bin/sh\n/bin/cp \"$1\" \"" << (root / "list").string()
                               << "\"\nprintf '" << answer << "' > \"$2\"\n";
        // A file written through a stream is not executable, so the permission has to be added
        // before the shell can start it.
        fs::permissions(chooser, fs::perms::owner_all);
    }
};

TEST_F(FontSelectionTest, ChosenFontBecomesTheTextFont)
{
    // The answer is two lines: "ok", then the font as it stood in the list. The setting keeps the
    // bare name DIN2 without the prefix and folder.
    installChooser("ok\\n~font/DIN2\\n");
    std::ofstream(root / "font" / "std") << "font";
    C_scripted_shell shell;
    EXPECT_EQ(settings().execute(108, ""), 0);
    EXPECT_EQ(settings().getTextParams()->font, "DIN2");
    std::ifstream list(root / "list");
    const std::string listed((std::istreambuf_iterator<char>(list)),
                             std::istreambuf_iterator<char>());
    // The user's fonts come first, marked with ~, followed by the program's own, marked with $.
    EXPECT_EQ(listed, "~font/DIN2\n~font/Mine\n$font/std\n");
}

// The chooser can name a font that exists in neither folder; the function then falls back to the
// name std and does not store the unusable one.
TEST_F(FontSelectionTest, FontThatIsNotFoundBecomesStd)
{
    installChooser("ok\\n~font/Gone\\n");
    C_scripted_shell shell;
    settings().execute(108, "");
    EXPECT_EQ(settings().getTextParams()->font, "std");
}

TEST_F(FontSelectionTest, NoChoiceKeepsTheFont)
{
    // The first line is not "ok", so the rest of the answer does not count and the default font
    // DIN1 stays.
    installChooser("cancelled\\n");
    C_scripted_shell shell;
    settings().execute(108, "");
    EXPECT_EQ(settings().getTextParams()->font, "DIN1");
}

TEST_F(FontSelectionTest, MissingChooserIsReported)
{
    C_scripted_shell shell;
    // No chooser was installed, so the bin folder on PATH is empty. A failed start returns 1 and
    // shows one message, whereas a successful choice returns 0.
    EXPECT_EQ(settings().execute(108, ""), 1);
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(settings().getTextParams()->font, "DIN1");
}

} // namespace
