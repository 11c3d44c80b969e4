/*
 * Turns picks into pieces of the current blank and starts the blank's commands and its
 * development. The system function creates or gives up the blank, and the steps fetch it anew at
 * each call, so they hold no state of their own. Pieces gather in an area list, a chain list and a
 * cut list; a finished tray cut moves from the chain into the cuts. The end marker closes a chain
 * or the cuts, and for a blank set to run at the end it also sets off the development.
 */
#include "modules/sheet_metal/sheet_metal_steps.h"

#include "inputs/contour_search.h"
#include "modules/sheet_metal/sheet_metal_blank.h"
#include "inputs/step_points.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "inputs/input_checks.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr int messageNotContinued = 574;
constexpr int messageNoBlankToDevelop = 902;
constexpr int messageNoBlank = 903;

constexpr int messageStripNeutral = 1720;
constexpr int messageNoThickness = 1722;

constexpr int trayMode = 2;
// A step's answer that starts its command again from state 0.
constexpr short restartCommand = 2;
constexpr int contourBoundaryOnly = 1;
// One set serves the contour search, the pick in the contour database and makePiece, so what the
// first two find can also become a piece.
constexpr C_type_set pieceTypes{11, 31, 12, 16, 26, 0};

// The current blank; without one message 903 is shown.
C_blech_blank *blankOrMessage()
{
    C_blech_blank *blank = currentBlank();
    if (!blank)
        C_message(messageNoBlank).show();
    return blank;
}

// The thickness as the user chose it: "1,5 mm" with the decimal comma of the settings.
std::string thicknessText(double thickness)
{
    std::string text = ringSprintf("%g", thickness);
    if (settings().getDecimalComma())
        std::replace(text.begin(), text.end(), '.', ',');
    return text + " mm";
}

// The first picked entry (an element or the end marker); the collected input is cleared.
C_geometric *takePick(C_asm_data *data)
{
    C_geometric *entry = data->takeElement();
    data->clear();
    return entry;
}

// A line or tangent gives a line piece, an arc, circle with axes or fillet an arc piece; any
// other element none.
std::unique_ptr<C_blech_geometric> makePiece(C_geometric *element)
{
    // The casts alone would let through any class derived from CLINE or CARC; the type numbers
    // narrow that down.
    if (!pieceTypes.contains(element->type()))
        return nullptr;
    if (auto *line = dynamic_cast<CLINE *>(element))
        return std::make_unique<C_blech_line>(line->getGeometry(), element);
    if (auto *arc = dynamic_cast<CARC *>(element))
        return std::make_unique<C_blech_arc>(arc->getGeometry(), element);
    return nullptr;
}

// In a chain a full circle is passed half round, from the chain's front to the opposite point,
// on the side where it was picked.
std::unique_ptr<C_blech_geometric> makeChainPiece(C_geometric *element, const C_point &front,
                                                 const C_point &pick)
{
    auto *arc = dynamic_cast<CARC *>(element);
    if (!arc || !arc->isFullCircle() || !pieceTypes.contains(element->type()))
        return makePiece(element);
    C_arc_geometry half = arc->getGeometry();
    half.start = lineAngle(half.cp, front);
    // With the front at (0,0), the centre at (10,0) and the pick at (10,5), the cross product is
    // 50, so the pick lies left. The half circle then starts at 180 degrees and runs clockwise
    // over the top, past the pick. A pick exactly on the axis gives 0 and counts as right.
    const bool pickLeft = (half.cp - front).cross(pick - front) > 0.0;
    half.span = pickLeft ? -std::numbers::pi : std::numbers::pi;
    return std::make_unique<C_blech_arc>(half, element);
}

// A piece of the element joins the list, taking the area's direction when asked, and the element
// is shown marked; an element that gives no piece changes nothing.
void addMarkedPiece(C_blech_blank &blank, C_geometric *element, C_blech_blank::List list,
                    bool likeArea)
{
    auto piece = makePiece(element);
    if (!piece)
        return;
    // The direction has to be settled here, because the next step moves the piece into the list
    // and leaves this pointer empty.
    if (likeArea)
        blank.orientLikeArea(*piece);
    blank.addPiece(list, std::move(piece));
    markElement(element);
}

