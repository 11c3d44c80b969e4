#include "inputs/special_inputs.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/kept_element.h"
#include "inputs/selection_checks.h"
#include "controller/asm_data.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Elements = std::vector<C_geometric *>;
using Texts = std::vector<std::string>;

// A drawing on a canvas whose pick box reaches 1 unit around the cursor; messages show their
// number.
class SpecialInputsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "23\tm23\n56\tm56\n280\tm280\n707\tm707\n818\tm818\n819\tm819\n"
                                "820\tm820\n1029\tm1029\n");
        newDrawing();
        canvas.height = 12.0;
        setMainDisplay(&canvas);
        settings().setPickRadiusSize(2);
        setHighlightPauses(false);
    }
    void TearDown() override
    {
        data.clear();
        setShatchPattern(nullptr);
        setHighlightPauses(true);
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    template <class T> T *add(T *element)
    {
        database->add(element);
        return element;
    }
    Elements elements() { return elementsOf(*data.getElementList()); }
    std::vector<C_point> points()
    {
        std::vector<C_point> stacked;
        for (int i = data.getPointCount() - 1; i >= 0; --i)
            stacked.push_back(*data.getPoint(i));
        return stacked;
    }
    short check(C_asm_check &&input, C_point at, short code) { return input.check(&data, &at, code); }

    C_recording_display canvas;
    C_scripted_shell shell;
    C_asm_data data;
};

