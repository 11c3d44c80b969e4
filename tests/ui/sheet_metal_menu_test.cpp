#include "database/database.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "support/drawing_files.h"
#include "support/environment_guard.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

class SheetMetalMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The development program kvd_blech and the converter dxfin, built beside the program,
        // develop the blank and read it back.
        setenv("PATH", (std::string(TOLVIX_DATATRANS_DIR) + ":" + std::getenv("PATH")).c_str(), 1);
    }

    void clickEntry(int module, int command)
    {
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    void clickAt(const C_point &p, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint pixel = canvas()->worldToPixel(p);
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), button, {}, pixel);
        handleEvents();
    }
    // The line elements of the groups at the top level of the drawing.
    static std::vector<const CLINE *> placedLineElements()
    {
        std::vector<const CLINE *> lines;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *member = members.next())
            if (auto *group = dynamic_cast<C_group *>(member)) {
                C_group_iterator inside(group);
                while (C_geometric *element = inside.next())
                    if (auto *line = dynamic_cast<CLINE *>(element))
                        lines.push_back(line);
            }
        return lines;
    }
    static std::vector<C_line_geometry> placedLines()
    {
        std::vector<C_line_geometry> lines;
        for (const CLINE *line : placedLineElements())
            lines.push_back(line->getGeometry());
        return lines;
    }
    static std::vector<int> placedPens()
    {
        std::vector<int> pens;
        for (const CLINE *line : placedLineElements())
            pens.push_back(line->getPen());
        return pens;
    }

    // Chooses the strip kind and collects the two elements with "Erfassen und abwickeln", each
    // picked at its point, ending with the right button.
    void developFromTheMenu(C_geometric *first, C_point firstPick, C_geometric *second,
                            C_point secondPick)
    {
        currentDatabase()->add(first);
        currentDatabase()->add(second);
        openNestedMenu("bemass", "blech");
        clickEntry(10, 270);
        clickEntry(10, 278);
        clickEntry(105, 3);
        clickAt(firstPick);
        clickAt(secondPick);
        clickAt(secondPick, Qt::RightButton);
    }
    static std::string catalogueText(int n) { return C_message(n).getText(); }

    EnvironmentGuard pathGuard{"PATH"};
};

// A user chooses the strip kind and the thickness in the menu "blech", collects a part of a
// straight leg and a quarter bend with "Erfassen und abwickeln", ends with the right button,
// gives the strip width, and places the developed blank with two clicks on the same point.
TEST_F(SheetMetalMenuTest, ABentPartIsDevelopedIntoItsBlankFromTheMenu)
{
    const C_point start = canvas()->pixelToWorld(300, 500);
    const C_point bend = canvas()->pixelToWorld(600, 500);
    const double radius = (bend.x - start.x) / 3;
    auto *leg = new CLINE(start, bend);
    auto *arc = new CARC(C_arc_geometry(bend + C_point(0, radius), radius,
                                        -std::numbers::pi / 2, std::numbers::pi / 2));
    currentDatabase()->add(leg);
    currentDatabase()->add(arc);

    openNestedMenu("bemass", "blech");
    clickEntry(10, 270);
    clickEntry(10, 278);
    clickEntry(105, 3);
    clickAt((start + bend) * 0.5);
    clickAt(bend + C_point(radius * std::cos(-std::numbers::pi / 4),
                           radius + radius * std::sin(-std::numbers::pi / 4)));
    shell->answer("40");
    clickAt(bend, Qt::RightButton);
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();

    const std::string description = fileText(expandPath("~blech/blech.kontur").c_str());
    const std::string header = "DICKE: 1.500000\nBREITE: 40.000000\nMASS: NEUTRAL\nART: STREIFEN\n";
    EXPECT_EQ(description.substr(0, header.size()), header);
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 6);

    // The insertion point shown again for the direction places the blank unturned, as its
    // prompt says: its edges keep to the axes, so what is dimensioned from its corners measures
    // exactly.
    const C_point insertion = canvas()->pixelToWorld(200, 200);
    clickAt(insertion);
    ASSERT_FALSE(shell->prompts.empty());
    EXPECT_EQ(shell->prompts.back(), "Richtung der Abwicklung (gleicher Punkt: ungedreht)");
    clickAt(insertion);
    const std::vector<C_line_geometry> lines = placedLines();
    ASSERT_EQ(lines.size(), 5U) << "the outline and one bend line";
    // The outline comes in the wide pen and the bend line in the narrow one, as other outlines
    // and thin lines plot.
    EXPECT_EQ(placedPens(), (std::vector<int>{3, 3, 3, 3, 1}));
    // The picked chain is the sheet's middle: inner radius = radius - 0.75, many times the
    // thickness 1.5, so the neutral fibre is the middle itself and the blank as long as the
    // chain.
    ASSERT_GT(radius - 0.75, 5 * 1.5);
    const double developed = (bend.x - start.x) + radius * std::numbers::pi / 2;
    EXPECT_NEAR(lines[0].p1.distance(lines[0].p2), developed, 1e-3);
    EXPECT_NEAR(lines[1].p1.distance(lines[1].p2), 40.0, 1e-3);
    // The bend line lies in the middle of the bend zone, across the width.
    const double middleOfBend = (bend.x - start.x) + radius * std::numbers::pi / 4;
    EXPECT_NEAR(lines[4].p1.distance(lines[0].p1), middleOfBend, 1e-3);
    EXPECT_NEAR(lines[4].p1.distance(lines[4].p2), 40.0, 1e-3);
    EXPECT_NEAR(lines[0].p1.x, insertion.x, 1e-3);
    EXPECT_NEAR(lines[0].p1.y, insertion.y, 1e-3);
    EXPECT_EQ(lines[0].p2.y, lines[0].p1.y);
    EXPECT_EQ(lines[1].p2.x, lines[1].p1.x);
    EXPECT_EQ(leg->getLineType(), 0) << "collecting leaves the part as it was drawn";
}

} // namespace

