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

std::vector<std::string> labelList(const C_element_list &list)
{
    std::vector<std::string> result;
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        result.push_back(C_test_element::labelOf(element));
    return result;
}

class PlotSupportTest : public TempInstallation
{
protected:
    const C_box window{0, 0, 10, 10};
    const C_box secondBox{-5, -5, 20, 20};
};

TEST_F(PlotSupportTest, SortForPlotSortsByBox)
{
    struct Case
    {
        const char *label;
        int type;
        C_box box;
        const char *expected; // "inside", "partial" or "skipped"
    };
    const Case cases[] = {
        {"outside", 11, C_box(20, 20, 30, 30), "skipped"},
        {"inside", 11, C_box(1, 1, 2, 2), "inside"},
        {"onBorder", 11, C_box(0, 0, 10, 10), "inside"},
        {"crossing", 11, C_box(5, 5, 15, 6), "partial"},
        {"hatchInSecond", 18, C_box(5, 5, 15, 6), "inside"},
        {"hatchBeyond", 18, C_box(5, 5, 25, 6), "partial"},
        {"hatchInside", 18, C_box(1, 1, 2, 2), "inside"},
        {"text", 14, C_box(-1, 5, 1, 6), "partial"},
    };
    for (const Case &c : cases) {
        C_group root;
        auto *element = new C_test_element(c.label, c.type, c.box);
        element->link(&root);
        C_element_list inside;
        C_element_list partial;
        sortForPlot(&root, window, secondBox, inside, partial);
        const std::string where = !inside.isEmpty()    ? "inside"
                                  : !partial.isEmpty() ? "partial"
                                                       : "skipped";
        EXPECT_EQ(where, c.expected) << c.label;
        EXPECT_LE(inside.count() + partial.count(), 1) << c.label;
        inside.clear();
        partial.clear();
    }
}

TEST_F(PlotSupportTest, SortForPlotWalksCrossingGroupsAndTakesInsideGroupsWhole)
{
    C_group root;
    auto *crossing = new C_group;
    crossing->link(&root);
    for (auto [label, box] : {std::pair{"a", C_box(1, 1, 2, 2)}, {"b", C_box(8, 8, 12, 9)},
                              {"c", C_box(30, 30, 31, 31)}})
        (new C_test_element(label, 11, box))->link(crossing);
    auto *nested = new C_group;
    nested->link(crossing);
    (new C_test_element("d", 11, C_box(-2, 3, 1, 4)))->link(nested);
    auto *whole = new C_group;
    whole->link(&root);
    (new C_test_element("e", 11, C_box(3, 3, 4, 4)))->link(whole);

    C_element_list inside;
    C_element_list partial;
    sortForPlot(&root, window, secondBox, inside, partial);
    EXPECT_EQ(labelList(inside), (std::vector<std::string>{"a", "?"}));
    C_tlist_iterator<C_geometric> taken(inside);
    taken.next();
    EXPECT_EQ(taken.next(), whole);
    EXPECT_EQ(labelList(partial), (std::vector<std::string>{"b", "d"}));
    inside.clear();
    partial.clear();
}

// An element that notes the cutting elements it is given and answers the pieces it was told.
class C_cut_recorder : public C_test_element
{
public:
    using C_test_element::C_test_element;

    std::vector<C_box> pieceBoxes;
    std::vector<std::pair<C_point, C_point>> cutters;

    void appendPieces(C_element_list &edges, C_element_list &pieces) override
    {
        C_tlist_iterator<C_geometric> walk(edges);
        while (C_geometric *edge = walk.next()) {
            EXPECT_EQ(edge->type(), 11);
            auto *line = static_cast<C_line_geometry *>(edge->getDataPoi());
            cutters.push_back({line->p1, line->p2});
        }
        for (size_t i = 0; i < pieceBoxes.size(); ++i)
            pieces.append(new C_test_element(label + std::to_string(i), 11, pieceBoxes[i]));
    }
};

TEST_F(PlotSupportTest, ClipForPlotCutsAtTheFourEdgesAndKeepsThePiecesInside)
{
    C_cut_recorder cut("cut", 11, C_box(5, 5, 15, 6));
    cut.pieceBoxes = {C_box(5, 5, 10 + 1e-9, 6), C_box(10, 5, 15, 6), C_box(-1e-3, 1, 1, 2)};
    C_test_element plain("plain", 14, C_box(8, 8, 12, 9));
    C_element_list partial;
    partial.append(&cut);
    partial.append(&plain);
    C_point_list outline;
    for (C_point p : {C_point(0, 0), C_point(0, 10), C_point(10, 10), C_point(10, 0)})
        outline.append(new C_point(p));

    C_element_list pieces;
    clipForPlot(partial, outline, pieces);
    outline.deleteAll();
    partial.clear();

    using Edge = std::pair<C_point, C_point>;
    EXPECT_EQ(cut.cutters, (std::vector<Edge>{{C_point(0, 0), C_point(0, 10)},
                                              {C_point(0, 10), C_point(10, 10)},
                                              {C_point(10, 10), C_point(10, 0)},
                                              {C_point(10, 0), C_point(0, 0)}}));
    // The element that cannot be cut answers a copy of itself, which crosses the border.
    EXPECT_EQ(labelList(pieces), std::vector<std::string>{"cut0"});
    pieces.deleteAll();
}

// A real line reaching out of the window is cut at the border; its inside part is plotted.
TEST_F(PlotSupportTest, ClipForPlotKeepsTheInsidePartOfALine)
{
    CLINE line(C_point(5, 5), C_point(15, 5));
    C_element_list partial, pieces;
    partial.append(&line);
    C_point_list outline;
    for (C_point p : {C_point(0, 0), C_point(0, 10), C_point(10, 10), C_point(10, 0)})
        outline.append(new C_point(p));
    clipForPlot(partial, outline, pieces);
    outline.deleteAll();
    partial.clear();
    ASSERT_EQ(pieces.count(), 1);
    auto *piece = static_cast<CLINE *>(pieces.get());
    EXPECT_EQ(piece->getGeometry().p1, C_point(10, 5));
    EXPECT_EQ(piece->getGeometry().p2, C_point(5, 5));
    delete piece;
}

} // namespace
