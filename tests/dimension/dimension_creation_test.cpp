/*
 * Constructs dimensions from lines, arcs, picked points and other dimensions and checks the record
 * that each construction leaves behind: ordered points, referenced elements, flag bits, distances
 * and text. The measured elements are checked as well, because a dimension that follows an element
 * also enters a relation in it. Style and settings are shared program state that the constructors
 * read, so a case writes them before it constructs. Messages go to a scripted shell, where the
 * list of warnings can be compared word for word.
 */
#include "dimension/dimension.h"
#include "dimension_test_checks.h"

#include "database/assoc_list.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/picked_points.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class DimensionCreationTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // An entry is a number, a tab and the text. UNKNOWN KIND, PARALLEL and NOT ASSOCIATIVE are
        // compared literally further down, so a change of wording here needs the same change
        // there. The file goes into the temporary installation, hence after the base class has set
        // up.
        writeLib("messages_qt", "189\tUNKNOWN KIND\n191\tPARALLEL\n392\tVALUE\n"
                                "1187\tNOT ASSOCIATIVE\n");
    }

    // GoogleTest builds a new fixture for each test, so the message list starts empty there; a
    // loop that checks messages case by case has to clear it itself.
    C_scripted_shell shell;
};

// Given from right to left, the points are swapped so that p1 is the left one, and bit 0x10 of nc
// records it. The elements swap along with the points, so e1 still belongs to p1.
TEST_F(DimensionCreationTest, LinearDimensionOrdersItsPointsAndRelatesItsElements)
{
    struct Case
    {
        const char *name;
        C_point a, b;
        bool sameLine;
        C_point p1, p2;
        bool exchanged;
        // A line that supplies both ends holds two relations to the dimension, one for each end;
        // two separate lines hold one each.
        int firstRelations, secondRelations;
    } const cases[] = {
        {"left to right", {0, 0}, {50, 0}, false, {0, 0}, {50, 0}, false, 1, 1},
        {"right to left", {50, 0}, {0, 0}, false, {0, 0}, {50, 0}, true, 1, 1},
        {"both points on one line", {0, 0}, {50, 0}, true, {0, 0}, {50, 0}, false, 2, 0},
    };
    for (const Case &c : cases) {
        CLINE first(C_point(-20, 0), C_point(0, 0));
        CLINE second(C_point(50, 0), C_point(80, 0));
        CLINE whole(C_point(0, 0), C_point(50, 0));
        // Picks the line that has the point as an end. An element paired with a point that is not
        // its own would lose the reference, and the checks of e1 and of1 below would fail.
        C_geometric *atA = c.sameLine ? &whole : (c.a == C_point(0, 0) ? &first : &second);
        C_geometric *atB = c.sameLine ? &whole : (c.b == C_point(0, 0) ? &first : &second);
        const CDIMENSION d(atA, atB, c.a, c.b, C_point(25, 10));
        const C_dim_record &r = d.getRecord();
        expectNear(r.p1, c.p1, c.name);
        expectNear(r.p2, c.p2, c.name);
        EXPECT_EQ((r.nc & 0x10) != 0, c.exchanged) << c.name;
        EXPECT_EQ(r.e1, c.exchanged ? atB : atA) << c.name;
        EXPECT_EQ(r.e2, c.exchanged ? atA : atB) << c.name;
        EXPECT_NE(r.of1, 0) << c.name;
        EXPECT_NE(r.of2, 0) << c.name;
        EXPECT_EQ(d.kind(), 0) << c.name;
        // The position (25, 10) lies 10 above the measured points. The sign stays positive for the
        // swapped case too, since the distance is taken after the points are in order.
        EXPECT_DOUBLE_EQ(r.lld, 10.0) << c.name;
        EXPECT_STREQ(r.text.c_str(), "50") << c.name;
        C_geometric &firstElement = c.sameLine ? static_cast<C_geometric &>(whole) : first;
        EXPECT_EQ(relationsTo(firstElement, 1, const_cast<CDIMENSION *>(&d)), c.firstRelations)
            << c.name;
        if (!c.sameLine) {
            EXPECT_EQ(relationsTo(second, 1, const_cast<CDIMENSION *>(&d)), c.secondRelations)
                << c.name;
        }
    }
}

