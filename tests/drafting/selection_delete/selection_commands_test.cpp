#include "drafting/selection_delete/selection_commands.h"

#include "inputs/selection_steps.h"
#include "support/command_run.h"
#include "controller/asm_data.h"
#include "database/element_lists.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Elements = std::vector<C_geometric *>;

// Three lines around the square (0, 0) to (10, 10): one inside, one crossing its right side, one
// far outside; and a fourth inside on a locked layer.
class SelectionCommandsTest : public CommandRunTest
{
protected:
    SelectionCommandsTest()
        : CommandRunTest({23, 24, 25, 31, 32, 35, 36, 140, 141, 257, 812, 813, 1288})
    {
    }

    void SetUp() override
    {
        CommandRunTest::SetUp();
        inside = add(new CLINE(C_point(2, 2), C_point(4, 4)));
        crossing = add(new CLINE(C_point(8, 5), C_point(15, 5)));
        outside = add(new CLINE(C_point(20, 20), C_point(30, 20)));
        locked = add(new CLINE(C_point(2, 8), C_point(4, 8)));
        locked->setLayer(7);
        settings().getLayerTable().setState(7, C_layer_table::displayOnly);
    }

    template <class T> T *add(T *element)
    {
        database->add(element);
        return element;
    }
    // Short lines in rows of 500 from (0, 100) up, without a display: what a recording display
    // keeps of so many drawings is not timed. A redraw then makes the drawing the history's
    // first state, which the timed inputs after it then do not write.
    void addRowsOfLines(int count)
    {
        setMainDisplay(nullptr);
        for (int i = 0; i < count; ++i) {
            const C_point start(i % 500, 100 + i / 500);
            database->add(new CLINE(start, start + C_point(0.5, 0)));
        }
        controller->call(21, 0, "");
    }
    // The selection in its order.
    Elements selection() { return ::elementsOf(database->getTmpList()); }
    static Elements sorted(Elements elements)
    {
        std::sort(elements.begin(), elements.end());
        return elements;
    }
    void select(std::initializer_list<C_geometric *> elements)
    {
        for (C_geometric *element : elements)
            database->addToTmpList(element);
    }
    // The corners given with the left button, the last one with the right button.
    void polygon(const std::vector<C_point> &corners)
    {
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            click(corners[i].x, corners[i].y);
        click(corners.back().x, corners.back().y, rightButton);
    }
    bool flashed() const
    {
        return std::count(display.lines.begin(), display.lines.end(), "repaint") >= 2;
    }

    CLINE *inside = nullptr;
    CLINE *crossing = nullptr;
    CLINE *outside = nullptr;
    CLINE *locked = nullptr;
};

