#include "elements/fillet.h"

#include "database/address_map.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/driving_dimension.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

using std::numbers::pi;
constexpr uint8_t cornerValid = 0x01;
constexpr int16_t partnerRelation = 25;
// From this version on the record carries the flag byte and the corner.
constexpr int flagsVersion = 688;
// Files before this version know no fillets that keep their partners: they read as arcs.
constexpr int firstVersionWithReferences = 460;
// The no-drawing context of updateFromPartnerForward.
constexpr int drawNothing = 1;

bool isLineType(int code)
{
    return code == typeLine || code == typeTangentLine;
}

bool isArcType(int code)
{
    return code == typeArc || code == typeAxisCircle;
}

// The candidate nearest to the point, or the farthest; the earlier one on ties.
C_point chosenCandidate(const std::vector<C_point> &candidates, const C_point &q, bool farthest)
{
    C_point best = candidates.front();
    for (const C_point &c : candidates) {
        const double d = q.squaredDistance(c), b = q.squaredDistance(best);
        if (farthest ? d > b : d < b)
            best = c;
    }
    return best;
}

// The offset distance setting answers the radius for the time of a solve, so that the
// partners' parallels lie at that distance.
class C_offset_scope
{
public:
    explicit C_offset_scope(double radius) : previous(settings().getOffsetDistanceValue())
    {
        set(radius);
    }
    ~C_offset_scope() { settings().setOffsetDistance(previous); }
    C_offset_scope(const C_offset_scope &) = delete;
    C_offset_scope &operator=(const C_offset_scope &) = delete;

    static void set(double internal)
    {
        C_defaults &s = settings();
        s.setOffsetDistance(internal * s.getUnitFactor() * s.getScale());
    }

private:
    double previous;
};

// The parallel of the partner on the side of the point at the radius. An arc that the point
// lies inside and that the radius does not fit in has none; with a radius over twice the arc's
// the circle of radius r - R about its centre encloses it instead, when allowed.
std::unique_ptr<C_geometric> parallelOf(C_geometric *partner, const C_point &side, double r,
                                        bool enclosingAllowed, bool &enclosing)
{
    std::unique_ptr<C_geometric> parallel(partner->compute_parallele(side));
    if (parallel || !enclosingAllowed || !isArcType(partner->type()))
        return parallel;
    const auto *g = static_cast<C_arc_geometry *>(partner->getDataPoi());
    if (!(r > 2 * g->rad))
        return parallel;
    enclosing = true;
    return std::make_unique<CARC>(g->cp, r - g->rad);
}

// The partner's own copy for the solve: its reference copy when it has one, else a new one.
class C_solve_copy
{
public:
    explicit C_solve_copy(C_geometric *partner)
    {
        if (C_geometric *attached = partner->getAttached()) {
            element = attached;
        } else {
            made.reset(partner->copy());
            element = made.get();
        }
    }
    C_geometric *get() const { return element; }
    // The partner takes the new copy as its reference copy; one it had stays.
    void giveTo(C_geometric *partner)
    {
        if (made)
            partner->setAttached(std::move(made));
    }

private:
    std::unique_ptr<C_geometric> made;
    C_geometric *element;
};

} // namespace

std::vector<C_point> crossings(C_geometric *a, C_geometric *b)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    a->intersections(b, hits, misses, hitCount, missCount);
    std::vector<C_point> points;
    takePoints(hits, points);
    takePoints(misses, points);
    return points;
}

CFILLET::CFILLET() = default;

CFILLET::CFILLET(C_geometric *firstPartner, C_geometric *secondPartner, const C_point &pick1,
                 const C_point &pick2)
    : firstPick(pick1), secondPick(pick2), first(firstPartner), second(secondPartner)
{
}

CFILLET::CFILLET(const CFILLET &other)
    : CARC(other), firstPick(other.firstPick), secondPick(other.secondPick)
{
}

