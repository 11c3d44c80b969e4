#include "drafting/dimensions/dimension_edit_previews.h"
#include "drafting/dimensions/dimension_edit_steps.h"

#include "controller/asm_data.h"
#include "database/database.h"
#include "dimension/dimension.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The arrow byte as the dimension dialog shows it comes back unchanged when the user confirms
// the dialog untouched, the marked ends (bits 0x10 and 0x80) included.
TEST(DimensionArrowChoiceTest, AnUntouchedChoiceKeepsTheArrowByte)
{
    struct Case
    {
        uint8_t arrowType;
        C_arrow_choice shown;
    };
    const Case cases[] = {
        {0x00, {0, 0, 0}}, {0x01, {0, 1, 0}}, {0x02, {0, 2, 0}}, {0x21, {0, 1, 1}},
        {0x42, {0, 2, 2}}, {0x60, {0, 0, 3}}, {0x04, {1, 0, 0}}, {0x08, {2, 0, 0}},
        {0x03, {3, 0, 0}}, {0x12, {4, 0, 0}}, {0x81, {5, 0, 0}}, {0x3A, {4, 0, 0}},
    };
    for (const Case &c : cases) {
        const C_arrow_choice shown = arrowChoiceOf(c.arrowType);
        EXPECT_EQ(shown.form, c.shown.form) << int(c.arrowType);
        EXPECT_EQ(shown.fill, c.shown.fill) << int(c.arrowType);
        EXPECT_EQ(shown.opening, c.shown.opening) << int(c.arrowType);
        EXPECT_EQ(arrowTypeOf(shown, c.arrowType), c.arrowType) << int(c.arrowType);
    }
    // A marked end chosen anew keeps the other bits of the old byte but the other mark.
    EXPECT_EQ(arrowTypeOf({5, 0, 0}, 0x3A), 0xAA);
    EXPECT_EQ(arrowTypeOf({0, 2, 3}, 0x91), 0x62);
}

class DimensionEditStepsTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }
};

// The moved text's preview drags a copy of its own, which is never part of the drawing: the
// picked dimension stays as it was until the second point, and the copy goes with the preview.
TEST_F(DimensionEditStepsTest, ThePreviewMovesAnOwnCopy)
{
    C_geometric *none = nullptr;
    auto *picked = new CDIMENSION(none, none, {0, 0}, {40, 0}, {20, 10});
    database->add(picked);
    const int elements = database->countElements();
    const C_dim_record before = picked->getRecord();
    C_asm_data data;
    data.appendElement(picked);
    auto preview = std::make_unique<C_moved_text_feedback>();
    preview->feedback(&data, {30, 20}, feedbackDraw);

    ASSERT_NE(preview->getCopy(), nullptr);
    EXPECT_NE(preview->getCopy(), picked);
    EXPECT_NE(preview->getCopy()->getRecord().dtd, before.dtd);
    EXPECT_DOUBLE_EQ(picked->getRecord().dtd, before.dtd);
    EXPECT_DOUBLE_EQ(picked->getRecord().pct, before.pct);
    EXPECT_EQ(database->countElements(), elements);
    preview.reset();
}

// A three-point angle's line moved through a point: its legs reach the new arc, except the one
// the sh bits keep (bit 1 keeps p1, bit 2 keeps p2).
TEST_F(DimensionEditStepsTest, MovingAThreePointAngleLinePullsItsLegsOntoTheArc)
{
    struct Case
    {
        int8_t sh;
        bool p1Pulled, p2Pulled;
    };
    for (const Case &c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
        CDIMENSION angle;
        C_dim_record &record = *angle.getDimRecord();
        record.type = 16;
        record.intersection = {0, 0};
        record.p1 = {10, 0};
        record.p2 = {0, 10};
        record.sh = c.sh;
        placeMovedLine(angle, {20, 20});
        const double radius = record.lld;
        EXPECT_GT(radius, 10.0) << int(c.sh);
        EXPECT_NEAR(record.p1.x, c.p1Pulled ? radius : 10.0, 1e-9) << int(c.sh);
        EXPECT_NEAR(record.p2.y, c.p2Pulled ? radius : 10.0, 1e-9) << int(c.sh);
        EXPECT_NEAR(record.p1.y, 0.0, 1e-9);
        EXPECT_NEAR(record.p2.x, 0.0, 1e-9);
    }
}

} // namespace
