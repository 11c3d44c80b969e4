#include "inputs/coord_entry.h"

#include "devices/display.h"
#include "devices/key_codes.h"
#include "foundation/format_ring.h"
#include "foundation/geometry_records.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>

namespace {

// Every prompt of the entry ends so, whatever the default of the dialog.
constexpr const char *promptSuffix = " [ 0.000000 ]:";

// A typed or clicked point beyond the drawing's coordinates.
constexpr int messagePointOutOfRange = 1470;
constexpr int messageNothingFound = 56;

const char *polarDistanceLabel()
{
    return catalogueEntryText(883);
}
const char *polarAngleLabel()
{
    return catalogueEntryText(932);
}

bool isDistanceLetter(short key)
{
    return key == 'L' || key == 'l';
}
bool isAngleLetter(short key)
{
    return key == 'W' || key == 'w';
}

// The other coordinate of the same entry.
short complementOf(short key)
{
    switch (key) {
    case 'X':
        return 'Y';
    case 'Y':
        return 'X';
    case 'x':
        return 'y';
    case 'y':
        return 'x';
    case 'L':
        return 'W';
    case 'W':
        return 'L';
    case 'l':
        return 'w';
    default:
        return 'l';
    }
}

// The prompt that asks coordinate key while nothing is held.
C_string freshPrompt(short key)
{
    if (isDistanceLetter(key))
        return ringSprintf("%s:", polarDistanceLabel());
    if (isAngleLetter(key))
        return ringSprintf("%s:", polarAngleLabel());
    return ringSprintf("%c:", key);
}

// The prompt that asks coordinate key while its complement is held with the value shown.
C_string followUpPrompt(short key, double shown)
{
    if (isDistanceLetter(key))
        return ringSprintf("%s=%6.2lf   %s:", polarAngleLabel(), shown, polarDistanceLabel());
    if (isAngleLetter(key))
        return ringSprintf("%s=%6.2lf   %s:", polarDistanceLabel(), shown, polarAngleLabel());
    return ringSprintf("%c=%6.2lf   %c:", complementOf(key), shown, key);
}

// Shows the prompt: a new message over the prompt text, which the controller renews after the
// event.
void showEntryPrompt(C_pointer_modifier &m, const C_string &prompt)
{
    m.promptText = prompt + promptSuffix;
    m.prompt = std::make_unique<C_message>(m.promptText);
}

// After the first value the entry asks the other coordinate of the pair.
void askComplement(C_pointer_modifier &m)
{
    m.pendingLetter = complementOf(m.activeLetter);
    showEntryPrompt(m, followUpPrompt(m.pendingLetter, m.firstValue));
}

// The value typed from the key, asked with the prompt text. False when there is none, as the
// question was cancelled or the formula evaluator rejected the answer (its message is shown):
// the entry then asks the same value again with its prompt. The letter of the coordinate asked
// may lead the answer, as it chose the coordinate on the canvas; alone it asks again silently.
bool askTypedValue(C_pointer_modifier &m, short key, double &v)
{
    v = 0.0;
    const char letter = static_cast<char>(m.pendingLetter);
    if (C_message(m.promptText).askNumberFromKey(v, key, letter) == 1)
        return true;
    m.prompt = std::make_unique<C_message>(m.promptText);
    return false;
}

// A click gives the value of the pending entry; without an entry it gives the point itself.
short takeClick(C_asm_data *data, C_point clicked)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        return finishEntry(data, clicked);
    if (m.activeLetter == 0) {
        holdClickedFirstValue(clicked);
        return 1;
    }
    return finishEntry(data, clickedSecondPoint(clicked));
}

// Return and Enter give the value 0 of the pending entry. Without an entry the point they are
// delivered with is no point the user chose, so they are refused.
short takeZeroValue(C_asm_data *data)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        return 1;
    if (m.activeLetter == 0) {
        holdTypedFirstValue(0.0);
        return 1;
    }
    return finishEntry(data, typedSecondPoint(0.0));
}

// Finishes with a point the keys placed at once: the pointer goes there, as it does for the
// point of an entry.
short takePlacedPoint(C_asm_data *data, C_point point)
{
    if (isWithinDrawingRange(point) && pointerModifier().activeLetter == 0)
        movePointerTo(point);
    return finishEntry(data, point);
}

