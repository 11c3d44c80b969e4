#pragma once

#include "controller/automaton.h"

// Input checks for states that take buttons only, gather points, or turn a key into a point or a
// text: besides the point input and the pick checks, what the less common command states use.

// The angle asked with the message (start value 0) in the settings' angle unit, in radians;
// false when the question was cancelled.
bool askAngle(int message, double &angle);

// The three mouse buttons are taken without a point; anything else is refused.
class C_button_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The three mouse buttons push the cursor as it is and are taken; anything else is refused.
class C_button_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// Every event pushes the cursor as it is; the left button is refused, so that the points gather
// in the state until another event is taken.
class C_point_collect : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The right button picks another element under the cursor (any kind but filled areas and
// variable texts, members of groups included) and pushes the point of its intersections with the
// first element of the list nearest to the cursor; the picked element is not listed. It is
// refused when nothing is picked, when the two do not meet, or when the list holds no element to
// intersect with. Any other event is the point input's.
class C_intersection_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// 'W' and 'w' ask for an angle (message 280) and push the latest point turned about the one
// before by it; the cursor moves there. The state using it is reached only after two points.
// Every other event is the point-only input's.
class C_angle_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// The display a second window opens on. The mouse buttons push the cursor with an empty name.
// 'd' and 'D' ask for the host (this computer's name first), the display number and the screen
// number (messages 818, 819, 820), push the cursor and keep "host:display.screen" as the text.
// Other events are refused.
class C_display_name_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
