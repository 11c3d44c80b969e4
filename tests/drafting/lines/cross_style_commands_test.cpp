#include "support/command_run.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

class CrossStyleCommandsTest : public ExactClickRunTest
{
protected:
    CrossStyleCommandsTest() : ExactClickRunTest({623, 624, 625, 655}) {}

    // The two lines of a cross turned by the angle, as lines() gives them.
    static Texts cross(C_point centre, double angle)
    {
        Texts texts;
        for (const double a : {angle, angle + pi / 2}) {
            const C_point arm = C_point().setPolar(C_point(), 2.5, a);
            CLINE line(centre - arm, centre + arm);
            texts.push_back(lineText(&line));
        }
        return texts;
    }
    static Texts joined(Texts first, const Texts &second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

// The angle is asked and stored in gon while the settings keep radians; each start begins a new
// grid at its first point.
TEST_F(CrossStyleCommandsTest, CrossMarksAskTheAngleInTheAngleUnitAndStartANewGridEachTime)
{
    C_defaults &s = settings();
    s.setAngleUnit(400);
    s.setCrossAngleRadians(pi / 2);
    s.setCrossGridSpacing(4);
    shell.answer("50");
    shell.answer("10");
    start(131);
    EXPECT_EQ(shell.questions, (Texts{"m624:", "m625:"}));
    ASSERT_EQ(shell.defaults.size(), 2u);
    EXPECT_DOUBLE_EQ(std::stod(shell.defaults[0]), 100.0);
    EXPECT_DOUBLE_EQ(std::stod(shell.defaults[1]), 4.0);
    EXPECT_NEAR(s.getCrossAngleRadians(), pi / 4, 1e-12);
    EXPECT_EQ(s.getCrossGridSpacing(), 10.0);

    const double d = 10 / std::sqrt(2.0);
    click(0, 0);
    click(8, 6);
    click(9, 5);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(shell.prompts.back(), "m623");
    EXPECT_EQ(lines(), joined(joined(cross({0, 0}, pi / 4), cross({d, d}, pi / 4)),
                              cross({2 * d, 2 * d}, pi / 4)));

    // unchanged answers keep the values
    shell.answer("50");
    shell.cancel();
    start(131);
    EXPECT_NEAR(s.getCrossAngleRadians(), pi / 4, 1e-12);
    EXPECT_EQ(s.getCrossGridSpacing(), 10.0);
    newDrawing();
    click(100, 0);
    EXPECT_EQ(lines(), cross({100, 0}, pi / 4));
}

// Each pick of a line with a patterned line type replaces it by its dashes; a plain line stays.
TEST_F(CrossStyleCommandsTest, PickedPatternedLinesBecomeTheirDashes)
{
    std::filesystem::create_directories(root / "lib" / "linestyles");
    writeLib("linestyles/1", "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n10\nFESTLAENGE\n0\n"
                             "MUSTER\nL 0 0 5 0 0 5 2 1\nEND MUSTER\nEND\n");
    auto *dashed = new CLINE(C_point(0, 0), C_point(20, 0));
    dashed->setLineType(4);
    auto *plain = new CLINE(C_point(0, 50), C_point(20, 50));
    plain->setLineType(1);
    database->add(dashed);
    database->add(plain);
    start(141);
    EXPECT_EQ(shell.prompts.back(), "m655");
    click(12, 0);
    click(12, 50);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(lines(), (Texts{"0 50 20 50", "0 0 5 0", "10 0 15 0"}));
}

} // namespace
