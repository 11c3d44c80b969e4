/*
 * Checks the reading of contour files and the section values computed from them against figures
 * worked out by hand. Small helpers write edges and contours as text, contourFile wraps them into
 * a whole file, readSectionFile turns that into a C_section_file, and computeSection derives the
 * properties from it. Computing is tried only after reading has succeeded, so the refusal tests
 * keep texts that cannot be read apart from contours that can be read but give no section. The
 * last test counts the lines written for a task letter.
 */
#include "section_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Seventeen significant digits bring a double back unchanged when it is read, so the end of one
// edge and the equal start of the next stay equal and the contour does not open through rounding
// in the text.
std::string edgeLine(double x1, double y1, double x2, double y2)
{
    char text[200];
    std::snprintf(text, sizeof text, "L %.17g %.17g %.17g %.17g\n", x1, y1, x2, y2);
    return text;
}

// The angles are in radians and the span has a sign: positive runs counter-clockwise, negative
// clockwise. A span beyond a full turn, such as the 7 used below, stands for one full circle. A
// number takes at most 24 characters here, so the line stays under 130 of the 200.
std::string edgeArc(double cx, double cy, double r, double start, double span)
{
    char text[200];
    std::snprintf(text, sizeof text, "A %.17g %.17g %.17g %.17g %.17g\n", cx, cy, r, start, span);
    return text;
}

// The closed polygon through the corners, in their order.
std::string polygon(const std::vector<C_point> &corners)
{
    std::string text;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo leads the last corner back to the first: of four corners, i = 3 ends at
        // corner 0. Without it the contour would stay open and be refused.
        const C_point &to = corners[(i + 1) % corners.size()];
        text += edgeLine(corners[i].x, corners[i].y, to.x, to.y);
    }
    return text;
}

std::string contourFile(const std::string &body, const char *shift = "0 0")
{
    return "{\n" + body + "B 0 0\nS 0 0\nZ " + shift + "\n}\n";
}

// Hand values of a section: the moments about its centroid axes, the moduli by the farthest
// fibre.
struct C_hand_values
{
    const char *name;
    std::string file;
    double area;
    // The edges of holes count too: the ring has 60 pi outside and 40 pi inside.
    double perimeter;
    // Given after the shift has been taken off.
    C_point centroid;
    double ix;
    double iy;
    // The integral of x times y about the centroid, sign included. It is negative where the area
    // lies mainly upper left and lower right, as in the L section.
    double ixy;
    // ix divided by the largest distance from the centroid in y; wy divides iy by the largest
    // distance in x.
    double wx;
    double wy;
};

// A rectangle's moment about its own centroid axis, b wide along the axis and h across it.
double rectangleMoment(double b, double h)
{
    // The size across the axis enters cubed, so the order of the arguments matters: (100, 50)
    // gives about 1.04e6, (50, 100) about 4.17e6.
    return b * h * h * h / 12.0;
}

