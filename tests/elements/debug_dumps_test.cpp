/*
 * Compares, character by character, what the dump functions print to standard output for numbers,
 * points, elements, groups and lists. Each dump runs inside captured(), which returns the printed
 * text. The group and list test also looks at the lists afterwards, since a dump must not use them
 * up.
 */
#include "elements/debug_dumps.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class DebugDumpsTest : public TempInstallation
{
protected:
    // Google Test allows one capture of standard output at a time, so a dump passed in here must
    // not call captured() itself.
    std::string captured(const std::function<void()> &dump)
    {
        CaptureStdout();
        dump();
        return GetCapturedStdout();
    }
};

TEST_F(DebugDumpsTest, NumbersAndPointsTakeTwelveDigitsWithoutTrailingZeros)
{
    // The dump is kept as a callable so that it prints while the output is captured, not while the
    // table is built.
    struct Case
    {
        std::function<void()> dump;
        const char *text;
    };
    const Case cases[] = {
        {[] { dumpPoint(C_point(1, 0.1)); }, "(1,0.1) "},
        {[] { dumpPointLine(C_point(-2.5, 1e20)); }, "(-2.5,1e+20)\n "},
        {[] { dumpValue(1.0 / 3); }, "(0.333333333333) "},
        {[] { dumpLabelInt("n", -7); }, "\n\n n : -7"},
        {[] { dumpNamedPoint(C_point(3, 4), "P"); }, "\n\nPunkt: P : (3,4) "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(captured(c.dump), c.text);
}

TEST_F(DebugDumpsTest, GeometryByElementType)
{
    struct Case
    {
        std::function<C_geometric *()> make;
        const char *text;
    };
    // The arc around (1, 1) with radius 2 starts at (1 + 2, 1) and ends a quarter turn later at
    // (1, 1 + 2). The half ellipse ends at height 2 * sin(pi), which is 2.449e-16 in doubles
    // rather than 0, so the expected text holds that remainder.
    const Case cases[] = {
        {[] { return new CLINE(C_point(0, 0), C_point(10, 5)); }, "L:(0,0) (10,5) \n"},
        {[] { return new CARC(C_arc_geometry(C_point(1, 1), 2, 0, std::numbers::pi / 2)); },
         "K:(3,1) (1,3) \n"},
        // A full circle ends where it starts.
        {[] { return new CARC(C_point(0, 0), 5.0); }, "K:(5,0) (5,0) \n"},
        {[] { return new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 4, 2, 0, 0, std::numbers::pi)); },
         "a     : (4)\nb     : (2)\nstart : (0)\nspan  : (3.14159265359)\nang   : (0)\n"
         "E:(4,0) (-4,2.44929359829e-16) \n"},
        // Any other type names its code as one raw byte.
        {[] { return new C_point_marker(C_point(1, 1), 0, 1.0, C_string(), 0); },
         " **** Unerwartertes Element:\x08\n"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<C_geometric> element(c.make());
        EXPECT_EQ(captured([&] { dumpGeometry(element.get()); }), c.text);
    }
}

TEST_F(DebugDumpsTest, GroupsAndListsDumpEveryMemberAndStayAsTheyWere)
{
    C_group group;
    auto *first = new CLINE(C_point(0, 0), C_point(1, 0));
    auto *second = new CLINE(C_point(0, 1), C_point(1, 1));
    first->link(&group);
    second->link(&group);
    EXPECT_EQ(captured([&] { dumpNamedGeometry(&group, "g"); }),
              "\n\nGeo: g:G:L:(0,0) (1,0) \nL:(0,1) (1,1) \n");
    EXPECT_EQ(captured([&] { dumpDatabase(&group, "d"); }),
              "\n\n - Datenbank: d -----\nL:(0,0) (1,0) \nL:(0,1) (1,1) \n");

    // The list takes the two lines in the opposite order to the group, so its dump shows that the
    // list's own order counts.
    C_element_list elements;
    elements.append(second);
    elements.append(first);
    EXPECT_EQ(captured([&] { dumpElementList(elements, "e"); }),
              "\n\n ----- Liste: e -----\nL:(0,1) (1,1) \nL:(0,0) (1,0) \n");
    // get() takes out the element it returns: two calls yield both lines in order and leave the
    // list empty, so the dump removed nothing.
    EXPECT_EQ(elements.get(), second);
    EXPECT_EQ(elements.get(), first);
    EXPECT_TRUE(elements.isEmpty());

    C_point a(1, 2), b(3, 4);
    C_point_list points;
    points.append(&a);
    points.append(&b);
    EXPECT_EQ(captured([&] { dumpPointList(points, "p"); }),
              "\n\n -----PunktListe: p -----\n(1,2)\n (3,4)\n ");
    EXPECT_EQ(points.count(), 2);
    points.clear();
}

} // namespace
