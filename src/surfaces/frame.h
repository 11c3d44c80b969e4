#pragma once

#include <QFrame>

// The base of the program's own frame widgets. A frame is built without a parent and without
// window flags, so each subclass places and parents itself once it knows where it belongs; on
// its own it is a top-level frame with the default frame style.
class C_frame : public QFrame
{
public:
    C_frame();
    ~C_frame() override;
};
