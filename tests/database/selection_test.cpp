/*
 * Checks the picking and selection queries of C_database against small scenes with known
 * distances. The fixture installs a fresh database and a recording canvas, whose height and the
 * pick size setting fix how far a pick reaches. Tests link segment doubles or real lines into the
 * root group, run a query, and compare the labels it returns. Because queries also read global
 * settings such as the crossing switch, the origin and the drawing scale, a test sets those it
 * depends on before the call. Later fixtures add nested groups and real lines to the same base.
 */
#include "database/database.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// A straight segment: picks measure the distance to the segment, snaps go to its ends and its
// midpoint, and it is cut by outlines and by other segments.
class C_test_segment : public C_test_element
{
public:
    // Shared by all segments so that a test can count the pair intersections of a whole pick. It
    // has to be reset before the pick that is measured.
    static inline int intersectionCalls = 0;

    C_line_geometry line;
    // Lets a test give elements different scales, which changes the drawing scale after pickTwo
    // and the answer of pickNearestPoint.
    double scale = 1.0;
    // Read where the segment stands for a dimension (type 7).
    C_dim_record record;

    C_test_segment(const std::string &label, const C_point &p1, const C_point &p2, int typeCode)
        : C_test_element(label, typeCode, C_box(p1, p2)), line(p1, p2)
    {
        significant = p1;
    }

    // Projects p onto the line and clamps the parameter to the segment. For (0, 1)-(10, 1) and p =
    // (5, 0), t is 50 / 100 = 0.5, the foot is (5, 1) and the result is 1. The two ends must
    // differ, because their squared distance is the divisor.
    double distanceSquared(const C_point &p) override
    {
        const C_point d = line.p2 - line.p1;
        const double t = std::clamp((p - line.p1).dot(d) / d.dot(d), 0.0, 1.0);
        return p.squaredDistance(line.p1 + d * t);
    }
    // Starts with the first end and replaces it only by a strictly nearer point, so on a tie the
    // order first end, midpoint, second end decides.
    void nearestPoint2(C_point &out, const C_point &p) override
    {
        out = line.p1;
        for (const C_point &q : {(line.p1 + line.p2) * 0.5, line.p2})
            if (p.squaredDistance(q) < p.squaredDistance(out))
                out = q;
    }
    double getScale() override { return scale; }
    void *getDataPoi() override { return &record; }
    // The cast requires the other element to be a C_test_segment as well, so scenes whose elements
    // get intersected must not mix in other classes.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override
    {
        ++intersectionCalls;
        intersectLineLine(line, static_cast<C_test_segment *>(other)->line, hits, misses,
                          hitCount, missCount);
    }
    // Cuts the segment with each pair of neighbouring points. The last point is not joined back to
    // the first, so an outline has to repeat its first point to be closed.
    void intersectPointList(const C_point_list &points, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount) override
    {
        C_tlist_iterator<C_point> it(points);
        const C_point *previous = it.next();
        while (const C_point *current = it.next()) {
            // Each edge gets its own counters, which are then added to the totals, so the sums
            // hold whether the call sets its counters or adds to them.
            int h = 0, m = 0;
            intersectLineLine(line, C_line_geometry(*previous, *current), hits, misses, h, m);
            hitCount += h;
            missCount += m;
            previous = current;
        }
    }
};

// A group that reports the type of a hatch, so a query meets an element with members that it must
// not treat as an ordinary group.
class C_test_hatch : public C_group
{
public:
    int type() override { return 18; }
};

// An element's label, a group's name, "-" for null.
std::string nameOf(C_geometric *element)
{
    if (element && !dynamic_cast<C_test_element *>(element))
        return element->getName().c_str();
    return C_test_element::labelOf(element);
}

// Takes the elements out while reading them, so the list is empty afterwards and a test can pass
// it straight to the next query. The elements themselves are not deleted.
std::string labelsOf(C_element_list &list)
{
    std::string text;
    while (C_geometric *element = list.get())
        text += (text.empty() ? "" : " ") + nameOf(element);
    return text;
}

// Reads by index and leaves the array as it was.
std::string labelsOf(const C_mglist &list)
{
    std::string text;
    for (int i = 0; i < list.count(); ++i)
        text += (text.empty() ? "" : " ") + nameOf(list[i]);
    return text;
}

