/*
 * Checks how a text element behaves when its geometry is changed or queried: under matrices, in
 * picking and snapping, in intersections, in copies and in edits. The expected numbers come from
 * the text box, which follows from position, height, width factor, the two advances and the line
 * counts. The sample text at (10, 20) has its box from (9.825, 21.25) to (30.825, 26.25); an edit
 * moves this box, and position and factors have to fit the new one. Global settings steer several
 * operations, so the tests set the switches they depend on before calling the element.
 */
#include "annotation/text.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "settings/layer_table.h"
#include "support/driving_dimension_double.h"
#include "support/point_checks.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// The arguments are the two rows of a 2 x 3 matrix with the shift in the third column: rows(2, 0,
// 3, 0, 1, -4) takes (x, y) to (2x + 3, y - 4).
C_matrix rows(double m00, double m01, double m02, double m10, double m11, double m12)
{
    C_matrix m;
    m.setRows(m00, m01, m02, m10, m11, m12);
    return m;
}

class TextGeometryTest : public TextFixture
{
};

// ---- transformations ----

TEST_F(TextGeometryTest, MirrorModesKeepAMirroredTextReadable)
{
    const C_matrix aboutX = rows(1, 0, 0, 0, -1, 0);
    const C_matrix aboutY = rows(-1, 0, 0, 0, 1, 0);
    struct Case
    {
        const char *what;
        int16_t mode;
        C_matrix m;
        double angle;
        float height;
        float width;
        C_point position;
    };
    // An upright text has its lower left corner at the position plus (-0.175, 1.25). In mode 1 the
    // mirrored box spans y from -26.25 to -21.25, so that corner is (9.825, -26.25) and the
    // position (10, -27.5). In mode 2 the box spans x from -30.825 to -9.825, so the position is
    // (-30.825 + 0.175, 20).
    const Case cases[] = {
        // Mode 0 fits the mirrored box as it is: the text is drawn mirrored.
        {"mode 0", 0, aboutX, 0.0, -2.5f, -1.0f, {10, -20}},
        // Mode 1 turns it over its base line: upright below the axis.
        {"mode 1", 1, aboutX, 0.0, 2.5f, 1.0f, {10, -27.5}},
        // Mode 2 turns it over its side: upright left of the axis.
        {"mode 2", 2, aboutY, 0.0, 2.5f, 1.0f, {-30.65, 20}},
    };
    for (const Case &c : cases) {
        settings().setTextMirrorMode(c.mode);
        C_text text(sampleAttributes, sampleParams());
        text.transformBy(c.m);
        const C_text_params &p = text.getParams();
        EXPECT_NEAR(p.angle, c.angle, 1e-9) << c.what;
        EXPECT_NEAR(p.height, c.height, 1e-5) << c.what;
        EXPECT_NEAR(p.widthFactor, c.width, 1e-5) << c.what;
        expectNear(p.position, c.position, c.what, 1e-5);
    }
}