CFILLET::CFILLET(CFILLET &source, C_address_map &map)
    : CARC(source, map), firstPick(source.firstPick), secondPick(source.secondPick),
      firstKey(reinterpret_cast<uintptr_t>(source.first)),
      secondKey(reinterpret_cast<uintptr_t>(source.second))
{
}

void CFILLET::setPartners(C_geometric *firstPartner, C_geometric *secondPartner)
{
    noteChange();
    first = firstPartner;
    second = secondPartner;
}

C_geometric *CFILLET::copy()
{
    return new CFILLET(*this);
}

C_geometric *CFILLET::copyWithMap(C_address_map &map)
{
    return new CFILLET(*this, map);
}

// ---- solving ----

int CFILLET::solve(double radius)
{
    if (!hasBothPartners() || !(radius > 0.0) || !std::isfinite(radius))
        return 0;
    const C_offset_scope offset(radius);
    const int a = first->type(), b = second->type();
    if (isArcType(a) && isArcType(b))
        return solveArcArc(first, second, radius);
    if (isLineType(a) && isArcType(b))
        return solveLineArc(first, second, radius);
    if (isArcType(a) && isLineType(b))
        return solveLineArc(second, first, radius);
    if (isLineType(a) && isLineType(b))
        return solveLineLine(first, second, radius);
    return 0;
}

