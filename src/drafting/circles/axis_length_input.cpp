#include "drafting/circles/axis_length_input.h"

#include "inputs/coord_entry.h"
#include "inputs/point_input.h"
#include "controller/asm_data.h"
#include "controller/grid.h"
#include "database/geometric.h"
#include "devices/key_codes.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using std::numbers::pi;

bool isLengthLetter(short code)
{
    return code == 'a' || code == 'A' || code == 'b' || code == 'B';
}

bool asksA(short key)
{
    return key == 'a' || key == 'A';
}

// The letter of the other half axis, in the same case.
short complementOf(short key)
{
    switch (key) {
    case 'a':
        return 'b';
    case 'b':
        return 'a';
    case 'A':
        return 'B';
    default:
        return 'A';
    }
}

double &defaultLengthOf(short key)
{
    C_pointer_modifier &m = pointerModifier();
    return asksA(key) ? m.defaultLengthA : m.defaultLengthB;
}

// "a:" while nothing is held; "b=  5.00   a:" while the other length is held as shown; each
// followed by the length the question offers.
C_string lengthPrompt(short key, bool followUp)
{
    const C_pointer_modifier &m = pointerModifier();
    C_string prompt = followUp ? ringSprintf("%c=%6.2lf   %c:", complementOf(key), m.firstValue, key)
                               : ringSprintf("%c:", key);
    return prompt + ringSprintf(" [ %.2lf ]:", defaultLengthOf(key));
}

void showPrompt(const C_string &prompt)
{
    C_pointer_modifier &m = pointerModifier();
    m.promptText = prompt;
    m.prompt = std::make_unique<C_message>(m.promptText);
}

// The base line: from the centre (point 1) towards the axis point (point 0).
C_point baseStart(C_asm_data *data)
{
    return *data->getPoint(1);
}
double baseAngle(C_asm_data *data)
{
    return lineAngle(*data->getPoint(1), *data->getPoint(0));
}

// The length the point gives for the key: along the base line for a, across it for b.
double measuredLength(C_asm_data *data, short key, const C_point &p)
{
    const double along = asksA(key) ? baseAngle(data) : baseAngle(data) + pi / 2;
    return std::fabs((p - baseStart(data)).dot(C_point(std::cos(along), std::sin(along))));
}

// A letter announces the length it asks; the other letter keeps a length already held, any
// letter else starts anew. Answers 1.
short takeLengthLetter(short key)
{
    C_pointer_modifier &m = pointerModifier();
    m.pendingLetter = key;
    const bool keepsHeld = m.activeLetter == complementOf(key);
    if (!keepsHeld)
        m.activeLetter = 0;
    showPrompt(lengthPrompt(key, keepsHeld));
    return 1;
}

// The first length, in drawing units and as shown, is held; the other one is asked next, with
// the pointer on the line where it is measured. Answers 1.
short holdFirstLength(C_asm_data *data, double length, double shown)
{
    C_pointer_modifier &m = pointerModifier();
    const short key = m.pendingLetter;
    const double theta = baseAngle(data);
    m.activeLetter = key;
    m.value = length;
    m.firstValue = shown;
    m.lineAngle = asksA(key) ? theta + pi / 2 : theta;
    m.linePoint = polarFrom(baseStart(data), length, asksA(key) ? theta : theta + pi / 2);
    m.pendingLetter = complementOf(key);
    showPrompt(lengthPrompt(m.pendingLetter, true));
    return 1;
}

// Both lengths in drawing units: the pair goes onto the stack as half axes and the entry ends.
short finishLengths(C_asm_data *data, double second)
{
    C_pointer_modifier &m = pointerModifier();
    const bool secondIsA = asksA(m.pendingLetter);
    const double a = secondIsA ? second : m.value;
    const double b = secondIsA ? m.value : second;
    const double scale = settings().getScale();
    data->addTypedValues(1);
    data->pushPoint(C_point(a * scale, b * scale));
    m.pendingLetter = 0;
    m.activeLetter = 0;
    m.lineAngle = 0.0;
    m.firstValue = 0.0;
    m.value = 0.0;
    m.linePoint = C_point();
    return 0;
}

// The point of a button; false with message 56 (the event refused) when there is none.
bool buttonPoint(short code, const C_point &cursor, C_point &p)
{
    if (code == inputCodeGridPoint) {
        p = grid().snap(cursor);
        return true;
    }
    if (code == inputCodeNearestPoint) {
        C_geometric *element = nullptr;
        p = snapButtonPoint(cursor, element);
        return true;
    }
    C_geometric *element = pickPointSource(cursor);
    if (!element)
        return false;
    element->nearestPoint(p, cursor);
    return true;
}

// A click: the point itself, or the length it measures for the letter asked.
short takeClickedPoint(C_asm_data *data, const C_point &p)
{
    const C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0) {
        data->pushPoint(p);
        return 0;
    }
    const double length = measuredLength(data, m.pendingLetter, p);
    if (m.activeLetter == 0)
        return holdFirstLength(data, length, length * userUnitsPerDrawingUnit());
    return finishLengths(data, length);
}

// A key that starts the typed length asked: the question opens with it and offers the length
// typed last, which a cancelled question keeps. Return and Enter take that length at once.
short takeTypedLength(C_asm_data *data, short key)
{
    C_pointer_modifier &m = pointerModifier();
    const short asked = m.pendingLetter;
    m.promptText = lengthPrompt(asked, m.activeLetter != 0);
    double &typed = defaultLengthOf(asked);
    if (!isReturnKey(key))
        C_message(m.promptText).askNumberFromKey(typed, key);
    typed = std::fabs(typed);
    if (m.activeLetter == 0)
        return holdFirstLength(data, typedLength(typed), typed);
    return finishLengths(data, typedLength(typed));
}

} // namespace

short C_axis_length_input::check(C_asm_data *data, C_point *cursor, short code)
{
    discardEntryPrompt();
    if (isLengthLetter(code))
        return takeLengthLetter(code);
    if (isButtonCode(code)) {
        C_point p;
        if (!buttonPoint(code, *cursor, p))
            return refuseMissedClick();
        return takeClickedPoint(data, p);
    }
    if (pointerModifier().pendingLetter == 0)
        return 1;
    return takeTypedLength(data, code);
}