TEST_F(TextGeometryTest, TransformFitsTheTextToItsTransformedBox)
{
    C_matrix turnAndScale;
    turnAndScale.setRotation(pi / 6);
    // Equal factors in x and y commute with the turn, so the order of this product does not
    // matter; with uneven factors it would.
    turnAndScale = rows(2, 0, 0, 0, 2, 0) * turnAndScale;
    struct Case
    {
        const char *what;
        C_matrix m;
        double angle;
        float height;
        float width;
    };
    // A uniform factor goes into the height alone, a stretch along the base line into the width
    // factor alone. Negating both axes is a half turn and no mirroring, so the factors stay
    // positive and the angle becomes pi.
    const Case cases[] = {
        {"turned and doubled", turnAndScale, pi / 6, 5.0f, 1.0f},
        {"stretched along x", rows(2, 0, 3, 0, 1, -4), 0.0, 2.5f, 2.0f},
        {"turned half round", rows(-1, 0, 0, 0, -1, 0), pi, 2.5f, 1.0f},
    };
    for (const Case &c : cases) {
        C_text text(sampleAttributes, sampleParams());
        // The corners are taken before the call because transform changes the text in place. They
        // are compared index by index, so a box in the right place with its corners in another
        // order fails too.
        std::array<C_point, 4> expected = text.getBoxCorners();
        for (C_point &corner : expected)
            corner = c.m.transform(corner);
        text.transform(c.m);
        EXPECT_NEAR(text.getParams().angle, c.angle, 1e-9) << c.what;
        EXPECT_NEAR(text.getParams().height, c.height, 1e-5) << c.what;
        EXPECT_NEAR(text.getParams().widthFactor, c.width, 1e-5) << c.what;
        const std::array<C_point, 4> corners = text.getBoxCorners();
        for (int i = 0; i < 4; ++i)
            expectNear(corners[i], expected[i], c.what, 1e-5);
    }

    // Without lines or characters height and width factor stay.
    C_text_params empty = sampleParams();
    // The counts are overwritten after sampleParams has run countLines. With both at zero the box
    // has no extent, so no factor can be worked out from it.
    empty.lineCount = 0;
    empty.longestLine = 0;
    C_text text(sampleAttributes, empty);
    text.transform(turnAndScale);
    EXPECT_EQ(text.getParams().height, 2.5f);
    EXPECT_EQ(text.getParams().widthFactor, 1.0f);
}

TEST_F(TextGeometryTest, ScaledTransformAndRescaleFollowTheHeightSwitch)
{
    const C_matrix doubling = rows(2, 0, 1, 0, 2, 0);
    // Layer 12 is the layer of the sample attributes; it is made editable and defined before the
    // group transforms its member.
    settings().getLayerTable().setState(12, C_layer_table::editable | C_layer_table::defined);
    // The coupling is on in both rounds, and the pen is worked out anew even where the height
    // stays: 5.0 gives pen 3 and 2.5 gives pen 1, in place of the sample's pen 7.
    settings().setPenByTextHeight(1);
    for (const auto &[on, height, pen] : {std::tuple{1, 5.0f, 3}, {0, 2.5f, 1}}) {
        settings().setScaleTextHeights(static_cast<uint8_t>(on));
        C_text text(sampleAttributes, sampleParams());
        // The matrix takes (x, y) to (2x + 1, 2y). With the switch on, the corner goes to (20.65,
        // 42.5) and the box doubles; with it off, the height stays and the position goes to (21,
        // 40).
        text.transform2(doubling, 2.0);
        EXPECT_EQ(text.getParams().height, height) << on;
        EXPECT_EQ(text.getPen(), pen) << on;
        // The lower left corner follows the matrix.
        if (on)
            expectNear(text.getBoxCorners()[0], doubling.transform(C_point(9.825, 21.25)), "c0", 1e-5);
        else
            expectNear(text.getParams().position, C_point(21, 40), "position", 1e-5);

        // Placing a drawing moves a text member's position by the matrix itself and scales
        // its height as a size factor.
        newDrawing();
        // The element is handed to the drawing and not deleted here. The pointer serves the checks
        // of this round only, as the next round starts with a new drawing.
        auto *placed = new C_text(sampleAttributes, sampleParams());
        database->add(placed);
        database->getRootGroup()->transformScaled(doubling, 2.0, 1);
        expectNear(placed->getParams().position, C_point(21, 40), "placed", 1e-5);
        EXPECT_EQ(placed->getParams().height, height) << on;

        // Rescaling from scale 0.5 to 0.25 doubles about the point; the position follows the
        // matrix itself.
        C_text rescaled(sampleAttributes, sampleParams());
        // Old scale over new scale, 0.5 / 0.25, gives the factor 2. The text has the same x as the
        // fixed point, so only y moves, from 20 to 40.
        rescaled.rescale1(C_point(10, 0), 0.25);
        expectNear(rescaled.getParams().position, C_point(10, 40), "rescale1", 1e-5);
        EXPECT_EQ(rescaled.getParams().height, height) << on;
        EXPECT_EQ(rescaled.getScale(), 0.25);
    }
}

