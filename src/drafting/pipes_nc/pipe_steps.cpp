/*
 * Turns the collected points of the pipe commands into walls in the drawing. A step reads the kept
 * element and the points, corrects them through pipeContinuation, alongPipe and straightened, lets
 * the construction helper fill a list and passes it to insertPipe. The kept element links the
 * steps: the first one of a command sets it, and the later ones choose by it between continuing an
 * element and starting free.
 */
#include "drafting/pipes_nc/pipe_steps.h"

#include "inputs/line_previews.h"
#include "controller/asm_data.h"
#include "database/type_codes.h"
#include "elements/construct_helper.h"
#include "foundation/numeric.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/settings.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using std::numbers::pi;

namespace {

// The elements the construction helper made go into the drawing together, or none of them.
void insertPipe(C_element_list &made)
{
    std::vector<std::unique_ptr<C_geometric>> elements;
    while (C_geometric *element = made.get())
        elements.emplace_back(element);
    insertAndDraw(std::move(elements));
}

// The line or arc at the front of the element list; null for anything else.
C_geometric *lineOrArcPicked(C_asm_data *data)
{
    // A fresh iterator only looks at the front element and leaves it in the list. isElement is
    // asked before the type is read.
    C_geometric *entry = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    if (!isElement(entry) || (entry->type() != typeLine && entry->type() != typeArc))
        return nullptr;
    return entry;
}

short pipeChainStep(C_asm_data *data, bool mitre)
{
    C_geometric *previous = data->getKeptElement();
    // Cleared once read, so that the next piece starts from the corner stored below and not from
    // the element again.
    data->setKeptElement(nullptr);
    const C_point p2 = *data->getPoint(2), p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    C_pipe_corner corner = pipeCorner(previous, mitre ? p1 : p2, p2, p1, p0);
    C_element_list made;
    makeCornerPiece(corner, mitre, made);
    insertPipe(made);
    *data->getPoint(0) = corner.c;
    *data->getPoint(1) = corner.b;
    // The test uses the corrected points, so two different picks can also end the chain when
    // straightening brings them together.
    return corner.b == corner.c ? 1 : 0;
}

} // namespace

double pipeHalfWidth()
{
    const C_defaults &s = settings();
    // A nominal width of 100 at scale 2 and unit factor 1 gives 100 / (2 * 2 * 1) = 25.
    return s.getPipeNominalWidth() / (s.getScale() * 2.0 * s.getUnitFactor());
}

C_pipe_start pipeContinuation(C_geometric *element, const C_point &pick)
{
    C_pipe_start from{pick, 0.0};
    C_point end = pick;
    C_construct_helper::endDirection(element, pick, end, from.direction);
    // fmod keeps the sign, hence the added pi: both -pi/2 and 3pi/2 end as pi/2, and opposite
    // senses of the element give the same run.
    from.direction = std::fmod(from.direction, pi);
    if (from.direction < 0.0)
        from.direction += pi;
    // Direction 0 gives side pi/2 and direction 3pi/4 gives pi/4, so the side stays below pi too.
    // For an element ending at (0, 0) with direction 0 and half width 5, the pipe starts at (0,
    // 5).
    const double side = from.direction >= pi / 2 ? from.direction - pi / 2 : from.direction + pi / 2;
    from.start.setPolar(end, pipeHalfWidth(), side);
    return from;
}

C_point alongPipe(const C_pipe_start &from, const C_point &point)
{
    return footOnLine(from.start, C_point().setPolar(from.start, 1.0, from.direction), point);
}

C_point straightened(const C_point &base, const C_point &point)
{
    const C_defaults &s = settings();
    return s.isCoordRotated() ? projectOnRightAngle(base, point, s.getCoordRotation()) : point;
}

C_pipe_corner pipeCorner(C_geometric *previous, const C_point &pick, const C_point &p2,
                         const C_point &p1, const C_point &p0)
{
    C_pipe_corner corner;
    if (previous) {
        const C_pipe_start from = pipeContinuation(previous, pick);
        corner.a = from.start;
        corner.b = alongPipe(from, p1);
    } else {
        corner.a = p2;
        corner.b = straightened(p2, p1);
    }
    // This needs the corrected corner, so b comes first. If the run starts at (0, 5) with
    // direction 0 and p1 is (20, 7), b is (20, 5), and the end is bound to that point, not to p1.
    corner.c = straightened(corner.b, p0);
    return corner;
}

void makeCornerPiece(C_pipe_corner &corner, bool mitre, C_element_list &made)
{
    if (mitre)
        constructHelper().makeMitreCorner(corner.a, corner.b, corner.c, made);
    else
        constructHelper().makeBendCorner(corner.a, corner.b, corner.c, made);
}

short A_keep_pipe_start::DoIt(C_asm_data *data, C_point, int)
{
    data->setKeptElement(lineOrArcPicked(data));
    return 0;
}

short A_pipe_segment::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    C_point start = p1, end;
    if (C_geometric *previous = data->getKeptElement()) {
        const C_pipe_start from = pipeContinuation(previous, p1);
        start = from.start;
        end = alongPipe(from, p0);
    } else {
        end = straightened(start, p0);
    }
    // Compared after the correction: a second point square across from the start of a continued
    // run has its foot on the start and would leave no length.
    if (start == end)
        return refuseCoincidentPoints();
    C_element_list made;
    constructHelper().makeSideParallels(start, end, made);
    insertPipe(made);
    return 0;
}

short A_flash_line_or_arc::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *start = lineOrArcPicked(data);
    // Stored before the test, so a pick of anything else also clears an element kept earlier.
    data->setKeptElement(start);
    if (!start)
        return 1;
    flashOnCanvas(start);
    return 0;
}

short A_pipe_bend::DoIt(C_asm_data *data, C_point, int)
{
    // The way without a kept element collects one more point, the one that gives the direction, so
    // the start is point 2 there and point 1 otherwise.
    C_pipe_start from;
    if (C_geometric *previous = data->getKeptElement()) {
        from = pipeContinuation(previous, *data->getPoint(1));
    } else {
        from.start = *data->getPoint(2);
        from.direction = from.start.angleTo(*data->getPoint(1));
    }
    C_element_list made;
    // The preview puts the construction angle back after its trial bend; here it is left used up,
    // as this is the bend it was set for.
    constructHelper().makeBend(from.direction, from.start, *data->getPoint(0), made);
    insertPipe(made);
    return 0;
}

short A_pipe_branch_left::DoIt(C_asm_data *data, C_point, int)
{
    return pipeChainStep(data, false);
}

short A_pipe_branch_right::DoIt(C_asm_data *data, C_point, int)
{
    return pipeChainStep(data, true);
}
