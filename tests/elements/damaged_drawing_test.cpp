// Damaged drawings and line-type files whose numbers once made drawing hang, run out of memory
// or convert NaN and infinity to integers. Each must load (or be refused) and draw with bounded
// work: the counting device below records how many primitives it was handed.

#include "database/database.h"
#include "database/drawing_file.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/line_types.h"
#include "support/drawing_files.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far more than any sound element needs, far less than the damaged ones asked for.
constexpr long primitiveBudget = 5'000'000;

// Counts the primitives it is handed and the points that are not finite.
class C_counting_display : public C_display
{
public:
    C_box window;
    double deviceResolution = 0.5;
    long primitives = 0;
    long nonFinite = 0;

    void moveTo(const C_point &p) override { count(p); }
    void lineTo(const C_point &p) override { count(p); }
    void fillPolygon(const C_mplist &points, uint8_t, T_drawmode) override
    {
        for (int i = 0; i < points.count(); ++i)
            count(points[i]);
    }
    C_box getWindow() override { return window; }
    double resolution() override { return deviceResolution; }

private:
    void count(const C_point &p)
    {
        ++primitives;
        nonFinite += !std::isfinite(p.x) || !std::isfinite(p.y);
    }
};

std::vector<fs::path> filesIn(const char *folder)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(fs::path(TOLVIX_TEST_DATA) / folder))
        files.push_back(entry.path());
    EXPECT_FALSE(files.empty()) << folder;
    return files;
}

// A screen showing an A3 sheet 2000 pixels wide.
C_counting_display screen()
{
    C_counting_display display;
    display.window = C_box(0, 0, 420, 297);
    display.deviceResolution = 0.2;
    return display;
}

class DamagedDrawingTest : public TempInstallation, protected C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }


};

TEST_F(DamagedDrawingTest, DamagedDrawingsLoadAndDrawWithBoundedWork)
{
    for (const fs::path &file : filesIn("damaged-drawings")) {
        newDrawing();
        loadDrawing(file.c_str(), nullptr);
        // Without a window only the bounds of each element hold the work.
        for (C_counting_display display : {screen(), C_counting_display()}) {
            database->redrawAll(&display);
            EXPECT_LT(display.primitives, primitiveBudget) << file.filename();
            EXPECT_EQ(display.nonFinite, 0) << file.filename();
        }
    }
}

// A drawing read from a damaged file holds only what a save writes: degenerate lines and groups
// left empty by the damage are dropped while reading, so saving it, opening the saved file and
// saving again gives the same bytes.
TEST_F(DamagedDrawingTest, WhatADamagedDrawingKeepsSavesAndReadsBackTheSame)
{
    const std::string first = (root / "first.kvd").string(), second = (root / "second.kvd").string();
    for (const fs::path &file : filesIn("round-trip-drawings")) {
        newDrawing();
        loadDrawing(file.c_str(), nullptr);
        ASSERT_EQ(saveDrawing(first.c_str(), T_output_mode::drawing, 1, 0), 0) << file.filename();
        newDrawing();
        ASSERT_EQ(loadDrawing(first.c_str(), nullptr), 0) << file.filename();
        ASSERT_EQ(saveDrawing(second.c_str(), T_output_mode::drawing, 1, 0), 0) << file.filename();
        EXPECT_EQ(withoutDates(fileText(second)), withoutDates(fileText(first))) << file.filename();
    }
}

// Each file stands as the library file of line type 7 and is laid along a line and an arc, on
// the screen and on a device without a window.
TEST_F(DamagedDrawingTest, DamagedLineTypesDrawWithBoundedWork)
{
    fs::create_directories(root / "lib" / "linestyles");
    const C_pen_record pen{1, 7, 1, 0};
    for (const fs::path &file : filesIn("damaged-line-types")) {
        fs::copy_file(file, root / "lib" / "linestyles" / "4", fs::copy_options::overwrite_existing);
        for (C_counting_display display : {screen(), C_counting_display()}) {
            drawLineTypeLine(display, C_line_geometry({10, 10}, {400, 250}), pen, false, 0);
            drawLineTypeArc(display, C_arc_geometry({200, 150}, 100, 0.5, 4), pen, true, 0);
            EXPECT_LT(display.primitives, primitiveBudget) << file.filename();
            EXPECT_EQ(display.nonFinite, 0) << file.filename();
        }
    }
}

} // namespace
