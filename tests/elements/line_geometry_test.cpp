/*
 * Checks how a straight line element answers geometric questions and edits: being crossed, split,
 * trimmed, stretched, offset, chamfered and dimensioned. The usual pattern is a table of small
 * cases that can be worked out by hand, run in a loop. Intersection calls go through crossings,
 * which turns the filled lists and counters into one value; pieces made by a split go through
 * geometriesOf, which copies their ends and frees them; expectGeometry then compares the ends in
 * order. Parallels and chamfers also read distances and angles from the shared settings, so those
 * tests set them first. Cutters live on the stack, so lists holding them are cleared, whereas
 * produced pieces are deleted.
 */
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/tangent_line.h"

#include "database/group.h"
#include "foundation/intersections.h"
#include "settings/settings.h"
#include "support/driving_dimension_double.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
// Stands for a damaged coordinate. EXPECT_NEAR fails on a NaN, so results that may still contain
// one are checked by count and not with expectGeometry.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The reported counts are kept apart from the points, so that a test can notice a count that
// disagrees with the length of its list.
struct Crossings
{
    std::vector<C_point> hits;
    std::vector<C_point> misses;
    int hitCount = 0;
    int missCount = 0;
};

// Runs the call once with two empty lists and counters at zero. The counters are passed by
// reference, so the callable may preset them to see whether the line adds to them or overwrites
// them.
template <class Call> Crossings crossings(Call call)
{
    C_point_list hits, misses;
    Crossings c;
    call(hits, misses, c.hitCount, c.missCount);
    takePoints(hits, c.hits);
    takePoints(misses, c.misses);
    return c;
}

// Empties the list: each piece is taken out, its geometry copied and the piece deleted. Anything
// else wanted from a piece, such as its colour, must be read before this call. The cast is
// unchecked, so the list may hold nothing but CLINE objects.
std::vector<C_line_geometry> geometriesOf(C_element_list &pieces)
{
    std::vector<C_line_geometry> result;
    while (C_geometric *piece = pieces.get()) {
        result.push_back(static_cast<CLINE *>(piece)->getGeometry());
        delete piece;
    }
    return result;
}

// The order of the ends matters: a line with the right ends stored the other way round fails. The
// tolerance is absolute and applies to each coordinate.
void expectGeometry(const C_line_geometry &actual, const C_line_geometry &expected)
{
    EXPECT_NEAR(actual.p1.x, expected.p1.x, 1e-9);
    EXPECT_NEAR(actual.p1.y, expected.p1.y, 1e-9);
    EXPECT_NEAR(actual.p2.x, expected.p2.x, 1e-9);
    EXPECT_NEAR(actual.p2.y, expected.p2.y, 1e-9);
}

// Adds nothing of its own to the base. A test that depends on a setting assigns it itself and does
// not rely on what another test left.
class LineGeometryTest : public TempInstallation
{
};

// ---- intersections ----

TEST_F(LineGeometryTest, IntersectionsAddHitsAndMissesByTheOtherElementsType)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    CLINE crossing(C_point(4, -1), C_point(4, 1));
    CLINE short_(C_point(20, -1), C_point(20, 1));
    CLINE parallel(C_point(0, 1), C_point(10, 1));
    // Cuts the line at 5 - 2 = 3 and 5 + 2 = 7, both within 0 to 10, hence two hits.
    CARC circle(C_point(5, 0), 2.0);
    C_group group;
    // The line at x = 20 meets the carrier at (20, 0), past the end at 10, and so gives a miss. A
    // parallel has no crossing at all and gives neither hit nor miss.
    const struct
    {
        const char *name;
        C_geometric *other;
        int hits;
        int misses;
    } cases[] = {
        {"crossing line", &crossing, 1, 0},
        {"line beyond the end", &short_, 0, 1},
        {"parallel line", &parallel, 0, 0},
        {"circle", &circle, 2, 0},
        {"group", &group, 0, 0},
    };
    for (const auto &c : cases) {
        const Crossings found = crossings([&](auto &h, auto &m, int &nh, int &nm) {
            nh = 5; // the counts are added to
            nm = 7;
            line.intersections(c.other, h, m, nh, nm);
        });
        EXPECT_EQ(found.hitCount, 5 + c.hits) << c.name;
        EXPECT_EQ(found.missCount, 7 + c.misses) << c.name;
        EXPECT_EQ(int(found.hits.size()), c.hits) << c.name;
    }
    C_point q;
    // The circle's crossings (3, 0) and (7, 0) lie 3 away from p1 and p2 respectively, so the
    // answer (7, 0) shows that the end meant is p2. A parallel or a null element gives false.
    ASSERT_TRUE(line.nearestIntersectionToEnd(&circle, q));
    EXPECT_EQ(q, C_point(7, 0));
    EXPECT_FALSE(line.nearestIntersectionToEnd(&parallel, q));
    EXPECT_FALSE(line.nearestIntersectionToEnd(nullptr, q));
}

