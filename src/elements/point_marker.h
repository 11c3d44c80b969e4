#pragma once

#include "database/type_codes.h"
#include "elements/point_element.h"
#include "foundation/strings.h"

#include <cstdint>

class C_address_map;
class C_instream;
class C_outstream;

// The named point: an auxiliary marker of one position, drawn as a cross in a circle and shown
// only while the settings show auxiliary elements (or when it lies on the settings' origin).
// It answers every point query with its position. A named point called "pos_filename" marks
// where the drawing's file name goes on the sheet.
class C_point_marker : public C_point_element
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
    // The same position, kind, shape and line type, the same size exactly, and the same name
    // (two empty names, null or not, count as the same).
    bool isaCopyOf(C_geometric *other) override;
    // The position, when the name is "pos_filename"; the value stays.
    bool getPosFilenamePoint(C_point &position, double &value) override;
    void draw(C_display *display, T_drawmode mode) override;

    // The position, as the marker's snap point.
    void significantPoint(C_point &out) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode);

    int16_t kind = 0;
    double size = 0.0;
    C_string pointName;
    int16_t shape = 0;
};

// Enters the named point into the element factory.
void registerPointMarkerElement();