std::vector<C_hand_values> handValues()
{
    using std::numbers::pi;
    std::vector<C_hand_values> cases;
    {
        // 100 x 50, its edge clockwise, written shifted by (5, -2).
        const double ix = rectangleMoment(100, 50);
        const double iy = rectangleMoment(50, 100);
        cases.push_back({"rectangle",
                         contourFile("CONTOUR_+\n" +
                                         polygon({{15, 18}, {15, 68}, {115, 68}, {115, 18}}),
                                     "5 -2"),
                         5000, 300, {60, 45}, ix, iy, 0, ix / 25, iy / 50});
    }
    {
        // Outer radius 30 in two arcs counter-clockwise, the hole of radius 20 in two arcs
        // clockwise, no arc starting where a fibre lies farthest.
        const double i = pi / 4 * (std::pow(30, 4) - std::pow(20, 4));
        // The outer arcs end at the angles 0.3 and 0.3 + pi, where x is only 28.66 from the
        // centre. A farthest fibre taken from end points alone would therefore miss the 30 that
        // the moduli divide by.
        cases.push_back(
            {"ring",
             contourFile("CONTOUR_+\n" + edgeArc(40, 40, 30, 0.3, pi) +
                         edgeArc(40, 40, 30, 0.3 + pi, pi) + "CONTOUR_-\n" +
                         edgeArc(40, 40, 20, 1.0, -pi) + edgeArc(40, 40, 20, 1.0 - pi, -pi)),
             500 * pi, 100 * pi, {40, 40}, i, i, 0, i / 30, i / 30});
    }
    {
        // A leg 10 x 100 standing at x 0..10 and a leg 50 x 10 lying at x 10..60: centroid
        // (15, 35).
        const double ix = rectangleMoment(10, 100) + 1000 * 15 * 15 + rectangleMoment(50, 10) +
                          500 * 30 * 30;
        // Each leg gives its own moment plus its area times the squared distance of its centre. In
        // x the centres are at 5 and 35, so 10 and 20 away from 15.
        const double iy = rectangleMoment(100, 10) + 1000 * 10 * 10 + rectangleMoment(10, 50) +
                          500 * 20 * 20;
        // An upright rectangle has no product moment about its own centre, so only the distance
        // terms remain: -150000 - 300000 = -450000.
        const double ixy = 1000 * (5 - 15) * (50 - 35) + 500 * (35 - 15) * (5 - 35);
        // The farthest fibres are the top at 100 - 35 = 65 and the right end at 60 - 15 = 45.
        cases.push_back({"L section",
                         contourFile("CONTOUR_+\n" + polygon({{0, 0},
                                                              {60, 0},
                                                              {60, 10},
                                                              {10, 10},
                                                              {10, 100},
                                                              {0, 100}})),
                         1500, 320, {15, 35}, ix, iy, ixy, ix / 65, iy / 45});
    }
    {
        // A flange 80 x 10 on top of a web 10 x 90.
        const double yc = (800 * 95 + 900 * 45) / 1700.0;
        const double ix = rectangleMoment(80, 10) + 800 * (95 - yc) * (95 - yc) +
                          rectangleMoment(10, 90) + 900 * (45 - yc) * (45 - yc);
        // Flange and web are both centred on x = 40, so no distance term is needed here.
        const double iy = rectangleMoment(10, 80) + rectangleMoment(90, 10);
        // yc is about 68.5, so the foot of the web at y = 0 is farther away than the top at about
        // 31.5. That is why wx divides by yc.
        cases.push_back({"T section",
                         contourFile("CONTOUR_+\n" + polygon({{0, 90},
                                                              {35, 90},
                                                              {35, 0},
                                                              {45, 0},
                                                              {45, 90},
                                                              {80, 90},
                                                              {80, 100},
                                                              {0, 100}})),
                         1700, 360, {40, yc}, ix, iy, 0, ix / yc, iy / 40});
    }
    {
        // 200 x 100 with two holes of radius 10, written as full circles, 50 either side of
        // the middle.
        const double hole = pi * std::pow(10, 4) / 4;
        // Both holes are centred at half height, so only their own moments come off here; iy also
        // loses their area times 50 squared.
        const double ix = rectangleMoment(200, 100) - 2 * hole;
        const double iy = rectangleMoment(100, 200) - 2 * (hole + 100 * pi * 50 * 50);
        cases.push_back({"plate with holes",
                         contourFile("CONTOUR_+\n" +
                                     polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}) +
                                     "CONTOUR_-\n" + edgeArc(50, 50, 10, 0, 7.0) + "CONTOUR_-\n" +
                                     edgeArc(150, 50, 10, 2.0, 7.0)),
                         20000 - 200 * pi, 600 + 40 * pi, {100, 50}, ix, iy, 0, ix / 50,
                         iy / 100});
    }
    {
        // A quarter disc of radius 30: centroid 4r / 3pi from both straight edges; the farthest
        // fibre is the arc's end on the other axis.
        const double r = 30;
        const double area = pi * r * r / 4;
        const double c = 4 * r / (3 * pi);
        const double i = std::pow(r, 4) * (pi / 16 - 4 / (9 * pi));
        // The product moment about the corner of the disc is r^4 / 8. Moving it to the centroid
        // takes off the area times c * c, which leaves about -13300.
        const double ixy = std::pow(r, 4) / 8 - area * c * c;
        // c is about 12.7, so the straight edges are that far from the centroid while the end of
        // the arc is r - c, about 17.3, away.
        cases.push_back({"quarter disc",
                         contourFile("CONTOUR_+\n" + edgeLine(0, 0, 30, 0) +
                                     edgeArc(0, 0, 30, 0, pi / 2) + edgeLine(0, 30, 0, 0)),
                         area, 60 + 15 * pi, {c, c}, i, i, ixy, i / (r - c), i / (r - c)});
    }
    return cases;
}

