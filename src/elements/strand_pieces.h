#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

// Strand pieces: the straight pieces and bends of a strand drawn from a profile. Each is a group
// of its outline (lines and arcs, perhaps a centre line and a filled area) whose tags carry its
// length in real units, the drawing scale applied: a straight piece its "ST.LAENGE", a bend the
// length of its blank, "ST.B_LAENGE". A piece carries one of the two.
inline constexpr const char *straightLengthTag = "ST.LAENGE";
inline constexpr const char *bendLengthTag = "ST.B_LAENGE";

// A length as the tags hold it: "%10.2f", right-aligned in ten characters with two decimals.
C_string strandLengthText(double length);

// The strand piece the element belongs to: a group is the piece itself when its tag of that name
// is set; any other element belongs to the group it is a member of when that group's tag is set.
// Null otherwise, and for a null element or name; groups further up are never looked at.
C_geometric *findStrandPiece(C_geometric *element, const char *tagName);

// The two ends of a straight piece. Its outline closes each end with two collinear half lines of
// equal length that meet at the end of the centre line; the ends are where such lines meet. 1
// with the end nearer to the reference as nearEnd (at equal distances the end found first is
// farEnd); 0, with both points unchanged, for a null piece, a piece with two or more members that
// are neither lines nor arcs, or one where the meeting places are not exactly two ends.
int getStraightPieceEnds(C_point &nearEnd, C_point &farEnd, C_point reference,
                         C_geometric *piece);

// The lengths of the strand pieces among the listed elements summed and shown in a message box
// (message 918 with the total, the number of straight pieces and the number of bends). A group
// counts as straight by a non-empty "ST.LAENGE", else as a bend by a non-empty "ST.B_LAENGE";
// an unreadable length adds 0. Members of the groups and other elements are not looked at.
// Answers 0, or 1 without showing anything when the list holds no strand piece.
int sumStrandLengths(const C_element_list &list);
