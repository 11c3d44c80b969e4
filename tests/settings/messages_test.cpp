#include "settings/messages.h"

#include "settings/paths.h"
#include "settings/settings.h"
#include "support/error_trap.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Catalogue lines with the cases of the line syntax; the comments say what each line shows.
const char catalogueFixture[] =
    "# Testkatalog\n"
    "\n"                                 // an empty line sets entry 0 ...
    "ohne Nummer\n"                      // ... and so does a text without a number
    "10\tZehn\n"
    "12\terste Fassung\n"
    "12  zweite Fassung\n"
    "12\n"                               // the last line for 12 wins: empty
    "13  zwei Blanks\n"                  // one blank after the digits is dropped
    "#20\tKommentar\n"
    "  7\tSieben\n"
    "1999\tletzte Nummer\n"
    "2000\tzu gross\n"
    "-3\tnegativ\n"
    "30\tmit CR LF\r\n"
    "31\teins\r32\tzwei nach CR\n"       // a lone CR ends a line
    "33\tSchriftneigung in \n"           // trailing blanks belong to the text
    "603\tMa\xDFstab\n"                  // Windows-1252 bytes stay as they are
    "963\tGrad\n"
    "64\tTexth\xF6he\n";

// A fresh installation folder with lib/messages_qt and lib/help_4; the environment points at it.
class MessagesTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", catalogueFixture);
        writeLib("help_4", "# Hilfe\n3\tDrei\n24\tletzte\n25\tzu weit\n");
    }
};

std::string textOf(int n)
{
    return C_message(n).getText();
}

