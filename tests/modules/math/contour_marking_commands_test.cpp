#include "modules/math/contour_marking_commands.h"

#include "modules/math/math_module.h"
#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/tangent_line.h"
#include "settings/paths.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class ContourMarkingCommandsTest : public ExactClickRunTest
{
protected:
    ContourMarkingCommandsTest() : ExactClickRunTest({137, 591, 592, 593}) {}

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        ASSERT_NE(mathModule(), nullptr);
    }

    // The four sides of a rectangle in the drawing.
    void addRectangle(double x0, double y0, double x1, double y1)
    {
        const C_point p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i)
            database->add(new CLINE(p[i], p[(i + 1) % 4]));
    }
    // The names of the module's marks, oldest first.
    static Texts names(const C_element_list &marks)
    {
        Texts found;
        C_tlist_iterator<C_geometric> elements(marks);
        while (C_geometric *mark = elements.next())
            found.push_back(mark->getNameText());
        return found;
    }
    // A program "mathmodul" on the search path that notes its task and fails quietly.
    void installProgram()
    {
        const std::filesystem::path bin = root / "bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin / "mathmodul")
            << "#!/bin/sh\necho \"$1\" >> \"$KVD_USERDIR/tasks\"\nexit 1\n";
        std::filesystem::permissions(bin / "mathmodul", std::filesystem::perms::owner_all);
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    std::string tasks() { return fileText(expandPath("~tasks").c_str()); }

    EnvironmentGuard pathGuard{{"PATH"}};
};

// Every pick marks one more contour, the same one twice included; 142 names them as outer
// contours, 143 as holes, and nothing joins the drawing.
TEST_F(ContourMarkingCommandsTest, EveryPickMarksOneContourNamedForItsCommand)
{
    addRectangle(0, 0, 100, 50);
    addRectangle(20, 10, 40, 30);
    const int count = database->countElements();
    start(142);
    EXPECT_EQ(shell.prompts.back(), "m137");
    click(50, 0);
    click(100, 25);
    start(143);
    click(20, 20);
    EXPECT_EQ(names(mathModule()->getNewMarks()),
              (Texts{"CONTOUR_+", "CONTOUR_+", "CONTOUR_-"}));
    EXPECT_EQ(database->countElements(), count);
    EXPECT_EQ(state(), 0);
    mathModule()->clearMarks();
}

// Starting 142 or 143 drops the contours of the last computation only while nothing is newly
// marked.
TEST_F(ContourMarkingCommandsTest, StartingAContourCommandDropsTheComputedMarksOnlyWithoutNewOnes)
{
    struct Case
    {
        int command;
        bool newMark;
        size_t computedLeft;
    };
    const Case cases[] = {{142, false, 0}, {143, false, 0}, {142, true, 1}, {143, true, 1}};
    addRectangle(0, 0, 100, 50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        start(142);
        click(50, 0);
        // Checks and export only: the new marks become the computed ones.
        EXPECT_EQ(mathModule()->execute(13, "arg"), 593);
        ASSERT_EQ(names(mathModule()->getComputedMarks()), Texts{"CONTOUR_+"});
        if (c.newMark) {
            auto *marked = new C_group;
            marked->setName("CONTOUR_-");
            mathModule()->markElement(marked);
        }
        start(c.command);
        EXPECT_EQ(names(mathModule()->getComputedMarks()).size(), c.computedLeft);
        mathModule()->clearMarks();
        mathModule()->clearMarks2();
    }
}

// A tangent line is taken like a line and the computation runs with the reference at once; a
// slanted line is refused with message 592 and a circle is not picked at all.
TEST_F(ContourMarkingCommandsTest, AReferenceLineMarksAndComputesOnlyWhenAxisParallel)
{
    installProgram();
    addRectangle(-300, -100, -200, -50);
    start(142);
    click(-250, -100);
    database->add(new CLINE(C_point(0, 0), C_point(100, 100)));
    database->add(new CARC(C_point(300, 0), 50.0));
    database->add(new CTANGENT(C_line_geometry({0, -200}, {100, -200}), C_point(0, -150),
                               C_point(100, -150)));
    start(126);
    EXPECT_EQ(shell.prompts.back(), "m591");
    click(50, 50);
    EXPECT_EQ(shell.messages, Texts{"m592"});
    click(300, 50);
    EXPECT_EQ(names(mathModule()->getNewMarks()), Texts{"CONTOUR_+"});
    EXPECT_EQ(tasks(), "");

    click(50, -200);
    EXPECT_EQ(tasks(), "r\n");
    EXPECT_EQ(state(), 0);
    mathModule()->clearMarks();
    mathModule()->clearMarks2();
}

} // namespace
