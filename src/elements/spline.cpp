/*
 * Holds a curve of cubic segments in one flat point list: entry 3k is control point k, entries
 * 3i+1 and 3i+2 are the start and end tangents of segment i. Adding points leaves the new tangents
 * zero until interpolation computes them from neighbouring control points. Drawing and the
 * translator export both flatten the curve through strokePoints, while the binary record keeps the
 * list as it stands. Retrieve accepts any list that can be read, so isInvalid has to judge it
 * before the curve is used; store asks it too.
 */
#include "elements/spline.h"

#include "database/element_factory.h"
#include "database/translator_file.h"
#include "elements/line.h"
#include "elements/line_types.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Squared distance within which a point counts as an end of the spline.
constexpr double endTolerance = 1e-6;
// The translator file flattens the curve to this resolution, whatever the screen shows.
constexpr double exportResolution = 0.01;

// The display that only flattens curves: the translator file's polyline.
class C_export_flattening : public C_display
{
public:
    double resolution() override { return exportResolution; }
};

} // namespace

// Construction.

C_spline::C_spline()
{
    finishCurveConstruction();
}

C_spline::C_spline(const C_spline_curve &record) : curve(record)
{
    finishCurveConstruction();
}

C_spline::C_spline(const C_spline &other) : C_attr_geometric(other), curve(other.curve)
{
    finishCurveConstruction();
}

C_spline::C_spline(C_spline &source, C_address_map &map)
    : C_attr_geometric(source, map), curve(source.curve)
{
    finishCurveConstruction();
}

// Takes over only the base part of the source; its curve is not copied.
C_spline::C_spline(const C_spline &other, C_piece_tag) : C_attr_geometric(other)
{
    finishCurveConstruction();
}

C_geometric *C_spline::copy()
{
    return new C_spline(*this);
}

C_geometric *C_spline::copyWithMap(C_address_map &map)
{
    return new C_spline(*this, map);
}

// Building the curve.

bool C_spline::appendPoint(const C_point &p)
{
    noteChange();
    // The first point stands alone, and each later one brings two tangent entries before it. The
    // list thus grows 1, 4, 7, 10, the 3n + 1 entries that isInvalid demands.
    if (curve.points.count() > 0) {
        if (segmentCount() >= maxSegments)
            return false;
        curve.points.append(C_point());
        curve.points.append(C_point());
    }
    curve.points.append(p);
    return true;
}

bool C_spline::prependPoint(const C_point &p)
{
    noteChange();
    if (segmentCount() >= maxSegments)
        return false;
    // The new point and its tangent pair must stand in front, so the list is rebuilt and the old
    // entries follow unchanged.
    C_mplist points;
    points.append(p);
    if (curve.points.count() > 0) {
        points.append(C_point());
        points.append(C_point());
    }
    for (int k = 0; k < curve.points.count(); ++k)
        points.append(curve.points[k]);
    curve.points = points;
    return true;
}

void C_spline::close()
{
    if (isClosed() || curve.points.count() == 0 || segmentCount() >= maxSegments)
        return;
    // Taken by value because appendPoint grows the list it comes from. The append cannot fail, as
    // the segment limit was checked just above.
    const C_point first = controlPoint(0);
    appendPoint(first);
    // Set with an or, so the other bits of typ survive.
    curve.typ = static_cast<int16_t>(curve.typ | 2);
}

C_point C_spline::jointDirection(const C_point &previous, const C_point &middle,
                                 const C_point &next)
{
    // The curve passes the middle point parallel to the line between its neighbours: for (0,0),
    // (1,1), (2,0) the direction is (1,0).
    C_point d = next - previous;
    // Coming back to where it came from, the curve turns at right angles to its chord.
    if (!(d.length() > 0.0)) {
        // For previous and next at (0,0) and middle at (2,0), the chord (2,0) turns into (0,2) and
        // the result is (0,1). If all three points coincide, the result is the zero vector.
        const C_point chord = middle - previous;
        d = C_point(-chord.y, chord.x);
    }
    const double length = d.length();
    return length > 0.0 ? d / length : C_point();
}