// Key 'r': the point at the radius asked to the right of the last point; a cancelled question
// places none.
short takeRadiusToTheRight(C_asm_data *data)
{
    C_pointer_modifier &m = pointerModifier();
    if (C_message(170).askDouble(m.lastRadius) == C_message::answerCancelled)
        return 1;
    return takePlacedPoint(data, entryLastPoint() + C_point(typedLength(m.lastRadius), 0.0));
}

bool isTypedPairCode(short code)
{
    return code == inputCodeRelativePair || code == inputCodePolarPair ||
           code == inputCodeRelativePolarPair;
}

} // namespace

bool isEntryLetter(short code)
{
    switch (code) {
    case 'X':
    case 'Y':
    case 'x':
    case 'y':
    case 'L':
    case 'W':
    case 'l':
    case 'w':
        return true;
    default:
        return false;
    }
}

bool isReturnKey(short code)
{
    return code == keyReturn || code == keyEnter;
}

C_point entryZeroPoint()
{
    return settings().getOrigin();
}

C_point entryLastPoint()
{
    return entryZeroPoint() + pointerModifier().latestPoint;
}

double userUnitsPerDrawingUnit()
{
    return settings().getUnitFactor() * settings().getScale();
}

double typedLength(double v)
{
    return v / userUnitsPerDrawingUnit();
}

double typedAngle(double v)
{
    return v * fullTurn / settings().getAngleUnit();
}

void discardEntryPrompt()
{
    pointerModifier().prompt.reset();
}

short takeEntryLetter(short key)
{
    C_pointer_modifier &m = pointerModifier();
    m.pendingLetter = key;
    if (m.activeLetter == complementOf(key)) {
        showEntryPrompt(m, followUpPrompt(key, m.firstValue));
        return 1;
    }
    m.activeLetter = 0;
    if (isAngleLetter(key))
        m.suspendRotation();
    showEntryPrompt(m, freshPrompt(key));
    return 1;
}

short takeTypedValue(C_asm_data *data, short key)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        return 1;
    double v = 0.0;
    if (m.activeLetter == 0) {
        m.promptText = freshPrompt(m.pendingLetter) + promptSuffix;
        if (askTypedValue(m, key, v))
            holdTypedFirstValue(v);
        return 1;
    }
    m.promptText = followUpPrompt(m.pendingLetter, m.firstValue) + promptSuffix;
    if (!askTypedValue(m, key, v))
        return 1;
    return finishEntry(data, typedSecondPoint(v));
}

void holdTypedFirstValue(double v)
{
    C_pointer_modifier &m = pointerModifier();
    const short key = m.pendingLetter;
    m.activeLetter = key;
    m.firstValue = v;
    switch (key) {
    case 'X':
        m.value = entryZeroPoint().x + typedLength(v);
        break;
    case 'Y':
        m.value = entryZeroPoint().y + typedLength(v);
        break;
    case 'x':
        m.value = entryLastPoint().x + typedLength(v);
        break;
    case 'y':
        m.value = entryLastPoint().y + typedLength(v);
        break;
    case 'L':
    case 'l':
        m.value = typedLength(v);
        break;
    default:
        m.value = typedAngle(v);
        m.suspendRotation();
        break;
    }
    if (!std::isfinite(m.value)) {
        // Asked again: no second value could make a point of it.
        m.activeLetter = 0;
        m.promptText = freshPrompt(key) + promptSuffix;
        refuseWithMessage(messagePointOutOfRange);
        return;
    }
    askComplement(m);
}

void holdClickedFirstValue(C_point clicked)
{
    C_pointer_modifier &m = pointerModifier();
    const short key = m.pendingLetter;
    m.activeLetter = key;
    const double shown = userUnitsPerDrawingUnit();
    const C_point zero = entryZeroPoint();
    const C_point last = entryLastPoint();
    switch (key) {
    case 'X':
    case 'x':
        m.value = clicked.x;
        m.firstValue = (clicked.x - (key == 'X' ? zero : last).x) * shown;
        break;
    case 'Y':
    case 'y':
        m.value = clicked.y;
        m.firstValue = (clicked.y - (key == 'Y' ? zero : last).y) * shown;
        break;
    case 'L':
    case 'l':
        m.value = polarEntryCentre().distance(clicked);
        m.firstValue = m.value * shown;
        break;
    default:
        m.value = polarEntryCentre().angleTo(clicked);
        m.firstValue = m.value * settings().getAngleUnit() / fullTurn;
        m.suspendRotation();
        break;
    }
    askComplement(m);
}

