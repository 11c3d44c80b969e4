#include "controller/sheet_frame.h"

#include "annotation/annotation_classes.h"
#include "annotation/field_text.h"
#include "controller/window_functions.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A shop's own title block in the installation: a box 100 x 30 left of and above its zero
// point, with a field marker "F1" and a field text "text3" (field 3) in it.
class SheetFrameTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "0\tWert\n155\tDIN-Format\n930\tBlatt\n931\tfrei\n"
                                "1640\tkein Schriftkopf:\n");
        registerAnnotationElements();
        writeShopTitleBlock();
        newDrawing();
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        setMainDisplay(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    void addText(const char *text, C_point at, bool field = false)
    {
        C_text_params params;
        params.position = at;
        params.text = text;
        params.countLines();
        database->add(field ? new C_field_text(C_text(params)) : new C_text(params));
    }
    void writeShopTitleBlock()
    {
        newDrawing();
        const C_point corners[] = {{-100, 0}, {0, 0}, {0, 30}, {-100, 30}};
        for (int i = 0; i < 4; ++i)
            database->add(new CLINE(corners[i], corners[(i + 1) % 4]));
        addText("F1", {-95, 20});
        addText("text3", {-95, 10}, true);
        // The shop's drawing names its layer, as a drawing made in the program may.
        C_layer_table &layers = settings().getLayerTable();
        layers.setName(1, "Schriftkopf");
        layers.markDefined(1);
        fs::create_directories(root / "lib" / "schriftkopf");
        ASSERT_EQ(saveDrawing(shopTitleBlock().c_str(), T_output_mode::drawing, 0, 0), 0);
        layers.setName(1, "");
    }
    fs::path shopTitleBlock() const { return root / "lib" / "schriftkopf" / "schriftkopf.kvd"; }

    C_group *frame()
    {
        C_element_list found;
        database->getRootGroup()->findNamedGroups(sheetFrameName, false, found);
        EXPECT_LE(found.count(), 1) << "one frame only";
        return static_cast<C_group *>(found.get());
    }
    std::vector<C_field_text *> fields() { return fieldTextsByNumber(*frame(), 70); }
    // The lines of the frame that are its own, not the title block's.
    std::vector<C_line_geometry> borderLines()
    {
        std::vector<C_line_geometry> lines;
        C_group_iterator members(frame());
        while (C_geometric *member = members.next())
            if (member->type() == CLINE::typeCode)
                lines.push_back(static_cast<CLINE *>(member)->getGeometry());
        return lines;
    }

    C_scripted_shell shell;
    C_recording_display display;
};

void expectBox(const C_box &box, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(box.min.x, x1, 0.01);
    EXPECT_NEAR(box.min.y, y1, 0.01);
    EXPECT_NEAR(box.max.x, x2, 0.01);
    EXPECT_NEAR(box.max.y, y2, 0.01);
}

} // namespace

// The user chooses A4: the border runs 20 in from the left edge and 10 in from the others, and
// the title block the shop put into the installation stands in its lower-right corner with both
// its fields, the marker and the field text.
TEST_F(SheetFrameTest, ChoosingASizePutsTheShopsOwnTitleBlockIntoTheFrameCorner)
{
    shell.answer("4");
    EXPECT_EQ(D_sheet_format().execute(2, ""), 0);
    ASSERT_NE(frame(), nullptr);
    const std::vector<C_line_geometry> border = borderLines();
    ASSERT_EQ(border.size(), 4u);
    C_box around('i');
    for (const C_line_geometry &line : border)
        around.extend(C_box(line.p1, line.p2));
    expectBox(around, 20, 10, 287, 200);
    C_box block;
    ASSERT_TRUE(titleBlockBox(*database, block));
    EXPECT_NEAR(block.max.x, 287, 0.01);
    EXPECT_NEAR(block.min.y, 10, 0.01);
    EXPECT_NEAR(block.max.y, 40, 0.5);
    const std::vector<C_field_text *> byNumber = fields();
    EXPECT_NE(byNumber[1], nullptr);
    EXPECT_NE(byNumber[3], nullptr);
    EXPECT_EQ(byNumber[2], nullptr);
    EXPECT_TRUE(shell.messages.empty());
}

