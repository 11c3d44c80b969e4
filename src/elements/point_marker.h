#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <cstdint>

class C_address_map;
class C_instream;
class C_outstream;

// The named point: an auxiliary marker of one position, drawn as a cross in a circle and shown
// only while the settings show auxiliary elements (or when it lies on the settings' origin).
// It answers every point query with its position. A named point called "pos_filename" marks
// where the drawing's file name goes on the sheet.
class C_point_marker : public C_attr_geometric
{
public:
    static constexpr int typeCode = typePointMarker;

    // Every constructor makes the marker auxiliary.
    // At the origin, kind 0, size 0, no name, shape 0 (the element reader's start).
    C_point_marker();
    // shape 0 draws a cross scaled with the drawing area, any other value an upright cross
    // scaled with the display's window.
    C_point_marker(const C_point &position, int16_t kind, double size, const C_string &name,
                   int16_t shape);
    // The plain copy: attributes and the five fields.
    C_point_marker(const C_point_marker &other);
    // The copy with an address map: relations, tag and name of the element too.
    C_point_marker(C_point_marker &source, C_address_map &map);

    const C_point &getPosition() const { return position; }
    int16_t getKind() const { return kind; }
    double getSize() const { return size; }
    const C_string &getPointName() const { return pointName; }
    int16_t getShape() const { return shape; }

    // The marker of a drawing file of the oldest format: x, y and the size after the record
    // header, the attributes from the header, kind 0. False when the record is cut short.
    bool retrieveLegacy(C_instream &in, const C_legacy_record &record);

    // The record: x, y, kind, size and name after the attributed header; the translator file
    // takes x and y as text lines; the 3D-curve exports write nothing. The shape is not stored.
    void store(C_outstream &out) override;
    // A record cut short is damage. The shape reads as 0; an infinite coordinate reads as 0.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // A square of 0.04 about the position.
    void getBox(C_box &box) override;
    // A coordinate that is not a number.
    bool isInvalid() override;
    // The same position, kind, shape and line type, the same size exactly, and the same name
    // (two empty names, null or not, count as the same).
    bool isaCopyOf(C_geometric *other) override;
    // The position, when the name is "pos_filename"; the value stays.
    bool getPosFilenamePoint(C_point &position, double &value) override;
    void draw(C_display *display, T_drawmode mode) override;

    // Point queries: distances to the position, and the position as every point asked for.
    double distance(const C_point &q) override;
    double distanceSquared(const C_point &q) override;
    double distance2(const C_point &q) override;
    double lot(C_point q) override;
    void nearestPoint(C_point &out, const C_point &q) override;
    void nearestPoint2(C_point &out, const C_point &q) override;
    void lotPoint(C_point &out, C_point q) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    uint8_t whichPoint(C_point q) override;
    // The out list is emptied (its points freed); a copy of the position goes into it when the
    // position lies inside the polygon.
    void insidePolygon(const C_point_list &polygon, C_point_list &inside) override;
    // The dimension's point that this marker gives: the first when the record's first element
    // is this one, else the second when its second is; message 200 otherwise.
    void modifyDim(C_dim_record &record, C_point pick, double side) override;

    // Moves and copies; the owning group widens its box.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    // The position moves when it lies strictly inside the window.
    void stretchInWindow(C_box window, C_point displacement) override;
    // The position moves when it lies inside the polygon.
    void movePoint(const C_point_list &polygon, C_point displacement) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void moveBy(const C_point &displacement);
    void drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode);

    C_point position;
    int16_t kind = 0;
    double size = 0.0;
    C_string pointName;
    int16_t shape = 0;
};

// Enters the named point into the element factory.
void registerPointMarkerElement();