// The button checks take the three buttons; the collecting check gathers every point and stays
// on the left button.
TEST_F(SpecialInputsTest, ButtonChecksTakeTheButtonsAndCollectPoints)
{
    using Make = std::function<C_asm_check *()>;
    const Make button = [] { return new C_button_input; };
    const Make buttonPoint = [] { return new C_button_point_input; };
    const Make collect = [] { return new C_point_collect; };
    const struct
    {
        const char *name;
        Make make;
        short code;
        short answer;
        int pushed;
    } cases[] = {
        {"button, right", button, 1001, 0, 0},    {"button, middle", button, 1003, 0, 0},
        {"button, key", button, 'a', 1, 0},       {"button point, left", buttonPoint, 1002, 0, 1},
        {"button point, key", buttonPoint, 'a', 1, 0}, {"collect, left", collect, 1002, 1, 1},
        {"collect, right", collect, 1001, 0, 1},  {"collect, key", collect, 'x', 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.clear();
        std::unique_ptr<C_asm_check> input(c.make());
        C_point cursor(3, 4);
        EXPECT_EQ(input->check(&data, &cursor, c.code), c.answer);
        EXPECT_EQ(data.getPointCount(), c.pushed);
    }
}

// The right button pushes the crossing of the listed element and the picked one nearest to the
// cursor; without a listed element, on empty space or where the two do not meet it is refused.
TEST_F(SpecialInputsTest, IntersectionInputPushesTheNearestCrossingWithTheListedElement)
{
    auto *base = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    add(new CLINE(C_point(5, -5), C_point(5, 5)));
    add(new CLINE(C_point(20, -5), C_point(20, 5)));
    add(new CLINE(C_point(20, 10), C_point(30, 10)));

    EXPECT_EQ(check(C_intersection_input(), C_point(5, 2), 1001), 1);
    data.appendElement(noElementMarker());
    EXPECT_EQ(check(C_intersection_input(), C_point(5, 2), 1001), 1);
    data.clear();

    data.appendElement(base);
    EXPECT_EQ(check(C_intersection_input(), C_point(40, 40), 1001), 1);
    EXPECT_EQ(check(C_intersection_input(), C_point(25, 10), 1001), 1);  // parallel
    EXPECT_EQ(check(C_intersection_input(), C_point(20, 3), 1001), 0);   // the carriers meet
    EXPECT_EQ(check(C_intersection_input(), C_point(5, 2), 1001), 0);
    EXPECT_EQ(points(), (std::vector<C_point>{{20, 0}, {5, 0}}));
    EXPECT_EQ(elements(), Elements{base});
}

// 'w' turns the latest point about the one before by the typed angle in the settings' unit.
TEST_F(SpecialInputsTest, AnglePointInputTurnsTheLatestPointAboutThePreviousOne)
{
    settings().setAngleUnit(400);
    data.pushPoint(C_point(0, 0)).pushPoint(C_point(10, 0));
    shell.answer("100");
    EXPECT_EQ(check(C_angle_point_input(), C_point(50, 50), 'w'), 0);
    EXPECT_EQ(shell.questions, Texts{"m280:"});
    const C_point turned = *data.getPoint(0);
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(turned.y, 10, 1e-9);
    EXPECT_EQ(data.getPointCount(), 3);
    EXPECT_EQ(canvas.lines.back().rfind("warpCursor", 0), 0U);
}

// 'd' asks host, display and screen and keeps them as one name; a button gives an empty name.
TEST_F(SpecialInputsTest, DisplayNameInputKeepsTheAskedNameOrNone)
{
    shell.answer("box");
    shell.answer("0");
    shell.answer("2");
    EXPECT_EQ(check(C_display_name_input(), C_point(1, 2), 'd'), 0);
    EXPECT_EQ(data.getText(), "box:0.2");
    EXPECT_EQ(shell.questions, (Texts{"m818:", "m819:", "m820:"}));
    EXPECT_EQ(check(C_display_name_input(), C_point(1, 2), 'x'), 1);
    EXPECT_EQ(check(C_display_name_input(), C_point(1, 2), 1003), 0);
    EXPECT_EQ(data.getText(), "");
    EXPECT_EQ(data.getPointCount(), 2);
}

// The window selection of editable elements replaces the collected input when it found
// anything, and leaves it when it found nothing.
TEST_F(SpecialInputsTest, EditableWindowSelectionReplacesTheInputOnlyWhenItFindsSomething)
{
    auto *inside = add(new CLINE(C_point(2, 2), C_point(4, 4)));
    auto *locked = add(new CLINE(C_point(2, 6), C_point(4, 6)));
    locked->setLayer(7);
    settings().getLayerTable().setState(7, C_layer_table::displayOnly);
    auto *earlier = add(new CLINE(C_point(40, 40), C_point(50, 40)));

    data.appendElement(earlier);
    data.pushPoint(C_point(20, 20));
    EXPECT_EQ(check(C_window_select_editable(), C_point(30, 30), 1002), 0);
    EXPECT_EQ(elements(), Elements{earlier});
    EXPECT_EQ(data.getPointCount(), 2);

    data.pushPoint(C_point(0, 0));
    EXPECT_EQ(check(C_window_select_editable(), C_point(10, 10), 1002), 0);
    EXPECT_EQ(elements(), Elements{inside});
    EXPECT_EQ(data.getPointCount(), 0);
    EXPECT_EQ(shell.messages, Texts{"m23"});
}

// The blank's window opens the groups for the search and leaves their option as it was.
TEST_F(SpecialInputsTest, GroupWindowSelectionKeepsTheGroupsOption)
{
    C_element_list members;
    members.append(add(new CLINE(C_point(2, 2), C_point(4, 4))));
    auto *group = new C_group(members);
    members.clear();
    database->add(group);
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        data.clear();
        open ? database->setGroupsOpen() : database->setGroupsClosed();
        data.pushPoint(C_point(0, 0));
        EXPECT_EQ(check(C_window_select_groups(), C_point(10, 10), 1002), 0);
        EXPECT_EQ(elements().size(), 1U);
        EXPECT_EQ(database->areGroupsOpen(), open);
    }
}

