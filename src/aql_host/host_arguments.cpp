/*
 * Converts between interpreter values and the plain types the host functions work with, reporting
 * what does not fit. The scalar readers check one value, and the colour and line-type readers
 * apply them to group members. References go through __get_type_nr, which leaves coordinates or a
 * handle in the shared host state; readPoint and readElement fetch them from there at once, before
 * another reference can replace them. The two writers build groups in the member order that
 * __get_type_nr reads.
 */
#include "aql_host/host_arguments.h"

#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "devices/plot_colours.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool refuse(int number, const char *name)
{
    hostReport(number, name);
    return false;
}

// The finite real or integer of a group member; false for anything else.
bool finiteMember(const aql_element *member, double &number)
{
    // Fails without a report, so a caller can treat the member as optional and keep its old value.
    if (!member || !member->value.is(aql_type::real) || !std::isfinite(member->value.real()))
        return false;
    number = member->value.real();
    return true;
}

} // namespace

bool enoughArguments(std::int32_t count, std::int32_t minimum, const char *name)
{
    return count >= minimum || refuse(reportTooFewArguments, name);
}

bool __get_string(const aql_value &value, std::string &text)
{
    if (!value.is(aql_type::string))
        return refuse(reportWrongType, " __get_string");
    const aql_string &string = value.string();
    text.assign(string.text(), static_cast<std::size_t>(string.length()));
    return true;
}

bool __get_int(const aql_value &value, int &number)
{
    if (value.is(aql_type::integer)) {
        number = value.integer();
        return true;
    }
    // The strict bound keeps the cast within int and also turns away infinities and NaN, for which
    // the comparison is false. 2.9 gives 2 and -2.9 gives -2.
    if (value.is(aql_type::real) && std::fabs(value.real()) < double(INT_MAX)) {
        number = static_cast<int>(value.real());
        return true;
    }
    return refuse(reportWrongType, " __get_int");
}

bool __get_real(const aql_value &value, double &number)
{
    if (value.is(aql_type::integer)) {
        number = value.integer();
        return true;
    }
    if (value.is(aql_type::real) && std::isfinite(value.real())) {
        number = value.real();
        return true;
    }
    return refuse(reportWrongType, " __get_real");
}

bool __get_boolean(const aql_value &value, std::uint8_t &flag)
{
    if (!value.is(aql_type::boolean))
        return refuse(reportWrongType, " __get_boolean");
    flag = value.boolean() ? 1 : 0;
    return true;
}

bool __get_type_nr(const aql_value &value, int &kind, int &number)
{
    kind = -1;
    number = -1;
    if (!value.is(aql_type::group))
        return refuse(reportWrongType, " __get_type_nr");
    const aql_element *member = value.group().first();
    if (!member) {
        hostReport(reportEmptyGroup, " __get_type_nr");
        // True despite the report, with kind still -1: readPoint and readElement then refuse that
        // kind and report again under their caller's name.
        return true;
    }
    if (member->value.is(aql_type::integer))
        kind = member->value.integer();
    // A second member that is missing or no integer leaves number at -1, which is refused below
    // before any host state changes.
    member = member->next;
    if (member && member->value.is(aql_type::integer))
        number = member->value.integer();
    // A point reference carries its own coordinates: its number need not name a point of the
    // table, so programs may write references as literals.
    if (number < 0)
        return refuse(reportWrongType, " __get_type_nr");
    // Each step tolerates a short group: {1, 5} leaves all three null, and the cases below check
    // for that.
    const aql_element *third = member ? member->next : nullptr;
    const aql_element *fourth = third ? third->next : nullptr;
    const aql_element *fifth = fourth ? fourth->next : nullptr;
    C_host_state &state = hostState();
    double x = 0.0;
    double y = 0.0;
    switch (kind) {
    case kindPoint:
        // Each coordinate is replaced on its own: {1, 5, 2.5} sets x to 2.5 and keeps the y of an
        // earlier reference.
        if (finiteMember(third, x))
            state.currentPoint.x = x;
        if (finiteMember(fourth, y))
            state.currentPoint.y = y;
        break;
    case kindElement:
        // A reference without its handle names no element, not the one read before it.
        state.currentHandle =
            third && third->value.is(aql_type::integer) ? third->value.integer() : 0;
        break;
    case kindWorld: {
        double scale = 0.0;
        // The scale goes first, so a refused one returns with the origin untouched; a missing one
        // keeps the current scale.
        if (finiteMember(third, scale) && !setWorldScale(scale))
            return refuse(reportWrongType, " __get_type_nr");
        if (finiteMember(fourth, x))
            worldState().origin.x = x;
        if (finiteMember(fifth, y))
            worldState().origin.y = y;
        break;
    }
    default:
        break;
    }
    return true;
}

