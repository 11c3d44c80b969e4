#include "elements/offset_chain.h"

#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

class OffsetChainTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        settings().setOffsetDistance(2);
    }

    // Owns the contour and the offsets of one run.
    struct Run
    {
        std::vector<std::unique_ptr<C_geometric>> contour;
        std::vector<std::unique_ptr<C_geometric>> offsets;
        bool collapsed = false;
    };

    static Run offsetOf(std::vector<C_geometric *> elements, C_point pick)
    {
        Run run;
        C_element_list contour, output;
        for (C_geometric *e : elements) {
            run.contour.emplace_back(e);
            contour.append(e);
        }
        {
            C_offset_chain chain(contour, pick, output);
            run.collapsed = chain.collapsed();
        }
        EXPECT_EQ(contour.count(), static_cast<int>(elements.size())) << "the caller's list";
        contour.clear();
        while (C_geometric *e = output.get())
            run.offsets.emplace_back(e);
        return run;
    }

    static std::string text(const C_point &p)
    {
        char s[80];
        std::snprintf(s, sizeof s, "(%.3f %.3f)", p.x + 0.0, p.y + 0.0);
        return s;
    }
    // The lines' end points, each line's points in order, the lines sorted.
    static std::vector<std::string> lineTexts(const Run &run)
    {
        std::vector<std::string> texts;
        for (const auto &e : run.offsets) {
            const C_line_geometry &g = static_cast<CLINE *>(e.get())->getGeometry();
            texts.push_back(text(g.p1) + text(g.p2));
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

// Whichever side is picked and in whatever order and direction the sides come, the offsets
// of a closed rectangle meet at all four corners, the closing one included, and the sides of
// the contour end running one way round.
TEST_F(OffsetChainTest, ClosedRectangleIsJoinedAtEveryCorner)
{
    const struct
    {
        C_point pick;
        std::vector<std::string> expected;
    } cases[] = {
        {{5, -3},
         {"(-2.000 -2.000)(12.000 -2.000)", "(-2.000 12.000)(-2.000 -2.000)",
          "(12.000 -2.000)(12.000 12.000)", "(12.000 12.000)(-2.000 12.000)"}},
        {{5, 3},
         {"(2.000 2.000)(8.000 2.000)", "(2.000 8.000)(2.000 2.000)",
          "(8.000 2.000)(8.000 8.000)", "(8.000 8.000)(2.000 8.000)"}},
    };
    for (const auto &c : cases) {
        auto *bottom = new CLINE(C_point(0, 0), C_point(10, 0));
        auto *top = new CLINE(C_point(10, 10), C_point(0, 10));
        auto *right = new CLINE(C_point(10, 10), C_point(10, 0)); // against the others
        auto *left = new CLINE(C_point(0, 10), C_point(0, 0));
        Run run = offsetOf({top, left, bottom, right}, c.pick);
        EXPECT_EQ(lineTexts(run), c.expected) << text(c.pick);
        EXPECT_EQ(text(right->getGeometry().p1), "(10.000 0.000)") << "reversed into the chain";
        for (CLINE *side : {bottom, right, top, left}) {
            C_point s = side->getGeometry().p2;
            int following = 0;
            for (CLINE *other : {bottom, right, top, left})
                following += other->getGeometry().p1 == s;
            EXPECT_EQ(following, 1) << text(s);
        }
    }
}

// Of an open chain only the inner joint is trimmed: the line's end and the arc's start meet,
// the free ends keep their places.
TEST_F(OffsetChainTest, OpenLineAndArcMeetOnlyAtTheirJoint)
{
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    auto *arc = new CARC(C_arc_geometry(C_point(20, 0), 10, pi, -pi / 2));
    Run run = offsetOf({arc, line}, C_point(5, 1));
    ASSERT_EQ(run.offsets.size(), 2u);
    CLINE *lineOffset = nullptr;
    CARC *arcOffset = nullptr;
    for (const auto &e : run.offsets) {
        if (e->type() == CLINE::typeCode)
            lineOffset = static_cast<CLINE *>(e.get());
        else
            arcOffset = static_cast<CARC *>(e.get());
    }
    ASSERT_TRUE(lineOffset && arcOffset);
    const double joint = 20 - std::sqrt(12.0 * 12.0 - 2.0 * 2.0);
    EXPECT_EQ(text(lineOffset->getGeometry().p1), "(0.000 2.000)");
    EXPECT_EQ(text(lineOffset->getGeometry().p2), text(C_point(joint, 2)));
    EXPECT_NEAR(arcOffset->getGeometry().rad, 12, 1e-9);
    EXPECT_EQ(text(arcOffset->startPoint()), text(C_point(joint, 2)));
    EXPECT_EQ(text(arcOffset->endPoint()), "(20.000 12.000)");
}

TEST_F(OffsetChainTest, ArcOffsetsTowardsThePickedSideOfItsCircle)
{
    const struct
    {
        C_point pick;
        double span, radius;
    } cases[] = {
        {{3, 3}, pi / 2, 8},          {{10, 10}, pi / 2, 12},     {{3, 3}, -3 * pi / 2, 8},
        {{0, -20}, -3 * pi / 2, 12}, {{-8, -8}, 3 * pi / 2, 12}, {{-2, -2}, 3 * pi / 2, 8},
    };
    for (const auto &c : cases) {
        Run run = offsetOf({new CARC(C_arc_geometry(C_point(0, 0), 10, 0, c.span))}, c.pick);
        ASSERT_EQ(run.offsets.size(), 1u) << text(c.pick) << ' ' << c.span;
        EXPECT_NEAR(static_cast<CARC *>(run.offsets[0].get())->getGeometry().rad, c.radius,
                    1e-9)
            << text(c.pick) << ' ' << c.span;
    }
}

// Inside a half disc of radius 10 an offset exists only closer than 5, the radius of the largest
// circle inside it: deeper, the parallel of the straight side no longer meets the arc's, and the
// chain gives nothing. Outside there is always one.
TEST_F(OffsetChainTest, HalfDiscHasAnInwardOffsetOnlyWhileItsParallelsMeet)
{
    const struct
    {
        double distance;
        C_point pick;
        bool collapsed;
    } cases[] = {{4, {3, 10}, false}, {6, {3, 10}, true}, {9, {3, 10}, true}, {9, {-3, 10}, false}};
    for (const auto &c : cases) {
        settings().setOffsetDistance(c.distance);
        Run run = offsetOf({new CLINE(C_point(0, 20), C_point(0, 0)),
                            new CARC(C_arc_geometry(C_point(0, 10), 10, -pi / 2, pi))},
                           c.pick);
        EXPECT_EQ(run.collapsed, c.collapsed) << c.distance << ' ' << text(c.pick);
        EXPECT_EQ(run.offsets.size(), c.collapsed ? 0u : 2u) << c.distance << ' ' << text(c.pick);
    }
}

// The reference point of a half circle is its middle, whichever way it runs.
TEST_F(OffsetChainTest, HalfCircleReferencePointIsItsMiddle)
{
    const struct
    {
        double start, span;
        const char *middle;
    } cases[] = {{0, pi, "(0.000 10.000)"}, {pi, -pi, "(0.000 10.000)"},
                 {pi / 2, pi, "(-10.000 0.000)"}};
    for (const auto &c : cases) {
        C_element_list none, output;
        C_offset_chain chain(none, C_point(0, 0), output);
        CARC arc(C_arc_geometry(C_point(0, 0), 10, c.start, c.span));
        C_element_list contour;
        contour.append(&arc);
        C_line_geometry reference;
        C_point offset, point;
        EXPECT_EQ(chain.orderChain(contour, &arc, C_point(3, 20), reference, offset, point), 0);
        EXPECT_EQ(text(point), c.middle) << c.start << ' ' << c.span;
        EXPECT_NEAR(offset.length(), 2, 1e-12);
    }
}

// An element of a kind that makes no chain is reported and left out; the rest is offset.
TEST_F(OffsetChainTest, ForeignElementIsReportedAndLeftOut)
{
    writeLib("messages_qt", "538\tm538\n");
    C_scripted_shell shell;
    auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
    auto *ellipse = new CELLIPSE(C_ellipse_geometry(C_point(10, 0), 5, 2, 0, 0, 2 * pi));
    Run run = offsetOf({line, ellipse}, C_point(1, -1));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"m538"});
    EXPECT_EQ(lineTexts(run), std::vector<std::string>{"(0.000 -2.000)(10.000 -2.000)"});

    Run none = offsetOf({new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 5, 2, 0, 0, 2 * pi))},
                        C_point(1, -1));
    EXPECT_TRUE(none.offsets.empty());
    EXPECT_EQ(shell.messages.size(), 2u);
}

} // namespace
