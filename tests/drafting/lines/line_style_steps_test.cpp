/*
 * Sets a line type on lines and arcs, runs A_set_line_style over them and compares the drawing,
 * written out as text, with the expected pieces. The fixture writes its own line-type files into a
 * temporary installation, then opens a drawing. One test goes through patterned, plain, unreadable
 * and missing line types; the other records the drawing history on both sides of the step and
 * takes the split back.
 */
#include "drafting/lines/line_style_steps.h"

#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "controller/drawing_history.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
using Texts = std::vector<std::string>;

// Rounded to millionths, without a sign on zero.
std::string number(double value)
{
    const double rounded = std::round(value * 1e6) / 1e6;
    char text[32];
    // A small negative value such as -1e-9 rounds to -0.0, which equals 0.0 and is replaced here;
    // otherwise it would print as "-0". %g keeps six significant digits, so pi / 8 reads 0.392699.
    std::snprintf(text, sizeof text, "%g", rounded == 0.0 ? 0.0 : rounded);
    return text;
}

class LineStyleTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1490\tnothing drawn\n");
        std::filesystem::create_directories(root / "lib" / "linestyles");
        // Line type 4: a dash of half the period, in pen 2; line type 5 is no line-type file.
        writeLib("linestyles/1", "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n10\nFESTLAENGE\n0\n"
                                 "MUSTER\nL 0 0 5 0 0 5 2 1\nEND MUSTER\nEND\n");
        // File 1 serves line type 4 and file 2 line type 5. No file 3 is written, which leaves
        // line type 6 as the missing one.
        writeLib("linestyles/2", "not a line type\n");
        newDrawing();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the drawing is closed before the temporary installation is torn
        // down.
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Each element of the drawing as "line x1 y1 x2 y2" or "arc cx cy r start span", with
    // " lt <line type> pen <pen>".
    Texts drawing() const
    {
        // The texts come in the order of the group's iterator, so the expected lists must name the
        // pieces in that order too.
        Texts found;
        C_group_iterator members(database->getHotGroup());
        while (C_geometric *element = members.next()) {
            const auto *drawn = static_cast<C_attr_geometric *>(element);
            std::string text;
            if (element->type() == typeLine) {
                const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
                text = "line " + number(g.p1.x) + " " + number(g.p1.y) + " " + number(g.p2.x) +
                       " " + number(g.p2.y);
            } else {
                // Whatever is not a line is cast to an arc unchecked, so a test using this may put
                // only lines and arcs into the drawing.
                const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
                text = "arc " + number(g.cp.x) + " " + number(g.cp.y) + " " + number(g.rad) + " " +
                       number(g.start) + " " + number(g.span);
            }
            found.push_back(text + " lt " + std::to_string(drawn->getLineType()) + " pen " +
                            std::to_string(drawn->getPen()));
        }
        return found;
    }

    C_scripted_shell shell;
};

TEST_F(LineStyleTest, PatternedLineOrArcBecomesItsPiecesAndPlainOnesStay)
{
    struct Case
    {
        const char *name;
        bool arc;
        int lineType;
        Texts after;
    };
    // The quarter circle is 10 * pi / 2 = 15.7 long, so two periods are squeezed from 10 to 7.85
    // each, an angle of pi / 4 (h). The dash fills half of that, pi / 8 (q), and the second dash
    // starts at h.
    const std::string q = number(pi / 8), h = number(pi / 4);
    const Case cases[] = {
        // 20 long: two periods of 10
        {"dashed line", false, 4, {"line 0 0 5 0 lt 0 pen 2", "line 10 0 15 0 lt 0 pen 2"}},
        // a quarter circle of radius 10 fits two periods: each dash an eighth of a half turn
        {"dashed arc", true, 4,
         {"arc 0 0 10 0 " + q + " lt 0 pen 2", "arc 0 0 10 " + h + " " + q + " lt 0 pen 2"}},
        {"solid", false, 0, {"line 0 0 20 0 lt 0 pen 1"}},
        {"dashed by the device", false, 1, {"line 0 0 20 0 lt 1 pen 1"}},
        {"dash-dot by the device", true, 2, {"arc 0 0 10 0 " + number(pi / 2) + " lt 2 pen 1"}},
        {"unreadable line type", false, 5, {"line 0 0 20 0 lt 5 pen 1"}},
        {"missing line type", true, 6, {"arc 0 0 10 0 " + number(pi / 2) + " lt 6 pen 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        C_attr_geometric *element = nullptr;
        if (c.arc)
            element = new CARC(C_arc_geometry({0, 0}, 10, 0, pi / 2));
        else
            element = new CLINE(C_point(0, 0), C_point(20, 0));
        element->setLineType(c.lineType);
        // Pen 1 differs from the pen 2 of the pattern, so the texts tell a piece of the pattern
        // from an element left as it was.
        element->setPen(1);
        database->add(element);
        C_asm_data data;
        data.appendElement(element);

        A_set_line_style step;
        // The step answers 0 in every case, also when the line type is unreadable or missing and
        // the element stays whole.
        EXPECT_EQ(step.DoIt(&data, {0, 0}, 0), 0);
        EXPECT_EQ(drawing(), c.after);
    }
}

TEST_F(LineStyleTest, TheSplitCanBeUndone)
{
    auto *line = new CLINE(C_point(0, 0), C_point(20, 0));
    line->setLineType(4);
    line->setPen(1);
    database->add(line);
    C_asm_data data;
    data.appendElement(line);
    drawingHistory().clear();
    // The first record holds the unsplit line and the second, after the step, the pieces; undo
    // goes from the second back to the first.
    drawingHistory().record();
    A_set_line_style step;
    step.DoIt(&data, {0, 0}, 0);
    drawingHistory().record();
    // Without this check a step that did nothing would leave the original line and could pass the
    // comparison after the undo.
    ASSERT_EQ(drawing().size(), 2u);

    ASSERT_TRUE(drawingHistory().undo());
    EXPECT_EQ(drawing(), Texts{"line 0 0 20 0 lt 4 pen 1"});
    drawingHistory().clear();
}

} // namespace
