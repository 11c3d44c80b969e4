#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <cstdint>
#include <vector>

class C_address_map;
class C_instream;
class C_outstream;
class CARC;

// The record of an elliptic arc through three points: the ellipse (centre, axis angle and
// semi-axes) and the points where the arc starts, passes and ends.
struct C_ellipse_arc_record
{
    C_point cp;
    double ang = 0.0;
    double a = 0.0;
    double b = 0.0;
    C_point startPoint;
    C_point throughPoint;
    C_point endPoint;
};

// A full ellipse or an elliptic arc. The point of parameter t is cp + R(ang) (a cos t, b sin t);
// the arc runs from the parameter `start` over `span` (negative: clockwise); |span| >= 2 pi is
// the full ellipse, which the constructors store as a span of 8.0. `a` need not be the larger
// semi-axis.
class CELLIPSE : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeEllipse;

    // Every constructor ends by turning line type 3 into 0 and applying the automatic layer.
    // The settings' current attributes, empty geometry; the readers fill the rest.
    CELLIPSE();
    explicit CELLIPSE(const C_attributes &attributes);
    // The full ellipse about the centre with its first axis towards the axis point; the
    // semi-axes are given in paper units and divided by the drawing scale.
    CELLIPSE(C_point centre, C_point axisPoint, double a, double b);
    // The full ellipse inscribed in the rectangle about p0, aligned with p0 -> p1, with the
    // corner p2.
    CELLIPSE(C_point p0, C_point p1, C_point p2);
    // The arc from the start point to the end point that passes the through point.
    explicit CELLIPSE(const C_ellipse_arc_record &record);
    explicit CELLIPSE(const C_ellipse_geometry &geometry);
    CELLIPSE(const C_attributes &attributes, const C_ellipse_geometry &geometry);
    // The attribute copy without relations, tag or name.
    CELLIPSE(const CELLIPSE &other);
    // The copy with an address map: relations, tag and name copied, the map entry made.
    CELLIPSE(CELLIPSE &source, C_address_map &map);
    // The arc's curve with its attributes: a = b = radius, ang = 0.
    explicit CELLIPSE(const CARC &arc);

    const C_ellipse_geometry &getGeometry() const { return geometry; }
    void setGeometry(const C_ellipse_geometry &record)
    {
        noteChange();
        geometry = record;
    }

    // Makes the span counter-clockwise and at most 2 pi, the start in [0, 2 pi].
    void normalize();
    void getStartPoint(C_point &out) const;
    void getEndPoint(C_point &out) const;
    // The counter-clockwise sweep from the parameter of the first point to that of the second;
    // not normalised.
    void setArcByPoints(C_point startPoint, C_point endPoint);
    // Four doubles after the header of the oldest file format: centre and semi-axes; the
    // header's angle turns the axes. 1 rejects the record, 0 accepts it.
    int readLegacyRecord(C_instream &in, const C_legacy_record &header);

    // Whether the point's parameter lies in the sweep, with 0.001 to spare at both ends.
    bool isPointInSpan(const C_point &p) const;
    // Whether the point lies on the full curve (squared distance 0.01 from the curve point of
    // its parameter).
    bool isOnCurve(const C_point &p) const;
    // The semi-axes differ by less than 0.01.
    bool isCircular() const;
    // The two points whose tangent runs in the direction (radians).
    void tangentPoints(double direction, C_point &p, C_point &q) const;
    void getFoci(C_point &p, C_point &q) const;

    // Circular arcs of n per quarter of parameter, appended to the list; nothing for a
    // degenerate ellipse.
    virtual void approximateByArcs(int n, C_element_list &arcs);

    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }

    void getBoxForDisplay(C_box &box) override;
    void getBox(C_box &box) override;
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    // The foot when the point's parameter lies in the sweep, else the nearer end.
    void nearestPoint(C_point &out, const C_point &p) override;
    // The nearest of the centre, the ends and the foci.
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    double lot(C_point p) override;
    // The foot of the perpendicular on the full ellipse, the sweep ignored.
    void lotPoint(C_point &out, C_point p) override;
    // The middle of the sweep as stored.
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    void *getDataPoi() override { return &geometry; }
    // Inside the region between the arc and its chord.
    bool insideSection(C_point p) override;
    // 1 for the centre, the ellipse's only numbered point.
    uint8_t whichPoint(C_point p) override;
    void getOppositePoint(C_point &out, const C_point &p) override;
    // A point just inside the arc next to the given end; normalises the ellipse first.
    void getDirPoint(C_point &out, const C_point &end) override;
    bool getOppositePoint(const C_point &p) override;
    // The end on the point's side of the chord, the other one for a point inside the section.
    void getLeftPoint(C_point &out, const C_point &p) override;
    bool hasLeftPoint() const override { return true; }
    // The mean semi-axis times the polar angle of the sweep.
    double getLength() override;
    void reverse() override;
    // The centre when it lies inside the polygon.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    bool isaCopyOf(C_geometric *other) override;
    // NaN in the centre or a semi-axis.
    bool isInvalid() override;

    void draw(C_display *display, T_drawmode mode) override;
    void print() override;
    // The centre, and for an arc its ends, in normal mode.
    virtual void markPoints(C_display *display);
    // Code 1 marks the centre.
    void markEndPoint(C_display *display, T_drawmode mode, int code);

    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    // Any affine map: the principal axes of the image are found anew.
    void transform(C_matrix m) override;
    // Centre moved, semi-axes scaled; angles kept.
    void transform2(C_matrix m, double scale) override;
    // The image, as a circular arc when it is nearly circular.
    C_geometric *transformedCopy(const C_matrix &m) override;
    C_geometric *transformedCopy2(const C_matrix &m) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // An arc moves when both ends lie inside the window, a full ellipse when its box does.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

    // Lines, the arc family and the ellipse family; other elements give none.
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    // As intersections, plus the ends of either ellipse that lie on the other one.
    void intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                        int &hitCount, int &missCount) override;
    // The crossings with each segment of the polyline; the counts grow by what is found.
    void intersectPointList(const C_point_list &points, C_point_list &hits,
                            C_point_list &misses, int &hitCount, int &missCount) override;
    // Not given for ellipses: the base's internal error.
    int tangente(C_geometric *line) override;

    // Editing. The pieces between the cuts keep the ellipse's attributes; an ellipse that no
    // two distinct cuts divide gives one copy. The indexed form makes plain ellipses whatever
    // the class of this one.
    void appendCopy(C_mglist &cutters, C_mglist &pieces) override;
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    // What remains of this ellipse without the other piece of it.
    void appendCopy2(C_geometric *other, C_element_list &pieces) override;
    void divideNParts(int n, C_element_list &parts) override;
    // Both semi-axes grow (point outside) or shrink by the settings' offset distance; null
    // when one would become negative (message 289).
    C_geometric *compute_parallele(C_point side) override;
    // The sweep in polar angles of the ellipse frame, by an angle in the settings' unit.
    void changeLength(const C_point &p, double length, int absolute, int both) override;
    // The end nearer the pick point moves to where the ray from the centre to the target
    // meets the curve.
    void trimTo(C_point pick, C_point target) override;

    // A variable dimension drives the ellipse.
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // The width of the ellipse between its two tangents in the measuring direction.
    void dimension(C_dim_record &record, C_point pick, int flag) override;
    void modifyDim(C_dim_record &record, C_point pick, double side) override;

