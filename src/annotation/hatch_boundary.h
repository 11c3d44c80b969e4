#pragma once

#include "database/group.h"

// The base of both hatch kinds: a group whose members bound an area that the hatch fills with
// what it makes itself (lines, filled areas or pattern pieces). Every operation that moves or
// reshapes the boundary is done by the members and then throws the filling away; the next use
// makes it anew.
class C_hatch_boundary : public C_group
{
public:
    using C_group::C_group;
    C_hatch_boundary(const C_hatch_boundary &source) : C_group(source) {}

    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    void multiplyScale(double factor) override;
    void rescale1(C_point p, double scale) override;
    void rescale2(C_point p, double scale) override;
    void rescale3(C_point p, double factor) override;
    void rescaleRounded() override;
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

protected:
    virtual void forgetFilling() = 0;
};
