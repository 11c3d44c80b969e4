#pragma once

#include "elements/centre_cross.h"
#include "elements/ellipse.h"

#include <array>

// A full ellipse or an elliptic arc drawn with centre lines: a cross along the ellipse's own
// axes, reaching 1.3 semi-axes to either side. It keeps no angle of its own: the cross follows
// the ellipse's axis angle, so the ellipse's transformations turn it too. Everything not declared
// here is the ellipse's, among it reading the drawing-file record and the record of the oldest
// file format (whose header's angle turns the axes, as for the plain ellipse).
//
// The cross belongs to a full ellipse, a span of 2 pi or more counted with its sign: a reversed
// ellipse (span -2 pi or less) is full for the ellipse's operations but has no cross.
class C_axis_ellipse : public CELLIPSE
{
public:
    static constexpr int typeCode = typeAxisEllipse;

    // Every constructor first runs the ellipse's (line type 3 becomes 0, the automatic layer).
    // The ellipse's defaults; the readers fill the rest.
    C_axis_ellipse();
    // The full ellipse about the centre with its first axis towards the axis point; the
    // semi-axes are given in paper units and divided by the drawing scale.
    C_axis_ellipse(C_point centre, C_point axisPoint, double a, double b);
    // The full ellipse inscribed in the rectangle about p0, aligned with p0 -> p1, with the
    // corner p2.
    C_axis_ellipse(C_point p0, C_point p1, C_point p2);
    // The record unchanged, in the current attributes.
    explicit C_axis_ellipse(const C_ellipse_geometry &geometry);
    C_axis_ellipse(const C_attributes &attributes, const C_ellipse_geometry &geometry);
    C_axis_ellipse(const C_axis_ellipse &other);
    // The ellipse's copy with an address map.
    C_axis_ellipse(C_axis_ellipse &source, C_address_map &map);

    // Ends of the four cross arms (centreCrossEnds with the semi-axes and the axis angle).
    std::array<C_point, 4> crossEnds() const;
    // The vertices: where the turned axes meet the ellipse, +x, +y, -x, -y.
    std::array<C_point, 4> vertices() const;
    // Whether the cross is drawn and written.
    bool hasCross() const { return getGeometry().span >= fullTurn; }

    int type() override { return typeCode; }

    // Of the centre, the ends, the foci and the vertices of a full ellipse the nearest; the
    // first of equals.
    void nearestPoint2(C_point &out, const C_point &p) override;
    // The ellipse, the cross of a full ellipse and, when points are marked, the foci; the
    // centre is not marked.
    void draw(C_display *display, T_drawmode mode) override;
    // The ellipse's box with the arms of its cross.
    void getDrawnBox(C_box &box) override;
    // The cross of a full ellipse, or the foci of a marked arc, go with pen 1, whatever the
    // ellipse's pen.
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int plotPen() override;
    // Marks nothing: the cross shows the centre.
    void markPoints(C_display *display) override;

    // The ellipse's offset as an ellipse with axes in the current attributes, on the write
    // layer; null after message 289 when a semi-axis would become negative.
    C_geometric *compute_parallele(C_point side) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

protected:
    // The translator record of a full ellipse is followed by its two centre lines as line
    // records.
    void storeTranslatorRecord(C_outstream &out) override;
    // Splitting (appendPieces, appendCopy2) makes ellipses with axes with this ellipse's
    // attributes; the indexed splitting and the division make plain ellipses.
    CELLIPSE *pieceOf(const C_ellipse_geometry &record) override;
};

// Enters the ellipse with axes into the element factory.
void registerAxisEllipseElement();
