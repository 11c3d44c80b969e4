#include "annotation/text.h"
#include "support/command_run.h"
#include "controller/asm_data.h"
#include "database/plane.h"
#include "devices/key_codes.h"
#include "elements/construction_line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// The menu functions that erase or free elements, called while a command holds one it picked.
class ErasingFunctionsTest : public ExactClickRunTest
{
protected:
    ErasingFunctionsTest() : ExactClickRunTest({54, 272, 273, 274, 356, 679, 1188, 1247}) {}

public:
    using CommandRunTest::click;
    using CommandRunTest::shell;
    using CommandRunTest::start;

    template <class Element> C_point add(Element *element)
    {
        database->add(element);
        C_box box;
        element->getBox(box);
        return box.min + (box.max - box.min) * 0.5;
    }
    C_point addLine(double x1, double y1, double x2, double y2)
    {
        return add(new CLINE(C_point(x1, y1), C_point(x2, y2)));
    }
    // A text "abc" of the current style.
    C_point addText()
    {
        C_text_params params = *settings().getTextParams();
        params.text = "abc";
        params.countLines();
        return add(new C_text(params));
    }
    void call(int function, int code = 0)
    {
        EXPECT_EQ(controller->call(function, code, ""), 0);
    }
    // Selects everything, then the function deletes what it takes of the selection.
    void deleteSelected(int function)
    {
        call(113);
        shell.yes();
        call(function);
    }
};

// The element that the move command picked leaves the drawing, or is freed, by a function of the
// menu: the command holding it, running or suspended by a view command, starts again instead of
// following it, and the clicks after the function move nothing. Forty erasures make the ring of
// erased elements free the oldest; a fillet given back is freed at once for the arc it leaves.
TEST_F(ErasingFunctionsTest, ACommandLetsGoOfThePickedElementThatAFunctionTakesAway)
{
    struct Case
    {
        const char *name;
        // Draws the drawing and answers where the element to pick lies.
        std::function<C_point(ErasingFunctionsTest &)> draw;
        std::function<void(ErasingFunctionsTest &)> takeAway;
    };
    const Case cases[] = {
        {"delete the selection",
         [](ErasingFunctionsTest &t) {
             const C_point picked = t.addLine(0, 0, 10, 0);
             for (int i = 1; i < 40; ++i)
                 t.addLine(0, 10 * i, 10, 10 * i);
             return picked;
         },
         [](ErasingFunctionsTest &t) { t.deleteSelected(32); }},
        {"delete the selected texts", [](ErasingFunctionsTest &t) { return t.addText(); },
         [](ErasingFunctionsTest &t) { t.deleteSelected(128); }},
        {"delete the selected areas",
         [](ErasingFunctionsTest &t) {
             C_element_list outline;
             for (auto [a, b] :
                  {std::pair{C_point(0, 0), C_point(8, 0)}, {C_point(8, 0), C_point(8, 8)},
                   {C_point(8, 8), C_point(0, 8)}, {C_point(0, 8), C_point(0, 0)}})
                 outline.append(new CLINE(a, b));
             t.add(new C_plane(outline));
             return C_point(4, 0);
         },
         [](ErasingFunctionsTest &t) { t.deleteSelected(133); }},
        {"delete the construction lines",
         [](ErasingFunctionsTest &t) {
             settings().setShowAuxiliary(1);
             t.addLine(0, 30, 10, 30);
             return t.add(new C_construction_line(C_point(0, 0), C_point(10, 0)));
         },
         [](ErasingFunctionsTest &t) {
             t.shell.yes();
             t.call(44, 0);
         }},
        {"take back the last insertion",
         [](ErasingFunctionsTest &t) {
             t.addLine(0, 30, 10, 30);
             return t.addLine(0, 0, 10, 0);
         },
         [](ErasingFunctionsTest &t) { t.call(64); }},
        {"take back a fillet and give it back",
         [](ErasingFunctionsTest &t) {
             t.addLine(0, 0, 40, 0);
             t.addLine(40, 0, 40, 20);
             t.addLine(40, 20, 0, 20);
             t.addLine(0, 20, 0, 0);
             t.shell.answer("5");
             t.start(22);
             t.click(3, 2);
             return C_point(1.5, 1.5);
         },
         [](ErasingFunctionsTest &t) {
             t.call(64);
             t.call(60);
         }},
    };
    for (const Case &c : cases) {
        for (bool suspended : {false, true}) {
            SCOPED_TRACE(c.name + std::string(suspended ? ", suspended" : ", running"));
            newDrawing();
            const C_point picked = c.draw(*this);
            start(64);
            click(picked.x, picked.y);
            click(0, 0);
            click(0, 3);
            ASSERT_EQ(state(), 3);
            if (suspended)
                start(12);
            c.takeAway(*this);
            const Texts after = elementBoxes();
            if (suspended) {
                EXPECT_EQ(controller->getSuspended(), nullptr);
                key(keyEscape);
            }
            EXPECT_EQ(controller->getRunning()->getData()->getElementList()->count(), 0);
            click(0, 3);
            click(0, 6);
            click(0, 9);
            EXPECT_EQ(elementBoxes(), after);
            key(keyEscape);
        }
    }
}

// The step of a suspending command takes away the element that the command it interrupted
// holds: a text edited to nothing leaves the drawing, and the move command does not come back
// to move it.
TEST_F(ErasingFunctionsTest, ACommandIsNotResumedWithAnElementThatTheStepTookAway)
{
    const C_point text = addText();
    start(64);
    click(text.x, text.y);
    click(0, 0);
    click(0, 3);
    start(47);
    shell.answer("");
    click(text.x, text.y);
    EXPECT_EQ(countOfType(typeText), 0);
    EXPECT_EQ(controller->getRunning()->getData()->getElementList()->count(), 0);
    const Texts after = elementBoxes();
    click(0, 3);
    click(0, 6);
    EXPECT_EQ(elementBoxes(), after);
}

// The trim command took the picked line off the screen for its preview and draws it again when
// it lets go of it, unless the line has left the drawing meanwhile.
TEST_F(ErasingFunctionsTest, ALineDeletedWhileTrimmedIsNotDrawnAgain)
{
    addLine(0, 0, 10, 0);
    start(37);
    click(8, 0);
    controller->pointerMoved(C_point(9, 1));
    deleteSelected(32);
    display.lines.clear();
    start(45);
    EXPECT_EQ(std::count(display.lines.begin(), display.lines.end(), "lineTo 10 0"), 0);
}

} // namespace
