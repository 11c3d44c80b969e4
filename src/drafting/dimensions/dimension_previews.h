#pragma once

#include "controller/automaton.h"
#include "dimension/dimension.h"
#include "foundation/geometry.h"

// The rubber bands of the dimensioning commands: the dimension that would result follows the
// cursor. Each preview keeps a dimension of its own, fills it from the dimension style, the
// collected points (point 0 the latest) and the cursor on every move, and draws it in the echo
// mode; the previews that show a value also draw the outline of its text. The common pattern of
// the drawing feedbacks (inputs/feedbacks.h) holds.
class C_dimension_preview : public C_asm_feedback
{
public:
    C_dimension_preview() = default;
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

protected:
    // A preview of the kind (1 an angle), whatever kind the style has.
    explicit C_dimension_preview(uint8_t kind);
    // Fills the preview dimension and draws it.
    virtual void show(C_asm_data *data, C_point cursor) = 0;
    // A linear dimension from a to b in the style's direction, its line through t.
    void takeLinear(C_point a, C_point b, C_point t);
    // The value text measured afresh (an angle in the angle unit); answers half its width.
    double takeValueText();
    // The outline of a text of half width w whose baseline middle is at origin, along angle.
    void drawTextBox(C_point origin, double angle, double w);
    // The text box along the dimension line, turned to read upright where a dimension in a fixed
    // direction runs leftwards.
    void drawUprightTextBox(double w);

    CDIMENSION preview;
};

// A linear dimension between point 0 and the cursor, its line through the cursor.
class C_dim_preview_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// A linear dimension between points 1 and 0, its line through the cursor.
class C_dim_two_point_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The single linear dimension as its last state shows it: points 1 and 0 measured, the line and
// the text at the cursor (the text centred with the centred-text switch). A horizontal, vertical or aligned dimension whose line runs leftwards turns its text
// box to read upright.
class C_linear_dim_text_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The next dimension of a chain with its text: it continues the chain's first dimension from
// its end nearer to point 1, or else runs from point 2 to point 1; its line through point 0. A
// text too wide for its dimension stands at the cursor, away from the line, with a leader.
class C_dim_chain_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;

private:
    // The start of the new dimension: the continued dimension's nearer end, or point 2.
    C_point chainStart(C_asm_data *data);
};

class CARC;

// The angle between the two picked lines about their vertex on the cursor's side, its arc
// through the cursor.
class C_line_angle_dim_feedback : public C_dimension_preview
{
public:
    C_line_angle_dim_feedback() : C_dimension_preview(1) {}

protected:
    void show(C_asm_data *data, C_point cursor) override;
    // The vertex of the first two listed lines on the reference's side, and the legs ordered
    // about it; false when they are no two lines that meet.
    bool takeVertex(C_asm_data *data, C_point reference);
    // The arc through the cursor with the value's text at the cursor and its text box.
    void showAngleText(C_point cursor);
};

// The angle of the last state with its text at the cursor: the opening of a picked arc or
// fillet, else the angle between the picked lines on the side of point 0.
class C_line_angle_dim_text_feedback : public C_line_angle_dim_feedback
{
protected:
    void show(C_asm_data *data, C_point cursor) override;

private:
    // The arc a picked arc (listed twice) or fillet gives; null for lines.
    static CARC *measuredArc(C_asm_data *data);
};
