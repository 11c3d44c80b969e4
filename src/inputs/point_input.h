#pragma once

#include "controller/automaton.h"
#include "controller/type_sets.h"

class C_geometric;

// The element of the point sources nearest to the cursor, members of groups included, in the
// group the point inputs search; null when there is none.
C_geometric *pickPointSource(const C_point &cursor);

// The snap button's point: the significant point of an element of the types nearest to the
// cursor with its element, or the zero point (element null) when that lies as near or the point
// has no element. A snap reaches only the snap radius: with no point that near the click is in
// free space and gives the cursor's grid point (element null), as the grid button does.
C_point snapButtonPoint(const C_point &cursor, C_geometric *&element,
                        const C_type_set &types = typeSetPointSources);

// The point where the element meets the line or circle that the held value of the pending entry
// fixes through q, nearest to q; q when they do not meet. Meetings on the elements' extensions
// count as well.
C_point nearestIntersection(C_geometric *element, C_point q);

// The input check of nearly every state that waits for a point. It turns one event into exactly
// one point on the Pointstack (answer 0) or refuses it (answer 1):
//
// - right button: the point of the nearest element nearest to the cursor (the element goes to
//   the front of the element list);
// - point button: the cursor snapped to the grid;
// - snap button: the nearest significant point, or the zero point when that lies nearer, within
//   the snap radius; farther from every point the cursor snapped to the grid;
// - the keyboard coordinate entry (coord_entry.h): entry letters, values, Return and Enter as the
//   value 0, and a click as a value; a right click on an element as the second value completes
//   the point at the element's intersection with the line or circle the first value fixes;
// - 'I', 'J', 'K' ('i', 'j', 'k'): a point by its three axonometric coordinates about the zero
//   point (the last point);
// - 'd', 'r': a point at the asked diameter's half or radius from the last point along the first
//   axis of the axonometric plane (to the right without axonometry); after the circle command's
//   step a digit key asks the radius or diameter likewise, starting with that digit;
// - 's': the corner of the regular polygon whose width across flats is asked.
//
// A picked element drawn at another scale makes its scale the drawing scale. Nothing under the
// cursor shows message 56 and refuses the event. After any refused event a pending entry's prompt
// returns, since the next key still feeds that entry.
class C_point_input : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;

private:
    static short takeInput(C_asm_data *data, C_point *cursor, short code);
};

// As the point input, but the element a right click put into the element list is taken off
// again: only the point stays.
class C_point_only_input : public C_point_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// As the point-only input; the taken point becomes the last point of relative coordinates.
class C_point_origin_input : public C_point_only_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// As the point input; the taken point becomes the last point of relative coordinates. In a line
// chain drawn in a rotated coordinate system, the last point is the taken point projected onto
// the rotated axes through the previous point (the stacked point stays as it is).
class C_point_track_input : public C_point_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// As the point-only input; in a rotated coordinate system the taken point is projected onto the
// rotated axes through the last point, unless it was given by its angle and angle input takes
// precedence over orthogonality (setting 186). It then becomes the last point.
class C_point_axis_input : public C_point_only_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// A point that shows a corner: a click gives the place clicked, unsnapped, since a point snapped
// onto the corner itself lies on both elements alike and tells neither which two meet there nor
// on which side; keys and a pending entry give their point as the point input does.
class C_corner_point_input : public C_point_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// As the point input, but the key 'b' asks for the arc length (message 1303, in user units) and
// keeps it as the collected value instead of a point; the event is taken without a point, so
// the state's step sees two points and the value. A cancelled question refuses the event.
class C_value_point_input : public C_point_input
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};
