/*
 * Changes the elements of the current database's temporary selection list in place, through two
 * system functions entered in the registry by number. Both return 0, even when nothing was
 * selected or changed.
 */
#include "actions/dimension_functions.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "dimension/dimension.h"
#include "foundation/system_function.h"
#include "settings/messages.h"

namespace {

constexpr int messageNothingSelected = 30;

class D_dimension_flags : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        C_tlist_iterator<C_geometric> selected(currentDatabase()->getTmpList());
        // Elements of other types are passed over silently, and an empty selection ends the loop
        // at once without a message.
        while (C_geometric *element = selected.next())
            if (element->type() == CDIMENSION::typeCode)
                element->adoptArrowType();
        return 0;
    }
};

class D_dimension_scale : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int which, const char *) override
    {
        const C_element_list &selection = currentDatabase()->getTmpList();
        if (selection.isEmpty()) {
            C_message(messageNothingSelected).show();
            return 0;
        }
        flashElements(selection);
        C_tlist_iterator<C_geometric> selected(selection);
        // The code goes unchecked to every selected element, with no type test as in
        // D_dimension_flags, so each element's own adoptDimensionScale decides the effect.
        while (C_geometric *element = selected.next())
            element->adoptDimensionScale(which);
        return 0;
    }
};

} // namespace

void registerDimensionFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(78, makeSystemFunction<D_dimension_flags>);
    registry.registerFunction(102, makeSystemFunction<D_dimension_scale>);
}
