#pragma once

#include "database/attr_geometric.h"
#include "devices/display.h"
#include "foundation/geometry.h"

#include <array>
#include <cstdint>

class C_outstream;

// The centre lines that the circle and the ellipse with axes draw: a cross along the two axes of
// the curve, turned about the centre by the axis angle.

// The ends of the four arms of a centre cross about centre, reaching 1.3 times a along the turned
// x axis and 1.3 times b along the turned y axis, in the order they are drawn: along the turned
// x axis to the negative and the positive side, then along the turned y axis to the positive and
// the negative side.
std::array<C_point, 4> centreCrossEnds(const C_point &centre, double a, double b, double angle);
// The same for a circle: 1.3 radii to either side on both axes.
std::array<C_point, 4> centreCrossEnds(const C_point &centre, double radius, double angle);

// The box extended to the ends of the cross's arms, which reach beyond the curve's own box.
void addCrossEnds(C_box &box, const std::array<C_point, 4> &ends);

// Where the turned axes meet the curve with semi-axes a and b: +x, +y, -x, -y.
std::array<C_point, 4> turnedAxisPoints(const C_point &centre, double a, double b, double angle);

// The pen of the cross on the screen: the element's attributes with pen 1 and line type 2, in
// the colour the element is drawn with.
C_pen_record centreCrossPen(const C_attr_geometric &element);

// The four arms of the curve's cross, each a segment from the centre to its end, broken where
// it crosses the text of an element related to the curve (its dimensions): the text stays
// readable.
void drawCentreCross(C_display *display, C_geometric &curve, const C_point &centre,
                     const std::array<C_point, 4> &ends, const C_pen_record &pen, T_drawmode mode);

// Each centre line as a line record of its own, from the positive to the negative side, in the
// current attributes with pen 1, line type 2 and the curve's colour.
void storeCentreLines(C_outstream &out, const std::array<C_point, 4> &ends, uint8_t colour);
