#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "inputs/coord_entry.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/image_pixels.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A user dimensions a plate of 120 x 80 with a hole: the plate and the hole are drawn from the
// main menu with typed sizes, the dimensions from the dimensioning menu by clicks on the corners
// and the hole's centre (middle button: the nearest end point or centre).
class DimensionDrawingTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        lowerLeft = canvas()->pixelToWorld(150, 350);
        drawPlateWithHole();
    }

    // The point of the plate at (x, y) user units from its lower left corner, and its pixel.
    C_point plate(double x, double y) const
    {
        return lowerLeft + C_point(typedLength(x), typedLength(y));
    }
    QPoint pixel(double x, double y) { return canvas()->worldToPixel(plate(x, y)); }
    // Where a click on the pixel of the plate's point lands in the drawing.
    C_point clicked(C_point p)
    {
        const QPoint at = pixel(p.x, p.y);
        return canvas()->pixelToWorld(at.x(), at.y());
    }

    void click(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseMove(canvas(), at);
        QTest::mouseClick(canvas(), button, {}, at);
    }
    // Keys typed on the drawing area one after the other; each digit that starts a value opens
    // the value's question, which the script answers with the whole value.
    void type(const std::string &keys)
    {
        for (char key : keys)
            QTest::keyClick(canvas(), key, {}, keyDelay);
    }
    void clickEntry(int module, int command)
    {
        C_picture *entry = mainEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }

    // The rectangle from its first corner and the opposite corner typed relative to it; the
    // circle from its centre, typed relative to that corner, and the typed diameter.
    void drawPlateWithHole()
    {
        clickEntry(20, 4);
        click(Qt::LeftButton, QPoint(150, 350));
        shell->answer("120");
        shell->answer("80");
        type("x18");
        clickEntry(20, 5);
        shell->answer("-90");
        shell->answer("-40");
        shell->answer("16");
        type("x--8");
        ASSERT_EQ(shell->unanswered(), 0u);
    }

    // The dimensions of the drawing, oldest first.
    static std::vector<CDIMENSION *> dimensions()
    {
        std::vector<CDIMENSION *> found;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == CDIMENSION::typeCode)
                found.push_back(static_cast<CDIMENSION *>(element));
        return found;
    }
    static std::vector<std::string> valueTexts()
    {
        std::vector<std::string> texts;
        for (CDIMENSION *dimension : dimensions())
            texts.push_back(dimension->getRecord().text.c_str());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // The single dimension of the plate's lower side, its line 15 below it.
    void dimensionLowerSide()
    {
        ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
        click(Qt::MiddleButton, pixel(0, 0));
        click(Qt::MiddleButton, pixel(120, 0));
        click(Qt::LeftButton, pixel(60, -15));
        ASSERT_EQ(dimensions().size(), 1u);
    }
    // Starts the command from the dimensioning menu and picks the dimension on its line.
    void pickWith(int command, QPoint onLine)
    {
        ASSERT_TRUE(clickFurtherEntry("bemass", 20, command));
        click(Qt::LeftButton, onLine);
    }
    int drawnPixels()
    {
        return pixelsOtherThan(canvas()->backBuffer(), program->getWindow().colours().background);
    }

    C_point lowerLeft;
};

// Two single dimensions of the plate's sides: each bound to the corners it measures.
TEST_F(DimensionDrawingTest, TwoPointsAndThePositionMakeADimensionOfTheSideThatDraws)
{
    const int before = drawnPixels();
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(120, 0));
    QTest::mouseMove(canvas(), pixel(60, -15));
    click(Qt::LeftButton, pixel(60, -15));
    click(Qt::MiddleButton, pixel(120, 0));
    click(Qt::MiddleButton, pixel(120, 80));
    click(Qt::LeftButton, pixel(135, 40));

    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"120", "80"}));
    for (CDIMENSION *dimension : dimensions()) {
        EXPECT_NE(dimension->getRecord().of1, 0);
        EXPECT_NE(dimension->getRecord().of2, 0);
    }
    EXPECT_GT(drawnPixels(), before);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// With the left button snapping, as the program starts: clicks a few pixels off the corners take
