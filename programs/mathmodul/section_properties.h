#pragma once

#include "foundation/geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A piece of a contour's edge: a line from `from` to `to`, or an arc about `centre` from the
// angle `start` over `span` (radians, negative: clockwise); a span of 2 pi or more is a full
// circle.
struct C_edge_piece
{
    bool arc = false;
    C_point from;
    C_point to;
    C_point centre;
    double radius = 0.0;
    double start = 0.0;
    double span = 0.0;

    C_point startPoint() const;
    C_point endPoint() const;
    // The sweep the arc really covers: a full circle once round in its own sense.
    double sweep() const;
    // The point at the fraction (0 to 1) of the way along the piece.
    C_point at(double fraction) const;
};

// A closed contour: material, or a hole ("CONTOUR_-") that takes its area away.
struct C_contour
{
    bool hole = false;
    std::vector<C_edge_piece> pieces;
};

// What "~Modul_in.math" holds: the contours and the last reference line, all in the file's
// coordinates, which are the drawing's moved by `shift`.
struct C_section_file
{
    std::vector<C_contour> contours;
    std::optional<std::pair<C_point, C_point>> reference;
    C_point shift;
};

// Reads the contour file. False, with a sentence for the user in `error`, for a file that is
// not one: a line out of place, a number that is not finite or beyond 1e12, an arc without
// radius or of span 0, a contour that is not closed. The sentences are German in plain ASCII,
// one line each, for the program to show.
bool readSectionFile(std::string_view text, C_section_file &file, std::string &error);

// The section's properties, positions in the drawing's coordinates (the shift taken off),
// moments about axes through the centroid parallel to x and y; Ix = integral of y^2 dA.
struct C_section_properties
{
    double area = 0.0;
    double perimeter = 0.0;
    C_point centroid;
    double ix = 0.0;
    double iy = 0.0;
    double ixy = 0.0;
    // The principal moments, I1 >= I2; the axis of I1 lies at angle1 (radians, in
    // (-pi/2, pi/2]) from x, the one of I2 at right angles to it.
    double i1 = 0.0;
    double i2 = 0.0;
    double angle1 = 0.0;
    // Section moduli: the moment divided by the distance of the farthest point of the edge
    // from its axis.
    double wx = 0.0;
    double wy = 0.0;
    double w1 = 0.0;
    double w2 = 0.0;
    // About the reference line, when there is one: the moment and the centroid's distance.
    bool hasReference = false;
    double iReference = 0.0;
    double referenceDistance = 0.0;
};

// The properties of the section, exact over lines and arcs. False, with a sentence in `error`,
// when the contours do not make one section (see checkContourLayout), the material has no area
// or the reference line no length.
bool computeSection(const C_section_file &file, C_section_properties &properties,
                    std::string &error);

// The texts the result lines begin with, taken from the message catalogue by the caller.
struct C_result_labels
{
    std::string centroid;
    std::string area;
    std::string perimeter;
    std::string moment;
    std::string modulus;
};

// The lines of "~Modul_out.math" for the task letter (see mathmodul.cpp). False, with a
// sentence in `error`, for an unknown task or the task "r" without a reference line.
bool writeResultLines(char task, const C_section_properties &properties,
                      const C_result_labels &labels, std::string &lines, std::string &error);
