#pragma once

#include "elements/line.h"

// The unbounded auxiliary line through two points. It keeps two points like a line and answers
// the line's geometry operations on them as a segment, but it stands for the whole line: it is
// drawn and boxed across the drawing area, and it is always an auxiliary element, shown only
// while the settings show auxiliary elements.
class C_construction_line : public CLINE
{
public:
    static constexpr int typeCode = typeConstructionLine;

    // Every constructor makes the line auxiliary.
    C_construction_line();
    C_construction_line(const C_point &p1, const C_point &p2);
    explicit C_construction_line(const C_line_geometry &geometry);
    explicit C_construction_line(const CLINE &source);
    C_construction_line(CLINE &source, C_address_map &map);

    // The part of the line inside the settings' drawing area.
    C_line_geometry clipToArea();
    // The part of the line inside the box (borders included): its two crossings with the box's
    // outline, which also become the line's own points. A crossing not found is (0, 0).
    C_line_geometry clipToBox(const C_box &box);

    // The binary record with the line's payload, in the drawing-file modes only: no translator
    // or 3D-curve record.
    void store(C_outstream &out) override;
    int type() override { return typeCode; }
    void getBox(C_box &box) override;
    void draw(C_display *display, T_drawmode mode) override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void makeAuxiliary();
};

// Enters the construction line into the element factory.
void registerConstructionLineElement();
