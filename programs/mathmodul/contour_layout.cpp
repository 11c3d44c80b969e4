#include "contour_layout.h"

#include "foundation/intersections.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

using std::numbers::pi;

// Comparisons of pieces beyond this are no drawing's section: the check refuses the file
// rather than run for minutes.
constexpr long long workLimit = 200'000'000;

struct C_work
{
    long long left = workLimit;

    bool spend(long long amount)
    {
        left -= amount;
        return left >= 0;
    }
};

C_box grown(C_box box, double by)
{
    box.min -= C_point(by, by);
    box.max += C_point(by, by);
    return box;
}

bool meets(const C_box &a, const C_box &b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

C_box pieceBox(const C_edge_piece &piece)
{
    C_box box(piece.startPoint(), piece.endPoint());
    if (!piece.arc)
        return box;
    // The points where the arc turns in x or y, when it passes them.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * pi / 2;
        if (angleInSweep(piece.start, piece.sweep(), angle)) {
            const C_point p =
                piece.centre + C_point(std::cos(angle), std::sin(angle)) * piece.radius;
            box.extend(C_box(p, p));
        }
    }
    return box;
}

double distanceTo(const C_edge_piece &piece, const C_point &p)
{
    if (piece.arc) {
        const C_point d = p - piece.centre;
        if (angleInSweep(piece.start, piece.sweep(), std::atan2(d.y, d.x)))
            return std::fabs(std::hypot(d.x, d.y) - piece.radius);
        return std::min(p.distance(piece.startPoint()), p.distance(piece.endPoint()));
    }
    const C_point d = piece.to - piece.from;
    const double length = d.dot(d);
    const double t = length > 0.0 ? std::clamp(d.dot(p - piece.from) / length, 0.0, 1.0) : 0.0;
    return p.distance(piece.from + d * t);
}

// The fraction of the way along the piece at which it passes nearest the point.
double fractionAt(const C_edge_piece &piece, const C_point &p)
{
    if (!piece.arc) {
        const C_point d = piece.to - piece.from;
        const double length = d.dot(d);
        return length > 0.0 ? std::clamp(d.dot(p - piece.from) / length, 0.0, 1.0) : 0.0;
    }
    const double sweep = piece.sweep();
    const double angle = std::atan2(p.y - piece.centre.y, p.x - piece.centre.x);
    double along = std::fmod(sweep > 0 ? angle - piece.start : piece.start - angle, fullTurn);
    if (along < 0.0)
        along += fullTurn;
    if (along <= std::fabs(sweep))
        return along / std::fabs(sweep);
    // Beyond the end: the nearer end.
    return along - std::fabs(sweep) < fullTurn - along ? 1.0 : 0.0;
}

C_line_geometry lineOf(const C_edge_piece &piece)
{
    return {piece.from, piece.to};
}

C_arc_geometry arcOf(const C_edge_piece &piece)
{
    return {piece.centre, piece.radius, piece.start, piece.sweep()};
}

// Where the two pieces cross or touch; each point found lies on both within the tolerance.
std::vector<C_point> crossings(const C_edge_piece &a, const C_edge_piece &b, double tolerance)
{
    C_point_list hitList, missList;
    int hits = 0, misses = 0;
    if (!a.arc && !b.arc)
        intersectLineLine(lineOf(a), lineOf(b), hitList, missList, hits, misses);
    else if (!a.arc)
        intersectLineCircle(lineOf(a), arcOf(b), hitList, missList, hits, misses);
    else if (!b.arc)
        intersectLineCircle(lineOf(b), arcOf(a), hitList, missList, hits, misses);
    else
        intersectCircleCircle(arcOf(a), arcOf(b), hitList, missList, hits, misses);
    std::vector<C_point> points, missed;
    takePoints(hitList, points);
    takePoints(missList, missed);
    std::erase_if(points, [&](const C_point &p) {
        return distanceTo(a, p) > tolerance || distanceTo(b, p) > tolerance;
    });
    return points;
}

// The points where the pieces meet: their crossings, and the ends and middles of either that
// lie on the other (where they run along one another, the crossings find nothing).
std::vector<C_point> contacts(const C_edge_piece &a, const C_edge_piece &b, double tolerance)
{
    std::vector<C_point> points = crossings(a, b, tolerance);
    for (const auto &[piece, other] : {std::pair(&a, &b), std::pair(&b, &a)})
        for (double fraction : {0.0, 0.5, 1.0})
            if (const C_point p = piece->at(fraction); distanceTo(*other, p) <= tolerance)
                points.push_back(p);
    return points;
}

