#pragma once

#include "devices/surface_state.h"
#include "support/recording_receiver.h"
#include "support/temp_installation.h"
#include "surfaces/subscreen.h"
#include "surfaces/surface_host.h"

#include <QImage>

#include <memory>

// A fresh installation (with the shared surface state at its start values), the default surface
// host and a 200 x 100 surface showing (0, 0) to (200, 100): one world unit is one pixel and pixel
// (x, y) shows the world point (x, 100 - y).
class ScreenTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setSurfaceHost(nullptr);
        surface = std::make_unique<C_subscreen>(&receiver, 0, 0, 200, 100);
        surface->setWindow(C_box(0, 0, 200, 100), 1);
        surface->clear();
    }
    void TearDown() override
    {
        surface.reset();
        TempInstallation::TearDown();
    }

    const C_screen_colours &colours() const { return surfaceHost().colours(); }
    QColor background() const { return colours().background; }

    static int countPixels(const QImage &image, const QColor &colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
    // Pixels that are not the colour.
    static int countOthers(const QImage &image, const QColor &colour)
    {
        return image.width() * image.height() - countPixels(image, colour);
    }

    C_recording_receiver receiver;
    std::unique_ptr<C_subscreen> surface;
};