// the corners, and the click for the dimension line in free space below the plate places the line
// there, where the preview showed it, not on the plate's edge nearby.
TEST_F(DimensionDrawingTest, TheSnappingButtonTakesPointsNearThePointerAndLeavesFreeClicksFree)
{
    settings().setPickButton(0);
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
    click(Qt::LeftButton, pixel(0, 0) + QPoint(3, 2));
    click(Qt::LeftButton, pixel(120, 0) + QPoint(-2, -3));
    const QPoint below = pixel(60, 0) + QPoint(0, 40);
    click(Qt::LeftButton, below);

    ASSERT_EQ(dimensions().size(), 1u);
    CDIMENSION *dimension = dimensions()[0];
    EXPECT_EQ(std::string(dimension->getRecord().text.c_str()), "120");
    C_point first;
    dimension->getPoint(first, 1);
    EXPECT_NEAR(first.squaredDistance(plate(0, 0)), 0, 1e-12);
    EXPECT_NEAR(dimension->getLinePoint(1).y, canvas()->pixelToWorld(below.x(), below.y()).y,
                1e-9);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// A horizontal chain from the left side over the hole's centre to the right side; leaving the
// command marks the chain's last dimension as its end.
TEST_F(DimensionDrawingTest, EveryFurtherPointOfAChainAddsTheNextDimension)
{
    settings().getDimStyle()->hv = 1;
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 57));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    click(Qt::MiddleButton, pixel(120, 0));
    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"30", "90"}));

    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
    const std::vector<CDIMENSION *> chain = dimensions();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->getNc() & 0x22, 0x02);
    EXPECT_EQ(chain[1]->getNc() & 0x23, 0x23);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// A chain below the plate from its lower left corner to the hole's centre, after "Maße
// horizontal" in the dimensioning menu, measures the horizontal distance, and its first prompt
// names the direction. Its first and its next point are typed as X and Y, the letter opening the
// answer line of the coordinate.
TEST_F(DimensionDrawingTest, AChainAfterTheHorizontalEntryMeasuresAcrossAndTakesTypedPoints)
{
    settings().setOriginPoint(plate(0, 0));
    ASSERT_TRUE(clickFurtherEntry("bemass", 10, 126));
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 57));
    EXPECT_EQ(shell->prompts.back(), std::string(C_message(96).getText()) + "  [" +
                                         C_message(1670).getText() + "]");
    type("X");
    EXPECT_EQ(shell->prompts.back().substr(0, 2), "X:");
    shell->answer("0");
    shell->answer("0");
    type("00");
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    shell->answer("120");
    shell->answer("0");
    type("X10");
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"30", "90"}));
}

// A baseline group from the left side: a point beyond the group's first dimension takes its
// place, so the first measures the whole width and the new one the hole's distance. "Letztes
// Element löschen" takes the last dimension away again.
TEST_F(DimensionDrawingTest, ABaselineGroupMeasuresFromOneReferenceAndUndoTakesTheLastAway)
{
    settings().getDimStyle()->hv = 1;
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 58));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    ASSERT_EQ(valueTexts(), (std::vector<std::string>{"30"}));
    CDIMENSION *first = dimensions()[0];
    click(Qt::MiddleButton, pixel(120, 0));
    EXPECT_EQ(valueTexts(), (std::vector<std::string>{"120", "30"}));
    EXPECT_EQ(std::string(first->getRecord().text.c_str()), "120");
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];

    clickEntry(64, 0);
    ASSERT_EQ(dimensions().size(), 1u);
    EXPECT_EQ(dimensions()[0], first);
}

