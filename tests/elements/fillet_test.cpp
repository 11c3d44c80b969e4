/*
 * Checks CFILLET, the arc that rounds the corner between two partner elements and remembers them.
 * Most tests build partners, call solve() with a radius and look at the arc, at the trimmed
 * partners and at the untrimmed copies that lines keep as their attached elements. Others put the
 * fillet into a drawing and relate it to its partners, so that it follows when one moves and turns
 * into a plain arc when one is lost. The record tests write fillets out and read them back, also
 * in an older layout. The fixture owns the current database and resets the global state that the
 * tests change.
 */
#include "elements/fillet.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/plane.h"
#include "database/translator_file.h"
#include "database/update_list.h"
#include "elements/element_classes.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/point_checks.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
// Heights of the right triangles behind the expected centres: 3 * 3 - 2 * 2 = 5 for the line and
// arc, and 20 * 20 - 15 * 15 = 175 for two circles of radius 10 whose centres are 30 apart, joined
// by a third of radius 10.
const double root5 = std::sqrt(5.0);
const double root175 = std::sqrt(175.0);

// The cast is not checked, so the caller must know that the element is a line.
C_line_geometry lineOf(C_geometric *element)
{
    return *static_cast<C_line_geometry *>(element->getDataPoi());
}

// Serves plain arcs and fillets alike, as the tests read the arc geometry of both through it. The
// cast is unchecked here too.
C_arc_geometry arcOf(C_geometric *element)
{
    return *static_cast<C_arc_geometry *>(element->getDataPoi());
}

void expectLine(C_geometric *line, const C_line_geometry &g, const std::string &what)
{
    expectNear(lineOf(line).p1, g.p1, what + " p1");
    expectNear(lineOf(line).p2, g.p2, what + " p2");
}

// Gives each test an empty drawing of its own and helpers that put elements into it the way a
// command would.
class FilletTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        setReadVersion(902);
        newDrawing();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the database is destroyed, so that nothing can
        // reach a dead database through it.
        setCurrentDatabase(nullptr);
        database.reset();
        curveExportState() = {};
        resetTranslatorState();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    // Replaces the whole drawing. Element pointers taken from the drawing before must not be used
    // after this call, so the tests look their elements up again once they have loaded a file.
    void newDrawing()
    {
        setCurrentDatabase(nullptr);
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
        C_layer_table &layers = settings().getLayerTable();
        // The layers 0 to 254 are made defined and editable, so that no test depends on the layer
        // its elements happen to be on.
        for (int layer = 0; layer < 255; ++layer)
            layers.setState(layer, C_layer_table::editable | C_layer_table::defined);
    }


    // Hands the element to the database and returns the same pointer with its own type, which lets
    // a test create and keep it in one line.
    template <class T> T *added(T *element)
    {
        database->add(element);
        return element;
    }

    // What the fillet commands do: solve, insert, register the new reference copies, relate.
    CFILLET *insertFillet(C_geometric *a, C_geometric *b, C_point pick, double radius)
    {
        auto *fillet = new CFILLET(a, b, pick, pick);
        // Solving comes before the insertion because it is what gives line partners the attached
        // copies that are registered below.
        EXPECT_EQ(fillet->solve(radius), 1);
        database->add(fillet);
        // An arc partner has no attached copy, so for it the registration receives a null pointer.
        // The relation is needed in both cases: it is the link over which the fillet learns that a
        // partner changed.
        for (C_geometric *partner : {a, b}) {
            database->addReferencedElement(partner->getAttached());
            fillet->relate(25, partner);
        }
        return fillet;
    }

    // Returns the members as a list of its own, so a caller can go through them without holding an
    // iterator on the group.
    std::vector<C_geometric *> members()
    {
        std::vector<C_geometric *> all;
        C_group_iterator it(database->getRootGroup());
        while (C_geometric *member = it.next())
            all.push_back(member);
        return all;
    }

    // Finds the first member of the type in the order of the group, or null if there is none. With
    // several fillets or lines in the drawing, the one inserted first is meant.
    C_geometric *memberOfType(int type)
    {
        for (C_geometric *member : members())
            if (member->type() == type)
                return member;
        return nullptr;
    }

    std::string file(const char *name) const { return (root / name).string(); }

    std::unique_ptr<C_database> database;
};

// ---- solving ----

