#include "database/database.h"
#include "dimension/dimension.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class StretchTest : public StartedProgramTest
{
protected:
    static void expectNear(const C_point &actual, const C_point &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-6);
        EXPECT_NEAR(actual.y, expected.y, 1e-6);
    }

    C_point at(int x, int y) { return canvas()->pixelToWorld(x, y); }
    void rightClickCanvas(int x, int y)
    {
        QTest::mouseClick(canvas(), Qt::RightButton, {}, QPoint(x, y));
    }

    // A plate of four lines between the pixels (100, 200) and (300, 300), its width measured
    // from the left side to the right side below it and its height from the bottom to the top
    // right of it.
    struct C_plate
    {
        CLINE *right;
        CDIMENSION *width;
        CDIMENSION *height;
    };
    C_plate addPlate()
    {
        const C_point a = at(100, 300), b = at(300, 300), c = at(300, 200), d = at(100, 200);
        auto *bottom = new CLINE(a, b);
        auto *right = new CLINE(b, c);
        auto *top = new CLINE(c, d);
        auto *left = new CLINE(d, a);
        for (CLINE *side : {bottom, right, top, left})
            currentDatabase()->add(side);
        auto *width = new CDIMENSION(left, right, a, b, at(200, 340));
        auto *height = new CDIMENSION(bottom, top, b, c, at(340, 250));
        currentDatabase()->add(width);
        currentDatabase()->add(height);
        return {right, width, height};
    }
    // The undo reads the drawing anew: the plate's elements are other ones afterwards.
    void clickUndo(C_plate &plate)
    {
        C_picture *undo = mainEntry(71, 0);
        ASSERT_NE(undo, nullptr);
        QTest::mouseClick(undo->getLabelWidget(), Qt::LeftButton);
        const std::vector<C_geometric *> members = drawingMembers();
        ASSERT_EQ(members.size(), 6u);
        plate = {static_cast<CLINE *>(members[1]), static_cast<CDIMENSION *>(members[4]),
                 static_cast<CDIMENSION *>(members[5])};
    }
    // The value the dimension shows, in its units.
    static double shown(CDIMENSION *dimension)
    {
        return dimension->measure(0) * dimension->getScaleFactor() *
               dimension->getReferenceScale();
    }
    // What a dimension shows and where it measures.
    struct C_reading
    {
        double value;
        std::string text;
        C_point p1, p2;
    };
    static C_reading reading(CDIMENSION *dimension)
    {
        const C_dim_record &r = dimension->getRecord();
        return {shown(dimension), r.text.c_str(), r.p1, r.p2};
    }
    static void expectReads(CDIMENSION *dimension, const C_reading &expected)
    {
        const C_reading now = reading(dimension);
        EXPECT_NEAR(now.value, expected.value, 1e-6);
        EXPECT_EQ(now.text, expected.text);
        expectNear(now.p1, expected.p1);
        expectNear(now.p2, expected.p2);
    }

    // The right side of the plate enclosed by a window or by a fence: the fence's corners with
    // the left button, the last with the right.
    void windowAroundTheRightSide()
    {
        clickCanvas(280, 180);
        clickCanvas(320, 320);
    }
    void fenceAroundTheRightSide()
    {
        clickCanvas(280, 180);
        clickCanvas(320, 180);
        clickCanvas(320, 320);
        rightClickCanvas(280, 320);
    }

    void stretchThePlate(int command, bool fence);
    void stretchThePlateToAWidth(int command, bool fence);
};

// A window around one end of a line, base point and target: that end follows, the other stays.
TEST_F(StretchTest, AWindowAroundOneEndStretchesTheLine)
{
    auto *line = new CLINE(canvas()->pixelToWorld(100, 200), canvas()->pixelToWorld(260, 200));
    currentDatabase()->add(line);
    const C_line_geometry before = line->getGeometry();
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 34));
    clickCanvas(230, 170);
    clickCanvas(290, 230);
    clickCanvas(260, 200);
    clickCanvas(280, 150);

    const C_point shift = canvas()->pixelToWorld(280, 150) - canvas()->pixelToWorld(260, 200);
    expectNear(line->getGeometry().p1, before.p1);
    expectNear(line->getGeometry().p2, before.p2 + shift);
    EXPECT_TRUE(shell->messages.empty());
}

// Stretching the right side of the plate by a window or a fence: the width grows by the
// displacement and its text says so, the height moves along with the side it measures and keeps
// its value; the undo entry gives both back as they were.
void StretchTest::stretchThePlate(int command, bool fence)
{
    C_plate plate = addPlate();
    const C_reading width = reading(plate.width);
    const C_reading height = reading(plate.height);
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, command));
    fence ? fenceAroundTheRightSide() : windowAroundTheRightSide();
    clickCanvas(300, 250);
    clickCanvas(340, 250);

    const C_point shift = at(340, 250) - at(300, 250);
    EXPECT_NEAR(shown(plate.width), width.value + shift.x * plate.width->getScaleFactor(), 1e-6);
    EXPECT_NE(plate.width->getRecord().text.c_str(), width.text);
    expectReads(plate.height, {height.value, height.text, height.p1 + shift, height.p2 + shift});

    clickUndo(plate);
    expectReads(plate.width, width);
    expectReads(plate.height, height);
    EXPECT_TRUE(shell->messages.empty());
}

// Stretching to a dimension value: the width is picked, its value typed (the question offers the
// value it shows), and the side inside the window or fence moves until the width shows the typed
// value; the height follows. The undo entry gives the plate and both dimensions back.
void StretchTest::stretchThePlateToAWidth(int command, bool fence)
{
    C_plate plate = addPlate();
    const C_reading width = reading(plate.width);
    const C_reading height = reading(plate.height);
    const C_line_geometry right = plate.right->getGeometry();
    const double wanted = std::round(width.value) + 25;
    shell->answer(std::to_string(static_cast<int>(wanted)));
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, command));
    clickCanvas(150, 340);
    ASSERT_EQ(shell->unanswered(), 0u) << "the value is asked once the width is picked";
    EXPECT_NEAR(std::stod(shell->defaults.back()), width.value, 0.01);
    fence ? fenceAroundTheRightSide() : windowAroundTheRightSide();

    EXPECT_NEAR(shown(plate.width), wanted, 1e-6);
    const C_point shift = plate.right->getGeometry().p1 - right.p1;
    EXPECT_GT(shift.x, 0);
    EXPECT_NEAR(shift.y, 0, 1e-9);
    expectReads(plate.height, {height.value, height.text, height.p1 + shift, height.p2 + shift});

    clickUndo(plate);
    expectReads(plate.width, width);
    expectReads(plate.height, height);
    expectNear(plate.right->getGeometry().p1, right.p1);
    expectNear(plate.right->getGeometry().p2, right.p2);
    EXPECT_TRUE(shell->messages.empty());
}

TEST_F(StretchTest, AWindowStretchesThePlateWithItsDimensions)
{
    stretchThePlate(34, false);
}

TEST_F(StretchTest, AFenceStretchesThePlateWithItsDimensions)
{
    stretchThePlate(35, true);
}

TEST_F(StretchTest, AWindowStretchesThePlateToATypedWidth)
{
    stretchThePlateToAWidth(110, false);
}

TEST_F(StretchTest, AFenceStretchesThePlateToATypedWidth)
{
    stretchThePlateToAWidth(108, true);
}

} // namespace