TEST_F(LineGeometryTest, TouchingEndsCountAsHitsOnlyForTheSplitIntersection)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    CLINE stem(C_point(4, 0), C_point(4, 5)); // a T: its end lies on the line
    const Crossings plain = crossings(
        [&](auto &h, auto &m, int &nh, int &nm) { line.intersections(&stem, h, m, nh, nm); });
    const Crossings touching = crossings(
        [&](auto &h, auto &m, int &nh, int &nm) { line.intersectWith2(&stem, h, m, nh, nm); });
    EXPECT_EQ(plain.hitCount, 1);
    EXPECT_EQ(touching.hitCount, 2); // the crossing and the stem's end
    // Both entries are the same point (4, 0): duplicates are neither merged in the list nor left
    // out of the count, so code that splits at these hits has to cope with pieces of no length.
    EXPECT_EQ(int(touching.hits.size()), touching.hitCount);
    for (const C_point &p : touching.hits)
        EXPECT_EQ(p, C_point(4, 0));
}

TEST_F(LineGeometryTest, PolylineIntersectionWalksConsecutivePoints)
{
    // At height 5 the line meets the left edge at (0, 5) and the right edge at (10, 5). It starts
    // and ends 5 outside the square, so both are hits.
    CLINE line(C_point(-5, 5), C_point(15, 5));
    C_point_list square;
    C_box(0, 0, 10, 10).appendOutline(square);
    const Crossings found = crossings(
        [&](auto &h, auto &m, int &nh, int &nm) { line.intersectPointList(square, h, m, nh, nm); });
    // The list holds pointers to points; they are freed here, after the last use of the outline.
    square.deleteAll();
    EXPECT_EQ(found.hitCount, 2);
    EXPECT_EQ(found.missCount, 0); // the edges parallel to the line add nothing
}

// A break line is cut along its zigzag: its crossing with a line through its middle lies near
// but not on the straight carrier.
TEST_F(LineGeometryTest, BreakLineIsCutAlongItsZigzag)
{
    CLINE line(C_point(0, 0), C_point(100, 0));
    line.setLineType(3);
    CLINE crossing(C_point(50, -20), C_point(50, 20));
    const Crossings found = crossings(
        [&](auto &h, auto &m, int &nh, int &nm) { line.intersectWith(&crossing, h, m, nh, nm); });
    // At least one hit is required before hits[0] is read. Its x must be 50 because the cutter is
    // vertical there; y is left unchecked, since the zigzag leaves the axis.
    ASSERT_GE(found.hitCount, 1);
    EXPECT_DOUBLE_EQ(found.hits[0].x, 50.0);
}

// ---- splitting and dividing ----

TEST_F(LineGeometryTest, SplitsAtCrossingsFromTheP2End)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    CLINE atFour(C_point(4, -1), C_point(4, 1));
    CLINE atSeven(C_point(7, -1), C_point(7, 1));
    CLINE atEnd(C_point(0, -1), C_point(0, 1));
    CLINE damaged(C_point(nan, 0), C_point(3, 1));
    // Pieces come in order from p2 to p1, and each runs in that direction too. The cutters at 4
    // and 7 are passed in that order, yet the first piece is 10 to 7, so crossings are sorted by
    // their distance from p2. A crossing at p1 or a damaged cutter leaves one piece, the whole
    // line turned round.
    const struct
    {
        const char *name;
        std::vector<C_geometric *> cutters;
        std::vector<C_line_geometry> pieces;
    } cases[] = {
        {"one crossing", {&atFour}, {{{10, 0}, {4, 0}}, {{4, 0}, {0, 0}}}},
        {"two crossings", {&atFour, &atSeven}, {{{10, 0}, {7, 0}}, {{7, 0}, {4, 0}}, {{4, 0}, {0, 0}}}},
        {"crossing at an end", {&atEnd}, {{{10, 0}, {0, 0}}}},
        {"damaged cutter", {&damaged}, {{{10, 0}, {0, 0}}}},
    };
    for (const auto &c : cases) {
        C_element_list cutters, pieces;
        for (C_geometric *cutter : c.cutters)
            cutters.append(cutter);
        line.appendPieces(cutters, pieces);
        // The cutters are stack objects and must not be deleted, so their list is just cleared,
        // unlike the list of pieces.
        cutters.clear();
        const std::vector<C_line_geometry> found = geometriesOf(pieces);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // size of the first.
        ASSERT_EQ(found.size(), c.pieces.size()) << c.name;
        for (size_t i = 0; i < found.size(); ++i)
            expectGeometry(found[i], c.pieces[i]);
    }

    // The same split through the other list type has to give the same pieces in the same order:
    // the second one runs from the crossing at 4 to p1.
    C_mglist cutters, pieces;
    cutters.append(&atFour);
    line.appendCopy(cutters, pieces);
    ASSERT_EQ(pieces.count(), 2);
    expectGeometry(static_cast<CLINE *>(pieces[1])->getGeometry(), {{4, 0}, {0, 0}});
    cutters.clear();
    deleteElements(pieces);
}

