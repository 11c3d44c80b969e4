/*
 * Checks how library lines are split and chosen, and how the shared profile object loads files,
 * takes menu codes, snaps directions and works on selected elements. The first tests call free
 * functions on plain text; the ProfileTest ones send codes through execute() and then look at the
 * getters, the settings, the database and the messages gathered by the fixture's shell. Loading
 * brings in the header values, while a line for the requested kind and size is looked for later,
 * by checkStraight, checkProfile or a build. The object keeps its state between calls, so the
 * steps inside such a test build on each other and their order matters.
 */
#include "modules/strands/profile.h"

#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "profile_fixture.h"
#include "support/point_checks.h"
#include "support/recording_view_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

using std::numbers::pi;

// An empty optional becomes "none", so refused and accepted lines can be compared as text in one
// table. No sample line may therefore use "none" as its designation.
std::string designationOf(const std::optional<C_profile_line> &line)
{
    return line ? line->designation.c_str() : "none";
}

// A straight line needs kind, size, width and designation; a bend line has the radius before the
// designation and so needs five fields. Four fields are enough for one and too few for the other.
TEST(ProfileLines, DataLinesSplitAtBarsAndRefuseWhatCannotMakeAPiece)
{
    struct Case
    {
        const char *line;
        T_profile_file file;
        const char *designation;
    };
    // Empty fields are skipped, so the second row reads as 50, 100, 12, Flat, and what follows the
    // designation is dropped, like the line end in the first row. The row with width 30 and radius
    // 15 sits right on the limit, since 15 is not above 30 / 2.
    const Case cases[] = {
        {"50|100|12|Flat 100\r\n", T_profile_file::straight, "Flat 100"},
        {"50||100|||12|Flat|rest", T_profile_file::straight, "Flat"},
        {"50|100|10|15|Bend %d - Flat", T_profile_file::bend, "Bend %d - Flat"},
        {"50|100|12", T_profile_file::straight, "none"},
        {"50|100|10|Flat", T_profile_file::bend, "none"},
        {"#50|100|12|comment", T_profile_file::straight, "none"},
        {"#!NAME=X", T_profile_file::straight, "none"},
        {"50|100|0|no width", T_profile_file::straight, "none"},
        {"50|100|inf|endless", T_profile_file::straight, "none"},
        {"50|100|nan|not a number", T_profile_file::straight, "none"},
        // a radius not above half the width turns the inner side inside out
        {"50|100|30|15|too tight", T_profile_file::bend, "none"},
        {"50|100|10|1e999|endless", T_profile_file::bend, "none"},
        {"50|100|1e7|beyond a kilometre", T_profile_file::straight, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(designationOf(readProfileLine(c.line, c.file)), c.designation);
    }
}

// Lines are tried in file order. A positive size serves each request that is not above it, size 0
// serves any request of its kind, and a negative size serves only the request equal to it.
TEST(ProfileLines, FirstLineOfTheKindWhoseSizeServesTheRequestWins)
{
    const char *text = "40|0|5|other kind\n"
                       "50|-3|5|exact minus 3\n"
                       "50|80|10|size 80\n"
                       "50|100|10|size 100\n"
                       "50|120|10|size 120\n"
                       "51|0|5|any size of 51\n";
    struct Case
    {
        int kind, size;
        const char *designation;
    };
    // For kind 50, a request of 90 passes -3 and 80 and stops at 100. A request of -4 does not
    // equal -3, but it is not above 80, so the 80 line serves it. 121 is above the largest size
    // and finds nothing.
    const Case cases[] = {
        {50, 90, "size 100"}, {50, 80, "size 80"}, {50, 1, "size 80"},
        {50, -3, "exact minus 3"}, {50, -4, "size 80"}, {50, 121, "none"},
        {51, 999, "any size of 51"}, {40, -7, "other kind"}, {52, 100, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.size));
        EXPECT_EQ(designationOf(chooseProfileLine(text, T_profile_file::straight, c.kind, c.size)),
                  c.designation);
    }
}

TEST(ProfileLines, BendDesignationTakesTheDegreesAtItsFirstPlace)
{
    // Only the first %d is replaced. Other percent signs stay as plain text, so a designation from
    // a file is not used as a printf format.
    EXPECT_STREQ(bendDesignation("Bend %d - Flat", 90).c_str(), "Bend 90 - Flat");
    EXPECT_STREQ(bendDesignation("%s %d %d %n", 45).c_str(), "%s 45 %d %n");
    EXPECT_STREQ(bendDesignation("no place", 45).c_str(), "no place");
    // The place for the degrees goes together with the " - " behind it. Without that separator the
    // text stays whole.
    EXPECT_STREQ(designationWithoutAngle("Bend %d - Flat").c_str(), "Bend Flat");
    EXPECT_STREQ(designationWithoutAngle("Bend %d").c_str(), "Bend %d");
}

