/*
 * Checks that a variable dimension keeps its name, value and fix point through writing and
 * reading, and that a wanted value moves its points as the fix point says. A test builds a
 * CVARDIM, sets the wanted value and calls applyValue, which changes the record and leaves a
 * transformation. applyAndFollow also carries that change to the elements bound with relate. The
 * remaining tests cover the conversion to a plain CDIMENSION, erasing and restoring, and the
 * comparison of copies.
 */
#include "dimension_record_fixture.h"

#include "annotation/text.h"
#include "database/update_list.h"
#include "dimension/variable_dimension.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// The helpers hand new elements to the database and return the raw pointer; the tests go on using
// it but do not delete it.
class VariableDimensionTest : public DimensionRecordFixture
{
protected:
    // A variable dimension of the kind from p1 to p2 (about the vertex for an angle), linked
    // into the drawing.
    CVARDIM *variable(uint8_t type, C_point p1, C_point p2, uint8_t fixPoint,
                      C_point vertex = C_point())
    {
        auto *v = new CVARDIM;
        C_dim_record r = sampleDimRecord({"", type, type == 0 ? int8_t{0x01} : int8_t{0}});
        r.p1 = p1;
        r.p2 = p2;
        r.intersection = vertex;
        // An angle of 0 makes linear dimensions run along x, which the expected points below rely
        // on.
        r.angle = 0.0;
        *v->getDimRecord() = r;
        v->setFixPoint(fixPoint);
        v->setMarkName("L");
        database->add(v);
        return v;
    }
    template <class T> T *added(T *element)
    {
        database->add(element);
        return element;
    }
    // Compares x and y to within 1e-9; the text names the case that failed.
    static void expectNear(const C_point &a, const C_point &b, const std::string &what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-9) << what;
        EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    }
};

TEST_F(VariableDimensionTest, ARecordCarriesNameValueAndFixPointAfterTheDimension)
{
    CVARDIM v;
    *v.getDimRecord() = sampleDimRecord(dimensionKinds[1]);
    v.setMarkName("Breite");
    // Differs on purpose from the 30 the sample record measures, so that the stored value and the
    // wanted value can be told apart after reading.
    v.setValue(12.5);
    v.setFixPoint(2);
    // A plain dimension with the same record gives the expected first part of the payload; only
    // the tail belongs to the variable dimension.
    CDIMENSION plain(v.getRecord());
    const std::string tail = asText(join({text16("Breite"), float64(12.5), {2}}));
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::browser})
        EXPECT_EQ(payload(v, mode, CVARDIM::typeCode), dimensionPayload(plain, mode) + tail)
            << "mode " << mode;
    const std::string record = written(v, T_output_mode::drawing);
    EXPECT_EQ(static_cast<uint8_t>(record[4]), CVARDIM::typeCode);
    EXPECT_EQ(written(v, T_output_mode::dwgTranslator), "")
        << "the translator file takes no variable dimension";
    // The last write was for the translator, so the mode is put back before the drawing record is
    // read.
    settings().setOutputMode(T_output_mode::drawing);

    bool ok = false;
    std::unique_ptr<C_geometric> read = readBack(record, ok);
    ASSERT_TRUE(ok);
    auto *back = dynamic_cast<CVARDIM *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getMarkName(), "Breite");
    EXPECT_EQ(back->getRecord().text, "Breite") << "the name is the value text";
    EXPECT_EQ(back->getValue(), 12.5);
    EXPECT_EQ(back->getFixPoint(), 2);
    EXPECT_EQ(back->isChanged(), 0);
    EXPECT_DOUBLE_EQ(back->getWantedValue(), 30.0) << "the wanted value is what it measures";

    // The record ends with 8 bytes of value and 1 of fix point: cutting 1 loses the fix point, 2
    // also breaks into the value, and 9 removes both. Reading must fail each time.
    for (size_t cut : {1u, 2u, 9u}) {
        readBack(record.substr(0, record.size() - cut), ok);
        EXPECT_FALSE(ok) << "cut by " << cut;
    }
}

