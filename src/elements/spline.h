#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <vector>

class C_address_map;
class C_instream;
class C_outstream;

// The free-form curve: a chain of cubic Hermite segments through control points. The curve
// record keeps one point list: control point P_0, the start tangent T0_0 and end tangent T1_0 of
// segment 0, P_1, T0_1, T1_1, ..., P_n; segment i runs from P_i to P_(i+1) with the speed T0_i at
// its start and T1_i at its end (both in the direction of travel). A closed spline repeats P_0 as
// P_n and has the bit 2 in `typ`.
//
// Creating one: the default constructor and appendPoint (or prependPoint) for each control
// point, then close for a closed curve and interpolation for the tangents; or the constructor
// from a curve record that holds control points and tangents already, followed by setType (2
// closed, 0 open). isInvalid tells whether the result may enter a drawing.
class C_spline : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeSpline;
    // The record's entry count is 16 bits: no spline grows beyond this many segments.
    static constexpr int maxSegments = 10922;
    // The polyline of the whole curve never holds more points than this: beyond it each segment
    // is drawn as its chord.
    static constexpr int maxStrokePoints = 16384;

    // Every constructor but the copies turns line type 3 into 0; all end with the automatic
    // layer. The settings' current attributes and an empty curve.
    C_spline();
    // The settings' current attributes; kind, flags and points of the record, range unset.
    explicit C_spline(const C_spline_curve &record);
    // The attribute copy (no relations, tag or name) with kind, flags and points; range unset.
    C_spline(const C_spline &other);
    // The copy with an address map: relations, tag and name too.
    C_spline(C_spline &source, C_address_map &map);

    // The curve.
    int segmentCount() const { return curve.segmentCount(); }
    C_point &segmentStart(int i)
    {
        noteChange();
        return curve.points[3 * i];
    }
    C_point &segmentStartTangent(int i)
    {
        noteChange();
        return curve.points[3 * i + 1];
    }
    C_point &segmentEndTangent(int i)
    {
        noteChange();
        return curve.points[3 * i + 2];
    }
    C_point &segmentEnd(int i)
    {
        noteChange();
        return curve.points[3 * i + 3];
    }
    const C_point &controlPoint(int k) const { return curve.points[3 * k]; }
    bool isClosed() const { return (curve.typ & 2) != 0; }
    C_spline_curve &getCurve()
    {
        noteChange();
        return curve;
    }
    const C_spline_curve &getCurve() const { return curve; }

    // A new last control point after two zero tangents (none before the first point); false,
    // changing nothing, when the spline holds maxSegments already.
    bool appendPoint(const C_point &p);
    // A new first control point, followed by two zero tangents; false as appendPoint.
    bool prependPoint(const C_point &p);
    // An open spline gets two zero tangents and P_0 again, and the closed bit. A closed one stays.
    void close();
    void setType(int16_t value)
    {
        noteChange();
        curve.typ = value;
    }
    // The tangents at every joint: along the chord from the previous to the next control point,
    // each side half its own chord long; a closed spline treats P_0 = P_n as a joint too, an
    // open one keeps its end tangents. Where the previous and the next point coincide the joint
    // turns at right angles to its chord. False, changing nothing, for a closed spline whose last
    // point is not its first, or one of no segment.
    bool interpolation();
    // Splits segment i at the local parameter t into two; the curve stays as it was. False when
    // the spline is full.
    bool insertControlPoint(int i, double t);
    // Control point k (0 .. n) goes with its neighbouring tangents; a closed spline that loses
    // P_0 keeps its new first point as its last. The callers keep at least one segment (two
    // when closed).
    void removeControlPoint(int k);

    // Segment i: coefficient vectors a3, a2, a1, a0 of P(t) = a3 t^3 + a2 t^2 + a1 t + a0.
    void segmentCoefficients(int i, C_point coefficients[4]) const;
    C_point pointAt(double t, int i) const { return curve.pointAt(i, t); }
    C_point derivativeAt(double t, int i) const;
    // The tangents of the part of segment i between local parameters b and c, taken as a segment
    // of its own: (c - b) P'(b) and (c - b) P'(c).
    void pieceTangents(int i, double b, double c, C_point &t0, C_point &t1) const;
    // The Bezier control points of segment i, whose convex hull holds the segment: P_i,
    // P_i + T0_i / 3, P_(i+1) - T1_i / 3, P_(i+1).
    void segmentHull(int i, C_point hull[4]) const;
    C_box segmentBox(int i) const { return curve.segmentBox(i); }
    // The segment of the curve point nearest to q; its local parameter goes to t. A spline of no
    // segment answers 0 with t = 0.
    int nearestParameter(const C_point &q, double &t) const;
    // The piece's range on the spline it was cut from (global parameters, -1 unset).
    void setParameterRange(double a, double b);
    void getParameterRange(double &a, double &b) const;

    // The crossings with a line element (a tangent line counts as one): on the line segment into
    // the first list, on its extension into the second, with the counts set; the global
    // parameter of each crossing on the segment into values when given. Other elements leave
    // everything untouched.
    void intersectLine(C_geometric *other, C_point_list &on, C_point_list &off, int &onCount,
                       int &offCount, std::vector<double> *values);
    // The pieces between consecutive global parameters (a closed spline runs on over P_n to the
    // first): each a new spline with this one's attributes, following the curve exactly, its
    // range set. Cuts within 1e-5 of a control point fall on it.
    std::vector<C_spline *> makePieces(std::vector<double> values);

    // The polyline the display makes of the curve: P_0, then the display's points of each
    // segment, at most maxStrokePoints of them in all.
    void strokePoints(C_display &display, C_mplist &points) const;

    // Element interface.
    void store(C_outstream &out) override;
    // The record after its header; false when it is cut short. A record whose points do not
    // make a spline is read whole and then answers isInvalid.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // P_0 and the box of every segment's hull.
    void getBox(C_box &box) override;
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    // The control point nearest to p (the first of equally near ones).
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    double lot(C_point p) override;
    void lotPoint(C_point &out, C_point p) override;
    // The middle of the first chord.
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    void *getDataPoi() override { return &curve; }
    uint8_t whichPoint(C_point p) override;
    // P_n for a point at P_0, else P_0.
    void getOppositePoint(C_point &out, const C_point &p) override;
    // A point just inside the curve from the end at p: P(0.01) of the first segment at P_0,
    // else P(0.99) of the last.
    void getDirPoint(C_point &out, const C_point &end) override;
    bool getOppositePoint(const C_point &p) override;
    // P_0 when p lies right of the direction of travel at its nearest curve point, else P_n.
    void getLeftPoint(C_point &out, const C_point &p) override;
    bool hasLeftPoint() const override { return true; }
    // The length of the polygon through the control points.
    double getLength() override;
    // Same closed bit, same points and tangents, same line type.
    bool isaCopyOf(C_geometric *other) override;
    // Points that make no spline: fewer than one segment, a count that is not 3n + 1, more than
    // maxSegments, a coordinate that is not finite, two consecutive control points alike, or a
    // closed spline that does not end where it starts.
    bool isInvalid() override;

    // The polyline solid, or dashed for line types 1, 2 and 61; library line types are not
    // laid along splines.
    void draw(C_display *display, T_drawmode mode) override;
    void print() override;

    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    // Control points by the matrix, tangents by its linear part.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // Control points strictly inside the window (or the polygon) move; tangents stay.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

    // Lines only: every other element gives no crossing.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    void intersectPointList(const C_point_list &points, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount) override;

    // Explode at the crossings with the lines among the cutters. No crossing, or a single one
    // on a closed spline, gives one copy with the range (0, n).
    void appendCopy(C_mglist &cutters, C_mglist &pieces) override;
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    // What remains of this spline without the piece an explode of it made. A piece whose range
    // does not lie on this spline leaves the spline whole (one copy); the whole spline as the
    // piece leaves nothing.
    void appendCopy2(C_geometric *piece, C_element_list &pieces) override;

    // A spline has no offset, division, section, tangent construction or dimension: the
    // operations answer that nothing was made.
    C_geometric *compute_parallele(C_point side) override;
    void divideNParts(int n, C_element_list &parts) override;
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    bool insideSection(C_point p) override;
    void dimension(C_dim_record &record, C_point pick, int flag) override;
    void modifyDim(C_dim_record &record, C_point pick, double side) override;
    int split_angle(C_geometric *other, C_line_geometry &bisector, const C_point &pickThis,
                    const C_point &pickOther) override;

private:
    struct C_piece_tag
    {
    };
    // An empty spline with the other's attributes: the pieces of explode and cut-out.
    C_spline(const C_spline &other, C_piece_tag);

    void storeBinaryRecord(C_outstream &out);
    void storeTranslatorRecord(C_outstream &out);
    // The global parameters of the crossings with the cutters, in the order found.
    std::vector<double> cutParameters(const std::vector<C_geometric *> &cutters);
    std::vector<C_spline *> explode(const std::vector<C_geometric *> &cutters);
    // The piece between global parameters a and b; null when it is empty.
    C_spline *pieceBetween(double a, double b);
    // The unit direction of the tangents at the joint between the chords from previous to
    // middle and from middle to next.
    static C_point jointDirection(const C_point &previous, const C_point &middle,
                                  const C_point &next);
    bool hasSegments() const { return segmentCount() > 0; }

    C_spline_curve curve;
};

// Enters the spline into the element factory; run by the registration of the element classes.
void registerSplineElement();
