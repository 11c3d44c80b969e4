#include "modules/strands/strand_steps.h"

#include "modules/strands/profile.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "inputs/coord_entry.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>

namespace {

constexpr int messageNotKeepable = 1490;
constexpr short rightButton = 1001;
constexpr short leftButton = 1002;
constexpr short middleButton = 1003;

// What the running strand command keeps from one step to the next. Elements it names leave it
// when they leave the drawing or are destroyed.
struct C_strand_state
{
    // 176: the latest click before any adjustment and the point before it.
    C_point lastClick;
    C_point previousClick;
    // 176: the last straight piece waits for a bend; the command's end draws it to its full
    // length when none came. The piece shortened for the bend, when one was built.
    bool rebuildDue = false;
    C_geometric *shortenedPiece = nullptr;
    // 230: the straight piece still to build once the next corner's bend is known.
    bool pendingStraight = false;
    C_point pendingEnd;
    C_point pendingStart;
    // 230: the strand group; it enters the drawing with its first piece.
    C_group *strandGroup = nullptr;
};

C_strand_state &plainStrandState()
{
    static C_strand_state state;
    return state;
}

void forgetLostElement(C_geometric *element, T_element_loss)
{
    C_strand_state &state = plainStrandState();
    if (state.shortenedPiece == element)
        state.shortenedPiece = nullptr;
    if (state.strandGroup == element)
        state.strandGroup = nullptr;
}

C_strand_state &strandState()
{
    static const bool observed = (addLossObserver(forgetLostElement), true);
    (void)observed;
    return plainStrandState();
}

void makeLastPoint(const C_point &p)
{
    pointerModifier().latestPoint = p - entryZeroPoint();
}

// The element picked with the latest point; null when none was.
C_geometric *pickedElement(C_asm_data *data)
{
    C_geometric *entry = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    return isElement(entry) ? entry : nullptr;
}

// The piece with its filled area into the group, or else into the drawing, and drawn. A group
// not yet in the drawing enters it with its first piece. False, with the piece deleted and
// message 1490, when the drawing cannot keep it.
bool insertPiece(C_group *piece, C_group *group)
{
    insertFillArea(piece, profile().makeFillArea(piece));
    if (!group)
        return insertAndDraw(piece);
    if (!group->isLinked()) {
        piece->link(group);
        return insertAndDraw(group);
    }
    if (!isKeepable(*piece)) {
        delete piece;
        C_message(messageNotKeepable).show();
        return false;
    }
    piece->link(group);
    if (C_database *database = currentDatabase())
        database->markChanged(piece);
    drawOnCanvas(piece);
    return true;
}

// The three points in line: the directions from p to c and from c to t hardly differ.
bool inLine(const C_point &p, const C_point &c, const C_point &t)
{
    return std::fabs(std::sin(p.angleTo(c) - c.angleTo(t))) < 0.0001;
}

// The bend made by a bend step goes into the drawing; its end becomes the last point, and the
// strand's last straight piece no longer waits for one.
short keepBend(C_group *bend, const C_point &end)
{
    if (!bend || !insertPiece(bend, nullptr))
        return 1;
    makeLastPoint(end);
    C_strand_state &state = strandState();
    state.shortenedPiece = nullptr;
    state.rebuildDue = false;
    return 0;
}

} // namespace

C_point endAtElement(const C_point &start, const C_point &end, C_geometric *element)
{
    if (!element)
        return end;
    CLINE probe(start, end);
    C_point q;
    if (probe.nearestIntersectionToEnd(element, q))
        return q;
    element->nearestPoint(q, end);
    return q;
}

C_point adjustedPoint(short inputCode, C_asm_data *data)
{
    const C_defaults &s = settings();
    const C_point p0 = *data->getPoint(0);
    if (!s.isCoordRotated())
        return p0;
    const C_point p1 = *data->getPoint(1);
    C_point p = p0;
    if (inputCode == rightButton)
        p = endAtElement(p1, projectOnRightAngle(p1, p0, s.getCoordRotation()),
                         pickedElement(data));
    else if (inputCode == leftButton)
        p = projectOnRightAngle(p1, p0, s.getCoordRotation());
    makeLastPoint(p);
    return p;
}

int addStraightPiece(C_point a, C_point b, C_group *group)
{
    if (a == b)
        return 1;
    C_group *piece = profile().buildStraight(a, b, 0);
    if (!piece)
        return 1;
    return insertPiece(piece, group) ? 0 : 1;
}

int addCornerBend(C_point &p, C_point c, C_point &t, short inputCode, C_group *group)
{
    if (p == c || c == t || inLine(p, c, t)) {
        p = t = c;
        return 1;
    }
    C_group *bend = profile().buildChain(p, c, t, inputCode);
    if (!bend)
        return 1;
    return insertPiece(bend, group) ? 0 : 1;
}

void finishDrawnStrand()
{
    C_strand_state &state = strandState();
    const bool rebuild = state.rebuildDue && currentDatabase();
    if (rebuild && state.shortenedPiece) {
        C_geometric *piece = state.shortenedPiece;
        eraseFromCanvas(piece);
        currentDatabase()->remove(piece);
        delete piece;
    }
    if (rebuild) {
        C_asm_data clicks;
        clicks.pushPoint(state.previousClick).pushPoint(state.lastClick);
        A_place_profile().DoIt(&clicks, state.lastClick, 0);
    }
    state = {};
}