TEST_F(FilletTest, SolvesTheCornerBetweenEachKindOfPartners)
{
    struct Case
    {
        const char *name;
        C_geometric *a;
        C_geometric *b;
        C_point pick1, pick2;
        double radius;
        C_arc_geometry arc; // centre, radius, start, span
    };
    // Solving trims its partners, so the cases have separate elements and none starts from lines
    // another one has shortened. The checks after the loop rely on this as well.
    CLINE cornerA({0, 0}, {10, 0}), cornerB({0, 0}, {0, 10});
    CLINE crossA({-10, 0}, {10, 0}), crossB({0, -10}, {0, 10});
    CLINE ground({-10, 0}, {10, 0});
    CARC lowerHalf(C_arc_geometry({0, 3}, 2, pi, pi));
    CARC upperA(C_arc_geometry({0, 0}, 10, 0, pi)), upperB(C_arc_geometry({30, 0}, 10, 0, pi));
    CARC circleA(C_point(0, 0), 10), circleB(C_point(30, 0), 10);
    // The angle at which the first circle's centre sees the fillet's centre, (15, sqrt(175)) at
    // distance 20. The fillet looks back along the same line, which gives its start pi + touch,
    // and by symmetry it ends at 2 * pi - touch.
    const double touch = std::atan2(root175 / 20, 15.0 / 20);
    // For the line and the arc the fillet's centre is (sqrt(5), 1). From there the arc's centre
    // (0, 3) lies in the direction pi - atan(2 / sqrt(5)), where the sweep starts. It ends at 3 *
    // pi / 2, straight down on the line, and the difference is the expected span.
    const Case cases[] = {
        // Lines ending at one point: the fillet lies inside the corner wherever it was picked.
        {"corner", &cornerA, &cornerB, {9, -5}, {9, -5}, 2, {{2, 2}, 2, pi, pi / 2}},
        // Crossing lines: the picks choose the quadrant.
        {"crossing", &crossA, &crossB, {3, -3}, {3, -3}, 2, {{2, -2}, 2, pi / 2, pi / 2}},
        {"line and arc", &ground, &lowerHalf, {3, 0.5}, {3, 0.5}, 1,
         {{root5, 1}, 1, pi - std::atan(2 / root5), pi / 2 + std::atan(2 / root5)}},
        {"two arcs", &upperA, &upperB, {15, 5}, {15, 5}, 10,
         {{15, root175}, 10, pi + touch, pi - 2 * touch}},
        {"two circles", &circleA, &circleB, {15, 5}, {15, 5}, 10,
         {{15, root175}, 10, pi + touch, pi - 2 * touch}},
    };
    for (const Case &c : cases) {
        CFILLET fillet(c.a, c.b, c.pick1, c.pick2);
        ASSERT_EQ(fillet.solve(c.radius), 1) << c.name;
        const C_arc_geometry &g = fillet.getGeometry();
        expectNear(g.cp, c.arc.cp, c.name);
        EXPECT_DOUBLE_EQ(g.rad, c.arc.rad) << c.name;
        EXPECT_NEAR(g.start, c.arc.start, 1e-9) << c.name;
        EXPECT_NEAR(g.span, c.arc.span, 1e-9) << c.name;
        // Each trimmed partner ends where the fillet touches it; circles stay whole.
        for (C_geometric *partner : {c.a, c.b}) {
            // A full circle has no end that could be moved to the touching point, so it is exempt
            // from the check below.
            const bool circle =
                partner->type() == typeArc && static_cast<CARC *>(partner)->isFullCircle();
            EXPECT_TRUE(circle || partner->getOppositePoint(fillet.startPoint()) ||
                        partner->getOppositePoint(fillet.endPoint()))
                << c.name;
        }
    }
    // The corner ends move from the origin by the radius of 2. Of the crossing lines the halves
    // towards the pick (3, -3) remain, so the first loses its left part and the second its upper
    // one.
    expectLine(&cornerA, {{2, 0}, {10, 0}}, "corner a");
    expectLine(&cornerB, {{0, 2}, {0, 10}}, "corner b");
    expectLine(&crossA, {{2, 0}, {10, 0}}, "crossing a");
    expectLine(&crossB, {{0, -10}, {0, -2}}, "crossing b");
    // The line's end nearer the fillet moves; the arc's end nearer it turns to the touching point.
    expectLine(&ground, {{-10, 0}, {root5, 0}}, "ground");
    // The touching point lies on the way from the arc's centre (0, 3) to the fillet's centre
    // (sqrt(5), 1), at 2 of the 3 units: (2 * sqrt(5) / 3, 3 - 4 / 3). The start of the arc, on
    // the other side, stays where it was.
    expectNear(lowerHalf.endPoint(), C_point(2 * root5 / 3, 5.0 / 3), "lower half end");
    expectNear(lowerHalf.startPoint(), C_point(-2, 3), "lower half start");
    // Equal radii put the touching point halfway between the two centres: half of (15, sqrt(175))
    // here, and the mirrored point for the second arc.
    expectNear(upperA.startPoint(), C_point(7.5, root175 / 2), "upper a start");
    expectNear(upperB.endPoint(), C_point(22.5, root175 / 2), "upper b end");
    EXPECT_TRUE(circleA.isFullCircle());
    EXPECT_TRUE(circleB.isFullCircle());
    // Lines keep their untrimmed selves; arcs keep none.
    expectLine(cornerA.getAttached(), {{0, 0}, {10, 0}}, "corner a's copy");
    expectLine(crossB.getAttached(), {{0, -10}, {0, 10}}, "crossing b's copy");
    EXPECT_EQ(lowerHalf.getAttached(), nullptr);
    // These lines are local objects and no database has taken charge of their copies, so the
    // copies are detached before the lines go out of scope. The arcs are not in the list because
    // they have none.
    for (C_geometric *partner : {&cornerA, &cornerB, &crossA, &crossB, &ground})
        partner->takeAttached();
}

