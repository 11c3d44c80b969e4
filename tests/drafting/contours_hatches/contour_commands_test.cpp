#include "drafting/contours_hatches/contour_commands.h"

#include "annotation/hatch.h"
#include "annotation/text.h"
#include "support/command_run.h"
#include "database/element_lists.h"
#include "elements/arc.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Elements = std::vector<C_geometric *>;

// Two rectangles side by side, (0, 0) to (100, 50) and (200, 0) to (300, 50), of lines in the
// drawing. The pick box reaches 5 units from the cursor.
class ContourCommandsTest : public CommandRunTest
{
protected:
    ContourCommandsTest()
        : CommandRunTest({21, 137, 161, 162, 211, 290, 537, 736, 737, 1028, 1496, 1497})
    {
    }

    void SetUp() override
    {
        CommandRunTest::SetUp();
        display.height = 60;
        addRectangle(0, 0, 100, 50);
        addRectangle(200, 0, 300, 50);
    }
    void TearDown() override
    {
        settings().setOffsetDistance(10);
        CommandRunTest::TearDown();
    }

    void addRectangle(double x0, double y0, double x1, double y1)
    {
        const C_point p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i)
            database->add(new CLINE(p[i], p[(i + 1) % 4]));
    }
    Elements selection() { return ::elementsOf(database->getTmpList()); }
    static int memberCount(C_group *group)
    {
        int n = 0;
        C_group_iterator members(group);
        while (members.next())
            ++n;
        return n;
    }
    void selectAllLines()
    {
        for (CLINE *line : elementsOf<CLINE>())
            database->addToTmpList(line);
    }
    // A line as "x1 y1 x2 y2" with its lower left end first: contours run either way round.
    static std::string undirected(C_geometric *element)
    {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        const bool swap = g.p2.x < g.p1.x || (g.p2.x == g.p1.x && g.p2.y < g.p1.y);
        CLINE ordered(swap ? g.p2 : g.p1, swap ? g.p1 : g.p2);
        return lineText(&ordered);
    }
    static Texts sortedLines(const Elements &elements)
    {
        Texts texts;
        for (C_geometric *element : elements)
            if (element->type() == CLINE::typeCode)
                texts.push_back(undirected(element));
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    Texts selectedLines() { return sortedLines(selection()); }
    // A line as undirected gives it, an arc as "arc <centre> r<radius>".
    static std::string shapeText(C_geometric *element)
    {
        const auto *arc = dynamic_cast<CARC *>(element);
        if (!arc)
            return undirected(element);
        const C_arc_geometry &g = arc->getGeometry();
        char text[120];
        std::snprintf(text, sizeof text, "arc %g %g r%g", round6(g.cp.x), round6(g.cp.y),
                      round6(g.rad));
        return text;
    }
    // The lines of the drawing that do not belong to the two rectangles, sorted.
    Texts newLines()
    {
        const std::vector<CLINE *> all = elementsOf<CLINE>();
        return sortedLines(Elements(all.begin() + 8, all.end()));
    }
};

const Texts leftRectangle = {"0 0 0 50", "0 0 100 0", "0 50 100 50", "100 0 100 50"};

// The window's copies give one contour for each inside point, without a new window; the copies
// are selected, outside the drawing, and the drawing keeps its lines.
TEST_F(ContourCommandsTest, WindowContourSelectsOneContourPerInsidePoint)
{
    start(169);
    click(-10, -10);
    click(310, 60);
    click(50, 1);
    EXPECT_EQ(selectedLines(), leftRectangle);
    for (C_geometric *copy : selection()) {
        EXPECT_FALSE(copy->isLinked());
        EXPECT_FALSE(copy->hasDisplayFlag());
    }
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(pointCount(), 2);
    click(250, 1);
    EXPECT_EQ(selection().size(), 8u);
    EXPECT_EQ(lines().size(), 8u);
    EXPECT_TRUE(shell.messages.empty());

    // A new start empties the selection and lets the copies go.
    start(169);
    EXPECT_TRUE(selection().empty());
}