bool C_spline::interpolation()
{
    const int n = segmentCount();
    // A closed spline whose last point is not its first is refused, since the closing joint below
    // takes them as one point.
    if (n < 1 || (isClosed() && !(controlPoint(0) == controlPoint(n))))
        return false;
    // Visits the inner joints only. The outer tangents of an open spline keep the values they had,
    // so a single open segment is left unchanged.
    for (int q = 0; q + 2 <= n; ++q) {
        const C_point &p0 = controlPoint(q), &p1 = controlPoint(q + 1), &p2 = controlPoint(q + 2);
        const C_point d = jointDirection(p0, p1, p2);
        // Both tangents at a joint share the direction, which keeps the curve smooth, but each has
        // half the length of its own chord. For (0,0), (2,0), (6,0) they are (1,0) and (2,0).
        segmentEndTangent(q) = d * (p1.distance(p0) * 0.5);
        segmentStartTangent(q + 1) = d * (p2.distance(p1) * 0.5);
    }
    if (isClosed()) {
        // Control points 0 and n are the same place, so the neighbours of this joint are n - 1 and
        // 1.
        const C_point d = jointDirection(controlPoint(n - 1), controlPoint(0), controlPoint(1));
        segmentStartTangent(0) = d * (controlPoint(1).distance(controlPoint(0)) * 0.5);
        segmentEndTangent(n - 1) = d * (controlPoint(n).distance(controlPoint(n - 1)) * 0.5);
    }
    return true;
}

bool C_spline::insertControlPoint(int i, double t)
{
    noteChange();
    if (segmentCount() >= maxSegments)
        return false;
    // The pieces 0 to t and t to 1 get tangents rescaled to their own span, so the split leaves
    // the curve's shape as it was. With t = 0 the new point would fall on the segment's start, and
    // isInvalid rejects such a double point.
    C_point first0, first1, second0, second1;
    pieceTangents(i, 0.0, t, first0, first1);
    pieceTangents(i, t, 1.0, second0, second1);
    const C_point middle = pointAt(t, i);
    C_mplist points;
    for (int k = 0; k < curve.points.count(); ++k) {
        // The two tangents of segment i become four with the new point between them, so the list
        // grows by three entries and the other segments are copied as they are.
        if (k == 3 * i + 2) {
            points.append(first1);
            points.append(middle);
            points.append(second0);
            points.append(second1);
        } else if (k == 3 * i + 1) {
            points.append(first0);
        } else {
            points.append(curve.points[k]);
        }
    }
    curve.points = points;
    return true;
}

void C_spline::removeControlPoint(int k)
{
    noteChange();
    const int n = segmentCount();
    // The last point of a closed spline is its first.
    if (isClosed() && k == n)
        k = 0;
    // Three entries always go. An inner point leaves with the tangents on both sides of it, and an
    // end point with both tangents of its segment. With n = 3, k = 1 removes entries 2 to 4, k = 3
    // removes 7 to 9 and k = 0 removes 0 to 2.
    const int firstGone = k == 0 ? 0 : (k == n ? 3 * n - 2 : 3 * k - 1);
    C_mplist points;
    for (int e = 0; e < curve.points.count(); ++e)
        if (e < firstGone || e > firstGone + 2)
            points.append(curve.points[e]);
    curve.points = points;
    // The list still ends in the removed point. The last segment is led to the new first point and
    // takes its tangent, so the spline stays closed and smooth there.
    if (k == 0 && isClosed() && hasSegments()) {
        const int m = segmentCount();
        segmentEnd(m - 1) = controlPoint(0);
        segmentEndTangent(m - 1) = segmentStartTangent(0);
    }
}

// Evaluation.

void C_spline::segmentCoefficients(int i, C_point coefficients[4]) const
{
    curve.segmentCoefficients(i, coefficients);
}

C_point C_spline::derivativeAt(double t, int i) const
{
    C_point c[4];
    segmentCoefficients(i, c);
    // The coefficients run from the cubic term c[0] down to the constant c[3], which drops out of
    // the derivative.
    return (c[0] * (3.0 * t) + c[1] * 2.0) * t + c[2];
}

void C_spline::pieceTangents(int i, double b, double c, C_point &t0, C_point &t1) const
{
    // A piece runs through its own 0 to 1 while the segment only runs from b to c, so the
    // derivatives shrink by that span: for 0.25 to 0.75 they are halved.
    t0 = derivativeAt(b, i) * (c - b);
    t1 = derivativeAt(c, i) * (c - b);
}

void C_spline::segmentHull(int i, C_point hull[4]) const
{
    const C_point &p0 = curve.points[3 * i], &p1 = curve.points[3 * i + 3];
    hull[0] = p0;
    // A third of each tangent, added at the start and taken off at the end, gives the inner Bezier
    // points; the segment lies within the convex hull of the four.
    hull[1] = p0 + curve.points[3 * i + 1] / 3;
    hull[2] = p1 - curve.points[3 * i + 2] / 3;
    hull[3] = p1;
}