TEST_F(FilletTest, LineFilletsKeepTheCornerAndMoveThePicksToTheCentre)
{
    CLINE a({0, 0}, {10, 0}), b({0, 0}, {0, 10});
    CFILLET fillet(&a, &b, C_point(9, -5), C_point(9, -5));
    ASSERT_EQ(fillet.solve(2), 1);
    // The bit 0x01 is set together with a corner in markPoint, here the origin where the lines
    // meet. Below, two circles that do not meet leave it clear.
    EXPECT_EQ(fillet.getArcFlags(), 0x01);
    EXPECT_EQ(fillet.getGeometry().markPoint, C_point(0, 0));
    // The pick was given at (9, -5), outside the corner. After solving both picks lie on the
    // fillet's centre, from where a later solve finds the same corner again.
    EXPECT_EQ(fillet.getFirstPick(), C_point(2, 2));
    EXPECT_EQ(fillet.getSecondPick(), C_point(2, 2));
    // A larger radius later starts again from the untrimmed copies.
    ASSERT_EQ(fillet.solve(3), 1);
    expectLine(&a, {{3, 0}, {10, 0}}, "a");
    expectLine(&b, {{0, 3}, {0, 10}}, "b");

    // Arc pairs keep their picks.
    CARC c1(C_point(0, 0), 10), c2(C_point(30, 0), 10);
    // The two picks differ so that the checks would notice if one were copied over the other.
    CFILLET round(&c1, &c2, C_point(15, 5), C_point(15, 4));
    ASSERT_EQ(round.solve(10), 1);
    EXPECT_EQ(round.getFirstPick(), C_point(15, 5));
    EXPECT_EQ(round.getSecondPick(), C_point(15, 4));
    EXPECT_EQ(round.getArcFlags(), 0) << "the circles do not meet";
    a.takeAttached();
    b.takeAttached();
}

TEST_F(FilletTest, CrossingLinesRefuseASideSelectorOnItsOwnLine)
{
    // The lines cross 1 past the corner at the origin; the radius is 1.
    const C_line_geometry first({10, 0}, {-1, 0});
    struct Case
    {
        const char *name;
        C_point pick1, pick2;
        C_line_geometry second;
        int answer;
    };
    // A selector says on which side of its line the fillet belongs, and a point lying on the line
    // names no side. A distance of 0.01 is enough to decide. One undecided selector is enough for
    // a refusal, and the direction in which the second line is written makes no difference.
    const Case cases[] = {
        {"both selectors beside their lines", {5, 0.01}, {0.01, 5}, {{0, -1}, {0, 10}}, 1},
        {"both selectors on their lines", {5, 0}, {0, 5}, {{0, -1}, {0, 10}}, 0},
        {"the first selector on its line", {5, 0}, {0.01, 5}, {{0, -1}, {0, 10}}, 0},
        {"both on their lines, the second line reversed", {5, 0}, {0, 5}, {{0, 10}, {0, -1}}, 0},
    };
    for (const Case &c : cases) {
        CLINE a(first.p1, first.p2), b(c.second.p1, c.second.p2);
        CFILLET fillet(&a, &b, c.pick1, c.pick2);
        ASSERT_EQ(fillet.solve(1), c.answer) << c.name;
        // The answer also decides about the clean-up: a solved fillet has left copies on its
        // lines, a refused one has not.
        if (c.answer == 1) {
            expectNear(fillet.getGeometry().cp, C_point(1, 1), c.name);
            EXPECT_NEAR(fillet.getGeometry().span, pi / 2, 1e-9) << c.name;
            expectLine(&a, {{10, 0}, {1, 0}}, c.name);
            expectLine(&b, {{0, 1}, {0, 10}}, c.name);
            a.takeAttached();
            b.takeAttached();
            continue;
        }
        // A refused solve changes neither the fillet nor its partners.
        EXPECT_EQ(fillet.getGeometry().rad, 0.0) << c.name;
        expectLine(&a, first, c.name);
        expectLine(&b, c.second, c.name);
        EXPECT_EQ(a.getAttached(), nullptr) << c.name;
        EXPECT_EQ(b.getAttached(), nullptr) << c.name;
    }
}