// A current store and a main canvas 120 units high with the middle pick size: the pick box
// reaches 10 units around the pick point.
class SelectionTest : public TempInstallation
{
protected:
    // The database is made current and the canvas becomes the main display before any test body
    // runs, since picks depend on the canvas height.
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The scale label that a change of the drawing scale shows.
        writeLib("messages_qt", "603\tMa\xDFstab\n");
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
        canvas.height = 120.0;
        setMainDisplay(&canvas);
        settings().setPickRadiusSize(2);
        C_test_segment::intersectionCalls = 0;
    }
    // The canvas is a member of the fixture, so it is withdrawn as main display before it goes
    // away. The database is destroyed before the base class tears down its part.
    void TearDown() override
    {
        setMainDisplay(nullptr);
        database.reset();
        TempInstallation::TearDown();
    }

    C_group *root() { return database->getRootGroup(); }

    // Links the new segment at once, into the root unless a group is given. The order of the calls
    // matters: it decides a tie between equally near elements and the order of many expected label
    // lists.
    C_test_segment *segment(const std::string &label, C_point p1, C_point p2, int typeCode = 11,
                            C_group *group = nullptr)
    {
        auto *element = new C_test_segment(label, p1, p2, typeCode);
        element->link(group ? group : root());
        return element;
    }

    std::unique_ptr<C_database> database;
    C_recording_display canvas;
};

TEST_F(SelectionTest, PickTakesNearestAndOnTiesPrefersEditableLayer)
{
    // From (5, 0) both a and b are 1 away and c is 1.5 away. The first one, a, wins the tie unless
    // b alone is editable.
    const struct
    {
        bool firstEditable;
        bool secondEditable;
        const char *expected;
    } cases[] = {
        {false, true, "b"},
        {true, true, "a"},
        {true, false, "a"},
        {false, false, "a"},
    };
    C_test_segment *a = segment("a", {0, 1}, {10, 1});
    C_test_segment *b = segment("b", {0, -1}, {10, -1});
    segment("c", {0, 1.5}, {10, 1.5});
    for (const auto &c : cases) {
        a->editable = c.firstEditable;
        b->editable = c.secondEditable;
        EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(11))),
                  c.expected)
            << c.firstEditable << c.secondEditable;
    }
    // A nearer element wins whatever its layer.
    b->editable = false;
    // Here b is 0.5 away and a is 1.5 away, so there is no tie for the layer to settle.
    EXPECT_EQ(nameOf(database->pick({5, -0.5}, 0, root(), C_type_set(11))), "b");
}

TEST_F(SelectionTest, PickBoxFollowsCanvasHeightAndPickSize)
{
    // The segment lies 7 above the pick point, so it is found only when the half size is larger
    // than 7. At the middle size the half size is a twelfth of the height, 120 / 12 = 10; the
    // small size halves that and the large size doubles it.
    const struct
    {
        bool withCanvas;
        double height;
        int pickSize;
        const char *expected;
    } cases[] = {
        {true, 120, 2, "far"},  // half size 10
        {true, 120, 1, "-"},    // 5
        {true, 120, 3, "far"},  // 20
        {true, 60, 2, "-"},     // 5
        {true, 60, 3, "far"},   // 10
        {false, 120, 3, "-"},   // the pick point alone
    };
    segment("far", {0, 7}, {10, 7});
    for (const auto &c : cases) {
        canvas.height = c.height;
        setMainDisplay(c.withCanvas ? &canvas : nullptr);
        settings().setPickRadiusSize(c.pickSize);
        EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(11))),
                  c.expected)
            << c.withCanvas << ' ' << c.height << ' ' << c.pickSize;
    }
    // The last case left no main display, so the pick still has no reach. A segment running
    // through the point itself is found all the same.
    segment("touching", {0, 0}, {10, 0});
    EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(11))),
              "touching");
}

