/*
 * Checks the outlines, tags and side effects of the straight pieces, bends and filled areas that
 * the profile object builds. Each test loads a library file, calls a builder and compares the
 * returned group with points worked out by hand. The caller owns that group, hence the unique_ptr
 * around it. Some builders also change their arguments: the start point, the target or the angle
 * come back with new values. With the fixture's library at scale 1:1 the bend has width 10 and
 * radius 15, so its sides run 10 and 20 from the centre.
 */
#include "modules/strands/profile.h"

#include "database/group.h"
#include "database/plane.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "profile_fixture.h"
#include "support/point_checks.h"
#include "support/recording_view_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// The iterator ends with null. The list holds plain pointers to the group's own members, so it
// must not be used after the group is gone.
std::vector<C_geometric *> membersOf(const C_group *group)
{
    std::vector<C_geometric *> members;
    C_group_iterator it(group);
    while (C_geometric *member = it.next())
        members.push_back(member);
    return members;
}

// The ends of the piece's lines, oldest first; arcs give their start and end points.
std::vector<C_line_geometry> outlineOf(const C_group *piece)
{
    // Members that are neither lines nor arcs drop out silently, so a count taken from this
    // outline says nothing about them.
    std::vector<C_line_geometry> outline;
    for (C_geometric *member : membersOf(piece)) {
        if (auto *line = dynamic_cast<CLINE *>(member))
            outline.push_back(line->getGeometry());
        else if (auto *arc = dynamic_cast<CARC *>(member))
            outline.emplace_back(arc->startPoint(), arc->endPoint());
    }
    return outline;
}

void expectOutline(const C_group *piece, const std::vector<C_line_geometry> &expected)
{
    const std::vector<C_line_geometry> outline = outlineOf(piece);
    // A wrong count has to stop here, because the loop reads expected at every index of outline.
    // ASSERT_EQ leaves only this helper and needs it to return void.
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        expectNear(outline[i].p1, expected[i].p1, "start of " + std::to_string(i), 1e-9);
        expectNear(outline[i].p2, expected[i].p2, "end of " + std::to_string(i), 1e-9);
    }
}

using StrandGeometryTest = ProfileTest;