// The name replaces the value text read; written again, the record reads back the same.
TEST_F(VariableDimensionTest, ARecordReadBackIsWrittenAgainTheSame)
{
    for (const char *name : {"", "Breite", "b.1"}) {
        CVARDIM v;
        C_dim_record r = sampleDimRecord(dimensionKinds[1]);
        // A text unlike any of the names, so that the reader has something to replace.
        r.text = "30.5";
        r.decimals = 0x83;
        *v.getDimRecord() = r;
        v.setMarkName(name);
        bool ok = false;
        std::unique_ptr<C_geometric> first = readBack(written(v, T_output_mode::drawing), ok);
        ASSERT_TRUE(ok) << name;
        // The comparison starts with this second writing, because the first one still carried the
        // text "30.5" that reading replaces by the name.
        const std::string once = written(*first, T_output_mode::drawing);
        std::unique_ptr<C_geometric> second = readBack(once, ok);
        ASSERT_TRUE(ok) << name;
        EXPECT_EQ(written(*second, T_output_mode::drawing), once) << name;
    }
}

TEST_F(VariableDimensionTest, AnOldRecordWithoutValueTakesTheMeasure)
{
    CVARDIM v;
    C_dim_record r = sampleDimRecord(dimensionKinds[3]); // an angle
    // Seen from the vertex (10, 0), p1 lies in direction 0 and p2 in direction 90, so the measure
    // is 90 degrees.
    r.intersection = C_point(10, 0);
    r.p1 = C_point(20, 0);
    r.p2 = C_point(10, 10);
    r.scaleFactor = 0.5;
    *v.getDimRecord() = r;
    // This 7 is cut out of the record below; the value read must therefore come from the measure.
    v.setValue(7);
    v.setFixPoint(1);
    // An old file has no attached id in the header, the short dimension record and no value
    // before the fix point.
    const std::string full = written(v, T_output_mode::drawing);
    // What remains in front of the payload is the header, whatever its length.
    std::string header =
        full.substr(0, full.size() - payload(v, T_output_mode::drawing, CVARDIM::typeCode).size());
    header.erase(9, 4);
    // The iges payload supplies the short form of the dimension record; the mode is then set back
    // to drawing for the reading.
    std::string record = header + payload(v, T_output_mode::iges, CVARDIM::typeCode);
    settings().setOutputMode(T_output_mode::drawing);
    // The last 9 bytes are the value and the fix point. Erasing 8 from there drops the value and
    // leaves the fix point as the final byte.
    record.erase(record.size() - 9, 8);
    // Must precede readBack, which under the current version refuses a record that lacks its
    // value.
    setReadVersion(459);
    bool ok = false;
    std::unique_ptr<C_geometric> read = readBack(record, ok);
    ASSERT_TRUE(ok);
    auto *back = static_cast<CVARDIM *>(read.get());
    EXPECT_NEAR(back->getWantedValue(), 90.0, 1e-9);
    EXPECT_EQ(back->getValue(), back->getWantedValue());
    EXPECT_EQ(back->getScaleFactor(), 1.0);
    EXPECT_EQ(back->getFixPoint(), 1);
}

