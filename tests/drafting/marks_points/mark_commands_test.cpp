#include "drafting/marks_points/mark_commands.h"

#include "annotation/coord_table_point.h"
#include "annotation/posnum.h"
#include "support/command_run.h"
#include "database/mark_numbers.h"
#include "elements/arc.h"
#include "elements/coord_point.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr short snapButton = 1003;

class MarkCommandsTest : public ExactClickRunTest
{
protected:
    MarkCommandsTest() : ExactClickRunTest({1, 2, 3, 56, 535, 536, 1033, 1126, 1127, 1147, 1148})
    {
    }

    // A table point "number/table label at x y, label x y", oldest first; the label's line
    // end left out.
    Texts tablePoints()
    {
        return describeElements(C_coord_table_point::typeCode, [](C_geometric *element) {
            auto *point = static_cast<C_coord_table_point *>(element);
            std::string label = point->getLabel().text.c_str();
            if (!label.empty() && label.back() == '\n')
                label.pop_back();
            char text[160];
            std::snprintf(text, sizeof text, "%d/%d %s at %g %g, label %g %g",
                          point->getNumber(), point->getTableNumber(), label.c_str(),
                          point->getPoint().x, point->getPoint().y, point->getLabelPoint().x,
                          point->getLabelPoint().y);
            return std::string(text);
        });
    }
    // A coordinate point "number at x y", oldest first.
    Texts coordPoints()
    {
        return describeElements(C_coord_point::typeCode, [](C_geometric *element) {
            auto *point = static_cast<C_coord_point *>(element);
            char text[80];
            std::snprintf(text, sizeof text, "%d at %g %g", point->getNumber(),
                          point->getPosition().x, point->getPosition().y);
            return std::string(text);
        });
    }
    static int relationCount(C_geometric *element)
    {
        int16_t code = 0;
        C_geometric *partner = nullptr;
        C_relation_data *data = nullptr;
        int n = 0;
        for (C_assoc_iterator relations(element->getRelations());
             relations.next(code, partner, data);)
            ++n;
        return n;
    }
    // The table point's two clicks: the marked place with the button, then the label.
    void placeTablePoint(C_point at, short button, C_point label)
    {
        click(at.x, at.y, button);
        click(label.x, label.y);
    }
};

// Each table point takes the next point number and the current table number as its sub-number;
// a new drawing numbers from 1 again.
TEST_F(MarkCommandsTest, TablePointsAreNumberedInTurnWithinTheCurrentTable)
{
    struct Case
    {
        int table;
        Texts points;
    };
    const Case cases[] = {
        {2, {"1/2 2_1 at 10 10, label 20 30", "2/2 2_2 at 40 10, label 50 30"}},
        {0, {"1/0 1 at 10 10, label 20 30", "2/0 2 at 40 10, label 50 30"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        closeDrawing();
        newDrawing();
        resetMarkNumbersForNewDrawing();
        markNumbers().currentCoordTableNumber = c.table;
        start(114);
        EXPECT_EQ(shell.prompts.back(), "m535");
        click(10, 10);
        EXPECT_EQ(shell.prompts.back(), "m536");
        click(20, 30);
        EXPECT_EQ(state(), 0);
        placeTablePoint({40, 10}, leftButton, {50, 30});
        EXPECT_EQ(tablePoints(), c.points);
        EXPECT_EQ(markNumbers().nextCoordTableNumber, 3);
    }
}

// A point taken on a circle, an arc or a fillet by the right or the snap button is numbered
// negative; the point button never looks, and a line keeps the number positive. The running
// number advances by one every time.
TEST_F(MarkCommandsTest, APointTakenOnACircleIsNumberedNegative)
{
    database->add(new CARC(C_point(-200, 0), 50));
    database->add(new CLINE(C_point(200, -50), C_point(200, 50)));
    struct Case
    {
        const char *name;
        C_point at;
        short button;
        int number;
    };
    const Case cases[] = {
        {"right button on the circle", {-150, 1}, rightButton, -1},
        {"snap button near the circle's centre", {-199, 1}, snapButton, -2},
        {"point button on the circle", {-150, 0}, leftButton, 3},
        {"right button on the line", {201, 0}, rightButton, 4},
    };
    start(114);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        placeTablePoint(c.at, c.button, {c.at.x, 80});
        const std::vector<C_coord_table_point *> points = elementsOf<C_coord_table_point>();
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.back()->getNumber(), c.number);
    }
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 5);
}