// "Abstand messen": the distance of the corner and the hole's centre is shown with the style's
// decimals; nothing is made.
TEST_F(DimensionDrawingTest, MeasuringTwoPointsShowsTheirDistanceAndMakesNothing)
{
    const int before = currentDatabase()->countElements();
    shell->questions.clear();
    shell->defaults.clear();
    shell->cancel();
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 56));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));

    ASSERT_EQ(shell->questions.size(), 1u);
    EXPECT_EQ(shell->questions[0], std::string(C_message(202).getText()) + ":");
    EXPECT_EQ(shell->defaults[0], "50.00");
    EXPECT_EQ(currentDatabase()->countElements(), before);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// "Maß löschen": a single dimension goes at once, a member of a baseline group too; the first
// dimension of a group only when the user confirms.
TEST_F(DimensionDrawingTest, DeletingADimensionAsksOnlyForTheFirstOfAGroup)
{
    shell->questions.clear();
    dimensionLowerSide();
    pickWith(59, pixel(60, -15));
    EXPECT_TRUE(dimensions().empty());

    settings().getDimStyle()->hv = 1;
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 58));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(15, -15));
    click(Qt::MiddleButton, pixel(120, 0));
    ASSERT_EQ(dimensions().size(), 2u);
    CDIMENSION *first = dimensions()[0];
    C_point memberText;
    dimensions()[1]->getTextPoint(memberText);
    pickWith(59, canvas()->worldToPixel(memberText));
    ASSERT_EQ(dimensions(), std::vector<CDIMENSION *>{first});
    EXPECT_TRUE(shell->questions.empty());

    shell->no();
    click(Qt::LeftButton, pixel(100, -15));
    EXPECT_EQ(dimensions().size(), 1u);
    shell->yes();
    click(Qt::LeftButton, pixel(100, -15));
    EXPECT_TRUE(dimensions().empty());
    EXPECT_EQ(shell->questions, std::vector<std::string>(2, C_message(948).getText()));
}

// Deleting the driving angle that widened the first one's arc draws that arc back to the angle
// it measures.
TEST_F(DimensionDrawingTest, DeletingTheOuterDrivingAngleShrinksTheFirstOnesArc)
{
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 287));
    click(Qt::MiddleButton, pixel(0, 0));
    click(Qt::MiddleButton, pixel(120, 0));
    click(Qt::MiddleButton, pixel(120, 80));
    click(Qt::LeftButton, pixel(60, 15));
    CDIMENSION *first = dimensions().at(0);
    const double span = first->getRecord().arcSpan;
    click(Qt::MiddleButton, pixel(0, 80));
    ASSERT_EQ(dimensions().size(), 2u);
    ASSERT_GT(first->getRecord().arcSpan, span + 0.5);

    C_point memberText;
    dimensions()[1]->getTextPoint(memberText);
    pickWith(59, canvas()->worldToPixel(memberText));
    ASSERT_EQ(dimensions(), std::vector<CDIMENSION *>{first});
    EXPECT_NEAR(first->getRecord().arcSpan, span, 1e-9);
}

// "Maß auf Stilmaßstab" measures the dimension again with the style's unit factor; "Maß auf
// zweiten Stilmaßstab" takes the style's second one.
TEST_F(DimensionDrawingTest, TheDimensionTakesTheScalesOfTheStyle)
{
    dimensionLowerSide();
    CDIMENSION *dimension = dimensions()[0];
    settings().setUnitFactor(2.0);
    settings().setScaleFactor2(0.5);
    pickWith(199, pixel(60, -15));
    EXPECT_STREQ(dimension->getRecord().text.c_str(), "240");
    EXPECT_DOUBLE_EQ(dimension->getRecord().scaleFactor2, 0.0);
    pickWith(293, pixel(60, -15));
    EXPECT_DOUBLE_EQ(dimension->getRecord().scaleFactor2, 0.5);
}

