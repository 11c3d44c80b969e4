/*
 * Checks what a new CDIMENSION takes over when it is built, either from the current settings or
 * from a given record. Each test changes the shared settings first and constructs afterwards,
 * because the expected values are those in force at construction.
 */
#include "dimension/dimension.h"
#include "elements/line.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class DimensionTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so this guard spans exactly one test body.
    ProgramStateGuard state;
};

TEST_F(DimensionTest, NewDimensionCopiesTheStyleWithoutReferences)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    C_dim_record &style = *settings().getDimStyle();
    style.e1 = &line;
    style.of1 = 1;
    style.e2 = &line;
    style.of2 = 2;
    style.decimals = 3;
    style.suffix = "H7";

    const CDIMENSION fromStyle;
    C_dim_record given = style;
    given.lld = 12.5;
    const CDIMENSION fromRecord(given);
    // The style is shared and line is local, so the pointers must go before line is destroyed.
    style.e1 = style.e2 = nullptr;

    for (const CDIMENSION *d : {&fromStyle, &fromRecord}) {
        const C_dim_record &r = d->getRecord();
        EXPECT_EQ(r.e1, nullptr);
        EXPECT_EQ(r.e2, nullptr);
        EXPECT_EQ(r.of1, 0);
        EXPECT_EQ(r.of2, 0);
        EXPECT_EQ(r.decimals, 3);
        EXPECT_STREQ(r.suffix.c_str(), "H7");
        EXPECT_EQ(d->getFramePoints()[7], C_point(0, 0));
    }
    EXPECT_EQ(fromRecord.getLld(), 12.5);
}

TEST_F(DimensionTest, AxonometryIsTakenOnlyWhileItIsOn)
{
    settings().setAxonometryType(4);
    settings().setAxonometryAngleI(0.5);
    settings().setAxonometryAngleJ(2.5);
    axonometry().setPlane(6);

    // Type 4 and both angles are set, but with the mode still off the record keeps zeros.
    const CDIMENSION plain;
    EXPECT_EQ(plain.getType() & 0x80, 0);
    EXPECT_EQ(plain.getRecord().axoType, 0);
    EXPECT_EQ(plain.getRecord().axoAngleI, 0.0);

    axonometry().setMode(1);
    const CDIMENSION axonometric;
    const CDIMENSION fromRecord(*settings().getDimStyle());
    axonometry().setMode(0);
    // Changed after construction: axoPlane must still read 6, not 5.
    axonometry().setPlane(5);

    const C_dim_record &r = axonometric.getRecord();
    EXPECT_EQ(r.type & 0x80, 0x80);
    EXPECT_EQ(r.axoType, 4);
    EXPECT_EQ(r.axoPlane, 6);
    EXPECT_EQ(r.axoAngleI, 0.5);
    EXPECT_EQ(r.axoAngleJ, 2.5);
    // Built from a record while the mode was on, yet without bit 0x80.
    EXPECT_EQ(fromRecord.getType() & 0x80, 0);
}

TEST_F(DimensionTest, DimensionLayerSettingPlacesNewDimensions)
{
    const int before = CDIMENSION().getLayer();
    // Layer 0 leaves the layer as it was; 42 replaces it in both constructors.
    settings().setDimensionLayer(0);
    EXPECT_EQ(CDIMENSION().getLayer(), before);
    settings().setDimensionLayer(42);
    EXPECT_EQ(CDIMENSION().getLayer(), 42);
    EXPECT_EQ(CDIMENSION(C_dim_record()).getLayer(), 42);
}

} // namespace
