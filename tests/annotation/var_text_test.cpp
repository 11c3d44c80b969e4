/*
 * Checks C_var_text, an annotation that joins a label, a numeric value and a symbol drawing loaded
 * from a file. Elements are built in memory and then composed, written, read back, copied,
 * stretched, drawn or driven by a fake dimension, and the results are compared with values worked
 * out by hand. Tests that need a symbol first save a small drawing to disk, start a new one, and
 * let the element load the file through reloadSymbol. The label display mode and the fourth
 * default layer are shared state outside the elements, so a test that changes them affects later
 * ones unless they are put back.
 */
#include "annotation/var_text.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "support/driving_dimension_double.h"
#include "support/recording_display.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

C_text_params labelAt(const C_point &position, const char *text)
{
    return sampleParams(position, 0.0, text);
}

class VarTextTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        // The layer setting lives outside the test's elements, so it goes back to 0 here;
        // otherwise the 9 set by the copy test would carry over.
        settings().setFourthDefaultLayer(0);
        TextFixture::TearDown();
    }

    // A symbol drawing holding one line from (0, 0) to (10, 0).
    std::string writeSymbolFile(const char *name)
    {
        (new CLINE(C_point(0, 0), C_point(10, 0)))->link(currentDatabase()->getRootGroup());
        return saveAndRenew(name);
    }
    // The current drawing saved under the name; a fresh drawing takes its place.
    std::string saveAndRenew(const char *name)
    {
        const std::string file = path(name);
        // A function that returns a value cannot use the ASSERT macros, so a failed save is
        // recorded and the caller still gets the path.
        EXPECT_EQ(writeDrawingFile(file.c_str(), T_output_mode::drawing, 0, 0),
                  T_save_result::saved);
        // With the saved elements gone from the current drawing, a symbol seen later must have
        // come from the file.
        newDrawing();
        return file;
    }
};

// The first line found below the element.
C_line_geometry firstLine(C_geometric *element)
{
    C_group_deep_iterator all(element->asGroup());
    while (C_geometric *e = all.next())
        if (e->type() == CLINE::typeCode)
            return *static_cast<C_line_geometry *>(e->getDataPoi());
    // The failure is recorded and a default geometry returned, so the caller's comparisons still
    // run instead of reading through a missing line.
    ADD_FAILURE() << "no line";
    return {};
}

TEST_F(VarTextTest, LabelIsCutAtTheAtSignAndShowsTheValueByTheDisplayMode)
{
    struct Case
    {
        const char *label;
        double value;
        int16_t mode;
        const char *shown;
    };
    // Text from the at sign on is dropped, so "M8@x12" gives "M8". Mode 0 joins label and value,
    // mode 2 shows the value alone and mode 1 the label alone. A value of 0 shows just the label
    // in each mode, and an empty label stays empty in mode 0 even with the value 2.5. Values are
    // rounded to two decimals: -1.004 becomes -1.00.
    const Case cases[] = {
        {"M8@x12", 0.0, 0, "M8\n"},
        {"M8@x12", 0.0, 2, "M8\n"},
        {"M8@x12", 0.0, 1, "M8\n"},
        {"M8@x12", 2.5, 0, "M8 = 2.50\n"},
        {"M8@x12", 2.5, 2, "2.50\n"},
        {"M8@x12", 2.5, 1, "M8\n"},
        {"M8", -1.004, 0, "M8 = -1.00\n"},
        {"", 2.5, 0, ""},
        {"", 2.5, 2, "2.50\n"},
        {"@", 2.5, 0, ""},
    };
    for (const Case &c : cases) {
        // The display mode is static and is not reset afterwards. The last row uses mode 0, which
        // later tests rely on when they expect "M8 = 2.50".
        C_var_text::displayMode = c.mode;
        C_var_text element(C_point(), 0.0, 0, "", nullptr, labelAt(C_point(), c.label), c.value,
                           1.0);
        EXPECT_STREQ(element.composedLabel().text.c_str(), c.shown)
            << c.label << " " << c.value << " mode " << c.mode;
        // Composing must leave the stored text whole, including the part after the at sign.
        EXPECT_EQ(element.getTextParams().text, labelAt(C_point(), c.label).text);
    }
}

