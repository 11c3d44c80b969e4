/*
 * Compares each named set of element types with a written-out list of its type codes. One test
 * walks the table of sets and asks for member and non-member codes alike, so a code too many fails
 * as surely as one too few. The other picks out single codes around the 32-bit limit.
 */
#include "controller/type_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct SetCase
{
    const char *name;
    C_type_set set;
    std::vector<int> members;
};

// Some lists differ by little: NoPlanes is All without 27 and 28, LinesArcsGroups adds 15 to
// LinesArcs, and CurvesTexts is CurvesSplinesTexts without 23. LinesArcs and TrimCurves have the
// same members.
const SetCase sets[] = {
    {"All", typeSetAll, {7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 21,
                         22, 23, 24, 25, 26, 27, 28, 31, 32, 34, 35, 36}},
    {"NoPlanes", typeSetNoPlanes, {7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   21, 22, 23, 24, 25, 26, 31, 32, 34, 35, 36}},
    {"GeometryTexts", typeSetGeometryTexts,
     {8, 11, 12, 13, 14, 15, 16, 17, 22, 23, 24, 26, 28, 31, 32, 34, 35, 36}},
    {"Hatches", typeSetHatches, {18, 19}},
    {"LinesArcs", typeSetLinesArcs, {11, 12, 16, 26, 31}},
    {"LinesArcsGroups", typeSetLinesArcsGroups, {11, 12, 15, 16, 26, 31}},
    {"PointSources", typeSetPointSources,
     {7, 8, 11, 12, 13, 14, 16, 17, 22, 23, 24, 26, 31, 35, 36}},
    {"CurvesSplinesTexts", typeSetCurvesSplinesTexts, {11, 12, 13, 14, 16, 17, 23, 26, 31, 36}},
    {"CurvesSplinesTextsConstruction", typeSetCurvesSplinesTextsConstruction,
     {11, 12, 13, 14, 16, 17, 23, 24, 26, 31, 36}},
    {"GroupsAreas", typeSetGroupsAreas, {15, 18, 19, 21, 25, 27}},
    {"TrimCurves", typeSetTrimCurves, {11, 12, 16, 26, 31}},
    {"StraightLines", typeSetStraightLines, {11, 31}},
    {"Arcs", typeSetArcs, {12, 16, 26}},
    {"Ellipses", typeSetEllipses, {13, 17}},
    {"Dimensions", typeSetDimensions, {7, 9}},
    {"Curves", typeSetCurves, {11, 12, 13, 16, 17, 26, 31}},
    {"CurvesTexts", typeSetCurvesTexts, {11, 12, 13, 14, 16, 17, 26, 31, 36}},
    {"TextsDimensions", typeSetTextsDimensions, {7, 14, 36}},
};

TEST(TypeSets, EachSetHoldsExactlyItsElementTypes)
{
    for (const SetCase &c : sets) {
        SCOPED_TRACE(c.name);
        // Codes 0 to 63 reach past the highest listed code, 36, so stray bits above it are found
        // too.
        for (int code = 0; code < 64; ++code) {
            const bool member = std::find(c.members.begin(), c.members.end(), code) !=
                                c.members.end();
            EXPECT_EQ(c.set.contains(code), member) << "type code " << code;
        }
    }
}

TEST(TypeSets, CodesAbove31HaveBitsOfTheirOwn)
{
    // In a 32-bit mask with wrapping shifts 36 would fall on bit 4 (36 - 32) and 33 on bit 1,
    // which is why 4 and 1 are asked for as well.
    EXPECT_TRUE(typeSetAll.contains(36));
    EXPECT_FALSE(typeSetAll.contains(4)) << "a field text does not make code 4 a member";
    EXPECT_FALSE(typeSetAll.contains(33)) << "a coordinate point is no member";
    EXPECT_FALSE(typeSetAll.contains(1));
    EXPECT_TRUE(typeSetStraightLines.contains(31)) << "a tangent line is picked as a line";
}

} // namespace