// Another size replaces the frame: the old one goes to the erased elements, the filled fields
// keep their texts in the new title block at the new corner, an empty field stays empty. With
// the sheet frame on, the canvas is drawn anew after it took the sheet's shape.
TEST_F(SheetFrameTest, AnotherSizeReplacesTheFrameAndKeepsTheFilledFields)
{
    C_group *first = placeSheetFrame(*database, C_box(0, 0, 297, 210));
    ASSERT_NE(first, nullptr);
    replaceFieldText(*fields()[1], "Welle\n");
    settings().setSheetFormatByte(1);
    shell.answer("420");
    shell.answer("297");
    EXPECT_EQ(D_sheet_format().execute(1, ""), 0);
    const auto fitted =
        std::find(display.lines.begin(), display.lines.end(), "fitFrame 0 0 420 297");
    ASSERT_NE(fitted, display.lines.end());
    EXPECT_NE(std::find(fitted, display.lines.end(), "clear"), display.lines.end());
    EXPECT_TRUE(database->isErased(first));
    ASSERT_NE(frame(), first);
    EXPECT_STREQ(fields()[1]->getText().c_str(), "Welle\n");
    EXPECT_STREQ(fields()[3]->getText().c_str(), "");
    C_box block;
    ASSERT_TRUE(titleBlockBox(*database, block));
    EXPECT_NEAR(block.max.x, 410, 0.01);
    EXPECT_NEAR(block.min.y, 10, 0.01);
}

// The title block leaves the drawing's layers as they are, and reaches its corner also when
// the layer it lies on takes no edits.
TEST_F(SheetFrameTest, TheTitleBlockLeavesTheDrawingsLayersAsTheyAre)
{
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(1, "Kontur");
    layers.setDisplayOnly(1);
    const uint8_t state = layers.getState(1);
    ASSERT_NE(placeSheetFrame(*database, C_box(0, 0, 297, 210)), nullptr);
    EXPECT_STREQ(layers.getName(1).c_str(), "Kontur");
    EXPECT_EQ(layers.getState(1), state);
    C_box block;
    ASSERT_TRUE(titleBlockBox(*database, block));
    EXPECT_NEAR(block.max.x, 287, 0.01);
    EXPECT_NEAR(block.min.y, 10, 0.01);
}

// A small sheet keeps its margins in proportion and a border too narrow for the title block
// shrinks it; a sheet without a finite size gets no frame.
TEST_F(SheetFrameTest, SmallSheetsShrinkMarginsAndTitleBlockAndBadSizesGetNoFrame)
{
    const struct
    {
        const char *what;
        C_box sheet;
        C_box border;
        double blockWidth;
    } cases[] = {
        {"A6", C_box(0, 0, 148, 105), C_box(20, 10, 138, 95), 100},
        {"60 x 40 at 100, 100", C_box(100, 100, 160, 140),
         C_box(100 + 40.0 / 3, 100 + 20.0 / 3, 160 - 20.0 / 3, 140 - 20.0 / 3), 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        newDrawing();
        ASSERT_NE(placeSheetFrame(*database, c.sheet), nullptr);
        const C_box border = frameBorder(c.sheet);
        expectBox(border, c.border.min.x, c.border.min.y, c.border.max.x, c.border.max.y);
        C_box block;
        ASSERT_TRUE(titleBlockBox(*database, block));
        EXPECT_NEAR(block.max.x - block.min.x, c.blockWidth, 0.5);
        EXPECT_NEAR(block.max.x, c.border.max.x, 0.01);
        EXPECT_NEAR(block.min.y, c.border.min.y, 0.01);
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const C_box &bad : {C_box(0, 0, inf, 100), C_box(0, 0, nan, 100), C_box(0, 0, 0, 100)}) {
        newDrawing();
        EXPECT_EQ(placeSheetFrame(*database, bad), nullptr);
        EXPECT_TRUE(database->getRootGroup()->isEmpty());
    }
}

// Without the title-block drawing the frame comes alone and the user is told which file is
// missing.
TEST_F(SheetFrameTest, WithoutTheTitleBlockDrawingTheFrameComesAloneAndTheUserIsTold)
{
    fs::remove(shopTitleBlock());
    ASSERT_NE(placeSheetFrame(*database, C_box(0, 0, 420, 297)), nullptr);
    EXPECT_EQ(borderLines().size(), 4u);
    C_box block;
    EXPECT_FALSE(titleBlockBox(*database, block));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "kein Schriftkopf: " + shopTitleBlock().string());
}

// The title block the installation ships is what tools/make_title_block writes, pens included:
// a generator that drifted from it would change every title block when the file is made again.
TEST(InstalledTitleBlock, IsWhatTheGeneratorWrites)
{
    std::string folder = ::testing::TempDir() + "tolvix-title-block-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const fs::path made = fs::path(folder) / "schriftkopf.kvd";
    // The generator makes its own fresh installation; TOLVIX would point it at another one.
    const std::string command =
        "env -u TOLVIX '" + std::string(TOLVIX_MAKE_TITLE_BLOCK) + "' '" + made.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const fs::path shipped = fs::path(TOLVIX_TEST_LIB) / "schriftkopf" / "schriftkopf.kvd";
    EXPECT_TRUE(withoutDates(fileText(made)) == withoutDates(fileText(shipped)))
        << "lib/schriftkopf/schriftkopf.kvd differs from what make_title_block writes";
    fs::remove_all(folder);
}
