#pragma once

#include "database/drawing_header.h"

// Draws the preview block of a saved drawing: the region of the current drawing is drawn into a
// surface that is never shown, and its image, scaled to fit 420 x 170 pixels, is encoded as a
// BMP file. It needs no canvas, only a running QApplication (the program and its batch modes
// have one); without one it answers no image and the file is written without a preview.
class C_offscreen_preview : public C_preview_renderer
{
public:
    static constexpr int previewWidth = 420;
    static constexpr int previewHeight = 170;

    std::vector<unsigned char> renderPreview(const C_box &region) override;
};

// Makes the off-screen preview the drawing file's preview renderer for the rest of the run.
void installOffscreenPreview();
