/*
 * Feeds scripted clicks to the cross-mark step and compares the lines it leaves in the drawing
 * with centres worked out by hand. Each table case sets angle, spacing and drawing scale, passes
 * its clicks one at a time to a single step object and then reads the lines in the order they were
 * added. Two successive lines make one cross, so line i belongs to centre i / 2.
 */
#include "drafting/lines/cross_mark_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

class CrossMarkTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1490\tnothing drawn\n");
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::vector<CLINE *> lines() const
    {
        std::vector<CLINE *> found;
        C_group_iterator members(database->getHotGroup());
        while (C_geometric *element = members.next())
            if (element->type() == typeLine)
                found.push_back(static_cast<CLINE *>(element));
        return found;
    }

    C_scripted_shell shell;
};

// Each click of one command run puts a cross: the first at the click, every later one a grid
// step further along the arm whose first grid point lies nearest the click.
TEST_F(CrossMarkTest, ClicksPutCrossesArmByArmOnTheTurnedGrid)
{
    struct Case
    {
        const char *name;
        int angleUnit;
        double angle; // in the angle unit
        double spacing;
        double drawingScale;
        double radians; // the grid's turn
        std::vector<C_point> clicks;
        std::vector<C_point> centres;
    };
    // In the first case (11, -2) lies nearest the first arm's point (10, 0), which already has a
    // cross, so the new one goes to (20, 0). The click at (40, 0) gives (30, 0): a click chooses
    // the arm, not the distance.
    const Case cases[] = {
        {"each arm counted apart", 360, 0, 10, 1, 0,
         {{0, 0}, {9, 1}, {1, 12}, {11, -2}, {-8, 0}, {0, -30}, {40, 0}},
         {{0, 0}, {10, 0}, {0, 10}, {20, 0}, {-10, 0}, {0, -10}, {30, 0}}},
        // a quarter turn in gon: the first arm points up
        {"gon", 400, 100, 10, 1, pi / 2,
         {{5, 5}, {6, 14}, {-4, 4}, {5, 16}},
         {{5, 5}, {5, 15}, {-5, 5}, {5, 25}}},
        {"30 degrees, drawing scale 0.3", 360, 30, 2, 0.3, pi / 6,
         {{0, 0}, {1, 1}, {1, -2}},
         {{0, 0}, {std::sqrt(3.0), 1}, {1, -std::sqrt(3.0)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        C_defaults &s = settings();
        // The unit goes first because the angle is given in it: 100 at 400 to the turn is pi / 2.
        s.setAngleUnit(c.angleUnit);
        s.setCrossAngle(c.angle);
        s.setCrossGridSpacing(c.spacing);
        s.setScale(c.drawingScale);
        const double drawingScale = s.getScale();

        A_cross_mark step;
        C_asm_data data;
        for (const C_point &click : c.clicks) {
            // The step sees one point at a time and finds no earlier centre in data.
            data.clear();
            data.pushPoint(click);
            EXPECT_EQ(step.DoIt(&data, click, 0), 0);
        }

        const std::vector<CLINE *> made = lines();
        ASSERT_EQ(made.size(), 2 * c.centres.size());
        for (size_t i = 0; i < made.size(); ++i) {
            const C_point centre = c.centres[i / 2];
            // Half a line is 2.5 long even at drawing scale 0.3; the odd line stands a quarter
            // turn from the even one.
            const C_point arm = C_point().setPolar(C_point(), 2.5, c.radians + (i % 2) * pi / 2);
            expectNear(made[i]->getGeometry().p1, centre - arm);
            expectNear(made[i]->getGeometry().p2, centre + arm);
            EXPECT_EQ(made[i]->getAttributes().scale, 1.0);
        }
        EXPECT_EQ(s.getScale(), drawingScale);
    }
}

} // namespace
