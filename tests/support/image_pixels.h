#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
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

// A PDF page (pdftoppm) or a PostScript page (Ghostscript) rendered in grey at the resolution
// into "<imageBase>.png"; a null image when the renderer failed.
inline QImage renderedPage(const std::string &file, const std::string &imageBase, int dpi)
{
    const std::string dots = std::to_string(dpi);
    const std::string command =
        file.ends_with(".pdf")
            ? "pdftoppm -r " + dots + " -gray -png -singlefile " + file + " " + imageBase
            : "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r" + dots +
                  " -sOutputFile=" + imageBase + ".png " + file;
    if (std::system(command.c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(imageBase + ".png"));
}
