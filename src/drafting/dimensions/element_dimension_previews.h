#pragma once

#include "drafting/dimensions/dimension_previews.h"

// The rubber bands of the dimension commands beyond the linear family, on the pattern of the
// linear ones: the kept dimension is filled again from the style, the collected input and the
// cursor at every move. The elements are read from the first listed.

// Three-point commands, after the first point: the line to the cursor, held horizontal or
// vertical by the style.
class C_second_point_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The dimension of the picked element with its line through the cursor (a diameter's line
// through the measured points while diameters are drawn inside).
class C_element_dimension_line_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The dimension of the picked element with its text at the cursor.
class C_element_dimension_text_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The angle between the two picked lines with its arc through the cursor; the legs follow the
// cursor into its sector and over a half turn.
class C_angle_dimension_line_feedback : public C_line_angle_dim_feedback
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The same angle on the side of the arc's position, with its text at the cursor.
class C_angle_dimension_text_feedback : public C_line_angle_dim_feedback
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// Three-point dimensions: with the third point at the cursor, then with the text at the cursor.
class C_three_point_linear_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};
class C_three_point_linear_text_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};
class C_three_point_angle_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};
class C_three_point_angle_text_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The driving angle at vertex point 2 from point 1 to point 0, the smaller way round, with its
// arc through the cursor.
class C_driving_angle_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};

// The coordinates of point 0 with their text at the cursor.
class C_coordinate_dimension_feedback : public C_dimension_preview
{
protected:
    void show(C_asm_data *data, C_point cursor) override;
};
