#include "database/plot_support.h"

#include "database/group.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

namespace {


// How far a piece may reach over the window border and still count as inside: the cut points
// carry rounding errors.
constexpr double borderTolerance = 1e-6;

// One edge of the window, handed to the element classes as a cutting line: they ask a line for
// its type and read its two points through getDataPoi.
class C_window_edge : public C_geometric
{
public:
    C_window_edge(const C_point &p1, const C_point &p2) : line(p1, p2) {}

    int type() override { return typeLine; }
    void *getDataPoi() override { return &line; }
    void getBox(C_box &box) override { box = C_box(line.p1, line.p2); }

private:
    C_line_geometry line;
};

C_box boxOf(C_geometric *element)
{
    C_box box;
    element->getBox(box);
    return box;
}

C_box widenedBy(const C_box &box, double d)
{
    return C_box(box.min.x - d, box.min.y - d, box.max.x + d, box.max.y + d);
}

} // namespace

void sortForPlot(C_group *group, const C_box &window, const C_box &secondBox,
                 C_element_list &inside, C_element_list &partial)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next()) {
        const C_box box = boxOf(member);
        if (!box.overlaps(window))
            continue;
        if (box.isInside(window))
            inside.append(member);
        else if (member->type() == C_group::typeCode)
            sortForPlot(static_cast<C_group *>(member), window, secondBox, inside, partial);
        else if (member->type() == typeHatch && box.isInside(secondBox))
            inside.append(member);
        else
            partial.append(member);
    }
}

void clipForPlot(const C_element_list &partial, const C_point_list &outline,
                 C_element_list &pieces)
{
    C_tlist_iterator<C_point> corners(outline);
    const C_point *first = corners.next();
    if (!first)
        return;
    C_element_list edges;
    const C_point *previous = first;
    while (const C_point *corner = corners.next()) {
        edges.append(new C_window_edge(*previous, *corner));
        previous = corner;
    }
    edges.append(new C_window_edge(*previous, *first));
    C_box window;
    const C_box tolerant = widenedBy(window.setFromPoints(outline), borderTolerance);

    C_tlist_iterator<C_geometric> walk(partial);
    while (C_geometric *element = walk.next()) {
        C_element_list cut;
        element->appendPieces(edges, cut);
        while (C_geometric *piece = cut.get()) {
            // What the piece draws decides: the box of an arc also holds its centre.
            C_box drawn;
            piece->getBoxForDisplay(drawn);
            if (drawn.isInside(tolerant))
                pieces.append(piece);
            else
                delete piece;
        }
    }
    edges.deleteAll();
}
