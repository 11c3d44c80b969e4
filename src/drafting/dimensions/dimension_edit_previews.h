#pragma once

#include "controller/automaton.h"
#include "inputs/kept_element.h"

#include <memory>

class CDIMENSION;

// The previews of the commands that move a picked dimension's text or line: a copy of the
// dimension (the first element of the input), on the writing layer and never part of the
// drawing, follows the cursor in the echo drawing mode. The preview owns its copy and makes it
// again when another dimension is picked; a command left between the pick and the point leaves
// nothing behind.
class C_moved_dimension_feedback : public C_asm_feedback
{
public:
    C_moved_dimension_feedback();
    ~C_moved_dimension_feedback() override;
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    // The copy last drawn; null before the first preview.
    const CDIMENSION *getCopy() const { return copy.get(); }

protected:
    // Moves the copy's text or line to the cursor.
    virtual void follow(CDIMENSION &copy, C_point cursor) = 0;

private:
    C_kept_element source;
    std::unique_ptr<CDIMENSION> copy;
};

// The copy's text at the cursor.
class C_moved_text_feedback : public C_moved_dimension_feedback
{
protected:
    void follow(CDIMENSION &copy, C_point cursor) override;
};

// The copy's dimension line through the cursor.
class C_moved_line_feedback : public C_moved_dimension_feedback
{
protected:
    void follow(CDIMENSION &copy, C_point cursor) override;
};
