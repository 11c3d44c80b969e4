/*
 * Exercises what a finished dimension does as a drawing element: picking, comparing, copying,
 * splitting, taking over settings, changing layers and reporting its box. Most tests start from
 * one horizontal dimension of a 40 long line and reach into its record through a reference, so a
 * change to the record shows in the dimension at once. Angular dimensions are set up field by
 * field in the tests that need them. Several tests change the global settings first and then check
 * which of them the dimension takes over.
 */
#include "dimension/dimension.h"

#include "database/assoc_list.h"
#include "database/address_map.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/program_state.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

class DimensionOperationsTest : public ::testing::Test
{
protected:
    // The member order matters: state is built first and destroyed last, line must exist before
    // the dimension that refers to it, and record refers into linear.
    ProgramStateGuard state;
    CLINE line{C_point(0, 0), C_point(40, 0)};
    // A horizontal dimension of the line, its line 10 above, its text in the middle.
    CDIMENSION linear{&line, &line, C_point(0, 0), C_point(40, 0), C_point(20, 10)};
    C_dim_record &record = *linear.getDimRecord();
};

// Two cases are ties and fix the order of preference. From (20, -30) both measured points have the
// squared distance 1300 and p2 wins; halfway between p1 and the text, p1 wins.
TEST_F(DimensionOperationsTest, PickingFindsTheNearestOfTheMeasuredPointsAndTheText)
{
    C_point text;
    linear.getTextPoint(text);
    struct Case
    {
        const char *name;
        C_point q, nearest;
    } const cases[] = {
        {"near p1", {1, -1}, {0, 0}},
        {"as near to p1 as to p2", {20, -30}, {40, 0}},
        {"between p1 and the text", (C_point(0, 0) + text) / 2, {0, 0}},
        {"near the text", text + C_point(0.5, 0.5), text},
    };
    for (const Case &c : cases) {
        C_point out;
        linear.nearestPoint(out, c.q);
        EXPECT_EQ(out, c.nearest) << c.name;
        EXPECT_DOUBLE_EQ(linear.distanceSquared(c.q), c.q.squaredDistance(c.nearest)) << c.name;
        EXPECT_DOUBLE_EQ(linear.distance(c.q), c.q.distance(c.nearest)) << c.name;
    }
    C_point foot;
    linear.lotPoint(foot, C_point(20, 3));
    EXPECT_EQ(foot, C_point(0, 0));
    // A dimension has no perpendicular distance to offer. HUGE_VAL keeps it from winning a search
    // for the smallest one.
    EXPECT_EQ(linear.lot(C_point(20, 3)), HUGE_VAL);
    EXPECT_EQ(linear.whichPoint(C_point(40, 0)), 2);
    EXPECT_EQ(linear.whichPoint(C_point(20, 0)), 0);
}

TEST_F(DimensionOperationsTest, CopiesAreRecognisedWhateverTheirOrderOrSecondValue)
{
    const std::unique_ptr<C_geometric> copy(linear.copy());
    auto &twin = static_cast<CDIMENSION &>(*copy);
    C_dim_record &t = *twin.getDimRecord();
    EXPECT_EQ(t.copyMark, 1);
    EXPECT_EQ(t.e1, nullptr);
    EXPECT_FALSE(linear.isaCopyOf(&twin)); // the copy lost the point codes with its references

    // Codes and points are exchanged together, so each point keeps its own code and the twin is
    // the same dimension measured from the other end. The differing note must not count, while a
    // differing text must.
    t.of1 = record.of2;
    t.of2 = record.of1;
    std::swap(t.p1, t.p2);
    t.note = "1.57";
    EXPECT_TRUE(linear.isaCopyOf(&twin));
    t.text = "41";
    EXPECT_FALSE(linear.isaCopyOf(&twin));
    EXPECT_FALSE(linear.isaCopyOf(&line));

    EXPECT_FALSE(linear.isInvalid());
    record.p1.y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(linear.isInvalid());
}