TEST_F(DimensionCreationTest, TheCommandsNoElementMarkerMeansNoReference)
{
    // Address 1 is neither null nor an element. Following it would be undefined behaviour, so it
    // may only be compared; the record must hold null in its place, with point number 0.
    C_geometric *const marker = reinterpret_cast<C_geometric *>(std::uintptr_t{1});
    CLINE line(C_point(0, 0), C_point(10, 0));
    const CDIMENSION linear(&line, marker, C_point(0, 0), C_point(30, 0), C_point(15, 5));
    EXPECT_EQ(linear.getRecord().e1, &line);
    EXPECT_EQ(linear.getRecord().e2, nullptr);
    EXPECT_EQ(linear.getRecord().of2, 0);
    const CDIMENSION coordinate(C_point(30, 0), C_point(40, 10), marker);
    EXPECT_EQ(coordinate.getRecord().e1, nullptr);
}

// A fixed direction of the style is taken upright, so that a vertical text reads from the right;
// points one behind the other in it are measured across it instead of giving 0, while points
// merely at different heights keep the direction.
TEST_F(DimensionCreationTest, AFixedDirectionStandsUprightAndTurnsAcrossPointsInItsLine)
{
    const struct
    {
        const char *name;
        int8_t hv;
        double angle;
        C_point a, b;
        // A fixed horizontal (1) and a fixed vertical (2) change into each other when the points
        // lie in line across them; a direction along a line (0x20) keeps its code and turns its
        // angle instead.
        int8_t takenHv;
        double direction;
        // At 45 degrees the points (0, 0) and (-10, 10) project onto one spot and would measure 0;
        // turned to -45 degrees they measure sqrt(200), about 14.14. The points (0, 0) and (6, 1)
        // still differ horizontally, so they keep that direction and give 6.
        double measure;
    } cases[] = {
        {"horizontal, points above each other", 1, 0, {0, 50}, {0, 0}, 2, pi / 2, 50},
        {"vertical, points side by side", 2, pi / 2, {0, 0}, {30, 0}, 1, 0, 30},
        {"horizontal, points at two heights", 1, 0, {0, 0}, {6, 1}, 1, 0, 6},
        {"along a line drawn downwards", 0x20, -pi / 2, {0, 0}, {0, 50}, 0x20, pi / 2, 50},
        {"along a horizontal line, points above each other", 0x20, 0, {0, 0}, {0, 50}, 0x20,
         pi / 2, 50},
        {"along a slanted line, points across it", 0x20, pi / 4, {0, 0}, {-10, 10}, 0x20,
         -pi / 4, std::sqrt(200.0)},
        {"along a line, one point twice", 0x20, 0, {5, 5}, {5, 5}, 0x20, 0, 0},
    };
    // A reference into the settings: writing hv and angle here changes what the next constructor
    // picks up. The copy below holds the two values that are put back after the loop.
    C_dim_record &style = *settings().getDimStyle();
    const C_dim_record before = style;
    for (const auto &c : cases) {
        style.hv = c.hv;
        style.angle = c.angle;
        C_geometric *const none = nullptr;
        const CDIMENSION d(none, none, c.a, c.b, C_point(-20, 25));
        EXPECT_EQ(d.getRecord().hv & 0x33, c.takenHv) << c.name;
        EXPECT_NEAR(d.getDirection(1), wrapIntoTurn(c.direction), 1e-12) << c.name;
        EXPECT_NEAR(d.measure(0), c.measure, 1e-9) << c.name;
    }
    style.hv = before.hv;
    style.angle = before.angle;
}

TEST_F(DimensionCreationTest, FreeDirectionKeepsItsOrderUpToAQuarterTurnAndAThousandth)
{
    struct Case
    {
        double direction;
        bool exchanged;
    } const cases[] = {{pi / 2 + 0.001, false}, {pi / 2 + 0.0011, true}, {0.3, false}};
    for (const Case &c : cases) {
        CDIMENSION d;
        const C_point q = C_point().setPolar(C_point(0, 0), 10, c.direction);
        d.setMeasuredPoints(C_point(0, 0), q);
        // q was handed over as the second point, so finding it in p1 shows the swap. The limit
        // itself, pi/2 + 0.001, still keeps the order, which leaves a nearly vertical pair
        // unswapped despite small rounding errors.
        EXPECT_EQ(d.getRecord().p1 == q, c.exchanged) << c.direction;
    }
}

