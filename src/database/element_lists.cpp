#include "database/element_lists.h"

#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "foundation/chunked_lists.h"
#include "foundation/format_ring.h"
#include "foundation/geometry_records.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/paths.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {


constexpr double coincidence = 1e-6;

bool isArcFamily(int code)
{
    return code == typeArc || code == typeAxisCircle || code == typeFillet;
}

bool isEllipseFamily(int code)
{
    return code == typeEllipse || code == typeAxisEllipse;
}


bool coincide(const C_point &a, const C_point &b)
{
    return a.distance(b) < coincidence;
}

void drawAll(const C_element_list &list, C_display *display, T_drawmode mode)
{
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        element->draw(display, mode);
}

// ---- chains ----

struct C_curve_ends
{
    C_point start;
    C_point end;
};

C_curve_ends ellipseEnds(const C_ellipse_geometry &e)
{
    return {e.pointAt(e.start), e.pointAt(e.start + e.span)};
}

// The start and end point of a curve piece, read from its geometry record.
C_curve_ends curveEnds(C_geometric *piece)
{
    const int code = piece->type();
    if (code == typeLine) {
        const auto *line = static_cast<const C_line_geometry *>(piece->getDataPoi());
        return {line->p1, line->p2};
    }
    if (isArcFamily(code))
        return ellipseEnds(static_cast<const C_arc_geometry *>(piece->getDataPoi())->toEllipse());
    return ellipseEnds(*static_cast<const C_ellipse_geometry *>(piece->getDataPoi()));
}

struct C_chain_state
{
    bool started = false;
    C_point start;
    C_point end;
};

// Attaches the piece at either end of the chain, reversing it when needed; false when it touches
// neither end.
bool attachPiece(C_geometric *piece, C_chain_state &chain, C_element_list &output)
{
    const C_curve_ends ends = curveEnds(piece);
    if (!chain.started) {
        chain = {true, ends.start, ends.end};
        output.append(piece);
        return true;
    }
    if (piece->getOppositePoint(chain.start)) {
        if (!coincide(chain.start, ends.start)) {
            chain.start = ends.start;
        } else {
            piece->reverse();
            chain.start = ends.end;
        }
        output.insert(piece);
        return true;
    }
    if (piece->getOppositePoint(chain.end)) {
        if (!coincide(chain.end, ends.end)) {
            chain.end = ends.end;
        } else {
            piece->reverse();
            chain.end = ends.start;
        }
        output.append(piece);
        return true;
    }
    return false;
}

// One pass over the input list; true when a piece was attached. Elements that were not used go
// back to the input list in their order.
bool chainPass(C_element_list &input, C_element_list &output, C_chain_state &chain,
               bool &interrupted, bool &error)
{
    bool attached = false;
    C_element_list aside;
    while (C_geometric *element = input.get()) {
        const int code = element->type();
        if (interrupted) {
            aside.append(element);
        } else if (code == typePointMarker) {
            element->unlink();
            delete element;
            interrupted = chain.started;
        } else if (!isCurvePiece(code)) {
            error = true;
        } else if (attachPiece(element, chain, output)) {
            attached = true;
        } else {
            aside.append(element);
        }
    }
    input.take(aside);
    return attached;
}

bool liesInStoredGroup(C_geometric *element)
{
    return element->getGroup() && element->getGroup()->getName() == "3D_GROUP_STORED";
}

bool holdsOnlyCurvePieces(const C_element_list &list)
{
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        if (!liesInStoredGroup(element) && !isCurvePiece(element->type()))
            return false;
    return true;
}

// The first piece at or after position from that has an end at p; -1 when there is none.
int findPieceAt(C_mglist &pieces, int from, const C_point &p)
{
    for (int i = from; i < pieces.count(); ++i)
        if (pieces[i]->getOppositePoint(p))
            return i;
    return -1;
}

// Brings the pieces into chain order behind the first one, as far as they connect.
void orderPieces(C_mglist &pieces)
{
    if (pieces.count() == 0)
        return;
    C_point chainEnd = curveEnds(pieces[0]).end;
    for (int next = 1; next < pieces.count(); ++next) {
        const int found = findPieceAt(pieces, next, chainEnd);
        if (found < 0)
            return;
        std::swap(pieces[next], pieces[found]);
        const C_curve_ends ends = curveEnds(pieces[next]);
        if (coincide(ends.start, chainEnd)) {
            chainEnd = ends.end;
        } else {
            pieces[next]->reverse();
            chainEnd = ends.start;
        }
    }
}

// ---- copies of a reference ----

bool isCopyOf(C_geometric *reference, C_geometric *element)
{
    // The group's copy test reads its argument as a group: compare only elements of one type.
    return element->type() == reference->type() && reference->isaCopyOf(element);
}

