#include "dimension/dimension.h"

#include "database/assoc_list.h"
#include "database/database.h"
#include "database/update_list.h"
#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/driving_dimension_double.h"
#include "support/fit_table_files.h"
#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

bool related(C_geometric &element, int16_t code, C_geometric *partner)
{
    C_assoc_iterator walk(element.getRelations());
    int16_t c = 0;
    C_geometric *p = nullptr;
    C_relation_data *data = nullptr;
    while (walk.next(c, p, data))
        if (c == code && p == partner)
            return true;
    return false;
}

// The right angle between the x and y axes, its arc at 5.
C_dim_record rightAngle()
{
    C_dim_record r;
    r.type = 1;
    r.p1 = {10, 0};
    r.p2 = {0, 10};
    r.lld = 5;
    return r;
}

void moveBy(C_geometric &element, C_point d)
{
    C_matrix shift;
    shift.setTranslation(d);
    element.transform(shift);
}

// What a change does in the program: the changed element's dependants follow.
void followChangeOf(C_geometric &element)
{
    C_update_list dependants(&element);
    dependants.actualize();
}

class DimensionFollowTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "200\tPARALLEL\n");
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }
    void TearDown() override
    {
        setCurrentDatabase(nullptr);
        database.reset();
        TempInstallation::TearDown();
    }

    template <class T> T *added(T *element)
    {
        database->add(element);
        return element;
    }

    // A horizontal dimension from the first point of a to the first point of b, its line 10
    // above, related to both.
    CDIMENSION *between(CLINE *a, CLINE *b, int nc = 0)
    {
        C_dim_record r;
        r.p1 = a->getGeometry().p1;
        r.p2 = b->getGeometry().p1;
        r.hv = 0x01;
        r.lld = 10;
        r.pct = 0.3;
        r.nc = static_cast<int8_t>(nc);
        auto *d = added(new CDIMENSION(r));
        attach(*d, a, b);
        return d;
    }

    static void attach(CDIMENSION &d, CLINE *a, CLINE *b)
    {
        C_dim_record *r = d.getDimRecord();
        r->e1 = a;
        r->of1 = 1;
        r->e2 = b;
        r->of2 = 1;
        d.relate(-1, a);
        if (b != a)
            d.relate(-1, b);
        d.updateValueText();
    }

    C_scripted_shell shell;
    std::unique_ptr<C_database> database;
};

TEST_F(DimensionFollowTest, LinearDimensionFollowsALineThatMoves)
{
    auto *left = added(new CLINE({0, 0}, {0, 20}));
    auto *right = added(new CLINE({50, 0}, {50, 20}));
    CDIMENSION *d = between(left, right);
    EXPECT_STREQ(d->getRecord().text.c_str(), "50");

    moveBy(*right, {10, 5});
    followChangeOf(*right);
    expectNear(d->getRecord().p1, {0, 0}, "p1");
    expectNear(d->getRecord().p2, {60, 5}, "p2");
    EXPECT_EQ(d->getRecord().lld, 10);
    EXPECT_STREQ(d->getRecord().text.c_str(), "60");
    EXPECT_NEAR(d->getRecord().pct, 0.3, 1e-9);
}

// A chained text that no longer fits between its points moves off the line by one text height,
// once; when it fits again it comes back to the style's distance and the middle.
TEST_F(DimensionFollowTest, ChainedTextMovesOffTheLineWhileItDoesNotFit)
{
    settings().getDimStyle()->dtd = 1.5;
    auto *left = added(new CLINE({0, 0}, {0, 20}));
    auto *right = added(new CLINE({50, 0}, {50, 20}));
    CDIMENSION *d = between(left, right, 0x02);
    const double dtd = d->getRecord().dtd;
    const double height = d->getRecord().height;

    moveBy(*right, {-49.5, 0});
    followChangeOf(*right);
    EXPECT_DOUBLE_EQ(d->getRecord().dtd, dtd + height) << "stopped fitting";
    moveBy(*right, {0.3, 0});
    followChangeOf(*right);
    EXPECT_DOUBLE_EQ(d->getRecord().dtd, dtd + height) << "still not fitting";
    moveBy(*right, {40, 0});
    followChangeOf(*right);
    EXPECT_DOUBLE_EQ(d->getRecord().dtd, 1.5) << "fits again";
    EXPECT_DOUBLE_EQ(d->getRecord().pct, 0.5);
}