TEST_F(SelectionTest, PickFiltersByTypeSetAndDimensionQueriesTakeDimensions)
{
    segment("line", {0, 1}, {10, 1}, 11);
    segment("arc", {0, 2}, {10, 2}, 12);
    segment("dim", {0, 3}, {10, 3}, 7);
    segment("farDim", {50, 50}, {60, 50}, 7);
    // A later member of a chain, nearer than the chain's first dimension, is passed over.
    segment("member", {0, 2.5}, {10, 2.5}, 7)->record.nc = 3;
    EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(11))), "line");
    // Several type codes are closed by a 0. The arc at distance 2 is nearer than either dimension.
    EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(12, 7, 0))),
              "arc");
    EXPECT_EQ(nameOf(database->pick({5, 0}, 0, root(), C_type_set(16))), "-");
    EXPECT_EQ(nameOf(database->pickDimension({5, 0}, 0, root())), "dim");

    C_element_list found;
    // The window leaves out farDim, and the later chain member is passed over here too, so one
    // dimension remains.
    EXPECT_EQ(database->selectDimensionsMeetingWindow(C_box(-5, -5, 15, 15), found, 0, root()), 1);
    EXPECT_EQ(labelsOf(found), "dim");
}

TEST_F(SelectionTest, PickTwoFindsNearestOfEachSet)
{
    // Distances from (50, 50) are l1 1, l2 2, r 0.5, r2 3, m1 and m2 1 each, k1 and k2 0. The
    // answer is the number of elements found. With sets {11, 12} and {12}, r is the best of both;
    // it goes to the first set, and the second gets r2. The drawing scale ends as that of the
    // element found for the first set, so it becomes 2 when that is r.
    const struct
    {
        C_type_set a;
        C_type_set b;
        const char *expectedA;
        const char *expectedB;
        int answer;
        double scale;
    } cases[] = {
        // Equal sets: nearest and second nearest. Two as far from the point beside them are a
        // pair; two that the point lies on (a shared end) are not.
        {C_type_set(11), C_type_set(11), "l1", "l2", 2, 1},
        {C_type_set(13), C_type_set(13), "m1", "m2", 2, 1},
        {C_type_set(14), C_type_set(14), "k1", "-", 1, 1},
        {C_type_set(11), C_type_set(12), "l1", "r", 2, 1},
        // The best of set A does not compete in set B.
        {C_type_set(11, 12, 0), C_type_set(12), "r", "r2", 2, 2},
        {C_type_set(12), C_type_set(11, 12, 0), "r", "l1", 2, 2},
        {C_type_set(16), C_type_set(11), "-", "l1", 1, 1},
        {C_type_set(16), C_type_set(17), "-", "-", 0, 1},
    };
    segment("l2", {40, 52}, {60, 52}, 11);
    segment("l1", {40, 51}, {60, 51}, 11);
    segment("r", {40, 49.5}, {60, 49.5}, 12)->scale = 2;
    segment("r2", {40, 47}, {60, 47}, 12);
    segment("m1", {51, 40}, {51, 60}, 13);
    segment("m2", {49, 40}, {49, 60}, 13);
    segment("k1", {40, 50}, {50, 50}, 14);
    segment("k2", {50, 50}, {50, 60}, 14);
    for (const auto &c : cases) {
        // An earlier case may have changed the drawing scale, so each one starts again from 1.
        settings().setScale(1);
        // Both start as a valid element, so an expected "-" proves that pickTwo sets the pointer
        // to null when it finds nothing.
        C_geometric *a = root();
        C_geometric *b = root();
        EXPECT_EQ(database->pickTwo({50, 50}, 0, root(), c.a, c.b, a, b), c.answer);
        EXPECT_EQ(nameOf(a), c.expectedA);
        EXPECT_EQ(nameOf(b), c.expectedB);
        EXPECT_DOUBLE_EQ(settings().getScale(), c.scale) << c.expectedA << ' ' << c.expectedB;
    }
}