// Copies moved into the drawing belong to it: one deleted from there is not freed by the next
// contour command and comes back with the restore.
TEST_F(ContourCommandsTest, CopiesThatJoinedTheDrawingStayWithIt)
{
    start(169);
    click(-10, -10);
    click(110, 60);
    click(50, 1);
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(0, 100), C_point(0, 100)})
        click(p.x, p.y);
    EXPECT_EQ(lines().size(), 12u);
    start(45);
    click(50, 100);
    EXPECT_EQ(lines().size(), 11u);
    start(169);
    EXPECT_EQ(controller->call(60, 0, ""), 0);
    EXPECT_EQ(lines().size(), 12u);
}

TEST_F(ContourCommandsTest, WindowWithoutElementsLeavesTheInputAsItWas)
{
    start(169);
    click(400, 400);
    click(500, 500);
    click(450, 450);
    EXPECT_EQ(pointCount(), 3);
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ContourCommandsTest, ElementContourOfACurveOrATextBox)
{
    start(43);
    click(300, 20);
    EXPECT_EQ(selectedLines(),
              (Texts{"200 0 200 50", "200 0 300 0", "200 50 300 50", "300 0 300 50"}));

    C_text_params params = *settings().getTextParams();
    params.position = C_point(500, 500);
    params.text = "A";
    params.countLines();
    auto *text = new C_text(params);
    database->add(text);
    const std::array<C_point, 4> c = text->getBoxCorners();
    start(43);
    click(c[0].x, c[0].y);
    const Elements box = selection();
    ASSERT_EQ(box.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<CLINE *>(box[size_t(i)])->getGeometry().p1, c[size_t(i)]);
}

// An inside point far from every side finds no start element: the search's message shows and
// the command waits for the next inside point.
TEST_F(ContourCommandsTest, FailedSearchShowsItsMessage)
{
    start(169);
    click(-10, -10);
    click(110, 60);
    click(50, 25);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].substr(0, 3), "m21");
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(pointCount(), 2);
}

TEST_F(ContourCommandsTest, GroupContourBecomesASelectedGroup)
{
    const struct
    {
        int command;
        C_point pick;
    } cases[] = {{170, {0, 25}}, {247, {200, 25}}};
    for (const auto &c : cases) {
        start(c.command);
        click(c.pick.x, c.pick.y);
        const Elements selected = selection();
        ASSERT_EQ(selected.size(), 1u) << c.command;
        auto *group = dynamic_cast<C_group *>(selected[0]);
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->getNameText(), "3D_GROUP");
        EXPECT_EQ(group->getGroup(), database->getRootGroup());
        EXPECT_EQ(memberCount(group), 4);
    }
    EXPECT_EQ(countOfType(typeGroup), 2);
}

// A second pick of the run finds the group of the first one selected, which makes no chain with
// the new contour: no group is made, which is said, and the contour's copies go.
TEST_F(ContourCommandsTest, GroupContourBesideTheSelectedGroupOfTheLastPickMakesNone)
{
    start(170);
    click(0, 25);
    click(0, 25);
    EXPECT_EQ(shell.messages, Texts{"m1497"});
    EXPECT_EQ(countOfType(typeGroup), 1);
    const Elements selected = selection();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->type(), typeGroup);
}

// The distance asked at the start holds for the offset: the rectangle's offset from outside is
// joined at every corner and becomes the selection.
TEST_F(ContourCommandsTest, OffsetOfTheSelectionTowardsThePoint)
{
    shell.answer("2");
    start(109);
    selectAllLines();
    click(50, -5);
    EXPECT_EQ(newLines(),
              (Texts{"-2 -2 -2 52", "-2 -2 102 -2", "-2 52 102 52", "102 -2 102 52"}));
    EXPECT_EQ(selectedLines(), newLines());
    EXPECT_DOUBLE_EQ(settings().getOffsetDistanceValue(), 2);

    // A distance that is not positive is refused; the stored one stays.
    shell.answer("0");
    start(109);
    EXPECT_EQ(shell.messages, Texts{"m211"});
    EXPECT_DOUBLE_EQ(settings().getOffsetDistanceValue(), 2);
    database->clearTmpList();
    click(50, -5);
    EXPECT_EQ(lines().size(), 12u) << "nothing selected, nothing built";
}

