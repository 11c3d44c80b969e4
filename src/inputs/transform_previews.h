#pragma once

#include "controller/automaton.h"
#include "devices/display.h"
#include "foundation/geometry.h"

#include <memory>

class C_geometric;

// The previews of the move, copy and rotate commands: what will be moved shown where it would
// go. Up to previewElementLimit elements a copy is transformed and drawn as an outline echo at
// every pointer motion; above it the copy is drawn once into a dragged echo picture that later
// motions only shift and turn, until the view changes. With the element preview switched off in
// the settings, the bounding box is shown instead, with lines that tell its orientation.

inline constexpr int previewElementLimit = 120;

// The box under the matrix: its outline, a line at 5 % of its height above the bottom edge and
// the lines at its thirds, in the echo pen.
void drawBoxPreview(C_display *display, T_drawmode mode, const C_box &box, const C_matrix &m);

class C_transform_preview : public C_asm_feedback
{
public:
    C_transform_preview();
    ~C_transform_preview() override;
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

protected:
    // Where a dragged picture was drawn and where it goes now.
    struct T_drag
    {
        C_point start;
        C_point current;
        double angle = 0.0;
    };

    // The rotations snap the cursor onto the rotated axes about this point; null: no snap.
    virtual const C_point *pivot(C_asm_data *data) const;
    virtual C_matrix matrixFor(C_asm_data *data, C_point cursor) const = 0;
    // The copy to show, null for a box preview, in which case box is the box to show.
    virtual std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const = 0;
    // The copy of a new drag picture is placed; answers the picture's reference point.
    virtual C_point placeForPicture(C_geometric &copy, C_asm_data *data, C_point cursor,
                                    const C_matrix &m) = 0;
    virtual T_drag dragFor(C_asm_data *data, C_point cursor) const = 0;

    C_point reference;

private:
    bool reusePicture(C_asm_data *data, C_point cursor);
    void rebuild(C_asm_data *data, C_point cursor);
    void dropCopy();

    std::unique_ptr<C_geometric> copy;
    int count = 0;
};

// The selection carried by the cursor from point 0 (states giving the target of a move or copy).
class C_move_selection_feedback : public C_transform_preview
{
protected:
    C_matrix matrixFor(C_asm_data *data, C_point cursor) const override;
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
    C_point placeForPicture(C_geometric &copy, C_asm_data *data, C_point cursor,
                            const C_matrix &m) override;
    T_drag dragFor(C_asm_data *data, C_point cursor) const override;
};

// The picked element (the last one picked) carried by the cursor from point 0.
class C_move_picked_feedback : public C_move_selection_feedback
{
protected:
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
};

// The selection at the target (point 0), carried there from the base (point 1) and turned about
// the target towards the cursor.
class C_move_rotate_selection_feedback : public C_transform_preview
{
protected:
    const C_point *pivot(C_asm_data *data) const override;
    C_matrix matrixFor(C_asm_data *data, C_point cursor) const override;
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
    C_point placeForPicture(C_geometric &copy, C_asm_data *data, C_point cursor,
                            const C_matrix &m) override;
    T_drag dragFor(C_asm_data *data, C_point cursor) const override;
};

// The picked element at the target, turned towards the cursor.
class C_move_rotate_picked_feedback : public C_move_rotate_selection_feedback
{
protected:
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
};

// The selection turned about the centre (point 1) from the direction of the start point
// (point 0) to that of the cursor.
class C_rotate_selection_feedback : public C_transform_preview
{
protected:
    const C_point *pivot(C_asm_data *data) const override;
    C_matrix matrixFor(C_asm_data *data, C_point cursor) const override;
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
    C_point placeForPicture(C_geometric &copy, C_asm_data *data, C_point cursor,
                            const C_matrix &m) override;
    T_drag dragFor(C_asm_data *data, C_point cursor) const override;
};

// The picked element turned about the centre towards the cursor.
class C_rotate_picked_feedback : public C_rotate_selection_feedback
{
protected:
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
};

// The group loaded for placing, whose reference point is the drawing origin, carried to the
// cursor. A group of as many element records as the symbol-box limit of the settings, or more,
// shows only its box. A dragged picture holds the group at the lower left corner of the window,
// where the picture has room for all of it.
class C_place_feedback : public C_transform_preview
{
protected:
    C_matrix matrixFor(C_asm_data *data, C_point cursor) const override;
    std::unique_ptr<C_geometric> source(C_asm_data *data, C_box &box) const override;
    C_point placeForPicture(C_geometric &copy, C_asm_data *data, C_point cursor,
                            const C_matrix &m) override;
    T_drag dragFor(C_asm_data *data, C_point cursor) const override;
};

// The group placed at point 0 and turned about it towards the cursor.
class C_rotate_feedback : public C_place_feedback
{
protected:
    const C_point *pivot(C_asm_data *data) const override;
    C_matrix matrixFor(C_asm_data *data, C_point cursor) const override;
    T_drag dragFor(C_asm_data *data, C_point cursor) const override;
};