TEST_F(DimensionCreationTest, APointThatIsNotTheElementsDropsTheReferenceAndWarnsWhenAsked)
{
    struct Case
    {
        const char *name;
        int warnSetting;
        int16_t suppress;
        bool warned;
    } const cases[] = {
        {"warning off", 0, 0, false},
        {"warning on", 1, 0, true},
        {"warning suppressed once", 1, 1, false},
    };
    for (const Case &c : cases) {
        shell.messages.clear();
        settings().setWarnNotAssociative(c.warnSetting);
        // The flag is static and so shared by all dimensions. It covers a single construction: the
        // constructor leaves it at 0, whether or not it had something to suppress.
        CDIMENSION::suppressAssociativeWarning = c.suppress;
        CLINE line(C_point(0, 0), C_point(10, 0));
        // Both points lie on the line, but its ends are (0, 0) and (10, 0), so neither reference
        // can be kept. Two dropped references still give one message.
        const CDIMENSION d(&line, &line, C_point(3, 0), C_point(7, 0), C_point(5, 5));
        EXPECT_EQ(d.getRecord().e1, nullptr) << c.name;
        EXPECT_EQ(d.getRecord().e2, nullptr) << c.name;
        EXPECT_TRUE(line.getRelations().isEmpty()) << c.name;
        EXPECT_EQ(shell.messages, c.warned ? std::vector<std::string>{"NOT ASSOCIATIVE"}
                                           : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(CDIMENSION::suppressAssociativeWarning, 0) << c.name;
    }
}

TEST_F(DimensionCreationTest, ChainedAndBaselineDimensionsFollowTheirReference)
{
    CLINE base(C_point(0, 0), C_point(30, 0));
    CLINE next(C_point(30, 0), C_point(70, 0));
    CDIMENSION reference(&base, &base, C_point(0, 0), C_point(30, 0), C_point(15, 10));

    const CDIMENSION chained(&next, &next, &reference, C_point(30, 0), C_point(70, 0));
    const C_dim_record &r = chained.getRecord();
    auto *chainedElement = const_cast<CDIMENSION *>(&chained);
    EXPECT_EQ(r.nc, 0x02);
    EXPECT_EQ(relationsTo(next, 1, chainedElement), 1);
    // The chained dimension is entered with its reference dimension under relation kind 2, while
    // measured elements carry kind 1.
    EXPECT_EQ(relationsTo(reference, 2, chainedElement), 1);
    EXPECT_EQ(r.sh & 0x03, 0x01);
    // No position is passed to this constructor; the line distance comes from the reference, so
    // that the chain lies on one line.
    EXPECT_DOUBLE_EQ(r.lld, 10.0);
    EXPECT_DOUBLE_EQ(r.pct, 0.5);

    // Bit 0x08 of the reference is carried over: 5 becomes 13, which is 5 | 8, and the text moves
    // from the far end (pct 1) to the near end (pct 0).
    struct Case
    {
        int8_t referenceNc;
        int8_t nc;
        double pct;
    } const cases[] = {{0x00, 5, 1.0}, {0x08, 13, 0.0}};
    for (const Case &c : cases) {
        reference.setNc(static_cast<uint8_t>(c.referenceNc));
        const CDIMENSION baseline(&next, &reference, C_point(0, 0), C_point(70, 0));
        const C_dim_record &b = baseline.getRecord();
        EXPECT_EQ(b.nc, c.nc) << int(c.referenceNc);
        EXPECT_DOUBLE_EQ(b.pct, c.pct) << int(c.referenceNc);
        EXPECT_EQ(b.e1, nullptr);
        EXPECT_EQ(b.e2, &next);
        EXPECT_EQ(b.sh & 0x03, 0x01);
        EXPECT_DOUBLE_EQ(b.lld, 10.0);
    }
}

// The legs stand at 0 and 200 degrees. The dimension takes the remaining 160 degrees, starting at
// 200, and marks the exchange with 0x10 beside the driving bit 0x40.
TEST_F(DimensionCreationTest, DrivingAngleOverAHalfTurnKeepsItsComplementaryRange)
{
    CLINE leg1(C_point(0, 0), C_point(10, 0));
    CLINE leg2(C_point(0, 0), C_point().setPolar(C_point(0, 0), 10, 200 * pi / 180));
    CDIMENSION::C_driving_angle picks;
    picks.intersection = C_point(0, 0);
    // The points are read back from the legs rather than computed again, so they equal the end
    // points exactly and the references hold.
    picks.p1 = leg1.getGeometry().p2;
    picks.p2 = leg2.getGeometry().p2;
    picks.position = C_point(0, 8);
    picks.e1 = &leg1;
    picks.e2 = &leg2;
    const CDIMENSION d(picks);
    const C_dim_record &r = d.getRecord();
    EXPECT_EQ(r.nc, 0x40 | 0x10);
    EXPECT_NEAR(r.arcStart, 200 * pi / 180, 1e-12);
    EXPECT_NEAR(r.arcSpan, 160 * pi / 180, 1e-12);
    EXPECT_DOUBLE_EQ(r.lld, 8.0);
    EXPECT_EQ(r.of1, 2);
    EXPECT_EQ(r.of2, 2);

    // A driving angle continuing it beyond its range widens the reference's range to its end.
    CLINE leg3(C_point(0, 0), C_point().setPolar(C_point(0, 0), 10, 30 * pi / 180));
    const CDIMENSION continued(const_cast<CDIMENSION *>(&d), &leg3, C_point(0, 0), r.p1,
                               leg3.getGeometry().p2);
    EXPECT_EQ(continued.getRecord().nc, 0x41);
    EXPECT_EQ(continued.getRecord().e1, &leg1);
    EXPECT_EQ(continued.getRecord().e2, &leg3);
    EXPECT_NEAR(r.arcStart, 200 * pi / 180, 1e-12);
    // leg3 stands at 30 degrees, which is 390 when counted on from 200, so the span grows from 160
    // to 190. r refers to the reference's own record and therefore shows the widened range.
    EXPECT_NEAR(r.arcSpan, 190 * pi / 180, 1e-12);
}

TEST_F(DimensionCreationTest, AnArcGivesItsRadiusDiameterAndOpeningDimensions)
{
    CARC circle(C_point(10, 10), 5.0);
    CARC arc(C_point(0, 0), C_point(10, 0), C_point(0, 10));
    const C_picks position{C_point(30, 12)};

    // With this setting at 0 the full circle gets a diameter (kind 4), while the same constructor
    // gives the open arc a radius (kind 2).
    settings().setRadiusForCircles(0);
    settings().setDiameterInside(1);
    const CDIMENSION diameter(&circle, position.list, 1);
    const C_dim_record &d = diameter.getRecord();
    EXPECT_EQ(diameter.kind(), 4);
    EXPECT_EQ(d.hv, 0x20);
    EXPECT_DOUBLE_EQ(d.lld, 0.0);
    EXPECT_DOUBLE_EQ(d.angle, d.p1.angleTo(d.p2));
    EXPECT_EQ(d.e1, &circle);
    EXPECT_EQ(relationsTo(circle, 1, const_cast<CDIMENSION *>(&diameter)), 1);

    const CDIMENSION radius(&arc, position.list, 1);
    EXPECT_EQ(radius.kind(), 2);
    EXPECT_EQ(radius.getRecord().e1, &arc);
    EXPECT_STREQ(radius.getRecord().text.c_str(), "10");

    const CDIMENSION opening(&arc, C_point(3, 3));
    const C_dim_record &o = opening.getRecord();
    EXPECT_EQ(opening.kind(), 1);
    expectNear(o.intersection, C_point(0, 0), "vertex");
    expectNear(o.p1, C_point(10, 0), "p1");
    expectNear(o.p2, C_point(0, 10), "p2");
    // The start of an arc is point 2 and its end point 3, whereas a line numbers its ends 1 and 2.
    EXPECT_EQ(o.of1, 2);
    EXPECT_EQ(o.of2, 3);
    EXPECT_NEAR(o.lld, std::hypot(3, 3), 1e-12);
    EXPECT_STREQ(o.text.c_str(), "90");
}

TEST_F(DimensionCreationTest, AngleBetweenLinesMeasuresAtTheirVertexAndParallelLinesMakeNone)
{
    CLINE horizontal(C_point(0, 0), C_point(10, 0));
    CLINE vertical(C_point(0, 0), C_point(0, 10));
    const C_picks picks{C_point(5, 5), C_point(2, 1)};
    const CDIMENSION angle(&horizontal, &vertical, picks.list, 0);
    const C_dim_record &r = angle.getRecord();
    EXPECT_EQ(angle.kind(), 1);
    expectNear(r.intersection, C_point(0, 0), "vertex");
    expectNear(r.p1, C_point(10, 0), "p1");
    expectNear(r.p2, C_point(0, 10), "p2");
    EXPECT_EQ(r.e1, &horizontal);
    EXPECT_EQ(r.e2, &vertical);
    EXPECT_NEAR(r.lld, std::hypot(5, 5), 1e-12);
    EXPECT_FALSE(const_cast<CDIMENSION &>(angle).isInvalid());

    // Picked in the opposite quadrant of two lines that do not reach their vertex, the angle
    // runs between their reversed legs.
    CLINE right(C_point(1, 0), C_point(5, 0));
    CLINE up(C_point(0, 1), C_point(0, 5));
    const C_picks opposite{C_point(-4, -4), C_point(-3, -3)};
    // Flag 1 reverses both legs (0x0C) and measures the 90 degrees between them; without it the
    // legs stay as drawn and the same position gives the other 270.
    for (const short legFlags : {0, 1}) {
        const CDIMENSION reversed(&right, &up, opposite.list, legFlags);
        EXPECT_EQ(reversed.getHv() & 0x0C, legFlags ? 0x0C : 0) << legFlags;
        EXPECT_STREQ(reversed.getRecord().text.c_str(), legFlags ? "90" : "270") << legFlags;
    }

    CLINE parallel(C_point(0, 5), C_point(10, 5));
    CDIMENSION none(&horizontal, &parallel, picks.list, 0);
    // A constructor cannot return a failure, so the caller has to ask isInvalid(). The failed
    // dimension must leave no relation in the lines.
    EXPECT_TRUE(none.isInvalid());
    EXPECT_TRUE(parallel.getRelations().isEmpty());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"PARALLEL"});
}