TEST_F(LineGeometryTest, CutsOutTheStretchOfAnotherLine)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    // Removing 3 to 6 from 0 to 10 leaves 0 to 3 and 6 to 10. Here the pieces run from p1 to p2,
    // the opposite of appendPieces. The second case reverses the other line and expects the same
    // result, so its direction does not matter.
    const struct
    {
        C_line_geometry other;
        std::vector<C_line_geometry> pieces;
    } cases[] = {
        {{{3, 0}, {6, 0}}, {{{0, 0}, {3, 0}}, {{6, 0}, {10, 0}}}},
        {{{6, 0}, {3, 0}}, {{{0, 0}, {3, 0}}, {{6, 0}, {10, 0}}}},
        {{{0, 0}, {6, 0}}, {{{6, 0}, {10, 0}}}}, // the piece of no length is dropped
    };
    for (const auto &c : cases) {
        CLINE other(c.other);
        C_element_list pieces;
        line.appendCopy2(&other, pieces);
        const std::vector<C_line_geometry> found = geometriesOf(pieces);
        ASSERT_EQ(found.size(), c.pieces.size());
        for (size_t i = 0; i < found.size(); ++i)
            expectGeometry(found[i], c.pieces[i]);
    }
}

TEST_F(LineGeometryTest, DividesIntoEqualPiecesWithTheLinesAttributes)
{
    // The first attribute comes back as the colour and the third as the pen; the getters below
    // check that the pieces inherit them.
    CLINE line(C_attributes{3, 2, 5, 9, 1.0}, C_point(0, 0), C_point(0, 3));
    C_element_list parts;
    line.divideNParts(3, parts);
    // The attributes are read through an iterator, which leaves the piece in the list;
    // geometriesOf deletes it afterwards.
    C_tlist_iterator<C_geometric> it(parts);
    C_geometric *first = it.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CLINE *>(first)->getColor(), 3);
    EXPECT_EQ(static_cast<CLINE *>(first)->getPen(), 5);
    const std::vector<C_line_geometry> found = geometriesOf(parts);
    ASSERT_EQ(found.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectGeometry(found[i], {{0, double(i)}, {0, double(i + 1)}});
    // Zero parts yields no pieces. The check relies on geometriesOf having emptied the list
    // before.
    line.divideNParts(0, parts);
    EXPECT_TRUE(parts.isEmpty());
}

// ---- editing ----

TEST_F(LineGeometryTest, ChangesItsLengthByTheFourModes)
{
    // The line runs from 0 to 4 and the value is 10. Absolute and symmetric keeps the middle at 2
    // and puts the ends 5 away, at -3 and 7, with p1 and p2 changing sides. Absolute alone moves
    // the end nearer to q, and p1 on a tie: 4 - 10 = -6. The relative modes add length: at the
    // nearer end p1 goes from 0 to -10, and the symmetric case at scale 2 moves each end out by 5.
    const struct
    {
        const char *name;
        double scale;
        C_point q;
        int absolute;
        int symmetric;
        C_line_geometry expected;
    } cases[] = {
        {"absolute symmetric", 1, {0, 0}, 1, 1, {{7, 0}, {-3, 0}}},
        {"absolute at p2", 1, {5, 0}, 1, 0, {{0, 0}, {10, 0}}},
        {"absolute tie moves p1", 1, {2, 0}, 1, 0, {{-6, 0}, {4, 0}}},
        {"symmetric", 2, {0, 0}, 0, 1, {{-5, 0}, {9, 0}}},
        {"at the nearer end", 1, {-1, 0}, 0, 0, {{-10, 0}, {4, 0}}},
    };
    for (const auto &c : cases) {
        CLINE line(C_attributes{0, 0, 1, 1, c.scale}, C_point(0, 0), C_point(4, 0));
        line.changeLength(c.q, 10, c.absolute, c.symmetric);
        SCOPED_TRACE(c.name);
        expectGeometry(line.getGeometry(), c.expected);
    }
    // A line of no length has no direction to grow in, so it stays as it is.
    CLINE dot(C_point(1, 1), C_point(1, 1));
    dot.changeLength(C_point(0, 0), 10, 1, 1);
    EXPECT_EQ(dot.getGeometry().p2, C_point(1, 1));
}