// ---- queries ----

TEST_F(TextGeometryTest, PickingAndSnappingWorkOnTheBox)
{
    C_text text(sampleAttributes, sampleParams(C_point(10, 20), 0.0, "one\ntwo\n"));
    // Two lines of three: the box runs from (9.825, 21.25) to (16.125, 31.25).
    EXPECT_EQ(text.findAtPoint(C_point(10, 20)), &text);
    // A pick answers to the position, which lies below the box, and not to the inside of the box.
    EXPECT_EQ(text.findAtPoint(text.boxCentre()), nullptr);
    // The distance is measured to the box centre (12.975, 26.25), 6 units straight up; the lower
    // side would be only 1 unit away.
    EXPECT_NEAR(text.distanceSquared(C_point(12.975, 20.25)), 36.0, 1e-9);

    C_point out;
    text.nearestPoint(out, C_point(12, 0));
    expectNear(out, C_point(12, 21.25), "outline below", 1e-5);
    text.lotPoint(out, C_point(40, 30));
    expectNear(out, C_point(16.125, 30), "outline right", 1e-5);

    // The boundary between the two lines lies at 21.25 + 5 = 26.25, which is also the height of
    // the centre, so in the last three rows x decides which point is nearest.
    const struct
    {
        C_point near;
        C_point snap;
    } snaps[] = {
        {{17, 32}, {16.125, 31.25}},     // a corner
        {{13, 26}, {12.975, 26.25}},     // the centre
        {{9.7, 26.4}, {9.825, 26.25}},   // the first line's boundary
        {{16.3, 26.1}, {16.125, 26.25}}, // and its other end
    };
    for (const auto &s : snaps) {
        text.nearestPoint2(out, s.near);
        expectNear(out, s.snap, "snap", 1e-5);
    }
    text.significantPoint(out);
    expectNear(out, C_point(12.975, 26.25), "significant point", 1e-5);

    // The base runs from the position over the block width 3 x 0.7 x 2.5 x 1.2 = 6.3 to (16.3,
    // 20). A point above it gives the far end, a point below it the start.
    text.getLeftPoint(out, C_point(12, 25));
    expectNear(out, C_point(16.3, 20), "left of the base", 1e-5);
    text.getLeftPoint(out, C_point(12, 15));
    expectNear(out, C_point(10, 20), "right of the base", 1e-5);

    // The first point is repeated to close the polygon. It holds the position but not the box
    // centre at y = 26.25. The two lower box corners lie inside as well, yet only the position is
    // reported.
    C_point_list polygon, inside;
    for (const C_point &p : {C_point(0, 0), C_point(20, 0), C_point(20, 25), C_point(0, 25),
                             C_point(0, 0)})
        polygon.append(new C_point(p));
    text.insidePolygon(polygon, inside);
    std::vector<C_point> found;
    takePoints(inside, found);
    EXPECT_EQ(found, std::vector<C_point>{C_point(10, 20)});
    polygon.deleteAll();
}

TEST_F(TextGeometryTest, IntersectsCurvesWithItsBoxSides)
{
    C_text text(sampleAttributes, sampleParams());
    // The box: x from 9.825 to 30.825, y from 21.25 to 26.25.
    CLINE across(C_point(0, 23), C_point(50, 23));
    CARC circle(0, 0, 1, 1, C_arc_geometry(C_point(20, 23.75), 3, 0, 8.0));
    CELLIPSE ellipse(sampleAttributes, C_ellipse_geometry(C_point(20, 23.75), 12, 1, 0, 0, 8.0));
    C_construction_line construction(C_point(0, 23), C_point(50, 23));
    C_text other(sampleAttributes, sampleParams(C_point(15, 22)));
    // The circle's radius 3 exceeds half the box height, 2.5, so it cuts the top and bottom sides
    // twice each. The flat ellipse cuts the left and right sides twice each. The construction line
    // runs through the same points as the line, and the other text's box overlaps this one, yet
    // neither gives a hit.
    const struct
    {
        const char *what;
        C_geometric *element;
        int hits;
    } cases[] = {
        {"line", &across, 2},
        {"circle", &circle, 4},
        {"ellipse", &ellipse, 4},
        {"construction line", &construction, 0},
        {"text", &other, 0},
    };
    for (const auto &c : cases) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        text.intersections(c.element, hits, misses, hitCount, missCount);
        EXPECT_EQ(hitCount, c.hits) << c.what;
        EXPECT_EQ(hits.count(), c.hits) << c.what;
        hits.deleteAll();
        misses.deleteAll();
    }
}

