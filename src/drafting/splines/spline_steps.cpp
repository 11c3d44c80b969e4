/*
 * Carries out the steps that create splines and edit their control points. Creation waits for a
 * repeated point; the editing steps change a copy and hand it to replaceCurve, through which alone
 * a spline already in the drawing is altered. Moving a point spans three steps:
 * A_pick_spline_point puts the spline and a two-segment preview into the element list at 0 and 1
 * and the point's index into the value, A_drag_spline_point shifts the preview's middle, and
 * A_modify_spline copies the result back.
 */
#include "drafting/splines/spline_steps.h"

#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "elements/spline.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;
constexpr int messageStartDirection = 578;
constexpr int messageEndDirection = 579;

C_spline *asSpline(C_geometric *entry)
{
    return isElement(entry) ? dynamic_cast<C_spline *>(entry) : nullptr;
}

// The entry of the element list at the index, without taking it; null when there is none.
C_geometric *elementAt(C_asm_data *data, int index)
{
    auto it = data->newElementIterator();
    C_geometric *entry = it->next();
    for (int k = 0; k < index && entry; ++k)
        entry = it->next();
    return entry;
}

// The control point nearest to p; the first of equally near ones.
int nearestControlPoint(const C_spline &spline, const C_point &p)
{
    int nearest = 0;
    double best = spline.controlPoint(0).squaredDistance(p);
    // The bound is inclusive because n segments have n + 1 control points.
    for (int k = 1; k <= spline.segmentCount(); ++k) {
        const double d = spline.controlPoint(k).squaredDistance(p);
        // The strict comparison keeps the lower index on a tie, so where a closed spline's last
        // point coincides with its first, 0 is found.
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

// The spline takes the curve of the edited copy, between an erase and a draw, when the copy is
// still a spline a drawing keeps; false, with the spline unchanged, otherwise.
bool replaceCurve(C_spline &spline, C_spline &edited)
{
    // Tested before the erase, so that a refused edit does not touch the canvas either.
    if (edited.isInvalid())
        return false;
    // The erase needs the old curve and the draw the new one, so the assignment has to stay
    // between them.
    eraseFromCanvas(&spline);
    spline.getCurve() = edited.getCurve();
    spline.growGroupBox();
    drawOnCanvas(&spline);
    return true;
}

// The direction asked in the angle unit, offered as the direction of the vector; the vector
// turned to the direction answered (plus the turn given).
C_point askDirection(int message, const C_point &offered, double turn)
{
    const double unit = settings().getAngleUnit();
    const double offeredAngle = C_point().angleTo(offered);
    double answer = offeredAngle;
    // With an angle unit of 360 the factor is about 57.3, so pi / 2 radians correspond to 90.
    C_message(message).askDoubleScaled(answer, unit / (2 * pi));
    // An infinite or NaN answer would spoil the tangent, so the offered direction takes its place.
    if (!std::isfinite(answer))
        answer = offeredAngle;
    const double angle = answer + turn;
    // Only the direction is asked; the length stays that of the offered chord.
    return C_point(std::cos(angle), std::sin(angle)) * offered.length();
}

} // namespace

// Creation.

short A_create_spline::DoIt(C_asm_data *data, C_point, int)
{
    const int n = data->getPointCount();
    if (n < 2 || !(*data->getPoint(0) == *data->getPoint(1)))
        return 0;
    // The points from the oldest up to the one before the repeated one.
    std::vector<C_point> points;
    for (int k = n - 1; k >= 1; --k)
        points.push_back(*data->getPoint(k));
    // Input A, B, C, A, A leaves A, B, C, A here. The last A goes because close() joins C to the
    // first point itself.
    if (closed && points.size() > 2 && points.back() == points.front())
        points.pop_back();
    data->clear();
    // Two equal points at the very start leave a single one, so the input is cleared and nothing
    // is inserted.
    if (points.size() < 2)
        return 1;
    auto spline = std::make_unique<C_spline>();
    for (const C_point &p : points)
        spline->appendPoint(p);
    if (closed)
        spline->close();
    else
        askEndTangents(*spline);
    spline->interpolation();
    insertAndDraw(spline.release());
    return 1;
}

void A_create_spline::askEndTangents(C_spline &spline)
{
    const int n = spline.segmentCount();
    const C_point first = spline.segmentEnd(0) - spline.segmentStart(0);
    // For a last segment from (0, 0) to (4, 0) this is (-4, 0), offered at angle pi; accepting it
    // and adding pi gives the tangent (4, 0).
    const C_point last = spline.segmentStart(n - 1) - spline.segmentEnd(n - 1);
    spline.segmentStartTangent(0) = askDirection(messageStartDirection, first, 0.0);
    // The end direction is asked pointing back along the curve; the tangent runs forward.
    spline.segmentEndTangent(n - 1) = askDirection(messageEndDirection, last, pi);
}

// Moving a control point.

A_pick_spline_point::A_pick_spline_point() = default;

// Defined here, where C_spline is a complete type, because the unique_ptr member needs that to
// delete the preview; the header only declares the class.
A_pick_spline_point::~A_pick_spline_point() = default;

short A_pick_spline_point::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p = *data->getPoint(0);
    C_spline *spline = asSpline(data->takeElement());
    data->clear();
    if (!spline || spline->segmentCount() < 1)
        return 1;
    const int count = spline->segmentCount();
    const int c = nearestControlPoint(*spline, p);
    // These are the neighbouring control points, and the segments on either side are before and
    // after - 1. With 4 segments, c = 0 gives points 3 and 1 and segments 3 and 0. That is the
    // true neighbourhood on a closed spline; on an open one the wrapped side merely fills the
    // preview, being neither drawn nor copied back.
    const int before = c == 0 ? count - 1 : c - 1;
    const int after = c == count ? 1 : c + 1;

    preview = std::make_unique<C_spline>();
    preview->appendPoint(spline->controlPoint(before));
    preview->appendPoint(p);
    preview->appendPoint(spline->controlPoint(after));
    preview->segmentStartTangent(0) = spline->segmentStartTangent(before);
    preview->segmentEndTangent(0) = spline->segmentEndTangent(before);
    preview->segmentStartTangent(1) = spline->segmentStartTangent(after - 1);
    preview->segmentEndTangent(1) = spline->segmentEndTangent(after - 1);

    // The order matters: the feedback and the later steps look for the spline at 0 and the preview
    // at 1. The list gets a plain pointer to the preview while this step keeps ownership, so that
    // entry is valid until the next pick replaces the preview or the step is destroyed.
    data->appendElement(spline);
    data->appendElement(preview.get());
    data->setValue(c + 0.1);
    return 0;
}