C_point typedPairPoint(short code, C_point pair)
{
    const double length = typedLength(pair.x);
    switch (code) {
    case inputCodeRelativePair:
        return entryLastPoint() + C_point(length, typedLength(pair.y));
    case inputCodePolarPair:
        return polarFrom(entryZeroPoint(), length, typedAngle(pair.y));
    default:
        return polarFrom(entryLastPoint(), length, typedAngle(pair.y));
    }
}

C_point typedSecondPoint(double v)
{
    const C_pointer_modifier &m = pointerModifier();
    const double held = m.value;
    switch (m.pendingLetter) {
    case 'X':
        return C_point(entryZeroPoint().x + typedLength(v), held);
    case 'Y':
        return C_point(held, entryZeroPoint().y + typedLength(v));
    case 'x':
        return C_point(entryLastPoint().x + typedLength(v), held);
    case 'y':
        return C_point(held, entryLastPoint().y + typedLength(v));
    case 'L':
    case 'l':
        return polarFrom(polarEntryCentre(), typedLength(v), held);
    default:
        return polarFrom(polarEntryCentre(), held, typedAngle(v));
    }
}

C_point clickedSecondPoint(C_point clicked)
{
    const C_pointer_modifier &m = pointerModifier();
    const double held = m.value;
    switch (m.pendingLetter) {
    case 'X':
    case 'x':
        return C_point(clicked.x, held);
    case 'Y':
    case 'y':
        return C_point(held, clicked.y);
    case 'L':
    case 'l': {
        // The held angle fixes a line through the centre; the click chooses the side.
        const C_point centre = polarEntryCentre();
        const double distance = centre.distance(clicked);
        const C_point ahead = polarFrom(centre, distance, held);
        const C_point behind = polarFrom(centre, -distance, held);
        return behind.squaredDistance(clicked) < ahead.squaredDistance(clicked) ? behind : ahead;
    }
    default: {
        const C_point centre = polarEntryCentre();
        return polarFrom(centre, held, clickedDirection(centre, clicked));
    }
    }
}

C_point polarEntryCentre()
{
    const short key = pointerModifier().pendingLetter;
    return key == 'L' || key == 'W' ? entryZeroPoint() : entryLastPoint();
}

double clickedDirection(C_point centre, C_point clicked)
{
    const double direction = centre.angleTo(clicked);
    if (!settings().isCoordRotated())
        return direction;
    return nearestAxisDirection(settings().getCoordRotation(), direction);
}

namespace {

short refuseKeepingEntry()
{
    C_pointer_modifier &m = pointerModifier();
    m.prompt = std::make_unique<C_message>(m.promptText);
    return 1;
}

} // namespace

short refuseWithMessage(int message)
{
    C_message(message).show();
    return refuseKeepingEntry();
}

short refuseMissedClick()
{
    C_message(messageNothingFound).showNote();
    return refuseKeepingEntry();
}

short finishEntry(C_asm_data *data, C_point point)
{
    if (!isWithinDrawingRange(point))
        return refuseWithMessage(messagePointOutOfRange);
    C_pointer_modifier &m = pointerModifier();
    if (m.activeLetter != 0)
        movePointerTo(point);
    data->pushPoint(point);
    m.pendingLetter = 0;
    m.firstValue = 0.0;
    m.value = 0.0;
    m.endRotationSuspension();
    return 0;
}

C_point polarFrom(C_point base, double r, double a)
{
    return C_point(base.x + r * std::cos(a), base.y + r * std::sin(a));
}

void movePointerTo(C_point point)
{
    if (C_display *display = mainDisplay())
        display->warpCursor(point);
}

short C_coord_input::check(C_asm_data *data, C_point *cursor, short code)
{
    discardEntryPrompt();
    if (isEntryLetter(code))
        return takeEntryLetter(code);
    if (isButtonCode(code))
        return takeClick(data, *cursor);
    if (isReturnKey(code))
        return takeZeroValue(data);
    if (code == 'r')
        return takeRadiusToTheRight(data);
    if (isTypedPairCode(code))
        return takePlacedPoint(data, typedPairPoint(code, *cursor));
    return takeTypedValue(data, code);
}
