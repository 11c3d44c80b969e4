#include "dimension/dimension.h"
#include "database/group.h"
#include "database/old_nc_dimensions.h"
#include "dimension/dimension_classes.h"

#include "elements/line.h"
#include "settings/settings.h"
#include "support/fit_table_files.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

C_matrix translation(C_point t)
{
    return C_matrix().setTranslation(t);
}

C_matrix rotation(double a)
{
    return C_matrix().setRotation(a);
}

C_matrix mirrorLine(C_point a, C_point b)
{
    return C_matrix().setMirrorLine(a, b);
}

// An aligned dimension from (0, 0) to (40, 0), its line 10 above, the text at 0.3.
C_dim_record plain()
{
    C_dim_record r;
    r.p2 = {40, 0};
    r.lld = 10;
    r.pct = 0.3;
    return r;
}

// The arc length of the quarter circle about the origin from (10, 0) to (0, 10), its line at 12.
C_dim_record quarterArcLength()
{
    C_dim_record r;
    r.hv = 0x10;
    r.p1 = {10, 0};
    r.p2 = {0, 10};
    r.lld = 12;
    return r;
}

class DimensionTransformTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "1198\tOHNE BEZUG\n1199\tMASSSTAB\n");
    }
    static CDIMENSION made(const C_dim_record &r)
    {
        CDIMENSION d(r);
        d.updateValueText();
        return d;
    }

    C_scripted_shell shell;
};

