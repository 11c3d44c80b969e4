#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A light-weight DXF polyline gives its segments a width: one for all of them (group 43), or a
// start and an end width at each vertex (groups 40 and 41) for the segment that starts there.
// A POLYLINE's vertices are entities of their own, each with its widths (40 and 41); those of
// the POLYLINE itself stand for a vertex that gives none. dxflib hands on only the vertices'
// places and bulges, so the widths are read from the text.

// The widths of the segment that starts at a vertex, at its start and its end.
struct C_segment_widths
{
    double start = 0;
    double end = 0;
};

// A polyline with a width: its place among the polylines of the file (POLYLINE and LWPOLYLINE,
// in the order they stand), and the widths of its segments, the constant or default widths
// where a vertex gives none of its own.
struct C_polyline_widths
{
    std::size_t polyline = 0;
    std::vector<C_segment_widths> segments;
};

// The polylines of the file that have a width, in the file's order.
std::vector<C_polyline_widths> polylineWidths(std::string_view dxf);
