#pragma once

#include "foundation/geometry.h"

class C_database;
class C_group;

// The frame of the drawing sheet with its title block: one plain group named "Blattrahmen" in
// the drawing, holding the four lines of the border and the title block, a group named
// "Schriftkopf" read from the installation's title-block drawing. The title block's field
// texts are the fields the title-block forms fill; they are ordinary elements of the drawing,
// so they are saved and read with it.
//
// The title-block drawing is any drawing with its zero point at the title block's lower-right
// corner: texts "F1" to "F60" in it become the fields of those numbers, field texts stay
// fields, everything else is drawn as it is. A shop replaces it with its own.

inline constexpr char sheetFrameName[] = "Blattrahmen";
inline constexpr char titleBlockName[] = "Schriftkopf";
inline constexpr char titleBlockDrawing[] = "$lib/schriftkopf/schriftkopf.kvd";

// The border of the drawing space on the sheet: 20 in from the left edge, which is kept for
// filing, and 10 in from the others. A sheet smaller than 90 x 60 keeps the same proportions of
// margin to size, so that a border always remains.
C_box frameBorder(const C_box &sheet);

// Puts the frame of the sheet with the title block into the drawing. The title block sits in
// the lower-right corner of the border, made smaller when the border is narrower or lower than
// it. A frame the drawing had goes to the erased elements, and each of its fields passes its
// text to the new field of the same number, so that a filled title block stays filled. Without
// a readable title-block drawing the frame comes alone and the user is told (message 1640).
// Answers the new frame; null, with the drawing unchanged, when the sheet has no finite size.
C_group *placeSheetFrame(C_database &database, const C_box &sheet);

// The box of the drawing's title block, whose top edge is where a table placed above the title
// block begins; false when the drawing has no frame with a title block.
bool titleBlockBox(C_database &database, C_box &box);