TEST_F(StrandGeometryTest, StraightPieceIsAClosedOutlineTaggedWithItsRealLength)
{
    // Size 0 serves any request, so this test does not depend on the requested size.
    writeProfile("flat10", "#!NAME=FLAT\n50|0|10|Flat 10\n");
    ASSERT_EQ(profile().execute(200, "flat10"), 0);
    struct Case
    {
        double scale;
        const char *length;
        double half;
    };
    // At scale 2 the 100 units drawn stand for a real length of 200, while the real width of 10
    // shrinks to 5 on the drawing, 2.5 to each side. The length tag is padded on the left to ten
    // places.
    const Case cases[] = {{1, "    100.00", 5}, {2, "    200.00", 2.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        settings().setScale(c.scale);
        // No check is called after the change of scale; buildStraight brings the width up to date
        // by itself.
        std::unique_ptr<C_group> piece(profile().buildStraight({0, 0}, {100, 0}, 0));
        ASSERT_NE(piece, nullptr);
        const double h = c.half;
        // Both end faces are split where they meet the axis, which gives six lines instead of
        // four. The outline starts and ends at the piece's first point.
        expectOutline(piece.get(), {{{0, 0}, {0, h}},
                                    {{0, h}, {100, h}},
                                    {{100, h}, {100, 0}},
                                    {{100, 0}, {100, -h}},
                                    {{100, -h}, {0, -h}},
                                    {{0, -h}, {0, 0}}});
        EXPECT_STREQ(piece->getTag("ST.LAENGE").c_str(), c.length);
        EXPECT_STREQ(piece->getTag("ST").c_str(), "1 1 Flat 10");
        EXPECT_STREQ(piece->getNameText(), "FLAT");
    }
    // With 1 as the last argument the piece is a preview and carries neither tag nor name.
    std::unique_ptr<C_group> preview(profile().buildStraight({0, 0}, {100, 0}, 1));
    EXPECT_STREQ(preview->getTag("").c_str(), "");
    EXPECT_STREQ(preview->getNameText(), "");
    EXPECT_EQ(profile().buildStraight({5, 5}, {5, 5}, 0), nullptr);
}

TEST_F(StrandGeometryTest, BendSegmentRunsAlongTheOuterSideAndBackAlongTheInner)
{
    loadLibrary();
    // The radius comes into the record with this check; the load alone has not yet picked a size
    // line.
    ASSERT_EQ(profile().checkProfile(0), 0);
    C_point end;
    std::unique_ptr<C_group> bend(profile().buildBendSegment({0, 0}, 0, pi / 2, end, 0));
    ASSERT_NE(bend, nullptr);
    // The end handed back lies on the centre line, at radius 15, and not on one of the sides.
    expectNear(end, {0, 15});
    expectOutline(bend.get(), {{{15, 0}, {20, 0}},
                               {{20, 0}, {0, 20}},
                               {{0, 20}, {0, 15}},
                               {{0, 15}, {0, 10}},
                               {{0, 10}, {10, 0}},
                               {{10, 0}, {15, 0}}});
    // The length is measured along the centre line: 15 * pi / 2 = 23.56.
    EXPECT_STREQ(bend->getTag("ST.B_LAENGE").c_str(), "     23.56");
    EXPECT_STREQ(bend->getTag("ST").c_str(), "1 1 Bend 90 - Flat 100");
    EXPECT_STREQ(bend->getNameText(), "FLAT_BEND");

    // A clockwise sweep counts its degrees the same way.
    std::unique_ptr<C_group> back(profile().buildBendSegment({0, 0}, 0, -pi / 4, end, 0));
    EXPECT_STREQ(back->getTag("ST").c_str(), "1 1 Bend 45 - Flat 100");
}

// The corner bend from a leg along +x into the corner (100, 0), with R 15 and 12 steps.
TEST_F(StrandGeometryTest, CornerBendTurnsInWholeStepsAndStartsWhereItTouchesTheLeg)
{
    loadLibrary();
    const double r = 15;
    struct Case
    {
        const char *name;
        C_point target;
        C_point start;
        double sweepDegrees;
    };
    // A turn of 45 degrees touches the leg 15 * tan(22.5 degrees) = 6.21 before the corner, so the
    // bend starts at x = 93.79.
    const double tan225 = std::tan(pi / 8);
    const Case cases[] = {
        {"40 degrees left rounds to 45", C_point().setPolar({100, 0}, 50, 40 * pi / 180),
         {100 - r * tan225, 0}, 45},
        {"40 degrees right", C_point().setPolar({100, 0}, 50, -40 * pi / 180),
         {100 - r * tan225, 0}, -45},
        // the line from the target touches the circle 129 degrees on: 9 steps
        {"120 degrees starts R before the corner and sweeps to the tangent",
         C_point().setPolar({100, 0}, 80, 120 * pi / 180), {100 - r, 0}, 135},
        {"back below the centre is a half turn", {50, 10}, {100 - r, 0}, 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The point p goes in as the start of the leg and comes back as the start of the bend, so
        // it has to be set anew for each case.
        C_point p(0, 0), t = c.target;
        double angle = 0;
        std::unique_ptr<C_group> bend(profile().buildBend(p, {100, 0}, t, 0, angle));
        ASSERT_NE(bend, nullptr);
        expectNear(p, c.start, "bend start");
        const std::string degrees = std::to_string(static_cast<int>(std::fabs(c.sweepDegrees)));
        EXPECT_STREQ(bend->getTag("ST").c_str(), ("1 1 Bend " + degrees + " - Flat 100").c_str());
    }
}

TEST_F(StrandGeometryTest, TangentBendMovesTheTargetToTheTangentPointUnlessItIsInside)
{
    loadLibrary();
    double angle = 0;
    // Leaving (0, 0) along +x, the bend centre lies at (0, 15); a target straight above the
    // circle at (0, 45) is reached by a line touching it at 60 degrees from its start.
    C_point t(0, 45);
    std::unique_ptr<C_group> bend(profile().buildTangentBend({-10, 0}, {0, 0}, t, 0, angle));
    ASSERT_NE(bend, nullptr);
    // The target lies 30 above the centre, so the touching point is 15 * 15 / 30 = 7.5 above it
    // and 12.99 to the side. Seen from the centre that is 30 degrees, and the bend starts at -90,
    // which makes the turn of 120.
    const double x = 15 * 15 / 30.0, y = std::sqrt(15 * 15 - x * x);
    expectNear(t, {y, 15 + x}, "bend end", 1e-9);
    // The angle is the direction from the old target down to the touching point, -60 degrees.
    EXPECT_NEAR(angle, -pi / 3, 1e-12);
    EXPECT_STREQ(bend->getTag("ST").c_str(), "1 1 Bend 120 - Flat 100");

    // Inside the circle the target stays and the bend turns toward its direction.
    C_point inside(5, 10);
    // From the centre (0, 15) the target (5, 10) is about 7.07 away, less than the radius. Its
    // direction there is -45 degrees, which is 45 on from the start at -90.
    std::unique_ptr<C_group> inner(profile().buildTangentBend({-10, 0}, {0, 0}, inside, 0, angle));
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->getTag("ST").c_str(), "1 1 Bend 45 - Flat 100");
}

// In a rotated coordinate system a chain bend snaps its turn to the steps and the rotation then
// follows the new running direction; a turn that snaps to nothing builds no bend.
TEST_F(StrandGeometryTest, ChainBendSnapsAndTheRotationFollowsIt)
{
    loadLibrary();
    C_recording_view_hooks hooks;
    // Snapping needs a rotation to be set, even one of 0; this is what turns the 40 degrees into
    // 45.
    settings().setCoordRotation(0);
    C_point p(0, 0), t = C_point().setPolar({100, 0}, 80, 40 * pi / 180);
    std::unique_ptr<C_group> bend(profile().buildChain(p, {100, 0}, t, 1002));
    ASSERT_NE(bend, nullptr);
    expectNear(p, {100 - 15 * std::tan(pi / 8), 0}, "bend start");
    EXPECT_STREQ(bend->getTag("ST").c_str(), "1 1 Bend 45 - Flat 100");
    // The new rotation of -135 degrees lies on the same line as the running direction of 45.
    EXPECT_NEAR(settings().getCoordRotation(), -pi / 4 - pi / 2, 1e-12);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"entryState 20 53 arg"});

    settings().setCoordRotation(0);
    p = {0, 0};
    t = {200, 1};
    // The target is only about 0.6 degrees off the leg, which rounds to 0 steps. Both points then
    // come back at the corner.
    EXPECT_EQ(profile().buildChain(p, {100, 0}, t, 1002), nullptr);
    expectNear(p, {100, 0});
    expectNear(t, {100, 0});
    // A preview leaves the rotation alone.
    p = {0, 0};
    t = {100, 100};
    delete profile().buildChain(p, {100, 0}, t, 0);
    EXPECT_EQ(settings().getCoordRotation(), 0);
    settings().clearCoordRotation();
}