// A coordinate dimension only writes its text again; an NC dimension keeps its text where it
// was; neither moves its line.
TEST_F(DimensionFollowTest, CoordinateAndNcDimensionsKeepTheirTextPosition)
{
    for (const int kind : {64, 0}) {
        auto *left = added(new CLINE({0, 0}, {0, 20}));
        auto *right = added(new CLINE({50, 0}, {50, 20}));
        CDIMENSION *d = between(left, right, kind == 0 ? 0x04 : 0);
        d->getDimRecord()->type = static_cast<uint8_t>(kind);
        d->updateValueText();
        moveBy(*left, {3, 4});
        followChangeOf(*left);
        EXPECT_NEAR(d->getRecord().pct, 0.3, 1e-12) << kind;
        EXPECT_EQ(d->getRecord().lld, 10) << kind;
        EXPECT_STREQ(d->getRecord().text.c_str(), kind == 64 ? "3,00/4,00" : "47") << kind;
    }
}

TEST_F(DimensionFollowTest, AngleOfTwoLinesThatBecameParallelKeepsItsVertex)
{
    auto *base = added(new CLINE({0, 0}, {10, 0}));
    auto *leg = added(new CLINE({0, 0}, {0, 10}));
    auto *d = added(new CDIMENSION(rightAngle()));
    attach(*d, base, leg);
    d->getDimRecord()->of1 = d->getDimRecord()->of2 = 2;
    d->updateValueText();
    EXPECT_STREQ(d->getRecord().text.c_str(), "90");

    leg->setGeometry(C_line_geometry({0, 5}, {10, 5}));
    EXPECT_TRUE(d->updateFromPartner(-1, leg, nullptr));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"PARALLEL"});
    expectNear(d->getRecord().intersection, {0, 0}, "vertex kept");
    expectNear(d->getRecord().p2, {10, 5}, "leg point");
    EXPECT_STREQ(d->getRecord().text.c_str(), "26,57");
}

TEST_F(DimensionFollowTest, WhichPartnersTheDimensionFollows)
{
    C_dim_record r;
    r.p1 = {0, 0};
    r.p2 = {50, 0};
    CDIMENSION d(r);
    for (const int code : {0, 2, -1})
        EXPECT_TRUE(d.relationChanged(static_cast<int16_t>(code), nullptr, nullptr)) << code;
    EXPECT_FALSE(d.relationChanged(5, nullptr, nullptr));
    for (const int nc : {0x00, 0x02, 0x04, 0x40, 0x06, 0x42}) {
        d.setNc(static_cast<uint8_t>(nc));
        EXPECT_EQ(d.relationChanged(-2, nullptr, nullptr), nc == 0x02 || nc == 0x04 || nc == 0x40)
            << nc;
    }

    C_fake_driving_dimension variable;
    variable.transformation.setTranslation({1, 0});
    EXPECT_TRUE(d.relationChanged(-21, &variable, nullptr));
    // A turn about the origin leaves the origin where it is, but it moves the point.
    variable.transformation.setRotation(pi / 2);
    EXPECT_TRUE(d.relationChanged(-22, &variable, nullptr));
    variable.changed = 0;
    EXPECT_FALSE(d.relationChanged(-21, &variable, nullptr));
    variable.changed = 1;
    variable.transformation.setIdentity();
    EXPECT_FALSE(d.relationChanged(-21, &variable, nullptr));

    // A point bound to an element follows the element, not the variable.
    CLINE line({0, 0}, {0, 10});
    d.getDimRecord()->e1 = &line;
    variable.transformation.setTranslation({1, 0});
    EXPECT_FALSE(d.relationChanged(-21, &variable, nullptr));
    EXPECT_FALSE(d.updateFromPartner(-21, &variable, nullptr));
    expectNear(d.getRecord().p1, {0, 0}, "bound p1");
    d.getDimRecord()->e1 = nullptr;
}

// With fix point 4 a free point on the far side moves the opposite way, one on the dividing line
// stays.
TEST_F(DimensionFollowTest, FreePointsFollowAVariableDimension)
{
    C_fake_driving_dimension variable;
    variable.transformation.setTranslation({2, 1});
    variable.fixPoint = 4;
    for (const int side : {1, -1, 0}) {
        C_dim_record r;
        r.p2 = {50, 0};
        CDIMENSION d(r);
        variable.side = [side](const C_point &) { return side; };
        EXPECT_TRUE(d.updateFromPartner(-22, &variable, nullptr));
        expectNear(d.getRecord().p2, C_point(50 + 2 * side, side), "side " + std::to_string(side));
        EXPECT_STREQ(d.getRecord().text.c_str(), side == 0 ? "50" : side == 1 ? "52,01" : "48,01");
    }
}

