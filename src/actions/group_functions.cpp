/*
 * Hatches or fills the current selection. The handled codes of D_group_hierarchy differ only in
 * the parameters and the fill flag they pass to hatchSelection, which builds the boundary from the
 * database's temporary list, makes the hatch, empties the list and draws the result. The
 * parameters are changed on local copies, so the settings keep their own style.
 */
#include "actions/group_functions.h"

#include "inputs/new_elements.h"
#include "annotation/hatch.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "foundation/system_function.h"
#include "settings/settings.h"

#include <numbers>

namespace {

constexpr int answerUnknownCode = 49;
constexpr uint8_t solidLines = 0;
constexpr uint8_t brokenLines = 3;

// The hatch's own boundary elements, last selected first.
void buildBoundary(C_database &database, C_element_list &boundary)
{
    // An element with the display flag set enters as a copy with the flag cleared, so the selected
    // one keeps its flag; an element without it enters as itself.
    for (C_geometric *element : elementsOf(database.getTmpList())) {
        if (element->hasDisplayFlag()) {
            C_geometric *copy = element->copy();
            copy->setDisplayFlag(false);
            boundary.insert(copy);
        } else {
            boundary.insert(element);
        }
    }
}

C_hatch_params solidHatchAt(double angle)
{
    C_hatch_params params = settings().getHatchParams();
    params.flag1 = solidLines;
    params.angle = angle;
    return params;
}

class D_group_hierarchy : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        switch (code) {
        case 4: {
            C_hatch_params params = settings().getHatchParams();
            if (params.flag1 == brokenLines)
                params.flag1 = solidLines;
            hatchSelection(params, false);
            return 0;
        }
        case 5:
            hatchSelection(solidHatchAt(std::numbers::pi / 4), false);
            return 0;
        case 6:
            hatchSelection(solidHatchAt(3 * std::numbers::pi / 4), false);
            return 0;
        case 18: {
            C_hatch_params params = settings().getHatchParams();
            params.fillColour = static_cast<uint8_t>(settings().getFillColor());
            hatchSelection(params, true);
            return 0;
        }
        default:
            return answerUnknownCode;
        }
    }
};

} // namespace

void hatchSelection(const C_hatch_params &params, bool fill)
{
    // The database is tested before its list is asked. With an empty selection no hatch is made,
    // and execute still answers 0.
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty())
        return;
    C_element_list boundary;
    buildBoundary(*database, boundary);
    auto *hatch = new C_hatch(params, boundary, fill);
    boundary.clear();
    // The list may be emptied only after buildBoundary has read the selected elements from it.
    database->clearTmpList();
    database->add(hatch);
    hatch->relink();
    drawOnCanvas(hatch);
}

void registerGroupFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(4, makeSystemFunction<D_group_hierarchy>);
}