protected:
    // The record after the header for the translator file.
    virtual void storeTranslatorRecord(C_outstream &out);
    // A new element of this class with the attributes of this ellipse and the record given:
    // the pieces that appendPieces and appendCopy2 make.
    virtual CELLIPSE *pieceOf(const C_ellipse_geometry &record);
    // The offset record at the settings' offset distance; false after message 289 when a
    // semi-axis would become negative.
    bool parallelGeometry(const C_point &side, C_ellipse_geometry &parallel);
    // The foci as markers, the one on the negative side first; none when a equals b.
    void markFoci(C_display *display, T_drawmode mode);

private:
    void storeCurveRecord(C_outstream &out);
    void storeBinaryRecord(C_outstream &out);
    // The pieces between the cuts, normalised; the whole ellipse, normalised, when no two
    // distinct cuts divide it.
    std::vector<C_ellipse_geometry> piecesBetweenCuts(const std::vector<C_geometric *> &cutters);
    // What remains of this ellipse outside the other piece of it, normalised; false, with no
    // parts, when the other element is no ellipse and this one stays whole.
    bool piecesOutside(C_geometric *other, std::vector<C_ellipse_geometry> &parts);
    std::vector<C_point> cutPoints(const std::vector<C_geometric *> &cutters);
    bool followDimension(C_geometric *partner);
    bool isArc() const { return !isFullSpan(geometry.span); }

    C_ellipse_geometry geometry;
};

// Enters the ellipse into the element factory; run by the database's registration.
void registerEllipseElement();
