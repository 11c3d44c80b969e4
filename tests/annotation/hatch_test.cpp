/*
 * Checks how a hatch turns a closed boundary and its line families into line segments or nested
 * colour fills, and how it behaves as a drawing element when it is picked, moved, coloured,
 * copied, drawn or split. Boundary lines are collected in a C_element_list, hatchOf builds the
 * hatch from them, and generateLines or generateFills runs before the test reads getLines,
 * getSegmentCount or getFills. Options come from the shared settings and are set before the step
 * they influence. The expected coordinates are worked out by hand from a line grid that is shifted
 * by 0.00537 against the origin.
 */
#include "hatch_fixture.h"

#include "database/element_lists.h"
#include "settings/layer_table.h"
#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <string>

namespace {

using std::numbers::pi;

class HatchTest : public HatchFixture
{
};

// Compares the ends in order, so a segment in the right place but with its ends swapped fails;
// this is how the tests pin the direction of the lines. The EXPECT macros do not stop the test, so
// one wrong segment still leaves the others checked, with the text in what telling them apart.
void expectSegment(const C_line_geometry &s, C_point p1, C_point p2, const std::string &what,
                   double tolerance = 1e-9)
{
    EXPECT_NEAR(s.p1.x, p1.x, tolerance) << what;
    EXPECT_NEAR(s.p1.y, p1.y, tolerance) << what;
    EXPECT_NEAR(s.p2.x, p2.x, tolerance) << what;
    EXPECT_NEAR(s.p2.y, p2.y, tolerance) << what;
}

// ---- line generation ----

TEST_F(HatchTest, SquareLinesLieOnTheShiftedGridAndRunFromTheLargerEnd)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    auto hatch = hatchOf(boundary, family(10, 0));
    hatch->generateLines();
    ASSERT_EQ(hatch->getLines().size(), 1u);
    const auto &flat = hatch->getLines()[0];
    ASSERT_EQ(flat.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        // The grid lines lie at 0.00537 + 10 n, so the square from 0 to 100 holds those from
        // 0.00537 to 90.00537. They come in falling y, and each starts at the larger x.
        const double y = 90.00537 - 10 * k;
        expectSegment(flat[k], {100, y}, {0, y}, "flat " + std::to_string(k));
    }
    EXPECT_EQ(hatch->getSegmentCount(), 10);

    hatch->appendFamily(family(10, pi / 2));
    // The second run has to rebuild both families. The reference flat points into the lines of the
    // first run, so it is not read again after this call.
    hatch->generateLines();
    const auto &steep = hatch->getLines()[1];
    ASSERT_EQ(steep.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        // At a right angle the shift has the other sign: the lines lie at -0.00537 + 10 n, which
        // puts the first inside the square at 9.99463 and the last at 99.99463.
        const double x = 9.99463 + 10 * k;
        expectSegment(steep[k], {x, 100}, {x, 0}, "steep " + std::to_string(k));
    }
    // Ten lines for each family. A second run that added to the old lines instead of replacing
    // them would give 30.
    EXPECT_EQ(hatch->getSegmentCount(), 20);
}

// Hatches side by side share the grid: a line of one continues a line of the other.
TEST_F(HatchTest, NeighbouringHatchesLineUp)
{
    C_element_list left, right;
    addSquare(left, 0, 0, 50, 50);
    addSquare(right, 50, 0, 100, 50);
    auto a = hatchOf(left, family(7, pi / 4));
    auto b = hatchOf(right, family(7, pi / 4));
    a->generateLines();
    b->generateLines();
    // Every line of both lies on y = x + c with c on one grid of step 7 sqrt(2).
    const double step = 7 * std::sqrt(2.0);
    for (const C_hatch *h : {a.get(), b.get()})
        for (const C_line_geometry &s : h->getLines()[0]) {
            const double c = s.p1.y - s.p1.x;
            // The grid passes through (-0.00537, 0.00537), which also fits the flat and the steep
            // lines above, so c is 2 * 0.00537 plus a whole number of steps. std::remainder gives
            // the signed distance to the nearest multiple, so a small rounding error on either
            // side stays near 0 instead of jumping to a full step.
            EXPECT_NEAR(std::remainder(c - 2 * 0.00537, step), 0.0, 1e-6);
            EXPECT_NEAR(s.p2.y - s.p2.x, c, 1e-9);
        }
}

