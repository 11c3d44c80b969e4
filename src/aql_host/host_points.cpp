/*
 * Makes the points and worlds an aql program builds its drawing on, and computes plain lengths and
 * angles. Points go into one append-only table, and a point's number is its index there; relative
 * points also move the current point in the host state. Worlds live in one shared state: a
 * definition shifts the origin, takes a new scale and stores both under the next index, and
 * DTSetWorld returns to a stored one. DTPrescanWorlds has to read the program text before the run,
 * because DTSetWorld takes its targets from the list made there and not from its arguments.
 */
#include "aql_host/host_points.h"

#include "aql_host/host_arguments.h"
#include "aql_host/host_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <string>

namespace {

// Room for 16 million points, far more than any drawing brings.
constexpr std::size_t maxPoints = std::size_t(1) << 24;
// The least number of places added when the table is full; above 1000 points, half the size is
// more and is used instead.
constexpr std::size_t pointTableStep = 500;

// The table is built on first use, so it exists whatever order the source files are initialised
// in.
std::vector<C_point> &pointTable()
{
    static std::vector<C_point> table;
    return table;
}

// A new point at the current point moved by (dx, dy), and its reference.
void addRelativePoint(double dx, double dy, aql_value &result, const char *name)
{
    C_point &current = hostState().currentPoint;
    // The sum is tested before it is stored, so an overflowing offset or a NaN leaves the current
    // point as it was.
    const C_point moved(current.x + dx, current.y + dy);
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y)) {
        hostReport(reportWrongType, name);
        return;
    }
    current = moved;
    const int number = DTAddPoint(moved.x, moved.y);
    if (number < 0) {
        hostReport(reportWrongType, name);
        return;
    }
    DTReturnPointRef(result, number, moved.x, moved.y);
}

// Points made relative to a point reference: (dx, dy) from the arguments at the positions given;
// a position 0 counts as an offset of 0.
void relativePoint(aql_value *arguments, std::int32_t count, std::int32_t minimum, int dxAt,
                   int dyAt, aql_value &result, const char *name)
{
    // Nothing later checks the positions against count, so minimum must be at least as large as
    // dxAt and dyAt.
    if (!enoughArguments(count, minimum, name))
        return;
    C_point point;
    double dx = 0.0;
    double dy = 0.0;
    // Positions count from 1, with the point reference at 1, hence the minus one. With dxAt 0 and
    // dyAt 2, arguments[1] is read as dy and dx stays 0.
    if (!readPoint(arguments[0], point, name) || (dxAt && !__get_real(arguments[dxAt - 1], dx)) ||
        (dyAt && !__get_real(arguments[dyAt - 1], dy)))
        return;
    addRelativePoint(dx, dy, result, name);
}

// Shared body of the length and angle functions. minimum also chooses the operands: with 2 only
// the first argument is read and b stays 0, with 3 the second is read as well. If reading fails,
// result is left untouched.
void realResult(aql_value *arguments, std::int32_t count, std::int32_t minimum, aql_value &result,
                const char *name, double (*compute)(double, double))
{
    if (!enoughArguments(count, minimum, name))
        return;
    double a = 0.0;
    double b = 0.0;
    if (!__get_real(arguments[0], a) || (minimum > 2 && !__get_real(arguments[1], b)))
        return;
    result.set_real(compute(a, b));
}

// Writes the reference of the world now in force: kind, running number, scale, origin x and origin
// y, in this order. The scale and origin must therefore be set before the call.
void worldReference(aql_value &result)
{
    C_world_state &world = worldState();
    aql_group group = aql_group::create();
    aql_value member;
    member.set_integer(kindWorld);
    group.append(member);
    member.set_integer(world.referenceCounter);
    group.append(member);
    for (double value : {world.scale, world.origin.x, world.origin.y}) {
        member.set_real(value);
        group.append(member);
    }
    result.set_group(group);
    // The number wraps to 0 after INT_MAX, since adding 1 there would overflow a signed integer.
    world.referenceCounter = world.referenceCounter == INT_MAX ? 0 : world.referenceCounter + 1;
}