// The measure is 50, so a wanted 80 at scale 1 adds 30: all at p2 for fix point 1, all at p1 for
// 2, and 15 at each end for 3 and 4. These last two differ only in the shift they report. At scale
// 2 the 80 means 40 drawing units, so p2 comes back by 10. An unlisted fix point or a wanted 0
// moves nothing, yet the dimension still counts as changed.
TEST_F(VariableDimensionTest, ApplyingMovesThePointsByTheFixPoint)
{
    const struct
    {
        const char *what;
        uint8_t fixPoint;
        double scale, wanted;
        C_point p1, p2, movedFrom, shift;
    } cases[] = {
        {"p1 stays, scale 2", 1, 2.0, 80.0, {0, 0}, {40, 0}, {50, 0}, {-10, 0}},
        {"p2 stays", 2, 1.0, 80.0, {-30, 0}, {50, 0}, {0, 0}, {-30, 0}},
        {"symmetric", 3, 1.0, 80.0, {-15, 0}, {65, 0}, {-15, 0}, {0, 0}},
        {"both sides", 4, 1.0, 80.0, {-15, 0}, {65, 0}, {0, 0}, {-15, 0}},
        {"no fix point", 7, 1.0, 80.0, {0, 0}, {50, 0}, {0, 0}, {0, 0}},
        {"zero keeps the measure", 1, 1.0, 0.0, {0, 0}, {50, 0}, {50, 0}, {0, 0}},
    };
    for (const auto &c : cases) {
        CVARDIM *v = variable(0, {0, 0}, {50, 0}, c.fixPoint);
        v->setScale(c.scale);
        const C_matrix before = v->getTransformation();
        // Before a value is applied the transformation must be the identity; a point off both axes
        // would reveal a turn as well as a shift.
        expectNear(before.transform(C_point(3, 4)), C_point(3, 4), c.what);
        v->setWantedValue(c.wanted);
        v->applyValue();
        expectNear(v->getRecord().p1, c.p1, c.what);
        expectNear(v->getRecord().p2, c.p2, c.what);
        expectNear(v->getMovedFrom(), c.movedFrom, c.what);
        // The image of the origin is the shift itself.
        expectNear(v->getTransformation().transform(C_point()), c.shift, c.what);
        EXPECT_EQ(v->isChanged(), 1) << c.what;
    }
}

TEST_F(VariableDimensionTest, AnAngleIsTakenWithinOneTurn)
{
    // Whole turns come out as 360, not 0: both 360 and 720 reach 360, while -30 becomes 330.
    const struct
    {
        double wanted, reached;
    } cases[] = {{370, 10}, {-30, 330}, {360, 360}, {720, 360}, {45, 45}, {1e300, 360}};
    for (const auto &c : cases) {
        CVARDIM *v = variable(1, {10, 0}, {0, 10}, 1);
        v->setWantedValue(c.wanted);
        v->applyValue();
        // The vertex is the origin and p1 stays at direction 0, so p2 ends at the reached angle on
        // the radius 10.
        const double turn = std::fmod(c.reached, 360.0) * pi / 180.0;
        expectNear(v->getRecord().p2, C_point(10 * std::cos(turn), 10 * std::sin(turn)),
                   std::to_string(c.wanted));
    }
    // An axonometric angle is an angle too.
    CVARDIM *axonometric = variable(0x81, {10, 0}, {0, 10}, 2);
    // 450 is one turn plus 90, the angle already measured, so p1 stays put although fix point 2
    // would let it move.
    axonometric->setWantedValue(450);
    axonometric->applyValue();
    expectNear(axonometric->getRecord().p1, C_point(10, 0), "axonometric");
}

TEST_F(VariableDimensionTest, HostileValuesChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (double wanted : {nan, infinity, -infinity, 1e300}) {
        for (uint8_t type : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
            if (type == 1 && std::isfinite(wanted))
                continue; // a huge angle is taken within one turn
            CVARDIM *v = variable(type, {0, 0}, {50, 0}, 1);
            v->setWantedValue(wanted);
            v->applyValue();
            // Compared exactly: a refused value must leave the point untouched, not merely close.
            EXPECT_EQ(v->getRecord().p2, C_point(50, 0)) << wanted;
            EXPECT_EQ(v->isChanged(), 0) << wanted;
        }
    }
    // A dimension without length moves its free end along its direction.
    CVARDIM *zero = variable(0, {5, 5}, {5, 5}, 1);
    // The coinciding ends give no direction of their own; with the record's angle of 0, p2 goes
    // from x = 5 to 25.
    zero->setWantedValue(20);
    zero->applyValue();
    expectNear(zero->getRecord().p2, C_point(25, 5), "zero length");
}

