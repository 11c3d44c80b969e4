#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"

#include <memory>

class C_geometric;

// The previews of the strand commands: the piece the next point would give, with the cursor as
// that point, built by the profile object (profile.h) as a preview (no tags, and no
// message for a profile known invalid) and drawn in the echo mode. The preview owns the piece it
// drew last, which never enters the drawing; each move replaces it. Point 0 is the latest
// stacked point, point 1 the one before.
//
// This class is the preview of command 174: the straight piece from point 0 to the cursor
// snapped to the angle steps.
class C_profile_feedback : public C_asm_feedback
{
public:
    C_profile_feedback();
    ~C_profile_feedback() override;
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    // The piece last drawn; null before the first preview or when none could be built.
    const C_geometric *getPreview() const { return preview.get(); }

protected:
    virtual std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor);

private:
    std::unique_ptr<C_geometric> preview;
};

// 176, state 1: the straight piece toward the snapped cursor, a bend radius short of it.
class C_profile_radius_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 230 and 231, state 1: the straight piece to the cursor, square to the axes of a rotated
// coordinate system.
class C_profile_ortho_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 175, state 2: the corner bend at point 1 from point 0 toward the cursor.
class C_profile_bend_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 172 and 176, state 2: the bend leaving point 0 tangent to the direction from point 1.
class C_profile_tangent_bend_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 233, state 2: the circular bend leaving point 1 tangent to the direction from point 0.
class C_profile_arc_bend_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 232, state 2: the corner bend at point 1 from point 0 toward the cursor.
class C_profile_chain_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};

// 230, state 2: the bend at the corner point 0 from point 1 toward the cursor, with the straight
// piece from point 1 up to where the bend starts, in one group (drawn even when empty).
class C_profile_chain_group_feedback : public C_profile_feedback
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) override;
};