// The pick inside the circle asks for a fillet that surrounds it.
TEST_F(FilletTest, EnclosesAnArcOnlyWhenTheRadiusIsMoreThanTwiceItsOwn)
{
    CLINE line({-10, 0}, {10, 0});
    CARC circle(C_point(0, 3), 1);
    CFILLET enclosing(&line, &circle, C_point(0, 3), C_point(0, 3));
    ASSERT_EQ(enclosing.solve(3), 1);
    // Surrounding a circle of radius 1 with one of radius 3 puts the centres 3 - 1 = 2 apart, and
    // touching the line puts the fillet's centre at height 3. Both (2, 3) and (-2, 3) satisfy
    // this, so the test checks distance and height rather than the point.
    const C_arc_geometry &g = enclosing.getGeometry();
    EXPECT_NEAR(g.cp.distance(C_point(0, 3)), 2.0, 1e-9);
    EXPECT_NEAR(g.cp.y, 3.0, 1e-9);
    line.takeAttached();

    // A new line is used since the first one has been trimmed. The circle can serve again because
    // it stays whole.
    CLINE other({-10, 0}, {10, 0});
    CFILLET tooSmall(&other, &circle, C_point(0, 3), C_point(0, 3));
    // Radius 1.5 would need a centre at height 1.5 that is 0.5 away from (0, 3), which is
    // impossible.
    EXPECT_EQ(tooSmall.solve(1.5), 0);
    // With the arc first there is no enclosing fillet.
    CFILLET arcFirst(&circle, &other, C_point(0, 3), C_point(0, 3));
    EXPECT_EQ(arcFirst.solve(3), 0);
    expectLine(&other, {{-10, 0}, {10, 0}}, "untouched");
    EXPECT_EQ(other.getAttached(), nullptr);
}

TEST_F(FilletTest, RefusesWhatHasNoFilletAndChangesNothing)
{
    // The offset distance is a global setting, and an attempt that fails must leave it as it was.
    // The value is read before the attempts and compared exactly after them.
    const double offset = settings().getOffsetDistanceValue();
    CLINE a({0, 0}, {10, 0}), parallel({0, 5}, {10, 5}), b({0, 0}, {0, 10});
    CELLIPSE ellipse(C_point(20, 0), C_point(25, 0), 5, 2);
    CARC far(C_point(0, 50), 1);
    // The far circle needs a centre at height 2 that is also 3 away from (0, 50), so there is no
    // such point. The last pair forms an ordinary corner, and the radius of 0 alone is the reason
    // for its refusal.
    struct Case
    {
        const char *name;
        C_geometric *first;
        C_geometric *second;
        double radius;
    } const cases[] = {
        {"parallel lines", &a, &parallel, 1},
        {"an ellipse", &a, &ellipse, 1},
        {"a missing partner", &a, nullptr, 1},
        {"parallels that do not meet", &a, &far, 2},
        {"no radius", &a, &b, 0},
    };
    for (const auto &c : cases) {
        CFILLET fillet(c.first, c.second, C_point(1, 1), C_point(1, 1));
        EXPECT_EQ(fillet.solve(c.radius), 0) << c.name;
        EXPECT_EQ(fillet.getGeometry().rad, 0.0) << c.name;
    }
    // The line takes part in all five attempts, so one look at the end covers any change that one
    // of them could have made.
    expectLine(&a, {{0, 0}, {10, 0}}, "a");
    expectLine(&parallel, {{0, 5}, {10, 5}}, "parallel");
    EXPECT_EQ(a.getAttached(), nullptr);
    EXPECT_EQ(settings().getOffsetDistanceValue(), offset);
}