// The elements bound to a linear variable follow its change once, and the old value gives each
// back; a radius variable sizes the arcs and fillets bound to it.
TEST_F(VariableDimensionTest, BoundElementsFollowAndComeBack)
{
    CVARDIM *width = variable(0, {0, 0}, {50, 0}, 1);
    auto *side = added(new CLINE(C_point(50, 0), C_point(50, 20)));
    auto *hole = added(new CARC(C_point(50, 10), 3));
    auto *slot = added(new CELLIPSE(C_point(50, 10), C_point(54, 10), 4, 2));
    auto *label = added(new C_text(sampleParams(C_point(50, 30))));
    // The line is bound under both 21 and 22, and both its ends follow; the arc, ellipse and text
    // are bound under 21 alone and move as a whole.
    width->relate(21, side);
    width->relate(22, side);
    for (C_geometric *e : std::initializer_list<C_geometric *>{hole, slot, label})
        width->relate(21, e);

    // Starts with length 10, equal to the radius of the arc and of the solved fillet, so 12 and
    // then 10 can be compared directly.
    CVARDIM *radius = variable(2, {100, 0}, {110, 0}, 1);
    auto *arc = added(new CARC(C_point(100, 0), 10));
    auto *a = added(new CLINE(C_point(200, 0), C_point(230, 0)));
    auto *b = added(new CLINE(C_point(200, 0), C_point(200, 30)));
    auto *fillet = added(new CFILLET(a, b, C_point(220, 20), C_point(220, 20)));
    ASSERT_EQ(fillet->solve(10), 1);
    // Kept as a copy because the fillet's centre moves with its radius; the end of the test
    // compares against it.
    const C_arc_geometry round = fillet->getGeometry();
    radius->relate(21, arc);
    radius->relate(21, fillet);

    const auto apply = [](CVARDIM *v, double value) {
        v->setWantedValue(value);
        v->applyAndFollow();
    };
    apply(width, 80);
    apply(radius, 12);
    expectNear(side->getGeometry().p1, C_point(80, 0), "line");
    expectNear(side->getGeometry().p2, C_point(80, 20), "line");
    expectNear(hole->getGeometry().cp, C_point(80, 10), "arc");
    expectNear(slot->getGeometry().cp, C_point(80, 10), "ellipse");
    expectNear(label->getParams().position, C_point(80, 30), "text");
    EXPECT_DOUBLE_EQ(arc->getGeometry().rad, 12);
    EXPECT_DOUBLE_EQ(fillet->getGeometry().rad, 12);

    // Later updates do not move the bound elements again.
    for (CVARDIM *v : {width, radius}) {
        // Another pass that still applied the shift of 30 would put the line at x = 110 instead of
        // 80.
        C_update_list again(v);
        again.actualize();
    }
    expectNear(side->getGeometry().p1, C_point(80, 0), "line once");

    // Going from 80 back to 50 shifts the bound elements by -30, to where they began.
    apply(width, 50);
    apply(radius, 10);
    expectNear(side->getGeometry().p1, C_point(50, 0), "line back");
    expectNear(side->getGeometry().p2, C_point(50, 20), "line back");
    expectNear(hole->getGeometry().cp, C_point(50, 10), "arc back");
    expectNear(slot->getGeometry().cp, C_point(50, 10), "ellipse back");
    expectNear(label->getParams().position, C_point(50, 30), "text back");
    EXPECT_DOUBLE_EQ(arc->getGeometry().rad, 10);
    expectNear(fillet->getGeometry().cp, round.cp, "fillet back");
    EXPECT_DOUBLE_EQ(fillet->getGeometry().rad, 10);
}