TEST_F(MessagesTest, CatalogueLinesSetTheirEntries)
{
    struct Case
    {
        int number;
        const char *text;
    };
    const Case cases[] = {
        {0, "ohne Nummer"},  {10, "Zehn"},          {12, ""},
        {13, " zwei Blanks"}, {20, ""},              {7, "Sieben"},
        {30, "mit CR LF"},   {31, "eins"},          {32, "zwei nach CR"},
        {33, "Schriftneigung in "}, {603, "Ma\xDFstab"}, {1999, "letzte Nummer"},
        {2000, "ohne Nummer"}, {-1, "ohne Nummer"}, // outside the catalogue: entry 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(textOf(c.number), c.text) << c.number;
}

TEST_F(MessagesTest, UnsetEntryIsEmptyTextNeverNull)
{
    ASSERT_NE(C_message(40).getText(), nullptr);
    EXPECT_EQ(C_message().getText(), nullptr);
}

// The installed catalogue (found beside the test program) parses, keeps its Windows-1252 bytes
// and has a text for every message the program uses; 374 stays free for compositions.
TEST_F(MessagesTest, ShippedCatalogueHasTheMessagesInUse)
{
    unsetenv("TOLVIX");
    resetFolders();
    const int used[] = {
        0, 45, 49, 50, 56, 60, 64, 65, 66, 67, 68, 69, 73, 78, 92, 93, 94, 117, 118, 128, 129, 155,
        174, 191, 197, 198, 200, 203, 204, 205, 206, 207, 208, 210, 211, 212, 214, 215, 216, 220,
        221, 222, 223, 224, 226, 227, 228, 229, 230, 231, 232, 236, 237, 238, 243, 244, 250, 251,
        258, 259, 261, 267, 286, 287, 383, 424, 477, 478, 481, 482, 483, 484, 496, 511, 518, 519,
        520, 521, 522, 523, 524, 525, 538,
        545, 552, 585, 589, 594, 603, 620, 622, 636, 637, 641, 656, 658, 659, 679, 682, 683, 684,
        685, 696, 697, 731, 805, 816, 822, 847, 848, 849, 857, 881, 882, 891, 906, 907, 914, 930, 931,
        939, 940, 941, 942, 944, 945, 947, 961, 962, 963, 964, 966, 972, 997, 998, 1035, 1036, 1038,
        1039, 1040, 1044, 1046, 1047, 1048, 1093, 1094, 1117, 1118, 1152, 1159, 1160, 1161, 1173,
        1174, 1178, 1186, 1246, 1285, 1291, 1301, 1311, 1450, 1470,
        // the circle, arc and ellipse commands
        5, 6, 7, 8, 12, 13, 19, 152, 153, 292, 397, 398, 399, 417, 418, 808, 1106, 1107, 1302,
        1303, 1312, 1313, 1314, 1315,
        // the circle touching two circles
        79, 80, 108, 432, 433,
        // the circle touching three elements
        814, 815, 829, 830, 909,
        // the tangents
        77, 434, 435, 436, 437, 438, 439, 1481,
        // the perpendicular and the perpendicular bisector; naming and tagging a group
        159, 160, 163, 164, 165, 806, 791, 792, 797, 799, 800,
        // the texts
        61,
        // the point marker, text and placeholder commands
        18, 72, 475, 476, 489, 1086, 1087, 1088, 1089,
        // typing, editing, copying and pasting texts
        149, 151, 245, 680, 681, 1464, 1465, 1473,
        // the pick checks; the mirror axis
        23, 1033, 1476,
        // the attribute and construction functions
        421, 422, 423, 645, 646, 722, 867, 868, 869, 1032, 1059, 1109, 1110, 1111, 1112, 1113,
        1114, 1115, 1166, 1167, 1168, 1183, 1224,
        // building the selection and moving elements into groups
        24, 25, 31, 32, 35, 36, 140, 141, 257, 812, 813, 1273, 1274, 1275, 1276, 1277, 1278,
        // the angle, display-name and intersection inputs; the confirmed delete
        134, 280, 707, 818, 819, 820, 1029,
        // the text-style window and its command
        325, 326, 327, 328, 331, 1294, 1295, 1305, 1306, 1307, 1308, 1471,
        // blinking, emptying and deleting the selection
        33, 54, 1472,
        // the menu selection
        47,
        // the dimension steps a variable dimension does not take
        817,
        // the grid shown while it is off
        1479,
        // an output not written: no file beside the target, a target not replaceable
        1660, 1661,
        // the drawing changes of a save; the save question of the quit
        828, 1205, 1482, 1483,
        // what the output, the plot and the print wrote, the output a save writes, no printer
        1484, 1485, 1488,
        // elements that the drawing cannot keep: refused when made, left out by a read, by a
        // batch read and by a save; a trim that would leave a line a point
        1490, 1491, 1492, 1493, 1494,
        // drawing references without their drawing: unreadable, circular, beyond the budget
        1400, 1401, 1500, 1501, 1502, 1503,
        // deleting the selected texts or filled areas
        1188, 1247,
        // the 3D views and ".sm" files; the table import
        243, 244, 1144, 1145, 1146,
        // the linear, chain and baseline dimensioning commands and their start checks; the
        // direction their first prompt names
        90, 96, 97, 199, 264, 265, 266, 268, 647, 844, 959, 1670, 1671, 1672, 1673,
        // measuring two points, deleting a dimension and giving it the style's scale
        202, 821, 948,
        // the value text of a dimension: typed-in text, tolerances, thread pitch
        388, 389, 390, 391, 392, 654, 1682,
        // the contour commands and the offsets of a contour
        21, 137, 161, 162, 290, 510, 537, 736, 737, 1028, 1495, 1496, 1497,
        // the offset copies at a distance and through a point
        288, 289, 1027,
        // the pipe commands
        627, 628, 629, 642, 643, 644,
        // the cross marks and splitting a line type into its pieces
        623, 624, 625, 655,
        // deleting segments, cutting at a window, dividing, interrupting, circles and ellipses
        // with axes
        147, 342, 343, 344, 345, 346, 425, 426, 836, 1498, 1656,
        // placing a loaded group, the clipboard and the view commands
        138, 139, 233, 249, 502, 554, 555, 556, 557, 562, 567, 568, 569, 570, 756, 757, 758, 759,
        760, 787, 788, 811, 878, 879, 919,
        // the NC top view
        571, 572, 573, 574, 586, 587, 588, 590, 595, 596,
        // the document viewer
        461, 462,
        // changing dimensions, their dialog and the functions on the selected dimensions
        30, 89, 90, 871, 955, 1204, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259,
        1260, 1261, 1262, 1263, 1264, 1265, 1266, 1267, 1310,
        // the dimensions of an element, of angles, three points, driving angles and coordinates
        89, 98, 99, 190, 195, 843, 1140, 1141, 1142, 1143, 1156, 1157,
        // the labelled symbols
        748, 749, 750, 751, 752, 755,
        // the fit commands and the tolerance and fit tables; the tolerance typed for a dimension
        850, 851, 852, 853, 854, 855, 856, 904, 946, 388, 389, 390, 1680, 1681,
        // the coordinate-table points, coordinate zero points and position numbers
        535, 536, 1126, 1127, 1147, 1148,
        // the coordinate table, the parts list and opening them
        515, 526, 528, 529, 530, 531, 532, 533, 534, 793, 794, 795, 883, 1097, 1124, 1125, 1149,
        1153, 1154, 1155, 1177, 1182, 1309, 1469,
        // the DXF export
        57,
        // a typed dimension value too small for the decimals shown
        1655,
        // a batch output that leads out of the folder or that a later drawing writes; a save
        // beyond the file-size limit; the rescue when the program is asked to end
        1662, 1663, 1664, 1665,
        // the names of the line types
        1690, 1691, 1692, 1693, 1694, 1695,
    };
    for (int n : used)
        EXPECT_NE(textOf(n), "") << n;
    EXPECT_EQ(textOf(374), "");
    EXPECT_EQ(textOf(603), "Ma\xDFstab");
    EXPECT_EQ(textOf(963), "Grad");
    EXPECT_EQ(textOf(964), "Gon");
    std::string banner = textOf(481);   // a printf format for the product name and the year
    EXPECT_EQ(std::count(banner.begin(), banner.end(), '%'), 2);
    EXPECT_NE(banner.find("%s"), banner.rfind("%s"));

    // One line a number: a later line would silently replace the text of an earlier one.
    std::ifstream shipped(expandPath("$lib/messages_qt").c_str());
    ASSERT_TRUE(shipped.is_open());
    std::vector<int> numbers;
    for (std::string line; std::getline(shipped, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            numbers.push_back(std::atoi(line.c_str()));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
}

TEST_F(MessagesTest, MissingCatalogueIsAStartUpError)
{
    fs::remove(root / "lib" / "messages_qt");
    EXPECT_INTERNAL_ERROR(C_message(1), "C_message::load", 12);
    EXPECT_EXIT(C_message(1), ::testing::ExitedWithCode(1), "messages_qt");
}

TEST_F(MessagesTest, CompositionAppendsPartsAndReplacesEntry374)
{
    C_message composed(1, 10, 2, " und mehr", 1, 12, 1, 963, 0);
    EXPECT_STREQ(composed.getText(), "Zehn und mehrGrad");
    EXPECT_EQ(textOf(374), "Zehn und mehrGrad");
}

TEST_F(MessagesTest, ComposedTextSurvivesTheNextCompositionAndCopies)
{
    C_message *first = new C_message(1, 33, 1, 963, 0);
    C_message copy(*first);
    C_message assigned;
    assigned = *first;
    C_message second(2, "neu", 0);
    EXPECT_STREQ(first->getText(), "Schriftneigung in Grad");
    delete first;
    EXPECT_STREQ(copy.getText(), "Schriftneigung in Grad");
    EXPECT_STREQ(assigned.getText(), "Schriftneigung in Grad");
    EXPECT_EQ(textOf(374), "neu");
    EXPECT_STREQ(second.getText(), "neu");
}

TEST_F(MessagesTest, CompositionWithANumberOutsideTheCatalogueIsNull)
{
    C_message bad(1, 10, 1, 2000, 2, "nie", 0);
    EXPECT_EQ(bad.getText(), nullptr);
    EXPECT_EQ(textOf(374), "");
    EXPECT_STREQ(C_message(0).getText(), "ohne Nummer");
}

TEST_F(MessagesTest, MessageFromAStringUsesItAndTextMessageOwnsACopy)
{
    C_string s = "Hinweis";
    C_message over(s);
    EXPECT_EQ(over.getText(), s.data());

    std::string buffer = "Befehl";
    C_text_message owning(buffer.c_str());
    C_message copy = owning;
    buffer[0] = 'X';
    EXPECT_STREQ(owning.getText(), "Befehl");
    EXPECT_STREQ(copy.getText(), "Befehl");
    EXPECT_NE(copy.getText(), owning.getText());
}

TEST_F(MessagesTest, HelpTextsWithinCapacityElseQuestionMark)
{
    struct Case
    {
        int index;
        int number;
        const char *text;
    };
    const Case cases[] = {
        {4, 3, "Drei"}, {4, 24, "letzte"}, {4, 25, "?"},   // capacity 25
        {4, 5, "?"},                                       // unset
        {4, -1, "?"},   {31, 150, "?"},                    // outside
        {0, 0, "?"},                                       // help_10 is missing: no error
        {32, 0, "?"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(C_help_msg(c.index, c.number).getText(), c.text)
            << c.index << " " << c.number;
}

TEST_F(MessagesTest, MessageBoxesFollowShowDialogsPromptsAndQuestionsDoNot)
{
    C_scripted_shell shell;
    C_message::showDialogs = 0;
    C_message(10).show();
    C_message(10).showLong();
    C_message(10).showPrompt();
    shell.yes();
    EXPECT_TRUE(C_message(10).askYesNo());
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(shell.prompts, std::vector<std::string>{"Zehn"});
    EXPECT_EQ(shell.promptClears, 1);

    C_message::showDialogs = 1;
    C_message(10).show();
    C_message(7).showLong();
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Zehn", "Sieben"}));
    EXPECT_EQ(shell.longForms, (std::vector<bool>{false, true}));
}

TEST_F(MessagesTest, YesNoQuestionsTellTheirDefaultButton)
{
    C_scripted_shell shell;
    shell.no();
    shell.yes();
    EXPECT_FALSE(C_message(10).askYesNo());
    EXPECT_TRUE(C_message(10).askYesNoDefaultYes());
    EXPECT_EQ(shell.yesNoDefaults, (std::vector<bool>{false, true}));
}

TEST_F(MessagesTest, AskTextAndInputTextResults)
{
    enum Step { Same, Empty, Cancel, Other };
    struct Case
    {
        Step step;
        int askResult;
        const char *askString;
        int inputResult;
        const char *inputString;
    };
    const Case cases[] = {
        {Same, 0, "abc", 0, "abc"},
        {Empty, 0, "abc", 1, "abc"},
        {Cancel, C_message::answerCancelled, "abc", 2, "abc"},
        {Other, 1, "xyz", 0, "xyz"},
    };
    for (const Case &c : cases) {
        C_scripted_shell shell;
        for (int round = 0; round < 2; ++round) {
            if (c.step == Cancel)
                shell.cancel();
            else
                shell.answer(c.step == Same ? "abc" : c.step == Empty ? "" : "xyz");
        }
        C_string asked = "abc";
        C_string input = "abc";
        EXPECT_EQ(C_message(10).askText(asked), c.askResult) << c.step;
        EXPECT_EQ(asked, c.askString) << c.step;
        EXPECT_EQ(C_message(10).inputText(input), c.inputResult) << c.step;
        EXPECT_EQ(input, c.inputString) << c.step;
        EXPECT_EQ(shell.questions, (std::vector<std::string>{"Zehn:", "Zehn: "}));
        EXPECT_EQ(shell.defaults, (std::vector<std::string>{"abc", "abc"}));
    }
}

TEST_F(MessagesTest, AskIntConvertsOnlyAChangedAnswer)
{
    C_scripted_shell shell;
    int value = 5;
    shell.answer("42");
    EXPECT_EQ(C_message(10).askInt(value), 1);
    EXPECT_EQ(value, 42);
    shell.answer("42");
    shell.cancel();
    EXPECT_EQ(C_message(10).askInt(value), 0);
    EXPECT_EQ(C_message(10).askInt(value), C_message::answerCancelled);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"5", "42", "42"}));
}

TEST_F(MessagesTest, AskIntRefusesAnAnswerBeyondTheRangeOfIntAndAsksAgain)
{
    C_scripted_shell shell;
    int value = 5;
    shell.answer("2147483648");
    shell.answer("-99999999999999999999");
    shell.answer("2147483647");
    EXPECT_EQ(C_message(10).askInt(value), 1);
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"5", "5", "5"}));

    // Giving up keeps the value.
    shell.answer("-2147483649");
    shell.cancel();
    EXPECT_EQ(C_message(10).askInt(value), C_message::answerCancelled);
    EXPECT_EQ(value, 2147483647);
}