// Without an element the warning step tells of a crossing at different scales once.
TEST_F(SpecialInputsTest, FlashOrWarnWarnsOnlyWithoutAnElementAndWithTheValueSet)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    const struct
    {
        C_geometric *entry;
        double value;
        const char *message;
        double valueAfter;
    } cases[] = {
        {line, 1.0, nullptr, 1.0},
        {noElementMarker(), 0.0, nullptr, 0.0},
        {noElementMarker(), 1.0, "m1029", 0.0},
    };
    for (const auto &c : cases) {
        data.clear();
        shell.messages.clear();
        canvas.lines.clear();
        data.appendElement(c.entry);
        data.setValue(c.value);
        EXPECT_EQ(A_flash_or_warn().DoIt(&data, C_point(), 1001), 0);
        EXPECT_EQ(shell.messages, c.message ? Texts{c.message} : Texts{});
        EXPECT_EQ(data.getValue(), c.valueAfter);
        EXPECT_EQ(canvas.lines.empty(), c.entry != line);
    }
}

// Flashed, then erased: the circle with centre lines loses only its curve.
TEST_F(SpecialInputsTest, FlashAndEraseLeavesTheCentreLinesOfACircle)
{
    auto *circle = add(new C_axis_circle(C_point(0, 0), 5.0));
    data.appendElement(circle);
    EXPECT_EQ(A_flash_and_erase().DoIt(&data, C_point(), 1001), 0);
    C_recording_display arcOnly;
    circle->drawArc(&arcOnly, 1);
    ASSERT_LE(arcOnly.lines.size(), canvas.lines.size());
    EXPECT_TRUE(std::equal(arcOnly.lines.rbegin(), arcOnly.lines.rend(), canvas.lines.rbegin()));
    EXPECT_EQ(elements(), Elements{circle});
}

// A step keeps an element to the end (as the contour copies are kept) and a pattern is still
// taken when the program ends: the pattern goes at the exit, after the statics of every function,
// and its loss must not walk a list of kept elements that is gone.
TEST_F(SpecialInputsTest, APatternStillTakenAtTheExitGoesQuietly)
{
    data.appendElement(add(new CLINE(C_point(0, 0), C_point(10, 0))));
    EXPECT_EXIT(
        {
            new C_kept_element;
            A_take_pattern().DoIt(&data, C_point(), 1001);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The pattern is a copy: the picked element may go, the pattern stays; a new one replaces it.
TEST_F(SpecialInputsTest, TakenPatternIsACopyThatTheNextOneReplaces)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    data.appendElement(line);
    EXPECT_EQ(A_take_pattern().DoIt(&data, C_point(), 1001), 0);
    ASSERT_NE(shatchPattern(), nullptr);
    EXPECT_NE(shatchPattern(), line);
    EXPECT_TRUE(elements().empty());
    database->remove(line);
    delete line;
    EXPECT_EQ(shatchPattern()->type(), CLINE::typeCode);

    data.appendElement(add(new CLINE(C_point(0, 5), C_point(10, 5))));
    EXPECT_EQ(A_take_pattern().DoIt(&data, C_point(), 1001), 0);
    C_box box;
    shatchPattern()->getBox(box);
    EXPECT_EQ(box.min.y, 5);
}

// A confirmed delete takes the element out of the selection and its group before it goes; a
// "no" leaves it as it was.
TEST_F(SpecialInputsTest, ConfirmedDeleteLeavesNoTraceInTheSelection)
{
    auto *line = add(new CLINE(C_point(0, 0), C_point(10, 0)));
    database->addToTmpList(line);
    const int count = database->countElements();

    shell.no();
    data.appendElement(line);
    EXPECT_EQ(A_confirm_delete().DoIt(&data, C_point(), 1001), 0);
    EXPECT_EQ(elementsOf(database->getTmpList()), Elements{line});
    EXPECT_EQ(database->countElements(), count);

    shell.yes();
    data.appendElement(line);
    EXPECT_EQ(A_confirm_delete().DoIt(&data, C_point(), 1001), 0);
    EXPECT_EQ(shell.questions, (Texts{"m707", "m707"}));
    EXPECT_TRUE(database->getTmpList().isEmpty());
    EXPECT_EQ(database->countElements(), count - 1);
    database->clearTmpList();
}

} // namespace
