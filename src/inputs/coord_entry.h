#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"

// The keyboard coordinate entry: while a command waits for a point, the user gives it as two
// coordinates. A letter chooses the kind of entry and the coordinate asked first:
//
//   'X', 'Y'  absolute x and y          'x', 'y'  x and y relative to the last point
//   'L', 'W'  distance and angle about the zero point
//   'l', 'w'  distance and angle about the last point
//
// The first key of a number opens the input dialog holding that key; after the first value the
// prompt shows it and asks the complementary coordinate; after the second the point is pushed.
// Either value may come from a click instead. The entry state lives in the program's pointer
// modifier (pendingLetter: the coordinate asked next; activeLetter: the one held first; value:
// the held coordinate in drawing terms; firstValue: as the user gave it), since it outlives the
// event, and the engine and the controller take part in it: the engine hands the handler step
// input code 1000 for a point finished by an entry, and the controller keeps the entry's prompt
// up. The point inputs share the steps below.
//
// Lengths are typed in user units at the drawing scale (divided by unit factor x scale), angles
// in the settings' angle units. An angle-first polar entry is given with the coordinate-system
// rotation switched off; the rotation returns with the finished point or a command restart.
//
// A point may also come as two values at once, in the point argument of the input codes 4, 5 and
// 6 (below). The keyboard never gives these codes: Return and Enter have codes of their own, and
// the canvas hands on no control characters.

// The input codes of a point given as two values at once in the point argument, the first a
// length in user units, the second a length or an angle in angle units.
// x and y from the last point.
inline constexpr short inputCodeRelativePair = 4;
// Distance and angle about the zero point.
inline constexpr short inputCodePolarPair = 5;
// Distance and angle about the last point.
inline constexpr short inputCodeRelativePolarPair = 6;

// Whether the code is one of the eight entry letters.
bool isEntryLetter(short code);
// Whether the code is the Return or the Enter key, the zero value of a pending entry.
bool isReturnKey(short code);

// The zero point of the coordinate system and the last point (zero point + the latest relative
// point).
C_point entryZeroPoint();
C_point entryLastPoint();
// The length factor (unit factor x drawing scale) between user and drawing units.
double userUnitsPerDrawingUnit();
// A length typed in user units, in drawing units; an angle typed in angle units, in radians.
double typedLength(double v);
double typedAngle(double v);

// Every check of the family starts by deleting the entry's prompt message; its text stays.
void discardEntryPrompt();

// Entry letter: asks that coordinate, keeping a held value of the same entry and dropping any
// other. Answers 1 (the event is used, no point yet).
short takeEntryLetter(short key);

// A key that starts a typed value of the pending entry: asks it in a dialog opened with the key.
// The first value is held (answer 1), the second finishes the point (answer 0). Answers 1 and
// does nothing while no entry is pending.
short takeTypedValue(C_asm_data *data, short key);

// The first value of the pending entry: typed as v, or measured from the clicked point. Both
// move on to the complementary coordinate; a typed value that overflows in drawing units is
// refused and asked again.
void holdTypedFirstValue(double v);
void holdClickedFirstValue(C_point clicked);

// The point the pair of values of input code 4, 5 or 6 gives.
C_point typedPairPoint(short code, C_point pair);

// The point of a second value typed as v, by the letter asked.
C_point typedSecondPoint(double v);
// The point of a second value measured from the clicked point: the clicked coordinate with the
// held one, or the held distance or angle about the entry's centre in the clicked direction.
C_point clickedSecondPoint(C_point clicked);
// The centre of the pending polar entry: the zero point for 'L' and 'W', the last point for 'l'
// and 'w'.
C_point polarEntryCentre();
// The direction from the centre to the clicked point, turned to the nearest axis while the
// coordinate-system rotation is on.
double clickedDirection(C_point centre, C_point clicked);

// Refuses the event: the message is shown and the prompt of a pending entry comes back, so the
// entry asks its value again. Answers 1.
short refuseWithMessage(int message);
// As refuseWithMessage for a click that found nothing there: message 56 goes beside the prompt,
// so the command waits for the next click without a box to close first.
short refuseMissedClick();

// Finishes with the point: the pointer is moved there when an entry gave it, the point is
// pushed, the entry state is cleared (the held letter stays for the engine) and a rotation
// suspension ends. Answers 0. A point beyond the drawing's coordinates (largestCoordinate: a
// typed value far too large, or one that overflowed on its way into drawing units) is refused
// instead: the entry stays where it was and asks its value again.
short finishEntry(C_asm_data *data, C_point point);

// Moves the mouse pointer to the point on the main canvas.
void movePointerTo(C_point point);

// base + (r cos a, r sin a).
C_point polarFrom(C_point base, double r, double a);

// The input check that offers the coordinate entry alone: entry letters and values, a click (a
// value of the pending entry, else the cursor point itself), Return and Enter (the zero value of
// the pending entry), 'r' (a point at the radius asked to the right of the last point) and a
// pair of values (input codes 4, 5 and 6), which places the point whatever entry was pending.
// Every other key without a pending entry is refused.
class C_coord_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
