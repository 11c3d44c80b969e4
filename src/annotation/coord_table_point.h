#pragma once

#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

class CLINE;
class C_address_map;
class C_group;
class C_instream;
class C_outstream;

// A point listed in a coordinate table: a leader from the point to the label point, an
// underline at the label point and a label with the point's number ("table_number", or the
// number alone for table 0). A negative number marks a point on a circle, arc or fillet whose
// diameter or radius the table lists too; the label never shows the sign.
//
// Whenever the point or the label point moves the label is laid out again: the underline runs
// from the label point one label width to the right when the label point lies right of the
// point, else one label width to the left; the label starts at the underline's left end.
class C_coord_table_point : public C_attr_geometric
{
public:
    static constexpr int typeCode = typeCoordTablePoint;

    // Zero geometry, a default label, numbers 0 (the element reader's start).
    C_coord_table_point();
    // The label in the current text height and font, line advance 0.5; the current pen and
    // colour, solid.
    C_coord_table_point(const C_point &point, const C_point &labelPoint, int number,
                        int tableNumber);
    // The plain copy and the copy with an address map: every field, both numbers included.
    C_coord_table_point(const C_coord_table_point &other);
    C_coord_table_point(C_coord_table_point &source, C_address_map &map);

    int getNumber() const { return number; }
    int getTableNumber() const override { return tableNumber; }
    const C_point &getPoint() const { return leader.p1; }
    const C_point &getLabelPoint() const { return leader.p2; }
    const C_line_geometry &getUnderline() const { return underline; }
    const C_text_params &getLabel() const { return label; }

    // One row of the coordinate table to `out` (CR LF) and the same row as a text linked
    // into `group` at rowPosition; 1 written, 0 after a write error.
    //
    // The row gives the point's coordinates from the zero point of the current table (the
    // settings' origin when the drawing has none), in the drawing's scale and with the
    // dimension style's decimals. A negative number lists the diameter of the circle at the
    // point too (the radius, or that of an arc too, when the settings list radii); without one
    // the number turns positive for good and the row lists the coordinates alone.
    int writeTableRow(C_outstream &out, C_group &group, const C_point &rowPosition);

    // The record: the number, the table number, point, label point, underline and label after
    // the attributed header; the translator file takes the label, the leader and the underline
    // as a group of a text and two lines; the 3D-curve exports write nothing.
    void store(C_outstream &out) override;
    // A record cut short is damage. Files before the table number was stored take the current
    // table; their number follows the label's when the two disagree beyond the sign. The label
    // text is built from the numbers again, with its line count and longest line.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // The boxes of the leader, the underline and the label.
    void getBox(C_box &box) override;
    // A coordinate that is not a number, or a label that is invalid as a text.
    bool isInvalid() override;
    // The same geometry, label and line type; the numbers are not compared.
    bool isaCopyOf(C_geometric *other) override;
    // The leader and the underline in the thin pen (colour 0 while the colour mode is 1), the
    // label in the element's pen.
    void draw(C_display *display, T_drawmode mode) override;
    // By pen: the lines with the pens 0 and 1, the label with the pen 0 and its own pen.
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // The one pen pass that draws it all: pen 1, when the label's pen is 1 too.
    int plotPen() override;

    // Point queries: the nearer of the leader and the underline (the underline on a tie); the
    // end points are the point, the label point and the underline's end; the snap point is the
    // label point.
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;

    // Both points move; the label is laid out again and the owning group widens its box.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    // Each of the two points that lies strictly inside the window (inside the polygon) moves;
    // the label follows the label point.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    using T_line_query = void (CLINE::*)(C_point &out, const C_point &p);

    C_point nearerOfTheLines(const C_point &p, T_line_query query);
    void buildLabelText();
    void layOutLabel();
    // Moves the points the test takes; the label follows the label point.
    void movePoints(C_point displacement, bool movesPoint, bool movesLabelPoint);
    void drawLines(C_display *display, T_drawmode mode, const C_attributes &lines);
    // The label as a text record and the leader and the underline as line records.
    void storeTranslatorParts(C_outstream &out);
    // The value listed with a negative number: the diameter or radius of the circle, arc or
    // fillet at the point; 0 when none is listed (the number then turns positive).
    double listedSize();

    int number = 0;
    int tableNumber = 0;
    C_line_geometry leader;
    C_line_geometry underline;
    C_text_params label;
};

// Enters the coordinate-table point into the element factory.
void registerCoordTablePointElement();
