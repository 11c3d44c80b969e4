/*
 * Runs the group's geometry changes in one fixed order: noteChange while the members still have
 * their old geometry, then the C_group operation, then forgetFilling, which the derived hatch
 * implements for what it generated.
 */
#include "annotation/hatch_boundary.h"

void C_hatch_boundary::transform(C_matrix m)
{
    noteChange();
    // The call must be qualified: a plain transform(m) would dispatch back to the override and
    // recurse without end.
    C_group::transform(m);
    forgetFilling();
}

void C_hatch_boundary::transform2(C_matrix m, double scale)
{
    noteChange();
    C_group::transform2(m, scale);
    forgetFilling();
}

void C_hatch_boundary::multiplyScale(double factor)
{
    noteChange();
    C_group::multiplyScale(factor);
    forgetFilling();
}

void C_hatch_boundary::rescale1(C_point p, double scale)
{
    noteChange();
    C_group::rescale1(p, scale);
    forgetFilling();
}

void C_hatch_boundary::rescale2(C_point p, double scale)
{
    noteChange();
    C_group::rescale2(p, scale);
    forgetFilling();
}

void C_hatch_boundary::rescale3(C_point p, double factor)
{
    noteChange();
    C_group::rescale3(p, factor);
    forgetFilling();
}

void C_hatch_boundary::rescaleRounded()
{
    noteChange();
    C_group::rescaleRounded();
    forgetFilling();
}

void C_hatch_boundary::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    C_group::stretchInWindow(window, displacement);
    // Unconditional, so the filling goes even when the window catches no member.
    forgetFilling();
}

void C_hatch_boundary::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    C_group::movePoint(polygon, displacement);
    // Must follow the move, so that nothing made from the old points outlives it.
    forgetFilling();
}