TEST_F(DimensionOperationsTest, CopyKeepsTheAttributesAndTheCopyWithMapTheReferences)
{
    linear.setColor(5);
    linear.setLayer(33);
    const std::unique_ptr<C_geometric> copy(linear.copy());
    EXPECT_EQ(static_cast<CDIMENSION &>(*copy).getColor(), 5);
    EXPECT_EQ(copy->getLayer(), 33);

    C_address_map map;
    // The line itself has not been copied, so the mapped copy still refers to the original,
    // whereas copy() drops the reference.
    const std::unique_ptr<C_geometric> mapped(linear.copyWithMap(map));
    EXPECT_EQ(static_cast<CDIMENSION &>(*mapped).getRecord().e1, &line);
    EXPECT_EQ(static_cast<CDIMENSION &>(*mapped).getRecord().of1, record.of1);
    mapped->clearOrigin(map);
}

TEST_F(DimensionOperationsTest, APlainDimensionSplitsIntoOneWholeCopy)
{
    CLINE cutter(C_point(20, -20), C_point(20, 20));
    C_element_list cutters, pieces;
    cutters.append(&cutter);
    // The cutter at x = 20 crosses the dimension line in its middle, and the dimension still comes
    // back unsplit.
    linear.appendPieces(cutters, pieces);
    ASSERT_EQ(pieces.count(), 1);
    const std::unique_ptr<C_geometric> piece(pieces.get());
    ASSERT_EQ(piece->type(), CDIMENSION::typeCode);
    EXPECT_EQ(static_cast<CDIMENSION &>(*piece).getRecord().p2, record.p2);
    EXPECT_DOUBLE_EQ(static_cast<CDIMENSION &>(*piece).getLld(), 10.0);

    // A three-point angle whose arc the cutter crosses is lost; one the cutter misses stays.
    CDIMENSION angle;
    C_dim_record &a = *angle.getDimRecord();
    // The arc has radius 10 about the origin and runs from (10, 0) to (0, 10). The diagonal meets
    // it near (7.07, 7.07); the upright line at x = 50 stays clear of it.
    a.type = 16;
    a.intersection = C_point(0, 0);
    a.p1 = C_point(10, 0);
    a.p2 = C_point(0, 10);
    a.lld = 10;
    CLINE across(C_point(0, 0), C_point(20, 20));
    CLINE beside(C_point(50, 0), C_point(50, 20));
    for (CLINE *c : {&across, &beside}) {
        C_element_list one, out;
        one.append(c);
        angle.appendPieces(one, out);
        EXPECT_EQ(out.count(), c == &beside ? 1 : 0);
        // The pieces are new objects and are deleted, while the cutters live on the stack and are
        // just taken out of their list.
        out.deleteAll();
        one.clear();
    }
    C_element_list none;
    angle.appendPiecesAt(&across, none);
    EXPECT_TRUE(none.isEmpty());
    cutters.clear();
}

TEST_F(DimensionOperationsTest, AdoptingTheArrowTypeChangesNothingElse)
{
    // Font and height are changed along with the arrow type, so an adoptArrowType() that took over
    // more than the arrow would be noticed.
    settings().getDimStyle()->arrowType = 0x41;
    settings().getDimStyle()->font = "DIN1";
    settings().getDimStyle()->height = 7.0f;
    const C_dim_record before = record;
    linear.adoptArrowType();
    EXPECT_EQ(record.arrowType, 0x41);
    // With the old arrow type put back, the dimension has to equal one built from the earlier
    // record. The point codes and attributes are set on that one by hand because isaCopyOf()
    // compares more than the plain record values.
    record.arrowType = before.arrowType;
    const std::unique_ptr<C_geometric> expected(new CDIMENSION(before));
    static_cast<CDIMENSION &>(*expected).getDimRecord()->of1 = record.of1;
    static_cast<CDIMENSION &>(*expected).getDimRecord()->of2 = record.of2;
    static_cast<C_attr_geometric &>(*expected).setAttributes(linear.getAttributes());
    EXPECT_TRUE(linear.isaCopyOf(expected.get()));

    linear.adoptDimensionFont();
    linear.adoptDimensionTextHeight();
    EXPECT_STREQ(record.font.c_str(), "DIN1");
    EXPECT_EQ(record.height, 7.0f);
    EXPECT_STREQ(record.text.c_str(), "40");
}