TEST_F(LineGeometryTest, TrimsAndMovesEnds)
{
    CLINE tie(C_point(0, 0), C_point(10, 0));
    // The first point is equally far from both ends, and the tie goes to p1. The second is dropped
    // perpendicularly onto the line, so (7, 4) becomes (7, 0).
    tie.trimTo(C_point(5, 3), C_point(7, 4));
    expectGeometry(tie.getGeometry(), {{7, 0}, {10, 0}});

    CLINE line(C_point(0, 0), C_point(10, 0));
    CLINE wall(C_point(12, -1), C_point(12, 1));
    CLINE parallel(C_point(0, 1), C_point(10, 1));
    // The end can also be lengthened: the wall at 12 lies beyond p2 at 10, and the crossing is
    // taken on the carrier. The answer is 1 when the end moved and 0 when there is no crossing.
    EXPECT_EQ(line.trimEndTo(&wall, 2), 1);
    expectGeometry(line.getGeometry(), {{0, 0}, {12, 0}});
    EXPECT_EQ(line.trimEndTo(&parallel, 1), 0);

    CLINE moved(C_point(0, 0), C_point(10, 0));
    moved.moveEndToPoint(C_point(2, 1), C_point(5, 0)); // the pick lies on p1's side
    expectGeometry(moved.getGeometry(), {{0, 0}, {5, 0}});
    // The end away from the pick is the one that moves. The line now runs from 0 to 5, so a pick
    // at x = 4 keeps p2 and brings p1 to 1.
    moved.moveEndToPoint(C_point(4, 1), C_point(1, 0));
    expectGeometry(moved.getGeometry(), {{1, 0}, {5, 0}});
}

TEST_F(LineGeometryTest, StretchMovesTheEndsInsideTheWindowAndTheAttachedLine)
{
    CLINE plain(C_point(0, 0), C_point(10, 0));
    // The window spans x from 8 to 12 and so holds p2 but not p1, which therefore stays at the
    // origin.
    plain.stretchInWindow(C_box(8, -1, 12, 1), C_point(0, 2));
    expectGeometry(plain.getGeometry(), {{0, 0}, {10, 2}});

    // A line cut back by a fillet: the untrimmed copy runs to (0, 0), stored the other way round.
    C_group group;
    auto *line = new CLINE(C_point(2, 0), C_point(10, 0));
    line->link(&group);
    // The line takes ownership of the copy, so the test deletes the line alone.
    line->setAttached(std::make_unique<CLINE>(C_point(10, 0), C_point(0, 0)));
    line->stretchInWindow(C_box(8, -1, 12, 1), C_point(0, 10));
    auto *attached = static_cast<CLINE *>(line->getAttached());
    expectGeometry(attached->getGeometry(), {{10, 10}, {0, 0}});
    EXPECT_EQ(line->getGeometry().p2, C_point(10, 10));
    // p1 turned about the copy's far end with the line: it stays on the new carrier.
    EXPECT_NEAR(line->getGeometry().p1.x, std::sqrt(2.0), 1e-9);
    // p1 keeps its distance of 2 from the copy's end at (0, 0). The carrier now rises at 45
    // degrees, which gives 2 * cos(45) = sqrt(2) for each coordinate.
    EXPECT_NEAR(line->getGeometry().p1.y, std::sqrt(2.0), 1e-9);
    // The line is linked into the group, so the group's box has to reach the moved end and not
    // keep the extent from before the stretch.
    C_box box;
    group.getBox(box);
    EXPECT_EQ(box.max, C_point(10, 10));
    // The group is still alive here, so the line has to leave it before being deleted; otherwise
    // the group would keep a pointer to freed memory.
    line->unlink();
    delete line;
}

// The stretch by a polygon moves what lies inside it: a triangle around (10, 0) only.
TEST_F(LineGeometryTest, PolygonStretchMovesTheEndsInsideThePolygon)
{
    C_point_list triangle; // closed: the first corner again at the end
    // The list stores pointers, so each corner gets its own heap copy; deleteAll frees them at the
    // end, after both stretches have used the triangle.
    for (const C_point &corner : {C_point(8, -2), C_point(14, 0), C_point(8, 2), C_point(8, -2)})
        triangle.append(new C_point(corner));
    CLINE line(C_point(0, 0), C_point(10, 0));
    line.movePoint(triangle, C_point(0, 2));
    expectGeometry(line.getGeometry(), {{0, 0}, {10, 2}});

    // A tangent line moves only its ends: its click points stay.
    CTANGENT tangent(C_line_geometry(C_point(0, 0), C_point(10, 0)), C_point(9, 1),
                     C_point(10, 0));
    tangent.movePoint(triangle, C_point(0, 2));
    expectGeometry(tangent.getGeometry(), {{0, 0}, {10, 2}});
    // (9, 1) lies inside the triangle, whose half height at x = 9 is about 1.67. It would have
    // gone to (9, 3) if click points were moved along with the ends.
    EXPECT_EQ(tangent.getClickFirst(), C_point(9, 1));
    triangle.deleteAll();
}