// Two lines crossing at (100, 100); their snap points are their ends and midpoints:
// (90, 100), (110, 100), (130, 100) and (100, 80), (100, 110), (100, 140).
TEST_F(SelectionTest, PickNearestPointPrefersCrossingOnlyWhenClearlyNearer)
{
    // From (103, 101) the crossing is 3.16 away and the nearest snap point, (110, 100), 7.07, so
    // the crossing wins. From (106, 100.5) the snap point is nearer, 4.03 against 6.02. From (104,
    // 100) the distances are 4 and 6, from (104.2, 100) they are 4.2 and 5.8, and there the
    // crossing loses although it is nearer. The kind is 2 when the crossing is taken and its two
    // elements differ in scale, otherwise 1.
    const struct
    {
        C_point pick;
        double scaleOfV;
        C_point expected;
        const char *element;
        int kind;
    } cases[] = {
        {{103, 101}, 1, {100, 100}, "v", 1},
        {{103, 101}, 2, {100, 100}, "v", 2},
        {{106, 100.5}, 1, {110, 100}, "h", 1},
        {{106, 100.5}, 2, {110, 100}, "h", 1},
        // Crossing at 0.667 and at 0.724 of the distance to the nearest snap point.
        {{104, 100}, 1, {100, 100}, "v", 1},
        {{104.2, 100}, 1, {110, 100}, "h", 1},
    };
    segment("h", {90, 100}, {130, 100});
    C_test_segment *v = segment("v", {100, 80}, {100, 140});
    for (const auto &c : cases) {
        v->scale = c.scaleOfV;
        C_point p = c.pick;
        C_geometric *element = nullptr;
        EXPECT_EQ(database->pickNearestPoint(p, element, 0, root(), C_type_set(11)), c.kind)
            << c.pick << ' ' << c.scaleOfV;
        EXPECT_EQ(p, c.expected) << c.pick << ' ' << p;
        EXPECT_EQ(nameOf(element), c.element) << c.pick;
    }
}

TEST_F(SelectionTest, PickNearestPointSnapsToOriginWhenNearest)
{
    // Answer 3 means the point snapped to the origin, with no element; 0 means nothing was found
    // and the point stays as it was. Around (10, 4) the pick box runs from x = 0 to 20, so an
    // origin at x = 0 lies on its border and is refused. With the origin at (102, 101), the pick
    // at (103, 101) is 1 from it and 3.16 from the crossing, while (109, 100) is 7.07 from it and
    // only 1 from the end of h.
    const struct
    {
        C_point origin;
        C_point pick;
        int answer;
        C_point expected;
        const char *element;
    } cases[] = {
        {{0, 0}, {3, 4}, 3, {0, 0}, "-"},       // nothing in range, origin in the pick box
        {{0, 0}, {10, 4}, 0, {10, 4}, "-"},     // origin on the border of the pick box
        {{102, 101}, {103, 101}, 3, {102, 101}, "-"}, // origin nearer than every snap point
        {{102, 101}, {109, 100}, 1, {110, 100}, "h"},
        {{0, 0}, {103, 101}, 1, {100, 100}, "v"},
    };
    segment("h", {90, 100}, {130, 100});
    segment("v", {100, 80}, {100, 140});
    for (const auto &c : cases) {
        settings().setOriginPoint(c.origin);
        C_point p = c.pick;
        // Starts non-null, so "-" shows that the query clears the pointer when no element is
        // involved.
        C_geometric *element = root();
        EXPECT_EQ(database->pickNearestPoint(p, element, 0, root(), C_type_set(11)), c.answer)
            << c.pick;
        EXPECT_EQ(p, c.expected) << c.pick << ' ' << p;
        EXPECT_EQ(nameOf(element), c.element) << c.pick;
    }
}

// With more than five candidates those far from the best snap point take no part in the
// pairwise intersections.
TEST_F(SelectionTest, PickNearestPointIntersectsOnlyNearCandidatesWhenMany)
{
    // Five candidates form ten pairs. The six pairs of a near and a far segment have boxes that
    // lie apart and are expected to cause no call, which leaves 1 + 3 = 4. With a sixth candidate
    // the far ones drop out altogether; otherwise their six pairs would bring the count to 7.
    const struct
    {
        int farCount;
        int expectedCalls;
    } cases[] = {
        {3, 4}, // five candidates: the near pair and the three far pairs
        {4, 1}, // six candidates: the near pair only
    };
    for (const auto &c : cases) {
        // Segments of the previous round would count as candidates, so each round builds its scene
        // in a new database, which must be made current again.
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
        segment("n1", {99, 99}, {101, 101});
        segment("n2", {99, 101}, {101, 99});
        // The far segments all pass through (106, 106), so each two of them have overlapping boxes
        // and really meet, and they are still within the pick box around (100, 100).
        for (int i = 0; i < c.farCount; ++i)
            segment("far", C_point(104, 104 + i), C_point(108, 108 - i));
        C_test_segment::intersectionCalls = 0;
        C_point p(100, 100);
        C_geometric *element = nullptr;
        EXPECT_EQ(database->pickNearestPoint(p, element, 0, root(), C_type_set(11)), 1);
        EXPECT_EQ(nameOf(element), "n1");
        EXPECT_EQ(C_test_segment::intersectionCalls, c.expectedCalls) << c.farCount;
    }
}

