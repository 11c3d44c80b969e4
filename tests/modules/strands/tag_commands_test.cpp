/*
 * Runs the tag commands 173, 234 and 237 and the stretches 235 and 236 the way a user would:
 * pieces go into a drawing, a command is started through the controller, and clicks at drawing
 * coordinates pick the pieces. The outcome is read back from what the shell recorded (messages,
 * prompts, questions) and from the length tags of the pieces. Tests that pick a piece by a click
 * close the groups first, since the tags sit on the group and not on its outline lines.
 */
#include "modules/strands/tag_commands.h"

#include "support/command_run.h"
#include "database/plane.h"
#include "settings/settings.h"
#include "support/strand_pieces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TagCommandsTest : public ExactClickRunTest
{
protected:
    TagCommandsTest()
        : ExactClickRunTest({20, 23, 122, 123, 124, 125, 142, 143, 489, 791, 800, 917, 918, 920,
                             925, 926, 927, 928})
    {
        // The other texts show as m and their number; 918 needs a real pattern, because the sum
        // tests have to see the total and the two counts that fill its three %s.
        catalogueTexts[918] = "Summe %s, %s gerade, %s Biegungen";
    }

    template <class Element> Element *add(Element *element)
    {
        database->add(element);
        return element;
    }
    void startWith(int command, const char *text)
    {
        // The launch text is what 173 takes as the tag name; 234 and 237 are started with an empty
        // one.
        ASSERT_EQ(controller->call(20, command, text), 0);
    }
    static std::string tagOf(C_geometric *element, const char *name)
    {
        return element->getTag(C_string(name)).c_str();
    }
    // The distance of the piece's ends, from its outline.
    static double measured(C_geometric *piece)
    {
        // The length comes from the outline alone, so it can be held against the tag without
        // relying on it.
        C_point nearEnd, farEnd;
        EXPECT_EQ(getStraightPieceEnds(nearEnd, farEnd, C_point(0, 0), piece), 1);
        return nearEnd.distance(farEnd);
    }
    // A window stretch (235) or a fence stretch (236) of what lies in the box from (x1, y1) to
    // (x2, y2), moving it by d.
    void stretch(int command, double x1, double y1, double x2, double y2, C_point d)
    {
        start(command);
        click(x1, y1);
        // The window takes two opposite corners, the fence all four in turn, the last with the
        // right button to end it. Both then wait in state 2 for the two points of the
        // displacement.
        if (command == 236) {
            click(x2, y1);
            click(x2, y2);
            click(x1, y2, rightButton);
        } else {
            click(x2, y2);
        }
        EXPECT_EQ(state(), 2);
        // Only the difference of the two clicks counts, so the base point can lie far from the
        // pieces.
        click(500, 500);
        click(500 + d.x, 500 + d.y);
        EXPECT_EQ(state(), 0);
    }
};