// Released by a fillet, the untrimmed copy takes the end that touched the fillet; a copy that
// then matches the line is named for the fillet to drop.
TEST_F(LineGeometryTest, SyncWithFilletCarriesTheTouchingEndIntoTheCopy)
{
    const CARC fillet(C_arc_geometry(C_point(2, 1), 1.0, -pi / 2, pi / 2)); // starts at (2, 0)
    // The fillet touches the line at (2, 0), so the copy's end (0, 0) becomes (2, 0). In the first
    // case the copy then equals the line and the name is set; in the second the line ends at 9 and
    // the copy at 10, so the name stays empty. With no touching end the copy is unchanged.
    const struct
    {
        C_line_geometry line;
        C_line_geometry copyAfter;
        const char *name;
    } cases[] = {
        {{{2, 0}, {10, 0}}, {{2, 0}, {10, 0}}, "NO_DUP"},
        {{{2, 0}, {9, 0}}, {{2, 0}, {10, 0}}, ""},
        {{{10, 0}, {4, 1}}, {{0, 0}, {10, 0}}, ""}, // touches the fillet at neither end
    };
    for (const auto &c : cases) {
        CLINE line(c.line);
        line.setAttached(std::make_unique<CLINE>(C_point(0, 0), C_point(10, 0)));
        line.syncWithFillet(const_cast<CARC *>(&fillet));
        expectGeometry(static_cast<CLINE *>(line.getAttached())->getGeometry(), c.copyAfter);
        EXPECT_STREQ(line.getNameText(), c.name);
    }
}

// A line of no length or with a damaged coordinate answers "none" everywhere and never fails.
TEST_F(LineGeometryTest, DegenerateAndDamagedLinesGiveNoResult)
{
    CLINE crossing(C_point(-5, -5), C_point(5, 5));
    // The point (1, -1) lies off the crossing line. The damaged line's p2 at (1, 1) lies on it,
    // yet even that must not be reported.
    for (const C_line_geometry &g : {C_line_geometry({1, -1}, {1, -1}),
                                     C_line_geometry({nan, 0}, {1, 1})}) {
        CLINE line(g);
        const Crossings found = crossings(
            [&](auto &h, auto &m, int &nh, int &nm) { line.intersections(&crossing, h, m, nh, nm); });
        EXPECT_EQ(found.hitCount + found.missCount, 0);
        C_element_list cutters, pieces;
        cutters.append(&crossing);
        line.appendPieces(cutters, pieces);
        cutters.clear();
        // The line still comes back as one uncut piece and does not vanish; just the number is
        // compared because the piece may carry a NaN.
        EXPECT_EQ(geometriesOf(pieces).size(), 1u);
        C_line_geometry out;
        // The calls answer with their ordinary refusal codes: 1 is also the answer for a parallel
        // in split_angle, and 4 the one for parallel lines in chamfer.
        EXPECT_EQ(line.split_angle(&crossing, out, C_point(0, 0), C_point(1, 1)), 1);
        EXPECT_EQ(line.chamfer(nullptr, C_point(0, 0), &crossing, out, 1.0), 4);
        C_point q;
        EXPECT_FALSE(line.nearestIntersectionToEnd(&crossing, q));
        EXPECT_EQ(line.trimEndTo(&crossing, 2), 0);
    }
}

// ---- parallels ----

