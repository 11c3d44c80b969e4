#include "modules/strands/strand_steps.h"

#include "modules/strands/profile.h"
#include "controller/asm_data.h"
#include "database/group.h"
#include "elements/line.h"
#include "profile_fixture.h"
#include "support/point_checks.h"
#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int typed = 13;
constexpr int leftClick = 1002;

// The library loaded (straight width 12, bend radius 15); the steps draw on a recording display.
class StrandStepsTest : public ProfileTest
{
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        loadLibrary();
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        setMainDisplay(nullptr);
        ProfileTest::TearDown();
    }

    void push(std::initializer_list<C_point> points)
    {
        for (const C_point &p : points)
            data.pushPoint(p);
    }

    // The members of a group (the drawing's root when null), oldest first.
    std::vector<C_geometric *> pieces(C_group *group = nullptr) const
    {
        std::vector<C_geometric *> found;
        C_group_iterator it(group ? group : database->getRootGroup());
        while (C_geometric *element = it.next())
            found.push_back(element);
        return found;
    }

    // The length tags of the pieces in the group, oldest first: straight lengths as they are,
    // bends as "bend <length>".
    std::vector<std::string> lengths(C_group *group = nullptr) const
    {
        std::vector<std::string> found;
        for (C_geometric *piece : pieces(group)) {
            const C_string straight = piece->getTag("ST.LAENGE");
            found.push_back(straight.length() > 0
                                ? straight.c_str()
                                : "bend" + std::string(piece->getTag("ST.B_LAENGE").c_str()));
        }
        return found;
    }

    // Where a bend starts: the inner end of its first outline line (the centre line's start).
    static C_point bendStart(C_geometric *bend)
    {
        auto *first = dynamic_cast<CLINE *>(C_group_iterator(bend->asGroup()).next());
        return first ? first->getGeometry().p1 : C_point(1e9, 1e9);
    }

    C_asm_data data;
    C_recording_display display;
};

