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

// The groups of one POLYLINE entity and of the VERTEX entities that follow it, up to the next
// entity after them (its SEQEND), which is given back. The polyline's own widths are the
// defaults of its vertices that give none.
C_polyline_widths readVertexWidths(C_group_reader &groups, std::string_view &nextEntity)
{
    C_polyline_widths widths;
    C_segment_widths defaults;
    int code = 0;
    std::string_view value;
    nextEntity = {};
    while (groups.next(code, value)) {
        if (code == 0 && value != "VERTEX") {
            nextEntity = value;
            break;
        }
        if (code == 0)
            widths.segments.push_back(defaults);
        C_segment_widths &read = widths.segments.empty() ? defaults : widths.segments.back();
        if (code == 40)
            read.start = C_group_reader::real(value);
        else if (code == 41)
            read.end = C_group_reader::real(value);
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
    // Many drawings have no polyline; the search is faster than walking their groups.
    if (dxf.find("POLYLINE") == std::string_view::npos)
        return wide;
    C_group_reader groups(dxf);
    std::size_t polylines = 0;
    int code = 0;
    std::string_view value;
    while (groups.next(code, value)) {
        // A polyline ends where the next entity begins, which may be a polyline again.
        while (code == 0 && (value == "LWPOLYLINE" || value == "POLYLINE")) {
            C_polyline_widths widths = value == "POLYLINE" ? readVertexWidths(groups, value)
                                                           : readWidths(groups, value);
            widths.polyline = polylines++;
            if (hasWidth(widths))
                wide.push_back(std::move(widths));
        }
    }
    return wide;
}