// A world definition: the origin moves by the point and the scale is taken; the world table
// keeps the world under the next index. A definition beyond the table's last world, or with a
// scale that is no scale, changes nothing.
void defineWorld(aql_value *arguments, std::int32_t count, std::int32_t minimum, aql_value &result,
                 const char *name)
{
    if (!enoughArguments(count, minimum, name))
        return;
    C_world_state &world = worldState();
    C_point point;
    double rotation = 0.0;
    double scale = 0.0;
    if (!readPoint(arguments[0], point, name) || !__get_real(arguments[1], rotation) ||
        !__get_real(arguments[2], scale))
        return;
    // The point is added in plain coordinates, not multiplied by the scale: origin (10, 5) and
    // point (3, 2) give (13, 7).
    const C_point origin(world.origin.x + point.x, world.origin.y + point.y);
    // setWorldScale stands last because it stores the scale when it succeeds. The earlier tests
    // end the chain first, so a refused definition leaves the old scale in force.
    if (world.currentWorld + 1 >= C_world_state::worldCount || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !setWorldScale(scale)) {
        hostReport(reportWrongType, name);
        return;
    }
    world.origin = origin;
    worldReference(result);
    world.currentWorld += 1;
    world.worlds[static_cast<std::size_t>(world.currentWorld)] = {world.origin, world.scale};
    // After a return to an earlier world, a new definition overwrites the entry behind it, but the
    // count never shrinks here. With current world 0 and three defined, entry 1 is replaced and
    // the count stays 3.
    world.definedWorlds = std::max(world.definedWorlds, world.currentWorld + 1);
}

} // namespace

// Appends a point and answers its number, or -1 when the table is full. Equal points are not
// merged; each call gets a new number.
int DTAddPoint(double x, double y)
{
    std::vector<C_point> &table = pointTable();
    if (table.size() >= maxPoints)
        return -1;
    // Growing in large steps keeps copying rare: from empty the requests are for 500, 1000, 1500
    // and then 2250 places.
    if (table.size() == table.capacity())
        table.reserve(table.size() + std::max(pointTableStep, table.size() / 2));
    table.emplace_back(x, y);
    return static_cast<int>(table.size() - 1);
}

int pointCount()
{
    return static_cast<int>(pointTable().size());
}

// Swapping with an empty vector gives the memory back, which clear() would not do. Numbering
// starts again at 0, so numbers handed out before no longer stand for their points.
void DTFreePointTable()
{
    std::vector<C_point>().swap(pointTable());
}

// One state for the whole program, returned by reference, so changes made through it are seen by
// every caller.
C_world_state &worldState()
{
    static C_world_state state;
    return state;
}

void resetWorldState()
{
    worldState() = C_world_state();
}

// Rounds the ratio to three decimals on whichever side is 1 or more. 2.0004 gives 2000.4, then
// 2000, so 2.0; 0.3333 gives about 3000.3, then 3000, so 1/3. A ratio already whole in thousandths
// returns unchanged, without a second division that could disturb its last digits. The scale must
// not be 0.
double DTRoundWorldScale(double scale)
{
    if (scale >= 1.0) {
        const double t = 1000.0 * scale;
        const double r = std::floor(t + 0.5);
        return t != r ? r / 1000.0 : scale;
    }
    const double t = 1000.0 / scale;
    const double r = std::floor(t + 0.5);
    return t != r ? 1.0 / (r / 1000.0) : scale;
}

bool setWorldScale(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return false;
    const double rounded = DTRoundWorldScale(scale);
    if (!(rounded > 0.0) || !std::isfinite(rounded))
        return false;
    worldState().scale = rounded;
    return true;
}

// Works out, from the text alone, which world each DTSetWorld line returns to. counter follows the
// index of the latest definition, and mark remembers it at a W0=C0 line. For a definition, W0=C0,
// a second definition and DTSetWorld, counter goes 1, 1, 2, the entry is 1 and counter falls back
// to 1. A file that cannot be opened gives an empty list, and DTSetWorld then refuses.
void DTPrescanWorlds(const char *programFile)
{
    C_world_state &world = worldState();
    world.prescan.fill(0);
    world.prescanEntries = 0;
    int mark = 0;
    int counter = 0;
    std::ifstream in(programFile, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (line.find("DTCreateWorldRotaScale") != std::string::npos ||
            line.find("DTCreateWorldFirstRota") != std::string::npos) {
            // A line counts once, however many definitions it holds. The cap keeps the value small
            // enough to store; an index equal to worldCount is refused later by DTSetWorld.
            counter = std::min(counter + 1, C_world_state::worldCount);
        } else if (line.find("DTSetWorld") != std::string::npos) {
            counter = mark;
            if (world.prescanEntries < C_world_state::prescanCount)
                world.prescan[static_cast<std::size_t>(world.prescanEntries++)] =
                    static_cast<std::int16_t>(mark);
        } else if (line.find("W0=C0") != std::string::npos) {
            mark = counter;
        }
    }
    // Each run starts in the base world, whatever world the run before left.
    world.prescanRead = 0;
    world.currentWorld = 0;
    // The base world at index 0 counts as defined, so a program can return to it before defining
    // any other.
    world.definedWorlds = 1;
    world.scale = 1.0;
    world.origin = C_point();
    world.worlds[0] = C_world();
}

