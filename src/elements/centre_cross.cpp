#include "elements/centre_cross.h"

#include "database/assoc_list.h"
#include "database/database.h"
#include "database/text_gaps.h"
#include "elements/line.h"
#include "foundation/intersections.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The arms reach this many semi-axes from the centre.
constexpr double armFactor = 1.3;

// The points centre + (dx, dy) of the four offsets, turned about the centre by angle.
std::array<C_point, 4> turnedAbout(const C_point &centre, double angle,
                                   const std::array<C_point, 4> &offsets)
{
    C_matrix rotation;
    rotation.setRotationAbout(centre, angle);
    std::array<C_point, 4> points;
    for (size_t i = 0; i < offsets.size(); ++i)
        points[i] = rotation.transform(centre + offsets[i]);
    return points;
}

// The widened text boxes of the elements related to the curve (they may lie outside a drawing),
// and of the drawing's dimensions whose text the cross's arms reach.
std::vector<C_box> textGapsOnCross(C_geometric &curve, const C_point &centre,
                                   const std::array<C_point, 4> &ends)
{
    std::vector<C_box> gaps;
    // Looking at the relations through the const view changes nothing of the drawing.
    C_assoc_iterator relations(std::as_const(curve).getRelations());
    int16_t code = 0;
    C_geometric *partner = nullptr;
    C_relation_data *data = nullptr;
    while (relations.next(code, partner, data)) {
        C_box box;
        if (partner && partner->getTextGap(box))
            gaps.push_back(textGapWithMargin(box));
    }
    C_database *database = currentDatabase();
    if (!database || !curve.isLinked())
        return gaps;
    C_box reach(centre, centre);
    addCrossEnds(reach, ends);
    for (const C_box &gap : database->textGapsMeeting(reach))
        gaps.push_back(gap);
    return gaps;
}

// The parts of the segment outside every box, in the segment's order.
std::vector<C_line_geometry> piecesOutside(const C_line_geometry &segment,
                                           const std::vector<C_box> &boxes)
{
    const C_point d = segment.p2 - segment.p1;
    // The covered parameter intervals, merged from left to right.
    std::vector<std::pair<double, double>> covered;
    for (const C_box &box : boxes) {
        double t0 = 0, t1 = 0;
        if (segmentPartInBox(segment.p1, d, box, t0, t1) && t0 < t1)
            covered.emplace_back(t0, t1);
    }
    std::sort(covered.begin(), covered.end());
    std::vector<C_line_geometry> pieces;
    double from = 0.0;
    for (const auto &[start, end] : covered) {
        if (start > from)
            pieces.emplace_back(segment.p1 + d * from, segment.p1 + d * start);
        from = std::max(from, end);
    }
    if (from < 1.0)
        pieces.emplace_back(segment.p1 + d * from, segment.p2);
    return pieces;
}

} // namespace

std::array<C_point, 4> centreCrossEnds(const C_point &centre, double a, double b, double angle)
{
    const double x = armFactor * a, y = armFactor * b;
    return turnedAbout(centre, angle, {C_point(-x, 0.0), C_point(x, 0.0), C_point(0.0, y),
                                       C_point(0.0, -y)});
}

std::array<C_point, 4> centreCrossEnds(const C_point &centre, double radius, double angle)
{
    return centreCrossEnds(centre, radius, radius, angle);
}

void addCrossEnds(C_box &box, const std::array<C_point, 4> &ends)
{
    for (const C_point &end : ends)
        box.extend(C_box(end, end));
}

std::array<C_point, 4> turnedAxisPoints(const C_point &centre, double a, double b, double angle)
{
    return turnedAbout(centre, angle, {C_point(a, 0.0), C_point(0.0, b), C_point(-a, 0.0),
                                       C_point(0.0, -b)});
}

C_pen_record centreCrossPen(const C_attr_geometric &element)
{
    C_pen_record pen = penRecordOf(element.getAttributes());
    pen.pen = 1;
    pen.lineType = 2;
    element.chooseColor(pen);
    return pen;
}

void drawCentreCross(C_display *display, C_geometric &curve, const C_point &centre,
                     const std::array<C_point, 4> &ends, const C_pen_record &pen, T_drawmode mode)
{
    const std::vector<C_box> gaps = textGapsOnCross(curve, centre, ends);
    for (const C_point &end : ends)
        for (const C_line_geometry &piece : piecesOutside(C_line_geometry(centre, end), gaps))
            display->segment(piece, pen, mode);
}

void storeCentreLines(C_outstream &out, const std::array<C_point, 4> &ends, uint8_t colour)
{
    for (const C_line_geometry &g :
         {C_line_geometry(ends[1], ends[0]), C_line_geometry(ends[2], ends[3])}) {
        CLINE line(g);
        line.assignPen(1);
        line.assignLineType(2);
        line.C_attr_geometric::setColor(colour);
        line.store(out);
    }
}