TEST_F(FilletTest, LeavesItsPartnersUntrimmedWithTheNoTrimBit)
{
    CLINE a({0, 0}, {10, 0}), b({0, 0}, {0, 10});
    CFILLET fillet(&a, &b, C_point(1, 1), C_point(1, 1));
    // The bit has to be set before solve(), which is where partners are trimmed.
    fillet.setNoTrim();
    ASSERT_EQ(fillet.solve(2), 1);
    ASSERT_EQ(fillet.solve(3), 1);
    expectLine(&a, {{0, 0}, {10, 0}}, "a");
    expectLine(&b, {{0, 0}, {0, 10}}, "b");
    // The no-trim bit 0x10 is held next to the corner bit 0x01, and two solves have kept both.
    EXPECT_EQ(fillet.getArcFlags(), 0x11);
    a.takeAttached();
    b.takeAttached();

    // Also when the line and the arc do not meet.
    CLINE ground({-10, 0}, {10, 0});
    CARC lowerHalf(C_arc_geometry({0, 3}, 2, pi, pi));
    CFILLET apart(&ground, &lowerHalf, C_point(3, 0.5), C_point(3, 0.5));
    apart.setNoTrim();
    ASSERT_EQ(apart.solve(1), 1);
    expectLine(&ground, {{-10, 0}, {10, 0}}, "ground");
    // The arc has no untrimmed copy that could show a change, so its span is compared directly
    // with the one it was made with.
    EXPECT_EQ(lowerHalf.getGeometry().span, pi);
    ground.takeAttached();
}

// ---- following and dissolving ----

TEST_F(FilletTest, FollowsAPartnerThatMoves)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    CFILLET *fillet = insertFillet(a, b, C_point(1, 1), 2);
    // The second line moves by 1, and the corner with it from (0, 0) to (1, 0). With the radius
    // still 2 the centre goes to (3, 2), and the first line, which did not move itself, has to be
    // trimmed anew at (3, 0).
    C_matrix shift;
    shift.setTranslation(C_point(1, 0));
    b->transform2(shift, 1.0);
    // Moving the line does not change the fillet at once. The list gathers what depends on the
    // line, and actualize() brings it up to date.
    C_update_list dependants(b);
    dependants.actualize();
    expectNear(fillet->getGeometry().cp, C_point(3, 2), "centre");
    expectLine(a, {{3, 0}, {10, 0}}, "a");
    expectLine(b, {{1, 2}, {1, 10}}, "b");
    expectLine(b->getAttached(), {{1, 0}, {1, 10}}, "b's copy");

    // A partner forwards a change of the other partner's fillet (code -25).
    EXPECT_TRUE(b->relationChanged(-25, fillet, nullptr));
    // The radius is changed first and the partner told afterwards. The forwarded update must work
    // with the new radius of 1, which puts the centre at (1, 0) + (1, 1), and must not return to
    // the old 2.
    fillet->solve(1);
    EXPECT_TRUE(b->updateFromPartnerForward(-25, fillet, nullptr, 1));
    EXPECT_DOUBLE_EQ(fillet->getGeometry().rad, 1.0);
    expectNear(fillet->getGeometry().cp, C_point(2, 1), "kept radius");
}