namespace {

// A radius or partners far beyond the drawing's numbers (a radius of 1e200, squared) overflow
// the construction: a fillet whose centre or tangent points are not finite does not fit, and
// its partners are left as they were.
bool areFinite(std::initializer_list<C_point> points)
{
    return std::all_of(points.begin(), points.end(), [](const C_point &p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
}

// The arc from the centre over the shorter way between the two tangent points, counter-
// clockwise; the corner of the copies, when they meet, goes into the second point.
C_arc_geometry filletArc(const C_point &centre, double radius, const C_point &ta,
                         const C_point &tb, uint8_t flags, const std::vector<C_point> &corners)
{
    const double aa = lineAngle(centre, ta), ab = lineAngle(centre, tb);
    const double diff = std::fabs(aa - ab);
    C_arc_geometry g(centre, radius, 0.0, 0.0);
    if (diff < pi) {
        g.start = std::min(aa, ab);
        g.span = diff;
    } else {
        g.start = std::max(aa, ab);
        g.span = fullTurn - diff;
    }
    g.flags = static_cast<uint8_t>(flags & ~cornerValid);
    if (!corners.empty()) {
        g.flags |= cornerValid;
        g.markPoint = corners.front();
    }
    return g;
}

C_point footOn(C_geometric *element, const C_point &q)
{
    C_point foot;
    element->lotPoint(foot, q);
    return foot;
}

// Whether the copy runs against the line: the line's second end lies nearer the copy's first end
// and its first end nearer the copy's second end.
bool runsAgainst(const C_line_geometry &line, const C_line_geometry &copy)
{
    return line.p2.squaredDistance(copy.p1) < line.p1.squaredDistance(copy.p1) &&
           line.p1.squaredDistance(copy.p2) < line.p2.squaredDistance(copy.p2);
}

C_line_geometry orientedLike(const C_line_geometry &line, C_line_geometry copy)
{
    if (runsAgainst(line, copy))
        std::swap(copy.p1, copy.p2);
    return copy;
}

// When the two lines share an end point, the midpoint of their two other ends.
std::optional<C_point> midpointOfFarEnds(const C_line_geometry &a, const C_line_geometry &b)
{
    const C_point *ends[][2] = {{&a.p1, &b.p1}, {&a.p1, &b.p2}, {&a.p2, &b.p1}, {&a.p2, &b.p2}};
    for (const auto &pair : ends)
        if (*pair[0] == *pair[1]) {
            const C_point &farA = pair[0] == &a.p1 ? a.p2 : a.p1;
            const C_point &farB = pair[1] == &b.p1 ? b.p2 : b.p1;
            return (farA + farB) * 0.5;
        }
    return std::nullopt;
}

C_line_geometry lineOf(C_geometric *element)
{
    return *static_cast<C_line_geometry *>(element->getDataPoi());
}

// The end of the line farther from the point.
C_point endAwayFrom(C_geometric *line, const C_point &q)
{
    const C_line_geometry g = lineOf(line);
    return g.p1.squaredDistance(q) > g.p2.squaredDistance(q) ? g.p1 : g.p2;
}

} // namespace

int CFILLET::solveLineLine(C_geometric *a, C_geometric *b, double radius)
{
    C_solve_copy copyA(a), copyB(b);
    const std::vector<C_point> corners = crossings(copyA.get(), copyB.get());
    if (corners.empty())
        return 0;
    C_point pickA = firstPick, pickB = secondPick;
    const C_line_geometry ga = orientedLike(lineOf(a), lineOf(copyA.get()));
    const C_line_geometry gb = orientedLike(lineOf(b), lineOf(copyB.get()));
    if (const std::optional<C_point> inside = midpointOfFarEnds(ga, gb))
        pickA = pickB = *inside;
    bool enclosing = false;
    const std::unique_ptr<C_geometric> parallelA = parallelOf(copyA.get(), pickA, radius, false,
                                                              enclosing);
    const std::unique_ptr<C_geometric> parallelB = parallelOf(copyB.get(), pickB, radius, false,
                                                              enclosing);
    if (!parallelA || !parallelB)
        return 0;
    const std::vector<C_point> centres = crossings(parallelA.get(), parallelB.get());
    if (centres.empty())
        return 0;
    const C_point centre = centres.front();
    // A side selector on its partner's own line leaves that line as its parallel: the centre
    // then lies on the line, and no arc of the radius touches both lines from there.
    const double tolerance = 1e-6 * std::max(1.0, radius);
    if (!(std::fabs(a->lot(centre) - radius) <= tolerance &&
          std::fabs(b->lot(centre) - radius) <= tolerance))
        return 0;
    const C_point ta = footOn(a, centre), tb = footOn(b, centre);
    if (!areFinite({centre, ta, tb}))
        return 0;
    CLINE legLine(ga);
    CLINE otherLine(gb);
    C_point legA, legB;
    legLine.angleSectorLegs(centre, &otherLine, legA, legB);
    const bool trimsA = !(getArcFlags() & noTrimBit) && !(ta == legA);
    const bool trimsB = !(getArcFlags() & noTrimBit) && !(tb == legB);
    if ((trimsA && !trimKeepsLine(lineOf(a), endAwayFrom(a, legA), ta)) ||
        (trimsB && !trimKeepsLine(lineOf(b), endAwayFrom(b, legB), tb)))
        return 0;
    setGeometry(filletArc(centre, radius, ta, tb, getArcFlags(), corners));

    copyA.giveTo(a);
    copyB.giveTo(b);
    if (trimsA)
        a->trimTo(endAwayFrom(a, legA), ta);
    if (trimsB)
        b->trimTo(endAwayFrom(b, legB), tb);
    firstPick = secondPick = centre;
    return 1;
}

int CFILLET::solveLineArc(C_geometric *line, C_geometric *arc, double radius)
{
    C_solve_copy copyLine(line), copyArc(arc);
    const std::vector<C_point> corners = crossings(copyLine.get(), copyArc.get());
    // The parallels follow the fillet's own partner order; only a second partner that is the
    // arc may be enclosed.
    bool enclosing = false;
    C_geometric *firstCopy = first == line ? copyLine.get() : copyArc.get();
    C_geometric *secondCopy = first == line ? copyArc.get() : copyLine.get();
    const std::unique_ptr<C_geometric> parallel1 =
        parallelOf(firstCopy, firstPick, radius, false, enclosing);
    const std::unique_ptr<C_geometric> parallel2 =
        parallelOf(secondCopy, secondPick, radius, true, enclosing);
    if (!parallel1 || !parallel2)
        return 0;
    const std::vector<C_point> centres = crossings(parallel1.get(), parallel2.get());
    if (centres.empty())
        return 0;
    const C_point centre = chosenCandidate(centres, secondPick, enclosing);
    const C_point tl = footOn(line, centre), tc = footOn(arc, centre);
    if (!areFinite({centre, tl, tc}))
        return 0;
    const C_point trimCorner = corners.empty() ? centre : chosenCandidate(corners, centre, false);
    const bool trims = !(getArcFlags() & noTrimBit);
    if (trims && !trimKeepsLine(lineOf(line), trimCorner, tl))
        return 0;
    setGeometry(filletArc(centre, radius, first == line ? tl : tc, first == line ? tc : tl,
                          getArcFlags(), corners));

    if (trims)
        line->trimTo(trimCorner, tl);
    copyLine.giveTo(line);
    if (trims && !static_cast<CARC *>(arc)->isFullCircle())
        arc->trimTo(trimCorner, tc);
    firstPick = secondPick = centre;
    return 1;
}

int CFILLET::solveArcArc(C_geometric *a, C_geometric *b, double radius)
{
    C_solve_copy copyA(a), copyB(b);
    const std::vector<C_point> corners = crossings(copyA.get(), copyB.get());
    bool enclosing = false;
    const std::unique_ptr<C_geometric> parallelA =
        parallelOf(copyA.get(), firstPick, radius, true, enclosing);
    const std::unique_ptr<C_geometric> parallelB =
        parallelOf(copyB.get(), secondPick, radius, true, enclosing);
    if (!parallelA || !parallelB)
        return 0;
    const std::vector<C_point> centres = crossings(parallelA.get(), parallelB.get());
    if (centres.empty())
        return 0;
    const C_point centre = chosenCandidate(centres, secondPick, enclosing);
    const C_point ta = footOn(a, centre), tb = footOn(b, centre);
    if (!areFinite({centre, ta, tb}))
        return 0;
    setGeometry(filletArc(centre, radius, ta, tb, getArcFlags(), corners));

    if (getArcFlags() & noTrimBit)
        return 1;
    const C_point trimCorner = corners.empty() ? centre : chosenCandidate(corners, centre, false);
    for (auto [partner, touch] : {std::pair{a, ta}, std::pair{b, tb}})
        if (partner->type() == typeArc && !static_cast<CARC *>(partner)->isFullCircle())
            partner->trimTo(trimCorner, touch);
    return 1;
}

// ---- partners ----

// A partner the fillet is not related to (a damaged file may name one) is not told when the
// fillet goes, nor the fillet when it goes: the fillet must not touch it.
bool CFILLET::isRelatedPartner(C_geometric *partner) const
{
    C_assoc_iterator it(getRelations());
    int16_t code;
    C_geometric *element;
    C_relation_data *data;
    while (it.next(code, element, data))
        if (code == partnerRelation && element == partner)
            return partner != nullptr;
    return false;
}

bool CFILLET::hasReferenceCopies()
{
    if (!isRelatedPartner(first) || !isRelatedPartner(second))
        return false;
    for (C_geometric *partner : {first, second})
        if (partner->type() == typeLine && !partner->getAttached())
            return false;
    return true;
}

bool CFILLET::roundsIntoAnotherFillet(C_geometric *partner) const
{
    C_assoc_iterator it(partner->getRelations());
    int16_t code;
    C_geometric *element;
    C_relation_data *data;
    while (it.next(code, element, data))
        if (code == -partnerRelation && element != this && element &&
            element->type() == typeFillet)
            return true;
    return false;
}

C_geometric *CFILLET::detachPartners()
{
    noteChange();
    for (C_geometric *partner : {first, second}) {
        if (!isRelatedPartner(partner))
            continue;
        partner->syncWithFillet(this);
        if (partner->getName() == "NO_DUP") {
            // The copy is the partner's own; its destruction takes it out of the store's list.
            // A line that rounds into another fillet as well keeps it: that fillet's partners
            // need their copies, and a drawing read back would dissolve it without.
            if (!roundsIntoAnotherFillet(partner))
                partner->takeAttached();
            partner->setName(C_string(""));
        }
        partner->getRelations().removeObject(this);
    }
    first = second = nullptr;

    C_arc_geometry g = getGeometry();
    g.flags = 0;
    auto *arc = new CARC(g);
    arc->setAttributes(getAttributes());
    int16_t code;
    C_geometric *element;
    std::shared_ptr<C_relation_data> data;
    while (getRelations().take(code, element, data)) {
        if (!element)
            continue;
        element->getRelations().removeObject(this);
        if (code != partnerRelation) {
            element->replaceReference(static_cast<int16_t>(-code), this, arc, data.get());
            arc->relate(code, element, data);
        }
    }
    return arc;
}

bool CFILLET::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    switch (code) {
    case 0:
    case partnerRelation:
    case -26:
        return true;
    case -21:
        if (auto *driver = dynamic_cast<C_driving_dimension *>(partner))
            return driver->isChanged() & 0x01;
        return false;
    default:
        return false;
    }
}

bool CFILLET::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data)
{
    noteChange();
    return updateFromPartnerForward(code, partner, data, 0);
}

