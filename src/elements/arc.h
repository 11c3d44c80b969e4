#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"

#include <cstdint>

class C_address_map;
class C_instream;
class C_linetype;
class C_outstream;

// Whether the angle lies in the sweep from start over span, both ends included. Start and span
// are first made a counter-clockwise sweep with the start in [0, 2 pi]; the angle is brought
// into [0, 2 pi] the same way (so an angle of exactly 2 pi stays 2 pi).
bool angleInSpan(double start, double span, double angle);

// A circular arc or a full circle. The arc runs from the angle `start` about the centre over
// `span` (negative: clockwise); |span| >= 2 pi is a full circle, which the constructors store as
// a span of 7.0. The flag byte's bit 0 says that the second point of the record is valid.
class CARC : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeArc;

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
    void setGeometry(const C_arc_geometry &record) { geometry = record; }
    uint8_t getArcFlags() const { return geometry.flags; }
    CARC *setArcFlags(uint8_t flags);

    bool isFullCircle() const { return isFullSpan(geometry.span); }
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
    void markPoints(C_display *display);
    // The marker at the centre for code 1, the start point for 2, the end point for 3.
    void markEndPoint(C_display *display, T_drawmode mode, int code);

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
    uint8_t whichPoint(C_point p) override;
    void getOppositePoint(C_point &out, const C_point &p) override;
    bool getOppositePoint(const C_point &p) override;
    double getLength() override;
    void reverse() override;
    bool isaCopyOf(C_geometric *other) override;
    bool isInvalid() override;

    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    void print() override;

    void setLayerToWriteLayer() override;
    void applyAutoLayer() override;

    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    void stretchInWindow(C_box window, C_point displacement) override;

private:
    void finishConstruction();
    void growGroupBox();
    void drawPieces(C_linetype &pattern, C_display *display, T_drawmode mode, int pen);
    void storeCurveRecord(C_outstream &out);
    void storeTranslatorRecord(C_outstream &out);
    void storeBinaryRecord(C_outstream &out);

    C_arc_geometry geometry;
};

// Enters the arc into the element factory; run by the database's registration.
void registerArcElement();