TEST_F(FilletTest, BecomesAPlainArcWhenAPartnerIsDeleted)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    CFILLET *fillet = insertFillet(a, b, C_point(1, 1), 2);
    fillet->setColor(5);
    // Taken by value, because the fillet is gone once its partner has been erased and its pointer
    // must not be used any more.
    const C_arc_geometry before = fillet->getGeometry();
    // An element that is not a partner, tied to the fillet by another relation, shows what becomes
    // of such ties when the arc takes the fillet's place.
    auto *watcher = added(new CLINE({20, 20}, {30, 30}));
    fillet->relate(3, watcher);

    database->erase(a);
    EXPECT_EQ(memberOfType(typeFillet), nullptr);
    C_geometric *arc = memberOfType(typeArc);
    ASSERT_NE(arc, nullptr);
    const C_arc_geometry g = arcOf(arc);
    EXPECT_EQ(g.cp, before.cp);
    EXPECT_EQ(g.start, before.start);
    EXPECT_EQ(g.span, before.span);
    // The corner bit does not pass to the plain arc, though centre, start and span are taken over
    // unchanged.
    EXPECT_EQ(g.flags, 0);
    EXPECT_EQ(static_cast<CARC *>(arc)->getColor(), 5);
    // The other partner is released; its copy matched it once synced and is dropped.
    EXPECT_TRUE(b->getRelations().isEmpty());
    EXPECT_EQ(b->getAttached(), nullptr);
    EXPECT_EQ(b->getName(), "");
    expectLine(b, {{0, 2}, {0, 10}}, "b keeps its trimmed shape");
    // Other relations move to the arc.
    EXPECT_TRUE(arc->hasRelation(3));
    // A relation has two ends with opposite signs, so the watcher must hold -3 for the 3 found on
    // the arc.
    EXPECT_TRUE(watcher->hasRelation(-3));
}

TEST_F(FilletTest, AnErasedFilletComesBackAsAnArc)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    CFILLET *fillet = insertFillet(a, b, C_point(1, 1), 2);
    // Erasing the fillet releases its partners straight away. Restoring does not tie them again,
    // which is why an arc with the same centre comes back instead of a fillet.
    database->erase(fillet);
    EXPECT_TRUE(a->getRelations().isEmpty());
    database->restoreLastErased();
    C_geometric *arc = memberOfType(typeArc);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arcOf(arc).cp, C_point(2, 2));
    EXPECT_EQ(memberOfType(typeFillet), nullptr);
}

TEST_F(FilletTest, APlainCopyNamesNoPartnersAndStretchesAsAWhole)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    CFILLET *fillet = insertFillet(a, b, C_point(1, 1), 2);
    // The copy has no partners, so there is nothing to solve from and solve() answers 0 even with
    // a radius that suited the original.
    std::unique_ptr<CFILLET> copy(static_cast<CFILLET *>(fillet->copy()));
    EXPECT_EQ(copy->getFirstElement(), nullptr);
    EXPECT_EQ(copy->solve(2), 0);
    EXPECT_FALSE(copy->hasReferenceCopies());
    EXPECT_TRUE(fillet->hasReferenceCopies());

    // With partners only the picks in the window move.
    fillet->stretchInWindow(C_box(C_point(1, 1), C_point(5, 5)), C_point(1, 0));
    // The pick at (2, 2) lies in the window and moves by 1. The arc itself stays until the fillet
    // is solved again, as its shape comes from the partners.
    EXPECT_EQ(fillet->getFirstPick(), C_point(3, 2));
    EXPECT_EQ(fillet->getGeometry().cp, C_point(2, 2));
    // Without partners the copy has to move as an arc: its centre is inside the window and goes
    // from (2, 2) to (3, 2). The window far away then leaves it alone.
    copy->stretchInWindow(C_box(C_point(1, 1), C_point(5, 5)), C_point(1, 0));
    EXPECT_EQ(copy->getGeometry().cp, C_point(3, 2));
    copy->stretchInWindow(C_box(C_point(100, 100), C_point(105, 105)), C_point(1, 0));
    EXPECT_EQ(copy->getGeometry().cp, C_point(3, 2));
}

// ---- records ----