// The balloon refers to the element under its point, picked as the button says, and is related
// to it once; the point button and empty paper refer to nothing. A leader started on an element
// ends in an arrow, one started at a free point in a dot. The number advances by the step, and the circle switch of the settings goes with
// it.
TEST_F(MarkCommandsTest, BalloonsReferToThePickedElementAndAdvanceByTheStep)
{
    C_geometric *line = new CLINE(C_point(-100, -100), C_point(100, -100));
    database->add(line);
    markNumbers().posnumStep = 10;
    const uint8_t circleBefore = settings().getPosnumCircle();
    settings().setPosnumCircle(1);
    struct Case
    {
        const char *name;
        C_point at;
        short button;
        C_geometric *reference;
        T_leader_end end;
    };
    const Case cases[] = {
        {"right button on the line", {50, -98}, rightButton, line, T_leader_end::arrow},
        {"snap button at the line's end", {99, -99}, snapButton, line, T_leader_end::arrow},
        {"point button on the line", {50, -98}, leftButton, nullptr, T_leader_end::dot},
        {"point button on empty paper", {300, 300}, leftButton, nullptr, T_leader_end::dot},
    };
    start(289);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell.prompts.back(), "m1147");
        click(c.at.x, c.at.y, c.button);
        EXPECT_EQ(shell.prompts.back(), "m1148");
        click(c.at.x + 20, c.at.y + 40);
        const std::vector<C_posnum *> balloons = elementsOf<C_posnum>();
        ASSERT_FALSE(balloons.empty());
        EXPECT_EQ(balloons.back()->getReference(), c.reference);
        EXPECT_EQ(partnerOf(balloons.back()), c.reference);
        EXPECT_EQ(relationCount(balloons.back()), c.reference ? 1 : 0);
        EXPECT_EQ(balloons.back()->getCircle(), 1);
        EXPECT_EQ(balloons.back()->getLeaderEnd(), c.end);
    }
    std::vector<int> numbers;
    for (C_posnum *balloon : elementsOf<C_posnum>())
        numbers.push_back(balloon->getNumber());
    EXPECT_EQ(numbers, (std::vector<int>{1, 11, 21, 31}));
    EXPECT_EQ(markNumbers().nextPosnumNumber, 41);
    settings().setPosnumCircle(circleBefore);
}

// The coordinate point interrupts the line chain for one point, takes the current table number
// without advancing any number, and the chain goes on from its last point.
TEST_F(MarkCommandsTest, ACoordinatePointInterruptsTheRunningCommandForOnePoint)
{
    markNumbers().currentCoordTableNumber = 4;
    start(3);
    click(0, 0);
    click(10, 0);
    start(277);
    EXPECT_EQ(shell.prompts.back(), "m1126");
    click(5, 5);
    EXPECT_EQ(coordPoints(), (Texts{"4 at 5 5"}));
    click(10, 10);
    EXPECT_EQ(lines(), (Texts{"10 0 0 0", "10 10 10 0"}));
    EXPECT_EQ(markNumbers().nextCoordTableNumber, 1);
}

// Deleting takes coordinate points only: a click on a table point is refused and leaves it.
TEST_F(MarkCommandsTest, DeletingTakesCoordinatePointsAndLeavesTablePoints)
{
    database->add(new C_coord_point(C_point(0, 0), 1));
    database->add(new C_coord_table_point(C_point(100, 0), C_point(100, 20), 1, 1));
    start(279);
    EXPECT_EQ(shell.prompts.back(), "m1127");
    click(100, 0);
    EXPECT_EQ(countOfType(C_coord_table_point::typeCode), 1);
    EXPECT_EQ(countOfType(C_coord_point::typeCode), 1);
    click(0, 0);
    EXPECT_EQ(countOfType(C_coord_point::typeCode), 0);
    EXPECT_EQ(countOfType(C_coord_table_point::typeCode), 1);
    EXPECT_EQ(state(), 0);
}

} // namespace
