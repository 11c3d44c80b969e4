#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "elements/driving_dimension.h"
#include "foundation/geometry_records.h"
#include "settings/output_mode.h"

#include <vector>

class C_address_map;
class C_instream;
class C_outstream;
class C_stroker;

// The straight line segment from p1 to p2. The direction matters: records, the text form and
// line-type patterns run from p1 to p2. A degenerate line (p1 equal to p2) may exist in memory
// but is never written to a file.
class CLINE : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeLine;

    // Every constructor ends with the automatic layer.
    // The settings' current attributes, both points at the origin.
    CLINE();
    CLINE(const C_point &p1, const C_point &p2);
    explicit CLINE(const C_line_geometry &geometry);
    CLINE(const C_attributes &attributes, const C_point &p1, const C_point &p2);
    CLINE(const C_attributes &attributes, const C_line_geometry &geometry);
    // The plain copy: attributes and geometry, no relations, tag or name.
    CLINE(const CLINE &other);
    // The copy with an address map: relations, tag, name and attached element too.
    CLINE(CLINE &source, C_address_map &map);

    const C_line_geometry &getGeometry() const { return geometry; }

    // The line of a drawing file of the oldest format: the four coordinates after the record
    // header, the attributes from the header. 1 when the line is too short to keep (the reader
    // then deletes it), else 0.
    int readLegacyRecord(C_instream &in, const C_legacy_record &record);

    // The display's point marker at both ends, in normal mode.
    void markPoints(C_display *display);
    // The marker at p1 for which 1, at p2 for which 2.
    void markEndPoint(C_display *display, T_drawmode mode, int which);

    // The foot of the perpendicular from q when it lies on the segment (a degenerate line gives
    // p1); false when it lies outside.
    bool footOnSegment(const C_point &q, C_point &foot);
    // +1 when q lies left of the line, -1 right of it, 0 on it.
    int sideOf(const C_point &q);
    // The point of a variable dimension's move: p by the transformation (or its inverse on the
    // far side of a fix point 4), or shifted by the move of the origin.
    static C_point followDimension(C_driving_dimension &dimension, const C_point &p);

    // New points; the owning group widens its box.
    void setGeometry(const C_line_geometry &g);

    // The crossing with the other element nearest to p2, hits and misses alike; false when
    // there is none.
    bool nearestIntersectionToEnd(C_geometric *other, C_point &q);
    // Moves the end away from the pick's side to q: p2 when the foot of the pick lies on the
    // stretch p1-q, else p1.
    void moveEndToPoint(const C_point &pick, const C_point &q);
    // The geometry at distance d on the side of q (this line's own geometry when q is on it).
    C_line_geometry parallelTowardsPoint(const C_point &q, double d);
    // Chamfer of this line and the other one at the picked corner; 0 with the chamfer line,
    // 1 no corner at the pick, 2 a line too short, 3 angle too wide, 4 parallel lines, 5 a
    // chamfer line of no length.
    int chamfer(C_display *display, const C_point &pick, CLINE *other, C_line_geometry &out,
                double s);
    // The legs a (of this line) and b (of the other) of the angle sector that holds q.
    void angleSectorLegs(const C_point &q, CLINE *other, C_point &a, C_point &b);

    // Element interface.
    C_string writeTextForm(const C_point &offset) override;
    void store(C_outstream &out) override;
    // The translator record with its head, written even for a line of no length.
    void storeTranslatorRecord(C_outstream &out);
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    void getBox(C_box &box) override;
    void *getDataPoi() override { return &geometry; }
    // The same kind of line, the same end points in either order and the same line type.
    bool isaCopyOf(C_geometric *other) override;
    // A coordinate that is not a number, or both end points the same (such a line is never
    // stored); infinite coordinates are valid.
    bool isInvalid() override;
    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // A line type of the library may give its pieces pens of their own.
    int plotPen() override;
    void print() override;

    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    // Geometric queries.
    double distance(const C_point &q) override;
    double distanceSquared(const C_point &q) override;
    // Squared distance to the nearer end point.
    double distance2(const C_point &q) override;
    void nearestPoint(C_point &out, const C_point &q) override;
    void nearestPoint2(C_point &out, const C_point &q) override;
    // Distance to the unbounded carrier line.
    double lot(C_point q) override;
    void lotPoint(C_point &out, C_point q) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    uint8_t whichPoint(C_point q) override;
    void getOppositePoint(C_point &out, const C_point &q) override;
    void getDirPoint(C_point &out, const C_point &end) override;
    bool getOppositePoint(const C_point &q) override;
    void getLeftPoint(C_point &out, const C_point &q) override;
    bool hasLeftPoint() const override { return true; }
    double getLength() override;
    void reverse() override;
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    void curveCoefficients(double &a0, C_point &n, double &c, double &d, int sign) override;

    // Intersections. Other lines, arcs and circles, ellipses and splines; nothing with other
    // kinds. A break line is cut along its zigzag.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    void intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    // As intersections without construction lines; ends of two lines touching count as hits.
    void intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                        int &hitCount, int &missCount) override;
    // The crossings with the polyline through the points.
    void intersectPointList(const C_point_list &points, C_point_list &hits,
                            C_point_list &misses, int &hitCount, int &missCount) override;

    // Editing.
    void trimTo(C_point pick, C_point target) override;
    int trimEndTo(C_geometric *other, int end) override;
    void changeLength(const C_point &q, double value, int absolute, int symmetric) override;
    void stretchInWindow(C_box window, C_point shift) override;
    // The same stretch, with inside the polygon in place of inside the window.
    void movePoint(const C_point_list &polygon, C_point shift) override;
    void syncWithFillet(C_geometric *fillet) override;

    // Pieces: cut at the crossings with the cutters, from the p2 end on.
    void appendCopy(C_mglist &cutters, C_mglist &pieces) override;
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    // The parts of this line outside the stretch of another line.
    void appendCopy2(C_geometric *cutter, C_element_list &pieces) override;
    void divideNParts(int n, C_element_list &parts) override;

    // Constructions.
    C_geometric *compute_parallele(C_point side) override;
    C_geometric *parallelAlong(C_line_geometry &reference, C_point &offset,
                               C_point &point) override;
    int split_angle(C_geometric *other, C_line_geometry &bisector, const C_point &pickThis,
                    const C_point &pickOther) override;

    // Dimensions.
    void dimension(C_dim_record &record, C_point pick, int flag) override;
    void modifyDim(C_dim_record &record, C_point pick, double value) override;

    // Relations.
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // Codes 24 (the tangent arc changed), -25 (forwarded to the fillet), -21 and -22 (a variable
    // dimension moves p1 or p2), -26 and the point codes; false for any other code.
    bool updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *data,
                                  int context) override;
    // The same, as a variable dimension asks for it directly.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;

    // Transformations: the attached element follows, the owning group widens its box.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