bool onOneCarrier(const C_edge_piece &a, const C_edge_piece &b, double tolerance)
{
    if (a.arc != b.arc)
        return false;
    if (a.arc)
        return a.centre.distance(b.centre) <= tolerance &&
               std::fabs(a.radius - b.radius) <= tolerance;
    const C_point d = a.to - a.from;
    const double length = d.length();
    auto offCarrier = [&](const C_point &p) { return std::fabs(d.cross(p - a.from)) / length; };
    return length > tolerance && offCarrier(b.from) <= tolerance && offCarrier(b.to) <= tolerance;
}

// A contour made ready for the tests: the boxes of its pieces, grown by the tolerance, where
// each piece begins (the pieces meet there), its box and its tolerance.
struct C_shape
{
    const C_contour *contour = nullptr;
    std::vector<C_box> boxes;
    std::vector<C_point> joints;
    C_box box;
    double tolerance = 0.0;

    const std::vector<C_edge_piece> &pieces() const { return contour->pieces; }
};

C_shape shapeOf(const C_contour &contour)
{
    C_shape shape;
    shape.contour = &contour;
    shape.box = C_box('i');
    for (const C_edge_piece &piece : contour.pieces) {
        shape.boxes.push_back(pieceBox(piece));
        shape.box.extend(shape.boxes.back());
        shape.joints.push_back(piece.startPoint());
    }
    // Points that rounding leaves this far apart are one: a billionth of the contour's size,
    // and some units in the last place of its coordinates.
    const double size = shape.box.min.distance(shape.box.max);
    const double magnitude = std::max({std::fabs(shape.box.min.x), std::fabs(shape.box.min.y),
                                       std::fabs(shape.box.max.x), std::fabs(shape.box.max.y)});
    shape.tolerance = 1e-9 * size + 1e-13 * magnitude;
    for (C_box &box : shape.boxes)
        box = grown(box, shape.tolerance);
    shape.box = grown(shape.box, shape.tolerance);
    return shape;
}

// Calls visit(i, j) with i < j for every two boxes that meet, found by a sweep along x, until a
// visit answers false. False when a visit did or the work ran out.
template <class F> bool forMeetingBoxes(const std::vector<C_box> &boxes, C_work &work, F visit)
{
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return boxes[a].min.x < boxes[b].min.x; });
    std::vector<size_t> open;
    for (size_t k : order) {
        if (!work.spend(static_cast<long long>(open.size()) + 1))
            return false;
        std::erase_if(open, [&](size_t a) { return boxes[a].max.x < boxes[k].min.x; });
        for (size_t a : open)
            if (meets(boxes[a], boxes[k]) && !visit(std::min(a, k), std::max(a, k)))
                return false;
        open.push_back(k);
    }
    return true;
}

// Crossings of a horizontal ray from the point to the right with the part of an edge from u
// to v that runs monotonously in y, whose x at the ray's height is crossingX(y).
template <class F>
bool crossesRay(const C_point &p, const C_point &u, const C_point &v, F crossingX)
{
    return (u.y > p.y) != (v.y > p.y) && crossingX(p.y) > p.x;
}