TEST_F(HatchTest, IslandsAndVerticesAreCrossedOnce)
{
    struct Case
    {
        const char *what;
        std::vector<C_point> island;
        double y;
        std::vector<double> ends; // x of the segment ends along the line y
    };
    const double y = 50.00537;
    const Case cases[] = {
        {"square island", {{30, 30}, {70, 30}, {70, 70}, {30, 70}}, y, {100, 70, 30, 0}},
        // The line runs through the island's vertex at x = 60 where the island crosses it.
        {"crossing vertex", {{30, 40}, {60, y}, {70, 60}, {40, 70}}, y, {100, 60, 0, 0}},
        // Here it only touches the island's top vertex: the line runs on through.
        {"touching vertex", {{50, 30}, {60, 40}, {50, y}, {40, 40}}, y, {100, 0}},
    };
    for (const Case &c : cases) {
        C_element_list boundary;
        addSquare(boundary, 0, 0, 100, 100);
        // The modulo joins the last vertex to the first; without that edge the island would stay
        // open.
        for (size_t i = 0; i < c.island.size(); ++i)
            boundary.append(new CLINE(c.island[i], c.island[(i + 1) % c.island.size()]));
        auto hatch = hatchOf(boundary, family(10, 0));
        hatch->generateLines();
        // The spacing of 10 lays other lines too; only the pieces at the height under test are
        // kept, in the order in which they were generated.
        std::vector<C_line_geometry> onLine;
        for (const C_line_geometry &s : hatch->getLines()[0])
            if (std::fabs(s.p1.y - c.y) < 1e-9)
                onLine.push_back(s);
        std::vector<double> ends;
        for (const C_line_geometry &s : onLine) {
            ends.push_back(s.p1.x);
            ends.push_back(s.p2.x);
        }
        // At x = 60 one edge comes from below and the next goes on above, so the vertex must count
        // as a single crossing; counting it twice would swap inside and outside for the rest of
        // the line. The left end is no round number, so it is computed here and the ends in the
        // table are not compared.
        if (std::string(c.what) == "crossing vertex") {
            // The left end on the island's edge from (40, 70) to (30, 40).
            ASSERT_EQ(ends.size(), 4u) << c.what;
            EXPECT_NEAR(ends[0], 100, 1e-9);
            EXPECT_NEAR(ends[1], 60, 1e-9);
            // The edge climbs 30 while x grows by 10, so x = 30 + 10.00537 / 3, about 33.335.
            EXPECT_NEAR(ends[2], 30 + (y - 40) / 3, 1e-9);
            EXPECT_NEAR(ends[3], 0, 1e-9);
            continue;
        }
        ASSERT_EQ(ends.size(), c.ends.size()) << c.what;
        for (size_t i = 0; i < ends.size(); ++i)
            EXPECT_NEAR(ends[i], c.ends[i], 1e-9) << c.what << ' ' << i;
    }
}

TEST_F(HatchTest, RoundIslandLeavesItsInsideFree)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    boundary.append(new CARC(C_point(50, 50), 20.0));
    auto hatch = hatchOf(boundary, family(5, pi / 4));
    hatch->generateLines();
    for (const C_line_geometry &s : hatch->getLines()[0]) {
        // A 45 degree line left whole in this square has its middle at the point nearest to (50,
        // 50). A line that should have been cut by the circle but was not would therefore have its
        // middle inside it, just like a piece laid within the circle.
        const C_point mid = (s.p1 + s.p2) * 0.5;
        EXPECT_GT(mid.squaredDistance(C_point(50, 50)), 20.0 * 20.0);
        EXPECT_GE(std::fmin(s.p1.x, s.p2.x), -1e-9);
        EXPECT_LE(std::fmax(s.p1.x, s.p2.x), 100 + 1e-9);
    }
}

// The text's box from (40, 45) to (61, 50) with the sample text at (40.175, 43.75).
TEST_F(HatchTest, LinesAreCutAroundTextsUnlessSwitchedOff)
{
    database->add(new C_text(sampleAttributes, sampleParams(C_point(40.175, 43.75))));
    // The text stays in the drawing for both passes, so only the switch makes the difference.
    for (int cut : {1, 0}) {
        settings().setHatchCutAtTexts(static_cast<int16_t>(cut));
        C_element_list boundary;
        addSquare(boundary, 0, 0, 100, 100);
        auto hatch = hatchOf(boundary, family(10, pi / 2));
        hatch->generateLines();
        // Counts the pieces that pass through the height 47 inside the box. The line at x =
        // 39.99463 runs just left of the box and is not meant to be cut.
        int crossingBox = 0;
        for (const C_line_geometry &s : hatch->getLines()[0])
            if (s.p1.x > 40 && s.p1.x < 61 && std::fmin(s.p1.y, s.p2.y) < 47 &&
                std::fmax(s.p1.y, s.p2.y) > 47)
                ++crossingBox;
        EXPECT_EQ(crossingBox, cut ? 0 : 2) << cut;
        // Lines at x = 49.99463 and 59.99463 are cut at the box: above and below it.
        EXPECT_EQ(hatch->getSegmentCount(), cut ? 12 : 10) << cut;
    }
}

