#include "drafting/pipes_nc/pipe_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "inputs/input_checks.h"
#include "settings/settings.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// A nominal width of 2 at scale 1: the walls lie 1 beside the centre line. Bends have the
// radius 3.
class PipeStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "292\tpoints coincide\n");
        newDrawing();
        settings().setPipeNominalWidth(2.0);
        settings().setPipeBendFactor(1.5);
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The centre lines in the drawing (line type 2).
    std::vector<C_line_geometry> centreLines() const
    {
        std::vector<C_line_geometry> found;
        C_group_iterator members(database->getHotGroup());
        while (C_geometric *element = members.next())
            if (element->type() == typeLine && static_cast<CLINE *>(element)->getLineType() == 2)
                found.push_back(static_cast<CLINE *>(element)->getGeometry());
        return found;
    }

    // The element the first point was taken on, as the construction point input leaves it.
    C_geometric *addStart(C_geometric *element)
    {
        if (!element)
            return noElementMarker();
        database->add(element);
        return element;
    }

    C_scripted_shell shell;
    C_asm_data data;
};

// A fillet of radius 5 about the origin, a quarter turn from the x axis.
C_geometric *quarterFillet()
{
    auto *fillet = new CFILLET;
    fillet->setGeometry(C_arc_geometry({0, 0}, 5, 0, pi / 2));
    return fillet;
}

TEST_F(PipeStepsTest, PipeRunStartsOnThePointsOrContinuesAPickedElement)
{
    const double s = std::sqrt(0.5);
    struct Case
    {
        const char *name;
        C_geometric *element;
        C_point first, second;
        bool rotated;
        std::optional<C_line_geometry> centre;
    };
    const Case cases[] = {
        {"two points", nullptr, {1, 1}, {5, 3}, false, C_line_geometry({1, 1}, {5, 3})},
        {"rotated system binds the end to its axes", nullptr, {0, 0}, {10, 2}, true,
         C_line_geometry({0, 0}, {10, 0})},
        // the run goes on half a width beside the line, on its upper side, whatever the cursor's
        // offset: its end is the foot of the second point
        {"line, end point picked", new CLINE(C_point(0, 0), C_point(10, 0)), {9.9, 0}, {20, 5},
         false, C_line_geometry({10, 1}, {20, 1})},
        {"line, start point picked", new CLINE(C_point(0, 0), C_point(10, 0)), {0.1, 0}, {-8, -3},
         false, C_line_geometry({0, 1}, {-8, 1})},
        {"upright line, beside it on the right", new CLINE(C_point(0, 0), C_point(0, 10)),
         {0, 9.9}, {3, 20}, false, C_line_geometry({1, 10}, {1, 20})},
        {"slanted line", new CLINE(C_point(0, 0), C_point(10, 10)), {9.9, 9.9}, {20, 20}, false,
         C_line_geometry({10 - s, 10 + s}, {20 - s, 20 + s})},
        {"arc, on along its tangent", new CARC(C_arc_geometry({0, 0}, 5, 0, pi / 2)), {5, 0.1},
         {6, -10}, false, C_line_geometry({6, 0}, {6, -10})},
        // only lines and arcs are continued
        {"fillet, as a free point", quarterFillet(), {1, 1}, {5, 3}, false,
         C_line_geometry({1, 1}, {5, 3})},
        {"same point twice", nullptr, {2, 2}, {2, 2}, false, std::nullopt},
        {"second point square to the line's end", new CLINE(C_point(0, 0), C_point(10, 0)),
         {9.9, 0}, {10, 7}, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rotated)
            settings().setCoordRotation(0.0);
        else
            settings().clearCoordRotation();
        shell.messages.clear();
        data.clear();
        data.pushPoint(c.first);
        data.appendElement(addStart(c.element));
        A_keep_pipe_start().DoIt(&data, c.first, 0);
        data.pushPoint(c.second);

        EXPECT_EQ(A_pipe_segment().DoIt(&data, c.second, 0), c.centre ? 0 : 1);

        const std::vector<C_line_geometry> made = centreLines();
        ASSERT_EQ(made.size(), c.centre ? 1u : 0u);
        if (c.centre) {
            expectNear(made[0].p1, c.centre->p1);
            expectNear(made[0].p2, c.centre->p2);
        }
        EXPECT_EQ(shell.messages,
                  c.centre ? std::vector<std::string>{} : std::vector<std::string>{"points coincide"});
        newDrawing();
    }
}

