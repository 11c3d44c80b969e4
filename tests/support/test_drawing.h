#pragma once

#include "database/database.h"
#include "elements/element_classes.h"

#include <memory>

// The element store of a test's drawing, kept current. A fixture derives from it beside its
// installation and closes it in TearDown, before the installation goes.
class C_test_drawing
{
public:
    ~C_test_drawing() { closeDrawing(); }

    // A fresh, empty store, as after the new-drawing command. The element classes are known to
    // it as they are to the program, so its files can be read back.
    void newDrawing()
    {
        registerGeometricElements();
        setCurrentDatabase(nullptr);
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }
    void closeDrawing()
    {
        setCurrentDatabase(nullptr);
        database.reset();
    }

    std::unique_ptr<C_database> database;
};
