#pragma once

#include "devices/display.h"
#include "foundation/geometry.h"

// A display that shows nothing and keeps the box of every stroke drawn on it: the area a
// picture covers on the display it stands in for. Curves and texts are flattened within that
// display's resolution (the devices' default without one), and an outline to fill is stroked, as
// on a device that only strokes.
class C_drawn_extent : public C_display
{
public:
    explicit C_drawn_extent(C_display *like)
        : step(like ? like->resolution() : C_display::resolution())
    {
    }

    // The box of the strokes drawn so far; empty when none was.
    const C_box &getExtent() const { return extent; }

    double resolution() override { return step; }
    void moveTo(const C_point &p) override { take(p); }
    void lineTo(const C_point &p) override { take(p); }

private:
    void take(const C_point &p) { extent.extend(C_box(p, p)); }

    double step;
    C_box extent{'i'};
};