TEST_F(VarTextTest, RecordHoldsTheLabelRelativeToThePosition)
{
    C_var_text element(C_point(100, 50), 0.5, 3, "sym.kvd", nullptr,
                       labelAt(C_point(110, 70), "M8"), 2.5, 1.5);
    element.setAttributes(sampleAttributes);
    // The label position is stored as an offset from the element: (110, 70) less (100, 50) gives
    // the 10 and 20 after the 1.5. The order and width of the fields are the file format, so
    // changing either breaks the reading of stored drawings.
    const Bytes expected =
        join({float64(100), float64(50), float64(0.5), int16(3), text16("sym.kvd"), float64(2.5),
              float64(1.5), float64(10), float64(20), float64(0), float32(0.0f), float32(2.5f),
              float32(1.0f), float32(0.2f), float32(1.0f), {0, 0}, int16(1), int16(2),
              text16(""), text16("M8\n")});
    EXPECT_EQ(payload(element, T_output_mode::drawing, C_var_text::typeCode), asText(expected));
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(element, mode), "") << mode;

    bool ok = false;
    const auto read = readBack(written(element, T_output_mode::drawing), ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(read->type(), C_var_text::typeCode);
    auto *back = static_cast<C_var_text *>(read.get());
    EXPECT_TRUE(back->isaCopyOf(&element));
    // Reading adds the stored offset (10, 20) to the position (100, 50) again.
    EXPECT_EQ(back->getTextParams().position, C_point(110, 70));
    EXPECT_EQ(back->getSymbol(), nullptr); // no such file
}

TEST_F(VarTextTest, DamagedRecordsAreRefusedOrMarkedInvalid)
{
    C_var_text element(C_point(1, 2), 0.0, 0, "", nullptr, labelAt(C_point(1, 2), "a"), 0, 1);
    const std::string good = written(element, T_output_mode::drawing);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The payload ends the record, so the difference in size is where it starts, and its first
    // eight bytes are the x coordinate of the position.
    const size_t positionAt =
        good.size() - payload(element, T_output_mode::drawing, C_var_text::typeCode).size();
    std::string nanPosition = good;
    nanPosition.replace(positionAt, 8, asText(float64(nan)));
    // The cuts fall inside the first coordinate, past the 26 bytes of position, angle and int16,
    // and one byte before the end. Starting with ok as true proves that the reader itself clears
    // it.
    for (size_t cut : {positionAt + 4, positionAt + 30, good.size() - 1}) {
        bool ok = true;
        readBack(good.substr(0, cut), ok);
        EXPECT_FALSE(ok) << cut;
    }
    bool ok = false;
    const auto read = readBack(nanPosition, ok);
    ASSERT_TRUE(ok);
    // A complete record with a NaN coordinate is still read, so the following records stay
    // reachable, but the element is marked invalid.
    EXPECT_TRUE(read->isInvalid());
}

TEST_F(VarTextTest, TranslatorFormWritesTheShownLabelAndNoEmptyText)
{
    C_var_text element(C_point(), 0.0, 0, "", nullptr, labelAt(C_point(5, 5), "M8@x"), 2.5, 1.0);
    element.setAttributes(sampleAttributes);
    C_text_params shown = labelAt(C_point(5, 5), "M8@x");
    shown.text = "M8 = 2.50";
    shown.countLines();
    C_text text(sampleAttributes, shown);
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        // Both writes have to start from the same translator state for their outputs to be
        // comparable, so it is saved before the first and restored before the second.
        const C_translator_state before = translatorState();
        const std::string expected = written(text, mode);
        translatorState() = before;
        EXPECT_EQ(written(element, mode), expected) << mode;
    }
    // "@only" is cut to nothing and the value is 0, so no text is left to write.
    C_var_text empty(C_point(), 0.0, 0, "", nullptr, labelAt(C_point(5, 5), "@only"), 0, 1.0);
    EXPECT_EQ(written(empty, T_output_mode::dwgTranslator), "");
}