TEST_F(DimensionFollowTest, DeletedElementGivesThePointToAnotherElementThroughIt)
{
    auto *left = added(new CLINE({0, 0}, {0, 20}));
    auto *right = added(new CLINE({50, 0}, {50, 20}));
    auto *through = added(new CLINE({0, 0}, {-20, -5}));
    auto *crossing = added(new CLINE({48, -4}, {53, 6}));
    CDIMENSION *d = between(left, right);

    database->erase(left);
    database->purgeErased();
    EXPECT_EQ(d->getRecord().e1, through);
    EXPECT_EQ(d->getRecord().of1, 1);
    EXPECT_TRUE(related(*d, -1, through));
    EXPECT_TRUE(related(*through, 1, d));

    // The element under p2 has no point of its own there.
    d->relationRemoved(-1, right, nullptr);
    EXPECT_EQ(d->getRecord().e2, nullptr);
    EXPECT_EQ(d->getRecord().of2, 0);
    EXPECT_FALSE(related(*d, -1, crossing));
    EXPECT_TRUE(right->getFlags() & flagVisible);

    // Only measured elements are looked after; a fillet's replacement takes their place.
    d->relationRemoved(-2, through, nullptr);
    EXPECT_EQ(d->getRecord().e1, through);
    d->replaceReference(-1, through, crossing, nullptr);
    EXPECT_EQ(d->getRecord().e1, crossing);
}

