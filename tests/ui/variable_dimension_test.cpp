#include "database/database.h"
#include "dimension/dimension.h"
#include "dimension/variable_dimension.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A plate of four lines between the pixels (100, 200) and (300, 300): its width is a variable
// dimension from the left side to the right side below it, which the bottom's right end, the
// right side and the top's right end follow; its height a plain dimension right of it.
class VariableDimensionUiTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        const C_point a = at(100, 300), b = at(300, 300), c = at(300, 200), d = at(100, 200);
        bottom = new CLINE(a, b);
        right = new CLINE(b, c);
        top = new CLINE(c, d);
        auto *left = new CLINE(d, a);
        for (CLINE *side : {bottom, right, top, left})
            currentDatabase()->add(side);
        width = new CVARDIM;
        C_geometric *none = nullptr;
        CDIMENSION measured(none, none, a, b, at(200, 340));
        *width->getDimRecord() = measured.getRecord();
        width->setMarkName("B");
        width->setFixPoint(1);
        width->setText("B");
        currentDatabase()->add(width);
        width->relate(22, bottom);
        width->relate(21, right);
        width->relate(22, right);
        width->relate(21, top);
        height = new CDIMENSION(bottom, top, b, c, at(340, 250));
        currentDatabase()->add(height);
    }

    C_point at(int x, int y) { return canvas()->pixelToWorld(x, y); }
    static void expectNear(const C_point &actual, const C_point &expected, const char *what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
    }

    // An undo or redo reads the drawing anew: the plate's elements are other ones afterwards.
    void takeDrawingAgain()
    {
        const std::vector<C_geometric *> members = drawingMembers();
        ASSERT_EQ(members.size(), 6u);
        bottom = static_cast<CLINE *>(members[0]);
        right = static_cast<CLINE *>(members[1]);
        top = static_cast<CLINE *>(members[2]);
        width = static_cast<CVARDIM *>(members[4]);
        height = static_cast<CDIMENSION *>(members[5]);
    }

    CLINE *bottom = nullptr, *right = nullptr, *top = nullptr;
    CVARDIM *width = nullptr;
    CDIMENSION *height = nullptr;
};

// "Maß auf Wert" on the variable width: the value is asked (the question offers the width it
// measures), and the plate follows: its right side moves out, the top and bottom stretch and the
// height moves along, keeping its value. Undo and redo take the plate with the width.
TEST_F(VariableDimensionUiTest, TypingTheWidthResizesThePlate)
{
    const double was = width->measuredValue();
    const double wanted = std::round(was) + 25;
    const C_line_geometry side = right->getGeometry();
    const C_dim_record before = height->getRecord();
    shell->answer(std::to_string(static_cast<int>(wanted)));
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 110));
    clickCanvas(150, 340);
    ASSERT_EQ(shell->unanswered(), 0u);
    EXPECT_NEAR(std::stod(shell->defaults.back()), was, 0.01);

    EXPECT_NEAR(width->measuredValue(), wanted, 1e-6);
    const C_point shift(wanted - was, 0);
    expectNear(right->getGeometry().p1, side.p1 + shift, "right side");
    expectNear(right->getGeometry().p2, side.p2 + shift, "right side");
    expectNear(bottom->getGeometry().p2, side.p1 + shift, "bottom");
    expectNear(top->getGeometry().p1, side.p2 + shift, "top");
    expectNear(height->getRecord().p1, before.p1 + shift, "height");
    expectNear(height->getRecord().p2, before.p2 + shift, "height");
    EXPECT_EQ(std::string(height->getRecord().text.c_str()), before.text.c_str());
    EXPECT_TRUE(shell->messages.empty());

    // The undo entry gives the width back and the plate with it; the redo entry the typed width.
    C_picture *undo = mainEntry(71, 0);
    C_picture *redo = mainEntry(138, 0);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    QTest::mouseClick(undo->getLabelWidget(), Qt::LeftButton);
    takeDrawingAgain();
    EXPECT_NEAR(width->measuredValue(), was, 1e-6);
    expectNear(right->getGeometry().p1, side.p1, "right side undone");
    expectNear(right->getGeometry().p2, side.p2, "right side undone");
    expectNear(bottom->getGeometry().p2, side.p1, "bottom undone");
    expectNear(top->getGeometry().p1, side.p2, "top undone");
    expectNear(height->getRecord().p1, before.p1, "height undone");
    QTest::mouseClick(redo->getLabelWidget(), Qt::LeftButton);
    takeDrawingAgain();
    EXPECT_NEAR(width->measuredValue(), wanted, 1e-6);
    expectNear(right->getGeometry().p1, side.p1 + shift, "right side redone");
}

// A width of 0 or a negative one, which would turn the plate inside out, is refused with its
// message and asked again; the next answer takes the plate along.
TEST_F(VariableDimensionUiTest, AWidthThePlateCannotTakeIsAskedAgain)
{
    const double was = width->measuredValue();
    const double wanted = std::round(was) + 25;
    for (const char *refused : {"0", "-50"}) {
        SCOPED_TRACE(refused);
        shell->messages.clear();
        shell->answer(refused);
        shell->answer(std::to_string(static_cast<int>(wanted)));
        ASSERT_TRUE(clickFurtherEntry("bearb", 20, 110));
        clickCanvas(150, 340);
        EXPECT_EQ(shell->unanswered(), 0u);
        EXPECT_EQ(shell->messages, std::vector<std::string>{C_message(211).getText()});
        EXPECT_NEAR(width->measuredValue(), wanted, 1e-6);
        expectNear(right->getGeometry().p1, bottom->getGeometry().p2, "right side on the bottom");
    }
}

// The steps that rebuild a value text refuse the variable width, which keeps its name.
TEST_F(VariableDimensionUiTest, TheTextStepsRefuseIt)
{
    const struct
    {
        const char *menu;
        int command;
    } steps[] = {{"bearb", 85}, {"bearb", 86}, {"bemass", 199}};
    for (const auto &[menu, command] : steps) {
        ASSERT_TRUE(clickFurtherEntry(menu, 20, command)) << command;
        clickCanvas(150, 340);
        ASSERT_FALSE(shell->messages.empty()) << command;
        EXPECT_EQ(shell->messages.back(), std::string(C_message(817).getText())) << command;
        EXPECT_STREQ(width->getRecord().text.c_str(), "B") << command;
        shell->messages.clear();
    }
}

} // namespace
