#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"

#include <memory>

class C_geometric;

// The previews of the numbered marks: the mark a click would make, with the running numbers as
// they stand at each move, drawn in the echo mode. The preview owns the mark it drew last, which
// never enters the drawing; each move replaces it.
class C_mark_preview : public C_asm_feedback
{
public:
    C_mark_preview();
    ~C_mark_preview() override;
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    // The mark last drawn; null before the first preview.
    const C_geometric *getMark() const { return mark.get(); }

protected:
    // The mark for the cursor; the collected points are those of the command's state.
    virtual std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) const = 0;

private:
    std::unique_ptr<C_geometric> mark;
};

// A coordinate-table point at point 0 with its label at the cursor, numbered with the next point
// number and the current table number.
class C_coord_table_point_feedback : public C_mark_preview
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) const override;
};

// A coordinate point at the cursor, numbered with the current table number.
class C_coord_point_feedback : public C_mark_preview
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) const override;
};

// A balloon with the next position number, its leader from point 0 to the cursor, in a circle as
// the settings say, naming no element.
class C_posnum_feedback : public C_mark_preview
{
protected:
    std::unique_ptr<C_geometric> build(C_asm_data *data, C_point cursor) const override;
};