TEST_F(FilletTest, WritesItsRecordInEveryOutputMode)
{
    CLINE a({0, 0}, {10, 0}), b({0, 0}, {0, 10});
    CFILLET fillet(&a, &b, C_point(1, 1), C_point(1, 1));
    ASSERT_EQ(fillet.solve(2), 1);
    const std::string path = file("fillet.rec");
    resetTranslatorState();
    // A plain arc with the same geometry and attributes serves as the model for the modes that do
    // not know fillets.
    CARC arc(fillet.getGeometry());
    arc.setAttributes(fillet.getAttributes());

    // The arc's header with the fillet's type, then centre, radius, start, span, picks, partner
    // ids, flag byte and corner, big-endian; modes 1 to 4 alike.
    const Bytes payload = join({float64(2), float64(2), float64(2), float64(pi),
                                float64(pi / 2), float64(2), float64(2), float64(2), float64(2),
                                int32(2), int32(3), {0x01}, float64(0), float64(0)});
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges,
                               T_output_mode::browser}) {
        // The header is written by itself, in the same mode and with fresh ids, so that its bytes
        // need not be spelled out. The inner block closes the stream before the file is read. The
        // ids 2 and 3 in the payload are those given to the two partners.
        const std::string header = [&] {
            settings().setOutputMode(mode);
            C_save_ids_scope ids;
            int status = -1;
            {
                C_outstream out(path.c_str(), status);
                fillet.storeHeader(out, 26);
            }
            return fileText(path);
        }();
        const std::string record = writtenRecord(fillet, mode, path);
        // The strings are binary, so they are compared inside EXPECT_TRUE, which does not print
        // them when they differ.
        EXPECT_TRUE(record == header + std::string(payload.begin(), payload.end())) << mode;
    }
    // The translator file shows it as the arc it is; the curve exports write it as an arc inside
    // their 3D group and not at all outside it.
    resetTranslatorState();
    const std::string asArc = writtenRecord(arc, T_output_mode::dwgTranslator, path);
    resetTranslatorState();
    EXPECT_EQ(writtenRecord(fillet, T_output_mode::dwgTranslator, path), asArc);
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded}) {
        EXPECT_EQ(writtenRecord(fillet, mode, path), "") << mode;
        curveExportState().insideGroup = true;
        EXPECT_EQ(writtenRecord(fillet, mode, path), writtenRecord(arc, mode, path)) << mode;
        // The state goes back to its default at the end of the pass, since the next mode begins
        // with a write that has to be outside the group.
        curveExportState() = {};
    }
    a.takeAttached();
    b.takeAttached();

    testing::internal::CaptureStdout();
    fillet.print();
    const std::string dump = testing::internal::GetCapturedStdout();
    // The address after this prefix changes from run to run, so just the beginning is compared.
    EXPECT_EQ(dump.rfind("\nI am a CFILLET (ADDR=", 0), 0u);
    EXPECT_EQ(dump.find('\n', 1), dump.size() - 1) << "only the header line";
}

TEST_F(FilletTest, ReadsOlderRecordsWithoutTheFlagByte)
{
    // The header comes from an empty fillet and loses its first five bytes, the marker and the
    // type: the record handed to retrieve() begins after them.
    const Bytes header = [&] {
        CFILLET empty;
        settings().setOutputMode(T_output_mode::drawing);
        const std::string path = file("header.rec");
        C_save_ids_scope ids;
        int status = -1;
        {
            C_outstream out(path.c_str(), status);
            empty.storeHeader(out, 26);
        }
        const std::string text = fileText(path);
        return Bytes(text.begin() + 5, text.end());
    }();
    // The two versions stand on either side of the change of layout: from 688 on the flag byte and
    // the corner follow the partner ids. The version is set before reading because the record
    // itself does not say which layout it has.
    for (int version : {687, 688}) {
        setReadVersion(version);
        Bytes record = join({header, float64(1), float64(2), float64(3), float64(0.5),
                             float64(1), float64(4), float64(5), float64(6), float64(7),
                             int32(0), int32(0)});
        if (version == 688)
            record = join({record, {0x11}, float64(8), float64(9)});
        const std::string path = file("old.rec");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(record.data()),
                   static_cast<std::streamsize>(record.size()));
        int status = -1;
        C_instream in(path.c_str(), status);
        CFILLET fillet;
        C_address_map map;
        ASSERT_TRUE(fillet.retrieve(in, map)) << version;
        EXPECT_EQ(fillet.getGeometry().cp, C_point(1, 2));
        EXPECT_EQ(fillet.getSecondPick(), C_point(6, 7));
        // For 687 the missing fields must come out as no flags and a default point, not as
        // whatever follows in the stream.
        EXPECT_EQ(fillet.getArcFlags(), version == 688 ? 0x11 : 0) << version;
        EXPECT_EQ(fillet.getGeometry().markPoint, version == 688 ? C_point(8, 9) : C_point())
            << version;
    }
}