namespace {

// The strip kind and the thickness show as pressed entries and stand in the strip prompts, so
// that the user sees what the development will work with before picking: at first the neutral
// strip without a thickness, then what was chosen.
TEST_F(SheetMetalMenuTest, TheStripPromptsAndTheEntriesShowTheKindAndThickness)
{
    openNestedMenu("bemass", "blech");
    const auto pressed = [this](int command) { return furtherEntry(10, command)->getState(); };
    EXPECT_EQ(pressed(270), 1);
    EXPECT_EQ(pressed(271), 0);
    clickEntry(105, 3);
    ASSERT_FALSE(shell->prompts.empty());
    EXPECT_EQ(shell->prompts.back(),
              catalogueText(911) + "  [Streifen neutral, keine Dicke gew\xe4hlt]");

    clickEntry(10, 271);
    clickEntry(10, 278);
    EXPECT_EQ(pressed(270), 0);
    EXPECT_EQ(pressed(271), 1);
    EXPECT_EQ(pressed(278), 1);
    EXPECT_EQ(pressed(279), 0);
    clickEntry(105, 3);
    EXPECT_EQ(shell->prompts.back(), catalogueText(911) + "  [Streifen maximal, 1,5 mm]");
    const C_point start = canvas()->pixelToWorld(300, 500);
    const C_point end = canvas()->pixelToWorld(600, 500);
    currentDatabase()->add(new CLINE(start, end));
    clickAt((start + end) * 0.5);
    EXPECT_EQ(shell->prompts.back(), catalogueText(890) + "  [Streifen maximal, 1,5 mm]");
}

// A tooltip lies beside the menu strip, never over its cells: a click on the next entry while
// it still shows would be taken by the tooltip and lost.
TEST_F(SheetMetalMenuTest, AnEntrysTooltipLeavesTheMenuCellsFree)
{
    openNestedMenu("bemass", "blech");
    QWidget *label = furtherEntry(105, 3)->getLabelWidget();
    const QPoint inside = label->rect().center();
    QHelpEvent hover(QEvent::ToolTip, inside, label->mapToGlobal(inside));
    QCoreApplication::sendEvent(label, &hover);
    const QWidget *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    const QWidget *strip = label->parentWidget()->parentWidget();
    const QRect stripBox(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    EXPECT_FALSE(tip->geometry().intersects(stripBox)) << tip->geometry().y();
    QToolTip::hideText();
}

// The width question offers no width at first, refuses 0 with the reason and asks again; Cancel
// then ends the development: no description is written and kvd_blech does not run.
TEST_F(SheetMetalMenuTest, AStripWidthOfZeroIsAskedAgainAndCancelDevelopsNothing)
{
    const C_point start = canvas()->pixelToWorld(300, 500);
    const C_point end = canvas()->pixelToWorld(600, 500);
    const C_point further = canvas()->pixelToWorld(900, 500);
    shell->answer("0");
    shell->cancel();
    developFromTheMenu(new CLINE(start, end), (start + end) * 0.5, new CLINE(end, further),
                       (end + further) * 0.5);
    EXPECT_EQ(shell->defaults, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(shell->messages, std::vector<std::string>{catalogueText(552)});
    EXPECT_FALSE(std::filesystem::exists(expandPath("~blech/blech.kontur").c_str()));
    EXPECT_FALSE(std::filesystem::exists(expandPath("~blech/blech.dxf").c_str()));
}

// A part kvd_blech cannot develop, two legs meeting at a corner without a bend, is refused with
// the program's reason in German below the failure message.
TEST_F(SheetMetalMenuTest, ARefusalShowsKvdBlechsReason)
{
    const C_point start = canvas()->pixelToWorld(300, 500);
    const C_point corner = canvas()->pixelToWorld(600, 500);
    const C_point top = canvas()->pixelToWorld(600, 200);
    shell->answer("40");
    developFromTheMenu(new CLINE(start, corner), (start + corner) * 0.5, new CLINE(corner, top),
                       (corner + top) * 0.5);
    ASSERT_EQ(shell->messages.size(), 1U);
    const std::string shown = shell->messages[0];
    EXPECT_EQ(shown.rfind(catalogueText(1374) + "\nkvd_blech: ", 0), 0U) << shown;
    EXPECT_NE(shown.find("St\xfc" "ck 2: st\xf6\xdf" "t in einer Ecke an das St\xfc" "ck davor"),
              std::string::npos)
        << shown;
}

} // namespace
