/*
 * Implements a numbered point mark that can be stored, read back, compared, drawn and copied. The
 * position comes from C_point_element, and this class adds the number. draw and drawPen both end
 * in drawMark, which puts the cross and the label on the display with the same pen. store and
 * retrieve have to keep the same field order: header, position, number.
 */
#include "elements/coord_point.h"

#include "database/element_factory.h"
#include "database/translator_file.h"
#include "devices/display.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"

namespace {

// Arm length of the cross and radius of the circle.
constexpr double markSize = 2.0;

bool writesNothing(T_output_mode outputMode)
{
    return isDxfOrIgesOutputMode(outputMode) || isThreeDOutputMode(outputMode);
}

} // namespace

C_coord_point::C_coord_point() = default;

C_coord_point::C_coord_point(const C_point &position, int number)
    : C_point_element(position), number(number)
{
}

C_coord_point::C_coord_point(const C_coord_point &other)
    : C_point_element(other), number(other.number)
{
}

C_coord_point::C_coord_point(C_coord_point &source, C_address_map &map)
    : C_point_element(source, map), number(source.number)
{
}

C_string C_coord_point::labelText() const
{
    return number == 0 ? C_string("X/Yd\n") : C_string(ringSprintf("X/Y %d\n", number));
}

// ---- records ----

void C_coord_point::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    // Asked before the header is written, so these modes get no partial record.
    if (writesNothing(mode))
        return;
    storeHeader(out, typeCode);
    const bool translator = isTranslatorOutputMode(mode);
    storePosition(out, translator);
    if (!translator)
        out.writeInt32(number);
}

bool C_coord_point::retrieve(C_instream &in, C_address_map &map)
{
    // Read into a local first, so a record cut short leaves the old number in place.
    int readNumber = 0;
    if (!retrieveHeader(in, map) || !retrievePosition(in) || !in.readInt32(readNumber))
        return false;
    number = readNumber;
    return true;
}

// ---- element interface ----

bool C_coord_point::isaCopyOf(C_geometric *other)
{
    // Has to come first, as it is what makes the cast below valid.
    if (other->type() != typeCode)
        return false;
    const auto *point = static_cast<C_coord_point *>(other);
    return point->position == position && point->number == number &&
           sameLineType(point->getAttributes());
}

void C_coord_point::draw(C_display *display, T_drawmode mode)
{
    // Only draw has this test; drawPen shows the mark at the settings' origin too.
    if (position == settings().getOrigin())
        return;
    drawMark(display, mode);
}

void C_coord_point::drawPen(C_display *display, T_drawmode mode, int pen)
{
    if (pen == 0 || pen == 1)
        drawMark(display, mode);
}

int C_coord_point::plotPen()
{
    return 1;
}

void C_coord_point::drawMark(C_display *display, T_drawmode mode)
{
    const C_pen_record pen = markPen();
    drawDiagonalCross(display, pen, mode, markSize);
    // A copy, so the settings keep their own text parameters while whatever is not set below
    // follows them.
    C_text_params label = *settings().getTextParams();
    label.position = position;
    label.angle = 0.0;
    label.height = 3.0f;
    label.widthFactor = 0.7f;
    label.font = "mass";
    label.text = labelText();
    // Works on the text just assigned, so it has to come after it.
    label.countLines();
    display->text(label, pen, mode);
}

C_geometric *C_coord_point::copy()
{
    return new C_coord_point(*this);
}

C_geometric *C_coord_point::copyWithMap(C_address_map &map)
{
    return new C_coord_point(*this, map);
}

void registerCoordPointElement()
{
    registerElementType(C_coord_point::typeCode, makeElement<C_coord_point>);
}
