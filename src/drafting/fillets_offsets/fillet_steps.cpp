#include "drafting/fillets_offsets/fillet_steps.h"
#include "inputs/candidate_steps.h"

#include "controller/type_sets.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "inputs/redraw_scope.h"
#include "controller/asm_data.h"
#include "controller/selection_functions.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/fillet.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "foundation/type_set.h"
#include "settings/messages.h"
#include "settings/axonometry.h"
#include "settings/settings.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr int messageNoTouchingCircle = 108;
constexpr int messageParallelLines = 191;
constexpr int messageNothingFound = 56;
constexpr int messageNoPartners = 201;
constexpr int messageScalesDiffer = 702;
constexpr int messageRadiusDoesNotFit = 807;
constexpr int messageNotAtCorner = 908;
constexpr int messageNoCornerThere = 1723;
constexpr int messageNotInOnePlane = 575;
constexpr int messageEndOnOtherEnd = 1494;
// The plane of two lines along the axes j and i; any code other than 5 and 6 means that plane.
constexpr int thirdPlaneOfLines = 3;
constexpr int chamferMessages[] = {187, 837, 838, messageParallelLines, 1490};
constexpr int16_t partnerRelation = 25;
constexpr double scaleTolerance = 1e-5;
using std::numbers::pi;
constexpr int eventNextCandidate = 1003;

bool scalesDiffer(C_geometric *a, C_geometric *b)
{
    return std::fabs(a->getScale() - b->getScale()) >= scaleTolerance;
}

// Whether taking the line's end to the corner leaves it a line: the corner is not its other end.
bool leavesLine(CLINE *line, const C_point &pick, const C_point &corner)
{
    const C_line_geometry moved = lineWithEndMoved(line->getGeometry(), pick, corner);
    return !(moved.p1 == moved.p2);
}

bool isStraight(C_geometric *element)
{
    return element->type() == typeLine;
}

// Whether each of the two partners had an untrimmed copy of itself attached when the step found
// them: a copy the step attached joins the drawing's attached elements.
class C_partners_before
{
public:
    C_partners_before(C_geometric *e1, C_geometric *e2)
        : partners{e1, e2}, hadSaved{e1->getAttached() != nullptr, e2->getAttached() != nullptr}
    {
    }

    void registerNewCopies()
    {
        for (int i = 0; i < 2; ++i)
            if (!hadSaved[i] && partners[i]->getAttached())
                currentDatabase()->addReferencedElement(partners[i]->getAttached());
    }

private:
    C_geometric *partners[2];
    bool hadSaved[2];
};

void relateToPartners(CFILLET *fillet)
{
    fillet->relate(partnerRelation, fillet->getFirstElement());
    fillet->relate(partnerRelation, fillet->getSecondElement());
}

bool axonometricModeOn()
{
    return axonometry().getMode() != 0;
}

// The partner takes over the geometry of its image in the plane, mapped back to the drawing. An
// ellipse whose image was a circle takes the ellipse that shows the circle.
void takeBackFromPlane(C_geometric *partner, C_geometric *image, const C_matrix &toView)
{
    const std::unique_ptr<C_geometric> back(image->transformedCopy(toView));
    if (!back)
        return;
    auto *lineBack = dynamic_cast<CLINE *>(back.get());
    auto *arcBack = dynamic_cast<CARC *>(back.get());
    auto *ellipseBack = dynamic_cast<CELLIPSE *>(back.get());
    if (auto *line = dynamic_cast<CLINE *>(partner); line && lineBack) {
        line->setGeometry(lineBack->getGeometry());
    } else if (auto *arc = dynamic_cast<CARC *>(partner); arc && arcBack) {
        arc->setGeometry(arcBack->getGeometry());
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(partner)) {
        if (ellipseBack)
            ellipse->setGeometry(ellipseBack->getGeometry());
        else if (arcBack)
            ellipse->setGeometry(CELLIPSE(*arcBack).getGeometry());
    }
    partner->growGroupBox();
}

// The fillet in the current axonometric plane. It is built in the plane's own coordinates, where
// the plane's ellipses are circles, between the partners' images; mapped back, the partners take
// their trimmed shapes and the fillet goes in as the (elliptic) arc that shows it, a plain element
// that follows no partner. False, and nothing changed, when it does not fit.
bool putPlaneFillet(C_geometric *e1, C_geometric *e2, const C_point &pick1, const C_point &pick2,
                    bool untrimmed)
{
    const C_matrix toPlane = axonometry().getCurrentInverse();
    const C_matrix toView = axonometry().getCurrentMatrix();
    C_partners_before before(e1, e2);
    const std::unique_ptr<C_geometric> image1(e1->transformedCopy2(toPlane));
    const std::unique_ptr<C_geometric> image2(e2->transformedCopy2(toPlane));
    if (!image1 || !image2)
        return false;
    CFILLET fillet(image1.get(), image2.get(), toPlane.transform(pick1), toPlane.transform(pick2));
    if (untrimmed)
        fillet.setNoTrim();
    const C_redraw_scope redraw{e1, e2};
    if (!fillet.solve(settings().getFilletRadius()))
        return false;
    C_geometric *shown = fillet.transformedCopy(toView);
    currentDatabase()->add(shown);
    drawOnCanvas(shown);
    takeBackFromPlane(e1, image1.get(), toView);
    takeBackFromPlane(e2, image2.get(), toView);
    before.registerNewCopies();
    return true;
}

