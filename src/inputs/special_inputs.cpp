/*
 * Answers for single events whether a waiting state may go on: 0 takes the event, 1 refuses it.
 * Several checks treat one kind of event themselves, such as a picked element or a letter key, and
 * two of them pass everything else to a point input. Results travel through the command's data as
 * stacked points or text, and a refusal does not always mean that nothing was pushed.
 */
#include "inputs/special_inputs.h"

#include "inputs/input_checks.h"
#include "inputs/point_input.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "devices/key_codes.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

inline constexpr int messageAngle = 280;
inline constexpr int messageHost = 818;
inline constexpr int messageDisplay = 819;
inline constexpr int messageScreen = 820;

// Of both lists the point nearest to p; false when both are empty.
bool nearestOf(const C_point_list &hits, const C_point_list &misses, const C_point &p,
               C_point &nearest)
{
    // Until a first point is seen, nearest holds nothing comparable, so found guards the distance
    // test. On a tie the earlier point stays, and hits come before misses.
    bool found = false;
    for (const C_point_list *list : {&hits, &misses}) {
        C_tlist_iterator<C_point> points(*list);
        while (const C_point *q = points.next()) {
            if (!found || q->distance(p) < nearest.distance(p))
                nearest = *q;
            found = true;
        }
    }
    return found;
}

// This computer's network name; "unix" when the system gives none.
std::string hostName()
{
    // The zeroed array and the length one short of its size keep the name terminated even if it is
    // cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "unix";
    return name;
}

} // namespace

bool askAngle(int message, double &angle)
{
    double typed = 0.0;
    if (C_message(message).askDouble(typed) == C_message::answerCancelled)
        return false;
    // The unit is the number of steps in a full turn: with 360, a typed 90 gives 90 * 2 * pi /
    // 360, or pi / 2. A cancelled question leaves angle untouched.
    angle = typed * 2.0 * std::numbers::pi / settings().getAngleUnit();
    return true;
}

short C_button_input::check(C_asm_data *, C_point *, short code)
{
    return isButtonCode(code) ? 0 : 1;
}

short C_button_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (!isButtonCode(code))
        return 1;
    data->pushPoint(*cursor);
    return 0;
}

short C_point_collect::check(C_asm_data *data, C_point *cursor, short code)
{
    // Also pushed when the left button is refused, so the points gather while the state waits.
    data->pushPoint(*cursor);
    return code == inputCodeGridPoint ? 1 : 0;
}

short C_intersection_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != inputCodeElement)
        return C_point_input().check(data, cursor, code);
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    C_geometric *listed = entries.next();
    C_database *database = currentDatabase();
    if (!isElement(listed) || !database)
        return 1;
    C_geometric *other =
        database->pick(*cursor, allDepths, database->getHotGroup(), typeSetNoPlanes);
    if (!other)
        return 1;
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    listed->intersections(other, hits, misses, hitCount, missCount);
    C_point nearest;
    const bool found = nearestOf(hits, misses, *cursor, nearest);
    // The points in both lists belong to this function and are freed on either outcome; nearest is
    // a copy and outlives them.
    hits.deleteAll();
    misses.deleteAll();
    if (!found)
        return 1;
    data->pushPoint(nearest);
    return 0;
}

short C_angle_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != 'W' && code != 'w')
        return C_point_only_input().check(data, cursor, code);
    // A cancelled angle leaves the step waiting for its point.
    double angle = 0.0;
    if (!askAngle(messageAngle, angle))
        return 1;
    // Needs two stacked points: the latest is turned about the one before it. Both stay, and the
    // turned point goes on top.
    const C_point latest = *data->getPoint(0);
    C_matrix rotation;
    rotation.setRotationAbout(*data->getPoint(1), angle);
    const C_point turned = rotation.transform(latest);
    data->pushPoint(turned);
    if (C_display *display = mainDisplay())
        display->warpCursor(turned);
    return 0;
}

short C_display_name_input::check(C_asm_data *data, C_point *cursor, short code)
{
    // In ASCII 'd' is exactly 100 and 'D' is 68, so both pass this test and reach the questions
    // below.
    if (code > 100) {
        if (!isButtonCode(code))
            return 1;
        data->pushPoint(*cursor);
        data->setText("");
        return 0;
    }
    if (code != 'd' && code != 'D')
        return 1;
    C_string host = hostName().c_str();
    int display = 0, screen = 0;
    C_message(messageHost).askText(host);
    C_message(messageDisplay).askInt(display);
    C_message(messageScreen).askInt(screen);
    // Two ints of at most 11 characters, the colon, the dot and the terminator need 25 bytes. Host
    // unix with display 0 and screen 0 gives unix:0.0.
    char name[32];
    std::snprintf(name, sizeof name, ":%d.%d", display, screen);
    data->setText(std::string(host.c_str()) + name);
    data->pushPoint(*cursor);
    return 0;
}