// Whether the point lies inside the contour, by the parity of the crossings of a ray; each
// piece runs from its joint to the next, an arc split where it turns in y.
bool isInside(const C_shape &shape, const C_point &p)
{
    const std::vector<C_edge_piece> &pieces = shape.pieces();
    bool inside = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const C_edge_piece &piece = pieces[i];
        const C_point &from = shape.joints[i];
        const C_point &to = shape.joints[(i + 1) % pieces.size()];
        if (!piece.arc) {
            inside ^= crossesRay(p, from, to, [&](double y) {
                return from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y);
            });
            continue;
        }
        const double sweep = piece.sweep();
        const double end = piece.start + sweep;
        const double direction = sweep > 0 ? 1.0 : -1.0;
        // The top and bottom of the circle within the sweep, in its order.
        std::vector<double> angles{piece.start};
        double turn = (sweep > 0 ? std::floor((piece.start - pi / 2) / pi) + 1
                                 : std::ceil((piece.start - pi / 2) / pi) - 1);
        for (double angle = pi / 2 + turn * pi; direction * (end - angle) > 0;
             angle += direction * pi)
            angles.push_back(angle);
        angles.push_back(end);
        const double c = piece.centre.x, r = piece.radius;
        auto pointOf = [&](size_t k) {
            if (k == 0)
                return from;
            if (k + 1 == angles.size())
                return to;
            return C_point(c, piece.centre.y + r * std::round(std::sin(angles[k])));
        };
        for (size_t k = 0; k + 1 < angles.size(); ++k) {
            const double side = std::cos((angles[k] + angles[k + 1]) / 2) >= 0.0 ? 1.0 : -1.0;
            inside ^= crossesRay(p, pointOf(k), pointOf(k + 1), [&](double y) {
                const double dy = y - piece.centre.y;
                return c + side * std::sqrt(std::max(0.0, r * r - dy * dy));
            });
        }
    }
    return inside;
}

enum class T_side
{
    inside,
    outside,
    on
};

T_side sideOf(const C_shape &shape, const C_point &p, double tolerance, C_work &work)
{
    work.spend(static_cast<long long>(shape.boxes.size()));
    for (size_t i = 0; i < shape.boxes.size(); ++i)
        if (meets(shape.boxes[i], C_box(p, p)) && distanceTo(shape.pieces()[i], p) <= tolerance)
            return T_side::on;
    return isInside(shape, p) ? T_side::inside : T_side::outside;
}

enum class T_lie
{
    inside,
    outside,
    crossing,
    same
};

// Where the contour q lies against the contour p. The pieces of q that come near p are cut
// where they meet p, and the middle of each part tells its side; with no piece near p, the
// middle of the first piece tells the side of all.
T_lie lieOf(const C_shape &q, const C_shape &p, double tolerance, C_work &work)
{
    bool in = false, out = false, near = false;
    auto note = [&](const C_point &point) {
        const T_side side = sideOf(p, point, tolerance, work);
        in = in || side == T_side::inside;
        out = out || side == T_side::outside;
    };
    for (size_t i = 0; i < q.boxes.size() && work.spend(static_cast<long long>(p.boxes.size()));
         ++i) {
        const C_edge_piece &piece = q.pieces()[i];
        std::vector<double> cuts{0.0, 1.0};
        for (size_t j = 0; j < p.boxes.size(); ++j)
            if (meets(q.boxes[i], p.boxes[j]))
                for (const C_point &point : contacts(piece, p.pieces()[j], tolerance))
                    cuts.push_back(fractionAt(piece, point));
        if (cuts.size() == 2)
            continue;
        near = true;
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k)
            if (cuts[k + 1] - cuts[k] > 1e-12)
                note(piece.at((cuts[k] + cuts[k + 1]) / 2));
    }
    if (!near)
        note(q.pieces().front().at(0.5));
    if (in && out)
        return T_lie::crossing;
    if (in)
        return T_lie::inside;
    return out ? T_lie::outside : T_lie::same;
}

std::string nameOf(const std::vector<C_contour> &contours, size_t k)
{
    return "Kontur " + std::to_string(k + 1) + (contours[k].hole ? " (Loch)" : " (Aussenkontur)");
}

enum class T_self
{
    simple,
    crossing,
    runsBack
};

// Whether two pieces of the contour meet elsewhere than where one ends and the next begins.
T_self selfContact(const C_shape &shape, size_t i, size_t j)
{
    const std::vector<C_edge_piece> &pieces = shape.pieces();
    const double tolerance = shape.tolerance;
    std::vector<C_point> joints;
    if (j == i + 1)
        joints.push_back(shape.joints[j]);
    if (i == 0 && j + 1 == pieces.size())
        joints.push_back(shape.joints[0]);
    for (const C_point &p : contacts(pieces[i], pieces[j], tolerance)) {
        const bool atJoint = std::any_of(joints.begin(), joints.end(), [&](const C_point &joint) {
            return p.distance(joint) <= tolerance;
        });
        if (!atJoint)
            return onOneCarrier(pieces[i], pieces[j], tolerance) ? T_self::runsBack
                                                                 : T_self::crossing;
    }
    return T_self::simple;
}

