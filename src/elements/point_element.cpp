/*
 * Gives an element that consists of one position its records, drawing aids, queries and moves.
 * Queries for a point answer with the position, and the distances are measured to it. The moves
 * note the change first, then alter the position and let the owning group widen its box. Derived
 * elements put storePosition and retrievePosition inside their own records and draw their marks
 * with markPen and the cross and circle helpers.
 */
#include "elements/point_element.h"

#include "database/translator_file.h"
#include "devices/display.h"
#include "elements/record_values.h"
#include "foundation/streams.h"
#include "settings/messages.h"

#include <cmath>
#include <limits>

namespace {

// Half the side of the box about the position.
constexpr double boxHalfSide = 0.02;
// The span with which the display draws a full circle.
constexpr double fullCircleSpan = 7.0;

// A coordinate written as infinity reads back as 0.
double finiteOrZero(double value)
{
    // The absolute value catches both infinities. A value that is not a number compares unequal to
    // infinity, so it passes through here and isInvalid reports it.
    return std::fabs(value) == std::numeric_limits<double>::infinity() ? 0.0 : value;
}

} // namespace

// ---- records ----

void C_point_element::storePosition(C_outstream &out, bool translator) const
{
    if (translator) {
        writeValueLine(out, position.x);
        writeValueLine(out, position.y);
        return;
    }
    out.writeDouble(position.x);
    out.writeDouble(position.y);
}

bool C_point_element::retrievePosition(C_instream &in)
{
    // Both coordinates go into a local first, so a record cut short leaves the position as it was.
    C_point read;
    if (!in.readDouble(read.x) || !in.readDouble(read.y))
        return false;
    position = C_point(finiteOrZero(read.x), finiteOrZero(read.y));
    return true;
}

// ---- drawing ----

C_pen_record C_point_element::markPen() const
{
    C_pen_record pen = penRecordOf(getAttributes());
    pen.lineType = 0;
    pen.pen = 1;
    chooseColor(pen);
    return pen;
}

void C_point_element::drawDiagonalCross(C_display *display, const C_pen_record &pen,
                                        T_drawmode mode, double d)
{
    const C_point &p = position;
    // The arms end at the corners of a square of half side d, so they stick out of the circle:
    // with d = 1 they reach about 1.414 from the position, the circle 1.
    display->segment({p - C_point(d, d), p + C_point(d, d)}, pen, mode);
    display->segment({C_point(p.x + d, p.y - d), C_point(p.x - d, p.y + d)}, pen, mode);
    drawCircle(display, pen, mode, d);
}

void C_point_element::drawCircle(C_display *display, const C_pen_record &pen, T_drawmode mode,
                                 double radius)
{
    display->arc(C_arc_geometry(position, radius, 0.0, fullCircleSpan), pen, mode);
}

// ---- element interface ----

void C_point_element::getBox(C_box &box)
{
    const C_point half(boxHalfSide, boxHalfSide);
    box = C_box(position - half, position + half);
}

bool C_point_element::isInvalid()
{
    return std::isnan(position.x) || std::isnan(position.y);
}

// ---- point queries ----

double C_point_element::distance(const C_point &q)
{
    return q.distance(position);
}

double C_point_element::distanceSquared(const C_point &q)
{
    return q.squaredDistance(position);
}

double C_point_element::distance2(const C_point &q)
{
    return q.squaredDistance(position);
}

double C_point_element::lot(C_point q)
{
    return q.distance(position);
}

void C_point_element::nearestPoint(C_point &out, const C_point &)
{
    out = position;
}

void C_point_element::nearestPoint2(C_point &out, const C_point &)
{
    out = position;
}

void C_point_element::lotPoint(C_point &out, C_point)
{
    out = position;
}

void C_point_element::significantPoint2(C_point &out)
{
    out = position;
}

uint8_t C_point_element::whichPoint(C_point)
{
    return 1;
}

void C_point_element::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    // Emptied before the test, so afterwards the list holds one point or none.
    inside.deleteAll();
    if (position.isInsidePolygon(polygon))
        inside.append(new C_point(position));
}

void C_point_element::modifyDim(C_dim_record &record, C_point, double)
{
    // When both elements of the record are this one, only the first point is set.
    if (record.e1 == this)
        record.p1 = position;
    else if (record.e2 == this)
        record.p2 = position;
    else
        C_message(200).show();
}

// ---- moves ----

void C_point_element::moveBy(const C_point &displacement)
{
    // The box can only grow for the new place, so growGroupBox has to follow the change of the
    // position.
    noteChange();
    position += displacement;
    growGroupBox();
}

void C_point_element::transform(C_matrix m)
{
    noteChange();
    position = m.transform(position);
    growGroupBox();
}

void C_point_element::transform2(C_matrix m, double)
{
    noteChange();
    // The scale has no effect: only the matrix moves the position.
    transform(m);
}

void C_point_element::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    if (window.containsPoint(position))
        moveBy(displacement);
}

void C_point_element::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    if (position.isInsidePolygon(polygon))
        moveBy(displacement);
}