TEST_F(TextGeometryTest, IsACopyOnlyOfAnEqualText)
{
    C_text text(sampleAttributes, sampleParams());
    std::unique_ptr<C_geometric> copy(text.copy());
    EXPECT_TRUE(text.isaCopyOf(copy.get()));
    C_address_map map;
    std::unique_ptr<C_geometric> mapped(text.copyWithMap(map));
    EXPECT_TRUE(text.isaCopyOf(mapped.get()));
    // The map is keyed by the original's address and leads to its copy.
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&text)), mapped.get());

    C_text_params other = sampleParams();
    // Only the last digit differs, so the line counts still fit and the characters alone make the
    // texts unequal.
    other.text = "0123456788\n";
    C_text differentText(sampleAttributes, other);
    EXPECT_FALSE(text.isaCopyOf(&differentText));
    // A turn of 1e-12 already makes a different text, while a shift of 1e-13 in the position below
    // is still accepted as equal.
    C_text turned(sampleAttributes, sampleParams(C_point(10, 20), 1e-12));
    EXPECT_FALSE(text.isaCopyOf(&turned));
    C_text nearby(sampleAttributes, sampleParams(C_point(10, 20 + 1e-13)));
    EXPECT_TRUE(text.isaCopyOf(&nearby));
    CLINE line(C_point(0, 0), C_point(1, 1));
    EXPECT_FALSE(text.isaCopyOf(&line));
}

// ---- editing ----

TEST_F(TextGeometryTest, StretchMovesTheTextWhenItsCentreIsInside)
{
    // The box centre is (20.325, 23.75). The second window begins exactly at y = 23.75, and a
    // centre on the border counts as outside.
    for (const auto &[window, moved] : {std::pair{C_box(20, 23, 21, 24), true},
                                        {C_box(20, 23.75, 21, 24), false}}) {
        C_text text(sampleAttributes, sampleParams());
        text.stretchInWindow(window, C_point(1, -2));
        EXPECT_EQ(text.getParams().position, moved ? C_point(11, 18) : C_point(10, 20));
    }
    C_text text(sampleAttributes, sampleParams());
    C_point_list polygon;
    // The slanted side of this triangle is at y = 25.325 above the centre, so the centre is
    // inside. The position (10, 20) is outside and does not decide.
    for (const C_point &p : {C_point(15, 20), C_point(25, 20), C_point(25, 30), C_point(15, 20)})
        polygon.append(new C_point(p));
    text.movePoint(polygon, C_point(1, 1));
    EXPECT_EQ(text.getParams().position, C_point(11, 21));
    polygon.deleteAll();
}

