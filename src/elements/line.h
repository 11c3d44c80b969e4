#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

class C_address_map;
class C_instream;
class C_outstream;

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

    // Element interface.
    C_string writeTextForm(const C_point &offset) override;
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    void getBox(C_box &box) override;
    void *getDataPoi() override { return &geometry; }
    // The same end points in either order and the same line type.
    bool isaCopyOf(C_geometric *other) override;
    // A coordinate that is not a number, or both end points the same (such a line is never
    // stored); infinite coordinates are valid.
    bool isInvalid() override;
    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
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
    double getLength() override;
    void reverse() override;
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;

    // Transformations: the attached element follows, the owning group widens its box.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void storeTranslatorRecord(C_outstream &out);
    void storeCurveRecord(C_outstream &out, int mode);
    // The line's own drawing in the device's line types (solid, dashed, dash-dot, break line).
    void drawSegment(C_display *display, T_drawmode mode);
    bool drawPatternByPen(C_display *display, T_drawmode mode, int pen);
    // The layer the automatic layer table gives the line, 0 for none.
    void tellGroup();

    C_line_geometry geometry;
};

// Enters the line into the element factory.
void registerLineElement();
