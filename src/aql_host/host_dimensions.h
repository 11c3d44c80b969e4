#pragma once

#include "aql/values.h"
#include "foundation/geometry_records.h"

#include <cstdint>

// The host functions of dimensions. A dimension starts as a copy of the current dimension
// style; the argument groups of a call (attributes, text, tolerance, dimension point, arrows)
// fill its record, and a group that cannot be read leaves the style's values. The measured
// points come from point references or from the referenced elements. The dimension is then
// placed like every element the host makes.
//
// The readers of the argument groups answer false after their report (1092 a value of the
// wrong type, 1093 an empty group) and then leave the record as it was. Texts keep their bytes:
// the character codes of the signs are those of the import's code page.

// {{name, decimals}, keywords ...}: decimals (0 for a negative number), the prefix symbol and
// the value kind ("diam", "almost", "square", "contline"; "control", "theoretical", "raw",
// "aux"; "show_zeros" keeps trailing zeros; "fixed" keeps the main text in place of the
// measured value).
bool __get_dimattr(const aql_value &value, C_dim_record &record);
// {main text, front text, back text, {font, height, text angle}, {offset x, offset y}}: the
// value text, its prefix symbol and suffix from the signs in the texts, the height and text
// angle; offset is the text's offset from its place.
bool __get_dimtext(const aql_value &value, C_dim_record &record, C_point &offset);
// {fit, upper only, upper, lower}: the tolerance texts, each cut at its first brace.
bool __get_dimtol(const aql_value &value, C_dim_record &record);
// {count, {arrow name}, {second arrow name}}: the arrow byte of the name; an unknown name
// leaves the style's arrows.
bool __get_dimarrow(const aql_value &value, C_dim_record &record);
// {x, y}.
bool __get_dimpoint(const aql_value &value, C_point &point);

void DTCreateLinearDimension(aql_value &function, aql_value *arguments, std::int32_t count,
                             aql_value &result);
void DTCreateDiameterDimension(aql_value &function, aql_value *arguments, std::int32_t count,
                               aql_value &result);
void DTCreateRadiusDimension(aql_value &function, aql_value *arguments, std::int32_t count,
                             aql_value &result);
void DTCreateAngularDimension(aql_value &function, aql_value *arguments, std::int32_t count,
                              aql_value &result);
