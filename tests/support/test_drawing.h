#pragma once

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/element_classes.h"
#include "support/drawing_files.h"
#include "support/temp_installation.h"

#include <initializer_list>
#include <memory>
#include <string>

// A new group of the elements, linked in the order given, oldest first.
inline C_group *groupOfMembers(std::initializer_list<C_geometric *> members)
{
    C_element_list list;
    for (C_geometric *member : members)
        list.append(member);
    auto *group = new C_group(list);
    list.clear();
    return group;
}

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

    // Saves the drawing to the first path, opens that file as a new drawing and saves it to the
    // second path; the first element of the drawing read back, null when a step failed or the
    // second save wrote other bytes than the first (dates aside).
    C_geometric *reopened(const std::string &first, const std::string &second)
    {
        if (saveDrawing(first.c_str(), T_output_mode::drawing, 0, 0) != 0)
            return nullptr;
        newDrawing();
        if (loadDrawing(first.c_str(), nullptr) != 0 ||
            saveDrawing(second.c_str(), T_output_mode::drawing, 0, 0) != 0 ||
            withoutDates(fileText(second)) != withoutDates(fileText(first)))
            return nullptr;
        return C_group_iterator(database->getRootGroup()).next();
    }

    std::unique_ptr<C_database> database;
};

// A test in a fresh installation with an empty current drawing.
class TempDrawingTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        newDrawing();
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }
};