TEST_F(TagCommandsTest, ShowTagShowsTheTagNamedByTheLaunchTextAndRepeats)
{
    C_group *piece = add(newStraightPiece({0, 0}, {100, 0}, 10));
    piece->setTag(C_string("LANG"), C_string(std::string(150, 'x').c_str()));
    database->setGroupsClosed();
    const std::string longName(300, 'N');
    struct Case
    {
        std::string launchText;
        std::string shown;
    };
    // The value is cut to 100 characters, the name is not. An empty name lists all tags as one
    // value, joined by \x06, and the cut falls on the whole list: 20 characters for ST.LAENGE= and
    // its length, 1 separator and 5 for LANG= leave room for 74 of the 150 letters.
    const Case cases[] = {
        {"ST.LAENGE", "Tag ST.LAENGE=\"    100.00\""},
        {"ST.B_LAENGE", "Tag ST.B_LAENGE=\"\""},
        {"LANG", "Tag LANG=\"" + std::string(100, 'x') + "\""},
        {"", "Tag =\"ST.LAENGE=    100.00\x06LANG=" + std::string(74, 'x') + "\""},
        {longName, "Tag " + longName + "=\"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.launchText);
        shell.messages.clear();
        startWith(173, c.launchText.c_str());
        // (50, 5) lies on the upper outline line and (0, 0) on the near cap; the second click
        // shows the tag again without a new start.
        click(50, 5);
        click(0, 0);
        EXPECT_EQ(shell.messages, (Texts{c.shown, c.shown}));
        EXPECT_EQ(shell.prompts.back(), "m20");
    }
}

TEST_F(TagCommandsTest, SumOfAGroupCountsItsStraightPiecesAndBends)
{
    // 100.00 and 25.50 straight and 23.56 for the bend (15 times 1.5707963) make the 149.06
    // expected below.
    add(groupOfMembers({newStraightPiece({0, 0}, {100, 0}, 10),
                                          newStraightPiece({0, 40}, {0, 65.5}, 10),
                                          newBend({50, 50}, 15, 1.5707963, "     23.56")}));
    add(groupOfMembers({new CLINE({0, 200}, {50, 200})}));
    C_element_list border;
    border.append(new CLINE({0, 300}, {50, 300}));
    add(new C_plane(border));
    border.clear();
    database->setGroupsClosed();
    startWith(234, "");
    click(50, 5);
    EXPECT_EQ(shell.messages, Texts{"Summe 149.06, 2 gerade, 1 Biegungen"});
    EXPECT_EQ(shell.prompts.back(), "m917");

    shell.messages.clear();
    click(25, 200);
    click(25, 300);
    EXPECT_EQ(shell.messages, (Texts{"m920", "m920"})) << "a group without pieces, no group";
}

// The lengths the sum shows follow the stretched geometry, at every drawing scale, whether the
// window or the fence took the pieces: each piece's tag is its new length times the scale.
TEST_F(TagCommandsTest, StretchedStrandsSumToTheirNewGeometry)
{
    struct Case
    {
        const char *name;
        int command;
        double scale;
        C_point displacement;
        const char *sum;
    };
    // The stretched box holds only the far end of the first piece, so the second stays 50 long.
    // Shortened by 40 at scale 2 the sum is (60 + 50) * 2 = 220. Moved by (-70, 40) the end lands
    // on (30, 40), 50 from the start, and at scale 0.5 the sum is (50 + 50) * 0.5 = 50.
    const Case cases[] = {
        {"window, longer", 235, 1.0, {30, 0}, "Summe 180.00, 2 gerade, 0 Biegungen"},
        {"window, shorter at 1:2", 235, 2.0, {-40, 0}, "Summe 220.00, 2 gerade, 0 Biegungen"},
        {"window, turned at 1:0.5", 235, 0.5, {-70, 40}, "Summe 50.00, 2 gerade, 0 Biegungen"},
        {"fence, longer at 1:2", 236, 2.0, {30, 0}, "Summe 360.00, 2 gerade, 0 Biegungen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        settings().setScale(c.scale);
        C_group *first = newStraightPiece({0, 0}, {100, 0}, 10, c.scale);
        C_group *second = newStraightPiece({200, 0}, {250, 0}, 10, c.scale);
        add(groupOfMembers({first, second}));
        shell.messages.clear();
        stretch(c.command, 90, -10, 110, 10, c.displacement);
        EXPECT_EQ(shell.messages, Texts{});
        EXPECT_EQ(tagOf(first, straightLengthTag),
                  strandLengthText(measured(first) * c.scale).c_str());
        EXPECT_EQ(tagOf(second, straightLengthTag), strandLengthText(50 * c.scale).c_str());

        database->setGroupsClosed();
        startWith(234, "");
        // No row moves the near cap at x = 0, so this click finds the group even when the first
        // piece has turned.
        click(0, 2.5);
        EXPECT_EQ(shell.messages, Texts{c.sum});
        // substr(6) skips "Summe " and atof stops at the comma, which leaves the total to compare
        // with the outlines.
        EXPECT_NEAR((measured(first) + measured(second)) * c.scale,
                    std::atof(std::string(c.sum).substr(6).c_str()), 1e-9);
    }
}

TEST_F(TagCommandsTest, StretchWithoutAStrandPieceStretchesNothing)
{
    // Both elements reach into the box, but neither is a straight strand piece, so the two
    // displacement clicks after the message must change nothing.
    add(new CLINE({0, 0}, {100, 0}));
    C_group *bend = add(newBend({300, 0}, 20, 1.0, "10"));
    for (int command : {235, 236}) {
        SCOPED_TRACE(command);
        shell.messages.clear();
        start(command);
        click(90, -10);
        if (command == 236) {
            click(340, -10);
            click(340, 30);
            click(90, 30, rightButton);
        } else {
            click(340, 30);
        }
        click(100, 0);
        click(130, 0);
        EXPECT_EQ(shell.messages, Texts{"m925"});
        EXPECT_EQ(lines().front(), "0 0 100 0");
        EXPECT_EQ(tagOf(bend, bendLengthTag), "10");
    }
}

// A window over one corner of a piece's outline leaves its caps unequal: its ends are lost and
// its length stays, while the other piece in the window is measured all the same.
TEST_F(TagCommandsTest, PieceWithLostEndsKeepsItsLengthAndTheOthersAreMeasured)
{
    C_group *bent = add(newStraightPiece({0, 0}, {100, 0}, 10));
    C_group *whole = add(newStraightPiece({0, 20}, {100, 20}, 10));
    // The window holds the far end of the lower piece, but only the upper corner of the other.
    start(235);
    // With y from 3 to 26 the corner (100, 5) of bent is inside and (100, -5) outside, while both
    // far corners of whole, (100, 15) and (100, 25), are inside.
    click(95, 3);
    click(105, 26);
    click(100, 20);
    click(120, 20);
    EXPECT_EQ(shell.messages, Texts{"m928"});
    EXPECT_EQ(tagOf(bent, straightLengthTag), "    100.00");
    EXPECT_EQ(tagOf(whole, straightLengthTag), "    120.00");
    EXPECT_EQ(state(), 0);
}

TEST_F(TagCommandsTest, EditLengthChangesTheBendsBlankOrTheStraightLength)
{
    struct Case
    {
        const char *name;
        bool bend;
        std::string answer; // "-": cancelled
        std::string lengthAfter;
        Texts questions, defaults, messages;
    };
    // 50 characters are accepted; 51 are refused with the limit in the message, and the old length
    // stays.
    const std::string fifty(50, '7'), fiftyOne(51, '7');
    const Case cases[] = {
        {"bend", true, "31.4", "31.4", {"m927: "}, {"     23.56"}, {}},
        {"straight", false, "99", "99", {"m926: "}, {"    100.00"}, {}},
        {"50 characters", false, fifty, fifty, {"m926: "}, {"    100.00"}, {}},
        {"51 characters", false, fiftyOne, "    100.00", {"m926: "}, {"    100.00"},
         {"m800 50 "}},
        {"cancelled", true, "-", "     23.56", {"m927: "}, {"     23.56"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        C_group *piece = add(c.bend ? newBend({50, 0}, 20, 3.0, "     23.56")
                                    : newStraightPiece({0, 0}, {100, 0}, 10));
        database->setGroupsClosed();
        // The shell lives through all rows, unlike the drawing, so its notes are emptied before
        // each.
        shell.questions.clear();
        shell.defaults.clear();
        shell.messages.clear();
        // The question comes up while the command runs, so the answer has to be waiting before the
        // start.
        if (c.answer == "-")
            shell.cancel();
        else
            shell.answer(c.answer);
        startWith(237, "");
        click(c.bend ? 70 : 50, c.bend ? 0 : 5);
        EXPECT_EQ(tagOf(piece, c.bend ? bendLengthTag : straightLengthTag), c.lengthAfter);
        // The edit writes the tag of the piece's own kind; the other one must not appear.
        EXPECT_EQ(tagOf(piece, c.bend ? straightLengthTag : bendLengthTag), "");
        EXPECT_EQ(shell.questions, c.questions);
        EXPECT_EQ(shell.defaults, c.defaults);
        EXPECT_EQ(shell.messages, c.messages);
        EXPECT_EQ(shell.prompts.back(), "m489");
    }
}

} // namespace