TEST_F(LineGeometryTest, ParallelsLieOnTheSideOfThePoint)
{
    // Needed by compute_parallele and parallelAlong, which take no distance; parallelTowardsPoint
    // gets its distance as an argument.
    settings().setOffsetDistance(2);
    CLINE line(C_point(0, 0), C_point(10, 0));
    expectGeometry(line.parallelTowardsPoint(C_point(3, -5), 2), {{0, -2}, {10, -2}});
    // A point on the carrier, even beyond the end, picks no side, so the line comes back without
    // an offset. The same goes for a line of no length, which has no sides.
    expectGeometry(line.parallelTowardsPoint(C_point(30, 0), 2), {{0, 0}, {10, 0}});
    CLINE dot(C_point(1, 1), C_point(1, 1));
    expectGeometry(dot.parallelTowardsPoint(C_point(3, 3), 2), {{1, 1}, {1, 1}});

    std::unique_ptr<C_geometric> above(line.compute_parallele(C_point(5, 1)));
    expectGeometry(static_cast<CLINE *>(above.get())->getGeometry(), {{0, 2}, {10, 2}});

    // Along a chain that turns left by 90 degrees the offset turns with it.
    C_line_geometry reference(C_point(0, 0), C_point(10, 0));
    // The reference, offset and point are both input and output. The offset (0, 1) is left of a
    // line going right; left of a line going up is (-1, 0), so the parallel lies at 10 - 2 = 8.
    // Afterwards the reference is the line just handled and the point is the shared corner, ready
    // for the next element of the chain.
    C_point offset(0, 1), point(0, 0);
    CLINE next(C_point(10, 0), C_point(10, 10));
    std::unique_ptr<C_geometric> parallel(next.parallelAlong(reference, offset, point));
    expectGeometry(static_cast<CLINE *>(parallel.get())->getGeometry(), {{8, 0}, {8, 10}});
    EXPECT_NEAR(offset.x, -1, 1e-12);
    EXPECT_NEAR(offset.y, 0, 1e-12);
    expectGeometry(reference, {{10, 0}, {10, 10}});
    EXPECT_EQ(point, C_point(10, 0));
}

// ---- constructions ----

TEST_F(LineGeometryTest, BisectorRunsFromTheCornerThroughTheDiagonal)
{
    CLINE x(C_point(-5, 0), C_point(5, 0));
    CLINE y(C_point(0, -5), C_point(0, 5));
    C_line_geometry bisector;
    ASSERT_EQ(x.split_angle(&y, bisector, C_point(2, 0), C_point(0, 2)), 0);
    EXPECT_EQ(bisector.p1, C_point(0, 0));
    EXPECT_NEAR(bisector.p2.x, bisector.p2.y, 1e-9);
    // Equal coordinates alone would also hold for a bisector of no length, so a minimum extent is
    // checked as well.
    EXPECT_GT(std::fabs(bisector.p2.x), 0.01);

    CLINE parallel(C_point(-5, 1), C_point(5, 1));
    CARC circle(C_point(0, 0), 1.0);
    // Code 1 means no bisector: parallels have no corner, and an element that is not a line is
    // refused in the same way.
    EXPECT_EQ(x.split_angle(&parallel, bisector, C_point(2, 0), C_point(0, 1)), 1);
    EXPECT_EQ(x.split_angle(&circle, bisector, C_point(2, 0), C_point(0, 1)), 1);
}

// The bisector leaves the corner into the picked sector at every angle, also at the angle of
// about 91.17 degrees where one of the construction's crossings is the corner itself.
TEST_F(LineGeometryTest, BisectorHasALengthAtEveryAngle)
{
    const double cornerAngle = 2 * std::atan(1 / (2 * std::sqrt(0.24)));
    for (double angle : {pi / 6, pi / 2, cornerAngle, 5 * pi / 6}) {
        const C_point leg(std::cos(angle), std::sin(angle));
        CLINE x(C_point(-10, 0), C_point(10, 0));
        // The leg is a unit vector, so both lines cross at the origin, halfway along. The picks at
        // 5 along each select the sector from 0 to the angle; at 150 degrees the bisector must
        // point to 75.
        CLINE other(leg * -10, leg * 10);
        C_line_geometry bisector;
        ASSERT_EQ(x.split_angle(&other, bisector, C_point(5, 0), leg * 5), 0) << angle;
        EXPECT_EQ(bisector.p1, C_point(0, 0)) << angle;
        const C_point direction = bisector.p2 - bisector.p1;
        ASSERT_GT(direction.length(), 0.01) << angle;
        EXPECT_NEAR(std::atan2(direction.y, direction.x), angle / 2, 1e-9) << angle;
    }
}