void expectClose(double actual, double expected, double size, const char *what)
{
    // The tolerance is relative to the expected value, but never smaller than 1e-9 of size. Pass 0
    // as size for values that are far from zero; an expected 0 needs a real size, or only an exact
    // match would pass.
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(std::fabs(expected), size)) << what;
}

TEST(SectionPropertiesTest, MatchHandValuesOfCommonSections)
{
    for (const C_hand_values &c : handValues()) {
        SCOPED_TRACE(c.name);
        C_section_file file;
        C_section_properties p;
        std::string error;
        // A failed ASSERT ends the whole test, so the later sections are not tried; the trace
        // above names the one that failed.
        ASSERT_TRUE(readSectionFile(c.file, file, error)) << error;
        ASSERT_TRUE(computeSection(file, p, error)) << error;
        const double moments = c.ix + c.iy;
        expectClose(p.area, c.area, 0, "area");
        expectClose(p.perimeter, c.perimeter, 0, "perimeter");
        expectClose(p.centroid.x, c.centroid.x, 1, "xs");
        expectClose(p.centroid.y, c.centroid.y, 1, "ys");
        expectClose(p.ix, c.ix, 0, "Ix");
        expectClose(p.iy, c.iy, 0, "Iy");
        // The expected value is 0 for symmetric sections, so the sum of the moments sets the scale
        // of the tolerance.
        expectClose(p.ixy, c.ixy, moments, "Ixy");
        // A symmetric section's product moment is shown as 0, never as a rounding's -0.
        if (c.ixy == 0) {
            EXPECT_EQ(p.ixy, 0.0);
        }
        expectClose(p.wx, c.wx, 0, "Wx");
        expectClose(p.wy, c.wy, 0, "Wy");
        // The principal moments keep the sum and lie on the axes where the product vanishes.
        expectClose(p.i1 + p.i2, moments, 0, "I1 + I2");
        // The moment about the axis in the direction of angle1 is worked out from the hand values,
        // not from p, so a wrong angle shows even if i1 itself is right. For the ring each
        // direction passes, as ix equals iy and ixy is 0.
        const C_point u(std::cos(p.angle1), std::sin(p.angle1));
        const double along = c.ix * u.x * u.x + c.iy * u.y * u.y - 2 * c.ixy * u.x * u.y;
        expectClose(along, p.i1, 0, "I1 on its axis");
        EXPECT_FALSE(p.hasReference);
    }
}

// A bar 100 x 20 turned by 30 degrees: its principal moments are the bar's own, the larger one
// about the axis across the bar, at -60 degrees; its moduli divide by half the length and half
// the thickness.
TEST(SectionPropertiesTest, FindsThePrincipalAxesOfATurnedBar)
{
    using std::numbers::pi;
    // The two sides are (86.6, 50) and (-10, 17.3). They are perpendicular, and their sum is the
    // corner opposite the origin.
    const C_point along(100 * std::cos(pi / 6), 100 * std::sin(pi / 6));
    const C_point across(-20 * std::sin(pi / 6), 20 * std::cos(pi / 6));
    C_section_file file;
    C_section_properties p;
    std::string error;
    ASSERT_TRUE(readSectionFile(
        contourFile("CONTOUR_+\n" + polygon({{0, 0}, along, along + across, across})), file,
        error));
    ASSERT_TRUE(computeSection(file, p, error)) << error;
    expectClose(p.i1, rectangleMoment(20, 100), 0, "I1");
    expectClose(p.i2, rectangleMoment(100, 20), 0, "I2");
    // -60 and 120 degrees are the same axis; this also fixes which of the two is reported.
    expectClose(p.angle1, -pi / 3, 1, "angle");
    expectClose(p.w1, rectangleMoment(20, 100) / 50, 0, "W1");
    expectClose(p.w2, rectangleMoment(100, 20) / 10, 0, "W2");
}

