#include "modules/punching/punch_commands.h"

#include "modules/punching/punch_program.h"
#include "support/command_run.h"
#include "annotation/text.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/ellipse.h"
#include "settings/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {

// Every message shows as "m<number>".
class PunchCommandsTest : public CommandRunTest
{
protected:
    PunchCommandsTest()
        : CommandRunTest({261, 452, 453, 454, 505, 596, 778, 779, 780, 781, 782, 783, 784, 785,
                          786})
    {
    }

    template <class Element> Element *added(Element *element, int pen)
    {
        element->setPen(pen);
        database->add(element);
        return element;
    }
    C_axis_circle *toolCircle(C_point centre, const char *tool)
    {
        auto *circle = added(new C_axis_circle(centre, 3.0), 1);
        circle->setTag("PIK", tool);
        return circle;
    }
    C_text *text(C_point position, const char *content, const char *font, uint8_t option)
    {
        C_text_params params;
        params.position = position;
        params.font = font;
        params.option = option;
        auto *element = added(new C_text(params), 2);
        element->setText(content);
        return element;
    }

    // Command 192 over the window from (0, 0) to (100, 50) under the name, the sheet size
    // answered; the program written, empty when there is none.
    std::string writeProgram(const char *name = "blech")
    {
        shell.answer(name);
        shell.answer("120");
        shell.answer("50");
        start(192);
        click(0, 0);
        click(100, 50);
        return programText(name);
    }
    static std::string programText(const char *name)
    {
        std::ifstream in(expandPath("~plot").c_str() + std::string("/") + name + ".txt",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A sheet with two texts, three hits and an outline of two pens: the texts' second blocks repeat
// only what changed; hits with the same tool each carry their tool; a line crossing the border
// gives its inner piece only (cut at the search window, 0.0001 beyond the sheet); pieces meeting
// end to end form one chain without moves, here run backwards, so that the arc starts at 720
// degrees, written as 0; a new pen always moves.
TEST_F(PunchCommandsTest, TheProgramOfASheetHoldsItsTextsHitsOutlineAndSize)
{
    text(C_point(10, 20), "AB\nCD", "", 0);
    text(C_point(50, 10), "WXYZ", "DIN1", 1);
    toolCircle(C_point(20, 40), "5");
    toolCircle(C_point(80, 40), "5");
    toolCircle(C_point(100, 25), "7");            // on the border: still a hit
    toolCircle(C_point(101, 25), "7");            // outside: left out without a word
    toolCircle(C_point(60, 40), "");              // no tool: no hit, and no outline either
    added(new C_axis_circle(C_point(40, 40), 2.0), 1);
    added(new CLINE(C_point(-20, 5), C_point(30, 5)), 1);
    added(new CLINE(C_point(30, 5), C_point(60, 5)), 1);
    added(new CARC(C_arc_geometry(C_point(60, 15), 10, 3.5 * std::numbers::pi, std::numbers::pi / 2)), 1);
    added(new CLINE(C_point(70, 15), C_point(90, 15)), 3);
    added(new CARC(C_point(40, 25), 4.0), 1);

    EXPECT_EQ(writeProgram(), "-N\nX 0.0000\nY 0.0000\n"
                              "-T\nPO 10.0000 27.5000\nPW L\nPS U\nRT 0.0000\nZS Z01\n"
                              "NG 0.0000\nSH 2.5000\nTL 4.2000\nWZ 2\nTX AB\n"
                              "-T\nPO 10.0000 22.5000\nTX CD\n"
                              "-T\nPO 50.0000 12.5000\nPW C\nZS DIN1\nTL 8.4000\nTX WXYZ\n"
                              "-K\nPR MAIN\n"
                              "WZ 5\nPIK 20.0000 40.0000\n"
                              "WZ 5\nPIK 80.0000 40.0000\n"
                              "WZ 7\nPIK 100.0000 25.0000\n"
                              "WZ 1\n"
                              "M 70.0000 15.0000\nOBM 0.0000 -90.0000 10.0000 60.0000 15.0000\n"
                              "D 30.0000 5.0000\nD -0.0001 5.0000\n"
                              "M 40.0000 25.0000\nOK 4.0000\n"
                              "WZ 3\n"
                              "M 70.0000 15.0000\nD 90.0000 15.0000\n"
                              "END\n"
                              "-S\nSB 120.0000\nSH 50.0000\n");
    EXPECT_EQ(shell.questions, (Texts{"m779: ", "m781:", "m782:"}));
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(state(), 0);
}

// Each line of a text is lifted above the text's position by the lines below it, turned with the
// text; an empty line writes no block but keeps its place.
TEST_F(PunchCommandsTest, TextLinesAreLiftedAlongTheTurnedText)
{
    C_text_params params;
    params.position = C_point(10, 20);
    params.angle = std::numbers::pi / 2;
    params.option = 2;
    C_text turned(params);
    turned.setText("A\n\nB");
    turned.setPen(4);
    std::string out;
    writePunchTexts(out, C_point(5, 5), {&turned});
    EXPECT_EQ(out, "-T\nPO -7.5000 15.0000\nPW R\nPS U\nRT 90.0000\nZS Z01\nNG 0.0000\n"
                   "SH 2.5000\nTL 2.1000\nWZ 4\nTX A\n"
                   "-T\nPO 2.5000 15.0000\nTX B\n");
}

// An ellipse inside the sheet is written as nine arcs per quarter turn, one crossing its border
// as five per quarter turn of the piece inside; the arcs keep the ellipse's pen. The inner half
// of the crossing ellipse reaches a hair beyond its two quarter turns, to the search window: a
// short arc at either end.
TEST_F(PunchCommandsTest, EllipsesAreWrittenAsArcs)
{
    const auto obmRecords = [](const std::string &program) {
        int count = 0;
        for (size_t at = program.find("\nOBM "); at != std::string::npos;
             at = program.find("\nOBM ", at + 1))
            ++count;
        return count;
    };
    added(new CELLIPSE(C_ellipse_geometry(C_point(50, 25), 20, 10, 0.0, 0.0, 8.0)), 4);
    const std::string inside = writeProgram("innen");
    EXPECT_EQ(obmRecords(inside), 36);
    EXPECT_NE(inside.find("WZ 4\n"), std::string::npos);

    newDrawing();
    added(new CELLIPSE(C_ellipse_geometry(C_point(100, 25), 20, 10, 0.0, 0.0, 8.0)), 4);
    EXPECT_EQ(obmRecords(writeProgram("rand")), 12);
}

// The tool is asked until it lies in 0 to 32; an unchanged answer leaves the tag as it was and
// 0 empties it. A group stands for its circle with axes; anything else has no tool.
TEST_F(PunchCommandsTest, TheToolOfACircleIsAskedAndKeptInItsTag)
{
    struct Case
    {
        const char *before;
        Texts answers;
        const char *after;
    };
    const Case cases[] = {
        {nullptr, {"0"}, ""},
        {"5", {"5"}, "5"},
        {"5", {"0"}, ""},
        {nullptr, {"-1", "33", "12"}, "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.back());
        newDrawing();
        auto *circle = added(new C_axis_circle(C_point(10, 10), 5.0), 1);
        if (c.before)
            circle->setTag("PIK", c.before);
        shell.questions.clear();
        for (const std::string &answer : c.answers)
            shell.answer(answer);
        start(188);
        click(15, 10);
        EXPECT_STREQ(circle->getTag("PIK").c_str(), c.after);
        EXPECT_EQ(shell.questions.size(), c.answers.size());
    }

    newDrawing();
    C_element_list members;
    members.append(added(new CLINE(C_point(0, 0), C_point(5, 0)), 1));
    members.append(added(new C_axis_circle(C_point(10, 10), 5.0), 1));
    auto *group = new C_group(members);
    members.clear();
    database->add(group);
    database->setGroupsClosed();
    shell.answer("4");
    start(188);
    click(15, 10);
    EXPECT_STREQ(group->getTag("PIK").c_str(), "4");

    newDrawing();
    database->add(new CLINE(C_point(0, 0), C_point(20, 0)));
    shell.questions.clear();
    start(188);
    click(10, 0);
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_EQ(shell.messages, Texts{"m783"});
}

// A tagged group hits at its circle with axes; a tagged element without a circle is reported and
// left out, and the rest is still written.
TEST_F(PunchCommandsTest, TaggedGroupsHitAtTheirCircleAndOtherTaggedElementsAreReported)
{
    auto *line = added(new CLINE(C_point(10, 10), C_point(20, 10)), 1);
    line->setTag("PIK", "3");
    toolCircle(C_point(50, 25), "3");
    C_element_list members;
    members.append(added(new CLINE(C_point(25, 25), C_point(35, 25)), 1));
    members.append(added(new C_axis_circle(C_point(30, 30), 2.0), 1));
    auto *group = new C_group(members);
    members.clear();
    group->setTag("PIK", "9");
    database->add(group);
    const std::string program = writeProgram();
    EXPECT_EQ(shell.messages, Texts{"m783"});
    EXPECT_NE(program.find("-K\nPR MAIN\nWZ 3\nPIK 50.0000 25.0000\nWZ 9\nPIK 30.0000 30.0000\nEND\n"),
              std::string::npos)
        << program;
}

// A name with a folder part is asked again; a plot folder that cannot be made and a program that
// cannot be saved are reported, and the command starts anew.
TEST_F(PunchCommandsTest, NamesOutsideThePlotFolderAndFailedWritesAreRefused)
{
    shell.answer("../weg");
    shell.answer("blech");
    shell.answer("120");
    shell.answer("50");
    start(192);
    click(0, 0);
    click(100, 50);
    EXPECT_EQ(shell.messages, Texts{"m596"});
    EXPECT_FALSE(std::filesystem::exists(expandPath("~weg.txt").c_str()));
    EXPECT_NE(programText("blech"), "");

    shell.messages.clear();
    std::filesystem::create_directory(expandPath("~plot/ordner.txt").c_str());
    shell.answer("ordner");
    shell.answer("120");
    shell.answer("50");
    start(192);
    click(0, 0);
    click(100, 50);
    EXPECT_EQ(shell.messages,
              Texts{"m780 " + std::string(expandPath("~plot/ordner.txt").c_str())});

    shell.messages.clear();
    std::filesystem::remove_all(expandPath("~plot").c_str());
    std::ofstream(expandPath("~plot").c_str()) << "a file in the way";
    shell.answer("blech");
    start(192);
    click(0, 0);
    click(100, 50);
    EXPECT_EQ(shell.messages, Texts{"m261"});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(pointCount(), 0);
}

// The point commands take their points and change nothing.
TEST_F(PunchCommandsTest, ThePointCommandsTakeTheirPointsAndChangeNothing)
{
    database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
    start(105);
    click(5, 5);
    start(99);
    click(1, 1);
    click(2, 2);
    EXPECT_EQ(state(), 2);
    click(3, 3);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(lines(), Texts{"0 0 10 0"});
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
