#include "annotation/stroke_font.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "surfaces/subscreen.h"
#include "support/temp_installation.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The golden picture of a small plate with its dimensions, drawn by the drawing surface. To
// renew it after a wanted change of the drawing, run the test program with
// TOLVIX_RENEW_PICTURES=1: it writes the picture it drew over tests/data/dimension_plate.png
// (look at it before committing it).
const fs::path goldenPicture = fs::path(TOLVIX_TEST_DATA) / "dimension_plate.png";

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

// How many pixels differ by more than an eighth of the grey scale.
int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 32;
    return n;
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

    if (std::getenv("TOLVIX_RENEW_PICTURES"))
        picture.save(QString::fromStdString(goldenPicture.string()));
    const QImage golden(QString::fromStdString(goldenPicture.string()));
    ASSERT_FALSE(golden.isNull());
    ASSERT_EQ(golden.size(), picture.size());
    // A few pixels may differ where a stroke falls on a pixel boundary.
    EXPECT_LE(differingPixels(golden, picture), 20);
}

} // namespace