// The moment about the reference line is the centroid's moment parallel to it and the area
// times the square of their distance; the reference marked last counts.
TEST(SectionPropertiesTest, MomentAboutTheReferenceLine)
{
    const std::string rectangle = "CONTOUR_+\n" + polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    struct Case
    {
        const char *references;
        double distance;
        double moment;
    };
    // The centroid is at (50, 25). The line y = -10 is 35 away from it. In the second case the
    // line x = 120 replaces the first one and is 70 away; it runs upright, so the parallel moment
    // takes 50 along the axis and 100 across. Both lines lie outside the section, and the distance
    // is expected positive on either side.
    const Case cases[] = {
        {"REFERENCE\nR 0 -10 100 -10\n", 35, rectangleMoment(100, 50) + 5000 * 35 * 35},
        {"REFERENCE\nR 0 -10 100 -10\nREFERENCE\nR 120 0 120 50\n", 70,
         rectangleMoment(50, 100) + 5000 * 70 * 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.references);
        C_section_file file;
        C_section_properties p;
        std::string error;
        ASSERT_TRUE(readSectionFile(contourFile(rectangle + c.references), file, error)) << error;
        ASSERT_TRUE(computeSection(file, p, error)) << error;
        EXPECT_TRUE(p.hasReference);
        expectClose(p.referenceDistance, c.distance, 0, "distance");
        expectClose(p.iReference, c.moment, 0, "Ir");
    }
}

TEST(SectionPropertiesTest, RefusesFilesThatHoldNoSection)
{
    const std::string square = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Among these are a missing opening or closing brace, a contour that does not close or has no
    // edges, edges without a heading, a surplus number, and lines that do not belong to their
    // block. nan needs a case of its own because comparisons with it are false, so a plain range
    // check can let it through. The radius 1e300 is finite, but its square overflows a double.
    const std::string bad[] = {
        "",
        "CONTOUR_+\n" + square + "}\n",
        contourFile(""),
        contourFile("REFERENCE\nR 0 0 10 0\n"),
        "{\nCONTOUR_+\n" + square,
        contourFile("CONTOUR_+\n" + edgeLine(0, 0, 10, 0) + edgeLine(10, 0, 10, 10)),
        contourFile("CONTOUR_+\n"),
        contourFile(square),
        contourFile("CONTOUR_+\nL 0 0 10 0 5\n"),
        contourFile("CONTOUR_+\nL 0 0 nan 0\nL nan 0 0 0\n"),
        contourFile("CONTOUR_+\nL 0 0 inf 0\nL inf 0 0 0\n"),
        contourFile("CONTOUR_+\nA 0 0 1e300 0 7\n"),
        contourFile("CONTOUR_+\nA 0 0 0 0 7\n"),
        contourFile("CONTOUR_+\nA 0 0 5,5 0 7\n"),
        contourFile("CONTOUR_+\n" + square + "R 0 0 10 0\n"),
        contourFile("CONTOUR_+\n" + square + "REFERENCE\nL 0 0 10 0\n"),
        contourFile("CONTOUR_+\n" + square + "X 1 2\n"),
        contourFile("CONTOUR_+\n" + square + "REFERENCE\n"),
    };
    for (const std::string &text : bad) {
        C_section_file file;
        std::string error;
        EXPECT_FALSE(readSectionFile(text, file, error)) << text;
        EXPECT_NE(error, "") << text;
    }
    // Read, but without anything to compute.
    const std::string empty[] = {
        contourFile("CONTOUR_+\n" + square + "CONTOUR_-\n" + square),
        contourFile("CONTOUR_+\n" + edgeLine(0, 0, 10, 0) + edgeLine(10, 0, 0, 0)),
        contourFile("CONTOUR_+\n" + square + "REFERENCE\nR 3 3 3 3\n"),
    };
    for (const std::string &text : empty) {
        C_section_file file;
        C_section_properties p;
        std::string error;
        ASSERT_TRUE(readSectionFile(text, file, error)) << text << error;
        EXPECT_FALSE(computeSection(file, p, error)) << text;
        EXPECT_NE(error, "") << text;
    }
}