// The plate dimensioned through the menus: width and height, the hole's diameter and the angle of
// the lower right corner. The hole moves and the dimension of its diameter goes with it; the
// right side stretched by a window widens the plate, the width follows and the others keep
// their values; the undo entry takes the stretch back; the saved drawing opens with the same
// dimensions.
TEST_F(DimensionDrawingTest, ThePlatesDimensionsFollowItsChangesAndComeBackFromTheFile)
{
    settings().setRadiusForCircles(0);
    dimensionLowerSide();
    click(Qt::MiddleButton, pixel(120, 0));
    click(Qt::MiddleButton, pixel(120, 80));
    click(Qt::LeftButton, pixel(135, 40));
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 40));
    click(Qt::LeftButton, pixel(38, 40));
    click(Qt::LeftButton, pixel(45, 55));
    click(Qt::LeftButton, pixel(50, 60));
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 104));
    click(Qt::LeftButton, pixel(90, 0));
    click(Qt::LeftButton, pixel(120, 30));
    click(Qt::LeftButton, pixel(105, 15));
    click(Qt::LeftButton, pixel(100, 15));
    const std::vector<CDIMENSION *> made = dimensions();
    ASSERT_EQ(made.size(), 4u);
    CDIMENSION *width = made[0], *height = made[1], *diameter = made[2], *angle = made[3];
    EXPECT_EQ(diameter->kind(), 4);
    EXPECT_EQ(angle->kind(), 1);
    const double hole = diameter->measure(1);
    EXPECT_NEAR(hole, typedLength(16), 1e-6);
    EXPECT_NEAR(angle->measure(1), M_PI / 2, 1e-9);
    const std::vector<std::string> texts = valueTexts();

    const C_dim_record before = diameter->getRecord();
    C_group_iterator members(currentDatabase()->getRootGroup());
    CARC *circle = nullptr;
    while (C_geometric *element = members.next())
        if (auto *arc = dynamic_cast<CARC *>(element))
            circle = arc;
    ASSERT_NE(circle, nullptr);
    const C_point centre = circle->getGeometry().cp;
    currentDatabase()->addToTmpList(circle);
    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 15));
    click(Qt::LeftButton, pixel(30, 40));
    click(Qt::LeftButton, pixel(40, 40));
    click(Qt::LeftButton, pixel(40, 40));
    const C_point moved = circle->getGeometry().cp - centre;
    EXPECT_GT(moved.x, 0.0);
    EXPECT_NEAR(diameter->getRecord().p1.distance(before.p1 + moved), 0.0, 1e-6);
    EXPECT_NEAR(diameter->getRecord().p2.distance(before.p2 + moved), 0.0, 1e-6);
    EXPECT_NEAR(diameter->measure(1), hole, 1e-6);

    ASSERT_TRUE(clickFurtherEntry("bearb", 20, 34));
    click(Qt::LeftButton, pixel(110, 90));
    click(Qt::LeftButton, pixel(130, -5));
    click(Qt::LeftButton, pixel(120, 40));
    click(Qt::LeftButton, pixel(140, 40));
    const double shift = canvas()->pixelToWorld(pixel(140, 40).x(), pixel(140, 40).y()).x -
                         canvas()->pixelToWorld(pixel(120, 40).x(), pixel(120, 40).y()).x;
    EXPECT_NEAR(width->measure(1), typedLength(120) + shift, 1e-6);
    EXPECT_STRNE(width->getRecord().text.c_str(), "120");
    EXPECT_STREQ(height->getRecord().text.c_str(), "80");
    EXPECT_NEAR(height->getRecord().p1.x, plate(120, 0).x + shift, 1e-6);
    EXPECT_NEAR(angle->measure(1), M_PI / 2, 1e-9);
    EXPECT_NEAR(diameter->measure(1), hole, 1e-6);

    // The undo reads the drawing anew: its dimensions, the width's "120" among them, read as
    // before the stretch.
    clickEntry(71, 0);
    EXPECT_EQ(valueTexts(), texts);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];

    const std::string path = (root / "platte.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    C_database *drawing = currentDatabase();
    C_database opened;
    setCurrentDatabase(&opened);
    EXPECT_EQ(loadDrawing(path.c_str(), canvas()), 0);
    const std::vector<std::string> read = valueTexts();
    setCurrentDatabase(drawing);
    EXPECT_EQ(read, texts);
}

