#include "elements/construction_line.h"

#include "database/address_map.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "elements/element_classes.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/element_records.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A drawing area of 100 x 50.
class ConstructionLineTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        settings().setDrawingArea(C_box(0, 0, 100, 50));
        setReadVersion(902);
    }
    void TearDown() override
    {
        curveExportState() = {};
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path() const { return (root / "line.rec").string(); }

    // The size of what the line writes in the output mode.
    size_t writtenSize(C_geometric &line, T_output_mode outputMode)
    {
        return writtenRecord(line, outputMode, path()).size();
    }
};

TEST_F(ConstructionLineTest, IsClippedToTheDrawingAreaAndTakesTheBorderCrossings)
{
    C_construction_line line(C_point(-1000, -1000), C_point(1000, 1000));
    EXPECT_TRUE(line.isAuxiliary());
    EXPECT_EQ(line.type(), 24);
    C_box box;
    line.getBox(box);
    EXPECT_EQ(box, C_box(0, 0, 50, 50));
    EXPECT_EQ(line.getGeometry().p1, C_point(0, 0));
    EXPECT_EQ(line.getGeometry().p2, C_point(50, 50));

    // A line that misses the area keeps its points.
    C_construction_line beside(C_point(200, 0), C_point(200, 1));
    const C_line_geometry clipped = beside.clipToArea();
    EXPECT_EQ(clipped.p1, C_point(0, 0));
    EXPECT_EQ(clipped.p2, C_point(0, 0));
    EXPECT_EQ(beside.getGeometry().p2, C_point(200, 1));
    // Its box is that of its points, not one at the origin.
    beside.getBox(box);
    EXPECT_EQ(box, C_box(200, 0, 200, 1));
}

// Clipping the border crossings again gives them back only to the last bit; once clipped, the
// points stay as they are, so that a drawing read back saves the same bytes.
TEST_F(ConstructionLineTest, ClippingAgainKeepsTheCrossingsToTheBit)
{
    // Lines through the area in many directions, from a fixed pseudo-random sequence.
    std::vector<C_line_geometry> lines;
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double(state >> 8 & 0xFFFF) / 65536.0;
    };
    for (int i = 0; i < 500; ++i) {
        const C_point through(100 * next(), 50 * next());
        const double angle = 2 * std::numbers::pi * next();
        lines.push_back({through, through + C_point(std::cos(angle), std::sin(angle)) * 300});
    }
    // A line along the left border, tilted by 1e-61: through its two far points it crosses the
    // border edge, through its crossings it runs parallel to it.
    lines.push_back({{4e-72, 30}, {10, -9.26e61}});
    for (const C_line_geometry &g : lines) {
        C_construction_line line(g);
        C_box box;
        line.getBox(box);
        const C_line_geometry first = line.getGeometry();
        for (int i = 0; i < 20; ++i)
            line.getBox(box);
        EXPECT_EQ(line.getGeometry().p1, first.p1) << g.p1 << ' ' << g.p2;
        EXPECT_EQ(line.getGeometry().p2, first.p2) << g.p1 << ' ' << g.p2;
    }
}

TEST_F(ConstructionLineTest, IsDrawnOnlyWhileAuxiliaryElementsAreShown)
{
    C_group group;
    auto *line = new C_construction_line(C_point(-10, 25), C_point(-5, 25));
    line->link(&group);
    C_recording_display display;
    display.window = C_box(-10, -10, 110, 60);
    settings().setShowAuxiliary(0);
    group.draw(&display, 0);
    EXPECT_TRUE(display.lines.empty());
    settings().setShowAuxiliary(1);
    group.draw(&display, 0);
    EXPECT_FALSE(display.lines.empty());
    // Drawn across the whole area.
    EXPECT_EQ(line->getGeometry().p1, C_point(0, 25));
    EXPECT_EQ(line->getGeometry().p2, C_point(100, 25));
    line->unlink();
    delete line;
}

TEST_F(ConstructionLineTest, OnlyTheDrawingFileKeepsIt)
{
    C_construction_line line(C_point(1, 2), C_point(3, 4));
    EXPECT_EQ(writtenSize(line, T_output_mode::dwgTranslator), 0u);
    curveExportState().insideGroup = true;
    EXPECT_EQ(writtenSize(line, T_output_mode::curves), 0u);
    EXPECT_EQ(writtenSize(line, T_output_mode::padded), 0u);
    curveExportState() = {};
    ASSERT_GT(writtenSize(line, T_output_mode::drawing), 0u);

    int status = -1;
    C_instream in(path().c_str(), status);
    ASSERT_EQ(scanToRecord(in), 24);
    std::unique_ptr<C_geometric> read(createElement(24));
    ASSERT_NE(read, nullptr);
    C_address_map map;
    ASSERT_TRUE(read->retrieve(in, map));
    EXPECT_EQ(read->type(), 24);
    EXPECT_TRUE(read->isAuxiliary());
    EXPECT_EQ(static_cast<CLINE *>(read.get())->getGeometry().p2, C_point(3, 4));

    // A plain copy is a line; a copy with a map stays a construction line.
    std::unique_ptr<C_geometric> copy(line.copy());
    EXPECT_EQ(copy->type(), 11);
    C_address_map copies;
    std::unique_ptr<C_geometric> mapped(line.copyWithMap(copies));
    EXPECT_EQ(mapped->type(), 24);
    EXPECT_TRUE(line.isaCopyOf(mapped.get()));
    EXPECT_FALSE(line.isaCopyOf(copy.get()));
}

// Lines cross construction lines as they cross lines, except when they split.
TEST_F(ConstructionLineTest, LinesCrossItExceptWhenSplitting)
{
    C_construction_line vertical(C_point(5, -1), C_point(5, 1));
    CLINE line(C_point(0, 0), C_point(10, 0));
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    line.intersections(&vertical, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 1);
    line.intersectWith2(&vertical, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 1);
    hits.deleteAll();
    misses.deleteAll();
}

} // namespace