TEST_F(HatchTest, TextStickingOutIsClosedAlongTheBoundary)
{
    // The box from (90, 45) to (111, 50) reaches over the right edge x = 100; the lines at
    // y = 46.00537 and 48.00537 end at its left side.
    database->add(new C_text(sampleAttributes, sampleParams(C_point(90.175, 43.75))));
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    auto hatch = hatchOf(boundary, family(2, 0));
    hatch->generateLines();
    int throughBox = 0;
    for (const C_line_geometry &s : hatch->getLines()[0]) {
        if (s.p1.y < 45 || s.p1.y > 50)
            continue;
        ++throughBox;
        // The text's corners come from its single-precision sizes.
        expectSegment(s, {90, s.p1.y}, {0, s.p1.y}, std::to_string(s.p1.y), 1e-6);
    }
    EXPECT_EQ(throughBox, 2);
}

TEST_F(HatchTest, HugeOrDegenerateSpacingLaysNoLinesAndReturnsAtOnce)
{
    // Zero, NaN and infinity give no usable step. The two small values are valid numbers but far
    // too fine: across the diagonal of this square, about 1.4e6 long, a spacing of 1e-4 would mean
    // some 1.4e10 lines.
    const double spacings[] = {0.0, 1e-9, 1e-4, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (double d : spacings) {
        C_element_list boundary;
        addSquare(boundary, 0, 0, 1e6, 1e6);
        auto hatch = hatchOf(boundary, family(d, pi / 4));
        // The time limit matters as much as the count: running through the lines and dropping them
        // afterwards would also end with 0 segments, but not within a second.
        const auto start = std::chrono::steady_clock::now();
        hatch->generateLines();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << d;
        EXPECT_EQ(hatch->getSegmentCount(), 0) << d;
    }
}

// ---- colour areas ----

TEST_F(HatchTest, ColourAreaFillsNestFromOutsideIn)
{
    settings().setFillColor(9);
    C_element_list boundary;
    // The squares are added in the order 20, 100, 10 wide, so the nested order expected below
    // cannot come from the order of insertion.
    addSquare(boundary, 40, 40, 60, 60);
    addSquare(boundary, 0, 0, 100, 100);
    addSquare(boundary, 45, 45, 55, 55);
    auto hatch = hatchOf(boundary, family(10, 0, 5), true);
    hatch->generateFills();
    const auto &fills = hatch->getFills();
    ASSERT_EQ(fills.size(), 3u);
    // The colour alternates with the depth: the outer square gets the area colour 5, the island in
    // it 0, and the square within the island 5 again.
    const int colours[] = {5, 0, 5};
    const double widths[] = {100, 20, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fills[i]->getFillColor(), colours[i]) << i;
        C_box box;
        fills[i]->getBox(box);
        EXPECT_NEAR(box.max.x - box.min.x, widths[i], 1e-9) << i;
    }
    // The fills carry colours of their own, yet the setting for new elements must read as before
    // once they are generated.
    EXPECT_EQ(settings().getFillColor(), 9);
    // The boundary itself is untouched.
    C_group_iterator members(hatch.get());
    int count = 0;
    while (members.next())
        ++count;
    // Three squares of four lines each; the fills are not members of the hatch.
    EXPECT_EQ(count, 12);
}

TEST_F(HatchTest, ColourAreaCutsTextsOutWithFillColourZero)
{
    database->add(new C_text(sampleAttributes, sampleParams(C_point(40.175, 43.75))));
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    auto hatch = hatchOf(boundary, family(10, 0, 5), true);
    hatch->generateFills();
    ASSERT_EQ(hatch->getFills().size(), 2u);
    // Fill 0 is the square itself; the one for the text follows it, like an island.
    EXPECT_EQ(hatch->getFills()[1]->getFillColor(), 0);
}

// ---- the element ----