// A dimension between two corners on one side of the plate: a corner stretched sideways takes
// its end along, and the dimension goes on measuring the side's height or width, not the slanted
// distance between the corners. A dimension between points that are not on one vertical or
// horizontal stays aligned with them.
TEST_F(DimensionDrawingTest, ADimensionAlongASideKeepsItsDirectionWhenOneEndMovesSideways)
{
    struct Case {
        const char *name;
        C_point a, b, position;         // the measured points and the line's place
        C_point windowFrom, windowTo;   // the stretch window around b
        C_point target;                 // where b goes
        const char *text;
        bool keepsDirection;            // else it stays aligned with the points
    };
    const Case cases[] = {
        {"right side", {120, 0}, {120, 80}, {135, 40}, {110, 90}, {130, 70}, {140, 80}, "80", true},
        {"lower side", {0, 0}, {120, 0}, {60, -15}, {110, 10}, {130, -10}, {120, -20}, "120", true},
        {"to the hole", {0, 0}, {30, 40}, {5, 25}, {20, 50}, {40, 30}, {60, 80}, "50", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(clickFurtherEntry("bemass", 20, 41));
        click(Qt::MiddleButton, pixel(c.a.x, c.a.y));
        click(Qt::MiddleButton, pixel(c.b.x, c.b.y));
        click(Qt::LeftButton, pixel(c.position.x, c.position.y));
        CDIMENSION *dimension = dimensions().back();
        ASSERT_STREQ(dimension->getRecord().text.c_str(), c.text);

        ASSERT_TRUE(clickFurtherEntry("bearb", 20, 34));
        click(Qt::LeftButton, pixel(c.windowFrom.x, c.windowFrom.y));
        click(Qt::LeftButton, pixel(c.windowTo.x, c.windowTo.y));
        click(Qt::LeftButton, pixel(c.b.x, c.b.y));
        click(Qt::LeftButton, pixel(c.target.x, c.target.y));

        const C_dim_record &r = dimension->getRecord();
        const C_point moved = plate(c.b.x, c.b.y) + clicked(c.target) - clicked(c.b);
        EXPECT_NEAR(r.p2.distance(moved), 0.0, 1e-6);
        const double kept =
            c.keepsDirection ? typedLength(std::stod(c.text)) : r.p1.distance(moved);
        EXPECT_NEAR(dimension->measure(1), kept, 1e-6);
        clickEntry(71, 0);
    }
    EXPECT_TRUE(shell->messages.empty()) << shell->messages[0];
}

// Deleting the hole leaves its diameter dimension where it was, with its value, bound to
// nothing, and the prompt row says that it no longer follows the geometry.
TEST_F(DimensionDrawingTest, DeletingTheHoleDetachesItsDiameterDimensionAndSaysSo)
{
    settings().setRadiusForCircles(0);
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 40));
    click(Qt::LeftButton, pixel(38, 40));
    click(Qt::LeftButton, pixel(45, 55));
    click(Qt::LeftButton, pixel(50, 60));
    ASSERT_EQ(dimensions().size(), 1u);
    CDIMENSION *diameter = dimensions()[0];
    // A copy of the record leaves the references out; the dimension's own record has them.
    const C_dim_record before = diameter->getRecord();
    ASSERT_NE(diameter->getRecord().e1, nullptr);

    clickEntry(20, 45);
    click(Qt::LeftButton, pixel(30, 32));

    ASSERT_EQ(dimensions(), std::vector<CDIMENSION *>{diameter});
    const C_dim_record &after = diameter->getRecord();
    EXPECT_EQ(after.e1, nullptr);
    EXPECT_EQ(after.e2, nullptr);
    EXPECT_EQ(after.p1, before.p1);
    EXPECT_EQ(after.p2, before.p2);
    EXPECT_STREQ(after.text.c_str(), before.text.c_str());
    EXPECT_EQ(shell->messages, std::vector<std::string>{C_message(1617).getText()});
}

} // namespace
