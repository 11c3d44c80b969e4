/*
 * Drives the commands for points, placed texts, interrupting markers and the area by number, the
 * way a user would: start() begins a command, click() feeds it points, and the outcome is read
 * from the recorded prompts, the state and the elements in the drawing. The outline test needs no
 * command and calls the feedback object directly. Text style, coordinate rotation, centred
 * placement and text layer are settings shared by all of this, so a test sets them before the
 * command or feedback runs and TearDown puts them back.
 */
#include "drafting/texts/point_text_commands.h"

#include "drafting/texts/text_previews.h"
#include "annotation/text.h"
#include "support/command_run.h"
#include "elements/point_marker.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;

class PointTextCommandsTest : public CommandRunTest
{
protected:
    // Message numbers. A prompt is recorded as m and its number, so 18 is read back as m18.
    PointTextCommandsTest()
        : CommandRunTest({1, 2, 3, 18, 72, 475, 476, 489, 1086, 1087, 1088, 1089})
    {
    }
    void SetUp() override
    {
        CommandRunTest::SetUp();
        // A copy by value, because the tests change the style in place through the pointer that
        // getTextParams() returns.
        savedStyle = *settings().getTextParams();
    }
    void TearDown() override
    {
        // The settings outlive a single test, so a rotation or text layer left on here would shift
        // the results of the next one.
        settings().setTextParams(savedStyle);
        settings().clearCoordRotation();
        settings().setCentredPlacement(0);
        settings().setTextLayer(0);
        CommandRunTest::TearDown();
    }

    // The point markers of the drawing: "x y name layer".
    Texts markers()
    {
        // The cast below holds only because the elements are asked for by the marker's own type
        // code.
        return describeElements(C_point_marker::typeCode, [](C_geometric *element) {
            auto *marker = static_cast<C_point_marker *>(element);
            char text[160];
            // An empty name leaves two blanks in a row: an unnamed marker at (1, 2) reads "1 2  "
            // and then its layer.
            std::snprintf(text, sizeof text, "%g %g %s %d", round6(marker->getPosition().x),
                          round6(marker->getPosition().y), marker->getPointName().c_str(),
                          element->getLayer());
            return std::string(text);
        });
    }
    int elementCount()
    {
        int n = 0;
        C_group_iterator members(database->getRootGroup());
        while (members.next())
            ++n;
        return n;
    }

    C_text_params savedStyle;
};

TEST_F(PointTextCommandsTest, EveryPointGetsOneMarkerAndTheInputStartsAfresh)
{
    start(10);
    EXPECT_EQ(shell.prompts.back(), "m18");
    click(1, 2);
    // The point is used up at once: the count is back at 0 after each click, so the next click is
    // again a first point.
    EXPECT_EQ(pointCount(), 0);
    click(-3, 4);
    EXPECT_EQ(pointCount(), 0);
    EXPECT_EQ(state(), 0);
    // A marker built on its own tells the default layer, so the test does not depend on its
    // number.
    const std::string layer = std::to_string(C_point_marker().getLayer());
    EXPECT_EQ(markers(), (Texts{"1 2  " + layer, "-3 4  " + layer}));
}

// The text is placed from the current style: its corner (or its centre with centred placement)
// on the point, turned by the coordinate rotation while that is on.
TEST_F(PointTextCommandsTest, TheCurrentTextIsPlacedAtEveryPoint)
{
    struct Case
    {
        const char *name;
        double rotationDegrees; // negative: no rotation
        bool centred;
    };
    const Case cases[] = {
        {"plain", -1, false},
        {"rotated coordinates", 30, false},
        {"centred", -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty drawing; otherwise the texts of the case before would be
        // counted too.
        closeDrawing();
        newDrawing();
        settings().getTextParams()->text = "Ab\n";
        // The line count is stored beside the text and has to be brought up to date after the text
        // is changed directly.
        settings().getTextParams()->countLines();
        // An angle of 0 or more turns the rotation on; -1 turns it off, and std::max below then
        // makes the expected angle 0.
        if (c.rotationDegrees >= 0)
            settings().setCoordRotation(c.rotationDegrees * radiansPerDegree);
        else
            settings().clearCoordRotation();
        settings().setCentredPlacement(c.centred);
        start(23);
        EXPECT_EQ(shell.prompts.back(), "m72");
        click(10, 20);
        click(30, 20);
        const std::vector<C_text *> placed = elementsOf<C_text>();
        // An assertion that ends the test, since the loop uses the same index for the two points.
        ASSERT_EQ(placed.size(), 2u);
        const C_point points[] = {{10, 20}, {30, 20}};
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(std::string(placed[i]->getText().c_str()), "Ab\n");
            EXPECT_NEAR(placed[i]->getParams().angle,
                        std::max(c.rotationDegrees, 0.0) * radiansPerDegree, 1e-9);
            const C_point at =
                c.centred ? placed[i]->boxCentre() : placed[i]->getBoxCorners()[0];
            EXPECT_NEAR(at.x, points[i].x, 1e-9);
            EXPECT_NEAR(at.y, points[i].y, 1e-9);
        }
    }
}