// The corners run counter-clockwise if x0 < x1 and y0 < y1. The sides may differ in length: (0, 4,
// 10, 6) is a flat bar.
std::string square(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Each refused file names its true cause: what is wrong with which contour.
TEST(SectionPropertiesTest, RefusesContoursThatDoNotMakeOneSectionWithTheirCause)
{
    using std::numbers::pi;
    struct Case
    {
        std::string body;
        const char *reason;
    };
    // Contours are numbered from 1 in file order. In the crossed bars no corner of one lies inside
    // the other, so only the crossing of edges gives them away. The bow tie has a signed area of
    // 0, yet its crossing at (5, 5) is the cause to name. In the arc case the line from (0, 10)
    // cuts the arc again near (4.5, 7.2), besides the end point they share; that hole also crosses
    // contour 1, but its own fault is expected first. Equal contours lie on each other only if
    // both are outer ones; an equal hole uses up the area.
    const Case cases[] = {
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + square(20, 0, 25, 5),
         "Kontur 2 (Loch) liegt ausserhalb jeder Aussenkontur"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_+\n" + square(5, 0, 15, 10),
         "Kontur 1 (Aussenkontur) und Kontur 2 (Aussenkontur) ueberschneiden sich"},
        {"CONTOUR_+\n" + square(0, 4, 10, 6) + "CONTOUR_+\n" + square(4, 0, 6, 10),
         "Kontur 1 (Aussenkontur) und Kontur 2 (Aussenkontur) ueberschneiden sich"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + edgeArc(10, 5, 2, 0, 7),
         "Kontur 1 (Aussenkontur) und Kontur 2 (Loch) ueberschneiden sich"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_+\n" + square(2, 2, 5, 5),
         "Kontur 2 (Aussenkontur) liegt in Kontur 1 (Aussenkontur)"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_+\n" + square(0, 0, 10, 10),
         "Kontur 1 (Aussenkontur) und Kontur 2 (Aussenkontur) liegen aufeinander"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + square(2, 2, 8, 8) +
             "CONTOUR_-\n" + square(3, 3, 5, 5),
         "Kontur 3 (Loch) liegt in Kontur 2 (Loch)"},
        {"CONTOUR_-\n" + square(0, 0, 10, 10),
         "Kontur 1 (Loch) liegt ausserhalb jeder Aussenkontur"},
        {"CONTOUR_+\n" + polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}}),
         "Kontur 1 (Aussenkontur) schneidet oder beruehrt sich selbst"},
        {"CONTOUR_+\n" + edgeArc(0, 0, 5, 0, 7) + "CONTOUR_+\n" + square(20, 0, 30, 10) +
             "CONTOUR_-\n" + edgeArc(0, 5, 5, -pi / 2, pi) + edgeLine(0, 10, 8, 5) +
             edgeLine(8, 5, 0, 0),
         "Kontur 3 (Loch) schneidet oder beruehrt sich selbst"},
        {"CONTOUR_+\n" + edgeLine(0, 0, 10, 0) + edgeLine(10, 0, 0, 0),
         "Kontur 1 (Aussenkontur) laeuft auf sich selbst zurueck"},
        {"CONTOUR_+\n" + edgeLine(0, 0, 10, 0) + edgeLine(10, 0, 5, 0) + edgeLine(5, 0, 5, 5) +
             edgeLine(5, 5, 0, 0),
         "Kontur 1 (Aussenkontur) laeuft auf sich selbst zurueck"},
        {"CONTOUR_+\n" + edgeArc(0, 0, 5, 0, pi) + edgeArc(0, 0, 5, pi, -pi),
         "Kontur 1 (Aussenkontur) laeuft auf sich selbst zurueck"},
        {"CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + square(0, 0, 10, 10),
         "die Loecher nehmen die ganze Flaeche der Aussenkonturen ein"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        C_section_file file;
        C_section_properties p;
        std::string error;
        ASSERT_TRUE(readSectionFile(contourFile(c.body), file, error)) << error;
        EXPECT_FALSE(computeSection(file, p, error));
        // Only the beginning is compared, so a message may go on with further details after the
        // cause.
        EXPECT_EQ(error.substr(0, std::string(c.reason).size()), c.reason) << error;
    }
    C_section_file file;
    std::string error;
    EXPECT_FALSE(
        readSectionFile(contourFile("CONTOUR_+\n" + edgeArc(0, 0, 5, 1, 0)), file, error));
    EXPECT_EQ(error, "Zeile 3 der Konturdatei: ein Bogen mit dem Oeffnungswinkel 0");
}