void C_spline::setParameterRange(double a, double b)
{
    noteChange();
    curve.pieceStart = a;
    curve.pieceEnd = b;
}

void C_spline::getParameterRange(double &a, double &b) const
{
    a = curve.pieceStart;
    b = curve.pieceEnd;
}

void C_spline::strokePoints(C_display &display, C_mplist &points) const
{
    if (curve.points.count() == 0)
        return;
    points.append(controlPoint(0));
    const int n = segmentCount();
    // Once a segment no longer fits, the display is not asked again: its points could be as
    // many as it likes for every segment.
    bool fits = true;
    for (int i = 0; i < n; ++i) {
        // Each later segment needs at least its end point, so that many places are kept free: the
        // first of three segments must leave room for two points.
        const int stillToCome = n - i - 1;
        if (fits) {
            C_point c[4];
            segmentCoefficients(i, c);
            C_mplist segment;
            display.cubic(c[0], c[1], c[2], c[3], segment);
            fits = points.count() + segment.count() + stillToCome <= maxStrokePoints;
            if (fits) {
                for (int k = 0; k < segment.count(); ++k)
                    points.append(segment[k]);
                continue;
            }
        }
        // The segment that did not fit and the ones after it become straight lines to their end
        // points, so the polyline still reaches the end of the spline.
        points.append(controlPoint(i + 1));
    }
}

// Records.

void C_spline::store(C_outstream &out)
{
    // A spline that could not be read back is not written.
    if (isInvalid())
        return;
    const T_output_mode mode = settings().getOutputMode();
    if (isThreeDOutputMode(mode))
        return;
    if (isTranslatorOutputMode(mode)) {
        storeTranslatorRecord(out);
        return;
    }
    storeHeader(out, typeCode);
    storeBinaryRecord(out);
}

void C_spline::storeBinaryRecord(C_outstream &out)
{
    out.writeInt16(curve.kind);
    out.writeInt16(curve.typ);
    // Store comes here only after isInvalid accepted the list, so the count is at most 3 *
    // maxSegments + 1.
    out.writeInt16(static_cast<short>(curve.points.count()));
    for (int k = 0; k < curve.points.count(); ++k) {
        out.writeDouble(curve.points[k].x);
        out.writeDouble(curve.points[k].y);
    }
}

// The translator file knows no curve of this kind: the polyline goes as a group of lines in the
// spline's pen and colour.
void C_spline::storeTranslatorRecord(C_outstream &out)
{
    C_export_flattening flattening;
    C_mplist points;
    strokePoints(flattening, points);
    // Leaves before the group is opened, so a curve without a line writes no empty group.
    if (points.count() <= 1)
        return;
    writeTranslatorRecordGroup(out, getLayer(), [&] {
        for (int k = 0; k + 1 < points.count(); ++k) {
            CLINE piece(points[k], points[k + 1]);
            piece.assignPen(getPen());
            // The pieces are solid whatever line type the spline has.
            piece.assignLineType(0);
            piece.C_attr_geometric::setColor(getColor());
            piece.store(out);
        }
    });
}

bool C_spline::retrieve(C_instream &in, C_address_map &map)
{
    // Cleared before the header is read, so a failed read cannot leave old points behind.
    curve.points.clear();
    if (!retrieveHeader(in, map))
        return false;
    // The record does not carry the parameter range, so a range set earlier must not survive the
    // reading.
    setParameterRange(-1.0, -1.0);
    short count = 0;
    if (!in.readInt16(curve.kind) || !in.readInt16(curve.typ) || !in.readInt16(count))
        return false;
    // The count is not checked here: a negative one leaves the list empty and still returns true,
    // and isInvalid then reports the spline.
    for (int k = 0; k < count; ++k) {
        C_point p;
        if (!in.readDouble(p.x) || !in.readDouble(p.y))
            return false;
        curve.points.append(p);
    }
    return true;
}

bool C_spline::isInvalid()
{
    const int entries = curve.points.count();
    // Only 4, 7, 10 and so on describe whole segments; 5 entries fail because 4 % 3 is 1.
    if (entries < 4 || (entries - 1) % 3 != 0 || segmentCount() > maxSegments)
        return true;
    for (int k = 0; k < entries; ++k)
        if (!std::isfinite(curve.points[k].x) || !std::isfinite(curve.points[k].y))
            return true;
    const int n = segmentCount();
    // Neighbouring control points must differ, since a segment between equal points has no chord
    // to take a direction from.
    for (int i = 0; i < n; ++i)
        if (controlPoint(i) == controlPoint(i + 1))
            return true;
    return isClosed() && !(controlPoint(0) == controlPoint(n));
}