TEST_F(ProfileTest, LoadTakesTheHeadersAndTheCheckTheMatchingLine)
{
    loadLibrary();
    C_profile &p = profile();
    EXPECT_STREQ(p.getStraightRecord().name.c_str(), "FLAT");
    EXPECT_STREQ(p.getBendRecord().name.c_str(), "FLAT_BEND");
    EXPECT_STREQ(p.getStrandName().c_str(), "STRAND");
    EXPECT_STREQ(p.getStrandTag().c_str(), "1 1 Strand");
    // State 1 stands after a load and again after a new size, before a check has picked the line;
    // a search without a result leaves -1.
    EXPECT_EQ(p.getStraightState(), 1);

    ASSERT_EQ(p.checkStraight(0), 0);
    ASSERT_EQ(p.checkProfile(0), 0);
    EXPECT_DOUBLE_EQ(p.getStraightRecord().width, 12);
    EXPECT_STREQ(p.getStraightRecord().designation.c_str(), "Flat 100");
    EXPECT_DOUBLE_EQ(p.getBendRecord().radius, 15);
    EXPECT_TRUE(shell.messages.empty());

    // A size between two lines takes the next larger one and says so.
    EXPECT_EQ(p.execute(1, "90"), 0);
    EXPECT_EQ(p.getStraightState(), 1);
    EXPECT_EQ(p.checkStraight(0), 0);
    EXPECT_EQ(p.checkProfile(0), 0);
    // The request of 90 is served by the 100 line in both files. The bend's text has lost its "%d
    // - ", the form designationWithoutAngle gives.
    EXPECT_EQ(shell.messages,
              (std::vector<std::string>{"substitute Flat 100", "substitute Bend Flat 100"}));

    // No line serves: the check fails with the file's path, and so does every later build.
    shell.messages.clear();
    // This changes the kind, not the size: the straight file has lines of kind 50 only, so kind 7
    // finds none. A size of 7 would have been served by the 80 line.
    EXPECT_EQ(p.execute(150, "7"), 0);
    EXPECT_EQ(p.checkStraight(0), -1);
    EXPECT_EQ(p.getStraightState(), -1);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "no line in " + (root / "lib" / "alp" / "straight").string());
}

TEST_F(ProfileTest, LoadFailuresAreReportedAndTheOtherFileStillLoads)
{
    C_profile &p = profile();
    EXPECT_EQ(p.execute(200, "missing"), 1);
    EXPECT_EQ(p.execute(300, "bend"), 0);
    // The straight name stands before the bar and the bend name after it. The result is 1 because
    // of the bend, yet the straight file is taken in, as its name FLAT shows below.
    EXPECT_EQ(p.execute(250, "straight|missing"), 1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"profile missing not found",
                                                        "profile missing not found"}));
    EXPECT_STREQ(p.getStraightRecord().name.c_str(), "FLAT");
    // Menu texts that are null are refused, not read.
    EXPECT_EQ(p.execute(200, nullptr), 1);
    EXPECT_EQ(p.execute(300, nullptr), 1);
    EXPECT_EQ(p.execute(0, nullptr), 0);
}

// The file is found and its header can be read, so the load gives 0 in silence. The lack of a data
// line shows when buildStraight needs a width: it then gives one message and returns null.
TEST_F(ProfileTest, AFileWithoutDataFailsAtItsFirstBuildNotAtItsLoad)
{
    writeProfile("empty", "#!NAME=EMPTY\n# nothing but comments\n");
    C_profile &p = profile();
    EXPECT_EQ(p.execute(200, "empty"), 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(p.buildStraight({0, 0}, {10, 0}, 0), nullptr);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(ProfileTest, AnUnreadableFileIsReportedByRealBuildsOnlyAndRetriedByThem)
{
    loadLibrary();
    C_profile &p = profile();
    const std::filesystem::path file = root / "lib" / "alp" / "straight";
    // The file goes away after the load, because a load without it would report it as not found
    // (923). This way the later reading fails and gives 419 instead.
    std::filesystem::rename(file, root / "away");
    p.execute(1, "100");

    EXPECT_EQ(p.checkStraight(1), -1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"profile unreadable"}));
    // A failed reading does not leave old values behind: the designation becomes "ungueltig" and
    // the strand's name is emptied.
    EXPECT_STREQ(p.getStraightRecord().designation.c_str(), "ungueltig");
    EXPECT_STREQ(p.getStrandName().c_str(), "");
    // The failure is remembered, so a second check with 1 fails again without repeating the
    // message.
    EXPECT_EQ(p.checkStraight(1), -1);
    EXPECT_EQ(shell.messages.size(), 1u);

    std::filesystem::rename(root / "away", file);
    // Even with the file back in place, a check with 1 does not try again. Only the check with 0
    // reads the file anew and clears the failure.
    EXPECT_EQ(p.checkStraight(1), -1);
    EXPECT_EQ(p.checkStraight(0), 0);
    EXPECT_STREQ(p.getStraightRecord().designation.c_str(), "Flat 100");
}