TEST_F(DimensionCreationTest, ThreePointAndCoordinateDimensionsHaveNoReferenceToWarnAbout)
{
    settings().setWarnNotAssociative(1);
    // This kind takes its value from the user, so the answer has to be queued before the
    // constructor runs.
    shell.answer("12");
    CDIMENSION::C_three_points picks;
    picks.first = C_point(0, 0);
    picks.second = C_point(20, 0);
    picks.third = C_point(20, 5);
    picks.position = C_point(10, 8);
    const CDIMENSION typed(picks);
    EXPECT_EQ(typed.kind(), 8);
    EXPECT_STREQ(typed.getRecord().text.c_str(), "12");
    EXPECT_EQ(typed.getRecord().sh & 0x03, 0x02);
    // p2 holds an offset, not a place: the third point less the second, (20, 5) - (20, 0). The
    // coordinate dimension below likewise keeps its text position as an offset, (20, 30) - (4, 3).
    expectNear(typed.getRecord().p2, C_point(0, 5), "offset second point");

    CLINE line(C_point(4, 3), C_point(9, 9));
    const CDIMENSION coordinate(C_point(4, 3), C_point(20, 30), &line);
    const C_dim_record &c = coordinate.getRecord();
    EXPECT_EQ(coordinate.kind(), 64);
    expectNear(c.intersection, C_point(16, 27), "text offset");
    EXPECT_EQ(c.e1, &line);
    EXPECT_EQ(c.of1, 1);
    EXPECT_EQ(c.hv, 1);
    EXPECT_STREQ(c.text.c_str(), "4,00/3,00");
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(DimensionCreationTest, LineDistanceStaysANumberAndAnUnknownKindSaysSo)
{
    CDIMENSION arcLength;
    C_dim_record &r = *arcLength.getDimRecord();
    r.hv = 0x10;
    r.intersection = C_point(0, 0);
    r.p1 = C_point(10, 0);
    r.p2 = r.p1;
    arcLength.setLineDistance(C_point(0, 0));
    // The position is the centre itself, so its distance 0 less the radius 10 gives -10. With both
    // points equal as well, the angle must still come out as a number.
    EXPECT_DOUBLE_EQ(r.lld, -10.0);
    EXPECT_DOUBLE_EQ(r.angle, pi);

    CDIMENSION unknown;
    unknown.getDimRecord()->type = 5;
    unknown.setLineDistance(C_point(3, 3));
    EXPECT_DOUBLE_EQ(unknown.getLld(), 10.0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"UNKNOWN KIND"});
}