// Queries.

void C_spline::getBox(C_box &box)
{
    if (curve.points.count() == 0) {
        box = C_box('i');
        return;
    }
    box = C_box(controlPoint(0), controlPoint(0));
    // A segment can bulge beyond its end points, so the box takes in each segment's own box and
    // not just the control points.
    for (int i = 0; i < segmentCount(); ++i)
        box.extend(segmentBox(i));
}

double C_spline::distance(const C_point &p)
{
    return std::sqrt(distanceSquared(p));
}

double C_spline::distanceSquared(const C_point &p)
{
    // The distance, distanceSquared and lot queries all end in the search of lotPoint, so they
    // agree with the point that it returns.
    C_point nearest;
    nearestPoint(nearest, p);
    return nearest.squaredDistance(p);
}

void C_spline::nearestPoint(C_point &out, const C_point &p)
{
    lotPoint(out, p);
}

void C_spline::lotPoint(C_point &out, C_point p)
{
    // Without a segment there is no parameter to search: a lone point answers itself, an empty
    // spline the zero point.
    if (!hasSegments()) {
        out = curve.points.count() > 0 ? controlPoint(0) : C_point();
        return;
    }
    double t = 0.0;
    const int i = nearestParameter(p, t);
    out = pointAt(t, i);
}

double C_spline::lot(C_point p)
{
    return distance(p);
}

void C_spline::nearestPoint2(C_point &out, const C_point &p)
{
    out = C_point();
    double best = 0.0;
    // Looks at the control points only, stepping over the tangents. Of equally near points the
    // first wins, which on a closed spline is the start.
    for (int k = 0; k * 3 < curve.points.count(); ++k) {
        const double d = controlPoint(k).squaredDistance(p);
        if (k == 0 || d < best) {
            best = d;
            out = controlPoint(k);
        }
    }
}

double C_spline::distance2(const C_point &p)
{
    C_point nearest;
    nearestPoint2(nearest, p);
    return nearest.squaredDistance(p);
}

void C_spline::significantPoint(C_point &out)
{
    if (curve.points.count() == 0) {
        out = C_point();
        return;
    }
    // The middle of the first segment's chord, which need not lie on the curve: (2,1) for (0,0)
    // and (4,2). A lone point gives k = 0 and so itself.
    const int k = std::min(segmentCount(), 1);
    out = controlPoint(0) + (controlPoint(k) - controlPoint(0)) * 0.5;
}

void C_spline::significantPoint2(C_point &out)
{
    significantPoint(out);
}

uint8_t C_spline::whichPoint(C_point)
{
    return 0;
}

void C_spline::getOppositePoint(C_point &out, const C_point &p)
{
    if (!hasSegments()) {
        significantPoint(out);
        return;
    }
    const int n = segmentCount();
    // The tolerance is a squared distance, so 1e-6 means within 0.001. A point that is not at the
    // start gets the start, even if it lies at neither end.
    out = p.squaredDistance(controlPoint(0)) < endTolerance ? controlPoint(n) : controlPoint(0);
}

void C_spline::getDirPoint(C_point &out, const C_point &end)
{
    if (!hasSegments()) {
        significantPoint(out);
        return;
    }
    // A point one hundredth of the parameter inside the segment shows which way the curve leaves
    // the end. Unless the given point is at the start, the last end is taken.
    if (end.squaredDistance(controlPoint(0)) < endTolerance)
        out = pointAt(0.01, 0);
    else
        out = pointAt(0.99, segmentCount() - 1);
}

bool C_spline::getOppositePoint(const C_point &p)
{
    if (!hasSegments())
        return false;
    // Unlike the overload with an output point, this one only tells whether the point lies at
    // either end.
    return p.squaredDistance(controlPoint(0)) < endTolerance ||
           p.squaredDistance(controlPoint(segmentCount())) < endTolerance;
}

double C_spline::getLength()
{
    double length = 0.0;
    // Adds up the straight chords between control points, so a curved segment counts for less than
    // its arc.
    for (int i = 0; i < segmentCount(); ++i)
        length += controlPoint(i + 1).distance(controlPoint(i));
    return length;
}

