#include "modules/strands/strand_tag_steps.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "elements/strand_pieces.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int messageNothingToSum = 920;
constexpr int messageNoStrandPiece = 925;
constexpr int messageEndsLostAfterWindow = 928;
// A tag value is shown cut to this many characters.
constexpr size_t longestShownTag = 100;

// The direct members of the group.
void collectMembers(C_group *group, C_element_list &members)
{
    C_group_iterator walk(group);
    while (C_geometric *member = walk.next())
        members.append(member);
}

// The strand pieces of the elements the stretch will touch, each once; with straightOnly only
// those whose two ends can be found.
std::vector<C_geometric *> piecesToStretch(C_asm_data *data, const C_point &cursor,
                                           bool straightOnly)
{
    std::vector<C_geometric *> pieces;
    std::unique_ptr<C_tlist_iterator<C_geometric>> walk = data->newElementIterator();
    while (C_geometric *element = walk->next()) {
        if (!isElement(element))
            continue;
        C_geometric *piece = findStrandPiece(element, straightLengthTag);
        C_point nearEnd, farEnd;
        if (!piece || (straightOnly && !getStraightPieceEnds(nearEnd, farEnd, cursor, piece)))
            continue;
        if (std::ranges::find(pieces, piece) == pieces.end())
            pieces.push_back(piece);
    }
    return pieces;
}

// Whether the piece is still a group of the drawing; a piece the stretch took away is never
// looked at through its old address.
bool isStillAGroup(C_geometric *piece)
{
    C_database *database = currentDatabase();
    return database && database->getRootGroup()->contains(piece) && piece->type() == typeGroup;
}

// Every piece still a group gets its "ST.LAENGE" anew from the distance of its ends at the
// drawing scale. A piece whose ends are lost keeps its old length, and the message tells it
// once after all others are measured. 1 when a piece could not be measured, else 0.
short measureAgain(const std::vector<C_geometric *> &pieces, const C_point &cursor,
                   int endsLostMessage)
{
    bool endsLost = false;
    bool pieceLost = false;
    for (C_geometric *piece : pieces) {
        C_point nearEnd, farEnd;
        if (!isStillAGroup(piece)) {
            pieceLost = true;
        } else if (!getStraightPieceEnds(nearEnd, farEnd, cursor, piece)) {
            endsLost = true;
        } else {
            const double length = std::abs(nearEnd.distance(farEnd)) * settings().getScale();
            piece->setTag(C_string(straightLengthTag), strandLengthText(length));
            if (C_database *database = currentDatabase())
                database->markChanged(piece);
        }
    }
    if (endsLost)
        C_message(endsLostMessage).show();
    return endsLost || pieceLost ? 1 : 0;
}

// The stretch of a strand command: the pieces it touches are found before, the stretch runs,
// then the pieces are measured again.
short stretchStrands(C_asm_data *data, const C_point &cursor, bool straightOnly,
                     int endsLostMessage, const std::function<short()> &stretch)
{
    const std::vector<C_geometric *> pieces = piecesToStretch(data, cursor, straightOnly);
    if (pieces.empty()) {
        C_message(messageNoStrandPiece).show();
        return 1;
    }
    const short result = stretch();
    if (result != 0)
        return result;
    return measureAgain(pieces, cursor, endsLostMessage);
}

} // namespace

short A_show_tag::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 1;
    flashOnCanvas(element);
    const std::string value = element->getTag(C_string(tagName.c_str())).c_str();
    const std::string shown = "Tag " + tagName + "=\"" + value.substr(0, longestShownTag) + "\"";
    C_text_message(shown.c_str()).show();
    return 0;
}

short A_sum_strand_lengths::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    int result = 1;
    if (isElement(element) && element->type() == typeGroup) {
        C_element_list members;
        collectMembers(static_cast<C_group *>(element), members);
        if (!members.isEmpty())
            result = sumStrandLengths(members);
        members.clear();
    }
    if (result != 0)
        C_message(messageNothingToSum).show();
    return result != 0 ? 1 : 0;
}

short A_stretch_strands::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    return stretchStrands(data, cursor, true, messageEndsLostAfterWindow,
                          [&] { return A_stretch_window::DoIt(data, cursor, inputCode); });
}

short A_move_strand_points::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    return stretchStrands(data, cursor, false, messageNoStrandPiece,
                          [&] { return A_stretch_polygon::DoIt(data, cursor, inputCode); });
}
