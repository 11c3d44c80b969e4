#pragma once

#include "inputs/command_table.h"
#include "inputs/point_input.h"
#include "inputs/transformation.h"
#include "controller/drawing_history.h"
#include "controller/function_table.h"
#include "controller/grid.h"
#include "database/assoc_list.h"
#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "support/drawing_files.h"
#include "support/program_tables.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Texts = std::vector<std::string>;

inline constexpr short leftButton = 1002;
inline constexpr short rightButton = 1001;
inline constexpr short middleButton = 1003;

// The program's controller over an empty drawing, drawing on a recording display, with a small
// message catalogue of the given numbers: every prompt and message shows as "m<number>", unless
// the fixture gives the number a text of its own in catalogueTexts before SetUp. Flashed elements
// do not hold the run up.
class CommandRunTest : public TempInstallation, public C_test_drawing
{
protected:
    explicit CommandRunTest(std::initializer_list<int> shownNumbers) : shownNumbers(shownNumbers)
    {
    }

    void SetUp() override
    {
        TempInstallation::SetUp();
        std::string catalogue;
        for (int n : shownNumbers) {
            const auto own = catalogueTexts.find(n);
            catalogue += std::to_string(n) + "\t" +
                         (own != catalogueTexts.end() ? own->second : "m" + std::to_string(n)) +
                         "\n";
        }
        writeLib("messages_qt", catalogue.c_str());
        registerProgramTables();
        newDrawing();
        display.window = C_box(-1000, -1000, 1000, 1000);
        setMainDisplay(&display);
        controller = std::make_unique<C_function_table>();
        controller->createIdleAutomaton(checkOf<C_point_input>);
        setHighlightPauses(false);
    }
    void TearDown() override
    {
        setHighlightPauses(true);
        controller.reset();
        drawingHistory().clear();
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    void start(int command) { ASSERT_EQ(controller->call(20, command, ""), 0); }
    void click(double x, double y, short code = leftButton)
    {
        controller->input(code, C_point(x, y));
    }
    void key(short code) { controller->input(code, C_point(0, 0)); }
    void clicks(std::initializer_list<C_point> points, short code = leftButton)
    {
        for (const C_point &p : points)
            click(p.x, p.y, code);
    }
    // A step back and forth in the drawing history.
    void undo() { EXPECT_EQ(controller->call(71, 0, ""), 0); }
    void redo() { EXPECT_EQ(controller->call(138, 0, ""), 0); }
    int state() { return controller->getRunning()->getCurrentState(); }
    int pointCount() { return controller->getRunning()->getData()->getPointCount(); }

    // A text for every element of the type at the top level of the drawing, oldest first.
    template <class Describe> Texts describeElements(int type, Describe describe)
    {
        Texts found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == type)
                found.push_back(describe(element));
        return found;
    }

    // The lines (or construction lines) of the drawing, each as lineText gives it.
    Texts lines(int type = CLINE::typeCode) { return describeElements(type, lineText); }
    // A line as "x1 y1 x2 y2" rounded to 1e-6.
    static std::string lineText(C_geometric *element)
    {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        char text[160];
        std::snprintf(text, sizeof text, "%g %g %g %g", round6(g.p1.x), round6(g.p1.y),
                      round6(g.p2.x), round6(g.p2.y));
        return text;
    }
    // The partner of the element's first relation; null without one.
    static C_geometric *partnerOf(C_geometric *element)
    {
        int16_t code = 0;
        C_geometric *partner = nullptr;
        C_relation_data *data = nullptr;
        C_assoc_iterator relations(element->getRelations());
        return relations.next(code, partner, data) ? partner : nullptr;
    }

    // The elements of the class at the top level of the drawing, oldest first.
    template <class Element> std::vector<Element *> elementsOf()
    {
        std::vector<Element *> found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == Element::typeCode)
                found.push_back(static_cast<Element *>(element));
        return found;
    }

    // The elements at the top level of the drawing, oldest first.
    std::vector<C_geometric *> topLevelElements()
    {
        std::vector<C_geometric *> found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            found.push_back(element);
        return found;
    }

    // Every element at the top level scaled about the point by the factor, in one step of the
    // drawing history, as a program scales a drawing (no command scales its geometry).
    void scaleAll(C_point about, double factor)
    {
        drawingHistory().beginInput();
        C_element_list all;
        for (C_geometric *element : topLevelElements())
            all.append(element);
        changeListed(all, [about, factor](C_geometric *element) {
            element->transform2(scalingAbout(about, factor), factor);
        });
        all.clear();
        drawingHistory().record();
    }

    // Every element at the top level as its type and box, oldest first.
    Texts elementBoxes()
    {
        Texts found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next()) {
            C_box b;
            element->getBox(b);
            char text[160];
            std::snprintf(text, sizeof text, "%d %g %g %g %g", element->type(), b.min.x, b.min.y,
                          b.max.x, b.max.y);
            found.push_back(text);
        }
        return found;
    }

    int countOfType(int type)
    {
        int n = 0;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            n += element->type() == type;
        return n;
    }
    // The drawing saved as one file, read into a fresh drawing and saved again as another: both
    // files, dates masked. The drawing read stays current.
    std::pair<std::string, std::string> savedBeforeAndAfterReading()
    {
        const std::string first = (root / "first.kvd").string();
        const std::string second = (root / "second.kvd").string();
        EXPECT_EQ(saveDrawing(first.c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
        EXPECT_EQ(loadDrawing(first.c_str(), nullptr), 0);
        EXPECT_EQ(saveDrawing(second.c_str(), T_output_mode::drawing, 0, 0), 0);
        return {withoutDates(fileText(first)), withoutDates(fileText(second))};
    }
    static double round6(double v)
    {
        const double r = std::round(v * 1e6) / 1e6;
        return r == 0 ? 0 : r;
    }

    C_scripted_shell shell;
    C_recording_display display;
    std::unique_ptr<C_function_table> controller;
    std::map<int, std::string> catalogueTexts;

private:
    std::vector<int> shownNumbers;
};

// A command run whose clicks are taken as given: no grid snaps them. A pick finds what lies within
// 20 units.
class ExactClickRunTest : public CommandRunTest
{
protected:
    using CommandRunTest::CommandRunTest;

    void SetUp() override
    {
        CommandRunTest::SetUp();
        display.height = 120;
        gridWasOn = grid().isOn();
        grid().switchOff();
    }
    void TearDown() override
    {
        if (gridWasOn)
            grid().switchOn();
        CommandRunTest::TearDown();
    }

private:
    bool gridWasOn = false;
};