// The window (0, 0)-(10, 10) and the triangle (0, 0), (10, 0), (0, 10) over a scene of
// segments: inside both, cutting both, outside, a box that meets the window while the segment
// stays outside, and one inside the window but outside the triangle.
TEST_F(SelectionTest, WindowAndPolygonSelectionsWithAndWithoutCrossingSwitch)
{
    segment("in", {2, 2}, {4, 4});
    segment("cut", {3, 3}, {15, 3});
    segment("out", {20, 20}, {30, 30});
    // The segment runs along x + y = 21, just past the window's corner at sum 20, while its box
    // (9, 9)-(12, 12) does overlap the window.
    segment("corner", {9, 12}, {12, 9});
    segment("beyond", {6, 6}, {7, 7});

    const C_box window(0, 0, 10, 10);
    C_point_list triangle, closedTriangle;
    for (C_point p : {C_point(0, 0), C_point(10, 0), C_point(0, 10)}) {
        triangle.append(new C_point(p));
        closedTriangle.append(new C_point(p));
    }
    // Repeating the first point gives an outline that is already closed; the query must answer the
    // same for both forms.
    closedTriangle.append(new C_point(0, 0));
    const C_type_set lines(11);
    C_database &db = *database;

    using T_query = std::function<std::string()>;
    // Wraps a query so that it runs later, on a fresh list, and answers the labels as text. The
    // returned count is checked against the number of words, which works because no label contains
    // a space.
    auto list = [](auto query) {
        return T_query([query] {
            C_element_list out;
            const int count = query(out);
            const std::string text = labelsOf(out);
            EXPECT_EQ(count, std::count(text.begin(), text.end(), ' ') + (text.empty() ? 0 : 1));
            return text;
        });
    };
    // Does the same for queries that fill an array, where the count can be compared directly.
    auto array = [](auto query) {
        return T_query([query] {
            C_mglist out;
            const int count = query(out);
            EXPECT_EQ(count, out.count());
            return labelsOf(out);
        });
    };
    // The meeting queries go by the box alone, so corner is found. The inside-window queries take
    // cut whatever the switch says and put it after the elements that lie fully inside. The switch
    // matters for selectByWindow, selectForCoordinateTable and selectInsidePolygon, whereas
    // selectByWindowArray leaves cut out in both positions.
    const struct
    {
        const char *name;
        T_query query;
        const char *switchOff;
        const char *switchOn;
    } cases[] = {
        {"selectInsideWindow",
         list([&](C_element_list &o) {
             return db.selectInsideWindow(window, o, 0, root(), lines);
         }),
         "in beyond cut", "in beyond cut"},
        {"selectInsideWindowArray",
         array([&](C_mglist &o) {
             return db.selectInsideWindowArray(window, o, 0, root(), lines);
         }),
         "in beyond cut", "in beyond cut"},
        {"selectMeetingWindow",
         list([&](C_element_list &o) {
             return db.selectMeetingWindow(window, o, 0, root(), lines);
         }),
         "in cut corner beyond", "in cut corner beyond"},
        {"selectMeetingWindowArray",
         array([&](C_mglist &o) {
             return db.selectMeetingWindowArray(window, o, 0, root(), lines);
         }),
         "in cut corner beyond", "in cut corner beyond"},
        {"selectByWindow",
         list([&](C_element_list &o) { return db.selectByWindow(window, o, 0, root(), lines); }),
         "in beyond", "in cut beyond"},
        {"selectByWindowArray",
         array([&](C_mglist &o) { return db.selectByWindowArray(window, o, 0, root(), lines); }),
         "in beyond", "in beyond"},
        {"selectForCoordinateTable",
         list([&](C_element_list &o) {
             return db.selectForCoordinateTable(window, o, 0, root(), lines);
         }),
         "in beyond", "in cut beyond"},
        {"selectInPolygon",
         list([&](C_element_list &o) { return db.selectInPolygon(triangle, o, 0, root(), lines); }),
         "in cut", "in cut"},
        {"selectInPolygon closed",
         list([&](C_element_list &o) {
             return db.selectInPolygon(closedTriangle, o, 0, root(), lines);
         }),
         "in cut", "in cut"},
        {"selectInPolygonArray",
         array([&](C_mglist &o) { return db.selectInPolygonArray(triangle, o, 0, root(), lines); }),
         "in cut", "in cut"},
        {"selectInsidePolygon",
         list([&](C_element_list &o) {
             return db.selectInsidePolygon(triangle, o, 0, root(), lines);
         }),
         "in", "in cut"},
    };
    for (const auto &c : cases) {
        // The queries are stored unrun, so each call sees the switch position set just before it.
        settings().setCrossingSelect(0);
        EXPECT_EQ(c.query(), c.switchOff) << c.name;
        settings().setCrossingSelect(1);
        EXPECT_EQ(c.query(), c.switchOn) << c.name;
    }
    triangle.deleteAll();
    closedTriangle.deleteAll();
}