// 294 interrupts the chain for one point and places the file-name marker, on the text layer when
// one is set; 271 takes two points, creates nothing and hands back too. The chain then goes on
// from its last point.
TEST_F(PointTextCommandsTest, TheInterruptingCommandsHandTheLineChainBackAfterTheirPoints)
{
    struct Case
    {
        const char *name;
        int command;
        int textLayer;
        // Needs one prompt for each click, as both are read with the same index.
        std::vector<C_point> clicks;
        std::vector<std::string> prompts;
        Texts markers;
    };
    const std::string ownLayer = std::to_string(C_point_marker().getLayer());
    const Case cases[] = {
        {"file-name marker", 294, 0, {{5, 5}}, {"m18"}, {"5 5 pos_filename " + ownLayer}},
        {"file-name marker on the text layer", 294, 7, {{5, 5}}, {"m18"},
         {"5 5 pos_filename 7"}},
        {"two points", 271, 0, {{5, 5}, {6, 6}}, {"m1086", "m1087"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeDrawing();
        newDrawing();
        settings().setTextLayer(c.textLayer);
        // The chain has drawn its first line and waits at (10, 0) when the other command cuts in.
        start(3);
        click(0, 0);
        click(10, 0);
        start(c.command);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            EXPECT_EQ(shell.prompts.back(), c.prompts[i]);
            click(c.clicks[i].x, c.clicks[i].y);
        }
        EXPECT_EQ(markers(), c.markers);
        EXPECT_EQ(lines(), (Texts{"10 0 0 0"}));
        // The new line runs from (10, 10) back to (10, 0), which shows that the points given to
        // the other command, such as (5, 5), did not become corners of the chain.
        click(10, 10);
        EXPECT_EQ(lines(), (Texts{"10 0 0 0", "10 10 10 0"}));
    }
}

TEST_F(PointTextCommandsTest, TheAreaCommandRefusesAClickOnNoGroupAndCreatesNothing)
{
    start(270);
    click(3, 3);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(shell.prompts.back(), "m489");
    // Counts members of any type, so a stray helper element would be noticed as well.
    EXPECT_EQ(elementCount(), 0);
}

// The outline is the block of the current style at the cursor: lower left corner on the cursor
// turned by the text angle, or by the coordinate rotation while it is on, or centred.
TEST_F(PointTextCommandsTest, TheTextOutlineFollowsTheCursorInTheCurrentStyle)
{
    // A reference to the live style, so the changes below are what the preview works with.
    C_text_params &style = *settings().getTextParams();
    style.text = "abcd\nef\n";
    style.countLines();
    style.angle = 90 * radiansPerDegree;
    // Measured after countLines(), because the block's height depends on the number of lines.
    const double w = static_cast<double>(style.blockWidth());
    const double h = static_cast<double>(style.blockHeight());
    struct Case
    {
        const char *name;
        bool rotated;
        bool centred;
        C_point lowerLeft;
        C_point upperRight;
    };
    // A turn by 90 degrees takes (w, h) to (-h, w), so the upper right corner lands at (10 - h, 10
    // + w). Centred, the lower left corner is (-w/2, -h/2) from the cursor before the turn and
    // (h/2, -w/2) after it.
    const Case cases[] = {
        {"text angle", false, false, {10, 10}, {10 - h, 10 + w}},
        {"coordinate rotation", true, false, {10, 10}, {10 + w, 10 + h}},
        {"centred", false, true, {10 + h / 2, 10 - w / 2}, {10 - h / 2, 10 + w / 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A rotation of 0 that is switched on differs from none: it replaces the text angle of 90
        // degrees, and the block lies level.
        if (c.rotated)
            settings().setCoordRotation(0);
        else
            settings().clearCoordRotation();
        settings().setCentredPlacement(c.centred);
        C_text_box_feedback preview;
        C_asm_data data;
        preview.feedback(&data, C_point(10, 10), feedbackDraw);
        // Corners 0 and 3 lie diagonally opposite, so together they fix the place, size and turn
        // of the block.
        const auto &corners = preview.getCorners();
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-9);
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-9);
        EXPECT_NEAR(corners[3].x, c.upperRight.x, 1e-9);
        EXPECT_NEAR(corners[3].y, c.upperRight.y, 1e-9);
    }
}

} // namespace