// Each file is read again for a new drawing scale, not only the one checked first.
TEST_F(ProfileTest, AScaleChangeRereadsBothFilesAtTheirNextCheck)
{
    loadLibrary();
    C_profile &p = profile();
    ASSERT_EQ(p.checkStraight(0), 0);
    ASSERT_EQ(p.checkProfile(0), 0);
    settings().setScale(2.0);
    ASSERT_EQ(p.checkStraight(0), 0);
    ASSERT_EQ(p.checkProfile(0), 0);
    // Sizes in the file are real ones and the record holds them divided by the scale: 12 / 2 = 6
    // for the straight width, 10 / 2 = 5 and 15 / 2 = 7.5 for the bend.
    EXPECT_DOUBLE_EQ(p.getStraightRecord().width, 6);
    EXPECT_DOUBLE_EQ(p.getBendRecord().width, 5);
    EXPECT_DOUBLE_EQ(p.getBendRecord().radius, 7.5);
}

TEST_F(ProfileTest, HeaderLinesSetTheCurrentAttributesWithinTheirRanges)
{
    writeProfile("attributes", "#!PEN=7\n#!LAYER=12\n#!COLOR=300\n");
    // Pen 16 and layer 200 lie outside their ranges, so the lines are passed over and the 7 and 12
    // of the first file stay. The strand's name is taken from this bend file all the same.
    writeProfile("beyond", "#!PEN=16\n#!LAYER=200\n#!STRANG=OTHER\n");
    C_profile &p = profile();
    C_recording_view_hooks hooks;
    ASSERT_EQ(p.execute(200, "attributes"), 0);
    // The three attribute lines lead to a single call to the view, the one that carries pen 7.
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"entryState 10 7 arg"});
    EXPECT_EQ(settings().getCurrentPen(), 7);
    EXPECT_EQ(settings().getWritingLayer(), 12);
    EXPECT_EQ(settings().getFillColor(), 300);
    ASSERT_EQ(p.execute(300, "beyond"), 0);
    EXPECT_EQ(settings().getCurrentPen(), 7);
    EXPECT_EQ(settings().getWritingLayer(), 12);
    EXPECT_STREQ(p.getStrandName().c_str(), "OTHER");
    // Loading a straight file starts the strand's name afresh.
    ASSERT_EQ(p.execute(200, "attributes"), 0);
    EXPECT_STREQ(p.getStrandName().c_str(), "");
}