// The root holds a, the group G (b and the group H with c) and the hatch T (d).
class SelectionDepthTest : public SelectionTest
{
protected:
    // Groups are filled in the order in which their members should be found, with b linked into G
    // before H, so a full descent yields a b c d.
    void SetUp() override
    {
        SelectionTest::SetUp();
        segment("a", {0, 0}, {1, 1});
        g = new C_group;
        g->setName("G");
        segment("b", {2, 2}, {3, 3}, 11, g);
        auto *h = new C_group;
        h->setName("H");
        segment("c", {4, 4}, {5, 5}, 11, h);
        h->link(g);
        g->link(root());
        auto *t = new C_test_hatch;
        t->setName("T");
        segment("d", {6, 6}, {7, 7}, 11, t);
        t->link(root());
    }

    // The labels found by one of the window queries, groups by their names.
    std::string select(const char *query, int depth, const C_type_set &types)
    {
        // The window covers the whole scene, so only depth, open groups and the type set decide
        // what is found.
        const C_box window(-10, -10, 10, 10);
        const std::string name = query;
        C_element_list found;
        if (name == "meeting")
            database->selectMeetingWindow(window, found, depth, root(), types);
        else if (name == "inside")
            database->selectInsideWindow(window, found, depth, root(), types);
        else if (name == "byWindow")
            database->selectByWindow(window, found, depth, root(), types);
        else
            database->selectForCoordinateTable(window, found, depth, root(), types);
        return labelsOf(found);
    }

    C_group *g = nullptr;
};

TEST_F(SelectionDepthTest, DepthAndOpenGroupsDecideTheDescent)
{
    // With groups closed, the depth is the number of levels opened: 0 keeps G and T whole, 1
    // yields b, H and d, and a large number reaches c. Open groups are walked at any depth, but
    // the hatch T is opened only from depth 1. An open group is not a result itself, so asking for
    // type 15 alone finds nothing then, and a closed G hides b from a search for type 11.
    const struct
    {
        bool groupsOpen;
        int depth;
        C_type_set types;
        const char *expected;
    } cases[] = {
        {true, 0, C_type_set(11, 15, 18, 0), "a b c T"},
        {false, 0, C_type_set(11, 15, 18, 0), "a G T"},
        {false, 1, C_type_set(11, 15, 18, 0), "a b H d"},
        {false, 32768, C_type_set(11, 15, 18, 0), "a b c d"},
        {true, 1, C_type_set(11, 15, 18, 0), "a b c d"},
        {false, 0, C_type_set(11), "a"},
        {false, 0, C_type_set(15), "G"},
        {true, 0, C_type_set(15), ""},
    };
    for (const char *query : {"meeting", "inside", "byWindow", "coordinates"}) {
        for (const auto &c : cases) {
            if (c.groupsOpen)
                database->setGroupsOpen();
            else
                database->setGroupsClosed();
            EXPECT_EQ(select(query, c.depth, c.types), c.expected)
                << query << ' ' << c.groupsOpen << ' ' << c.depth;
        }
    }
}

