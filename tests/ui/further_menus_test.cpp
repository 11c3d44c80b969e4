#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"
#include "ui/menu_select.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int openMenuFile = 1;
constexpr int askMainMenu = 2;

using FurtherMenusTest = StartedProgramTest;

// "Bearbeiten" opens the editing menu beside the main menu; its entry divides a line picked on
// the canvas. "Extras" then takes the place of the editing menu, and the main menu stays.
TEST_F(FurtherMenusTest, TheMainMenuOpensTheFurtherMenusOneAtATime)
{
    const int mainPanel = frame().getMainPanelId();
    openFurtherMenu("bearb");
    ASSERT_NE(furtherEntry(20, 117), nullptr);

    C_canvas *canvas = frame().getCanvas();
    auto *line = new CLINE(canvas->pixelToWorld(200, 300), canvas->pixelToWorld(400, 300));
    currentDatabase()->add(line);
    QTest::mouseClick(furtherEntry(20, 117)->getLabelWidget(), Qt::LeftButton);
    shell->answer("4");
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(line->isLinked());
    C_group_iterator members(currentDatabase()->getRootGroup());
    C_geometric *pieces = members.next();
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->type(), C_group::typeCode);

    openFurtherMenu("extra");
    EXPECT_EQ(furtherEntry(20, 117), nullptr);
    EXPECT_NE(furtherEntry(13, 90), nullptr);
    EXPECT_EQ(frame().getMainPanelId(), mainPanel);
    EXPECT_TRUE(shell->messages.empty());
}

// A missing menu file is reported and the menu shown before stays; the asked main menu is loaded
// only when a new name was given.
TEST_F(FurtherMenusTest, AMissingMenuIsReportedAndACancelledNameChangesNothing)
{
    D_menu_select select(nullptr);
    select.execute(openMenuFile, "bearb");
    handleEvents();
    const int further = frame().getSecondPanelId();
    select.execute(openMenuFile, "nosuchmenu");
    handleEvents();
    EXPECT_EQ(frame().getSecondPanelId(), further);
    ASSERT_EQ(shell->messages.size(), 1u);

    const int mainPanel = frame().getMainPanelId();
    shell->cancel();
    EXPECT_EQ(select.execute(askMainMenu, ""), 0);
    handleEvents();
    EXPECT_EQ(frame().getMainPanelId(), mainPanel);

    shell->answer("extra");
    EXPECT_EQ(select.execute(askMainMenu, ""), 0);
    handleEvents();
    EXPECT_NE(frame().getMainPanelId(), mainPanel);
    EXPECT_NE(mainEntry(13, 90), nullptr);
    EXPECT_EQ(shell->unanswered(), 0u);
}

} // namespace
