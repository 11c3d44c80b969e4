#include "annotation/stroke_font.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "surfaces/subscreen.h"
#include "support/dimension_sheet.h"
#include "support/image_pixels.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The golden pictures of dimensioned plates, drawn by the drawing surface (renewed as
// differenceFromGolden says).
const fs::path goldenPicture = fs::path(TOLVIX_TEST_DATA) / "dimension_plate.png";
const fs::path goldenSheet = fs::path(TOLVIX_TEST_DATA) / "pictures" / "dimension_sheet_canvas.png";

class DimensionPictureTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        fs::create_directories(root / "lib" / "font");
        fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "font" / "mass", root / "lib" / "font" / "mass");
        installStrokeFonts();
        settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    }
    void TearDown() override
    {
        installTextDrawer(nullptr);
        TempInstallation::TearDown();
    }
};

C_dim_record dimensionRecord(C_point p1, C_point p2, double lld, const char *text)
{
    C_dim_record r = *settings().getDimStyle();
    r.p1 = p1;
    r.p2 = p2;
    r.lld = lld;
    r.pct = 0.5;
    r.text = text;
    return r;
}

// A plate of 80 x 40 with a hole of 16: its width below, its height on the right, the hole's
// diameter and the angle of its chamfer.
TEST_F(DimensionPictureTest, APlateWithItsDimensionsLooksAsItsPicture)
{
    std::vector<std::unique_ptr<C_geometric>> elements;
    elements.push_back(std::make_unique<CLINE>(C_point(0, 0), C_point(80, 0)));
    elements.push_back(std::make_unique<CLINE>(C_point(80, 0), C_point(80, 30)));
    elements.push_back(std::make_unique<CLINE>(C_point(80, 30), C_point(70, 40)));
    elements.push_back(std::make_unique<CLINE>(C_point(70, 40), C_point(0, 40)));
    elements.push_back(std::make_unique<CLINE>(C_point(0, 40), C_point(0, 0)));
    elements.push_back(std::make_unique<CARC>(C_point(30, 20), 8.0));

    C_dim_record width = dimensionRecord(C_point(0, 0), C_point(80, 0), -10, "80");
    width.hv = 1;
    elements.push_back(std::make_unique<CDIMENSION>(width));
    C_dim_record height = dimensionRecord(C_point(80, 0), C_point(70, 40), -10, "40");
    height.hv = 2;
    height.angle = 3.14159265358979 / 2;
    elements.push_back(std::make_unique<CDIMENSION>(height));
    C_dim_record hole = dimensionRecord(C_point(22, 20), C_point(38, 20), 0, "}16");
    hole.type = 4;
    hole.sh = 3;
    hole.pct = 1.6;
    elements.push_back(std::make_unique<CDIMENSION>(hole));
    C_dim_record chamfer = dimensionRecord(C_point(80, 30), C_point(80, 40), 12, "45");
    chamfer.type = 1;
    chamfer.intersection = C_point(70, 40);
    chamfer.suffix = "|";
    elements.push_back(std::make_unique<CDIMENSION>(chamfer));

    C_subscreen view(nullptr, 0, 0, 240, 150);
    view.setWindow(C_box(-12, -22, 108, 53), 1);
    view.clear();
    for (const auto &element : elements)
        element->draw(&view, 0);
    const QImage picture = view.backBuffer().convertToFormat(QImage::Format_Grayscale8);

    // A few pixels may differ where a stroke falls on a pixel boundary.
    const int differing = differenceFromGolden(picture, goldenPicture);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 20);
}

class DimensionSheetPictureTest : public DimensionPictureTest, public C_test_drawing
{
protected:
    void SetUp() override
    {
        DimensionPictureTest::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        DimensionPictureTest::TearDown();
    }
};

// Every kind of dimension on one plate, at 4 pixels a unit.
TEST_F(DimensionSheetPictureTest, TheSheetOfEveryKindLooksAsItsPicture)
{
    using namespace dimension_sheet;
    addDimensionSheet(*database);
    constexpr int pixelsPerUnit = 4;
    C_subscreen view(nullptr, 0, 0, static_cast<int>(sheetRight - sheetLeft) * pixelsPerUnit,
                     static_cast<int>(sheetTop - sheetBottom) * pixelsPerUnit);
    view.setWindow(C_box(sheetLeft, sheetBottom, sheetRight, sheetTop), 1);
    view.clear();
    C_group_iterator elements(database->getRootGroup());
    while (C_geometric *element = elements.next())
        element->draw(&view, 0);
    const QImage picture = view.backBuffer().convertToFormat(QImage::Format_Grayscale8);

    const int differing = differenceFromGolden(picture, goldenSheet);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, 40);
}

// The texts of every dimension of the sheet as the drawing writes them: the value lines joined
// by '/', then the upper and the lower tolerance.
std::vector<std::string> sheetTexts(C_database &drawing)
{
    std::vector<std::string> texts;
    C_group_iterator elements(drawing.getRootGroup());
    while (C_geometric *element = elements.next()) {
        auto *dimension = dynamic_cast<CDIMENSION *>(element);
        if (!dimension)
            continue;
        C_string composed;
        dimension->composeDisplayText(composed, 0);
        std::string text = composed.c_str();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::replace(text.begin(), text.end(), '\n', '/');
        const CDIMENSION::C_tolerance_texts tolerances = dimension->composeTolerances();
        text += std::string(" [") + tolerances.upper.c_str() + " " + tolerances.lower.c_str() +
                "]";
        texts.push_back(text);
    }
    return texts;
}

// At 4 pixels a unit a comma and a point are both a dot, so the picture cannot tell the decimal
// signs apart: the texts the sheet writes show them.
TEST_F(DimensionSheetPictureTest, TheSheetWritesItsValuesInTheDecimalSignOfTheSettings)
{
    dimension_sheet::addDimensionSheet(*database);
    EXPECT_EQ(sheetTexts(*database),
              (std::vector<std::string>{"120 [~0,1 ]", "60 [+0,2 -0,1]", "28,28 [ ]", "50 [ ]",
                                        "30 [ ]", "40 [ ]", "65 [ ]", "40 [ ]", "135| [ ]",
                                        "R15 [ ]", "}20H7 [ ]", "47,12 [ ]",
                                        "85,00/45,00 [ ]"}));
}

} // namespace