TEST_F(StrandStepsTest, StrandPieceLeavesRoomForTheBendAndTheEndDrawsItWhole)
{
    push({{0, 0}, {100, 0}});
    ASSERT_EQ(A_draw_strand().DoIt(&data, {100, 0}, leftClick), 0);
    EXPECT_EQ(lengths(), (std::vector<std::string>{"     85.00"}));

    push({{100, 50}});
    ASSERT_EQ(A_tangent_bend().DoIt(&data, {100, 50}, leftClick), 0);
    ASSERT_EQ(pieces().size(), 2u);
    expectNear(bendStart(pieces()[1]), {85, 0}, "bend start");
    finishDrawnStrand();
    EXPECT_EQ(pieces().size(), 2u);

    // Ended right after a click, the shortened piece gives way to the whole one.
    data.clear();
    push({{0, 100}, {100, 100}});
    ASSERT_EQ(A_draw_strand().DoIt(&data, {100, 100}, leftClick), 0);
    finishDrawnStrand();
    ASSERT_EQ(pieces().size(), 3u);
    EXPECT_STREQ(pieces()[2]->getTag("ST.LAENGE").c_str(), "    100.00");
    // A later end has nothing left to finish.
    finishDrawnStrand();
    EXPECT_EQ(pieces().size(), 3u);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(StrandStepsTest, StrandClickInsideTheRadiusStartsTheBendAtTheStart)
{
    push({{0, 0}, {10, 0}});
    ASSERT_EQ(A_draw_strand().DoIt(&data, {10, 0}, leftClick), 0);
    EXPECT_TRUE(pieces().empty());
    expectNear(*data.getPoint(1), {-10, 0}, "point behind the start");
    push({{40, 40}});
    ASSERT_EQ(A_tangent_bend().DoIt(&data, {40, 40}, leftClick), 0);
    ASSERT_EQ(pieces().size(), 1u);
    expectNear(bendStart(pieces()[0]), {0, 0}, "bend start");

    // The same click with nothing after it ends in the whole piece to the point.
    data.clear();
    push({{0, 50}, {10, 50}});
    ASSERT_EQ(A_draw_strand().DoIt(&data, {10, 50}, leftClick), 0);
    finishDrawnStrand();
    EXPECT_EQ(lengths(), (std::vector<std::string>{"bend     11.78", "     10.00"}));
}

TEST_F(StrandStepsTest, TypedStrandPointGetsTheWholePieceAndTheEndKeepsIt)
{
    push({{0, 0}, {60, 0}});
    ASSERT_EQ(A_draw_strand().DoIt(&data, {60, 0}, typed), 0);
    finishDrawnStrand();
    EXPECT_EQ(lengths(), (std::vector<std::string>{"     60.00"}));
    data.clear();
    push({{0, 0}, {0, 0}});
    EXPECT_EQ(A_draw_strand().DoIt(&data, {0, 0}, leftClick), 1);
}

TEST_F(StrandStepsTest, StrandGroupCollectsTheStraightPiecesAndTheBends)
{
    // Two points: the piece is built when the command ends, loose in the drawing.
    push({{0, 0}, {50, 0}});
    ASSERT_EQ(A_strand_point().DoIt(&data, {50, 0}, leftClick), 0);
    EXPECT_TRUE(pieces().empty());
    finishStrandGroup();
    EXPECT_EQ(lengths(), (std::vector<std::string>{"     50.00"}));

    // A corner: the piece up to the bend and the bend go into one strand group.
    data.clear();
    push({{0, 100}, {100, 100}});
    ASSERT_EQ(A_strand_point().DoIt(&data, {100, 100}, leftClick), 0);
    push({{100, 200}});
    A_strand_group step;
    ASSERT_EQ(step.DoIt(&data, {100, 200}, leftClick), 0);
    expectNear(*data.getPoint(0), {100, 115}, "bend end");
    ASSERT_EQ(pieces().size(), 2u);
    C_group *strand = pieces()[1]->asGroup();
    EXPECT_STREQ(strand->getNameText(), "STRAND");
    EXPECT_EQ(lengths(strand), (std::vector<std::string>{"bend     23.56", "     85.00"}));

    // Three points in line: no bend, the piece runs to the middle point and the strand goes on
    // from there.
    push({{150, 115}});
    ASSERT_EQ(A_strand_point().DoIt(&data, {150, 115}, leftClick), 0);
    push({{200, 115}});
    ASSERT_EQ(step.DoIt(&data, {200, 115}, leftClick), 0);
    expectNear(*data.getPoint(0), {150, 115}, "next start");
    EXPECT_EQ(lengths(strand).back(), "     50.00");
    finishStrandGroup();
    EXPECT_EQ(lengths(strand).size(), 3u);
}

TEST_F(StrandStepsTest, MirrorCursorWaitsStraightAheadOfTheCorner)
{
    push({{0, 0}, {10, 5}});
    ASSERT_EQ(A_mirror_cursor().DoIt(&data, {10, 5}, leftClick), 0);
    EXPECT_NE(std::find(display.lines.begin(), display.lines.end(), "warpCursor -10 -5"),
              display.lines.end());
}

TEST_F(StrandStepsTest, BendStepsRefuseCoincidingOrAlignedPoints)
{
    push({{0, 0}, {0, 0}});
    EXPECT_EQ(A_place_profile().DoIt(&data, {0, 0}, leftClick), 1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"points coincide"}));
    struct Case
    {
        C_point p2, p1, p0;
        short answer;
    };
    // p2 is the corner (232) or the bend's start (233), p1 the incoming point.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {5, 5}, 1},
        {{0, 0}, {-10, 0}, {20, 0}, 1},
        {{0, 0}, {-10, 0}, {0, 0}, 1},
        {{0, 0}, {-10, 0}, {20, 20}, 0},
    };
    for (const Case &c : cases) {
        data.clear();
        push({c.p2, c.p1, c.p0});
        EXPECT_EQ(A_arc_bend().DoIt(&data, c.p0, leftClick), c.answer);
        data.clear();
        push({c.p2, c.p1, c.p0});
        EXPECT_EQ(A_chain_bend().DoIt(&data, c.p0, leftClick), c.answer);
    }
    EXPECT_EQ(pieces().size(), 2u);
}

} // namespace
