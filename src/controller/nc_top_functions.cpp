/*
 * Lets the user draw, shorten, annotate, write out and restart the one path that nctopList()
 * holds. Typed values go from askValue through addText, which offers them to the list as text
 * pieces. Undo and the start of a new path share takeAwayNewest, so canvas and end point follow
 * the list in both cases. D_nc_top gets no number in the registration below.
 */
#include "controller/nc_top_functions.h"

#include "controller/system_function_registry.h"
#include "devices/display.h"
#include "devices/nctop_list.h"
#include "platform/folders.h"
#include "settings/messages.h"

#include <memory>

namespace {

constexpr int messageRefused = 573;
constexpr int messageText = 585;
constexpr int messageDrillDiameter = 586;
constexpr int messageDrillDepth = 587;
constexpr int messageZDepth = 588;
constexpr int messageStartAnew = 589;
constexpr int messageFileName = 590;
constexpr int messageNameWithFolder = 596;

// The answer to the question, the suggestion kept for an empty answer; false when cancelled.
bool askValue(int message, C_string &value)
{
    // Only the answer 2 counts as cancelled; after any other the caller goes on with what value
    // then holds.
    return C_message(message).inputText(value) != 2;
}

// A comment line of the path; message 573 when the path refuses it.
void addText(const C_string &text)
{
    // A refusal is shown but not returned, so the calling functions answer 0 either way.
    std::unique_ptr<C_nctop_geometric> piece = std::make_unique<C_nctop_text>(text);
    if (!nctopList().insert(piece))
        C_message(messageRefused).show();
}

void takeAwayNewest()
{
    // The piece leaves the list but lives until this function returns, because the erasing and the
    // end point still need it.
    std::unique_ptr<C_nctop_geometric> newest = nctopList().takeFirst();
    if (!newest)
        return;
    eraseNctopPiece(*newest, mainDisplay());
    // The next piece must join where the removed one began: with (0,0) to (10,0) to (10,5),
    // removing the second piece sets the end point to (10,0).
    nctopList().setEndPoint(newest->firstPoint());
}

C_string askFileName()
{
    for (;;) {
        // Set inside the loop, so a refused name such as "a/b" is not suggested again.
        C_string name = defaultNctopName;
        if (!askValue(messageFileName, name))
            return defaultNctopName;
        if (isPlainFileName(name))
            return name;
        C_message(messageNameWithFolder).show();
    }
}

} // namespace

int D_nc_top_draw::execute(int, const char *)
{
    nctopList().drawAll(mainDisplay());
    return 0;
}

int D_nc_top_undo::execute(int, const char *)
{
    takeAwayNewest();
    return 0;
}

int D_nc_top_write::execute(int, const char *)
{
    nctopList().write(mainDisplay());
    return 0;
}

int D_nc_top_text::execute(int, const char *)
{
    C_string text = "";
    if (askValue(messageText, text))
        addText(text);
    return 0;
}

int D_drilling_data::execute(int, const char *)
{
    C_string diameter = "0";
    C_string depth = "0";
    // A cancelled diameter skips the depth question, and nothing is added.
    if (askValue(messageDrillDiameter, diameter) && askValue(messageDrillDepth, depth))
        addText(C_string("Bohrungsdurchmesser ") + diameter + " Bohrungstiefe " + depth);
    return 0;
}

int D_z_depth::execute(int, const char *)
{
    C_string depth = "";
    if (askValue(messageZDepth, depth))
        addText(C_string("Z-Tiefe ") + depth);
    return 0;
}

int D_nc_top::execute(int, const char *)
{
    C_nctop_list &path = nctopList();
    if (!path.isEmpty() && !C_message(messageStartAnew).askYesNo())
        return 0;
    // Pieces go one at a time, newest first, so that each is also erased from the canvas.
    while (!path.isEmpty())
        takeAwayNewest();
    const C_string name = askFileName();
    const C_string folder = nctopFolder();
    // On failure the old pieces are already gone and the path's file name stays as it was.
    if (!makeFolder(folder))
        return 1;
    path.setFileName(folder + "/" + name);
    return 0;
}

void registerNcTopFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(72, makeSystemFunction<D_nc_top_draw>);
    registry.registerFunction(73, makeSystemFunction<D_nc_top_undo>);
    registry.registerFunction(74, makeSystemFunction<D_nc_top_write>);
    registry.registerFunction(75, makeSystemFunction<D_nc_top_text>);
    registry.registerFunction(76, makeSystemFunction<D_drilling_data>);
    registry.registerFunction(77, makeSystemFunction<D_z_depth>);
}
