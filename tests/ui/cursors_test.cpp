/*
 * Loads the cursor set from an installation without usable bitmaps and from the one in the source
 * tree, and looks at the pixels of the resulting cursors.
 */
#include "settings/paths.h"
#include "support/temp_installation.h"
#include "ui/cursors.h"

#include <QBitmap>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Compares each pixel with the top left one, so a bitmap filled evenly with either colour counts
// as blank.
bool isBlank(const QCursor &cursor)
{
    const QImage image = cursor.bitmap().toImage().convertToFormat(QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelIndex(x, y) != image.pixelIndex(0, 0))
                return false;
    return true;
}

} // namespace

using Cursors = TempInstallation;

TEST_F(Cursors, MissingFilesGiveBlankCursorsWithTheirHotSpots)
{
    // A file that is there but holds no bitmap must end like a missing one.
    writeLib("cross.cmb", "no bitmap");
    C_cursor_set cursors;
    cursors.loadCursors();
    for (int i = 0; i < cursorCount; ++i) {
        const QCursor &cursor = cursors.cursor(T_cursor(i));
        EXPECT_EQ(cursor.bitmap().size(), QSize(16, 16)) << i;
        EXPECT_TRUE(isBlank(cursor)) << i;
    }
    EXPECT_EQ(cursors.cursor(cursorInput).hotSpot(), QPoint(3, 15));
    EXPECT_EQ(cursors.cursor(cursorMenu).hotSpot(), QPoint(7, 7));
}

TEST_F(Cursors, TheInstallationsCursorsAreDrawn)
{
    // The variable is changed first and the folders reset after it, so that loadCursors reads from
    // the new place.
    setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
    resetFolders();
    C_cursor_set cursors;
    cursors.loadCursors();
    for (int i = 0; i < cursorCount; ++i) {
        const QCursor &cursor = cursors.cursor(T_cursor(i));
        EXPECT_EQ(cursor.bitmap().size(), QSize(16, 16)) << i;
        // Only cursorNull is meant to be blank.
        EXPECT_EQ(isBlank(cursor), i == cursorNull) << i;
    }
    // Pixel (1, 1) lies beside the arms and stands for the background; (7, 0) is the upper end of
    // the upright arm.
    const QImage cross = cursors.cursor(cursorCross).bitmap().toImage();
    EXPECT_NE(cross.pixelIndex(7, 0), cross.pixelIndex(1, 1));
    EXPECT_EQ(cross.pixelIndex(7, 7), cross.pixelIndex(1, 1));   // the centre stays free
}