TEST_F(VarTextTest, SymbolFileIsLoadedScaledTurnedAndMovedToThePosition)
{
    const std::string file = writeSymbolFile("symbol.kvd");
    C_var_text element(C_point(100, 50), pi / 2, 0, file.c_str(), nullptr,
                       labelAt(C_point(100, 50), "a"), 0.0, 2.0);
    element.reloadSymbol();
    ASSERT_NE(element.getSymbol(), nullptr);
    EXPECT_EQ(element.getSymbol()->getGroup(), nullptr);
    const C_line_geometry line = firstLine(element.getSymbol());
    // The line's end (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and moved
    // by (100, 50) to (100, 70). Moving before scaling or turning would give another point.
    EXPECT_NEAR(line.p1.x, 100, 1e-9);
    EXPECT_NEAR(line.p1.y, 50, 1e-9);
    EXPECT_NEAR(line.p2.x, 100, 1e-9);
    EXPECT_NEAR(line.p2.y, 70, 1e-9);

    // A copy has its own symbol; the copy of a stored element loads it again.
    C_var_text copied(element);
    ASSERT_NE(copied.getSymbol(), nullptr);
    EXPECT_NE(copied.getSymbol(), element.getSymbol());
    bool ok = false;
    const auto read = readBack(written(element, T_output_mode::drawing), ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(firstLine(static_cast<C_var_text *>(read.get())->getSymbol()).p2.y, 70, 1e-9);
}

TEST_F(VarTextTest, ASymbolHoldingItselfLoadsOnlyOnce)
{
    // The path is needed before the file exists, because the element saved in it must name that
    // same file.
    const std::string file = path("self.kvd");
    (new C_var_text(C_point(), 0.0, 0, file.c_str(), nullptr, labelAt(C_point(), "a"), 0, 1))
        ->link(currentDatabase()->getRootGroup());
    (new CLINE(C_point(0, 0), C_point(10, 0)))->link(currentDatabase()->getRootGroup());
    saveAndRenew("self.kvd");

    C_var_text element(C_point(), 0.0, 0, file.c_str(), nullptr, labelAt(C_point(), "a"), 0, 1);
    element.reloadSymbol();
    ASSERT_NE(element.getSymbol(), nullptr);
    C_group_deep_iterator all(element.getSymbol()->asGroup());
    int inner = 0;
    while (C_geometric *e = all.next())
        if (e->type() == C_var_text::typeCode) {
            ++inner;
            // The nested element is loaded but its own symbol stays null, which ends the recursion
            // after one level.
            EXPECT_EQ(static_cast<C_var_text *>(e)->getSymbol(), nullptr);
        }
    EXPECT_EQ(inner, 1);
}

// A damaged drawing may name a pipe, whose read would wait for a writer.
TEST_F(VarTextTest, OnlyAPlainFileIsReadAsSymbol)
{
    const std::string pipe = path("pipe.kvd");
    // Mode 0600 lets the owner read the pipe, so missing permission is not what keeps the symbol
    // null. If the pipe were opened for a blocking read, this test would hang rather than fail.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    C_var_text element(C_point(), 0.0, 0, pipe.c_str(), nullptr, labelAt(C_point(), "a"), 0, 1);
    element.reloadSymbol();
    EXPECT_EQ(element.getSymbol(), nullptr);
}

TEST_F(VarTextTest, CopiesGoToTheFourthDefaultLayer)
{
    C_var_text element;
    element.setLayer(3);
    settings().setFourthDefaultLayer(9);
    // The source is on layer 3, so a copy that merely kept its layer would be caught by the 9.
    std::unique_ptr<C_geometric> copy(element.copy());
    EXPECT_EQ(copy->getLayer(), 9);
    C_address_map map;
    std::unique_ptr<C_geometric> mapped(element.copyWithMap(map));
    EXPECT_EQ(mapped->getLayer(), 9);
    element.setLayerToWriteLayer();
    EXPECT_EQ(element.getLayer(), 9);
}

TEST_F(VarTextTest, StretchMovesOnlyAPositionStrictlyInsideTheWindow)
{
    C_var_text element(C_point(10, 10), 0.0, 0, "", nullptr, labelAt(C_point(15, 12), "a"), 0, 1);
    // The position lies on the window's left edge, x = 10, and so stays put. The label at (15, 12)
    // is inside, but the position alone decides.
    element.stretchInWindow(C_box(C_point(10, 0), C_point(20, 20)), C_point(5, 0));
    EXPECT_EQ(element.getPosition(), C_point(10, 10));
    element.stretchInWindow(C_box(C_point(0, 0), C_point(20, 20)), C_point(5, 1));
    EXPECT_EQ(element.getPosition(), C_point(15, 11));
    // The label moves along by the same (5, 1), from (15, 12) to (20, 13).
    EXPECT_NEAR(element.getTextParams().position.x, 20, 1e-9);
    EXPECT_NEAR(element.getTextParams().position.y, 13, 1e-9);
}

TEST_F(VarTextTest, FollowsAVariableDimensionByItsSide)
{
    C_matrix turn;
    turn.setRotation(pi / 2);
    C_matrix shift;
    shift.setTranslation(C_point(4, 0));
    struct Case
    {
        const char *what;
        int kind;
        C_matrix m;
        int side;
        C_point position;
        double angle;
    };
    // On side 1 the element follows the transformation, on side -1 it moves the opposite way. The
    // quarter turn takes (10, 0) to (0, 10) or (0, -10), and the shift by 4 takes x = 10 to 14 or
    // 6 with the angle unchanged.
    const Case cases[] = {
        {"angle, near side", 1, turn, 1, C_point(0, 10), pi / 2},
        {"angle, far side", 1, turn, -1, C_point(0, -10), -pi / 2},
        {"linear, near side", 0, shift, 1, C_point(14, 0), 0},
        {"linear, far side", 0, shift, -1, C_point(6, 0), 0},
    };
    for (const Case &c : cases) {
        C_fake_driving_dimension dimension;
        dimension.kind = c.kind;
        dimension.fixPoint = 4;
        dimension.transformation = c.m;
        dimension.side = [&c](const C_point &) { return c.side; };
        C_var_text element(C_point(10, 0), 0.0, 0, "", nullptr, labelAt(C_point(10, 0), "a"),
                           0, 1);
        EXPECT_TRUE(element.relationChanged(-21, &dimension, nullptr)) << c.what;
        // The position is compared after all three calls, so exactly one move may have happened: a
        // second one would put the linear near side at x = 18 instead of 14.
        EXPECT_FALSE(element.updateFromPartner(-22, &dimension, nullptr)) << c.what;
        EXPECT_TRUE(element.updateFromPartner(-21, &dimension, nullptr)) << c.what;
        EXPECT_NEAR(element.getPosition().x, c.position.x, 1e-9) << c.what;
        EXPECT_NEAR(element.getPosition().y, c.position.y, 1e-9) << c.what;
        EXPECT_NEAR(element.getAngle(), c.angle, 1e-9) << c.what;
        EXPECT_NEAR(element.getTextParams().position.x, c.position.x, 1e-6) << c.what;
    }
}

TEST_F(VarTextTest, DrawsSymbolAndShownLabelInTheElementsColour)
{
    const std::string file = writeSymbolFile("symbol.kvd");
    C_var_text element(C_point(), 0.0, 0, file.c_str(), nullptr, labelAt(C_point(), "M8"), 2.5,
                       1.0);
    element.reloadSymbol();
    C_recording_display display;
    display.window = C_box(C_point(0, 0), C_point(100, 100));
    display.height = 100;
    element.draw(&display, 0);
    std::string drawn;
    for (const std::string &line : display.lines)
        drawn += line + "\n";
    EXPECT_NE(drawn.find("lineTo 10 0"), std::string::npos) << drawn;
    // The display records the label's line end as a backslash and an n, hence the doubled
    // backslash.
    EXPECT_NE(drawn.find("text 0 0 M8 = 2.50\\n"), std::string::npos) << drawn;
}

TEST_F(VarTextTest, RegisteredUnderItsTypeCode)
{
    std::unique_ptr<C_geometric> made(createElement(C_var_text::typeCode));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type(), C_var_text::typeCode);
}

} // namespace
