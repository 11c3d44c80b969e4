#include "database/plot_support.h"

#include "database/group.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

namespace {

// One edge of the polygon, handed to the element classes as a cutting line: they ask a line for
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

// The edges of the polygon, and its points as a ring whose last point repeats the first (the
// ring shares the points; the caller clears it).
void appendEdges(const C_point_list &polygon, C_element_list &edges, C_point_list &ring)
{
    C_tlist_iterator<C_point> corners(polygon);
    C_point *first = corners.next();
    if (!first)
        return;
    ring.append(first);
    const C_point *previous = first;
    while (C_point *corner = corners.next()) {
        edges.append(new C_window_edge(*previous, *corner));
        ring.append(corner);
        previous = corner;
    }
    edges.append(new C_window_edge(*previous, *first));
    ring.append(first);
}

} // namespace

void collectInWindow(C_group *group, const C_box &window, const C_box &inner,
                     const std::function<void(C_geometric *)> &inside, C_element_list &crossing)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next()) {
        const C_box box = boxOf(member);
        if (!box.overlaps(window))
            continue;
        if (box.isInside(window))
            inside(member);
        else if (member->type() == C_group::typeCode)
            collectInWindow(static_cast<C_group *>(member), window, inner, inside, crossing);
        else if (member->type() == typeHatch && member->isColourArea() && box.isInside(inner))
            inside(member);
        else
            crossing.append(member);
    }
}

// The pieces are cut at every edge, so each lies wholly on one side of the border and its middle
// point tells which.
void splitByPolygon(const C_element_list &elements, const C_point_list &polygon,
                    C_element_list &inside, C_element_list &outside)
{
    C_element_list edges;
    C_point_list ring;
    appendEdges(polygon, edges, ring);
    C_tlist_iterator<C_geometric> walk(elements);
    while (C_geometric *element = walk.next()) {
        C_element_list cut;
        element->appendPieces(edges, cut);
        while (C_geometric *piece = cut.get()) {
            C_point middle;
            piece->significantPoint(middle);
            (middle.isInsidePolygon(ring) ? inside : outside).append(piece);
        }
    }
    edges.deleteAll();
    ring.clear();
}