template <class F> bool treatCopies(C_element_list &list, C_element_list &rest, F treatCopy)
{
    C_geometric *reference = list.get();
    if (!reference)
        return false;
    while (C_geometric *element = list.get()) {
        if (isCopyOf(reference, element))
            treatCopy(element);
        else
            rest.append(element);
    }
    return !rest.isEmpty();
}

// ---- the module contour file ----

C_box drawingExtent()
{
    C_box extent;
    if (C_database *database = currentDatabase()) {
        database->getRootGroup()->recomputeBox();
        database->getRootGroup()->getBox(extent);
    }
    return extent;
}

// The largest element scale of the listed elements and of the direct members of listed groups;
// at least 1.0.
double largestScale(const C_element_list &list)
{
    double largest = 1.0;
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next()) {
        largest = std::max(largest, element->getScale());
        if (element->type() != C_group::typeCode)
            continue;
        C_group_iterator members(static_cast<C_group *>(element));
        while (C_geometric *member = members.next())
            largest = std::max(largest, member->getScale());
    }
    return largest;
}

// The written geometry is moved into the positive quadrant when the drawing reaches below zero
// in x or y; both coordinates move then.
C_point contourShift(const C_box &extent, double scale)
{
    if (extent.min.x < 0.0 || extent.min.y < 0.0)
        return {-extent.min.x * scale, -extent.min.y * scale};
    return {0.0, 0.0};
}

const char *kindLine(C_geometric *element)
{
    for (const char *kind : {"CONTOUR_+", "CONTOUR_-", "REFERENCE"})
        if (element->getName() == kind)
            return kind;
    return nullptr;
}

// Copies the members of the group into the work group, in their order. Only curve pieces and
// point markers can be chained; any other member makes the contour unusable and is not copied.
bool copyMembers(C_group *group, C_group &work)
{
    C_group_iterator members(group);
    while (C_geometric *member = members.next()) {
        const int code = member->type();
        if (!isCurvePiece(code) && code != typePointMarker)
            return false;
        C_geometric *copy = member->copy();
        if (!copy)
            return false;
        copy->link(&work);
    }
    return true;
}

// Takes a working copy to element scale 1.0 about the origin. The copy is scaled directly:
// rescale1 would leave an element on a locked layer unscaled.
void toUnitScale(C_geometric *piece)
{
    const double ratio = piece->getScale();
    C_matrix scaling;
    scaling.setScale(ratio, ratio);
    piece->transform2(scaling, ratio);
    piece->setScale(1.0);
}

double arcSpan(C_geometric *piece)
{
    return static_cast<const C_arc_geometry *>(piece->getDataPoi())->span;
}

// Writes the file body from copies of the listed elements. The copies of the written chain
// pieces are collected in a group, whose box gives the closing lines.
class C_contour_writer
{
public:
    C_contour_writer(C_outstream &out, const C_point &shift, double &scale)
        : out(out), shift(shift), scale(scale)
    {
    }

    bool writeElement(C_geometric *element)
    {
        const char *kind = kindLine(element);
        if (!kind || !writeLine(kind))
            return false;
        if (element->type() == typeLine)
            return writeSingleLine(element);
        if (element->type() == C_group::typeCode)
            return writeContour(static_cast<C_group *>(element));
        return false;
    }

    bool writeClosing()
    {
        C_box box;
        collected.getBox(box);
        const C_point max = box.max + shift;
        const C_point min = box.min + shift;
        return writeLine(ringSprintf("B %.12f %.12f", max.x, max.y)) &&
               writeLine(ringSprintf("S %.12f %.12f", min.x, min.y)) &&
               writeLine(ringSprintf("Z %.12f %.12f", shift.x, shift.y)) && writeLine("}") &&
               out.flush();
    }

private:
    bool writeLine(const char *text) { return out.writeLine(text, 0); }

    // A line by itself is written with the letter R in place of its own.
    bool writeSingleLine(C_geometric *line)
    {
        C_group holder;
        C_geometric *copy = line->copy();
        if (!copy)
            return false;
        copy->link(&holder);
        noteScale(copy->getScale());
        toUnitScale(copy);
        C_string text = copy->writeTextForm(shift);
        if (text.length() > 0)
            text.data()[0] = 'R';
        return writeLine(text.c_str());
    }

    // The members of a group, chained on copies.
    bool writeContour(C_group *group)
    {
        C_group work;
        if (!copyMembers(group, work))
            return false;
        C_element_list members;
        C_element_list chain;
        C_group_iterator walk(&work);
        while (C_geometric *member = walk.next())
            members.append(member);
        bool error = false;
        chainElements(members, chain, error);
        members.clear();
        const bool written = !error && writePieces(chain);
        chain.clear();
        return written;
    }

