#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"

#include <cstdint>
#include <vector>

class C_address_map;
class C_instream;
class C_linetype;
class C_outstream;

// Whether the angle lies in the sweep from start over span, both ends included. Start and span
// are first made a counter-clockwise sweep with the start in [0, 2 pi]; the angle is brought
// into [0, 2 pi] the same way (so an angle of exactly 2 pi stays 2 pi).
bool angleInSpan(double start, double span, double angle);

// The crossings of two circles or arcs: p1 receives the first hit, p2 the second; points not
// found leave them unchanged. Answers the number of hits, 0 to 2.
short intersectArcs(C_arc_geometry a, C_arc_geometry b, C_point &p1, C_point &p2);

// Where the tangent from p touches the arc: of the two touching points on the circle those off
// the arc give way to the other, and the one nearer to pick is taken (the first on a tie). False
// when p lies inside the circle or neither point touches the arc.
bool tangentTouchingPoint(const C_arc_geometry &arc, const C_point &p, const C_point &pick,
                          C_point &touch);

// A circular arc or a full circle. The arc runs from the angle `start` about the centre over
// `span` (negative: clockwise); |span| >= 2 pi is a full circle, which the constructors store as
// a span of 7.0. The flag byte's bit 0 says that the second point of the record is valid.
class CARC : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeArc;
    // The span the full circle is stored with.
    static constexpr double fullCircleSpan = 7.0;

    // Every constructor ends by turning line type 3 into 0 and applying the automatic layer.
    // The settings' current attributes, empty geometry; the readers fill the rest.
    CARC();
    CARC(int colour, int lineType, int pen, int layer);
    // The full circle.
    CARC(C_point centre, double radius);
    // Counter-clockwise from the start point to the direction of the end point (span in
    // [0, 2 pi)); the radius is the distance to the start point.
    CARC(C_point centre, C_point startPoint, C_point endPoint);
    // From the start point over the arc length (its sign gives the sense).
    CARC(C_point centre, C_point startPoint, double arcLength);
    explicit CARC(const C_arc_geometry &geometry);
    CARC(int colour, int lineType, int pen, int layer, const C_arc_geometry &geometry);
    // The attribute copy without relations, tag or name.
    CARC(const CARC &other);
    // The copy with an address map: relations, tag and name copied, the map entry made.
    CARC(CARC &source, C_address_map &map);

    const C_arc_geometry &getGeometry() const { return geometry; }
    void setGeometry(const C_arc_geometry &record)
    {
        noteChange();
        geometry = record;
    }
    uint8_t getArcFlags() const { return geometry.flags; }
    CARC *setArcFlags(uint8_t flags);

    bool isFullCircle() const override { return isFullSpan(geometry.span); }
    // Makes the span counter-clockwise and at most 2 pi, the start in [0, 2 pi].
    void normalize();
    // The point of the circle at the angle; false (point unchanged) when the angle is outside
    // the sweep of an arc.
    bool pointAtAngle(double angle, C_point &point) const;
    C_point startPoint() const;
    C_point endPoint() const;
    // Point codes: 2 start point, 3 end point (the centre for a full circle), 4 the second point
    // when it is valid; the centre for every other code.
    void getPointByCode(C_point &point, int code) const;
    // The data of a record of the oldest file format after its header: 1 rejects the record,
    // 0 accepts it.
    int readLegacyRecord(C_instream &in, const C_legacy_record &header);

    // The display's point marker, in normal mode, at the centre, and for an arc at its start
    // and end point.
    virtual void markPoints(C_display *display);
    // The marker at the centre for code 1, the start point for 2, the end point for 3.
    void markEndPoint(C_display *display, T_drawmode mode, int code);

    // A point of the circle at the distance from q: a crossing with the arc when there is one,
    // else one outside the sweep; false when the circles do not meet.
    bool pointAtDistance(const C_point &q, double distance, C_point &out);
    // Moves the end nearer the pick point (the start when equally near) to the target's
    // direction; the arc becomes counter-clockwise, and a span of 0 a full circle.
    void moveEndTo(C_point pick, C_point target);
    // Where a fillet touches the arc at the end of code 2 (the start) or any other (the end) for
    // the partner: a line is touched by the tangent from its end farther from that arc end, an
    // arc in the direction of its centre. Infinite coordinates when there is no such point.
    void tangentPointTowards(C_point &out, C_geometric *partner, int code);

    C_string writeTextForm(const C_point &offset) override;
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }

    void getBoxForDisplay(C_box &box) override;
    void getBox(C_box &box) override;
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    double lot(C_point p) override;
    void lotPoint(C_point &out, C_point p) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    void *getDataPoi() override { return &geometry; }
    // Inside the region between the arc and its chord.
    bool insideSection(C_point p) override;
    uint8_t whichPoint(C_point p) override;
    void getOppositePoint(C_point &out, const C_point &p) override;
    // A point just inside the arc next to the given end; normalises the arc first.
    void getDirPoint(C_point &out, const C_point &end) override;
    bool getOppositePoint(const C_point &p) override;
    // The end on the point's side of the chord, the other one for a point inside the section.
    void getLeftPoint(C_point &out, const C_point &p) override;
    bool hasLeftPoint() const override { return true; }
    double getLength() override;
    void reverse() override;
    // New copies of the start, end and centre that lie inside the polygon (the centre also when
    // both ends do); a full circle answers only its centre.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    // The circle as a(x^2 + y^2) + b.(x, y) + c = 0 with the signed radius sign * rad.
    void curveCoefficients(double &a, C_point &b, double &c, double &d, int sign) override;
    bool isaCopyOf(C_geometric *other) override;
    bool isInvalid() override;

    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // A line type of the library may give its pieces pens of their own, and the marked centre
    // goes with pen 1.
    int plotPen() override;
    void print() override;

    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    // An arc under a similarity; under any other matrix the elliptic arc of the image (a
    // circular arc again when the image is nearly circular).
    C_geometric *transformedCopy(const C_matrix &m) override;
    C_geometric *transformedCopy2(const C_matrix &m) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    void stretchInWindow(C_box window, C_point displacement) override;
    // An arc moves when both ends lie inside the polygon, a full circle when its box lies inside
    // the box of the polygon's points.
    void movePoint(const C_point_list &polygon, C_point displacement) override;

    // Intersections with lines, construction lines, the arc family and the ellipse family; other
    // elements give none.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    // As intersections, but a single touching point (a tangency) is not counted.
    void intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    // As intersections, plus the ends of either arc that lie on the other one, or of a line
    // that lie on the arc.
    void intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                        int &hitCount, int &missCount) override;
    // The crossings with each segment of the polyline; the counts grow by what is found.
    void intersectPointList(const C_point_list &points, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount) override;

    // Editing. The pieces between the cuts by the elements keep the arc's attributes; an arc
    // that no two distinct cuts divide gives one copy.
    void appendCopy(C_mglist &cutters, C_mglist &pieces) override;
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    // The parts of this arc outside the sweep of another arc on the same circle.
    void appendCopy2(C_geometric *other, C_element_list &pieces) override;
    void divideNParts(int n, C_element_list &parts) override;
    // The arc on the point's side at the settings' offset distance; null when its radius would
    // not be positive.
    C_geometric *compute_parallele(C_point side) override;
    // The next parallel of an offset chain: the offset vector turns from the reference segment
    // to the chord, which becomes the reference; the point receives the arc's middle.
    C_geometric *parallelAlong(C_line_geometry &reference, C_point &offset,
                               C_point &point) override;
    // The angular length in the settings' angle unit: absolute sets it, else it grows by the
    // value; both moves both ends, else the end nearer the point. A length of exactly a whole
    // turn makes the full circle.
    void changeLength(const C_point &p, double length, int absolute, int both) override;
    // moveEndTo with the target's direction; a target at the centre has none: no change.
    void trimTo(C_point pick, C_point target) override;
    // The end of code 2 (the end point) or any other (the start) trimmed to the nearest
    // intersection with the element; 0 when there is none. The sense is kept.
    int trimEndTo(C_geometric *other, int end) override;
    // Moves a line to touch the arc: 1 when it moved, 0 when the touching point lies outside
    // the sweep or the partner is not a line.
    int tangente(C_geometric *line) override;
    // The tangent from p that touches the arc nearer the pick point: 0 and the tangent point
    // to p; 1 when p lies inside the circle (message 78) or no tangent point lies on the arc.
    int arcFit(C_line_geometry &tangent, C_point p, C_point pick) override;

    // Relations: tangent lines attached to the arc follow it, a variable dimension drives it.
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // A radius, diameter or arc-length dimension of the arc, picked at the point.
    void dimension(C_dim_record &record, C_point pick, int flag) override;
    // Brings the dimension record up to date after the arc changed.
    void modifyDim(C_dim_record &record, C_point pick, double side) override;