TEST_F(MessagesTest, NumericPromptsWriteTheDefaultAndTakeADecimalComma)
{
    settings().getDimStyle()->decimals = 128 | 3;   // the switch bit is not a decimal
    C_scripted_shell shell;
    double d = 2.5;
    shell.answer("1,5");
    EXPECT_EQ(C_message(64).askDouble(d), 1);
    EXPECT_DOUBLE_EQ(d, 1.5);

    double scaled = 1.25;
    shell.answer("5");
    EXPECT_EQ(C_message(64).askDoubleScaled(scaled, 2.0), 1);
    EXPECT_DOUBLE_EQ(scaled, 2.5);

    double fixed = 1.0 / 3.0;
    shell.answer("0.333300");
    EXPECT_EQ(C_message(64).askDoubleDecimals(fixed, 6), 1);
    EXPECT_DOUBLE_EQ(fixed, 0.3333);

    float f = 0.5f;
    shell.answer("0,75");
    EXPECT_EQ(C_message(64).askFloat(f), 1);
    EXPECT_EQ(f, 0.75f);

    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"2.500", "2.500", "0.333333", "0.500"}));
    EXPECT_EQ(shell.questions[0], "Texth\xF6he:");
    EXPECT_TRUE(shell.keyBoxes.empty());
}

