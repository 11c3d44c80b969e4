/*
 * Checks how elements are sorted against a window and how they are cut along a polygon. The window
 * tests link labelled doubles into a group tree, run collectInWindow, and compare what reaches the
 * callback with what lands in the crossing list. The polygon tests pass elements and corner points
 * to splitByPolygon and look at the pieces on either side. One uses a double that records the
 * edges it is cut with, the other a real line. The lists hold bare pointers, so each test either
 * clears a list or deletes its contents, depending on who owns the elements.
 */
#include "database/plot_support.h"

#include "database/group.h"
#include "elements/line.h"
#include "foundation/geometry_records.h"
#include "support/element_doubles.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the list with an iterator and leaves it filled, so the caller still has to clear it or
// delete its elements.
std::vector<std::string> labelList(const C_element_list &list)
{
    std::vector<std::string> result;
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        result.push_back(C_test_element::labelOf(element));
    return result;
}

std::vector<std::string> labelList(const std::vector<C_geometric *> &elements)
{
    std::vector<std::string> result;
    for (C_geometric *element : elements)
        result.push_back(C_test_element::labelOf(element));
    return result;
}

class PlotSupportTest : public TempInstallation
{
protected:
    // The inner box reaches past the window on every side, so a box can leave the window and still
    // lie within the inner box. Only colour areas are expected to profit from that.
    const C_box window{0, 0, 10, 10};
    const C_box innerBox{-5, -5, 20, 20};
};

// A hatch double that answers whether it is a colour area.
class C_hatch_double : public C_test_element
{
public:
    C_hatch_double(const std::string &label, const C_box &box, bool colourArea)
        : C_test_element(label, 18, box), colourArea(colourArea)
    {
    }
    bool isColourArea() const override { return colourArea; }

private:
    bool colourArea;
};

TEST_F(PlotSupportTest, CollectInWindowSortsByBox)
{
    struct Case
    {
        const char *label;
        int type;
        C_box box;
        bool colourArea;
        const char *expected; // "inside", "crossing" or "skipped"
    };
    // The box (5, 5)-(15, 6) leaves the window at x = 10 but stays below the inner box's limit of
    // 20. A colour area with it counts as inside, while a line hatch or a plain element with the
    // same box is crossing. Widened to x = 25 it leaves the inner box too, and even the colour
    // area is crossing. A box equal to the window is still inside.
    const Case cases[] = {
        {"outside", 11, C_box(20, 20, 30, 30), false, "skipped"},
        {"inside", 11, C_box(1, 1, 2, 2), false, "inside"},
        {"onBorder", 11, C_box(0, 0, 10, 10), false, "inside"},
        {"crossing", 11, C_box(5, 5, 15, 6), false, "crossing"},
        {"colourAreaInInner", 18, C_box(5, 5, 15, 6), true, "inside"},
        {"colourAreaBeyond", 18, C_box(5, 5, 25, 6), true, "crossing"},
        {"lineHatchInInner", 18, C_box(5, 5, 15, 6), false, "crossing"},
        {"lineHatchInside", 18, C_box(1, 1, 2, 2), false, "inside"},
        {"text", 14, C_box(-1, 5, 1, 6), false, "crossing"},
    };
    for (const Case &c : cases) {
        // A fresh root for each case keeps a single element in play, so the result can only come
        // from that case.
        C_group root;
        C_geometric *element = c.type == 18
                                   ? new C_hatch_double(c.label, c.box, c.colourArea)
                                   : new C_test_element(c.label, c.type, c.box);
        element->link(&root);
        std::vector<C_geometric *> inside;
        C_element_list crossing;
        collectInWindow(
            &root, window, innerBox, [&inside](C_geometric *e) { inside.push_back(e); }, crossing);
        const std::string where = !inside.empty()       ? "inside"
                                  : !crossing.isEmpty() ? "crossing"
                                                        : "skipped";
        EXPECT_EQ(where, c.expected) << c.label;
        // The text above names "inside" first and would hide an element that was reported both
        // ways; this limit catches it.
        EXPECT_LE(inside.size() + static_cast<size_t>(crossing.count()), 1u) << c.label;
        crossing.clear();
    }
}

