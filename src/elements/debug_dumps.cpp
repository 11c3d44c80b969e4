/*
 * Prints elements, points and lists as readable text on standard output. dumpGeometry chooses the
 * form by element type and, for a group, goes through dumpGroupMembers back into itself for each
 * member, so nested groups are written out in full. The list and database dumps put a heading
 * before the same output. None of the dump functions asks debugDumpsWanted, so that check is up to
 * the caller.
 */
#include "elements/debug_dumps.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/geometry_records.h"
#include "platform/folders.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void write(const char *text)
{
    // fputs takes the text as it is, so a percent sign in a finished string is not read as a
    // format, and it adds no line end of its own.
    std::fputs(text, stdout);
}

void dumpArc(const C_arc_geometry &arc)
{
    write("K:");
    // The angles are in radians. Centre (0,0), radius 2, start 0 and span pi/2 give (2,0) and, but
    // for rounding, (0,2).
    dumpPoint(arc.cp + C_point(arc.rad * std::cos(arc.start), arc.rad * std::sin(arc.start)));
    // A full circle stores a mark for its sweep; it ends where it starts.
    const double end = isFullSpan(arc.span) ? arc.start : arc.start + arc.span;
    dumpPoint(arc.cp + C_point(arc.rad * std::cos(end), arc.rad * std::sin(end)));
    write("\n");
}

void dumpEllipse(const CELLIPSE &ellipse)
{
    const C_ellipse_geometry &geometry = ellipse.getGeometry();
    write(ringSprintf("a     : (%.12g)\n", geometry.a));
    write(ringSprintf("b     : (%.12g)\n", geometry.b));
    write(ringSprintf("start : (%.12g)\n", geometry.start));
    write(ringSprintf("span  : (%.12g)\n", geometry.span));
    write(ringSprintf("ang   : (%.12g)\n", geometry.ang));
    C_point start, end;
    ellipse.getStartPoint(start);
    ellipse.getEndPoint(end);
    write("E:");
    dumpPoint(start);
    dumpPoint(end);
    write("\n");
}

} // namespace

bool debugDumpsWanted()
{
    const char *value = environmentValue("TOLVIX_DEBUG_DUMPS");
    // Unset gives null, which must not reach strcmp. Only the exact text 1 switches the dumps on;
    // "yes" or "01" does not.
    return value && std::strcmp(value, "1") == 0;
}

void dumpLabelInt(const char *text, int value)
{
    write(ringSprintf("\n\n %s : %d", text, value));
}

void dumpValue(double value)
{
    write(ringSprintf("(%.12g) ", value));
}

void dumpPoint(const C_point &point)
{
    // Twelve significant digits hide differences in the last bits: 0.1 + 0.2 prints as 0.3.
    write(ringSprintf("(%.12g,%.12g) ", point.x, point.y));
}

void dumpPointLine(const C_point &point)
{
    write(ringSprintf("(%.12g,%.12g)\n ", point.x, point.y));
}

void dumpNamedPoint(const C_point &point, const char *text)
{
    write(ringSprintf("\n\nPunkt: %s : ", text));
    dumpPoint(point);
}

void dumpGeometry(C_geometric *element)
{
    switch (element->type()) {
    case CLINE::typeCode: {
        const C_line_geometry &line = static_cast<CLINE *>(element)->getGeometry();
        write("L:");
        dumpPoint(line.p1);
        dumpPoint(line.p2);
        write("\n");
        break;
    }
    // These three types share one case because each is read as a CARC; a type added here must
    // derive from that class, or the cast is invalid.
    case typeArc:
    case typeAxisCircle:
    case typeFillet:
        dumpArc(static_cast<CARC *>(element)->getGeometry());
        break;
    case typeEllipse:
    case typeAxisEllipse:
        dumpEllipse(*static_cast<CELLIPSE *>(element));
        break;
    case C_group::typeCode:
        // No line end follows, so the first member continues on this line. Nothing marks the end
        // of the group either.
        write("G:");
        dumpGroupMembers(static_cast<C_group *>(element));
        break;
    default:
        // A type without a case of its own gets a notice, and a running list dump goes on to the
        // next element.
        write(" **** Unerwartertes Element:");
        std::fputc(element->type(), stdout);
        write("\n");
    }
}

void dumpNamedGeometry(C_geometric *element, const char *text)
{
    write(ringSprintf("\n\nGeo: %s:", text));
    dumpGeometry(element);
}

void dumpGroupMembers(C_group *group)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next())
        dumpGeometry(member);
}

void dumpPointList(const C_point_list &points, const char *text)
{
    write(ringSprintf("\n\n -----PunktListe: %s -----\n", text));
    C_tlist_iterator<C_point> entries(points);
    // The iterator returns null after the last entry, so an empty list prints the heading alone.
    while (const C_point *point = entries.next())
        dumpPointLine(*point);
}

void dumpElementList(const C_element_list &elements, const char *text)
{
    write(ringSprintf("\n\n ----- Liste: %s -----\n", text));
    C_tlist_iterator<C_geometric> entries(elements);
    while (C_geometric *element = entries.next())
        dumpGeometry(element);
}

void dumpDatabase(C_group *group, const char *text)
{
    write(ringSprintf("\n\n - Datenbank: %s -----\n", text));
    dumpGroupMembers(group);
}
