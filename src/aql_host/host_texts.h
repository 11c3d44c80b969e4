#pragma once

#include "aql/values.h"
#include "foundation/geometry_records.h"

#include <cstdint>
#include <string>

// The host functions of texts.

// The vector v turned by the angle (radians).
C_point rotated(double angle, const C_point &v);
// The drawing font and width factor of an import font: the font of that name when it is one of
// the program's, else "std", with the others factor; or the font map's drawing font and the
// font's own factor.
void DTSetTextFont(C_text_params &params, const std::string &importFont, double factor);
// The text without the underline and overline codes ("%u", "%o").
std::string DTStripTextCodes(const std::string &text);
// The offset of the placement keyword for a block of width w and height l ("beginm": (0, -l/2),
// "middle": (-w/2, -l), ...); (0, 0) for a keyword that names no place.
C_point placementOffset(const std::string &keyword, double w, double l);

void DTCreateTextAbsolute(aql_value &function, aql_value *arguments, std::int32_t count,
                          aql_value &result);
void DTCreateTextAnglepos(aql_value &function, aql_value *arguments, std::int32_t count,
                          aql_value &result);
void DTCreateTextBlock(aql_value &function, aql_value *arguments, std::int32_t count,
                       aql_value &result);
