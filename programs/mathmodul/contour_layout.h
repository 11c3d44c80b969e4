#pragma once

#include "section_properties.h"

#include <string>
#include <vector>

// Whether the contours make one section that their integrals describe: each contour runs round
// once without touching itself and encloses an area, no two contours cross or lie on each
// other, every hole lies in an outer contour, and contours nest alternately (a hole directly in
// an outer contour, an outer contour directly in a hole). `areas` holds each contour's area.
// False, with a sentence for the user in `error`, for the first contour that breaks this; the
// contours are counted from 1 in the order of the file.
bool checkContourLayout(const std::vector<C_contour> &contours, const std::vector<double> &areas,
                        std::string &error);
