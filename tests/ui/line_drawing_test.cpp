/*
 * Plays a user who draws, saves and opens lines with clicks on menu entries and on the canvas of
 * the started program. Each step is checked by reading the lines of the current drawing, the
 * shell's messages or the window title. To look at a file, a second database is made current for a
 * moment, because saving, loading and counting lines work on the current one. Files lie in the
 * test's own root folder, and answers or file choices have to be scripted before the click that
 * asks for them.
 */
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "settings/settings.h"
#include "support/drawn_lines.h"
#include "support/image_pixels.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The program as it starts, with its own menus.
class LineDrawingTest : public StartedProgramTest
{
protected:
    // The entry of the main panel that starts the command.
    C_picture *commandEntry(int command) { return mainEntry(20, command); }

    static std::vector<C_line_geometry> lines() { return drawnLines(); }

    // Writes a drawing of one line, made beside the current drawing, which stays as it is.
    static void saveDrawingWithALine(const std::string &path)
    {
        // saveDrawing takes no database and writes the current one, so the current drawing is
        // remembered and exchanged for the length of the save.
        C_database *drawing = currentDatabase();
        C_database other;
        setCurrentDatabase(&other);
        other.add(new CLINE(C_point(10, 10), C_point(200, 100)));
        const int saved = saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0);
        // Put back before the assertion: a failing ASSERT_EQ leaves the function at once, and the
        // current database would then point at the destroyed local one.
        setCurrentDatabase(drawing);
        ASSERT_EQ(saved, 0);
    }

    // The lines of a saved drawing, opened beside the current one and drawn on the canvas.
    std::vector<C_line_geometry> savedLines(const std::string &path)
    {
        // Same exchange as in saveDrawingWithALine: the file is loaded into a local database, so
        // the lines of the running test do not mix with those read.
        C_database *drawing = currentDatabase();
        C_database opened;
        setCurrentDatabase(&opened);
        // An EXPECT, since a fatal assertion cannot be used in a function that returns a value;
        // after a failed load the current drawing is still put back.
        EXPECT_EQ(loadDrawing(path.c_str(), frame().getCanvas()), 0);
        // Taken while the opened drawing is current and alive; after the next line the same call
        // would give the lines of the test's own drawing.
        const std::vector<C_line_geometry> read = lines();
        setCurrentDatabase(drawing);
        return read;
    }
};

TEST_F(LineDrawingTest, TheLineEntryAndTwoClicksDrawALineThatASavedDrawingKeeps)
{
    C_picture *entry = commandEntry(2);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);

    C_canvas *canvas = frame().getCanvas();
    const QPoint first(100, 200), second(300, 120);
    // The expected points go through the canvas's own conversion from pixels, before any click, so
    // they can be compared exactly with what the command stores, without a tolerance.
    const C_point start = canvas->pixelToWorld(first.x(), first.y());
    const C_point end = canvas->pixelToWorld(second.x(), second.y());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, first);
    // The pointer passes a point off the line between the clicks; it must leave neither a further
    // line nor a changed end point.
    QTest::mouseMove(canvas, QPoint(200, 150));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, second);

    // A line keeps its end point first.
    const std::vector<C_line_geometry> drawn = lines();
    // Fatal, because the next lines index the first element.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].p1, end);
    EXPECT_EQ(drawn[0].p2, start);
    EXPECT_TRUE(shell->messages.empty());

    const std::string path = (root / "line.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    const std::vector<C_line_geometry> read = savedLines(path);
    ASSERT_EQ(read.size(), 1u);
    // The order of the two points has to survive the file as well: the end point is still first
    // after reading.
    EXPECT_EQ(read[0].p1, end);
    EXPECT_EQ(read[0].p2, start);
}

// Saves a drawing that has no file yet, so both the file name and the drawing's name are asked
// for.
TEST_F(LineDrawingTest, TheSaveEntryAsksForTheNameInTheInputLineAndNamesTheWindow)
{
    QTest::mouseClick(commandEntry(2)->getLabelWidget(), Qt::LeftButton);
    C_canvas *canvas = frame().getCanvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(300, 120));
    ASSERT_NE(fileCommands(), nullptr);
    fileCommands()->execute(49, "0");

    C_picture *save = mainEntry(13, 48);
    ASSERT_NE(save, nullptr);
    // Typed without an extension; the file is expected below under the same name with ".kvd"
    // added.
    const std::string typed = (root / "welle").string();
    // Both answers are queued before the click, since the questions come up while the click is
    // being handled. They are used in this order: first the file name, then the drawing's name.
    shell->answer(typed);
    shell->answer("Welle");
    QTest::mouseClick(save->getLabelWidget(), Qt::LeftButton);

    // Nothing left over means that both questions were really asked; a save that asked once would
    // leave one answer.
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_FALSE(currentDatabase()->isModified());
    const std::string path = typed + ".kvd";
    EXPECT_TRUE(program->getWindow().windowTitle().contains(QString::fromStdString(path)))
        << program->getWindow().windowTitle().toStdString();
    EXPECT_EQ(savedLines(path).size(), 1u);
}