TEST_F(ProfileTest, MenuCodesSetTheOptions)
{
    C_profile &p = profile();
    struct Case
    {
        int code;
        const char *text;
        int result;
        short centreLine;
        int steps, options;
    };
    // The rows run in order on one object, each starting from what the row before left. Code 0
    // switches the centre line on with "1", over with "2" and off with "0"; other text changes
    // nothing. A refused step count returns 211 and keeps the 24. Code 600 rules bit 1 of the
    // options and 602 bit 2, so 0, 2, 3, 1 follow from the starting value of 1.
    const Case cases[] = {
        {0, "1", 0, 1, 12, 1},   {0, "2", 0, 0, 12, 1},   {0, "2", 0, 1, 12, 1},
        {0, "x", 0, 1, 12, 1},   {0, "0", 0, 0, 12, 1},   {450, "24", 0, 0, 24, 1},
        {400, "0", 211, 0, 24, 1}, {400, "-5", 211, 0, 24, 1}, {400, "99999", 211, 0, 24, 1},
        {600, "0", 0, 0, 24, 0}, {602, "1", 0, 0, 24, 2},  {600, "1", 0, 0, 24, 3},
        {602, "0", 0, 0, 24, 1}, {550, "1", 0, 0, 24, 1},  {700, "1", 0, 0, 24, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
        EXPECT_EQ(p.execute(c.code, c.text), c.result);
        EXPECT_EQ(p.getCentreLineOn(), c.centreLine);
        EXPECT_EQ(p.getAngleSteps(), c.steps);
        EXPECT_EQ(p.getOptions(), c.options);
    }
    EXPECT_EQ(p.execute(42, "90"), 0);
    EXPECT_EQ(p.getProfileSize(), 90);
    EXPECT_EQ(p.execute(100, "60"), 0);
    EXPECT_EQ(p.getProfileKind(), 60);
}

TEST_F(ProfileTest, TheSelectionBecomesOneStrandGroupWithTheStrandsNameAndTag)
{
    loadLibrary();
    auto *first = new CLINE(C_point(0, 0), C_point(10, 0));
    auto *second = new CLINE(C_point(10, 0), C_point(10, 10));
    database->add(first);
    database->add(second);
    database->addToTmpList(first);
    database->addToTmpList(second);
    // Code 603 works on the temporary list, which is the selection, and moves both lines out of
    // the root group into a new one.
    EXPECT_EQ(profile().execute(603, nullptr), 0);
    C_group *group = first->getGroup();
    ASSERT_NE(group, database->getRootGroup());
    EXPECT_EQ(second->getGroup(), group);
    EXPECT_STREQ(group->getNameText(), "STRAND");
    EXPECT_STREQ(group->getTag("ST").c_str(), "1 1 Strand");

    C_group *strand = profile().newStrandGroup();
    ASSERT_NE(strand, nullptr);
    EXPECT_STREQ(strand->getNameText(), "STRAND");
    // The group was not added to the drawing, so the caller has to delete it.
    delete strand;
    // Clearing option bit 1 makes newStrandGroup return null, so callers must be ready for that.
    profile().execute(600, "0");
    EXPECT_EQ(profile().newStrandGroup(), nullptr);
}

TEST_F(ProfileTest, TheStrandLengthsOfTheSelectionAreSummedOrTheirAbsenceSaid)
{
    EXPECT_EQ(profile().execute(601, nullptr), 0);
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    database->add(line);
    database->addToTmpList(line);
    EXPECT_EQ(profile().execute(601, nullptr), 0);
    auto *piece = new C_group;
    piece->setTag("ST.LAENGE", "     12.50");
    database->add(piece);
    database->addToTmpList(piece);
    EXPECT_EQ(profile().execute(601, nullptr), 0);
    // The plain line carries no length tag and is not counted. The tag's leading blanks are gone
    // in the sum, and none of the three outcomes changes the result of 0.
    EXPECT_EQ(shell.messages,
              (std::vector<std::string>{"nothing selected", "no strand piece", "sum 12.50 of 1 and 0"}));
}

// Twelve steps make a half turn, so one step is 15 degrees. With a rotation of 10, the direction
// 31 lies 21 degrees off, which is 1.4 steps; it rounds to 1 and gives 10 + 15 = 25. Half steps
// round away from zero, so 7.5 becomes 15 and -7.5 becomes -15.
TEST_F(ProfileTest, DirectionsSnapToTheAngleStepsAboutTheRotationAndKeepTheirDistance)
{
    const C_profile &p = profile();
    const C_point base(3, 4);
    auto at = [&base](double degrees) { return C_point().setPolar(base, 20, degrees * pi / 180); };
    struct Case
    {
        bool rotated;
        double rotation, from, to;
    };
    const Case cases[] = {
        {false, 0, 40, 40}, {true, 0, 40, 45},  {true, 0, 35, 30},   {true, 0, -40, -45},
        {true, 0, 7.5, 15}, {true, 0, -7.5, -15}, {true, 0, 179, 180}, {true, 10, 40, 40},
        {true, 10, 31, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A rotation of 0 is not the same as none: 40 snaps to 45 with the first and stays 40 with
        // the second.
        if (c.rotated)
            settings().setCoordRotation(c.rotation * pi / 180);
        else
            settings().clearCoordRotation();
        expectNear(p.snapAngle(base, at(c.from)), at(c.to), "", 1e-9);
    }
    settings().clearCoordRotation();
    // Whole turns have to come off before counting, as 1e300 gives far more steps than an integer
    // holds. NaN has no direction and counts as 0 steps.
    EXPECT_EQ(p.roundSteps(1e300), p.roundSteps(std::fmod(1e300, 2 * pi)));
    EXPECT_EQ(p.roundSteps(NAN), 0);
    EXPECT_EQ(p.roundSteps(-pi), -12);
    EXPECT_EQ(p.roundSteps(0), 0);
}

} // namespace
