#include "drafting/selection_delete/selection_list_functions.h"

#include "drafting/selection_delete/delete_steps.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "devices/display.h"
#include "foundation/system_function.h"
#include "settings/messages.h"

namespace {

constexpr int messageSelectionBlinks = 33;
// The prompt after emptying the selection has a text of its own: 34 is the answer of a function
// that is no longer there.
constexpr int messageSelectionCleared = 1472;
constexpr int messageDeleteSelection = 54;
constexpr int messageDeleteSelectedTexts = 1188;
constexpr int messageDeleteSelectedAreas = 1247;
constexpr int messageDeleteSelectedDimensions = 1204;
constexpr int messageDimensionsToRoot = 1310;

class D_blink_selection : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        C_message(messageSelectionBlinks).showPrompt();
        currentDatabase()->blinkTmpList();
        return 0;
    }
};

class D_clear_selection : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        C_message(messageSelectionCleared).showPrompt();
        currentDatabase()->clearTmpList();
        return 0;
    }
};

class D_delete_selection : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        currentDatabase()->blinkTmpList();
        if (C_message(messageDeleteSelection).askYesNo())
            eraseSelection();
        return 0;
    }
};

// The selection blinks and, once the question is answered yes, the operation runs on it.
template <int question, void (*operation)(C_database &)>
class D_after_question : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        C_database *database = currentDatabase();
        database->blinkTmpList();
        if (C_message(question).askYesNo())
            operation(*database);
        return 0;
    }
};

// The selected elements of one kind on editable layers are deleted; the rest of the selection
// stays selected.
template <void (C_database::*eraseListed)(C_display *)> void eraseSelected(C_database &database)
{
    (database.*eraseListed)(mainDisplay());
}

void moveSelectionToRoot(C_database &database)
{
    database.moveTmpListToRoot();
}

// Each function a class of its own name, so that the table of functions names what it holds.
class D_delete_selected_texts
    : public D_after_question<messageDeleteSelectedTexts,
                              eraseSelected<&C_database::eraseTmpListTexts>>
{
    using D_after_question::D_after_question;
};

class D_delete_selected_areas
    : public D_after_question<messageDeleteSelectedAreas,
                              eraseSelected<&C_database::eraseTmpListPlanes>>
{
    using D_after_question::D_after_question;
};

class D_delete_selected_dimensions
    : public D_after_question<messageDeleteSelectedDimensions,
                              eraseSelected<&C_database::eraseTmpListDimensions>>
{
    using D_after_question::D_after_question;
};

class D_dimensions_to_root : public D_after_question<messageDimensionsToRoot, moveSelectionToRoot>
{
    using D_after_question::D_after_question;
};

} // namespace

void registerSelectionListFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(30, makeSystemFunction<D_blink_selection>);
    registry.registerFunction(31, makeSystemFunction<D_clear_selection>);
    registry.registerFunction(32, makeSystemFunction<D_delete_selection>);
    registry.registerFunction(128, makeSystemFunction<D_delete_selected_texts>);
    registry.registerFunction(129, makeSystemFunction<D_delete_selected_dimensions>);
    registry.registerFunction(133, makeSystemFunction<D_delete_selected_areas>);
    registry.registerFunction(137, makeSystemFunction<D_dimensions_to_root>);
}