void finishStrandGroup()
{
    C_strand_state &state = strandState();
    if (state.pendingStraight && currentDatabase())
        addStraightPiece(state.pendingStart, state.pendingEnd, state.strandGroup);
    if (state.strandGroup && !state.strandGroup->isLinked())
        delete state.strandGroup;
    state = {};
}

short A_place_profile::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point p1 = *data->getPoint(1);
    C_point e = profile().snapAngle(p1, *data->getPoint(0));
    if (inputCode == rightButton)
        e = endAtElement(p1, e, pickedElement(data));
    if (e == p1)
        return refuseCoincidentPoints();
    C_group *piece = profile().buildStraight(p1, e, 0);
    if (!piece || !insertPiece(piece, nullptr))
        return 1;
    makeLastPoint(e);
    strandState().shortenedPiece = nullptr;
    return 0;
}

short A_straight_piece::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_point &p0 = *data->getPoint(0);
    p0 = adjustedPoint(static_cast<short>(inputCode), data);
    return static_cast<short>(addStraightPiece(*data->getPoint(1), p0, nullptr));
}

short A_snap_point::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_point &p0 = *data->getPoint(0);
    if (inputCode != middleButton)
        p0 = profile().snapAngle(*data->getPoint(1), p0);
    makeLastPoint(p0);
    return 0;
}

short A_corner_bend::DoIt(C_asm_data *data, C_point, int)
{
    double angle = 0.0;
    C_point &p0 = *data->getPoint(0);
    C_group *bend =
        profile().buildBend(*data->getPoint(1), *data->getPoint(2), p0, 0, angle);
    return keepBend(bend, p0);
}

short A_tangent_bend::DoIt(C_asm_data *data, C_point, int)
{
    double angle = 0.0;
    C_point &p0 = *data->getPoint(0);
    C_group *bend =
        profile().buildTangentBend(*data->getPoint(2), *data->getPoint(1), p0, 0, angle);
    return keepBend(bend, p0);
}

short A_mirror_cursor::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_point &p0 = *data->getPoint(0);
    p0 = adjustedPoint(static_cast<short>(inputCode), data);
    if (C_display *display = mainDisplay())
        display->warpCursor(*data->getPoint(1) * 2 - p0);
    return 0;
}

short A_chain_bend::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_point a = *data->getPoint(1), b = *data->getPoint(0);
    if (addCornerBend(a, *data->getPoint(2), b, static_cast<short>(inputCode), nullptr) != 0)
        return 1;
    makeLastPoint(b);
    return 0;
}

short A_arc_bend::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point p2 = *data->getPoint(2), p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    if (p1 == p2 || p2 == p0 || inLine(p1, p2, p0))
        return 1;
    C_point t = p0;
    C_group *bend = profile().buildArcBend(p1, p2, t, static_cast<short>(inputCode));
    if (!bend || !insertPiece(bend, nullptr))
        return 1;
    makeLastPoint(t);
    return 0;
}

short A_draw_strand::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_strand_state &state = strandState();
    C_point &p0 = *data->getPoint(0);
    C_point &p1 = *data->getPoint(1);
    state.lastClick = p0;
    state.previousClick = p1;
    C_point e = profile().snapAngle(p1, p0);
    const bool click =
        inputCode == rightButton || inputCode == leftButton || inputCode == middleButton;
    if (inputCode == rightButton)
        e = endAtElement(p1, e, pickedElement(data));
    // After a click the piece ends a bend radius short of the point, where the bend starts.
    if (click)
        p0 = profile().shortenToRadius(p1, e);
    if (p0 == p1) {
        if (e == p1)
            return 1;
        // No room for a straight piece: the bend starts at point 1 toward the click.
        p1 = p0 * 2 - e;
        state.rebuildDue = true;
        state.shortenedPiece = nullptr;
        return 0;
    }
    C_group *piece = profile().buildStraight(p1, p0, 0);
    if (!piece || !insertPiece(piece, nullptr))
        return 1;
    makeLastPoint(p0);
    state.rebuildDue = click;
    state.shortenedPiece = click ? piece : nullptr;
    return 0;
}

short A_strand_point::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point p = adjustedPoint(static_cast<short>(inputCode), data);
    const C_point p1 = *data->getPoint(1);
    if (p == p1)
        return 1;
    *data->getPoint(0) = p;
    C_strand_state &state = strandState();
    state.pendingStraight = true;
    state.pendingEnd = p;
    state.pendingStart = p1;
    return 0;
}

short A_strand_group::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_strand_state &state = strandState();
    if (!state.strandGroup)
        state.strandGroup = profile().newStrandGroup();
    const C_point p2 = *data->getPoint(2), corner = *data->getPoint(1);
    C_point a = p2, b = *data->getPoint(0);
    addCornerBend(a, corner, b, static_cast<short>(inputCode), state.strandGroup);
    if (a.distance(corner) < p2.distance(corner))
        addStraightPiece(p2, a, state.strandGroup);
    *data->getPoint(0) = b;
    makeLastPoint(b);
    state.pendingStraight = false;
    return 0;
}