TEST_F(MessagesTest, NumericPromptKeepsTheValueOnUnchangedCancelledOrWrongAnswers)
{
    C_scripted_shell shell;
    double d = 2.5;
    shell.answer("2.50");
    shell.cancel();
    shell.answer("zwei");
    shell.answer("cbrt(-8) + y");   // two errors; a value that is not finite never gets in
    EXPECT_EQ(C_message(64).askDouble(d), 0);
    EXPECT_EQ(C_message(64).askDouble(d), C_message::answerCancelled);
    EXPECT_EQ(C_message(64).askDouble(d), C_message::answerRejected);
    EXPECT_EQ(C_message(64).askDouble(d), C_message::answerRejected);
    EXPECT_EQ(d, 2.5);
    ASSERT_EQ(shell.keyBoxes.size(), 2u);
    EXPECT_EQ(shell.keyBoxes[0].text, "zwei\n   ^\nVariable nicht gefunden\n");
    EXPECT_EQ(shell.keyBoxes[0].x, 500);
    EXPECT_EQ(shell.keyBoxes[0].height, 80);
    EXPECT_EQ(shell.keyBoxes[1].height, 160);
}

TEST_F(MessagesTest, NumericPromptsEvaluateAFormulaWithADecimalComma)
{
    C_scripted_shell shell;
    double d = 2.5;
    shell.answer("1,5*2");
    EXPECT_EQ(C_message(64).askDouble(d), 1);
    EXPECT_DOUBLE_EQ(d, 3.0);
    shell.answer("r = 0,5; 2*pi*r");
    EXPECT_EQ(C_message(64).askDoubleNamed("Umfang", d), 1);
    EXPECT_DOUBLE_EQ(d, 3.141592653589793);
    shell.answer("1,5 > 1 ? 4 : 5");
    EXPECT_EQ(C_message(10).askNumberFromKey(d, '1'), 1);
    EXPECT_DOUBLE_EQ(d, 4.0);
    EXPECT_TRUE(shell.keyBoxes.empty());
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MessagesTest, AskDoubleNamedEvaluatesEveryAcceptedAnswer)
{
    C_scripted_shell shell;
    double d = 1.5;
    shell.answer("1.500000");   // unchanged, still taken
    EXPECT_EQ(C_message(64).askDoubleNamed("Breite", d), 1);
    EXPECT_EQ(d, 1.5);
    shell.answer("2,25");
    EXPECT_EQ(C_message(64).askDoubleNamed("Breite", d), 1);
    EXPECT_EQ(d, 2.25);
    shell.answer("");
    shell.cancel();
    shell.answer("x");
    EXPECT_EQ(C_message(64).askDoubleNamed("Breite", d), 0);
    EXPECT_EQ(C_message(64).askDoubleNamed("Breite", d), 0);
    EXPECT_EQ(C_message(64).askDoubleNamed("Breite", d), 0);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(shell.questions[0], "Breite  Texth\xF6he: ");
    EXPECT_EQ(shell.defaults[0], "1.500000");
    ASSERT_EQ(shell.keyBoxes.size(), 1u);
    EXPECT_EQ(shell.keyBoxes[0].x, 300);
}

