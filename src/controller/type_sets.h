#pragma once

#include "foundation/type_set.h"

// The pick filters of the program: which element type codes picking, window selection and
// snapping may hit.
// typeSetLinesArcs and typeSetTrimCurves hold the same codes but serve different checks.

// Every element kind.
inline constexpr C_type_set typeSetAll{7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 21,
                                       22, 23, 24, 25, 26, 27, 28, 31, 32, 34, 35, 36, 0};
// Every element kind but the filled areas and variable texts (27, 28).
inline constexpr C_type_set typeSetNoPlanes{7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                            21, 22, 23, 24, 25, 26, 31, 32, 34, 35, 36, 0};
inline constexpr C_type_set typeSetGeometryTexts{8,  11, 12, 13, 14, 15, 16, 17, 22,
                                                 23, 24, 26, 28, 31, 32, 34, 35, 36, 0};
inline constexpr C_type_set typeSetHatches{18, 19, 0};
inline constexpr C_type_set typeSetLinesArcs{11, 12, 16, 26, 31, 0};
inline constexpr C_type_set typeSetLinesArcsGroups{11, 12, 15, 16, 26, 31, 0};
// The elements whose points the point inputs snap to.
inline constexpr C_type_set typeSetPointSources{7,  8,  8,  11, 12, 13, 14, 16,
                                                17, 22, 23, 24, 26, 31, 35, 36, 0};
inline constexpr C_type_set typeSetCurvesSplinesTexts{11, 12, 13, 14, 16, 17, 23, 26, 31, 36, 0};
inline constexpr C_type_set typeSetCurvesSplinesTextsConstruction{11, 12, 13, 14, 16, 17,
                                                                  23, 24, 26, 31, 36, 0};
inline constexpr C_type_set typeSetGroupsAreas{15, 18, 19, 21, 25, 27, 0};
inline constexpr C_type_set typeSetTrimCurves{11, 12, 16, 26, 31, 0};
// Lines, tangent lines included.
inline constexpr C_type_set typeSetStraightLines{11, 31, 0};
inline constexpr C_type_set typeSetArcs{12, 16, 26, 0};
inline constexpr C_type_set typeSetEllipses{13, 17, 0};
inline constexpr C_type_set typeSetDimensions{7, 9, 0};
inline constexpr C_type_set typeSetCurves{11, 12, 13, 16, 17, 26, 31, 0};
inline constexpr C_type_set typeSetCurvesTexts{11, 12, 13, 14, 16, 17, 26, 31, 36, 0};
inline constexpr C_type_set typeSetTextsDimensions{7, 14, 36, 0};
inline constexpr C_type_set typeSetTexts{14, 36, 0};
