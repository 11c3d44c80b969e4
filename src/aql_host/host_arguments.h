#pragma once

#include "aql/values.h"
#include "foundation/geometry.h"

#include <cstdint>
#include <string>

// The argument readers and result writers of the host functions. A reader takes one argument
// value and answers true with what it read, or false after its report (1092 a value of the
// wrong type, 1093 an empty group). Numbers that are not finite are of the wrong type: no
// element is ever made of them.

class C_geometric;

// The reference kinds of the host's answers.
inline constexpr int kindPoint = 1;
inline constexpr int kindWorld = 7;
inline constexpr int kindElement = 12;

// Whether the call has its minimum of arguments; else report 1091 with the function's name.
bool enoughArguments(std::int32_t count, std::int32_t minimum, const char *name);

// A string; a string without text gives the empty text.
bool __get_string(const aql_value &value, std::string &text);
// An integer as it is, a real truncated toward zero.
bool __get_int(const aql_value &value, int &number);
// A real as it is, an integer converted.
bool __get_real(const aql_value &value, double &number);
bool __get_boolean(const aql_value &value, std::uint8_t &flag);
// A reference group {kind, number, ...}: kind and number (-1 where missing) and the reference's
// effect: a point reference's coordinates become the current point, an element reference's
// handle the current handle (0, no element, when it has none), and a world reference's scale
// and origin the current world. An empty group answers true with kind -1; a number below 0, or a
// point number the point table does not hold, answers false.
bool __get_type_nr(const aql_value &value, int &kind, int &number);
// {index} or {red, green, blue}: the index as it is, or the number of the nearest screen colour.
bool __get_color(const aql_value &value, int &colour);
// {line type text, width}: the text becomes the current line-type text.
bool __get_ltype_breite(const aql_value &value, std::string &lineType, double &width);

// Reads a point reference and answers its point (the current point); false with the function's
// report when the argument is no point reference.
bool readPoint(const aql_value &value, C_point &point, const char *name);
// Reads an element reference and answers its element; false with the function's report when the
// argument is no reference to an element the running program made.
bool readElement(const aql_value &value, C_geometric *&element, const char *name);

// Results. A negative point number leaves the result as it is.
void DTReturnPointRef(aql_value &result, int number, double x, double y);
// {12, reference number, handle}, unless the result is unused; the reference counter counts on.
void DTReturnElementRef(aql_value &result, C_geometric *element);