TEST_F(LineGeometryTest, ChamferAnswersCodesAndMovesTheEnds)
{
    settings().setChamferLength(2);
    settings().setChamferAngleRadians(pi / 4);
    // The length is 2 throughout. A line of length 1 cannot give up 2, hence code 2. Lines meeting
    // at 120 degrees with a chamfer angle of 80 would need a triangle with more than 180 degrees,
    // hence code 3. In the last case the pick (0, 20) lies beyond the ends of both lines, hence
    // code 1.
    const struct
    {
        const char *name;
        C_line_geometry a;
        C_line_geometry b;
        double angle;
        int answer;
    } cases[] = {
        {"parallel lines", {{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, pi / 4, 4},
        {"line too short", {{0, 0}, {1, 0}}, {{0, 0}, {0, 10}}, pi / 4, 2},
        {"angle too wide", {{0, 0}, {10, 0}}, {{0, 0}, {-5, 5 * std::sqrt(3.0)}}, 80 * pi / 180, 3},
        {"pick outside both corners", {{-10, 0}, {10, 0}}, {{0, -10}, {0, 10}}, pi / 4, 1},
    };
    for (const auto &c : cases) {
        settings().setChamferAngleRadians(c.angle);
        CLINE a(c.a), b(c.b);
        C_line_geometry out;
        EXPECT_EQ(a.chamfer(nullptr, C_point(0, 20), &b, out, 1.0), c.answer) << c.name;
    }

    // The table left a different angle behind. At 45 degrees on a right corner both legs are 2, so
    // the chamfer joins (2, 0) and (0, 2), and both lines are shortened in place at whichever end
    // lies in the corner.
    settings().setChamferAngleRadians(pi / 4);
    CLINE a(C_point(0, 0), C_point(10, 0)), b(C_point(0, 10), C_point(0, 0));
    C_line_geometry out;
    ASSERT_EQ(a.chamfer(nullptr, C_point(1, 1), &b, out, 1.0), 0);
    expectGeometry(out, {{2, 0}, {0, 2}});
    expectGeometry(a.getGeometry(), {{2, 0}, {10, 0}});
    expectGeometry(b.getGeometry(), {{0, 10}, {0, 2}});

    // Two lines that cross: the pick chooses the quarter that stays.
    CLINE h(C_point(-10, 0), C_point(10, 0)), v(C_point(0, -10), C_point(0, 10));
    ASSERT_EQ(h.chamfer(nullptr, C_point(3, 3), &v, out, 2.0), 0); // length 2 / 2
    expectGeometry(out, {{1, 0}, {0, 1}});
    // The whole half from -10 to the corner goes as well, not just the stretch under the chamfer.
    expectGeometry(h.getGeometry(), {{1, 0}, {10, 0}});
    expectGeometry(v.getGeometry(), {{0, 1}, {0, 10}});

    // The corner lies on this line but beyond the other: the half on the pick's side stays.
    CLINE through(C_point(-10, 0), C_point(10, 0)), above(C_point(0, 2), C_point(0, 10));
    ASSERT_EQ(through.chamfer(nullptr, C_point(3, 3), &above, out, 1.0), 0);
    expectGeometry(out, {{2, 0}, {0, 2}});
    expectGeometry(through.getGeometry(), {{2, 0}, {10, 0}});
    // This line starts 2 from the corner, exactly where the chamfer ends, so it stays as it was.
    expectGeometry(above.getGeometry(), {{0, 2}, {0, 10}});
}

TEST_F(LineGeometryTest, AngleSectorLegsFollowTheSidesOfThePoint)
{
    CLINE x(C_point(-5, 0), C_point(5, 0));
    CLINE y(C_point(0, -5), C_point(0, 5));
    // Each leg is the end of its line on the same side as the point: for (-1, 1) these are the
    // left end of x and the upper end of y. The first result belongs to the line called, the
    // second to the one passed in.
    const struct
    {
        C_point q;
        C_point a;
        C_point b;
    } cases[] = {
        {{1, 1}, {5, 0}, {0, 5}},
        {{-1, 1}, {-5, 0}, {0, 5}},
        {{-1, -1}, {-5, 0}, {0, -5}},
        {{1, -1}, {5, 0}, {0, -5}},
    };
    for (const auto &c : cases) {
        C_point a, b;
        x.angleSectorLegs(c.q, &y, a, b);
        EXPECT_EQ(a, c.a) << c.q;
        EXPECT_EQ(b, c.b) << c.q;
    }
}

TEST_F(LineGeometryTest, NormalFormForTheTangentCircles)
{
    CLINE line(C_point(0, 2), C_point(4, 2));
    double a0, c, d;
    C_point n;
    line.curveCoefficients(a0, n, c, d, -1);
    EXPECT_EQ(a0, 0.0);
    // Both ends satisfy n * p + c = 0: for (0, 2) that is -2 + 2. A straight line has no quadratic
    // term, hence a0 is zero.
    EXPECT_EQ(n, C_point(0, -1));
    EXPECT_DOUBLE_EQ(c, 2.0); // the origin lies right of the line, 2 away
    EXPECT_EQ(d, 1.0);
}

// ---- dimensions and relations ----

TEST_F(LineGeometryTest, DimensionTakesTheReadableEndFirst)
{
    // The first end is the one that comes earlier along the measuring direction. The line from (0,
    // 0) to (-1, 4) shows it: measured horizontally p2 is further left and comes first, measured
    // at 90 degrees p1 is lower and comes first. Code 1 stands for p1 and 2 for p2.
    const struct
    {
        C_line_geometry line;
        uint8_t hv;
        double angle;
        int firstCode;
    } cases[] = {
        {{{0, 0}, {4, 0}}, 0, 0, 1},
        {{{4, 0}, {0, 0}}, 0, 0, 2},       // pointing left
        {{{0, 0}, {0, 4}}, 0x02, 0, 1},    // vertical, upwards
        {{{0, 4}, {0, 0}}, 0x02, 0, 2},    // vertical, downwards
        {{{0, 0}, {-1, 4}}, 0x01, 0, 2},   // horizontal, leaning left
        {{{0, 0}, {-1, 4}}, 0x20, pi / 2, 1},
    };
    for (const auto &c : cases) {
        CLINE line(c.line);
        C_dim_record record;
        record.type = 0x81;
        // The extra bits set here and the lowest bit of the type must be gone after the call,
        // while the direction bits of the case survive.
        record.hv = static_cast<int8_t>(c.hv | 0x44);
        record.angle = c.angle;
        line.dimension(record, C_point(), 0);
        EXPECT_EQ(record.of1, c.firstCode) << c.line.p2;
        EXPECT_EQ(record.p1, c.firstCode == 1 ? c.line.p1 : c.line.p2);
        EXPECT_EQ(record.type, 0x80);
        EXPECT_EQ(record.hv, c.hv);
        EXPECT_EQ(record.e1, &line);
        EXPECT_EQ(record.e2, &line);
    }

    CLINE line(C_point(0, 0), C_point(4, 0));
    CLINE other(C_point(0, 0), C_point(0, 4));
    C_dim_record record;
    record.e1 = &other;
    record.e2 = &line;
    record.of2 = 2;
    // The line finds itself as the second element of the record, and end code 2 selects its p2.
    line.modifyDim(record, C_point(), 0);
    EXPECT_EQ(record.p2, C_point(4, 0));
}

TEST_F(LineGeometryTest, VariableDimensionMovesTheDrivenEnd)
{
    C_fake_driving_dimension driver;
    driver.side = [](const C_point &p) { return p.x < 0 ? -1 : 1; };
    driver.transformation.setTranslation(C_point(3, 1));
    EXPECT_TRUE(CLINE().relationChanged(-22, &driver, nullptr));
    driver.changed = 0;
    EXPECT_FALSE(CLINE().relationChanged(-22, &driver, nullptr));
    EXPECT_TRUE(CLINE().relationChanged(24, &driver, nullptr));
    EXPECT_FALSE(CLINE().relationChanged(5, &driver, nullptr));

    // The shift is (3, 1): p2 goes from (4, 0) to (7, 1) and p1 from (-2, 0) to (1, 1). With a fix
    // point, p1 lies on the side that answers -1, so the shift is reversed and gives (-5, -1).
    // Kind 1 reaches the same points through the transformation or its inverse.
    const struct
    {
        const char *name;
        int16_t code;
        int kind;
        int fixPoint;
        C_line_geometry expected;
    } cases[] = {
        {"p2 shifted", -22, 0, 0, {{-2, 0}, {7, 1}}},
        {"p1 shifted", -21, 0, 0, {{1, 1}, {4, 0}}},
        {"p1 on the far side of a fix point", -21, 0, 4, {{-5, -1}, {4, 0}}},
        {"p2 transformed", -22, 1, 0, {{-2, 0}, {7, 1}}},
        {"p1 by the inverse", -21, 1, 4, {{-5, -1}, {4, 0}}},
    };
    for (const auto &c : cases) {
        driver.kind = c.kind;
        driver.fixPoint = c.fixPoint;
        CLINE line(C_point(-2, 0), C_point(4, 0));
        EXPECT_TRUE(line.updateFromPartnerForward(c.code, &driver, nullptr, 0));
        SCOPED_TRACE(c.name);
        expectGeometry(line.getGeometry(), c.expected);
    }
    // The variable dimension may also ask the line directly.
    CLINE direct(C_point(-2, 0), C_point(4, 0));
    // The loop ends with kind 1 and fix point 4, so both are reset to get the plain shift again.
    driver.kind = 0;
    driver.fixPoint = 0;
    EXPECT_TRUE(direct.updateFromPartner(-22, &driver, nullptr));
    expectGeometry(direct.getGeometry(), {{-2, 0}, {7, 1}});

    CLINE line(C_point(-2, 0), C_point(4, 0));
    // The answer tells whether the code is accepted, not whether something moved: -26 gives true
    // and 3 gives false, and the line is unchanged after both.
    EXPECT_TRUE(line.updateFromPartnerForward(-26, &driver, nullptr, 0));
    EXPECT_FALSE(line.updateFromPartnerForward(3, &driver, nullptr, 0));
    expectGeometry(line.getGeometry(), {{-2, 0}, {4, 0}});
}

} // namespace