bool __get_color(const aql_value &value, int &colour)
{
    if (!value.is(aql_type::group))
        return refuse(reportWrongType, " __get_color");
    const aql_element *member = value.group().first();
    if (!member)
        return refuse(reportEmptyGroup, " __get_color");
    int numbers[3] = {};
    int read = 0;
    // Members after the third are ignored. A member that is no number has been reported by
    // __get_int, and colour is left unchanged.
    for (; member && read < 3; member = member->next)
        if (!__get_int(member->value, numbers[read++]))
            return false;
    // Only three numbers make a colour mix; with one or two the first is the index, so {5, 7}
    // gives 5.
    colour = read == 3 ? nearestScreenColour(numbers[0], numbers[1], numbers[2]) : numbers[0];
    return true;
}

bool __get_ltype_breite(const aql_value &value, std::string &lineType, double &width)
{
    if (!value.is(aql_type::group))
        return refuse(reportWrongType, " __get_ltype_breite");
    const aql_element *member = value.group().first();
    if (!member)
        return refuse(reportEmptyGroup, " __get_ltype_breite");
    if (!__get_string(member->value, lineType))
        return false;
    // Set before the width is read, so the text stays current even when the width is then refused.
    hostState().lineTypeText = lineType;
    if (!member->next)
        return refuse(reportWrongType, " __get_real");
    return __get_real(member->next->value, width);
}

bool readPoint(const aql_value &value, C_point &point, const char *name)
{
    int kind = -1;
    int number = -1;
    // This applies the effect of whatever reference it is given, so an element or world reference
    // changes the host state before its kind is refused here.
    if (!__get_type_nr(value, kind, number))
        return false;
    if (kind != kindPoint)
        return refuse(reportWrongType, name);
    point = hostState().currentPoint;
    return true;
}

bool readElement(const aql_value &value, C_geometric *&element, const char *name)
{
    int kind = -1;
    int number = -1;
    if (!__get_type_nr(value, kind, number))
        return false;
    // A wrong kind and a handle without an element both end as null and share one report. By then
    // the caller's pointer has been overwritten, unlike the point in readPoint.
    element = kind == kindElement ? elementOfHandle(hostState().currentHandle) : nullptr;
    return element || refuse(reportWrongType, name);
}

void DTReturnPointRef(aql_value &result, int number, double x, double y)
{
    if (number < 0)
        return;
    aql_group group = aql_group::create();
    aql_value member;
    member.set_integer(kindPoint);
    group.append(member);
    member.set_integer(number);
    group.append(member);
    // Coordinates are stored as reals, the type finiteMember asks for when the reference is passed
    // back in.
    member.set_real(x);
    group.append(member);
    member.set_real(y);
    group.append(member);
    result.set_group(group);
}

void DTReturnElementRef(aql_value &result, C_geometric *element)
{
    C_host_state &state = hostState();
    const std::int32_t handle = handleOf(element);
    if (!state.resultUnused) {
        aql_group group = aql_group::create();
        aql_value member;
        member.set_integer(kindElement);
        group.append(member);
        member.set_integer(state.elementReferenceCounter);
        group.append(member);
        member.set_integer(handle);
        group.append(member);
        result.set_group(group);
    }
    // Counts on even when no group was built, so the numbering does not depend on whether results
    // are used. Going back to 0 after INT_MAX avoids signed overflow and keeps the number from
    // turning negative, which __get_type_nr would refuse.
    state.elementReferenceCounter =
        state.elementReferenceCounter == INT_MAX ? 0 : state.elementReferenceCounter + 1;
}