// The axonometric plane both lines lie in: each runs along an axis, and the axes of both name
// the plane. Lines that name none are message 575, and the current plane is taken.
int planeOfLines(CLINE *a, CLINE *b)
{
    const C_axonometry &axo = axonometry();
    const int code = axo.axisMaskOfPair(a->getGeometry(), b->getGeometry());
    if (code == 5 || code == 6 || code == thirdPlaneOfLines)
        return code;
    C_message(messageNotInOnePlane).show();
    return axo.getPlane();
}

// The chamfer in the plane of the two lines: computed between the lines' images in the plane's
// coordinates (the cursor, which chooses the sides, goes along), and mapped back into the
// drawing with the shortened lines. The chamfer's result code.
int chamferInPlane(CLINE *a, CLINE *b, const C_point &cursor, C_line_geometry &chamfer,
                   double scale)
{
    const C_axonometry &axo = axonometry();
    const int plane = planeOfLines(a, b);
    const auto toPlane = [&](const C_line_geometry &g) {
        return C_line_geometry(axo.viewToPlane(g.p1, plane), axo.viewToPlane(g.p2, plane));
    };
    const auto toView = [&](const C_line_geometry &g) {
        return C_line_geometry(axo.planeToView(g.p1, plane), axo.planeToView(g.p2, plane));
    };
    eraseFromCanvas(a);
    eraseFromCanvas(b);
    CLINE imageA(toPlane(a->getGeometry())), imageB(toPlane(b->getGeometry()));
    const int result = imageA.chamfer(nullptr, axo.viewToPlane(cursor, plane), &imageB, chamfer,
                                      scale);
    if (result == 0) {
        chamfer = toView(chamfer);
        a->setGeometry(toView(imageA.getGeometry()));
        b->setGeometry(toView(imageB.getGeometry()));
    }
    drawOnCanvas(a);
    drawOnCanvas(b);
    return result;
}

// The fillet of the settings' radius between e1 and e2, inserted with its undo step and related
// to both; false, and nothing changed, when it does not fit.
bool putFillet(C_geometric *e1, C_geometric *e2, const C_point &pick1, const C_point &pick2,
               bool untrimmed)
{
    if (axonometricModeOn())
        return putPlaneFillet(e1, e2, pick1, pick2, untrimmed);
    C_partners_before before(e1, e2);
    auto fillet = std::make_unique<CFILLET>(e1, e2, pick1, pick2);
    if (untrimmed)
        fillet->setNoTrim();
    CFILLET *inserted = nullptr;
    {
        const C_redraw_scope redraw{e1, e2};
        if (!fillet->solve(settings().getFilletRadius()))
            return false;
        inserted = fillet.release();
        currentDatabase()->add(inserted);
        drawOnCanvas(inserted);
        before.registerNewCopies();
    }
    relateToPartners(inserted);
    return true;
}

// Between two lines a point exactly on the first must lie at its end that the second shares.
bool pointsAtSharedEnd(C_geometric *line, C_geometric *other, const C_point &p)
{
    C_point foot;
    line->lotPoint(foot, p);
    if (!(foot == p))
        return true;
    const C_line_geometry &g = static_cast<CLINE *>(line)->getGeometry();
    const C_point nearer = p.squaredDistance(g.p1) <= p.squaredDistance(g.p2) ? g.p1 : g.p2;
    const uint8_t code = other->whichPoint(nearer);
    return code == 1 || code == 2;
}

// Lines, arcs and circles with axes; in the axonometric mode also ellipses, the circles of the
// plane.
bool isFilletPartnerType(C_geometric *element)
{
    const int type = element->type();
    return type == typeLine || type == typeArc || type == typeAxisCircle ||
           (type == typeEllipse && axonometricModeOn());
}

C_arc_geometry circleOf(C_geometric *element)
{
    return *static_cast<C_arc_geometry *>(element->getDataPoi());
}

// The first two elements of the list, which stay there.
bool firstTwo(C_asm_data *data, C_geometric *&e1, C_geometric *&e2)
{
    std::unique_ptr<C_tlist_iterator<C_geometric>> it = data->newElementIterator();
    e1 = it->next();
    e2 = e1 ? it->next() : nullptr;
    return isElement(e1) && isElement(e2);
}