bool CFILLET::updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *,
                                       int context)
{
    noteChange();
    if (code == 0 || code == -26 || (code >= 7 && code <= 12))
        return true;
    if (code == partnerRelation) {
        if (!hasBothPartners())
            return true;
        C_display *display = context == drawNothing ? nullptr : mainDisplay();
        const auto drawAll = [&](T_drawmode mode) {
            if (display)
                for (C_geometric *element : {static_cast<C_geometric *>(this), first, second})
                    element->draw(display, mode);
        };
        drawAll(1);
        solve(getGeometry().rad);
        drawAll(0);
        return true;
    }
    if (code == -21) {
        if (auto *driver = dynamic_cast<C_driving_dimension *>(partner)) {
            const C_matrix m = driver->getTransformation();
            const C_point v = m.transform(C_point());
            switch (driver->getType() & 0x7F) {
            case 1:
                transform(driver->getFixPoint() == 4 && driver->sideOf(getGeometry().cp) != 1
                              ? C_matrix::inverse(m)
                              : m);
                break;
            case 2:
                solve(v.x);
                break;
            case 4:
                solve(v.x / 2);
                break;
            default:
                firstPick += v;
                secondPick += v;
                break;
            }
        }
        return true;
    }
    return false;
}

void CFILLET::relationRemoved(int16_t, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (first == partner)
        first = nullptr;
    if (second == partner)
        second = nullptr;
}