TEST_F(PlotSupportTest, CollectInWindowWalksCrossingGroupsAndTakesInsideGroupsWhole)
{
    C_group root;
    // The members stretch this group from x = -2 to x = 31, across the window border, so its
    // members are judged one by one: a is inside, b and the nested d cross, c is skipped.
    auto *crossingGroup = new C_group;
    crossingGroup->link(&root);
    for (auto [label, box] : {std::pair{"a", C_box(1, 1, 2, 2)}, {"b", C_box(8, 8, 12, 9)},
                              {"c", C_box(30, 30, 31, 31)}})
        (new C_test_element(label, 11, box))->link(crossingGroup);
    auto *nested = new C_group;
    nested->link(crossingGroup);
    (new C_test_element("d", 11, C_box(-2, 3, 1, 4)))->link(nested);
    auto *whole = new C_group;
    whole->link(&root);
    (new C_test_element("e", 11, C_box(3, 3, 4, 4)))->link(whole);

    std::vector<C_geometric *> inside;
    C_element_list crossing;
    collectInWindow(
        &root, window, innerBox, [&inside](C_geometric *e) { inside.push_back(e); }, crossing);
    // The "?" stands for the group, which has no test label. That "e" is absent shows the group
    // was handed over without being walked.
    EXPECT_EQ(labelList(inside), (std::vector<std::string>{"a", "?"}));
    // Stops the test before inside[1] is read from a vector that is too short.
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[1], whole);
    EXPECT_EQ(labelList(crossing), (std::vector<std::string>{"b", "d"}));
    crossing.clear();
}

// An element that notes the cutting elements it is given and answers pieces with the middle
// points it was told.
class C_cut_recorder : public C_test_element
{
public:
    using C_test_element::C_test_element;

    std::vector<C_point> pieceMiddles;
    std::vector<std::pair<C_point, C_point>> cutters;

    // Records each edge's end points, then answers one new piece per entry of pieceMiddles,
    // labelled with its index. The pieces belong to whoever empties the list.
    void appendPieces(C_element_list &edges, C_element_list &pieces) override
    {
        C_tlist_iterator<C_geometric> walk(edges);
        while (C_geometric *edge = walk.next()) {
            EXPECT_EQ(edge->type(), 11);
            auto *line = static_cast<C_line_geometry *>(edge->getDataPoi());
            cutters.push_back({line->p1, line->p2});
        }
        for (size_t i = 0; i < pieceMiddles.size(); ++i) {
            auto *piece = new C_test_element(label + std::to_string(i), 11);
            piece->significant = pieceMiddles[i];
            pieces.append(piece);
        }
    }
};

// Stores heap copies, so the caller has to call deleteAll on the polygon.
void appendPoints(C_point_list &polygon, std::initializer_list<C_point> points)
{
    for (const C_point &p : points)
        polygon.append(new C_point(p));
}

// The edges join the points in order and close the polygon; the middle point of each piece
// decides its side.
TEST_F(PlotSupportTest, SplitByPolygonCutsAtEveryEdgeAndSortsByTheMiddlePoint)
{
    C_cut_recorder cut("cut", 11, C_box(0, 0, 20, 20));
    // The slanted edge is x + y = 10. The point (2, 1) sums to 3 and is inside; (9, 9) and (5, 6)
    // sum to 18 and 11 and are outside, although within the triangle's bounding box; (-1, 1) lies
    // left of it.
    cut.pieceMiddles = {C_point(2, 1), C_point(9, 9), C_point(-1, 1), C_point(5, 6)};
    C_element_list elements;
    elements.append(&cut);
    C_point_list triangle;
    appendPoints(triangle, {C_point(0, 0), C_point(10, 0), C_point(0, 10)});

    C_element_list inside, outside;
    splitByPolygon(elements, triangle, inside, outside);
    triangle.deleteAll();
    // The recorder lives on the stack, so the list is emptied without deleting its element.
    elements.clear();

    using Edge = std::pair<C_point, C_point>;
    EXPECT_EQ(cut.cutters, (std::vector<Edge>{{C_point(0, 0), C_point(10, 0)},
                                              {C_point(10, 0), C_point(0, 10)},
                                              {C_point(0, 10), C_point(0, 0)}}));
    EXPECT_EQ(labelList(inside), std::vector<std::string>{"cut0"});
    EXPECT_EQ(labelList(outside), (std::vector<std::string>{"cut1", "cut2", "cut3"}));
    inside.deleteAll();
    outside.deleteAll();
}

// A real line reaching out of a window is cut at the border; its parts land on both sides.
TEST_F(PlotSupportTest, SplitByPolygonCutsALineAtTheWindowBorder)
{
    CLINE line(C_point(5, 5), C_point(15, 5));
    C_element_list elements, inside, outside;
    elements.append(&line);
    C_point_list square;
    // These corners run the other way round from the triangle above, so both directions are
    // covered.
    appendPoints(square, {C_point(0, 0), C_point(0, 10), C_point(10, 10), C_point(10, 0)});
    splitByPolygon(elements, square, inside, outside);
    square.deleteAll();
    elements.clear();
    ASSERT_EQ(inside.count(), 1);
    ASSERT_EQ(outside.count(), 1);
    // get takes the part out of the list, so it has to be deleted separately below.
    auto *kept = static_cast<CLINE *>(inside.get());
    // The kept part starts at the cut (10, 5) and ends at the line's old start (5, 5), so it runs
    // opposite to the original line.
    EXPECT_EQ(kept->getGeometry().p1, C_point(10, 5));
    EXPECT_EQ(kept->getGeometry().p2, C_point(5, 5));
    delete kept;
    outside.deleteAll();
}

} // namespace