// The picked element starts a chain or a cut; the end marker answers 1.
short startWithPick(C_asm_data *data, C_blech_blank::List list, bool likeArea)
{
    C_blech_blank *blank = blankOrMessage();
    if (!blank)
        return 1;
    C_geometric *element = takePick(data);
    if (!isElement(element))
        return 1;
    // Puts the chain points back to the origin before the first piece goes in, so that none of an
    // earlier chain remain.
    blank->setChainPoints({0.0, 0.0});
    addMarkedPiece(*blank, element, list, likeArea);
    return 0;
}

} // namespace

C_message *stripPrompt(int number)
{
    const double thickness = settings().getSheetThickness();
    // Mode 0 shows message 1720, every other mode 1721.
    const int kind = messageStripNeutral + (settings().getSheetMetalMode() == 0 ? 0 : 1);
    // The arguments come in pairs, 1 before a catalogue number and 2 before a text, and a single 0
    // closes the list. A forgotten 0 would make the constructor read past its arguments.
    if (thickness <= 0.0)
        return new C_message(1, number, 2, "  [", 1, kind, 2, ", ", 1, messageNoThickness, 2, "]",
                             0);
    const std::string shown = thicknessText(thickness);
    return new C_message(1, number, 2, "  [", 1, kind, 2, ", ", 2, shown.c_str(), 2, "]", 0);
}

short A_blech_first::DoIt(C_asm_data *data, C_point, int)
{
    return startWithPick(data, C_blech_blank::chainList, false);
}

short A_blech_next::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_blech_blank *blank = blankOrMessage();
    if (!blank)
        return 1;
    // The point is read before takePick, which clears the collected input.
    const C_point pick = latestPoint(data, cursor);
    C_geometric *element = takePick(data);
    if (!isElement(element)) {
        // With no developed blank to place, the command starts again instead.
        if (blank->runsAtEnd() && settings().getSheetMetalMode() != trayMode &&
            !developBlank(*blank, C_blech_blank::chainList))
            return restartCommand;
        return 1;
    }
    auto piece = makeChainPiece(element, blank->getChainFront(), pick);
    if (!piece)
        return 0;
    // The pointer is passed without a move, so a piece that was not taken over is destroyed on
    // leaving. The answer 0 keeps the command in its state, and the user can pick another element.
    if (!blank->appendConnected(C_blech_blank::chainList, piece)) {
        C_message(messageNotContinued).show();
        return 0;
    }
    markElement(element);
    return 0;
}

short A_blech_area::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_blech_blank *blank = blankOrMessage();
    if (!blank)
        return 1;
    const C_point pick = latestPoint(data, cursor);
    C_geometric *element = takePick(data);
    C_element_list found;
    if (!isElement(element) ||
        !findContour(currentDatabase(), element, pick, contourBoundaryOnly, found, pieceTypes))
        return 0;
    flashElements(found);
    // The earlier area's cuts were picked in its database, which goes with it.
    blank->clearList(C_blech_blank::areaList);
    blank->clearList(C_blech_blank::cutList);
    blank->setChainPoints({0.0, 0.0});
    auto database = std::make_unique<C_database>();
    bool first = true;
    for (C_geometric *copy : elementsOf(found)) {
        // The pieces made below remember these elements as their source, so the elements go into a
        // database that the blank keeps.
        database->add(copy);
        auto piece = makePiece(copy);
        if (!piece)
            continue;
        // The first piece has nothing to connect to and is added plainly; the later ones are
        // chained to what is already in the list. The flag falls only once a piece was made, so
        // skipped elements do not count as the first.
        if (first)
            blank->addPiece(C_blech_blank::areaList, std::move(piece));
        else
            blank->appendConnected(C_blech_blank::areaList, piece);
        first = false;
    }
    found.clear();
    // The database is handed over last, when the lists no longer hold pieces that point into the
    // earlier one.
    blank->setContourDatabase(std::move(database));
    return 0;
}

short A_blech_cut_start::DoIt(C_asm_data *data, C_point, int)
{
    return startWithPick(data, C_blech_blank::cutList, true);
}

