/*
 * Builds and draws the piece a strand command would make if the cursor were the next point.
 * feedback() runs the common sequence and leaves the geometry to the virtual build(), which each
 * subclass overrides with its own call to the profile object. The stacked points are read afresh
 * on every call, so the only thing kept between moves is the piece last built.
 */
#include "modules/strands/strand_previews.h"

#include "modules/strands/profile.h"
#include "controller/asm_data.h"
#include "database/group.h"
#include "devices/display.h"
#include "devices/surface_state.h"
#include "foundation/numeric.h"
#include "inputs/feedbacks.h"
#include "settings/settings.h"

namespace {

constexpr int previewFlag = 1;
constexpr short previewCode = 0;

// Takes ownership of what a profile builder returns; a null result becomes an empty pointer, which
// feedback() does not draw.
std::unique_ptr<C_geometric> owned(C_geometric *piece)
{
    return std::unique_ptr<C_geometric>(piece);
}

} // namespace

C_profile_feedback::C_profile_feedback() = default;

C_profile_feedback::~C_profile_feedback()
{
    surfaceState().newEcho = 0;
}

void C_profile_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    // A refused start leaves the earlier piece in place, so getPreview() still returns it.
    if (!startPreview(mode))
        return;
    // The old piece is destroyed before the new one is built, so a build that yields nothing
    // leaves null and not a stale preview.
    preview.reset();
    preview = build(data, cursor);
    if (C_display *display = mainDisplay(); display && preview)
        preview->draw(display, 2);
}

std::unique_ptr<C_geometric> C_profile_feedback::build(C_asm_data *data, C_point cursor)
{
    const C_point p0 = *data->getPoint(0);
    return owned(profile().buildStraight(p0, profile().snapAngle(p0, cursor), previewFlag));
}

std::unique_ptr<C_geometric> C_profile_radius_feedback::build(C_asm_data *data, C_point cursor)
{
    // Snapping comes first, because the piece is shortened along the snapped direction;
    // A_draw_strand uses the same order after a click.
    C_profile &p = profile();
    const C_point p0 = *data->getPoint(0);
    const C_point end = p.shortenToRadius(p0, p.snapAngle(p0, cursor));
    return owned(p.buildStraight(p0, end, previewFlag));
}

std::unique_ptr<C_geometric> C_profile_ortho_feedback::build(C_asm_data *data, C_point cursor)
{
    const C_defaults &s = settings();
    const C_point p0 = *data->getPoint(0);
    const C_point end =
        s.isCoordRotated() ? projectOnRightAngle(p0, cursor, s.getCoordRotation()) : cursor;
    return owned(profile().buildStraight(p0, end, previewFlag));
}

std::unique_ptr<C_geometric> C_profile_bend_feedback::build(C_asm_data *data, C_point cursor)
{
    C_point leg = *data->getPoint(0);
    double angle = 0.0;
    return owned(profile().buildBend(leg, *data->getPoint(1), cursor, previewFlag, angle));
}

std::unique_ptr<C_geometric> C_profile_tangent_bend_feedback::build(C_asm_data *data,
                                                                    C_point cursor)
{
    // The matching step passes points 2 and 1, since by then the click itself is stacked as point
    // 0. The angle is required by the call and dropped here.
    double angle = 0.0;
    return owned(profile().buildTangentBend(*data->getPoint(1), *data->getPoint(0), cursor,
                                            previewFlag, angle));
}

std::unique_ptr<C_geometric> C_profile_arc_bend_feedback::build(C_asm_data *data,
                                                                C_point cursor)
{
    return owned(
        profile().buildArcBend(*data->getPoint(0), *data->getPoint(1), cursor, previewCode));
}

std::unique_ptr<C_geometric> C_profile_chain_feedback::build(C_asm_data *data, C_point cursor)
{
    // A copy, because buildChain moves its first argument to the bend's start and the stacked
    // point must stay as it is.
    C_point start = *data->getPoint(0);
    return owned(profile().buildChain(start, *data->getPoint(1), cursor, previewCode));
}

std::unique_ptr<C_geometric> C_profile_chain_group_feedback::build(C_asm_data *data,
                                                                   C_point cursor)
{
    C_profile &p = profile();
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    auto group = std::make_unique<C_group>();
    // Starts at point 1, so without a bend it stays there and the test below adds no straight
    // piece.
    C_point q = p1;
    if (C_group *chain = p.buildChain(q, p0, cursor, previewCode))
        chain->link(group.get());
    // A straight piece is needed only if the bend starts nearer the corner than point 1. With the
    // corner at (0,0), point 1 at (100,0) and the bend starting at (30,0), 900 < 10000 gives a
    // piece from 100 to 30.
    if (q.squaredDistance(p0) < p1.squaredDistance(p0))
        if (C_group *straight = p.buildStraight(p1, q, previewFlag))
            straight->link(group.get());
    return group;
}