void CFILLET::dropRelations(C_geometric *who)
{
    const bool all = who == this && !isBusy();
    CARC::dropRelations(who);
    if (all)
        first = second = nullptr;
}

void CFILLET::resolvePartners(C_address_map &map)
{
    if (firstKey != 0 || secondKey != 0) {
        first = firstKey ? map.find(firstKey) : nullptr;
        second = secondKey ? map.find(secondKey) : nullptr;
    }
    firstKey = secondKey = 0;
}

void CFILLET::clearOrigin(C_address_map &map)
{
    CARC::clearOrigin(map);
    resolvePartners(map);
}

void CFILLET::remapReferences(C_address_map &map)
{
    CARC::remapReferences(map);
    resolvePartners(map);
}

// ---- records ----

// A fillet that lost a partner (an undo can put back a fillet whose partner was deleted with it)
// is written as the plain arc that reading would make of it, so the file reads back as it was.
void CFILLET::store(C_outstream &out)
{
    const bool plain = isTranslatorOutputMode(settings().getOutputMode()) || !hasBothPartners();
    storeAs(out, plain ? typeArc : typeCode);
}

// Every binary mode writes the flag byte and the corner: every version this program writes is
// one whose reader expects them.
void CFILLET::storeBinaryRecord(C_outstream &out)
{
    if (!hasBothPartners()) {
        CARC::storeBinaryRecord(out);
        return;
    }
    const C_arc_geometry &g = getGeometry();
    for (double value : {g.cp.x, g.cp.y, g.rad, g.start, g.span, firstPick.x, firstPick.y,
                         secondPick.x, secondPick.y})
        out.writeDouble(value);
    for (C_geometric *partner : {first, second})
        out.writeInt32(referenceIdOf(partner));
    const uint8_t flags = g.flags;
    out.write(&flags, 1, 0);
    out.writeDouble(g.markPoint.x);
    out.writeDouble(g.markPoint.y);
}