void DTCreatePointOrigin(aql_value &, aql_value *, std::int32_t, aql_value &result)
{
    hostState().currentPoint = C_point();
    const int number = DTAddPoint(0.0, 0.0);
    if (number < 0) {
        hostReport(reportWrongType, " DTCreatePointOrigin");
        return;
    }
    DTReturnPointRef(result, number, 0.0, 0.0);
}

void DTCreatePointRelative(aql_value &, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    relativePoint(arguments, count, 6, 2, 3, result, " DTCreatePointRelative");
}

void point_relative(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    // Same positions as DTCreatePointRelative, but three arguments are enough.
    relativePoint(arguments, count, 3, 2, 3, result, " point_relative");
}

void DTCreatePointSameX(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    // Position 0 for dx keeps the x of the current point; the second argument moves y.
    relativePoint(arguments, count, 5, 0, 2, result, " DTCreatePointSameX");
}

void DTCreatePointSameY(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    relativePoint(arguments, count, 5, 2, 0, result, " DTCreatePointSameY");
}

void DTCreateLengthAbsolute(aql_value &, aql_value *arguments, std::int32_t count,
                            aql_value &result)
{
    realResult(arguments, count, 2, result, " DTCreateLengthAbsolute",
               [](double a, double) { return std::fabs(a); });
}

void DTCreateLengthProd(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    realResult(arguments, count, 3, result, " DTCreateLengthProd",
               [](double a, double b) { return a * b; });
}

void DTCreateLengthSum(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    realResult(arguments, count, 3, result, " DTCreateLengthSum",
               [](double a, double b) { return a + b; });
}

void DTCreateAngleAbsolute(aql_value &, aql_value *arguments, std::int32_t count,
                           aql_value &result)
{
    realResult(arguments, count, 2, result, " DTCreateAngleAbsolute",
               [](double a, double) { return std::fabs(a); });
}

void DTCreateWorldFirstRota(aql_value &, aql_value *arguments, std::int32_t count,
                            aql_value &result)
{
    defineWorld(arguments, count, 3, result, " DTCreateWorldFirstRota");
}

void DTCreateWorldRotaScale(aql_value &, aql_value *arguments, std::int32_t count,
                            aql_value &result)
{
    defineWorld(arguments, count, 5, result, " DTCreateWorldRotaScale");
}

// Puts the base scale and origin in force and answers their reference. The current index stays as
// it is, so the next definition still goes into the entry after it.
void DTGetWorld(aql_value &, aql_value *, std::int32_t, aql_value &result)
{
    C_world_state &world = worldState();
    world.scale = 1.0;
    world.origin = C_point();
    world.worlds[0] = C_world();
    worldReference(result);
}

void DTSetWorld(aql_value &, aql_value *, std::int32_t, aql_value &)
{
    C_world_state &world = worldState();
    // Each call takes the next entry of the prescan, so that the calls stay in step with the
    // text even after one was refused.
    const int index = world.prescanRead < world.prescanEntries
                          ? world.prescan[static_cast<std::size_t>(world.prescanRead++)]
                          : -1;
    // An index of -1 means the list is used up. An index at or beyond definedWorlds can occur when
    // the text holds definitions that were refused or not yet run; the world in force then stays.
    if (index < 0 || index >= world.definedWorlds) {
        hostReport(reportWrongType, " DTSetWorld");
        return;
    }
    world.currentWorld = index;
    const C_world &current = world.worlds[static_cast<std::size_t>(index)];
    world.origin = current.origin;
    world.scale = current.scale;
}
