#include "drafting/dimensions/reference_steps.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/drawing_ref.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "support/drawing_files.h"
#include "support/image_pixels.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class DrawingRefMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The drawing to refer to: one line from its origin, made beside the current drawing.
        C_database *drawing = currentDatabase();
        C_database other;
        setCurrentDatabase(&other);
        other.add(new CLINE(C_point(0, 0), C_point(50, 0)));
        const int saved = saveDrawing(referenced().c_str(), T_output_mode::drawing, 0, 0);
        setCurrentDatabase(drawing);
        ASSERT_EQ(saved, 0);
    }
    void TearDown() override
    {
        setReferencePrototype(C_drawing_ref::typeCode, nullptr);
        setReferencePrototype(C_drawing_ref2::typeCode, nullptr);
        StartedProgramTest::TearDown();
    }

    std::string referenced() const { return (root / "flansch.kvd").string(); }

    void click(int function, int code)
    {
        C_picture *entry = mainEntry(function, code);
        ASSERT_NE(entry, nullptr) << function << " " << code;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }

    // The entry of the menu "datei" places a reference to the drawing chosen in the selector at
    // the pixel, unturned, linking the document chosen next. Answers the insertion point.
    C_point placeFromMenu(C_scripted_selector &selector, const QPoint &at)
    {
        selector.chooseFile(root.string(), referenced());
        selector.chooseFile(root.string(), (root / "teile.xls").string());
        EXPECT_TRUE(clickNestedEntry("extra", "datei", 120, 0));
        const C_point insertion = moveAndClick(at);
        moveAndClick(at + QPoint(200, 0));
        return insertion;
    }

    static std::vector<C_drawing_ref *> references()
    {
        std::vector<C_drawing_ref *> found;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == C_drawing_ref::typeCode)
                found.push_back(static_cast<C_drawing_ref *>(element));
        return found;
    }

    // The only line of the reference's drawing.
    static C_line_geometry referencedLine(C_drawing_ref *reference)
    {
        EXPECT_NE(reference->getDrawing(), nullptr);
        if (!reference->getDrawing())
            return {};
        C_group_iterator members(reference->getDrawing());
        C_geometric *line = members.next();
        EXPECT_TRUE(line && line->type() == CLINE::typeCode);
        return line ? static_cast<CLINE *>(line)->getGeometry() : C_line_geometry{};
    }

    int drawnPixels()
    {
        return pixelsOtherThan(canvas()->backBuffer(), program->getWindow().colours().background);
    }
    // Whether a pixel next to the point's is drawn, in the view the canvas shows now.
    bool drawnAt(const C_point &p)
    {
        const QImage &image = canvas()->backBuffer();
        const QPoint centre = canvas()->worldToPixel(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint pixel = centre + QPoint(dx, dy);
                if (image.valid(pixel) &&
                    image.pixelColor(pixel) != program->getWindow().colours().background)
                    return true;
            }
        return false;
    }
};

// A reference placed from the menu draws the referenced drawing; saved, a new drawing, opened
// again: it draws again, read anew from the referenced file, and saving again writes the same
// bytes (the save dates apart).
TEST_F(DrawingRefMenuTest, APlacedReferenceDrawsAndComesBackFromItsSavedDrawing)
{
    C_scripted_selector selector;
    const int empty = drawnPixels();
    const C_point at = placeFromMenu(selector, QPoint(200, 300));
    std::vector<C_drawing_ref *> placed = references();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getPosition(), at);
    EXPECT_STREQ(placed[0]->getSecondName().c_str(), (root / "teile.xls").c_str());
    EXPECT_EQ(referencedLine(placed[0]).p1, at);
    EXPECT_GT(drawnPixels(), empty);

    const std::filesystem::path plan = root / "plan.kvd";
    selector.chooseFile(root.string(), plan.string());
    shell->answer("Plan");
    click(13, 48);
    const std::string saved = fileText(plan);
    ASSERT_FALSE(saved.empty());

    click(43, 0);
    EXPECT_TRUE(references().empty());
    // The middle of the referenced line: gone with the new drawing, drawn again once opened.
    const C_point middle = at + C_point(25, 0);
    EXPECT_FALSE(drawnAt(middle));

    selector.chooseFile(root.string(), plan.string());
    click(13, 2);
    placed = references();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_STREQ(placed[0]->getFileName().c_str(), referenced().c_str());
    EXPECT_EQ(referencedLine(placed[0]).p1, at);
    EXPECT_TRUE(drawnAt(middle));

    click(13, 48);
    EXPECT_EQ(withoutDates(fileText(plan)), withoutDates(saved));
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

// Opening from the menu a drawing whose references name a file that has gone says so in one
// message, which names the file and counts the other references.
TEST_F(DrawingRefMenuTest, OpeningADrawingWhoseReferencedFileIsGoneSaysSoOnce)
{
    C_scripted_selector selector;
    for (const QPoint at : {QPoint(200, 300), QPoint(300, 300), QPoint(400, 300)})
        placeFromMenu(selector, at);
    const std::filesystem::path plan = root / "plan.kvd";
    selector.chooseFile(root.string(), plan.string());
    shell->answer("Plan");
    click(13, 48);
    click(43, 0);
    std::filesystem::remove(referenced());

    selector.chooseFile(root.string(), plan.string());
    click(13, 2);
    EXPECT_EQ(references().size(), 3u);
    const std::string said = std::string(C_message(1400).getText()) + " " + referenced() + "\n" +
                             C_message(1500).getText() + " 2";
    EXPECT_EQ(shell->messages, std::vector<std::string>{said});
}

// The plot of a drawing that holds a reference draws the referenced drawing's lines: the plot
// file is the one of the same line drawn in the drawing itself.
TEST_F(DrawingRefMenuTest, APlotDrawsTheReferencedDrawing)
{
    std::filesystem::create_directories(root / "user" / "lib");
    std::ofstream(root / "user" / "lib" / "config") << "Pplotter1 H2\n";
    settings().setPlotterNumber(1);
    const std::filesystem::path plotFile = root / "user" / "plot" / "plot.H2";

    C_scripted_selector selector;
    placeFromMenu(selector, QPoint(200, 300));
    ASSERT_EQ(references().size(), 1u);
    const C_line_geometry line = referencedLine(references()[0]);
    shell->answer("");
    click(7, 1);
    const std::string withReference = fileText(plotFile);

    shell->discard();
    click(43, 0);
    ASSERT_TRUE(references().empty());
    currentDatabase()->add(new CLINE(line));
    shell->answer("");
    click(7, 1);
    EXPECT_NE(withReference.find("PD"), std::string::npos);
    EXPECT_EQ(withReference, fileText(plotFile));
}

} // namespace
