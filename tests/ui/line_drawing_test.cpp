#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/program_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "surfaces/canvas.h"
#include "ui/main_frame.h"
#include "ui/main_window.h"
#include "ui/menu.h"
#include "ui/startup.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program as it starts, with its own menus; dialogs go to a script.
class LineDrawingTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        registerProgramTables();
        program = std::make_unique<C_program>(C_start_request{});
        ASSERT_EQ(program->start(), -1);
        shell = std::make_unique<C_scripted_shell>();
        settings().setPickButton(1);
        // The menus arrive with the first event.
        QEvent event(QEvent::None);
        QCoreApplication::sendEvent(&program->getWindow(), &event);
    }
    void TearDown() override
    {
        shell.reset();
        program.reset();
        mainMenuLoaded = 0;
        TempInstallation::TearDown();
    }

    C_mainframe &frame() { return *program->getWindow().getMainFrame(); }

    // The entry of the main panel that starts the command.
    C_picture *commandEntry(int command)
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getMainPanelId()))
            if (entry->getModule() == 20 && entry->getCommand() == command)
                return entry.get();
        return nullptr;
    }

    static std::vector<C_line_geometry> lines() { return drawnLines(); }

    std::unique_ptr<C_program> program;
    std::unique_ptr<C_scripted_shell> shell;
};

TEST_F(LineDrawingTest, TheLineEntryAndTwoClicksDrawALineThatASavedDrawingKeeps)
{
    C_picture *entry = commandEntry(2);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);

    C_canvas *canvas = frame().getCanvas();
    const QPoint first(100, 200), second(300, 120);
    const C_point start = canvas->pixelToWorld(first.x(), first.y());
    const C_point end = canvas->pixelToWorld(second.x(), second.y());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, first);
    QTest::mouseMove(canvas, QPoint(200, 150));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, second);

    // A line keeps its end point first.
    const std::vector<C_line_geometry> drawn = lines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].p1, end);
    EXPECT_EQ(drawn[0].p2, start);
    EXPECT_TRUE(shell->messages.empty());

    const std::string path = (root / "line.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), 1, 0, 0), 0);
    C_database *drawing = currentDatabase();
    C_database opened;
    setCurrentDatabase(&opened);
    EXPECT_EQ(loadDrawing(path.c_str(), canvas), 0);
    const std::vector<C_line_geometry> read = lines();
    setCurrentDatabase(drawing);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].p1, end);
    EXPECT_EQ(read[0].p2, start);
}

TEST_F(LineDrawingTest, TheConstructionLineEntryShowsTheAlternativeCursorWhileItRuns)
{
    C_canvas *canvas = frame().getCanvas();
    const auto cursorImage = [&] { return canvas->cursor().bitmap().toImage(); };
    const QImage normal = cursorImage();
    QTest::mouseClick(commandEntry(148)->getLabelWidget(), Qt::LeftButton);
    EXPECT_NE(cursorImage(), normal);
    QTest::mouseClick(commandEntry(2)->getLabelWidget(), Qt::LeftButton);
    EXPECT_EQ(cursorImage(), normal);
}

} // namespace
