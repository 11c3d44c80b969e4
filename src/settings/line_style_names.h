#pragma once

#include "foundation/strings.h"

// The names under which the user meets the line type and the pen of the attributes, wherever a
// number alone would say nothing: the information dialogs and the status row.

// The built-in line types by their ISO 128 names ("Volllinie", "Strichlinie",
// "Strichpunktlinie", "Bruchlinie", "Strich-Zweipunktlinie" for 0, 1, 2, 3 and 61); any other
// number is a line type of the line-type library and is named as such with its number.
C_string lineTypeName(int lineType);

// A pen by the line width the pen table gives it, in millimetres with a decimal comma as the
// window shows numbers to the user: "0,35 mm". A width that is no number shows as "? mm".
C_string penName(int pen);