TEST_F(FilletTest, SurvivesSaveLoadAndSaveWithIdenticalBytes)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    insertFillet(a, b, C_point(1, 1), 2);
    // The lower half of a circle of radius 5 ends 1 above the line at height -6, so the fillet of
    // radius 1 beside it has its centre at height -5. This adds a pair with an arc, which has no
    // untrimmed copy to save.
    auto *arc = added(new CARC(C_arc_geometry({30, 0}, 5, pi, pi)));
    auto *c = added(new CLINE({20, -6}, {40, -6}));
    insertFillet(c, arc, C_point(33, -5.5), 1);

    const std::string first = file("first.kvd"), second = file("second.kvd");
    ASSERT_EQ(saveDrawing(first.c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(first.c_str(), nullptr), 0);
    ASSERT_EQ(saveDrawing(second.c_str(), T_output_mode::drawing, 0, 0), 0);
    EXPECT_TRUE(withoutDates(fileText(second)) == withoutDates(fileText(first)));

    // The loaded fillets still follow their partners.
    int fillets = 0;
    CLINE *vertical = nullptr;
    for (C_geometric *member : members()) {
        // The comparison adds 1 for a fillet and 0 for anything else. The moved line is recognised
        // by its far end (0, 10), because its other end was trimmed before the save.
        fillets += member->type() == typeFillet;
        if (member->type() == typeLine && lineOf(member).p2 == C_point(0, 10))
            vertical = static_cast<CLINE *>(member);
    }
    EXPECT_EQ(fillets, 2);
    ASSERT_NE(vertical, nullptr);
    C_matrix shift;
    shift.setTranslation(C_point(1, 0));
    vertical->transform2(shift, 1.0);
    // The relations have to be alive again after loading, or this list would not reach the fillet.
    // The corner fillet was inserted first and is therefore the one found by type.
    C_update_list dependants(vertical);
    dependants.actualize();
    expectNear(arcOf(memberOfType(typeFillet)).cp, C_point(3, 2), "followed");
}

// Reading makes a fillet without partners a plain arc; the save writes it as one, so that the
// drawing read back saves the same bytes.
TEST_F(FilletTest, AFilletWithoutPartnersIsSavedAsThePlainArc)
{
    auto *lone = added(new CFILLET(nullptr, nullptr, C_point(1, 1), C_point(1, 1)));
    // The geometry is set directly, as solve() has no partners to work from.
    lone->setGeometry(C_arc_geometry({2, 2}, 2, pi, pi / 2));
    const std::string first = file("first.kvd"), second = file("second.kvd");
    ASSERT_EQ(saveDrawing(first.c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(first.c_str(), nullptr), 0);
    ASSERT_NE(memberOfType(typeArc), nullptr);
    ASSERT_EQ(saveDrawing(second.c_str(), T_output_mode::drawing, 0, 0), 0);
    EXPECT_TRUE(withoutDates(fileText(second)) == withoutDates(fileText(first)));
}

TEST_F(FilletTest, LoadingDissolvesFilletsThatLostTheirPartners)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    insertFillet(a, b, C_point(1, 1), 2);
    const std::string path = file("drawing.kvd");
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);

    // With the setting to replace fillets every fillet is an arc after loading.
    newDrawing();
    // A global setting that acts while loading, so it has to be set before the load. It is put
    // back afterwards because the next load has to bring a real fillet.
    settings().setReplaceFillets(1);
    ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    EXPECT_EQ(memberOfType(typeFillet), nullptr);
    ASSERT_NE(memberOfType(typeArc), nullptr);
    for (C_geometric *member : members())
        EXPECT_TRUE(member->getRelations().isEmpty());
    settings().setReplaceFillets(0);

    // A line partner without its untrimmed copy: the file of a fillet whose partner lost it.
    newDrawing();
    ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    ASSERT_NE(memberOfType(typeFillet), nullptr);
    // Detaching the copy produces a fillet whose line partner has nothing to be restored from. The
    // file is then written again over the first one, and it is the load of this file that has to
    // dissolve the fillet.
    static_cast<CLINE *>(memberOfType(typeLine))->takeAttached();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    EXPECT_EQ(memberOfType(typeFillet), nullptr);
    EXPECT_NE(memberOfType(typeArc), nullptr);

    // A fillet in a filled area is dissolved as well: the partners a damaged file names may be
    // elements that the load let go again.
    newDrawing();
    auto *lone = new CFILLET(nullptr, nullptr, C_point(1, 1), C_point(1, 1));
    lone->setGeometry(C_arc_geometry({2, 2}, 2, pi, pi / 2));
    C_element_list pieces;
    pieces.append(lone);
    auto *area = added(new C_plane(pieces));
    // The return value counts the replaced fillets. The call goes to the root group, yet the
    // fillet lies inside the area, so the search has to go down into members that contain elements
    // themselves.
    EXPECT_EQ(database->getRootGroup()->replaceFillets(), 1);
    C_group_iterator inside(area);
    C_geometric *member = inside.next();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->type(), typeArc);
}

} // namespace