TEST_F(TextGeometryTest, TrimmingAndLengthMoveTheNearestSide)
{
    C_text trimmed(sampleAttributes, sampleParams());
    // The first point picks the side, here the right one at x = 30.825, and the second is the
    // target. Only the target's x = 40 counts for this side; its y = 100 has no effect.
    trimmed.trimTo(C_point(31, 23), C_point(40, 100));
    std::array<C_point, 4> c = trimmed.getBoxCorners();
    expectNear(c[2], C_point(40, 26.25), "trimmed right side", 1e-5);
    expectNear(c[0], C_point(9.825, 21.25), "c0 stays", 1e-5);
    EXPECT_EQ(trimmed.getParams().height, 2.5f);

    C_text top(sampleAttributes, sampleParams());
    // The box grows from 5 to 10 units high, and one line takes height x (1 + 1), so the height
    // becomes 5.
    top.trimTo(C_point(20, 27), C_point(0, 31.25));
    expectNear(top.getBoxCorners()[1], C_point(9.825, 31.25), "trimmed top side", 1e-5);
    EXPECT_NEAR(top.getParams().height, 5.0f, 1e-5);

    // The element scale 0.5 turns a length of 4 into 8 drawing units.
    C_text longer(sampleAttributes, sampleParams());
    longer.changeLength(C_point(31, 23), 4.0, 0, 0);
    c = longer.getBoxCorners();
    expectNear(c[2], C_point(38.825, 26.25), "longer c2", 1e-5);
    expectNear(c[3], C_point(38.825, 21.25), "longer c3", 1e-5);
    expectNear(c[0], C_point(9.825, 21.25), "longer c0", 1e-5);
}

TEST_F(TextGeometryTest, ParallelCopyLiesAcrossTheBaseLine)
{
    // The offset is in drawing units: the element scale 0.5 does not turn 10 into 20. With no text
    // layer set yet, the copy goes to the current layer 40.
    settings().setOffsetDistance(10.0);
    settings().getCurrentAttributes()->layer = 40;
    C_text text(sampleAttributes, sampleParams());
    std::unique_ptr<C_geometric> parallel(text.compute_parallele(C_point(15, 0)));
    auto *moved = dynamic_cast<C_text *>(parallel.get());
    ASSERT_NE(moved, nullptr);
    expectNear(moved->getParams().position, C_point(10, 10), "parallel", 1e-5);
    EXPECT_EQ(moved->getLayer(), 40);
    settings().setTextLayer(41);
    // This reset destroys the first copy, so moved must not be used from here on. The text layer
    // 41 now wins over the current layer.
    parallel.reset(text.compute_parallele(C_point(15, 30)));
    expectNear(static_cast<C_text *>(parallel.get())->getParams().position, C_point(10, 30),
               "parallel above", 1e-5);
    EXPECT_EQ(parallel->getLayer(), 41);
}

TEST_F(TextGeometryTest, FollowsAVariableDimension)
{
    const struct
    {
        const char *what;
        int kind;
        int fixPoint;
        int side;
        C_point position;
        float height;
    } cases[] = {
        {"the whole text", 1, 0, 1, {15, 20}, 2.5f},
        {"the whole text, far side", 1, 4, -1, {5, 20}, 2.5f},
        {"the position", 0, 0, 1, {15, 20}, 2.5f},
        {"the position, far side", 0, 4, -1, {5, 20}, 2.5f},
    };
    // The dimension carries a shift by (5, 0). Side 1 at fix point 0 follows it to x = 15, side -1
    // at fix point 4 goes the opposite way to x = 5. Under a pure shift both kinds end at the same
    // place.
    for (const auto &c : cases) {
        C_fake_driving_dimension dimension;
        dimension.transformation.setTranslation(C_point(5, 0));
        dimension.kind = c.kind;
        dimension.fixPoint = c.fixPoint;
        dimension.side = [&c](const C_point &) { return c.side; };
        C_text text(sampleAttributes, sampleParams());
        EXPECT_TRUE(text.updateFromPartner(-21, &dimension, nullptr)) << c.what;
        expectNear(text.getParams().position, c.position, c.what, 1e-5);
        EXPECT_FALSE(text.updateFromPartner(-22, &dimension, nullptr)) << c.what;

        EXPECT_TRUE(text.relationChanged(-26, &dimension, nullptr));
        EXPECT_TRUE(text.relationChanged(-21, &dimension, nullptr));
        // The flag is cleared after the positive checks, because the same call with -21 then
        // answers false.
        dimension.changed = 0;
        EXPECT_FALSE(text.relationChanged(-21, &dimension, nullptr));
        EXPECT_FALSE(text.relationChanged(24, &dimension, nullptr));
    }
}

} // namespace
