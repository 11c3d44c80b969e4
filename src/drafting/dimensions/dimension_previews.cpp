/*
 * Draws a provisional dimension at the cursor while the user is still placing it. The feedback
 * entry point gates the drawing and hands over to the show method of the concrete preview, which
 * refills one long-lived dimension object before drawing from it. That object keeps its state
 * between cursor moves, so a refill begins with the style, and points, direction and line position
 * are laid over it. Where a value is shown, its text is built before its width is read, and half
 * that width then places the text, sizes the box and goes to the line drawing; previews without
 * text pass 0.
 */
#include "drafting/dimensions/dimension_previews.h"

#include "drafting/dimensions/dimension_checks.h"
#include "controller/asm_data.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/fillet_constructions.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "inputs/feedbacks.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

constexpr T_drawmode echo = 2;

// The style with the kind in place of its own.
C_dim_record styleOfKind(uint8_t kind)
{
    // Works on a copy, so changing the kind leaves the style held by the settings as it was.
    C_dim_record record = *settings().getDimStyle();
    record.type = kind;
    return record;
}

} // namespace

C_dimension_preview::C_dimension_preview(uint8_t kind) : preview(styleOfKind(kind)) {}

void C_dimension_preview::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    // The show methods use the display without testing it, so this test must stay ahead of them.
    if (startPreview(mode) && mainDisplay())
        show(data, cursor);
}

void C_dimension_preview::takeLinear(C_point a, C_point b, C_point t)
{
    preview.takeStyle();
    preview.takeFixedDirection(a, b);
    preview.setMeasuredPoints(a, b);
    preview.setLineDistance(t);
}

double C_dimension_preview::takeValueText()
{
    // The bits are cleared before the text is rebuilt, and the width is read last so that it
    // belongs to the new text.
    preview.clearPsBits(0x50);
    preview.updateValueText();
    return preview.getTextWidth() / 2;
}

void C_dimension_preview::drawTextBox(C_point origin, double angle, double w)
{
    const double h = preview.getRecord().height;
    const C_point d(std::cos(angle), std::sin(angle));
    const C_point n(-d.y, d.x);
    // The box stands one to two text heights off its origin. With origin (0,0), angle 0, w 10 and
    // h 3 the corners are (-10,3), (-10,6), (10,6) and (10,3); starting at the last one lets four
    // strokes close the outline.
    const C_point corners[] = {origin + d * -w + n * h, origin + d * -w + n * (2 * h),
                               origin + d * w + n * (2 * h), origin + d * w + n * h};
    C_display *display = mainDisplay();
    display->setColor(currentPen(), echo);
    display->moveTo(corners[3]);
    for (const C_point &corner : corners)
        display->lineTo(corner);
    display->flush();
}

void C_dimension_preview::drawUprightTextBox(double w)
{
    // A dimension in a fixed direction whose line runs leftwards reads its text from the other
    // side: the box turns with it.
    double direction = preview.getDirection(1);
    const uint8_t hv = preview.getHv();
    // The range is open at pi/2 and closed at 3pi/2: a line at 3pi/2 turns to pi/2, while one
    // already at pi/2 stays. Bit 0x40 is flipped only while the text point is computed, then the
    // old value is put back.
    const bool turned = (hv & 0x23) && pi / 2 < direction && direction <= 3 * pi / 2;
    if (turned) {
        direction = std::fmod(direction + pi, 2 * pi);
        preview.setHv(hv ^ 0x40);
    }
    C_point textPoint;
    preview.getTextPoint(textPoint);
    preview.setHv(hv);
    drawTextBox(textPoint, direction, w);
}

void C_dim_preview_feedback::show(C_asm_data *data, C_point cursor)
{
    // The cursor is both a measured end and the point the line passes through.
    takeLinear(cursor, *data->getPoint(0), cursor);
    preview.drawDimensionLine(mainDisplay(), echo, 0.0);
}

void C_dim_two_point_feedback::show(C_asm_data *data, C_point cursor)
{
    takeLinear(*data->getPoint(1), *data->getPoint(0), cursor);
    preview.drawDimensionLine(mainDisplay(), echo, 0.0);
}

void C_linear_dim_text_feedback::show(C_asm_data *data, C_point cursor)
{
    takeLinear(*data->getPoint(1), *data->getPoint(0), cursor);
    const double w = takeValueText();
    if (settings().getCentredDimText()) {
        preview.setPctRaw(0.5);
    } else {
        C_point l1;
        preview.getLinePoint(l1, 1);
        preview.placeTextOnDimLine(cursor, l1, w);
    }
    drawUprightTextBox(w);
    preview.drawDimensionLine(mainDisplay(), echo, w);
}

C_point C_dim_chain_feedback::chainStart(C_asm_data *data)
{
    const C_point start = *data->getPoint(2);
    auto *first = dynamic_cast<CDIMENSION *>(listedElement(data, 0));
    if (!first || first->hasRelation(2))
        return start;
    // Runs after the style was taken, so the first dimension's direction replaces the style's.
    preview.setHv(first->getHv());
    preview.setAngle(first->getAngle());
    C_point p1, p2;
    first->getPoint(p1, 1);
    first->getPoint(p2, 2);
    CLINE axis(p1, CDIMENSION::polar(p1, 100.0, first->getAngle()));
    C_point footP2, footNew;
    axis.lotPoint(footP2, p2);
    axis.lotPoint(footNew, *data->getPoint(1));
    // Distances are compared along the first dimension's direction, so sideways offset does not
    // count; a tie goes to p1.
    return footNew.squaredDistance(footP2) >= footNew.squaredDistance(p1) ? p1 : start;
}

