/*
 * Turns the integer code of a system function into work on the hot group, the selection, the
 * reports or the hatches. The function object tests the code against a table first: codes found
 * there need a current drawing and go to runGroupCode, the others go to runReportOrHatchCode,
 * whose false becomes the answer 49. The hatch codes adjust a local copy of the settings'
 * parameters and pass it on with the selection.
 */
#include "drafting/groups_clipboard/group_functions.h"

#include "drafting/groups_clipboard/group_reports.h"
#include "inputs/pattern_fill.h"
#include "annotation/hatch.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/group.h"
#include "foundation/format_ring.h"
#include "foundation/system_function.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <iterator>
#include <numbers>

namespace {

constexpr int answerUnknownCode = 49;
constexpr uint8_t solidLines = 0;
constexpr uint8_t brokenLines = 3;
constexpr int messageHotGroup = 798;

// Line type and angle (in radians) are replaced in a copy; every other parameter stays as the
// settings give it.
C_hatch_params solidHatchAt(double angle)
{
    C_hatch_params params = settings().getHatchParams();
    params.flag1 = solidLines;
    params.angle = angle;
    return params;
}

// Code 2: the groups among the hot group's members flash.
void flashHotGroupMembers(C_database &database)
{
    if (C_display *display = mainDisplay())
        database.getHotGroup()->flashSubgroups(display);
}

// Code 10: the hot group flashes and its name is shown.
void showHotGroup(C_database &database)
{
    C_group *hot = database.getHotGroup();
    // Without a main display the flash is skipped, but the name is still shown.
    if (C_display *display = mainDisplay())
        hot->flash(display);
    C_text_message(ringSprintf("%s \"%s\"", C_message(messageHotGroup).getText(),
                               hot->getNameText()))
        .show();
}

// Must match the cases of runGroupCode: a code missing here never reaches its case there, and one
// listed without a case would do nothing yet answer 0.
constexpr int groupCodes[] = {0, 1, 2, 3, 7, 10};

bool isGroupCode(int code)
{
    return std::find(std::begin(groupCodes), std::end(groupCodes), code) != std::end(groupCodes);
}

// The codes that work on the group structure of the drawing.
void runGroupCode(int code, C_database &database)
{
    switch (code) {
    case 0:
        database.resetHotGroup();
        break;
    case 1:
        database.blinkTmpList();
        database.groupTmpList();
        break;
    case 2:
        flashHotGroupMembers(database);
        break;
    case 3:
        database.hotGroupUp();
        break;
    case 7:
        database.blinkTmpList();
        database.makeGroupFromTmpList();
        break;
    case 10:
        showHotGroup(database);
        break;
    }
}

// The codes of the reports and the hatches; false for any other code.
bool runReportOrHatchCode(int code)
{
    switch (code) {
    case 4: {
        C_hatch_params params = settings().getHatchParams();
        // Line type 3 becomes 0; any other type passes unchanged, so 1 stays 1.
        if (params.flag1 == brokenLines)
            params.flag1 = solidLines;
        hatchSelection(params, false);
        return true;
    }
    case 5:
        hatchSelection(solidHatchAt(std::numbers::pi / 4), false);
        return true;
    case 6:
        hatchSelection(solidHatchAt(3 * std::numbers::pi / 4), false);
        return true;
    case 8:
        writeGroupHierarchy();
        return true;
    case 9:
        writeQuantityList();
        return true;
    case 11:
        writePdmHierarchy();
        return true;
    case 12:
    // Returning true makes these codes answer 0; in the default branch they would answer 49.
    case 13:
        return true;
    case 14:
        convertQuantityList();
        return true;
    case 18: {
        C_hatch_params params = settings().getHatchParams();
        // The cast keeps the low eight bits: 7 stays 7, 256 would become 0.
        params.fillColour = static_cast<uint8_t>(settings().getFillColor());
        hatchSelection(params, true);
        return true;
    }
    default:
        return false;
    }
}

class D_group_hierarchy : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        if (isGroupCode(code)) {
            // A group code without a current drawing does nothing and still answers 0, as 49 is
            // kept for unknown codes.
            if (C_database *database = currentDatabase())
                runGroupCode(code, *database);
            return 0;
        }
        return runReportOrHatchCode(code) ? 0 : answerUnknownCode;
    }
};

} // namespace

void registerGroupFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(4, makeSystemFunction<D_group_hierarchy>);
}