TEST_F(SelectionDepthTest, WindowSelectionKeepsPmtGroupWholeWhileGroupsOpen)
{
    // Nothing in this test opens the groups; the expected labels rely on a new database having
    // them open. Only the name of G is changed.
    g->setName("pmt");
    // At depth 0 selectByWindow stops at the group named pmt. If type 15 is not asked for, the
    // group drops out together with its members, so only a and T remain. Depth 1 goes into it as
    // usual, and the coordinate table and meeting queries ignore the name.
    const struct
    {
        const char *query;
        int depth;
        C_type_set types;
        const char *expected;
    } cases[] = {
        {"byWindow", 0, C_type_set(11, 15, 18, 0), "a pmt T"},
        {"byWindow", 0, C_type_set(11, 18, 0), "a T"},
        {"byWindow", 1, C_type_set(11, 15, 18, 0), "a b c d"},
        {"coordinates", 0, C_type_set(11, 15, 18, 0), "a b c T"},
        {"meeting", 0, C_type_set(11, 15, 18, 0), "a b c T"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(select(c.query, c.depth, c.types), c.expected) << c.query << ' ' << c.depth;

    C_mglist found;
    database->selectByWindowArray(C_box(-10, -10, 10, 10), found, 0, root(),
                                  C_type_set(11, 15, 18, 0));
    EXPECT_EQ(labelsOf(found), "a pmt T");
}

TEST_F(SelectionTest, QueriesSkipInvisibleMembersAndMeetingNeedsDisplayFlag)
{
    // The point (3.6, 3.6) picked at the end lies on the undisplayed segment, 1.98 from the
    // invisible one and 2.26 from the shown one, so the farthest of the three has to be the
    // answer.
    segment("shown", {1, 1}, {2, 2});
    segment("undisplayed", {3, 3}, {4, 4})->setDisplayFlag(false);
    segment("invisible", {5, 5}, {6, 6})->clearVisible();
    const C_box window(0, 0, 10, 10);
    // One list serves all three queries because labelsOf empties it each time.
    C_element_list found;
    database->selectMeetingWindow(window, found, 0, root(), C_type_set(11));
    EXPECT_EQ(labelsOf(found), "shown");
    database->selectInsideWindow(window, found, 0, root(), C_type_set(11));
    EXPECT_EQ(labelsOf(found), "shown undisplayed");
    database->selectByWindow(window, found, 0, root(), C_type_set(11));
    EXPECT_EQ(labelsOf(found), "shown undisplayed");
    // The nearer undisplayed and invisible segments are not candidates of a pick.
    EXPECT_EQ(nameOf(database->pick({3.6, 3.6}, 0, root(), C_type_set(11))), "shown");
}

// Real lines: a window cuts them at their crossings with its outline, and the nearest-point pick
// snaps to the crossing of two of them.
class RealLineSelectionTest : public SelectionTest
{
protected:
    // A real line has no test label, so it gets a name, which nameOf falls back to.
    CLINE *line(const char *name, C_point p1, C_point p2)
    {
        auto *element = new CLINE(p1, p2);
        element->setName(name);
        element->link(root());
        return element;
    }
};

TEST_F(RealLineSelectionTest, WindowSelectsALineThatCutsItOnlyWithTheCrossingSwitch)
{
    line("in", {2, 2}, {4, 4});
    // Starts inside the window and leaves it at (10, 3), so it crosses the outline once.
    line("cut", {3, 3}, {15, 3});
    line("out", {20, 20}, {30, 30});
    const C_box window(0, 0, 10, 10);
    C_element_list found;
    settings().setCrossingSelect(0);
    database->selectByWindow(window, found, 0, root(), C_type_set(11));
    EXPECT_EQ(labelsOf(found), "in");
    settings().setCrossingSelect(1);
    database->selectByWindow(window, found, 0, root(), C_type_set(11));
    EXPECT_EQ(labelsOf(found), "in cut");
}

TEST_F(RealLineSelectionTest, NearestPointPickFindsTheCrossingOfTwoLines)
{
    line("h", {90, 100}, {130, 100});
    line("v", {100, 80}, {100, 140});
    // The crossing at (100, 100) is 3.16 away, well nearer than the closest line end, (110, 100)
    // being only a midpoint at 7.07.
    C_point p(103, 101);
    C_geometric *element = nullptr;
    EXPECT_EQ(database->pickNearestPoint(p, element, 0, root(), C_type_set(11)), 1);
    EXPECT_EQ(p, C_point(100, 100));
    // Either line may be reported for the crossing; the test only requires that one is.
    EXPECT_NE(element, nullptr);
}

} // namespace