// A point far from the contour still says only the side: the search starts near the contour.
TEST_F(ContourCommandsTest, OffsetTowardsAPointFarFromTheContour)
{
    shell.answer("2");
    start(109);
    selectAllLines();
    click(50, -300);
    EXPECT_EQ(shell.messages, Texts{});
    EXPECT_EQ(newLines(),
              (Texts{"-2 -2 -2 52", "-2 -2 102 -2", "-2 52 102 52", "102 -2 102 52"}));
}

// Inward, the rectangle (0, 0) - (40, 20), with or without a fillet of radius 5 in a corner, has
// an offset only while the distance leaves it some height: deeper, the parallels of the sides
// would run backwards (a smaller rectangle, or one round the drawing) or shrink to points, so
// nothing is made and the message says so.
TEST_F(ContourCommandsTest, InwardOffsetDeeperThanTheContourAllowsMakesNothing)
{
    const Texts smaller = {"3 17 37 17", "3 3 3 17", "3 3 37 3", "37 3 37 17"};
    const Texts smallerWithFillet = {"3 17 37 17", "3 5 3 17", "37 3 37 17", "5 3 37 3",
                                     "arc 5 5 r2"};
    // Deeper than the fillet's radius its parallel goes and the sides meet in a corner.
    const Texts sharpCorner = {"34 6 34 14", "6 14 34 14", "6 6 34 6", "6 6 6 14"};
    const struct
    {
        const char *distance;
        bool fillet;
        Texts made;
    } cases[] = {
        {"3", false, smaller}, {"3", true, smallerWithFillet}, {"6", true, sharpCorner},
        {"10", false, {}},     {"10", true, {}},              {"12", false, {}},
        {"12", true, {}},      {"1e6", false, {}},            {"1e6", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.distance) + (c.fillet ? " with fillet" : ""));
        newDrawing();
        addRectangle(0, 0, 40, 20);
        if (c.fillet) {
            shell.answer("5");
            start(22);
            click(3, 2);
        }
        const Elements contour = topLevelElements();
        shell.messages.clear();
        shell.answer(c.distance);
        start(109);
        for (C_geometric *element : contour)
            database->addToTmpList(element);
        click(20, 10);
        const Elements all = topLevelElements();
        Texts made;
        for (C_geometric *element : Elements(all.begin() + long(contour.size()), all.end()))
            made.push_back(shapeText(element));
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(shell.messages, c.made.empty() ? Texts{"m1496"} : Texts{});
    }
}

// Picked 12 units off the contour the search starts within reach of it, and the offset passes
// through the picked point; the selection and the stored offset distance stay as they were.
TEST_F(ContourCommandsTest, OffsetThroughThePoint)
{
    settings().setOffsetDistance(7);
    start(263);
    selectAllLines();
    click(50, -12);
    EXPECT_EQ(newLines(), (Texts{"-12 -12 -12 62", "-12 -12 112 -12", "-12 62 112 62",
                                 "112 -12 112 62"}));
    EXPECT_EQ(selection().size(), 8u);
    EXPECT_DOUBLE_EQ(settings().getOffsetDistanceValue(), 7);
}

// A point halfway between the bottom and the top leaves the offset through it no height.
TEST_F(ContourCommandsTest, OffsetThroughAPointWithoutRoomMakesNothing)
{
    start(263);
    selectAllLines();
    click(50, 25);
    EXPECT_EQ(shell.messages, Texts{"m1496"});
    EXPECT_EQ(lines().size(), 8u);
}