bool CFILLET::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    C_arc_geometry g;
    C_point pick1, pick2;
    int id1 = 0, id2 = 0;
    for (double *value : {&g.cp.x, &g.cp.y, &g.rad, &g.start, &g.span, &pick1.x, &pick1.y,
                          &pick2.x, &pick2.y})
        if (!in.readDouble(*value))
            return false;
    if (!in.readInt32(id1) || !in.readInt32(id2))
        return false;
    if (readVersion() >= flagsVersion &&
        (!in.read(&g.flags, 1, 0) || !in.readDouble(g.markPoint.x) ||
         !in.readDouble(g.markPoint.y)))
        return false;
    setGeometry(g);
    firstPick = pick1;
    secondPick = pick2;
    first = second = nullptr;
    firstKey = static_cast<uint32_t>(id1);
    secondKey = static_cast<uint32_t>(id2);
    return true;
}

// ---- drawing and editing ----

void CFILLET::draw(C_display *display, T_drawmode mode)
{
    CARC::draw(display, mode);
    if (settings().getMarkPoints()) {
        const C_arc_geometry &g = getGeometry();
        display->markerSquare(C_point().setPolar(g.cp, g.rad, g.start + g.span / 2), mode);
    }
}

void CFILLET::print()
{
    std::printf("\nI am a CFILLET (ADDR=%" PRIXPTR ")\n", reinterpret_cast<uintptr_t>(this));
    std::fflush(stdout);
}

void CFILLET::transform(C_matrix m)
{
    noteChange();
    CARC::transform(m);
    firstPick = m.transform(firstPick);
    secondPick = m.transform(secondPick);
}

void CFILLET::transform2(C_matrix m, double scale)
{
    noteChange();
    CARC::transform2(m, scale);
    firstPick = m.transform(firstPick);
    secondPick = m.transform(secondPick);
}

// A fillet with both partners follows them; one without moves as a whole.
void CFILLET::moveWhole(bool inside, C_point displacement)
{
    noteChange();
    if (!inside)
        return;
    C_arc_geometry g = getGeometry();
    g.cp += displacement;
    setGeometry(g);
    growGroupBox();
}

void CFILLET::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    for (C_point *pick : {&firstPick, &secondPick})
        if (window.containsPoint(*pick))
            *pick += displacement;
    if (hasBothPartners())
        return;
    normalize();
    moveWhole(window.containsPoint(startPoint()) || window.containsPoint(endPoint()) ||
                  window.containsPoint(getGeometry().cp),
              displacement);
}

void CFILLET::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    for (C_point *pick : {&firstPick, &secondPick})
        if (pick->isInsidePolygon(polygon))
            *pick += displacement;
    if (hasBothPartners())
        return;
    normalize();
    moveWhole(startPoint().isInsidePolygon(polygon) || endPoint().isInsidePolygon(polygon) ||
                  getGeometry().cp.isInsidePolygon(polygon),
              displacement);
}

namespace {

// A fillet of a file older than the reference records becomes the plain arc of its geometry.
C_geometric *arcOfOldFillet(C_geometric *element, C_group &)
{
    if (readVersion() >= firstVersionWithReferences)
        return nullptr;
    auto *fillet = static_cast<CFILLET *>(element);
    C_arc_geometry g = fillet->getGeometry();
    auto *arc = new CARC(g);
    arc->setAttributes(fillet->getAttributes());
    return arc;
}

} // namespace

void registerFilletElement()
{
    registerElementType(CFILLET::typeCode, makeElement<CFILLET>);
    registerReadConversion(CFILLET::typeCode, arcOfOldFillet);
}