protected:
    // The record of the output mode under the type code.
    void storeAs(C_outstream &out, int typeCode);
    // The record after the header for the translator file, and for the drawing file.
    virtual void storeTranslatorRecord(C_outstream &out);
    virtual void storeBinaryRecord(C_outstream &out);
    // The header and the record as the file version has it; false when it is damaged.
    bool retrieveArcRecord(C_instream &in, C_address_map &map);
    // The pieces between the cuts by the elements, after normalising the arc: empty when the
    // arc stays whole.
    std::vector<C_arc_geometry> piecesBetweenCuts(const std::vector<C_geometric *> &cutters);
    // The parts of this arc outside the sweep of another arc of the family; false, with no
    // parts, when the other element is not one.
    bool piecesOutside(C_geometric *other, std::vector<C_arc_geometry> &parts);
    // The radius of the parallel at the settings' offset distance: outside the circle when the
    // side point lies on or outside it, else inside.
    double parallelRadius(const C_point &side) const;

private:
    void drawPieces(C_linetype &pattern, C_display *display, T_drawmode mode, int pen);
    void storeCurveRecord(C_outstream &out);
    C_point pointOnCircle(double angle) const;
    // The arc's record as a piece from the start over the span: flag byte 0, no second point.
    CARC *piece(double start, double span);
    // The pieces as new arcs; one copy when the cuts leave the arc whole.
    std::vector<CARC *> cutInPieces(const std::vector<C_geometric *> &cutters);
    void addTouchingEnds(C_geometric *partner, C_point_list &hits, int &hitCount);
    C_geometric *imageCopy(const C_matrix &m);
    void fitTangentLine(C_geometric *line);
    bool followDimension(C_geometric *partner);
    void dimensionDiameter(C_dim_record &record, double direction);
    void dimensionArcLength(C_dim_record &record);
    void dimensionRadius(C_dim_record &record, double direction);
    void updateDimensionByCodes(C_dim_record &record);
    void modifyOwnDimension(C_dim_record &record, C_point pick);
    void followOnFullCircle(C_dim_record &record, double direction);

    C_arc_geometry geometry;
};

// Enters the arc into the element factory; run by the database's registration.
void registerArcElement();