TEST_F(ContourCommandsTest, OffsetThroughThePointRefusesElementsWithoutContour)
{
    start(263);
    selectAllLines();
    auto *group = new C_group;
    database->add(group);
    database->addToTmpList(group);
    click(50, -12);
    EXPECT_EQ(shell.messages, Texts{"m161"});
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(lines().size(), 8u);
}

// ---- hatching the selection ----

class HatchSelectionTest : public ContourCommandsTest
{
protected:
    void TearDown() override
    {
        settings().setHatchLineType(0);
        settings().setHatchAngle(std::numbers::pi / 4);
        settings().setFillColor(0);
        ContourCommandsTest::TearDown();
    }
    C_hatch *onlyHatch()
    {
        const std::vector<C_hatch *> hatches = elementsOf<C_hatch>();
        EXPECT_EQ(hatches.size(), 1u);
        return hatches.empty() ? nullptr : hatches[0];
    }
};

// The contour copies of the window contour become the hatch's own boundary; the drawing keeps
// its rectangle.
TEST_F(HatchSelectionTest, WindowContourIsHatched)
{
    start(169);
    click(-10, -10);
    click(310, 60);
    click(50, 1);
    const Elements copies = selection();
    EXPECT_EQ(controller->call(4, 4, ""), 0);
    C_hatch *hatch = onlyHatch();
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(memberCount(hatch), 4);
    for (C_geometric *copy : copies)
        EXPECT_EQ(copy->getGroup(), hatch);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(lines().size(), 8u);
    hatch->generateLines();
    EXPECT_GT(hatch->getSegmentCount(), 0);
    start(169);
    EXPECT_EQ(memberCount(hatch), 4) << "copies in the drawing stay";
}

TEST_F(HatchSelectionTest, EachCodeHatchesInItsStyle)
{
    using std::numbers::pi;
    const struct
    {
        int code;
        int lineType;
        double angle;
        int expectedLineType;
        double expectedAngle;
    } cases[] = {
        {4, 3, 0.5, 0, 0.5},
        {4, 2, 0.5, 2, 0.5},
        {5, 2, 0.5, 0, pi / 4},
        {6, 1, 0.5, 0, 3 * pi / 4},
    };
    for (const auto &c : cases) {
        settings().setHatchLineType(uint8_t(c.lineType));
        settings().setHatchAngle(c.angle);
        selectAllLines();
        EXPECT_EQ(controller->call(4, c.code, ""), 0);
        C_hatch *hatch = onlyHatch();
        ASSERT_NE(hatch, nullptr);
        EXPECT_FALSE(hatch->isColourArea());
        EXPECT_EQ(hatch->getFamilies()[0].flag1, c.expectedLineType) << c.code;
        EXPECT_DOUBLE_EQ(hatch->getFamilies()[0].angle, c.expectedAngle) << c.code;
        EXPECT_EQ(memberCount(hatch), 8) << "copies of the selected lines";
        EXPECT_EQ(lines().size(), 8u);
        database->erase(hatch);
        database->purgeErased();
    }
}

// The fill is a colour area in the colour of the settings, met first in its group's walk.
TEST_F(HatchSelectionTest, FillIsAColourAreaBeneathTheOthers)
{
    settings().setFillColor(5);
    selectAllLines();
    EXPECT_EQ(controller->call(4, 18, ""), 0);
    C_hatch *area = onlyHatch();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isColourArea());
    EXPECT_EQ(area->getAreaColor(), 5);
    C_group_iterator members(database->getRootGroup());
    EXPECT_EQ(members.next(), area);
}

TEST_F(HatchSelectionTest, NothingSelectedOrAnotherCode)
{
    EXPECT_EQ(controller->call(4, 4, ""), 0);
    EXPECT_EQ(countOfType(typeHatch), 0);
    selectAllLines();
    EXPECT_EQ(controller->call(4, 15, ""), 49);
    EXPECT_EQ(countOfType(typeHatch), 0);
    EXPECT_EQ(selection().size(), 8u);
}

} // namespace