// The sweep over the shorter way between the two directions, counter-clockwise.
void shorterSweep(double a1, double a2, double &start, double &span)
{
    const double low = std::min(a1, a2), high = std::max(a1, a2);
    if (high - low < pi) {
        start = low;
        span = high - low;
    } else {
        start = high;
        span = fullTurn + low - high;
    }
}

} // namespace

short A_create_fillet::DoIt(C_asm_data *, C_point cursor, int)
{
    static constexpr C_type_set flatTypes(11, 31, 12, 16, 0);
    static constexpr C_type_set planeTypes(11, 31, 12, 16, 13, 0);
    const C_type_set &partnerTypes = axonometricModeOn() ? planeTypes : flatTypes;
    C_database *drawing = currentDatabase();
    C_geometric *e1 = nullptr, *e2 = nullptr;
    if (drawing->pickTwo(cursor, allDepths, drawing->getHotGroup(), partnerTypes, partnerTypes,
                         e1, e2) < 2) {
        // A click that found no corner: the command waits for the next one, saying what it
        // lacked: anything at all, an element that can be rounded, or a second one there.
        C_geometric *found =
            drawing->pick(cursor, allDepths, drawing->getHotGroup(), typeSetAll);
        const int lack = !found                              ? messageNothingFound
                         : partnerTypes.contains(found->type()) ? messageNoCornerThere
                                                                : messageNoPartners;
        C_message(lack).showNote();
        return 0;
    }
    if (scalesDiffer(e1, e2)) {
        C_message(messageScalesDiffer).show();
        return 0;
    }
    if (isStraight(e1) && isStraight(e2) &&
        !(pointsAtSharedEnd(e1, e2, cursor) && pointsAtSharedEnd(e2, e1, cursor))) {
        C_message(messageNotAtCorner).show();
        return 1;
    }
    if (!putFillet(e1, e2, cursor, cursor, leavesPartners()))
        C_message(messageRadiusDoesNotFit).show();
    return 0;
}

short A_fillet_element_pair::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *e1 = nullptr, *e2 = nullptr;
    if (!firstTwo(data, e1, e2) || !isFilletPartnerType(e1) || !isFilletPartnerType(e2)) {
        C_message(messageNoPartners).show();
        return 0;
    }
    if (scalesDiffer(e1, e2)) {
        C_message(messageScalesDiffer).show();
        return 0;
    }
    // Each element was picked on itself, where its side cannot be told; the point on the other
    // element tells it: the fillet lies towards the picked part of the other.
    if (!putFillet(e1, e2, *data->getPoint(0), *data->getPoint(1), false))
        C_message(messageRadiusDoesNotFit).show();
    return 0;
}

short A_check_fillet_element::DoIt(C_asm_data *data, C_point, int)
{
    std::unique_ptr<C_tlist_iterator<C_geometric>> it = data->newElementIterator();
    C_geometric *first = it->next();
    if (isElement(first) && isFilletPartnerType(first)) {
        flashOnCanvas(first);
        return 0;
    }
    const bool ellipse = isElement(first) && first->type() == typeEllipse;
    if (!ellipse)
        C_message(messageNoPartners).showNote();
    data->clear();
    return 1;
}

short A_change_fillet_radius::DoIt(C_asm_data *data, C_point, int)
{
    auto *fillet = dynamic_cast<CFILLET *>(data->takeElement());
    if (!fillet || !fillet->getFirstElement() || !fillet->getSecondElement()) {
        C_message(messageNoPartners).show();
        return 0;
    }
    const C_redraw_scope redraw{fillet, fillet->getFirstElement(), fillet->getSecondElement()};
    if (!fillet->solve(settings().getFilletRadius()))
        C_message(messageRadiusDoesNotFit).show();
    return 0;
}

short A_dissolve_fillet::DoIt(C_asm_data *data, C_point, int)
{
    C_database *drawing = currentDatabase();
    drawing->clearTmpList();
    C_geometric *fillet = data->takeElement();
    if (!fillet || fillet->type() != typeFillet)
        return 0;
    eraseFromCanvas(fillet);
    if (C_geometric *arc = replaceFillet(fillet)) {
        drawing->markChanged(arc);
        drawOnCanvas(arc);
    }
    return 0;
}