bool C_spline::isaCopyOf(C_geometric *other)
{
    auto *spline = dynamic_cast<C_spline *>(other);
    if (!spline || spline->curve.typ != curve.typ ||
        spline->curve.points.count() != curve.points.count())
        return false;
    // The tangents are compared too, and in order: the same curve run backwards is no copy.
    for (int k = 0; k < curve.points.count(); ++k)
        if (!(curve.points[k] == spline->curve.points[k]))
            return false;
    return sameLineType(spline->getAttributes());
}

// Drawing.

void C_spline::draw(C_display *display, T_drawmode mode)
{
    // The returned colour has to reach restoreColor at the end, so no path may leave the function
    // in between.
    const uint8_t old = applyDrawColor();
    C_mplist points;
    strokePoints(*display, points);
    if (points.count() > 1) {
        const C_attributes attributes = getAttributes();
        C_polyline_dasher dasher(display, &points);
        switch (attributes.lineType) {
        case 1:
            dasher.drawDashed(2, &attributes, mode);
            break;
        case 2:
            dasher.drawDashDot(2, &attributes, mode);
            break;
        case 61:
            dasher.drawDashDotDot(2, &attributes, mode);
            break;
        default:
            display->setColor(penRecordOf(attributes), mode);
            display->moveTo(points[0]);
            for (int k = 1; k < points.count(); ++k)
                display->lineTo(points[k]);
            display->flush();
        }
    }
    if (settings().getMarkPoints() && hasSegments()) {
        // The last point of a closed spline lies on its first, which already has a cross.
        const int marked = isClosed() ? segmentCount() : segmentCount() + 1;
        for (int k = 0; k < marked; ++k)
            display->markerCross(controlPoint(k), mode);
    }
    restoreColor(old);
}

void C_spline::print()
{
    const int n = segmentCount();
    const auto point = [](const C_point &p) {
        std::cout << "(" << p.x << ", " << p.y << ")";
    };
    std::cout << "Spline " << n << " Segments, Typ=" << curve.typ << "\n";
    for (int i = 0; i < n; ++i) {
        std::cout << "\tV1[" << i << "]=";
        point(controlPoint(i));
        std::cout << " T1[" << i << "]=";
        point(curve.points[3 * i + 1]);
        std::cout << "\n\tV2[" << i << "]=";
        point(controlPoint(i + 1));
        std::cout << " T2[" << i << "]=";
        point(curve.points[3 * i + 2]);
        std::cout << "\n";
    }
}

// Layers.

void C_spline::setLayerToWriteLayer()
{
    noteChange();
    setLayerToWriteLayerOrAutoLayer();
}

void C_spline::applyAutoLayer()
{
    noteChange();
    applyAutoLayerTable();
}

// Transformations.

void C_spline::transform(C_matrix m)
{
    noteChange();
    curve.transform(m);
    growGroupBox();
}

void C_spline::transform2(C_matrix m, double)
{
    noteChange();
    transform(m);
}

void C_spline::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    bool moved = false;
    // Only control points move; the tangents keep their values. The coinciding ends of a closed
    // spline pass the same test and move together, so it stays closed.
    for (int k = 0; k * 3 < curve.points.count(); ++k)
        if (window.containsPoint(curve.points[3 * k])) {
            curve.points[3 * k] += displacement;
            moved = true;
        }
    if (moved)
        growGroupBox();
}

void C_spline::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    bool moved = false;
    // Works like stretchInWindow, with the polygon choosing the control points: the tangents stay
    // and a closed spline stays closed.
    for (int k = 0; k * 3 < curve.points.count(); ++k)
        if (curve.points[3 * k].isInsidePolygon(polygon)) {
            curve.points[3 * k] += displacement;
            moved = true;
        }
    if (moved)
        growGroupBox();
}

// What a spline does not make.

C_geometric *C_spline::compute_parallele(C_point)
{
    // Callers have to expect null here.
    return nullptr;
}

void C_spline::divideNParts(int, C_element_list &) {}

// The output list is not even emptied, so points already in it stay.
void C_spline::insidePolygon(const C_point_list &, C_point_list &) {}

bool C_spline::insideSection(C_point)
{
    return false;
}

void C_spline::dimension(C_dim_record &, C_point, int) {}

void C_spline::modifyDim(C_dim_record &, C_point, double) {}

int C_spline::split_angle(C_geometric *, C_line_geometry &, const C_point &, const C_point &)
{
    return 1;
}

void registerSplineElement()
{
    registerElementType(C_spline::typeCode, makeElement<C_spline>);
}