protected:
    // The common header with the record type, then p1 and p2.
    void storeBinaryRecord(C_outstream &out, int recordType);
    C_pen_record penRecord() const;

    C_line_geometry geometry;

private:
    // The geometries of the pieces between the crossings with the cutters, from the p2 end on,
    // each running towards p1; the whole line when nothing cuts it.
    std::vector<C_line_geometry> splitGeometries(const std::vector<C_geometric *> &cutters);
    // A plain copy of the line with other points.
    CLINE *pieceWith(const C_line_geometry &g);
    // The end of the attached untrimmed line that belongs to p1 first.
    C_line_geometry orderedAttached();
    void stretchEnds(bool in1, bool in2, C_point shift);
    void followDrivenPoint(int16_t code, C_driving_dimension &dimension);
    void storeCurveRecord(C_outstream &out, T_output_mode mode);
    // The line's own drawing in the device's line types (solid, dashed, dash-dot, break line).
    void drawSegment(C_display *display, T_drawmode mode);
    bool drawPatternByPen(C_display *display, T_drawmode mode, int pen);
};

// The squared distance from q to the segment: to the foot when it lies on the segment, else to
// the nearer end.
double squaredDistanceToSegment(const C_line_geometry &g, const C_point &q);

// The first point of the intersection lists, the hits before the misses, which it empties; false
// for none.
bool firstCrossing(C_point_list &hitList, C_point_list &missList, C_point &out);

// The line with its end nearer the pick moved to the foot of the target on its carrier.
C_line_geometry trimmedLine(const C_line_geometry &line, const C_point &pick,
                            const C_point &target);
// Whether that trim leaves a line running the same way: an end taken onto or past the other end
// would leave a point, which no drawing keeps, or turn the line round.
bool trimKeepsLine(const C_line_geometry &line, const C_point &pick, const C_point &target);
// The line with the end away from the pick's side moved to q, as the line's moveEndToPoint does.
C_line_geometry lineWithEndMoved(const C_line_geometry &line, const C_point &pick,
                                 const C_point &q);

// The stroker's walk from its current angle to the given one, written as line records with the
// attributes: each from the previous point to the next, which becomes the previous point. The
// caller starts with the stroker's pointAt of the first angle.
void storeTo(C_stroker &stroker, double angle, C_outstream &out, C_point &previous,
             const C_attributes &attributes);

// Enters the line into the element factory, also as the maker of the group's ray.
void registerLineElement();
