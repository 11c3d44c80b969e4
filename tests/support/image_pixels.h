#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <filesystem>
#include <string>

// How many pixels of the image are not the colour.
inline int pixelsOtherThan(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) != colour;
    return n;
}

// The box of the pixels darker than the grey level (0 black to 255 white); empty when none is.
inline QRect darkPixelBox(const QImage &image, int greyLevel = 128)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < greyLevel)
                box |= QRect(x, y, 1, 1);
    return box;
}

// How many pixels of two pictures of one size differ by more than an eighth of the grey scale:
// a stroke that falls on a pixel boundary in one of them shades its neighbours otherwise.
inline int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 32;
    return n;
}

// How many pixels of the picture differ from its golden picture, -1 when that is missing or of
// another size. To renew golden pictures after a wanted change of the drawing, run their tests
// with TOLVIX_RENEW_PICTURES=1 (scripts/renew_pictures does): the picture drawn is first written
// over the golden file, to be looked at before it is committed.
inline int differenceFromGolden(const QImage &picture, const std::filesystem::path &golden)
{
    const QString file = QString::fromStdString(golden.string());
    if (std::getenv("TOLVIX_RENEW_PICTURES"))
        picture.save(file);
    const QImage stored(file);
    if (stored.isNull() || stored.size() != picture.size())
        return -1;
    return differingPixels(stored, picture);
}

// How many pixels of two pictures of one size differ at all: a red stroke left on a grey
// background is as dark as the background.
inline int unequalPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// A PDF page (pdftoppm) or a PostScript page (Ghostscript) rendered in grey at the resolution
// into "<imageBase>.png", a PDF page in colour when asked; a null image when the renderer
// failed.
inline QImage renderedPage(const std::string &file, const std::string &imageBase, int dpi,
                           bool inColour = false)
{
    const std::string dots = std::to_string(dpi);
    const std::string command =
        file.ends_with(".pdf")
            ? "pdftoppm -r " + dots + (inColour ? "" : " -gray") + " -png -singlefile " + file +
                  " " + imageBase
            : "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" + dots +
                  " -sOutputFile=" + imageBase + ".png " + file;
    if (std::system(command.c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(imageBase + ".png"));
}
