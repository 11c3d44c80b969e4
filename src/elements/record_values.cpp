/*
 * Formats doubles for element records as fixed text with six decimals, or rounds them through that
 * text.
 */
#include "elements/record_values.h"

#include "foundation/format_ring.h"
#include "foundation/streams.h"

#include <charconv>

double roundToSixDecimals(double value)
{
    // The largest double takes 309 digits, a sign, a point and six decimals: 317 characters.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value,
                                       std::chars_format::fixed, 6);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

void writeValueLine(C_outstream &out, double value)
{
    out.writeLine(ringSprintf("#%.6f", value), 0);
}