// Contours may touch, share an edge and nest alternately: the sum of their areas is the
// section's.
TEST(SectionPropertiesTest, TakesContoursThatTouchOrNestAlternately)
{
    using std::numbers::pi;
    struct Case
    {
        const char *name;
        std::string body;
        double area;
    };
    // Half the angle each lens arc covers: the circles of radius 20 have their centres 12 from the
    // common chord, so the cosine is 12 / 20 and half the chord is 16.
    const double lensHalf = std::acos(12.0 / 20.0);
    // The marker, not the direction of the edges, decides what a contour adds: the clockwise
    // circle under CONTOUR_+ still gives 400 pi. The island gives 100 - 36 + 4 = 68. Each half of
    // the lens is a sector of 400 * lensHalf less a triangle of 12 * 16. The slot is a 60 x 20
    // rectangle with two half discs of radius 10.
    const Case cases[] = {
        {"squares side by side",
         "CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_+\n" + square(10, 0, 20, 10), 200},
        {"squares at a corner",
         "CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_+\n" + square(10, 10, 20, 20), 200},
        {"hole on the edge",
         "CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + square(0, 0, 5, 5), 75},
        {"hole touching the edge",
         "CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + edgeArc(5, 2, 2, 0, 7),
         100 - 4 * pi},
        {"island in a hole",
         "CONTOUR_+\n" + square(0, 0, 10, 10) + "CONTOUR_-\n" + square(2, 2, 8, 8) +
             "CONTOUR_+\n" + square(3, 3, 5, 5),
         68},
        {"circle clockwise", "CONTOUR_+\n" + edgeArc(0, 0, 20, 1, -7), 400 * pi},
        {"half disc", "CONTOUR_+\n" + edgeLine(-20, 0, 20, 0) + edgeArc(0, 0, 20, 0, pi),
         200 * pi},
        {"lens",
         "CONTOUR_+\n" + edgeArc(0, -12, 20, pi / 2 - lensHalf, 2 * lensHalf) +
             edgeArc(0, 12, 20, -pi / 2 - lensHalf, 2 * lensHalf),
         2 * (400 * lensHalf - 12 * 16)},
        {"slot",
         "CONTOUR_+\n" + edgeLine(-25, -17, 35, -17) + edgeArc(35, -7, 10, -pi / 2, pi) +
             edgeLine(35, 3, -25, 3) + edgeArc(-25, -7, 10, pi / 2, pi),
         1200 + 100 * pi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_section_file file;
        C_section_properties p;
        std::string error;
        ASSERT_TRUE(readSectionFile(contourFile(c.body), file, error)) << error;
        ASSERT_TRUE(computeSection(file, p, error)) << error;
        expectClose(p.area, c.area, 0, "area");
    }
}

TEST(SectionPropertiesTest, EachTaskWritesItsLines)
{
    C_section_properties p;
    p.area = 2;
    p.hasReference = false;
    const C_result_labels labels{"Schwerpunkt", "Flaeche", "Umfang", "Traegheitsmoment",
                                 "Widerstandsmoment"};
    struct Case
    {
        char task;
        int lines;
    };
    // The 11 lines of 'a' are fewer than the 15 of the other six tasks together, so its count has
    // to be kept separately.
    const Case cases[] = {{'f', 2}, {'s', 3}, {'b', 3}, {'g', 3}, {'l', 2}, {'w', 2}, {'a', 11}};
    for (const Case &c : cases) {
        // Fresh for each task, so the count cannot include lines of the task before.
        std::string lines;
        std::string error;
        ASSERT_TRUE(writeResultLines(c.task, p, labels, lines, error)) << c.task;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.lines) << c.task;
    }
    std::string lines;
    std::string error;
    // 'r' depends on the section having a reference and succeeds once the flag is set below; 'x'
    // is no task at all.
    EXPECT_FALSE(writeResultLines('r', p, labels, lines, error));
    EXPECT_FALSE(writeResultLines('x', p, labels, lines, error));
    p.hasReference = true;
    EXPECT_TRUE(writeResultLines('r', p, labels, lines, error));
}

} // namespace