// Points p2, p1, p0 of a chain: the step builds the piece to the corner at p1 and leaves the
// corrected corner and end as points 1 and 0 for the next piece.
TEST_F(PipeStepsTest, PipeChainContinuesFromTheCorrectedCornerAndEndsOnEqualPoints)
{
    struct Case
    {
        const char *name;
        bool mitre;
        C_geometric *element;
        C_point p2, p1, p0;
        short answer;
        C_point corner, end;
    };
    const Case cases[] = {
        {"bend, same point twice", false, nullptr, {0, 0}, {10, 0}, {10, 0}, 1, {10, 0}, {10, 0}},
        {"mitre, same point twice", true, nullptr, {0, 0}, {10, 0}, {10, 0}, 1, {10, 0}, {10, 0}},
        // the next piece starts where the bend of radius 3 ends
        {"bend round a right angle", false, nullptr, {0, 0}, {10, 0}, {10, 10}, 0, {10, 3},
         {10, 10}},
        // a first piece shorter than the bend: nothing fits, the chain ends at its start
        {"first piece too short for the bend", false, nullptr, {0, 0}, {1, 0}, {1, 10}, 1, {0, 0},
         {0, 0}},
        // the next piece starts at the inner corner's foot on the second centre line
        {"mitre round a right angle", true, nullptr, {0, 0}, {10, 0}, {10, 10}, 0, {10, 1},
         {10, 10}},
        // the first piece continues the line half a width above it, the corner bound to that run
        {"mitre after a line", true, new CLINE(C_point(-10, 0), C_point(0, 0)), {-0.1, 0},
         {10, 5}, {10, 20}, 0, {10, 2}, {10, 20}},
        {"bend after a line", false, new CLINE(C_point(-10, 0), C_point(0, 0)), {-0.1, 0},
         {10, 5}, {10, 20}, 0, {10, 4}, {10, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        data.pushPoint(c.p2);
        data.appendElement(addStart(c.element));
        A_keep_pipe_start().DoIt(&data, c.p2, 0);
        data.pushPoint(c.p1).pushPoint(c.p0);

        const short answer = c.mitre ? A_pipe_branch_right().DoIt(&data, c.p0, 0)
                                     : A_pipe_branch_left().DoIt(&data, c.p0, 0);

        EXPECT_EQ(answer, c.answer);
        expectNear(*data.getPoint(1), c.corner);
        expectNear(*data.getPoint(0), c.end);
        // the element served the first piece only
        EXPECT_EQ(data.getKeptElement(), nullptr);
        newDrawing();
    }
}

TEST_F(PipeStepsTest, BendContinuesOnlyAFirstPickedLineOrArc)
{
    struct Case
    {
        const char *name;
        C_geometric *entry;
        short answer;
    };
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    auto *arc = new CARC(C_arc_geometry({0, 0}, 5, 0, pi / 2));
    const Case cases[] = {
        {"line", addStart(line), 0},
        {"arc", addStart(arc), 0},
        {"no element", noElementMarker(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        data.pushPoint({0, 0});
        data.appendElement(c.entry);
        EXPECT_EQ(A_flash_line_or_arc().DoIt(&data, {0, 0}, 0), c.answer);
        EXPECT_EQ(data.getKeptElement(), c.answer == 0 ? c.entry : nullptr);
    }
}

} // namespace