TEST_F(DimensionOperationsTest, AdoptingTheScaleRebuildsTheValueText)
{
    settings().setDecimalComma(0);
    settings().setUnitFactor(0.001);
    settings().setUnitWordFlag(0x80);
    // The measured 40 times the factor 0.001 gives 0.04, written with a point because the decimal
    // comma is off.
    linear.adoptDimensionScale(0);
    EXPECT_DOUBLE_EQ(record.scaleFactor, 0.001);
    EXPECT_EQ(record.ps & 0x80, 0x80);
    EXPECT_STREQ(record.text.c_str(), "0.04");
}

TEST_F(DimensionOperationsTest, LayerOperationsFollowTheDimensionLayer)
{
    // The first argument selects what is moved: 11 leaves this dimension where it is, 7 moves it.
    linear.objectToLayer(11, 40);
    EXPECT_NE(linear.getLayer(), 40);
    linear.objectToLayer(7, 0);
    linear.objectToLayer(7, 40);
    EXPECT_EQ(linear.getLayer(), 40);

    // A dimension layer of 0 means none is set, and the writing layer is used instead.
    settings().setDimensionLayer(0);
    linear.setLayerToWriteLayer();
    EXPECT_EQ(linear.getLayer(), settings().getWritingLayer());
    settings().setDimensionLayer(12);
    linear.setLayerToWriteLayer();
    EXPECT_EQ(linear.getLayer(), 12);
}

TEST_F(DimensionOperationsTest, CopiedChainMembersAreRelatedToTheCopiesOfTheirReference)
{
    CLINE next(C_point(40, 0), C_point(70, 0));
    record.nc = 0x04;
    CDIMENSION member(&next, &linear, C_point(0, 0), C_point(70, 0));
    member.setNc(0x05);
    CDIMENSION firstCopy, memberCopy;
    C_element_list sources, copies;
    // The reference is collected before its member. Afterwards the two copies are related to each
    // other, with -2 on the member's side and 2 on the reference's side.
    linear.collectRelated(sources, copies, &firstCopy);
    member.collectRelated(sources, copies, &memberCopy);
    EXPECT_EQ(sources.count(), 1);
    EXPECT_TRUE(memberCopy.hasRelation(-2));
    EXPECT_TRUE(firstCopy.hasRelation(2));
    // Emptied without deleting, since the dimensions involved belong to the test and its fixture.
    sources.clear();
    copies.clear();
}

TEST_F(DimensionOperationsTest, TheBoxHoldsThePointsTheLineAndTheText)
{
    CDIMENSION angle;
    C_dim_record &a = *angle.getDimRecord();
    a.type = 1;
    a.intersection = C_point(0, 0);
    a.p1 = C_point(10, 0);
    a.p2 = C_point(0, 10);
    a.lld = 0.0;
    a.pct = -0.5;
    C_box box;
    angle.getBox(box);
    EXPECT_FALSE(box.isEmpty());
    // With an lld of 0 the arc shrinks to its vertex and the text lies before its start; the box
    // must still be filled and stay near the points.
    EXPECT_TRUE(box.isInside(C_box(-20, -20, 20, 20))) << box;

    linear.getBox(box);
    C_point text;
    linear.getTextPoint(text);
    // The box is bounded from both sides: it must cover the points and the line at height 10, and
    // must not reach far beyond the text.
    EXPECT_TRUE(C_box(0, 0, 40, 10).isInside(box)) << box;
    EXPECT_TRUE(box.containsPoint(text)) << box;
    EXPECT_TRUE(box.isInside(C_box(-5, -5, 45, 20))) << box;
}

TEST_F(DimensionOperationsTest, MovesItselfToTheRootGroup)
{
    C_test_drawing drawing;
    drawing.newDrawing();
    // The dimension starts in a subgroup, so ending up in the root group takes a real move.
    auto *inner = new C_group;
    drawing.database->add(inner);
    auto *dimension = new CDIMENSION(linear.getRecord());
    dimension->link(inner);
    dimension->moveToRootGroup();
    EXPECT_EQ(dimension->getGroup(), drawing.database->getRootGroup());
}

} // namespace