// What each kind of matrix does to a plain linear dimension.
TEST_F(DimensionTransformTest, PlainLinearDimensionUnderEachKindOfMatrix)
{
    struct Case
    {
        const char *name;
        C_matrix m;
        int rotate;
        C_point p1, p2;
        double angle, lld, pct;
    };
    const Case cases[] = {
        {"translation", translation({5, 7}), 1, {5, 7}, {45, 7}, 0, 10, 0.3},
        {"rotation, setting off", rotation(pi / 2), 0, {0, 0}, {0, 40}, 0, 10, 0.3},
        {"rotation, setting on", rotation(pi / 2), 1, {0, 0}, {0, 40}, pi / 2, 10, 0.3},
        {"mirror taking the text across", mirrorLine({0, 0}, {1, 0}), 1, {0, 0}, {40, 0}, 0, -10,
         0.3},
        {"mirror keeping the text's side", mirrorLine({20, 0}, {20, 1}), 1, {0, 0}, {40, 0}, 0, 10,
         0.7},
    };
    for (const Case &c : cases) {
        settings().setRotateDimensions(c.rotate);
        CDIMENSION d = made(plain());
        d.transform(c.m);
        const C_dim_record &r = d.getRecord();
        expectNear(r.p1, c.p1, std::string(c.name) + ": p1");
        expectNear(r.p2, c.p2, std::string(c.name) + ": p2");
        EXPECT_NEAR(r.angle, c.angle, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(r.lld, c.lld) << c.name;
        EXPECT_NEAR(r.pct, c.pct, 1e-9) << c.name;
        EXPECT_STREQ(r.text.c_str(), "40") << c.name;
    }
}

// An aligned dimension, with its value or with a typed text, turns with every matrix, a mirror
// image included: its line's ends and its text point are the images of the old ones, and the
// value stays. With the setting off, a horizontal dimension keeps its direction and measures the
// image anew, unless its image stands across it and would read 0: then it turns with the part.
TEST_F(DimensionTransformTest, AlignedDimensionsTurnWithEveryMatrix)
{
    struct Case
    {
        const char *name;
        int type, hv;
        C_matrix m;
        double value;
        bool image; // the line and the text are the images of the old ones
    };
    const Case cases[] = {
        {"aligned, mirrored about a vertical", 0, 0x20, mirrorLine({50, 0}, {50, 1}), 40, true},
        {"aligned, mirrored about a slanted", 0, 0x20, mirrorLine({0, 0}, {1, 2}), 40, true},
        {"aligned, turned", 0, 0x20, C_matrix().setRotationAbout({5, 5}, pi / 3), 40, true},
        {"typed text, mirrored about a slanted", 8, 0x20, mirrorLine({0, 0}, {2, 1}), 40, true},
        {"horizontal, turned by 60 degrees", 0, 0x01, rotation(pi / 3), 20, false},
        {"horizontal, turned by 90 degrees", 0, 0x01, rotation(pi / 2), 40, true},
        {"horizontal, turned by 90 degrees about a point", 0, 0x01,
         C_matrix().setRotationAbout({140, 110}, -pi / 2), 40, true},
        {"horizontal, mirrored about a diagonal", 0, 0x01, mirrorLine({3, 3}, {4, 4}), 40, true},
        {"typed text, horizontal, turned by 90 degrees", 8, 0x01, rotation(pi / 2), 40, true},
    };
    settings().setRotateDimensions(0);
    for (const Case &c : cases) {
        C_dim_record r = plain();
        r.type = static_cast<uint8_t>(c.type);
        r.hv = static_cast<int8_t>(c.hv);
        r.angle = 0;
        CDIMENSION d = made(r);
        C_point atPct;
        d.getPointAtPct(atPct);
        const C_point ends[] = {c.m.transform(d.getLinePoint(1)), c.m.transform(d.getLinePoint(2))};
        d.transform(c.m);
        EXPECT_NEAR(d.measure(0), c.value, 1e-9) << c.name;
        if (c.type == 0) {
            EXPECT_EQ(d.getRecord().text.c_str(), std::to_string(int(c.value))) << c.name;
        }
        if (!c.image)
            continue;
        const C_point l1 = d.getLinePoint(1), l2 = d.getLinePoint(2);
        EXPECT_NEAR(std::min(l1.distance(ends[0]) + l2.distance(ends[1]),
                             l1.distance(ends[1]) + l2.distance(ends[0])),
                    0.0, 1e-9)
            << c.name;
        C_point after;
        d.getPointAtPct(after);
        expectNear(after, c.m.transform(atPct), std::string(c.name) + ": text point");
    }
}

// A vertical dimension that a drawing brings with its points across its direction and a text
// position of -2e14 (where a turn once left it) measures again when turned back, its text on
// its line.
TEST_F(DimensionTransformTest, ATextPositionBeyondTheDrawingComesBackToTheLine)
{
    settings().setRotateDimensions(0);
    C_dim_record r = plain();
    r.hv = 0x02;
    r.angle = pi / 2;
    r.p1 = {180, 170};
    r.p2 = {100, 170};
    r.pct = -2.14e14;
    CDIMENSION d = made(r);
    d.transform(C_matrix().setRotationAbout({140, 110}, -pi / 2));
    EXPECT_NEAR(d.measure(0), 80, 1e-9);
    EXPECT_NEAR(d.getRecord().pct, 0.5, 1e-9);
    C_point text;
    d.getTextPoint(text);
    EXPECT_TRUE(isWithinDrawingRange(text));
}

TEST_F(DimensionTransformTest, ScalingScalesTheLineAndTextDistancesAndTheHeightOnRequest)
{
    for (const int scaleSwitch : {0, 1}) {
        settings().setScaleDimensions(static_cast<uint8_t>(scaleSwitch));
        CDIMENSION d = made(plain());
        d.transform2(C_matrix().setScale(2, 2), 2.0);
        const C_dim_record &r = d.getRecord();
        expectNear(r.p2, {80, 0}, "p2");
        EXPECT_DOUBLE_EQ(r.lld, 20);
        EXPECT_DOUBLE_EQ(r.dtd, 2);
        EXPECT_FLOAT_EQ(r.height, scaleSwitch ? 5.0f : 2.5f);
        EXPECT_STREQ(r.text.c_str(), "80");
    }
}

// A move changes nothing but the places of every kind.
TEST_F(DimensionTransformTest, MovedDimensionOfEachKindKeepsItsLayoutAndText)
{
    struct Case
    {
        const char *name;
        int type;
        int hv;
        C_point p1, p2;
    };
    const Case cases[] = {
        {"linear", 0, 0x00, {0, 0}, {40, 0}},       {"arc length", 0, 0x10, {10, 0}, {0, 10}},
        {"angle", 1, 0x00, {10, 0}, {0, 10}},       {"radius", 2, 0x00, {0, 0}, {5, 0}},
        {"diameter", 4, 0x00, {-5, 0}, {5, 0}},     {"three-point line", 8, 0x00, {0, 0}, {40, 0}},
        {"three-point angle", 16, 0x00, {10, 0}, {0, 10}}, {"coordinate", 64, 0x00, {5, 5}, {15, 5}},
    };
    for (const Case &c : cases) {
        C_dim_record r;
        r.type = static_cast<uint8_t>(c.type);
        r.hv = static_cast<int8_t>(c.hv);
        r.p1 = c.p1;
        r.p2 = c.p2;
        r.lld = 12;
        r.dtd = 1.5;
        r.pct = 0.3;
        CDIMENSION d = made(r);
        const C_dim_record before = d.getRecord();
        d.transform(translation({3, 4}));
        const C_dim_record &after = d.getRecord();
        expectNear(after.p1, c.p1 + C_point(3, 4), std::string(c.name) + ": p1");
        expectNear(after.p2, c.p2 + C_point(3, 4), std::string(c.name) + ": p2");
        EXPECT_NEAR(after.lld, before.lld, 1e-9) << c.name;
        EXPECT_NEAR(after.dtd, before.dtd, 1e-9) << c.name;
        EXPECT_NEAR(after.pct, before.pct, 1e-9) << c.name;
        EXPECT_NEAR(after.angle, before.angle, 1e-9) << c.name;
        EXPECT_STREQ(after.text.c_str(), before.text.c_str()) << c.name;
    }
}

// Unless dimensions turn with the drawing, a diameter keeps the direction of its line.
TEST_F(DimensionTransformTest, TurnedDiameterKeepsItsDirectionUnlessSetToTurn)
{
    for (const int rotate : {0, 1}) {
        settings().setRotateDimensions(rotate);
        C_dim_record r;
        r.type = 4;
        r.p1 = {-5, 0};
        r.p2 = {5, 0};
        r.pct = 0.5;
        CDIMENSION d = made(r);
        d.transform(C_matrix().setRotationAbout({10, 0}, pi / 2));
        const C_point a = rotate ? C_point(10, -15) : C_point(5, -10);
        const C_point b = rotate ? C_point(10, -5) : C_point(15, -10);
        expectNear(d.getRecord().p1, a, "p1, setting " + std::to_string(rotate));
        expectNear(d.getRecord().p2, b, "p2, setting " + std::to_string(rotate));
        EXPECT_NEAR(d.getRecord().angle, rotate ? pi / 2 : 0.0, 1e-9);
    }
}

// An NC dimension whose points change places takes the other shared point and exchanges its
// suppressed extension lines; both suppressed stay suppressed.
TEST_F(DimensionTransformTest, NcDimensionWhosePointsChangePlaces)
{
    for (const int sh : {0x01, 0x03}) {
        C_dim_record r = plain();
        r.nc = 0x04;
        r.sh = static_cast<int8_t>(sh);
        CDIMENSION d = made(r);
        d.transform(mirrorLine({20, 0}, {20, 1}));
        EXPECT_EQ(d.getNc(), 0x0C) << sh;
        EXPECT_EQ(d.getRecord().sh, sh == 0x01 ? 0x02 : 0x03) << sh;
    }
}

// The text of an arc length reads from the other end only in a mirror image.
TEST_F(DimensionTransformTest, MovedArcLengthKeepsItsTextPosition)
{
    C_dim_record r = quarterArcLength();
    r.pct = 0.3;
    CDIMENSION d = made(r);
    d.transform(translation({3, 4}));
    expectNear(d.getRecord().intersection, {3, 4}, "centre");
    EXPECT_NEAR(d.getRecord().pct, 0.3, 1e-9);
}

// An angle between two lines orders its legs again about the moved vertex; a mirror image
// exchanges them with their point codes.
TEST_F(DimensionTransformTest, AngleOfTwoLinesKeepsItsLegsInOrder)
{
    CLINE base({0, 0}, {10, 0});
    CLINE leg({0, 0}, {0, 10});
    struct Case
    {
        const char *name;
        C_matrix m;
        C_point p1, p2;
        C_geometric *e1;
        int of1;
    };
    const Case cases[] = {
        {"turned", rotation(pi / 2), {0, 10}, {-10, 0}, &base, 2},
        {"mirrored", mirrorLine({0, 0}, {1, 0}), {0, -10}, {10, 0}, &leg, 1},
    };
    for (const Case &c : cases) {
        C_dim_record r = quarterArcLength();
        r.type = 1;
        r.hv = 0;
        r.lld = 5;
        CDIMENSION d(r);
        C_dim_record *own = d.getDimRecord();
        own->e1 = &base;
        own->of1 = 2;
        own->e2 = &leg;
        own->of2 = 1;
        d.updateValueText();
        d.transform(c.m);
        expectNear(d.getRecord().p1, c.p1, std::string(c.name) + ": p1");
        expectNear(d.getRecord().p2, c.p2, std::string(c.name) + ": p2");
        expectNear(d.getRecord().intersection, {0, 0}, std::string(c.name) + ": vertex");
        EXPECT_EQ(d.getRecord().e1, c.e1) << c.name;
        EXPECT_EQ(d.getRecord().of1, c.of1) << c.name;
        EXPECT_STREQ(d.getRecord().text.c_str(), "90") << c.name;
    }
}

TEST_F(DimensionTransformTest, StretchMovesThePointsInsideTheWindow)
{
    CDIMENSION d = made(plain());
    d.stretchInWindow(C_box(35, -5, 45, 5), {10, 2});
    expectNear(d.getRecord().p1, {0, 0}, "p1 stays");
    expectNear(d.getRecord().p2, {50, 2}, "p2 moves");
    EXPECT_STREQ(d.getRecord().text.c_str(), "50,04");

    // The same by a polygon.
    CDIMENSION e = made(plain());
    C_point corners[] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
    C_point_list polygon;
    for (C_point &p : corners)
        polygon.append(&p);
    e.movePoint(polygon, {-10, 0});
    expectNear(e.getRecord().p1, {-10, 0}, "p1 moves");
    EXPECT_STREQ(e.getRecord().text.c_str(), "50");

    C_point_list inside;
    e.insidePolygon(polygon, inside);
    EXPECT_EQ(inside.count(), 0);
    d.insidePolygon(polygon, inside);
    polygon.clear();
    std::vector<C_point> found;
    while (C_point *p = inside.get()) {
        found.push_back(*p);
        delete p;
    }
    ASSERT_EQ(found.size(), 1u);
    expectNear(found[0], {0, 0}, "inside");
}

// An arc length moves only as a whole; a radius moves whole with its circle when the window
// takes one of its points, and stays when it takes none.
TEST_F(DimensionTransformTest, ArcLengthAndRadiusMoveOnlyWhole)
{
    CDIMENSION a = made(quarterArcLength());
    a.stretchInWindow(C_box(5, -5, 15, 5), {3, 0});
    expectNear(a.getRecord().p1, {10, 0}, "arc length p1");
    a.stretchInWindow(C_box(-5, -5, 15, 15), {3, 0});
    expectNear(a.getRecord().p2, {3, 10}, "arc length, both inside");
    expectNear(a.getRecord().intersection, {3, 0}, "arc length centre");

    C_dim_record radius;
    radius.type = 2;
    radius.p2 = {5, 0};
    CDIMENSION r = made(radius);
    r.stretchInWindow(C_box(100, 100, 110, 110), {3, 0});
    expectNear(r.getRecord().p1, {0, 0}, "radius outside the window");
    r.stretchInWindow(C_box(4, -1, 6, 1), {3, 0});
    expectNear(r.getRecord().p1, {3, 0}, "radius centre");
    expectNear(r.getRecord().p2, {8, 0}, "radius point");
}

// A stretch that moves nothing still applies the fit again: the tolerances come from its table.
TEST_F(DimensionTransformTest, StretchOfNothingStillAppliesTheFit)
{
    installFitTableFiles(root);
    C_test_drawing drawing;
    drawing.newDrawing();
    CDIMENSION d = made(plain());
    ASSERT_TRUE(applyFit(d, "z9"));
    d.setUpper("u");
    d.setLower("l");
    d.stretchInWindow(C_box(100, 100, 110, 110), {3, 0});
    EXPECT_EQ(d.getRecord().upper, "0.0080");
    EXPECT_EQ(d.getRecord().lower, "-0.0080");
}

// The reference of NC dimensions keeps its intersection on the NC point that moved.
TEST_F(DimensionTransformTest, StretchedNcPointTakesTheReferencesIntersectionAlong)
{
    C_dim_record base = plain();
    base.intersection = {0, 0};
    CDIMENSION reference = made(base);
    C_dim_record r = plain();
    r.nc = 0x15;
    CDIMENSION d = made(r);
    d.relate(-2, &reference);
    d.stretchInWindow(C_box(-5, -5, 5, 5), {-10, 0});
    expectNear(reference.getRecord().intersection, {-10, 0}, "intersection");
    d.transform(translation({0, 5}));
    expectNear(reference.getRecord().intersection, {-10, 5}, "intersection, moved");
}

// Another dimension measuring this one reaches its line.
TEST_F(DimensionTransformTest, DimensionMeasuredByAnotherGivesItsLineDistance)
{
    CDIMENSION d = made(plain());
    C_dim_record chained;
    chained.nc = 0x02;
    chained.hv = 0x01;
    chained.p1 = {0, 3};
    d.modifyDim(chained, C_point(), 0);
    EXPECT_DOUBLE_EQ(chained.lld, 7);
    C_dim_record aligned;
    aligned.p1 = {0, -3};
    aligned.p2 = {40, -3};
    d.modifyDim(aligned, C_point(), 0);
    EXPECT_DOUBLE_EQ(aligned.lld, 13);
}

// ---- NC check ----

TEST_F(DimensionTransformTest, NcCheckReportsDimensionsWithoutASharedPoint)
{
    C_dim_record r = plain();
    r.nc = 0x05;
    CDIMENSION d = made(r);
    const C_point shared[][2] = {
        {{0, 0}, {-20, 0}}, {{40, 0}, {60, 0}}, {{-20, 0}, {0, 0}}, {{60, 0}, {40, 0}}};
    C_string report;
    int16_t lines = 2;
    for (const auto &points : shared) {
        C_dim_record other = plain();
        other.p1 = points[0];
        other.p2 = points[1];
        CDIMENSION reference = made(other);
        d.relate(-2, &reference);
        d.reportNcDimension(report, lines);
        d.dropRelations(&reference);
    }
    EXPECT_STREQ(report.c_str(), "");
    EXPECT_EQ(lines, 2);

    C_dim_record apart = plain();
    apart.p1 = {100, 0};
    apart.p2 = {120, 0};
    CDIMENSION reference = made(apart);
    d.relate(-2, &reference);
    d.reportNcDimension(report, lines);
    EXPECT_STREQ(report.c_str(),
                 "falsches NC-Mass: p1 = 0.000/0.000, p2 = 40.000/0.000, Masstext = 40\n"
                 "Bezugsmass:       p1 = 100.000/0.000, p2 = 120.000/0.000, Masstext = 20\n"
                 "\n");
    EXPECT_EQ(lines, 5);
    d.dropRelations(&reference);

    report = "";
    d.reportNcDimension(report, lines);
    EXPECT_STREQ(report.c_str(),
                 "falsches NC-Mass: p1 = 0.000/0.000, p2 = 40.000/0.000, Masstext = 40\n"
                 "Bezugsmass wurde gel\xf6scht!\n" // in the report box's code page
                 "\n");
    EXPECT_EQ(lines, 8);

    report = "";
    d.setNc(0x04);
    d.reportNcDimension(report, lines);
    EXPECT_STREQ(report.c_str(), "") << "NC without a reference";
}

TEST_F(DimensionTransformTest, ListOfDimensionsAttachedToNoElement)
{
    struct Case
    {
        double scale;
        const char *line;
    };
    for (const Case &c : {Case{2.0, "MASSSTAB 1 : 2.00\n"}, Case{0.5, "MASSSTAB 2.00 : 1\n"}}) {
        CDIMENSION d = made(plain());
        d.setScale(c.scale);
        C_string report;
        int16_t lines = 2;
        d.listNcDimension(report, lines);
        const std::string expected =
            std::string("OHNE BEZUG p1 = 0.000/0.000, p2 = 40.000/0.000, Masstext = 40\n") +
            c.line + "\n";
        EXPECT_EQ(report.c_str(), expected);
        EXPECT_EQ(lines, 5);
    }
    CDIMENSION d = made(plain());
    CDIMENSION measured = made(plain());
    d.relate(-1, &measured);
    C_string report;
    int16_t lines = 2;
    d.listNcDimension(report, lines);
    EXPECT_STREQ(report.c_str(), "");
    EXPECT_EQ(lines, 2);
}

// The reference's intersection moves to the NC point farthest from its compared point along its
// axis; without an axis only the first call takes one.
TEST_F(DimensionTransformTest, IntersectionOfAReferenceInOldDrawings)
{
    for (const int hv : {0x01, 0x00}) {
        C_dim_record r = plain();
        r.hv = static_cast<int8_t>(hv);
        CDIMENSION d(r);
        d.adjustIntersection({10, 0}, {99, 99});
        expectNear(d.getRecord().intersection, {10, 0}, "first");
        EXPECT_EQ(d.getNc(), 0x20);
        d.adjustIntersection({5, 0}, {99, 99});
        expectNear(d.getRecord().intersection, hv ? C_point(5, 0) : C_point(10, 0), "farther");
        d.adjustIntersection({20, 0}, {99, 99});
        expectNear(d.getRecord().intersection, hv ? C_point(5, 0) : C_point(10, 0), "nearer");
    }
}

// The pass after reading a drawing of the versions 480 to 499: an NC dimension with the bits 0x01, 0x04 and 0x10,
// also inside a plain group, gives its reference (relation -2) its p1 as the intersection; one
// without bit 0x10 changes nothing.
TEST_F(DimensionTransformTest, OldDrawingsNcDimensionsMendTheirReferences)
{
    C_group drawing;
    auto *inner = new C_group;
    inner->link(&drawing);
    CDIMENSION *references[2];
    for (const uint8_t nc : {uint8_t(0x15), uint8_t(0x05)}) {
        auto *reference = new CDIMENSION(plain());
        C_dim_record r = plain();
        r.p1 = {10, 0};
        r.p2 = {30, 0};
        auto *ncDimension = new CDIMENSION(r);
        ncDimension->setNc(nc);
        ncDimension->relate(-2, reference);
        reference->link(&drawing);
        ncDimension->link(inner);
        references[nc == 0x15 ? 0 : 1] = reference;
    }
    registerDimensionElements();
    fixOldNcDimensions(drawing);
    expectNear(references[0]->getRecord().intersection, {10, 0}, "mended");
    EXPECT_EQ(references[0]->getNc() & 0x20, 0x20);
    expectNear(references[1]->getRecord().intersection, plain().intersection, "left");
    EXPECT_EQ(references[1]->getNc(), 0);
}

} // namespace
