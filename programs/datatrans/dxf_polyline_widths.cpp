#include "dxf_polyline_widths.h"
#include "dxf_group_reader.h"

#include <cmath>
#include <limits>

namespace {

// A vertex that gives no width of its own.
constexpr double noWidth = std::numeric_limits<double>::quiet_NaN();

// The groups of one LWPOLYLINE entity, up to the start of the next entity, which is given back.
// Its vertices without a width of their own take the constant width.
C_polyline_widths readWidths(C_group_reader &groups, std::string_view &nextEntity)
{
    C_polyline_widths widths;
    double constant = 0;
    int code = 0;
    std::string_view value;
    nextEntity = {};
    while (groups.next(code, value)) {
        if (code == 0) {
            nextEntity = value;
            break;
        }
        if (code == 43)
            constant = C_group_reader::real(value);
        else if (code == 10)
            widths.segments.push_back({noWidth, noWidth});
        else if (code == 40 && !widths.segments.empty())
            widths.segments.back().start = C_group_reader::real(value);
        else if (code == 41 && !widths.segments.empty())
            widths.segments.back().end = C_group_reader::real(value);
    }
    for (C_segment_widths &segment : widths.segments) {
        segment.start = std::isnan(segment.start) ? constant : segment.start;
        segment.end = std::isnan(segment.end) ? constant : segment.end;
    }
    return widths;
}

bool hasWidth(const C_polyline_widths &widths)
{
    for (const C_segment_widths &segment : widths.segments)
        if (segment.start != 0 || segment.end != 0)
            return true;
    return false;
}

} // namespace

std::vector<C_polyline_widths> polylineWidths(std::string_view dxf)
{
    std::vector<C_polyline_widths> wide;
    // Most drawings have no light-weight polyline; the search is faster than walking their
    // groups, and faster still without the "L" that starts every LINE and many layer names.
    if (dxf.find("WPOLYLINE") == std::string_view::npos)
        return wide;
    C_group_reader groups(dxf);
    std::size_t polylines = 0;
    int code = 0;
    std::string_view value;
    while (groups.next(code, value)) {
        if (code == 0 && value == "POLYLINE")
            ++polylines;
        // A polyline ends where the next entity begins, which may be a polyline again.
        while (code == 0 && value == "LWPOLYLINE") {
            C_polyline_widths widths = readWidths(groups, value);
            widths.polyline = polylines++;
            if (hasWidth(widths))
                wide.push_back(std::move(widths));
            if (value == "POLYLINE")
                ++polylines;
        }
    }
    return wide;
}