TEST_F(HatchTest, MainConstructorPutsHatchAndBoundaryOnTheHatchLayer)
{
    struct Case
    {
        int hatchLayer;
        bool colourArea;
        int autoLayer;
        int expected;
    };
    // A hatch layer other than 0 wins, even over the automatic layer. With hatch layer 0, a colour
    // area goes to the automatic layer if that is on, and otherwise the hatch ends on layer 1.
    const Case cases[] = {
        {7, false, 0, 7}, {0, false, 0, 1}, {0, true, 12, 12}, {7, true, 12, 7}, {0, true, 0, 1},
    };
    for (const Case &c : cases) {
        settings().setHatchLayer(c.hatchLayer);
        settings().setAutoLayerOn(c.autoLayer != 0);
        settings().setAutoLayerByPen(0);
        // The area colour passed below is 5 and its entry is found at index 4, so the table counts
        // from 0.
        settings().getAutoLayerTable().setEntry(0, 4, c.autoLayer);
        C_element_list boundary;
        addSquare(boundary, 0, 0, 10, 10);
        auto hatch = hatchOf(boundary, family(3, 0, 5), c.colourArea);
        EXPECT_EQ(hatch->getLayer(), c.expected) << c.hatchLayer << c.colourArea;
        C_group_iterator members(hatch.get());
        while (C_geometric *member = members.next())
            EXPECT_EQ(member->getLayer(), c.expected);
        const C_hatch_params &f = hatch->getFamilies()[0];
        EXPECT_EQ(f.flag2, c.colourArea ? 5 : 2);
        // A colour area gets the spacing 0.5 whatever was asked for, while a line hatch keeps its
        // 3.0.
        EXPECT_EQ(f.distance, c.colourArea ? 0.5 : 3.0);
    }
}

TEST_F(HatchTest, PicksFromInsideTheBoxByTheNearerCorner)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 50);
    auto hatch = hatchOf(boundary, family(10, 0));
    // The nearest corner is (0, 0), so the result is 1 + 4 = 5. The second point is 1 away from
    // (100, 50) in both directions, which gives 2.
    EXPECT_EQ(hatch->distanceSquared(C_point(1, 2)), 5.0);
    EXPECT_EQ(hatch->distanceSquared(C_point(99, 49)), 2.0);
    // A point on the edge of the box counts as outside, and infinity means that the hatch cannot
    // be picked from there.
    EXPECT_TRUE(std::isinf(hatch->distanceSquared(C_point(0, 20))));
    EXPECT_TRUE(std::isinf(hatch->distanceSquared(C_point(120, 20))));
    EXPECT_EQ(hatch->countElements(), 1);
}

TEST_F(HatchTest, LayersOfSeveralFamilies)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 10, 10);
    auto hatch = hatchOf(boundary, family(3, 0));
    hatch->setLayer(2);
    // Appended after setLayer(2), so the second family keeps its own layer 3 in flag3.
    C_hatch_params second = family(3, 1);
    second.flag3 = 3;
    hatch->appendFamily(second);
    EXPECT_TRUE(hatch->isOnLayer(3));
    // isOnLayer also looks at the layers of the families, while liesOnLayer and the counts go by
    // the hatch's own layer. The hatch is thus counted once, on layer 2, although it has lines on
    // layer 3.
    EXPECT_EQ(hatch->liesOnLayer(3), 0);
    EXPECT_EQ(hatch->liesOnLayer(2), 1);
    C_layer_counts counts{};
    hatch->countOnLayers(counts);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 1);
    hatch->moveLayer(3, 4);
    EXPECT_EQ(hatch->getFamilies()[1].flag3, 4);
    hatch->objectToLayer(C_hatch::typeCode, 6);
    EXPECT_FALSE(hatch->isOnLayer(2));
    EXPECT_TRUE(hatch->isOnLayer(6));
}

TEST_F(HatchTest, RotationTurnsTheLinesOnlyWithTheSwitch)
{
    for (int follow : {0, 1}) {
        settings().setHatchFollowsRotation(follow);
        C_element_list boundary;
        addSquare(boundary, 0, 0, 10, 10);
        auto hatch = hatchOf(boundary, family(3, 0.25));
        // Lines have to exist before the turn, or the check that transform discards them would
        // prove nothing.
        hatch->generateLines();
        C_matrix turn;
        turn.setRotation(pi / 6);
        hatch->transform(turn);
        EXPECT_TRUE(hatch->getLines().empty());
        EXPECT_NEAR(hatch->getFamilies()[0].angle, follow ? 0.25 + pi / 6 : 0.25, 1e-12);
    }
}

