#pragma once

#include "inputs/kept_element.h"
#include "controller/automaton.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

// The element being trimmed as it would look with its end nearer the pick point (point 0) moved
// to the cursor: the same operation as the trim itself, on a copy of the element's geometry. Lines,
// arcs, ellipses, texts and the circle and ellipse with centre lines are previewed; any other
// element shows nothing and leaves an earlier preview standing.
//
// The first step of the trim took the element off the screen. When the preview lets it go (for
// another element, or at the end of the command) it draws it again, unless the trim marked it
// as trimmed and drew it itself (then the mark is taken off) or it has left the drawing.
class C_trim_feedback : public C_asm_feedback
{
public:
    C_trim_feedback() = default;
    ~C_trim_feedback() override;
    C_trim_feedback(const C_trim_feedback &) = delete;
    C_trim_feedback &operator=(const C_trim_feedback &) = delete;

    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    // The last previewed geometry of each kind.
    const C_line_geometry &getLine() const { return line; }
    const C_arc_geometry &getArc() const { return arc; }
    const C_ellipse_geometry &getEllipse() const { return ellipse; }
    const C_text_params &getTextParams() const { return text; }

private:
    void keep(C_geometric *element);
    void release();

    C_kept_element picked;
    C_line_geometry line;
    C_arc_geometry arc;
    C_ellipse_geometry ellipse;
    C_text_params text;
};