void C_dim_chain_feedback::show(C_asm_data *data, C_point cursor)
{
    preview.takeStyle();
    preview.setMeasuredPoints(chainStart(data), *data->getPoint(1));
    preview.setNc(2);
    preview.setLineDistance(*data->getPoint(0));
    const double w = takeValueText();
    const double h = preview.getRecord().height;
    const double value = preview.measure(0);
    C_point l1, l2;
    preview.getLinePoint(l1, 1);
    preview.getLinePoint(l2, 2);
    const double direction = preview.getDirection(1);
    C_point anchor;
    C_point middle;
    const bool outside = 2 * w > value;
    if (outside) {
        middle = CDIMENSION::polar(l1, value / 2, lineAngle(l1, l2));
        CLINE line(l1, l2);
        const double off = line.lot(cursor);
        const double dtd = settings().getDimStyle()->dtd;
        // Near the line the text snaps to the middle. On the negative side the anchor is pushed
        // back by 2h + dtd, because the box rises from its anchor: with h 3 and dtd 1 the shift is
        // 7, and the box lies 1 to 4 beyond the cursor.
        if (line.sideOf(cursor) < 0)
            anchor = off <= h + dtd ? middle : CDIMENSION::polar(cursor, 2 * h + dtd, direction - pi / 2);
        else
            anchor = off <= h ? middle : cursor;
    } else {
        preview.setPctRaw(0.5);
        preview.getTextPoint(anchor);
    }
    drawTextBox(anchor, direction, w);
    if (outside) {
        // The leader sets no colour of its own and relies on the text box having been drawn first.
        // It has no length when the anchor is the middle.
        C_display *display = mainDisplay();
        display->moveTo(middle);
        display->lineTo(anchor);
        display->flush();
    }
    preview.drawDimensionLine(mainDisplay(), echo, w);
}

bool C_line_angle_dim_feedback::takeVertex(C_asm_data *data, C_point reference)
{
    auto *first = dynamic_cast<CLINE *>(listedElement(data, 0));
    auto *second = dynamic_cast<CLINE *>(listedElement(data, 1));
    C_point endA, endB, vertex;
    if (!first || !second ||
        !lineIntersectionVertex(first->getGeometry(), second->getGeometry(), endA, endB, vertex,
                                reference))
        return false;
    // Reached only with two lines that meet, so a failed pick leaves the preview dimension
    // untouched.
    preview.takeStyle();
    preview.setIntersection(vertex);
    preview.setReferences(first, second, endA, endB, vertex, reference);
    return true;
}

void C_line_angle_dim_feedback::show(C_asm_data *data, C_point cursor)
{
    if (!takeVertex(data, cursor))
        return;
    preview.setLineDistance(cursor);
    preview.drawAngleLine(mainDisplay(), echo, 0.0);
}

CARC *C_line_angle_dim_text_feedback::measuredArc(C_asm_data *data)
{
    C_geometric *first = listedElement(data, 0);
    if (!first)
        return nullptr;
    // An arc counts only when the same element fills both list places; a fillet needs just the
    // first.
    const bool arcTwice = first->type() == typeArc && listedElement(data, 1) == first;
    return arcTwice || first->type() == typeFillet ? static_cast<CARC *>(first) : nullptr;
}

void C_line_angle_dim_text_feedback::show(C_asm_data *data, C_point cursor)
{
    if (CARC *arc = measuredArc(data)) {
        preview.takeStyle();
        preview.setIntersection(arc->getGeometry().cp);
        // Point 0 fixes the side of the angle here, so moving the cursor shifts only the arc and
        // text.
        preview.setFromArc(arc);
    } else if (!takeVertex(data, *data->getPoint(0))) {
        return;
    }
    showAngleText(cursor);
}

void C_line_angle_dim_feedback::showAngleText(C_point cursor)
{
    preview.setLineDistance(cursor);
    preview.clearPsBits(0x10);
    // Scales a full turn to the angle unit: with a unit of 360, a measured pi/2 becomes 90.
    preview.setValueText(preview.measure(1) * settings().getAngleUnit() / (2 * pi));
    const double w = preview.getTextWidth() / 2;
    if (settings().getCentredDimText())
        preview.setPctRaw(0.5);
    else
        preview.placeTextOnAngleArc(cursor, w);
    C_point textPoint, vertex;
    preview.getTextPoint(textPoint);
    preview.getIntersection(vertex);
    const double t = lineAngle(vertex, textPoint);
    // Sets the box at right angles to the ray from the vertex, upright on both halves: text
    // straight above (pi/2) gives 0, straight below (3pi/2) gives 2pi.
    drawTextBox(textPoint, t > pi ? t + pi / 2 : t - pi / 2, w);
    preview.drawAngleLine(mainDisplay(), echo, w);
}