TEST_F(MessagesTest, AskNumberFromKeyStartsWithTheTypedCharacter)
{
    C_scripted_shell shell;
    double d = 9.0;
    EXPECT_EQ(C_message(10).askNumberFromKey(d, 13), 1);
    EXPECT_EQ(C_message(10).askNumberFromKey(d, 10), 1);
    EXPECT_TRUE(shell.questions.empty());

    shell.answer("4,5");
    EXPECT_EQ(C_message(10).askNumberFromKey(d, '4'), 1);
    EXPECT_EQ(d, 4.5);
    shell.cancel();
    shell.answer("4+x");
    EXPECT_EQ(C_message(10).askNumberFromKey(d, '4'), C_message::answerCancelled);
    EXPECT_EQ(C_message(10).askNumberFromKey(d, '4'), C_message::answerRejected);
    EXPECT_EQ(d, 4.5);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"Zehn", "Zehn", "Zehn"}));
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{"4", "4", "4"}));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"4+x\n  ^\nVariable nicht gefunden\n"});
    EXPECT_EQ(shell.longForms, std::vector<bool>{true});
}

// The letter that chose a coordinate may lead the answer to it: it is read past, alone it asks
// again without a message, and another letter or a longer name stays part of the formula.
TEST_F(MessagesTest, AskNumberFromKeyReadsPastTheLetterThatNamesTheValue)
{
    struct Case
    {
        const char *answer;
        int result;
        double value;
        bool errorShown;
    };
    const Case cases[] = {
        {"Y", C_message::answerRejected, 9.0, false},
        {" y  ", C_message::answerRejected, 9.0, false},
        {"Y90", 1, 90.0, false},
        {"y 2*22,5", 1, 45.0, false},
        {"X90", C_message::answerRejected, 9.0, true},
        {"Yb+1", C_message::answerRejected, 9.0, true},
    };
    for (const Case &c : cases) {
        C_scripted_shell shell;
        double d = 9.0;
        shell.answer(c.answer);
        EXPECT_EQ(C_message(10).askNumberFromKey(d, '9', 'Y'), c.result) << c.answer;
        EXPECT_EQ(d, c.value) << c.answer;
        EXPECT_EQ(shell.messages.size(), c.errorShown ? 1u : 0u) << c.answer;
    }
}

} // namespace
