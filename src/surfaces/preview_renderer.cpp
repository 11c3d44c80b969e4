#include "surfaces/preview_renderer.h"

#include "database/database.h"
#include "surfaces/subscreen.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// Drawn at twice the size of the preview, so that scaling down smooths the lines.
constexpr int oversampling = 2;

// The pixel size with the region's proportions that fits the oversampled preview; empty when
// the region has no finite, positive extent.
QSize drawingSizeFor(const C_box &region)
{
    const double w = region.max.x - region.min.x;
    const double h = region.max.y - region.min.y;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return {};
    const QSize most(C_offscreen_preview::previewWidth * oversampling,
                     C_offscreen_preview::previewHeight * oversampling);
    const double fit = std::min(most.width() / w, most.height() / h);
    return {std::clamp(static_cast<int>(std::lround(w * fit)), 1, most.width()),
            std::clamp(static_cast<int>(std::lround(h * fit)), 1, most.height())};
}

std::vector<unsigned char> bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::vector<unsigned char> C_offscreen_preview::renderPreview(const C_box &region)
{
    C_database *database = currentDatabase();
    const QSize size = drawingSizeFor(region);
    if (!database || size.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    // A region too small to be shown at the largest scale has nothing to show.
    if (size.width() / (region.max.x - region.min.x) > C_subscreen::maxScale)
        return {};
    C_subscreen view(nullptr, 0, 0, size.width(), size.height());
    view.setWindow(region, 1);
    view.clear();
    database->redrawRegion(&view, region);
    QImage image = view.backBuffer().scaled(QSize(previewWidth, previewHeight),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDotsPerMeterX(15000);
    image.setDotsPerMeterY(15000);
    return bmpBytes(image);
}

void installOffscreenPreview()
{
    static C_offscreen_preview preview;
    setPreviewRenderer(&preview);
}