TEST_F(HatchTest, TransformedCopyTakesTheBoundaryAndCopyLeavesIt)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 10, 10);
    auto hatch = hatchOf(boundary, family(3, 0));
    std::unique_ptr<C_geometric> copied(hatch->copy());
    EXPECT_FALSE(hatch->isEmpty());
    // Compared now, since transformedCopy below takes the boundary out of the source.
    EXPECT_TRUE(copied->isaCopyOf(hatch.get()));
    C_matrix shift;
    shift.setTranslation({5, 0});
    std::unique_ptr<C_geometric> moved(hatch->transformedCopy(shift));
    EXPECT_TRUE(hatch->isEmpty());
    ASSERT_EQ(moved->type(), C_hatch::typeCode);
    C_box box;
    moved->getBoxForDisplay(box);
    EXPECT_EQ(box.min.x, 5.0);
    EXPECT_EQ(static_cast<C_hatch *>(moved.get())->getFamilies().size(), 1u);
    EXPECT_FALSE(moved->isaCopyOf(copied.get()));
    // An empty hatch is a copy of an empty one only.
    EXPECT_FALSE(hatch->isaCopyOf(copied.get()));
}

TEST_F(HatchTest, AreaColourSetsColourAndPenOfEveryFamily)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 10, 10);
    auto hatch = hatchOf(boundary, family(3, 0, 2));
    hatch->appendFamily(family(3, 1, 2));
    hatch->setAreaColor(4);
    for (const C_hatch_params &f : hatch->getFamilies()) {
        EXPECT_EQ(f.fillColour, 4);
        EXPECT_EQ(f.flag2, 4);
    }
    EXPECT_EQ(hatch->getAreaColor(), 4);
}

// The colour of the lines drawn: marked, the hatch colour setting, then the colour mode.
TEST_F(HatchTest, DrawColourFollowsMarkHatchColourAndColourMode)
{
    struct Case
    {
        bool marked;
        int hatchColour;
        int colourMode;
        int expected;
    };
    // In colour mode 0 the line takes the 2 given to family. In mode 1 it takes flag2 less one, 4
    // - 1 = 3. A hatch colour of 9 replaces both and gives 9 - 1 = 8. The -1 means the list
    // colour, which is read from the settings at run time.
    const Case cases[] = {
        {false, 0, 0, 2}, {false, 0, 1, 3}, {false, 9, 1, 8}, {true, 9, 1, -1},
    };
    for (const Case &c : cases) {
        C_element_list boundary;
        addSquare(boundary, 0, 0, 20, 20);
        C_hatch_params p = family(10, 0, 2);
        p.flag2 = 4;
        auto hatch = hatchOf(boundary, p);
        settings().setHatchColor(static_cast<uint8_t>(c.hatchColour));
        settings().setColorMode(static_cast<int16_t>(c.colourMode));
        if (c.marked)
            hatch->putInList();
        C_recording_display display;
        hatch->draw(&display, 0);
        const int expected = c.expected < 0 ? settings().getListColor() : c.expected;
        ASSERT_FALSE(display.lines.empty());
        // rfind with position 0 tests for a prefix. The space after the number keeps 3 from
        // matching 30.
        EXPECT_EQ(display.lines.front().rfind("setColor " + std::to_string(expected) + " ", 0),
                  0u)
            << display.lines.front();
    }
}

TEST_F(HatchTest, SplitByContourGivesAnInsideAndAnOutsideHatch)
{
    C_element_list boundary;
    addSquare(boundary, 0, 0, 100, 100);
    auto hatch = hatchOf(boundary, family(10, 0));
    C_element_list cut;
    // The contour reaches past the square at the top, bottom and right, so only its left edge x =
    // 50 cuts the hatch.
    addSquare(cut, 50, -10, 150, 110);
    C_group contour(cut);
    cut.clear();
    C_mglist inside, outside;
    hatch->splitByContour(&contour, inside, outside);
    ASSERT_EQ(inside.count(), 1);
    ASSERT_EQ(outside.count(), 1);
    C_box in, out;
    inside[0]->getBoxForDisplay(in);
    outside[0]->getBoxForDisplay(out);
    EXPECT_NEAR(in.min.x, 50, 1e-9);
    EXPECT_NEAR(in.max.x, 100, 1e-9);
    EXPECT_NEAR(out.min.x, 0, 1e-9);
    EXPECT_NEAR(out.max.x, 50, 1e-9);
    auto *outer = static_cast<C_hatch *>(outside[0]);
    outer->generateLines();
    EXPECT_EQ(outer->getSegmentCount(), 10);
    // The lists leave their hatches to the caller. outer points into outside, so this comes last.
    deleteElements(inside);
    deleteElements(outside);
}

} // namespace