TEST_F(DimensionCreationTest, TextDistanceIsMeasuredFromTheDimensionLineOrArc)
{
    CLINE line(C_point(0, 0), C_point(40, 0));
    CDIMENSION linear(&line, &line, C_point(0, 0), C_point(40, 0), C_point(20, 10));
    CARC arc(C_point(0, 0), C_point(10, 0), C_point(0, 10));
    CDIMENSION angle(&arc, C_point(7, 7));
    struct Case
    {
        CDIMENSION *dimension;
        C_point t;
        // For the line at height 10, a text at 15 gives 5 and one at 5 gives -5. For the angle,
        // the distances from the vertex are compared.
        double dtd;
    } const cases[] = {
        {&linear, {20, 15}, 5.0},
        {&linear, {20, 5}, -5.0},
        {&angle, {8, 8}, std::hypot(8, 8) - std::hypot(7, 7)},
    };
    for (const Case &c : cases) {
        c.dimension->setTextDistance(c.t);
        EXPECT_NEAR(c.dimension->getRecord().dtd, c.dtd, 1e-9) << c.t;
    }
    linear.setLineDistanceFromLegacy(C_point(20, 12));
    // The point given here is the place of the text, so the text distance is taken off to get the
    // line.
    EXPECT_NEAR(linear.getLld(), 12.0 - linear.getRecord().dtd, 1e-9);
}

