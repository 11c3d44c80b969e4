/*
 * Checks the preview image that saving puts into a drawing file. The fixture installs the
 * offscreen preview renderer with no main display; a test then saves a drawing, cuts the image out
 * of the file's bytes and checks its size and content. Regions that cannot be drawn must give no
 * image at all.
 */
#include "surfaces/preview_renderer.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/image_pixels.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class PreviewTest : public TempInstallation, protected C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        newDrawing();
        // Layer 0 is made defined and editable before elements are added to the drawing.
        settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
        settings().setDrawingArea(C_box(0, 0, 420, 297));
        setMainDisplay(nullptr);
        installOffscreenPreview();
    }
    void TearDown() override
    {
        // The renderer is taken out first, so it does not stay installed for later tests.
        setPreviewRenderer(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }


    // The image of the preview block of a saved file; null when the file has none.
    QImage previewOf(const std::string &path) const
    {
        // The block is four marker bytes, a four-byte length with the highest byte first, then a
        // BMP image of that length.
        const std::string content = fileText(path);
        const std::string marker(4, '\xDD');
        const size_t at = content.find(marker);
        if (at == std::string::npos || at + 8 > content.size())
            return {};
        // Without the cast to unsigned, a byte above 127 could turn negative and spoil the length.
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(content[at + 4 + i]); };
        // Bytes 0, 1, 2, 3 give 65536 + 512 + 3 = 66051. The top byte is widened first, so its
        // shift cannot overflow an int.
        const size_t n = (size_t(byte(0)) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
        // A length that runs past the end of the file counts as no preview.
        if (at + 8 + n > content.size())
            return {};
        return QImage::fromData(reinterpret_cast<const uchar *>(content.data() + at + 8),
                                static_cast<int>(n), "BMP");
    }

    std::string file(const char *name) const { return (root / name).string(); }

};

TEST_F(PreviewTest, SavedDrawingCarriesAPreviewImageWithoutADisplayAndStillLoads)
{
    database->add(new CLINE(C_point(0, 0), C_point(420, 297)));
    database->add(new CARC(C_point(210, 150), 100.0));
    ASSERT_EQ(saveDrawing(file("preview.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    const QImage image = previewOf(file("preview.kvd"));
    ASSERT_FALSE(image.isNull());
    // The widened drawing area, 504 x 356.4, fits the height of 420 x 170.
    EXPECT_EQ(image.height(), C_offscreen_preview::previewHeight);
    // The area is widened by a fifth, 420 to 504 and 297 to 356.4, so a height of 170 gives a
    // width of about 240.4.
    EXPECT_NEAR(image.width(), 170 * 504 / 356.4, 1.0);
    EXPECT_EQ(image.dotsPerMeterX(), 15000);
    const QColor corner = image.pixelColor(0, 0);
    EXPECT_GT(pixelsOtherThan(image, corner), 100) << "the line and the circle are drawn";

    // A fresh store makes sure that the counted elements come from the file alone.
    newDrawing();
    ASSERT_EQ(loadDrawing(file("preview.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(database->getRootGroup()->countElements(), 3); // the root, the line and the circle
}

TEST_F(PreviewTest, RegionWithoutExtentWritesNoPreview)
{
    C_offscreen_preview preview;
    // A single point, an extent close to zero and an infinite width.
    const C_box regions[] = {C_box(5, 5, 5, 5), C_box(0, 0, 1e-9, 1e-9),
                             C_box(0, 0, std::numeric_limits<double>::infinity(), 1)};
    for (const C_box &region : regions)
        EXPECT_TRUE(preview.renderPreview(region).empty()) << region.max.x;
}

} // namespace
