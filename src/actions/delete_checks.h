#pragma once

#include "actions/input_checks.h"

// The pick check of the delete command: a drawable element (curves, texts, splines, point
// markers, construction lines, groups taken whole) that lies on an editable layer, else message
// 23 and refused; its scale becomes the drawing scale.
class C_pick_drawable : public C_pick_check
{
public:
    C_pick_drawable();

protected:
    bool takes(C_geometric *element) override;
};