// A measured element taken out of the drawing frees the dimension's point, which keeps its value,
// and the user is told once. A dimension only rebound by a command, or a drawing that is closed,
// tells nothing.
TEST_F(DimensionFollowTest, AnElementTakenOutOfTheDrawingTellsThatItsDimensionNoLongerFollows)
{
    auto *left = added(new CLINE({0, 0}, {0, 20}));
    auto *right = added(new CLINE({50, 0}, {50, 20}));
    CDIMENSION *d = between(left, right);

    d->dropRelations(left);
    EXPECT_EQ(d->getRecord().e1, nullptr);
    EXPECT_TRUE(shell.messages.empty());

    database->erase(right);
    EXPECT_EQ(d->getRecord().e2, nullptr);
    EXPECT_STREQ(d->getRecord().text.c_str(), "50");
    EXPECT_EQ(shell.messages.size(), 1u);

    between(added(new CLINE({0, 40}, {0, 60})), added(new CLINE({50, 40}, {50, 60})));
    setCurrentDatabase(nullptr);
    database.reset();
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(DimensionFollowTest, FreedAnglePointMovesOntoTheDimensionArc)
{
    auto *base = added(new CLINE({0, 0}, {10, 0}));
    auto *d = added(new CDIMENSION(rightAngle()));
    attach(*d, base, base);
    d->getDimRecord()->e2 = nullptr;
    d->relationRemoved(-1, base, nullptr);
    EXPECT_EQ(d->getRecord().e1, nullptr);
    expectNear(d->getRecord().p1, {5, 0}, "on the arc");
}

// A fillet that turns into a plain arc hands the dimension of its radius over to the arc.
TEST_F(DimensionFollowTest, DimensionOfADissolvedFilletMeasuresTheArc)
{
    auto *a = added(new CLINE({0, 0}, {10, 0}));
    auto *b = added(new CLINE({0, 0}, {0, 10}));
    auto *fillet = new CFILLET(a, b, C_point(1, 1), C_point(1, 1));
    ASSERT_EQ(fillet->solve(2), 1);
    added(fillet);
    for (C_geometric *partner : {a, b}) {
        database->addReferencedElement(partner->getAttached());
        fillet->relate(25, partner);
    }
    C_dim_record r;
    r.type = 2;
    r.p1 = fillet->getGeometry().cp;
    r.p2 = {2, 2};
    auto *d = added(new CDIMENSION(r));
    d->getDimRecord()->e2 = fillet;
    d->relate(-1, fillet);

    C_geometric *arc = added(fillet->detachPartners());
    EXPECT_EQ(d->getRecord().e2, arc);
    EXPECT_TRUE(related(*d, -1, arc));
    EXPECT_FALSE(related(*d, -1, fillet));
}

// An NC dimension takes the datum of its group from where its reference has it, its p2 when
// exactly one of the reference's bits 0x08 and 0x10 is set, into its own datum end, its p2 when
// exactly one of its own is set. Its bits then say again where the reference has the datum (0x08)
// and whether its own datum end is the other one (0x10): also where they said otherwise before.
TEST_F(DimensionFollowTest, NcDimensionTakesTheDatumOfItsReference)
{
    struct Case
    {
        int referenceBits, bits;
        C_point p1, p2;
        int nc;
    };
    const Case cases[] = {{0x00, 0x00, {5, 1}, {80, 0}, 0x05},
                          {0x00, 0x10, {0, 0}, {5, 1}, 0x15},
                          {0x08, 0x08, {0, 0}, {45, 1}, 0x0D},
                          {0x08, 0x18, {45, 1}, {80, 0}, 0x1D},
                          {0x00, 0x08, {0, 0}, {5, 1}, 0x15},
                          {0x00, 0x18, {5, 1}, {80, 0}, 0x05},
                          {0x08, 0x00, {45, 1}, {80, 0}, 0x1D},
                          {0x08, 0x10, {0, 0}, {45, 1}, 0x0D}};
    C_dim_record base;
    base.p1 = {5, 1};
    base.p2 = {45, 1};
    base.hv = 0x01;
    base.lld = 10;
    base.pct = 0.5;
    for (const Case &c : cases) {
        const std::string name =
            "bits " + std::to_string(c.bits) + " of " + std::to_string(c.referenceBits);
        base.nc = static_cast<int8_t>(0x04 | c.referenceBits);
        CDIMENSION reference(base);
        C_dim_record r;
        r.p2 = {80, 0};
        r.hv = 0x01;
        r.nc = static_cast<int8_t>(0x05 | c.bits);
        CDIMENSION d(r);
        EXPECT_TRUE(d.updateFromPartner(-2, &reference, nullptr));
        expectNear(d.getRecord().p1, c.p1, "p1, " + name);
        expectNear(d.getRecord().p2, c.p2, "p2, " + name);
        EXPECT_EQ(static_cast<int>(d.getNc()), c.nc) << name;
        EXPECT_NEAR(d.getRecord().p1.y + d.getRecord().lld, 11, 1e-9)
            << "the line continues the reference's";
    }
    CDIMENSION reference(base);
    C_dim_record both;
    both.nc = 0x06;
    CDIMENSION d(both);
    EXPECT_FALSE(d.updateFromPartner(-2, &reference, nullptr));
}

// The fit named in the suffix is applied again after a follow: the tolerances are looked up anew
// and the dimension stays in its row; a size its table has no line for loses its deviations and
// leaves the table. A dimension in no row, or any without the drawn table, takes the deviations
// all the same, and no row is added for it.
TEST_F(DimensionFollowTest, FollowingAppliesTheFitAgain)
{
    installFitTableFiles(root);
    C_scripted_shell shell;
    C_dim_record r;
    r.p2 = {50, 0};
    const auto follows = [](CDIMENSION *d) {
        d->setUpper("u");
        d->updateFromPartner(0, nullptr, nullptr);
        return std::string(d->getRecord().upper.c_str());
    };
    CDIMENSION *d = added(new CDIMENSION(r));
    d->updateValueText();
    ASSERT_TRUE(applyFit(*d, "z9"));
    EXPECT_EQ(follows(d), "0.0090");
    EXPECT_EQ(fitTable().rowEntryCount(0), 1);

    CDIMENSION *outside = added(new CDIMENSION(d->getRecord()));
    EXPECT_EQ(follows(outside), "0.0090") << "not in the table";
    EXPECT_EQ(fitTable().rowEntryCount(0), 1);

    d->setSuffix(" h6");
    EXPECT_EQ(follows(d), "") << "outside the sizes of h6";
    EXPECT_EQ(fitTable().getRowCount(), 0);

    d->setSuffix(" z9");
    fitTable().getGraphic()->unlink();
    fitTable().deleteGraphic();
    EXPECT_EQ(follows(d), "0.0090") << "no drawn table";

    d->setSuffix(" Stk");
    EXPECT_EQ(follows(d), "u") << "a suffix that names no fit";
    EXPECT_EQ(shell.messages.size(), 1u) << "the h6 lookup alone";
}

} // namespace