short A_drag_spline_point::DoIt(C_asm_data *data, C_point, int)
{
    if (C_spline *preview = asSpline(elementAt(data, 1)))
        preview->segmentEnd(0) = *data->getPoint(0);
    return 0;
}

short A_modify_spline::DoIt(C_asm_data *data, C_point, int)
{
    C_spline *spline = asSpline(elementAt(data, 0));
    C_spline *preview = asSpline(elementAt(data, 1));
    if (!spline || !preview || preview->segmentCount() != 2)
        return 1;
    const double value = data->getValue();
    const int count = spline->segmentCount();
    // The negated range refuses NaN as well. With 3 segments, values from 0 up to but not
    // including 4 pass, and the cast below cuts 3.1 to 3.
    if (!(value >= 0.0 && value < count + 1.0))
        return 1;
    const int b = static_cast<int>(value);
    C_spline edited(*spline);
    edited.segmentStart(b) = preview->segmentEnd(0);
    if (b > 0)
        edited.segmentEndTangent(b - 1) = preview->segmentEndTangent(0);
    if (b < count)
        edited.segmentStartTangent(b) = preview->segmentStartTangent(1);
    // A closed spline holds its joint twice, as the start of segment 0 and the end of the last
    // segment. Both have to move together or the curve would come apart there.
    if (b == 0 && edited.isClosed()) {
        edited.segmentEnd(count - 1) = preview->segmentEnd(0);
        edited.segmentEndTangent(count - 1) = preview->segmentEndTangent(0);
    }
    replaceCurve(*spline, edited);
    data->clear();
    return 0;
}

// Whole splines and single control points.

short A_interpolate_spline::DoIt(C_asm_data *data, C_point, int)
{
    if (C_spline *spline = asSpline(data->takeElement())) {
        C_spline edited(*spline);
        if (edited.interpolation())
            replaceCurve(*spline, edited);
    }
    data->clear();
    return 0;
}

short A_delete_spline_point::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p = *data->getPoint(0);
    C_spline *spline = asSpline(data->takeElement());
    // At least one segment must remain, or two when closed: an open spline of 2 segments can still
    // lose a point.
    if (!spline || spline->segmentCount() <= (spline->isClosed() ? 2 : 1))
        return 1;
    C_spline edited(*spline);
    edited.removeControlPoint(nearestControlPoint(*spline, p));
    replaceCurve(*spline, edited);
    data->clear();
    return 0;
}

short A_insert_spline_point::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_point p = *data->getPoint(0);
    // Looked up without being taken, because A_pick_spline_point::DoIt takes it from the list at
    // the end.
    C_spline *spline = asSpline(elementAt(data, 0));
    if (!spline || spline->segmentCount() < 1) {
        data->clear();
        return 1;
    }
    double t = 0.0;
    int i = spline->nearestParameter(p, t);
    if (t > 0.0 && t < 1.0) {
        C_spline edited(*spline);
        if (edited.insertControlPoint(i, t))
            replaceCurve(*spline, edited);
        data->clear();
        return 1;
    }
    // Turns segment and parameter into a control point index: the end of segment 2 is point 3,
    // while t = 0 already means point i.
    if (t == 1.0)
        ++i;
    if (spline->isClosed() || (i != 0 && i != spline->segmentCount()) ||
        !extendAt(*spline, i, p)) {
        data->clear();
        return 1;
    }
    // The input is deliberately still filled here: the pick takes the same spline and reads the
    // same latest point, which now coincides with the end to be moved.
    return A_pick_spline_point::DoIt(data, cursor, inputCode);
}

bool A_insert_spline_point::extendAt(C_spline &spline, int i, const C_point &p)
{
    // Given on the end point itself, the end is picked as it is.
    if (p == spline.controlPoint(i))
        return true;
    C_spline edited(spline);
    const int count = edited.segmentCount();
    if (i == count) {
        if (!edited.appendPoint(p))
            return false;
        // The old segment count is the index of the new segment. Taking over the neighbour's
        // tangent keeps the joint smooth; after prepending, the former first segment is segment 1,
        // hence the mirrored indices below.
        edited.segmentStartTangent(count) = edited.segmentEndTangent(count - 1);
    } else {
        if (!edited.prependPoint(p))
            return false;
        edited.segmentEndTangent(0) = edited.segmentStartTangent(1);
    }
    return replaceCurve(spline, edited);
}