    bool writePieces(const C_element_list &chain)
    {
        C_tlist_iterator<C_geometric> walk(chain);
        while (C_geometric *piece = walk.next()) {
            if (!writePiece(piece))
                return false;
            piece->unlink();
            piece->link(&collected);
        }
        return true;
    }

    bool writePiece(C_geometric *piece)
    {
        noteScale(piece->getScale());
        const int code = piece->type();
        const bool arcOrFillet = code == typeArc || code == typeFillet;
        const double span = arcOrFillet ? arcSpan(piece) : 0.0;
        toUnitScale(piece);
        if (arcOrFillet && arcSpan(piece) != span)
            piece->reverse();
        if (isEllipseFamily(code))
            return writeEllipse(piece);
        return writeLine(piece->writeTextForm(shift).c_str());
    }

    // An ellipse, with axes or without, is written as circular arcs, which the section program
    // takes exactly: they pass through points of the ellipse and keep within a ten-millionth of
    // its larger semi-axis. An ellipse without area cannot be written.
    bool writeEllipse(C_geometric *ellipse)
    {
        const auto &curve = *static_cast<const C_ellipse_geometry *>(ellipse->getDataPoi());
        std::vector<C_arc_geometry> arcs;
        if (!arcsAlong(curve, 1e-7 * std::max(std::fabs(curve.a), std::fabs(curve.b)), arcs))
            return false;
        for (const C_arc_geometry &arc : arcs)
            if (!writeLine(arcTextForm(arc, shift).c_str()))
                return false;
        return true;
    }

    // The first written piece sets the scale; a later one of another scale makes it -1.0.
    void noteScale(double pieceScale)
    {
        if (!scaleNoted)
            scale = pieceScale;
        else if (pieceScale != scale)
            scale = -1.0;
        scaleNoted = true;
    }

    C_outstream &out;
    C_point shift;
    double &scale;
    bool scaleNoted = false;
    C_group collected;
};

} // namespace

bool isCurvePiece(int code)
{
    return code == typeLine || isArcFamily(code) || isEllipseFamily(code);
}

void flashElements(const C_element_list &list, C_display *display)
{
    if (!display)
        return;
    drawAll(list, display, 1);
    display->repaint();
    sleepAtLeast(500);
    drawAll(list, display, 0);
    display->repaint();
}

bool chainElements(C_element_list &input, C_element_list &output, bool &error)
{
    error = false;
    C_chain_state chain;
    bool interrupted = false;
    bool attached = true;
    while (!input.isEmpty() && attached && !interrupted)
        attached = chainPass(input, output, chain, interrupted, error);
    return input.isEmpty();
}

void orderChain(C_element_list &input, C_element_list &output, bool &error)
{
    error = !holdsOnlyCurvePieces(input);
    if (error)
        return;
    C_mglist pieces(100);
    while (C_geometric *element = input.get())
        if (!liesInStoredGroup(element))
            pieces.append(element);
    orderPieces(pieces);
    for (int i = 0; i < pieces.count(); ++i) {
        output.append(pieces[i]);
        input.append(pieces[i]);
    }
}

std::vector<C_geometric *> elementsOf(const C_element_list &list)
{
    std::vector<C_geometric *> elements;
    C_tlist_iterator<C_geometric> it(list);
    while (C_geometric *element = it.next())
        elements.push_back(element);
    return elements;
}

std::vector<C_geometric *> elementsOf(C_mglist &list)
{
    std::vector<C_geometric *> elements;
    for (int i = 0; i < list.count(); ++i)
        if (list[i])
            elements.push_back(list[i]);
    return elements;
}

void deleteElements(C_element_list &list)
{
    list.deleteAll();
}

bool setLayerOfCopies(C_element_list &list, int layer, C_element_list &rest)
{
    return treatCopies(list, rest, [layer](C_geometric *copy) { copy->setLayer(layer); });
}

bool deleteCopies(C_element_list &list, C_element_list &rest)
{
    return treatCopies(list, rest, [](C_geometric *copy) {
        if (C_database *database = currentDatabase())
            database->remove(copy);
        else
            copy->unlink();
        delete copy;
    });
}

int16_t writeModuleContour(const C_element_list &list, double &scale)
{
    scale = 0.0;
    if (list.isEmpty())
        return -2;
    clearStreamWriteError();
    int status = 0;
    C_outstream out(expandPath("~Modul_in.math").c_str(), status);
    if (status != 0 || !out.writeLine("{", 0))
        return -1;
    const C_point shift = contourShift(drawingExtent(), largestScale(list));
    C_contour_writer writer(out, shift, scale);
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        if (!writer.writeElement(element))
            return -1;
    return writer.writeClosing() ? 0 : -1;
}