short A_trim_to_corner::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *e1 = data->takeElement();
    C_geometric *e2 = data->takeElement();
    if (!isElement(e1) || !isElement(e2))
        return 0;
    const C_point q1 = *data->getPoint(1), q2 = *data->getPoint(0);
    const std::vector<C_point> corners = crossings(e1, e2);
    if (corners.empty()) {
        C_message(messageParallelLines).show();
        return 0;
    }
    const C_point corner = corners.front();
    if (!e1->isOnEditableLayer() || !e2->isOnEditableLayer())
        return 0;
    auto *line1 = static_cast<CLINE *>(e1), *line2 = static_cast<CLINE *>(e2);
    if (!leavesLine(line1, q1, corner) || !leavesLine(line2, q2, corner)) {
        C_message(messageEndOnOtherEnd).show();
        return 0;
    }
    C_partners_before before(e1, e2);
    {
        const C_redraw_scope redraw{e1, e2};
        line1->moveEndToPoint(q1, corner);
        line2->moveEndToPoint(q2, corner);
    }
    before.registerNewCopies();
    return 0;
}

short A_chamfer_lines::DoIt(C_asm_data *data, C_point cursor, int)
{
    auto *a = dynamic_cast<CLINE *>(data->takeElement());
    auto *b = dynamic_cast<CLINE *>(data->takeElement());
    if (!a || !b || a == b)
        return 0;
    const double scale = scalesDiffer(a, b) ? settings().getScale() : a->getScale();
    C_partners_before before(a, b);
    C_line_geometry chamfer;
    const int result = axonometricModeOn() ? chamferInPlane(a, b, cursor, chamfer, scale)
                                           : a->chamfer(mainDisplay(), cursor, b, chamfer, scale);
    if (result != 0) {
        C_message(chamferMessages[result - 1]).show();
        return 0;
    }
    auto *line = new CLINE(chamfer);
    line->setScale(scale);
    line->link(a->getGroup());
    currentDatabase()->pushRecent(line);
    for (const CLINE *changed : {a, b, line})
        currentDatabase()->markChanged(changed);
    drawOnCanvas(line);
    before.registerNewCopies();
    return 0;
}

short A_radius_circle_candidates::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *e1 = nullptr, *e2 = nullptr;
    if (!firstTwo(data, e1, e2) || scalesDiffer(e1, e2))
        return 1;
    const C_arc_geometry g1 = circleOf(e1), g2 = circleOf(e2);
    const double r = settings().getFilletRadius();
    const C_arc_geometry around1[] = {{g1.cp, r + g1.rad, 0, fullTurn},
                                      {g1.cp, std::fabs(r - g1.rad), 0, fullTurn}};
    const C_arc_geometry around2[] = {{g2.cp, r + g2.rad, 0, fullTurn},
                                      {g2.cp, std::fabs(r - g2.rad), 0, fullTurn}};
    C_defaults &s = settings();
    const int before = s.getCandidateCount();
    for (const C_arc_geometry &a : around1)
        for (const C_arc_geometry &b : around2) {
            C_point_list hits, misses;
            int h = 0, m = 0;
            intersectCircleCircle(a, b, hits, misses, h, m);
            std::vector<C_point> points;
            takePoints(hits, points);
            misses.deleteAll();
            for (const C_point &p : points)
                addKeepableCandidate(new CARC(p, r));
        }
    if (s.getCandidateCount() == before) {
        C_message(messageNoTouchingCircle).show();
        return 1;
    }
    s.setCandidate(s.getCandidateAt(before));
    s.setCandidateIndex(before);
    showCandidate(s.getCandidate());
    return 0;
}

short A_accept_radius_circle::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_defaults &s = settings();
    if (inputCode == eventNextCandidate)
        return showNextCandidate();
    C_geometric *shown = s.getCandidate();
    if (!shown)
        return 0;
    const C_arc_geometry circle = circleOf(shown);
    C_clear_candidates().execute(0, "");

    C_geometric *e1 = nullptr, *e2 = nullptr;
    if (!firstTwo(data, e1, e2))
        return 0;
    const C_point q1 = *data->getPoint(1), q2 = *data->getPoint(0);
    C_partners_before before(e1, e2);
    const C_point c = circle.cp;
    const double a1 = lineAngle(c, circleOf(e1).cp), a2 = lineAngle(c, circleOf(e2).cp);
    const C_point t1 = C_point().setPolar(c, circle.rad, a1);
    const C_point t2 = C_point().setPolar(c, circle.rad, a2);
    C_arc_geometry arc(c, circle.rad, 0, 0);
    shorterSweep(a1, a2, arc.start, arc.span);
    auto *fillet = new CFILLET(e1, e2, q1, q2);
    fillet->setGeometry(arc);
    {
        const C_redraw_scope redraw{e1, e2};
        for (auto [element, pick, touch] : {std::tuple{e1, q1, t1}, std::tuple{e2, q2, t2}})
            if (!static_cast<CARC *>(element)->isFullCircle())
                static_cast<CARC *>(element)->moveEndTo(pick, touch);
        before.registerNewCopies();
    }
    currentDatabase()->add(fillet);
    drawOnCanvas(fillet);
    relateToPartners(fillet);
    return 0;
}
