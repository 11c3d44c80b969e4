/*
 * Deletes a picked hatch or changes its fill colour. Both steps take the hatch out of the element
 * list before they check it, so a refused hatch has left the list too. The colour step gets its
 * new index from steppedColour and redraws the hatch with it.
 */
#include "inputs/hatch_steps.h"

#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "annotation/hatch.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "devices/key_codes.h"
#include "devices/plot_colours.h"
#include "settings/messages.h"

namespace {

constexpr int messageLayerLocked = 23;
constexpr short resultNoColourArea = 723;

} // namespace

int steppedColour(int c, int n, int inputCode)
{
    // An empty table has no colour to step to; without this test colour 0 would step back to -1.
    if (n <= 0)
        return c;
    // With n = 8, colour 5 goes to 4 and colour 0 wraps to 7; forward, 7 wraps to 0.
    if (inputCode == inputCodeElement || inputCode == inputCodeGridPoint)
        return c - 1 < 0 ? n - 1 : c - 1;
    if (inputCode == inputCodeNearestPoint)
        return c + 1 >= n ? 0 : c + 1;
    return c;
}

short A_delete_hatch::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *hatch = data->takeElement();
    if (!isElement(hatch))
        return 0;
    C_database *database = currentDatabase();
    // Done before the layer test, so a hatch on a locked layer still leaves the selection while it
    // stays in the drawing.
    database->removeOneFromTmpList(hatch);
    if (!hatch->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return 0;
    }
    eraseFromCanvas(hatch);
    database->erase(hatch);
    return 0;
}

short A_cycle_hatch_colour::DoIt(C_asm_data *data, C_point, int inputCode)
{
    auto *hatch = dynamic_cast<C_hatch *>(data->takeElement());
    if (!hatch || !hatch->isColourArea())
        return resultNoColourArea;
    const int n = static_cast<int>(plotColours().fillColours.size());
    const int colour = steppedColour(hatch->getAreaColor(), n, inputCode);
    // Erased while it still has the old colour, and drawn again once the new one is set.
    eraseFromCanvas(hatch);
    hatch->clearBoundary();
    hatch->setAreaColor(colour);
    drawOnCanvas(hatch);
    return 0;
}