const std::vector<C_point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// The window and the polygon take what lies inside, and with the crossing switch what cuts the
// border too; elements on locked layers are left out with message 23. The command goes on.
TEST_F(SelectionCommandsTest, WindowAndPolygonTakeTheEditableElementsInsideOrCrossing)
{
    struct Case
    {
        const char *name;
        int command;
        bool crossingSwitch;
        bool byPolygon;
    };
    const Case cases[] = {
        {"window", 17, false, false},
        {"window, crossing", 17, true, false},
        {"polygon", 16, false, true},
        {"polygon, crossing", 16, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        database->clearTmpList();
        shell.messages.clear();
        settings().setCrossingSelect(c.crossingSwitch);
        start(c.command);
        if (c.byPolygon) {
            polygon(square);
        } else {
            click(0, 0);
            click(10, 10);
        }
        Elements expected{inside};
        if (c.crossingSwitch)
            expected.push_back(crossing);
        EXPECT_EQ(sorted(selection()), sorted(expected));
        EXPECT_TRUE(inside->isInList());
        EXPECT_FALSE(outside->isInList());
        EXPECT_EQ(shell.messages, Texts{"m23"});
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// 101, 102 and 103 begin a new selection: the elements selected before are unmarked before the
// first pick. 11, 17 and 16 add to what is selected.
TEST_F(SelectionCommandsTest, NewSelectionCommandsEmptyTheSelectionWhenTheyStart)
{
    const struct
    {
        int command;
        bool empties;
    } cases[] = {{11, false}, {17, false}, {16, false}, {101, true}, {102, true}, {103, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        database->clearTmpList();
        select({outside});
        start(c.command);
        EXPECT_EQ(selection(), c.empties ? Elements{} : Elements{outside});
        EXPECT_EQ(outside->isInList(), !c.empties);
    }
    start(103);
    polygon(square);
    EXPECT_EQ(selection(), Elements{inside});
}

// A picked element that is selected already is only flashed; a new one goes to the front; a
// window over selected elements leaves each once in the selection.
TEST_F(SelectionCommandsTest, AddingKeepsEachElementOnceAndOnlyFlashesTheSelectedOnes)
{
    select({inside});
    start(11);
    display.lines.clear();
    click(3, 3);
    EXPECT_TRUE(flashed());
    EXPECT_EQ(selection(), Elements{inside});

    click(25, 20);
    EXPECT_EQ(selection(), (Elements{outside, inside}));
    EXPECT_TRUE(outside->isInList());

    settings().setCrossingSelect(1);
    start(17);
    click(-1, -1);
    click(35, 35);
    EXPECT_EQ(sorted(selection()), sorted({inside, crossing, outside}));

    click(1, 1);
    click(0, 0, rightButton);   // nothing under the cursor: refused, the selection stays
    EXPECT_EQ(selection().size(), 3U);
}

// A window over a large selection merges in a time that grows with n log n, not with n squared:
// a second window over 100 000 selected lines leaves each of them selected once. A selection is
// no edit of the drawing: the history writes nothing for it.
TEST_F(SelectionCommandsTest, AWindowOverALargeSelectionAddsEachElementOnceInTime)
{
    constexpr int count = 100000;
    addRowsOfLines(count);
    const size_t writes = drawingHistory().getWrites();
    const auto begin = std::chrono::steady_clock::now();
    for (int window = 0; window < 2; ++window) {
        start(17);
        click(-1, 99);
        click(501, 400);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    const Elements selected = selection();
    EXPECT_EQ(selected.size(), size_t(count));
    EXPECT_TRUE(std::is_sorted(selected.begin(), selected.end(), std::greater<>()));
    EXPECT_EQ(std::adjacent_find(selected.begin(), selected.end()), selected.end());
    EXPECT_LT(took.count(), 10.0);
    EXPECT_EQ(drawingHistory().getWrites(), writes) << "a selection is no edit of the drawing";
}

// Selecting all of a large drawing, or all of a layer, takes a time that grows with n, not with
// n squared: the selection is not looked through again for each element that joins it.
TEST_F(SelectionCommandsTest, SelectingAllOfALargeDrawingTakesEachElementOnceInTime)
{
    constexpr int count = 100000;
    addRowsOfLines(count);
    const std::vector<std::pair<const char *, std::function<void()>>> selections{
        {"select all", [this] { ASSERT_EQ(controller->call(113, 0, ""), 0); }},
        {"the elements of the picked line's layer", [this] {
             start(305);
             click(0.25, 100);
         }},
    };
    for (const auto &[name, select] : selections) {
        SCOPED_TRACE(name);
        database->clearTmpList();
        const auto begin = std::chrono::steady_clock::now();
        select();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        const Elements selected = sorted(selection());
        // The rows and the fixture's three lines on editable layers.
        EXPECT_EQ(selected.size(), size_t(count) + 3);
        EXPECT_EQ(std::adjacent_find(selected.begin(), selected.end()), selected.end());
        EXPECT_LT(took.count(), 10.0);
    }
}

// Taking out flashes what was picked; an element that is not selected stays unselected and the
// selection unchanged. A window or polygon takes out what lies inside.
TEST_F(SelectionCommandsTest, TakingOutLeavesUnselectedElementsAsTheyAre)
{
    select({inside, crossing});
    start(19);
    display.lines.clear();
    click(25, 20);
    EXPECT_TRUE(flashed());
    EXPECT_EQ(selection(), (Elements{inside, crossing}));
    EXPECT_FALSE(outside->isInList());

    click(3, 3);
    EXPECT_EQ(selection(), Elements{crossing});
    EXPECT_FALSE(inside->isInList());

    select({inside});
    start(18);
    click(0, 0);
    click(10, 10);
    EXPECT_EQ(selection(), Elements{crossing});

    select({inside});
    start(197);
    polygon(square);
    EXPECT_EQ(selection(), Elements{crossing});
    EXPECT_TRUE(crossing->isInList());
}

// Linking moves elements into the group of an element at a point or into a picked group. A move
// that would put a group into itself or below itself, or a target that is no group, is refused
// with message 257 and nothing moves.
TEST_F(SelectionCommandsTest, LinkingIntoAGroupRefusesWhatWouldMakeACycle)
{
    auto *inner = new C_group;
    database->add(inner);
    crossing->unlink();
    crossing->link(inner);
    C_element_list innerOnly;
    innerOnly.append(inner);
    C_group *outer = new C_group(innerOnly);
    innerOnly.clear();
    database->add(outer);
    C_group *root = database->getRootGroup();

    auto step = [&](A_handler &&handler, Elements picked, C_point at = C_point()) {
        C_asm_data data;
        data.pushPoint(at);
        for (C_geometric *element : picked)
            data.appendElement(element);
        EXPECT_EQ(handler.DoIt(&data, at, rightButton), 0);
        data.clear();
    };

    step(A_element_to_group(), {outer, inner});
    step(A_element_to_group(), {inner, inner});
    step(A_element_to_group(), {inside, outside});
    EXPECT_EQ(shell.messages, (Texts{"m257", "m257", "m257"}));
    EXPECT_EQ(outer->getGroup(), root);
    EXPECT_EQ(inner->getGroup(), outer);
    EXPECT_EQ(inside->getGroup(), root);

    step(A_element_to_group(), {inside, inner});
    EXPECT_EQ(inside->getGroup(), inner);

    // The group of the line at (10, 5) is the inner group; of the line at (25, 20) the root.
    shell.messages.clear();
    select({outer, outside});
    step(A_selection_to_group_at(), {}, C_point(10, 5));
    EXPECT_EQ(shell.messages, Texts{"m257"});
    EXPECT_EQ(outer->getGroup(), root);
    database->clearTmpList();
    select({inside});
    step(A_selection_to_group_at(), {}, C_point(25, 20));
    EXPECT_EQ(inside->getGroup(), root);
    step(A_element_to_group_at(), {outside}, C_point(10, 5));
    EXPECT_EQ(outside->getGroup(), inner);
    step(A_selection_to_group(), {outer});
    EXPECT_EQ(inside->getGroup(), outer);
    EXPECT_EQ(shell.messages, Texts{"m257"});
}

} // namespace