TEST_F(DimensionCreationTest, TakeStyleGivesAnAngleOneDecimalMore)
{
    struct Case
    {
        uint8_t kind, styleDecimals, decimals;
    } const cases[] = {{1, 2, 3}, {1, 0x82, 0x83}, {0, 2, 2}};
    for (const Case &c : cases) {
        settings().getDimStyle()->decimals = c.styleDecimals;
        settings().getDimStyle()->dtd = 2.5;
        settings().setUnitFactor(0.001);
        CDIMENSION d;
        // The kind must be set before takeStyle(), since only then can the extra decimal of an
        // angle be added. The top bit of the count survives: 0x82 becomes 0x83.
        d.getDimRecord()->type = c.kind;
        d.takeStyle();
        EXPECT_EQ(d.getDecimals(), c.decimals) << int(c.kind) << " " << int(c.styleDecimals);
        EXPECT_DOUBLE_EQ(d.getRecord().dtd, 2.5);
        EXPECT_DOUBLE_EQ(d.getScaleFactor(), 0.001);
    }
}

TEST_F(DimensionCreationTest, DuplicateAndStyleExchangeKeepTheGeometry)
{
    CLINE line(C_point(0, 0), C_point(40, 0));
    CDIMENSION a(&line, &line, C_point(0, 0), C_point(40, 0), C_point(20, 10));
    // The caller owns the copy. It still points to the line but has no point number and no
    // relations, so it is not yet tied to the element.
    const std::unique_ptr<CDIMENSION> twin(a.duplicate());
    EXPECT_EQ(twin->getRecord().e1, &line);
    EXPECT_EQ(twin->getRecord().of1, 0);
    EXPECT_EQ(twin->getRecord().copyMark, 1);
    EXPECT_TRUE(twin->getRelations().isEmpty());

    CDIMENSION b;
    b.getDimRecord()->font = "DIN1";
    b.getDimRecord()->lld = -3.0;
    a.swapStyle(&b);
    EXPECT_STREQ(a.getRecord().font.c_str(), "DIN1");
    // The value text travels with the style, while the line distances stay with their dimensions.
    EXPECT_STREQ(b.getRecord().text.c_str(), "40");
    EXPECT_DOUBLE_EQ(a.getLld(), 10.0);
    EXPECT_DOUBLE_EQ(b.getLld(), -3.0);
}

} // namespace
