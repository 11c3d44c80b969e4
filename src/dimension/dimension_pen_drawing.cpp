#include "dimension/dimension.h"

// The pen drawing is the screen drawing with a pass: every piece asks whether its pen belongs to
// the pass (drawsPen), and the few places where a plot differs from the screen ask whether a pen
// drawing runs (isPenDrawing).
void CDIMENSION::drawPen(C_display *display, T_drawmode mode, int pass)
{
    const int previous = penPass;
    penPass = pass < 0 ? 0 : pass;
    draw(display, mode);
    penPass = previous;
}

void CDIMENSION::drawPenArrow(C_display *display, T_drawmode mode, C_point tip, double angle,
                              int pass)
{
    if (pass == 0 || pass == 1)
        drawArrow(display, mode, tip, angle);
}

void CDIMENSION::drawPenAngleLine(C_display *display, T_drawmode mode, double size, int pass)
{
    if (pass == 0 || pass == 1)
        drawAngleLine(display, mode, size);
}

void CDIMENSION::drawPenKind8Lines(C_display *display, T_drawmode mode, double size, int pass)
{
    if (pass == 0 || pass == 1)
        drawKind8Lines(display, mode, size);
}

void CDIMENSION::drawPenKind16Lines(C_display *display, T_drawmode mode, double size, int pass)
{
    if (pass == 0 || pass == 1)
        drawKind16Lines(display, mode, size);
}