short A_blech_cut_next::DoIt(C_asm_data *data, C_point, int)
{
    C_blech_blank *blank = blankOrMessage();
    if (!blank)
        return 1;
    C_geometric *element = takePick(data);
    // The chain is redrawn while its pieces are still in the chain list; after the move it would
    // have nothing to show. Both steps come before the test for the end marker, so the last cut is
    // in the list when the blank is developed.
    blank->redrawList(C_blech_blank::chainList, mainDisplay());
    blank->moveChainIntoCuts();
    if (!isElement(element)) {
        if (blank->runsAtEnd() && !developBlank(*blank, C_blech_blank::cutList))
            return restartCommand;
        return 1;
    }
    // The separator is added when another cut follows, and not after the last one. It must come
    // before the new cut's first piece.
    blank->addSeparator();
    addMarkedPiece(*blank, element, C_blech_blank::cutList, true);
    return 0;
}

short A_blech_window::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_blech_blank *blank = blankOrMessage();
    if (!blank)
        return 1;
    blank->setStartPoint(latestPoint(data, cursor));
    // The pieces are added in the order of the selection and are not chained; the chain is picked
    // in the states that follow.
    for (C_geometric *element : elementsOf(*data->getElementList()))
        if (isElement(element))
            if (auto piece = makePiece(element))
                blank->addPiece(C_blech_blank::areaList, std::move(piece));
    data->clear();
    return 0;
}

short C_pick_blank_curve::check(C_asm_data *data, C_point *cursor, short code)
{
    data->pushPoint(*cursor);
    if (code == inputCodeElement) {
        // The marker stands in for an element, so the step that follows still finds an entry to
        // take and can tell the end from a pick.
        data->appendElement(noElementMarker());
        return 0;
    }
    C_blech_blank *blank = currentBlank();
    C_database *database = blank ? blank->getContourDatabase() : nullptr;
    C_geometric *element =
        database ? database->pick(*cursor, allDepths, database->getHotGroup(), pieceTypes)
                 : nullptr;
    // An empty spot is refused in the same way as a missing blank or database, by the answer 1.
    if (!element)
        return 1;
    data->appendElement(element);
    return 0;
}

D_sheet_metal_link::~D_sheet_metal_link()
{
    // The blank is held outside this object, so its end has to be tied to the function's here.
    discardBlank();
}

int D_sheet_metal_link::execute(int code, const char *)
{
    // The commands of the sheet-metal modes 0 to 3, for collecting only and for developing at
    // the end.
    constexpr int collecting[] = {221, 221, 222, 224};
    constexpr int developing[] = {225, 225, 226, 227};
    constexpr int placeResult = 223;
    const int mode = settings().getSheetMetalMode();
    switch (code) {
    case 0:
    case 3: {
        C_blech_blank &blank = newBlank();
        // The flag must be set before the command starts, because the steps of that command read
        // it at the end marker.
        if (code == 3)
            blank.setRunAtEnd();
        // The arrays have four entries, so a mode of 4 or more gets a new blank but no command. In
        // mode 2, code 0 starts 222 and code 3 starts 226.
        if (mode < 4)
            startCommand(code == 3 ? developing[mode] : collecting[mode]);
        break;
    }
    case 1:
        if (C_blech_blank *blank = currentBlank()) {
            // The development program works on the contour written here, so it is run only when
            // writing succeeded.
            if (blank->writeContour())
                runDevelopmentProgram();
        } else {
            C_message(messageNoBlankToDevelop).show();
        }
        break;
    case 2: {
        C_blech_blank *blank = currentBlank();
        // A result can be read back without a blank of this session; a new one is then made to
        // take it. With a blank at hand, its picked chain and cuts are redrawn first.
        if (blank) {
            blank->redrawList(C_blech_blank::chainList, mainDisplay());
            blank->redrawList(C_blech_blank::cutList, mainDisplay());
        } else {
            blank = &newBlank();
        }
        if (blank->readResultDxf())
            startCommand(placeResult);
        break;
    }
    case 4:
        releaseBlank();
        break;
    default:
        break;
    }
    return 0;
}

void D_sheet_metal_link::startCommand(int command) const
{
    // Without a context there is nobody to start the command, and the call does nothing.
    if (getContext())
        getContext()->call(20, command, "arg");
}

void registerSheetMetalLink(C_system_function_registry &registry)
{
    registry.registerFunction(105, makeSystemFunction<D_sheet_metal_link>);
}
