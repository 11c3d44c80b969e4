#pragma once

#include "elements/arc.h"
#include "elements/centre_cross.h"

#include <array>

// A circle or circular arc drawn with centre lines: a cross of two perpendicular lines through
// the centre, reaching 1.3 radii to either side, turned about the centre by the axis angle that
// the element keeps. Everything not declared here is the arc's.
//
// The cross belongs to a full circle, a span of 2 pi or more counted with its sign: a reversed
// circle (span -2 pi or less) is full for the arc's operations but has no cross.
class C_axis_circle : public CARC
{
public:
    static constexpr int typeCode = typeAxisCircle;

    // Every constructor first runs the arc's (line type 3 becomes 0, the automatic layer).
    // The arc's defaults and axis angle 0; the readers fill the rest.
    C_axis_circle();
    // The full circle (span 8.0), turned by the user coordinate rotation.
    C_axis_circle(C_point centre, double radius);
    // The record unchanged, turned by the user coordinate rotation.
    explicit C_axis_circle(const C_arc_geometry &geometry);
    C_axis_circle(int colour, int lineType, int pen, int layer, const C_arc_geometry &geometry);
    // The arc's attribute copy with the source's axis angle, 0 from a plain arc.
    explicit C_axis_circle(CARC &other);
    C_axis_circle(const C_axis_circle &other);
    // The arc's copy with an address map, and the source's axis angle.
    C_axis_circle(C_axis_circle &source, C_address_map &map);

    // Ends of the four cross arms (centreCrossEnds with the axis angle).
    std::array<C_point, 4> crossEnds() const;
    // Where the turned axes meet the circle: +x, +y, -x, -y.
    std::array<C_point, 4> axisPoints() const;
    // Whether the cross is drawn for the circle whatever the settings say.
    bool hasCross() const { return getGeometry().span >= fullTurn; }
    // Whether the cross is drawn: always on a full circle, on an arc while the settings ask for
    // crosses on arcs.
    bool showsCross() const;

    // A circle record of the oldest file format: nine doubles, of which the centre and the
    // radius are used; the circle is full and its axis angle 0. 1 rejects the record (a radius
    // below 0.001, or numbers that make no circle), 0 accepts it.
    int readLegacyRecord(C_instream &in, const C_legacy_record &header);
    // The arc as the arc element draws it, without the cross.
    void drawArc(C_display *display, T_drawmode mode);

    void setAxisValue(double value) override { axisAngle = value; }
    double getAxisValue() override { return axisAngle; }
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // An axis angle that is not finite gives no cross either.
    bool isInvalid() override;

    // Of the centre, the ends of an arc and the axis points of a circle the nearest; the first
    // of equals.
    void nearestPoint2(C_point &out, const C_point &p) override;
    void draw(C_display *display, T_drawmode mode) override;
    // The circle's box with the arms of the cross it shows.
    void getDrawnBox(C_box &box) override;
    // The cross of a full circle goes with pen 1, whatever the circle's pen.
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int plotPen() override;
    // Marks nothing: the cross shows the centre.
    void markPoints(C_display *display) override;

    // Pieces are circles with axes that keep the attributes, axis angle, flag byte and second
    // point.
    void appendPieces(C_element_list &cutters, C_element_list &pieces) override;
    void appendCopy2(C_geometric *other, C_element_list &pieces) override;
    // The circle with axes on the point's side at the settings' offset distance, in the current
    // attributes and coordinate rotation; a radius of 0 is kept, a negative one shows message
    // 289 and answers null.
    C_geometric *compute_parallele(C_point side) override;

    // The arc's transformation; the axis angle follows the image of the first axis.
    void transform(C_matrix m) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

protected:
    // The translator record is followed by the two centre lines of a full circle as line
    // records; the drawing-file record ends with the axis angle.
    void storeTranslatorRecord(C_outstream &out) override;
    void storeBinaryRecord(C_outstream &out) override;

private:
    void drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode);
    C_axis_circle *pieceOf(const C_arc_geometry &piece);

    double axisAngle = 0.0;
};

// Enters the circle with axes into the element factory.
void registerAxisCircleElement();
