#pragma once

#include "database/type_codes.h"
#include "elements/point_element.h"

class C_address_map;
class C_instream;
class C_outstream;

// The coordinate zero point: the position from which the rows of the coordinate table with its
// number are measured. Drawn as an x in a circle of radius 2 with the label "X/Y" and the
// number; it answers the point queries with its position, like the named point.
class C_coord_point : public C_point_element
{
public:
    static constexpr int typeCode = typeCoordPoint;

    // At the origin, number 0 (the element reader's start).
    C_coord_point();
    C_coord_point(const C_point &position, int number);
    // The plain copy: attributes, position and number.
    C_coord_point(const C_coord_point &other);
    // The copy with an address map: relations, tag and name of the element too.
    C_coord_point(C_coord_point &source, C_address_map &map);

    int getNumber() const { return number; }

    // The label drawn beside the cross: "X/Y " and the number, "X/Yd" for number 0, with a line
    // end.
    C_string labelText() const;

    // The record: x, y and the number after the attributed header; the translator file takes x
    // and y as text lines. The files of the older formats of output modes 2 and 3, which know no
    // zero points, and the 3D-curve exports write nothing.
    void store(C_outstream &out) override;
    // A record cut short is damage; an infinite coordinate reads as 0.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // The same position, number and line type.
    bool isaCopyOf(C_geometric *other) override;
    // Nothing at the settings' origin, else the cross, the circle and the label.
    void draw(C_display *display, T_drawmode mode) override;
    // The same wherever the point lies, for the pens 0 and 1 only.
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // Pen 1, the one pen the point is drawn with.
    int plotPen() override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void drawMark(C_display *display, T_drawmode mode);

    int number = 0;
};

// Enters the coordinate zero point into the element factory.
void registerCoordPointElement();