class C_layout_check
{
public:
    C_layout_check(const std::vector<C_contour> &contours, const std::vector<double> &areas,
                   std::string &error)
        : contours(contours), areas(areas), error(error), parents(contours.size(), none)
    {
        for (const C_contour &contour : contours)
            shapes.push_back(shapeOf(contour));
    }

    bool run()
    {
        for (size_t k = 0; k < shapes.size(); ++k)
            if (!checkContour(k))
                return false;
        std::vector<C_box> boxes;
        for (const C_shape &shape : shapes)
            boxes.push_back(shape.box);
        if (!forMeetingBoxes(boxes, work, [&](size_t a, size_t b) { return placePair(a, b); }))
            return error.empty() ? tooMuchWork() : false;
        if (work.left < 0)
            return tooMuchWork();
        for (size_t k = 0; k < shapes.size(); ++k)
            if (!checkNesting(k))
                return false;
        return true;
    }

private:
    static constexpr size_t none = static_cast<size_t>(-1);

    bool checkContour(size_t k)
    {
        T_self found = T_self::simple;
        const bool done = forMeetingBoxes(shapes[k].boxes, work, [&](size_t i, size_t j) {
            found = selfContact(shapes[k], i, j);
            return found == T_self::simple;
        });
        if (found == T_self::runsBack)
            return fail(nameOf(contours, k) + " laeuft auf sich selbst zurueck");
        if (found == T_self::crossing)
            return fail(nameOf(contours, k) + " schneidet oder beruehrt sich selbst");
        if (!done)
            return tooMuchWork();
        const double size = shapes[k].box.min.distance(shapes[k].box.max);
        if (!(areas[k] > 1e-12 * size * size))
            return fail(nameOf(contours, k) + " umschliesst keine Flaeche");
        return true;
    }

    // Two contours whose boxes meet: one holds the other, they lie apart, or they are refused.
    bool placePair(size_t a, size_t b)
    {
        const double tolerance = std::max(shapes[a].tolerance, shapes[b].tolerance);
        const T_lie bInA = lieOf(shapes[b], shapes[a], tolerance, work);
        const T_lie aInB = lieOf(shapes[a], shapes[b], tolerance, work);
        if (work.left < 0)
            return false;
        const std::string both = nameOf(contours, a) + " und " + nameOf(contours, b);
        if (bInA == T_lie::crossing || aInB == T_lie::crossing)
            return fail(both + " ueberschneiden sich");
        if (bInA == T_lie::same || aInB == T_lie::same) {
            if (contours[a].hole == contours[b].hole)
                return fail(both + " liegen aufeinander");
            // The hole takes all of the outer contour's area, which the sum finds.
            holdIn(contours[a].hole ? a : b, contours[a].hole ? b : a);
        } else if (bInA == T_lie::inside) {
            holdIn(b, a);
        } else if (aInB == T_lie::inside) {
            holdIn(a, b);
        }
        return true;
    }

    // The contour's parent is the smallest of those that hold it.
    void holdIn(size_t inner, size_t outer)
    {
        size_t &parent = parents[inner];
        if (parent == none || areas[outer] < areas[parent])
            parent = outer;
    }

    bool checkNesting(size_t k)
    {
        const size_t parent = parents[k];
        if (parent == none)
            return !contours[k].hole ||
                   fail(nameOf(contours, k) + " liegt ausserhalb jeder Aussenkontur");
        if (contours[parent].hole != contours[k].hole)
            return true;
        return fail(nameOf(contours, k) + " liegt in " + nameOf(contours, parent) +
                    (contours[k].hole ? ": ein Loch im Loch nimmt keine Flaeche weg"
                                      : ": Aussenkonturen duerfen sich nicht ueberlagern"));
    }

    bool tooMuchWork()
    {
        return fail("die Konturen haben zu viele ineinander liegende Elemente, um ihre Lage zu "
                    "pruefen");
    }

    bool fail(const std::string &what)
    {
        error = what;
        return false;
    }

    const std::vector<C_contour> &contours;
    const std::vector<double> &areas;
    std::string &error;
    std::vector<C_shape> shapes;
    std::vector<size_t> parents;
    C_work work;
};

} // namespace

bool checkContourLayout(const std::vector<C_contour> &contours, const std::vector<double> &areas,
                        std::string &error)
{
    return C_layout_check(contours, areas, error).run();
}