// For the linear dimension, a point beyond p2 gives -1, one before p1 gives 1 and one between them
// 0, whatever its height. For the angle, points near the two legs must give opposite signs.
TEST_F(VariableDimensionTest, TheSideOfAPoint)
{
    CVARDIM *linear = variable(0, {0, 0}, {50, 0}, 4);
    EXPECT_EQ(linear->sideOf(C_point(60, 3)), -1);
    EXPECT_EQ(linear->sideOf(C_point(-10, 3)), 1);
    EXPECT_EQ(linear->sideOf(C_point(25, 9)), 0);
    CVARDIM *angle = variable(1, {10, 0}, {0, 10}, 4);
    EXPECT_EQ(angle->sideOf(C_point(10, 1)), -angle->sideOf(C_point(1, 10)));
}

TEST_F(VariableDimensionTest, APlainDimensionTakesItsPlace)
{
    CVARDIM *v = variable(0, {0, 0}, {50, 0}, 1);
    auto *side = added(new CLINE(C_point(0, 0), C_point(0, 20)));
    v->relate(-1, side);
    v->relate(21, side);
    v->setPsBits(0x40);
    v->setWantedValue(50);
    // toDimension returns a new object that the caller owns and that is not in the database. The
    // wanted 50 equals the measure, so the text is the number; relation -1 is carried over, the
    // binding 21 is not.
    std::unique_ptr<CDIMENSION> reached(v->toDimension());
    EXPECT_EQ(reached->type(), CDIMENSION::typeCode);
    EXPECT_EQ(reached->getRecord().text, "50");
    EXPECT_TRUE(reached->hasRelation(-1));
    EXPECT_FALSE(reached->hasRelation(21));
    // Ends the relation to the line, which stays in the drawing, before the unique_ptr deletes the
    // dimension.
    reached->dropRelations(nullptr);

    // The points still measure 50, so 80 is not reached and the text becomes "*".
    v->setWantedValue(80);
    std::unique_ptr<CDIMENSION> missed(v->toDimension());
    EXPECT_EQ(missed->getRecord().text, "*");
    EXPECT_EQ(missed->getRecord().ps & 0x40, 0x40);
    missed->dropRelations(nullptr);
}

TEST_F(VariableDimensionTest, AnErasedOneComesBackAsAPlainDimensionWithItsValue)
{
    CVARDIM *v = variable(0, {0, 0}, {50, 0}, 1);
    // Only the value is set and nothing is applied, so p2 is still at 50 when the dimension is
    // erased; restoring must move it to 64.
    v->setValue(64);
    database->erase(v);
    database->restoreLastErased();
    // Fetched anew from the root group, since the restored element is of another type than v.
    C_geometric *back = database->getRootGroup()->getFirst();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type(), CDIMENSION::typeCode);
    auto *plain = static_cast<CDIMENSION *>(back);
    expectNear(plain->getRecord().p2, C_point(64, 0), "the value applied");
    EXPECT_EQ(plain->getRecord().text, "64");
}

TEST_F(VariableDimensionTest, CopiesAndTheirComparison)
{
    CVARDIM *v = variable(0, {0, 0}, {50, 0}, 1);
    C_address_map map;
    std::unique_ptr<C_geometric> copy(v->copyWithMap(map));
    auto *twin = dynamic_cast<CVARDIM *>(copy.get());
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getMarkName(), "L");
    EXPECT_TRUE(v->isaCopyOf(twin));
    twin->setMarkName("H");
    EXPECT_FALSE(v->isaCopyOf(twin));
    // The name is put back so that only the fix point differs in the next comparison.
    twin->setMarkName("L");
    twin->setFixPoint(2);
    EXPECT_FALSE(v->isaCopyOf(twin));
    // An equal record is not enough: a plain dimension does not count as a copy of a variable one.
    CDIMENSION plain(v->getRecord());
    EXPECT_FALSE(v->isaCopyOf(&plain));

    testing::internal::CaptureStdout();
    v->print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\nI am a CVARDIM (ADDR=") +
                  ringSprintf("%" PRIXPTR, reinterpret_cast<uintptr_t>(v)) +
                  ")\nmark_name = L  fix_point = 1\n");
}

} // namespace