TEST_F(StrandGeometryTest, ShortenToRadiusEndsOneRadiusBeforeTheEnd)
{
    loadLibrary();
    ASSERT_EQ(profile().checkProfile(0), 0);
    expectNear(profile().shortenToRadius({0, 0}, {100, 0}), {85, 0});
    expectNear(profile().shortenToRadius({0, 0}, {0, -30}), {0, -15});
    // The stretch of 9 is shorter than the radius, so the start comes back rather than a point
    // behind it.
    expectNear(profile().shortenToRadius({1, 1}, {10, 1}), {1, 1});
}

TEST_F(StrandGeometryTest, FilledAreaBecomesTheOldestMemberWithoutTheCentreLine)
{
    loadLibrary();
    profile().execute(602, "1");
    profile().execute(0, "1");
    std::unique_ptr<C_group> piece(profile().buildStraight({0, 0}, {100, 0}, 0));
    C_geometric *area = profile().makeFillArea(piece.get());
    ASSERT_NE(area, nullptr);
    // The area holds the six outline lines; the centre line, the piece's seventh member, is left
    // out.
    EXPECT_EQ(membersOf(static_cast<C_group *>(area)).size(), 6u);
    // The area takes the place of the piece's first line, which is added again at the end. Seven
    // members and the area make eight.
    insertFillArea(piece.get(), area);
    const std::vector<C_geometric *> members = membersOf(piece.get());
    ASSERT_EQ(members.size(), 8u);
    EXPECT_EQ(members.front(), area);
    // The outline's first line moved to the newest place, after the centre line.
    auto *newest = dynamic_cast<CLINE *>(members.back());
    ASSERT_NE(newest, nullptr);
    // Half of the width 12 puts the end of that line at (0, 6), which shows it is the outline's
    // first.
    expectNear(newest->getGeometry().p2, {0, 6});

    // With the fill option off no area is made, so callers must expect null.
    profile().execute(602, "0");
    EXPECT_EQ(profile().makeFillArea(piece.get()), nullptr);
}

} // namespace
