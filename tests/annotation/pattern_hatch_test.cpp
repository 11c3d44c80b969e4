#include "annotation/pattern_hatch.h"

#include "hatch_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

class PatternHatchTest : public HatchFixture
{
protected:
    // A pattern of one diagonal line across a 10 x 5 box.
    static C_group *diagonalPattern()
    {
        auto *pattern = new C_group;
        auto *line = new CLINE(C_point(0, 0), C_point(10, 5));
        line->link(pattern);
        pattern->growBox(line);
        return pattern;
    }

    // A pattern hatch over the rectangle from (0, 0) to (35, 12).
    static std::unique_ptr<C_shatch> overRectangle(C_group *pattern)
    {
        C_element_list boundary;
        addSquare(boundary, 0, 0, 35, 12);
        auto hatch = std::make_unique<C_shatch>(boundary, pattern);
        boundary.clear();
        return hatch;
    }
};

// 4 x 3 tiles; those over the right and the top side are cut there.
TEST_F(PatternHatchTest, TilesFromTheLowerLeftCornerAndCutsAtTheBoundary)
{
    auto hatch = overRectangle(diagonalPattern());
    const auto &pieces = hatch->getPieces();
    ASSERT_EQ(pieces.size(), 12u);
    double longest = 0;
    for (const auto &piece : pieces) {
        const auto *g = static_cast<const C_line_geometry *>(piece->getDataPoi());
        for (const C_point &p : {g->p1, g->p2}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 35 + 1e-9);
            EXPECT_LE(p.y, 12 + 1e-9);
        }
        longest = std::fmax(longest, std::sqrt(g->p1.squaredDistance(g->p2)));
    }
    EXPECT_NEAR(longest, std::sqrt(125.0), 1e-9);
}

TEST_F(PatternHatchTest, TooNarrowOrTooSmallAPatternLaysNothing)
{
    auto *flat = new C_group;
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0.05));
    line->link(flat);
    flat->growBox(line);
    EXPECT_TRUE(overRectangle(flat)->getPieces().empty());

    auto *tiny = new C_group;
    auto *dot = new CLINE(C_point(0, 0), C_point(0.1, 0.1));
    dot->link(tiny);
    tiny->growBox(dot);
    C_element_list boundary;
    addSquare(boundary, 0, 0, 1e6, 1e6);
    C_shatch huge(boundary, tiny);
    boundary.clear();
    EXPECT_TRUE(huge.getPieces().empty());
}

TEST_F(PatternHatchTest, LayerReachesPiecesButNotTheBoundary)
{
    auto hatch = overRectangle(diagonalPattern());
    hatch->getPieces();
    hatch->setLayer(4);
    EXPECT_TRUE(hatch->isOnLayer(4));
    for (const auto &piece : hatch->getPieces())
        EXPECT_EQ(piece->getLayer(), 4);
    C_group_iterator members(hatch.get());
    while (C_geometric *member = members.next())
        EXPECT_EQ(member->getLayer(), 1);
}

TEST_F(PatternHatchTest, TransformLaysTheUnturnedPatternAgain)
{
    auto hatch = overRectangle(diagonalPattern());
    C_matrix shift;
    shift.setTranslation({100, 0});
    std::unique_ptr<C_geometric> moved(hatch->transformedCopy(shift));
    auto *copy = static_cast<C_shatch *>(moved.get());
    C_box box;
    copy->getPattern()->getBoxForDisplay(box);
    EXPECT_EQ(box.min.x, 100.0);
    hatch->transform(shift);
    hatch->getPattern()->getBoxForDisplay(box);
    EXPECT_EQ(box.min.x, 0.0);
    const auto *g = static_cast<const C_line_geometry *>(hatch->getPieces()[0]->getDataPoi());
    EXPECT_GE(std::fmin(g->p1.x, g->p2.x), 100 - 1e-9);
}

TEST_F(PatternHatchTest, RecordHoldsPatternBlockAndReadsBack)
{
    auto hatch = overRectangle(diagonalPattern());
    hatch->setLayer(6);
    const std::string record = written(*hatch, T_output_mode::drawing);
    bool ok = false;
    auto read = readBack(record, ok);
    ASSERT_TRUE(ok);
    auto *back = dynamic_cast<C_shatch *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLayer(), 6);
    ASSERT_NE(back->getPattern(), nullptr);
    EXPECT_TRUE(back->getPattern()->isaCopyOf(hatch->getPattern()));
    EXPECT_EQ(back->getPieces().size(), 12u);
    // Without a pattern nothing is written.
    C_element_list boundary;
    addSquare(boundary, 0, 0, 35, 12);
    C_shatch bare(boundary, nullptr);
    boundary.clear();
    EXPECT_EQ(written(bare, T_output_mode::drawing), "");
}

TEST_F(PatternHatchTest, DrawingWithAPatternHatchSavesLoadsAndSavesTheSameBytes)
{
    C_group *root = database->getRootGroup();
    C_shatch *hatch = overRectangle(diagonalPattern()).release();
    hatch->link(root);
    root->growBox(hatch);
    ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))));
}

// A screen showing the whole drawing about 2000 pixels wide.
class C_whole_drawing_screen : public C_display
{
public:
    explicit C_whole_drawing_screen(const C_box &box) : box(box) {}
    C_box getWindow() override { return box; }
    double resolution() override { return (box.max.x - box.min.x) / 2000; }

private:
    C_box box;
};

// The hatch's box holds 4 x 4099 tiles of its pattern: every tile's pattern line was cut at
// every boundary member, which took seconds for this file and minutes with a few more lines. The
// work is bounded as a whole, so the hatch lays nothing and the drawing loads and draws at once;
// the time limit leaves room for a slow machine under the sanitizers.
TEST_F(PatternHatchTest, AHatchOfManyTilesLoadsAndDrawsInBoundedTime)
{
    const std::filesystem::path file =
        std::filesystem::path(TOLVIX_TEST_DATA) / "slow-drawings" / "pattern-hatch-many-tiles.kvd";
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(loadDrawing(file.c_str(), nullptr), 0);
    C_box box;
    database->getRootGroup()->getBox(box);
    C_whole_drawing_screen screen(box);
    database->getRootGroup()->draw(&screen, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 1.0);
    C_group_deep_iterator elements(database->getRootGroup());
    C_shatch *hatch = nullptr;
    while (C_geometric *element = elements.next())
        if (auto *found = dynamic_cast<C_shatch *>(element))
            hatch = found;
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->getPieces().empty());
}

} // namespace