TEST_F(LineDrawingTest, TheOpenEntryDrawsTheChosenDrawingOnTheCanvasAndNamesItInTheTitle)
{
    const std::string path = (root / "offen.kvd").string();
    saveDrawingWithALine(path);
    C_canvas *canvas = frame().getCanvas();
    const QColor background = program->getWindow().colours().background;
    // Counted before opening, so that whatever the canvas already shows is not taken for the
    // opened line.
    const int before = pixelsOtherThan(canvas->backBuffer(), background);

    // Answers the file selection in place of a user; it has to exist and know its choice before
    // the open entry is clicked.
    C_scripted_selector selector;
    selector.chooseFile(root.string(), path);
    C_picture *entry = mainEntry(13, 2);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);

    EXPECT_EQ(lines().size(), 1u);
    EXPECT_GT(pixelsOtherThan(canvas->backBuffer(), background), before);
    EXPECT_TRUE(program->getWindow().windowTitle().contains(QString::fromStdString(path)));
    EXPECT_TRUE(shell->messages.empty());

    // The drawing information names the opened file.
    QTest::keyClick(canvas, Qt::Key_Z);
    ASSERT_EQ(shell->textBoxes.size(), 1u);
    EXPECT_NE(shell->textBoxes[0].text.find(path), std::string::npos) << shell->textBoxes[0].text;
}

// Open, draw, save, new drawing, open again: the line drawn is in the file and comes back.
TEST_F(LineDrawingTest, ALineDrawnIntoAnOpenedDrawingIsSavedAndOpensAgainAfterANewDrawing)
{
    const std::string path = (root / "welle.kvd").string();
    saveDrawingWithALine(path);
    C_scripted_selector selector;
    // A missing entry ends just this lambda, not the test: the failure is recorded with function
    // and code, and the following steps still run.
    const auto click = [&](int function, int code) {
        C_picture *entry = mainEntry(function, code);
        ASSERT_NE(entry, nullptr) << function << " " << code;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    };

    selector.chooseFile(root.string(), path);
    click(13, 2);
    ASSERT_EQ(lines().size(), 1u);

    click(20, 2);
    C_canvas *canvas = frame().getCanvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(300, 120));
    // One line from the file and one from the two clicks: the command adds to the opened drawing.
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_TRUE(currentDatabase()->isModified());

    // The quick save asks only the drawing's name and writes the opened file.
    shell->answer("Welle");
    click(13, 48);
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_FALSE(currentDatabase()->isModified());

    // Empties the current drawing, so the two lines counted after the next opening can come from
    // nowhere but the file.
    click(43, 0);
    EXPECT_EQ(lines().size(), 0u);

    // The choice is given again for the second opening.
    selector.chooseFile(root.string(), path);
    click(13, 2);
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_TRUE(shell->messages.empty());
    EXPECT_TRUE(program->getWindow().windowTitle().contains(QString::fromStdString(path)));
}

TEST_F(LineDrawingTest, TheConstructionLineEntryShowsTheAlternativeCursorWhileItRuns)
{
    C_canvas *canvas = frame().getCanvas();
    // Cursors are compared by the pixels of their bitmaps, read afresh at each call.
    const auto cursorImage = [&] { return canvas->cursor().bitmap().toImage(); };
    const QImage normal = cursorImage();
    QTest::mouseClick(commandEntry(148)->getLabelWidget(), Qt::LeftButton);
    EXPECT_NE(cursorImage(), normal);
    // Starting another command ends the construction line command, and with it the alternative
    // cursor; no click on the canvas is needed.
    QTest::mouseClick(commandEntry(2)->getLabelWidget(), Qt::LeftButton);
    EXPECT_EQ(cursorImage(), normal);
}

} // namespace
