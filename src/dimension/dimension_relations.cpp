#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"

#include "database/assoc_list.h"
#include "database/database.h"
#include "elements/arc.h"
#include "elements/driving_dimension.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "foundation/type_set.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

// Every depth of the group tree, for the search of a new element under a freed point.
constexpr int everyDepth = 0x8000;
constexpr int messageDimensionDetached = 1617;

// The fit chosen in the fit menu, given back after a dimension's own fit was looked up.
class C_chosen_fit_kept
{
public:
    C_chosen_fit_kept() : name(toleranceTable().getFitName()) {}
    ~C_chosen_fit_kept() { toleranceTable().setFitName(name.c_str()); }
    C_chosen_fit_kept(const C_chosen_fit_kept &) = delete;
    C_chosen_fit_kept &operator=(const C_chosen_fit_kept &) = delete;

private:
    C_string name;
};

bool isIdentity(const C_matrix &m)
{
    return m.transform(C_point(0, 0)) == C_point(0, 0) &&
           m.transform(C_point(1, 0)) == C_point(1, 0) &&
           m.transform(C_point(0, 1)) == C_point(0, 1);
}

// A variable dimension whose value changed moves the free points bound to it. Any change of its
// matrix counts, also a turn about the origin.
bool variableMoves(C_geometric *partner)
{
    auto *variable = dynamic_cast<C_driving_dimension *>(partner);
    return variable && (variable->isChanged() & 0x01) &&
           !isIdentity(variable->getTransformation());
}

} // namespace

// The vertex of two lines: where they meet, else where their carriers meet; false for
// parallel lines.
bool CDIMENSION::lineVertex(CLINE &a, CLINE &b, C_point &vertex)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(a.getGeometry(), b.getGeometry(), hits, misses, hitCount, missCount);
    C_point_list &found = hits.isEmpty() ? misses : hits;
    const bool met = !found.isEmpty();
    if (met)
        vertex = *C_tlist_iterator<C_point>(found).next();
    hits.deleteAll();
    misses.deleteAll();
    return met;
}

bool CDIMENSION::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    switch (code) {
    case 0:
    case 2:
    case -1:
        return true;
    case -2: {
        const int bits = getNc() & 0x46;
        return bits == 0x02 || bits == 0x04 || bits == 0x40;
    }
    case -21:
        return !record.e1 && variableMoves(partner);
    case -22:
        return !record.e2 && variableMoves(partner);
    default:
        return false;
    }
}

bool CDIMENSION::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    bool followed = false;
    switch (code) {
    case 0:
        followed = true;
        break;
    case -1:
        followMeasuredElement(partner);
        followed = true;
        break;
    case -2:
        followed = followReference(dynamic_cast<CDIMENSION *>(partner));
        break;
    case 2:
        if (auto *chained = dynamic_cast<CDIMENSION *>(partner)) {
            C_point t;
            chained->getPointAtPct(t);
            setLineDistance(t);
            updateArcAngles(nullptr);
            followed = true;
        }
        break;
    case -21:
    case -22:
        followed = followVariable(code, partner);
        break;
    default:
        break;
    }
    reapplyFit();
    return followed;
}

CDIMENSION::C_fit_before CDIMENSION::fitBefore() const
{
    return {measure(0), getTextWidth()};
}

// A chained text that stops fitting between its points moves off the line by one text height;
// when it fits again it comes back to the style's distance and the middle.
void CDIMENSION::keepChainTextFitting(const C_fit_before &before)
{
    noteChange();
    const double m = measure(0), w = getTextWidth();
    if (m < w && before.measure >= before.width) {
        record.dtd += record.height;
    } else if (m >= w && before.measure < before.width) {
        record.dtd = settings().getDimStyle()->dtd;
        record.pct = 0.5;
    }
}

void CDIMENSION::followMeasuredElement(C_geometric *element)
{
    const C_fit_before before = fitBefore();
    C_point atPct;
    getPointAtPct(atPct);
    setScale(element->getScale());
    if (kind() == 1) {
        followAngleElements(atPct);
        return;
    }
    element->modifyDim(record, atPct, 0.0);
    if (kind() == 64) {
        buildValueText();
        return;
    }
    if ((getNc() & 0x01) && (getNc() & 0x06))
        setLineDistance(atPct);
    if (getNc() & 0x04)
        keepReadingOrder();
    setMeasuredValueText();
    const double w = getTextWidth();
    C_point textPoint;
    getTextPoint(textPoint);
    if (kind() == 2) {
        placeTextBetweenPoints(textPoint, w / 2);
    } else if (getNc() & 0x02) {
        keepChainTextFitting(before);
    } else if (getHv() & 0x10) {
        C_point t;
        getPointAtPct(t);
        setLineDistance(t);
        getTextPoint(textPoint);
        placeTextOnArcLength(textPoint, w / 2);
    } else if (!(getNc() & 0x04)) {
        C_point lineStart;
        getLinePoint(lineStart, 1);
        placeTextOnDimLine(textPoint, lineStart, w / 2);
    }
}

void CDIMENSION::followAngleElements(const C_point &atPct)
{
    C_geometric *e1 = record.e1, *e2 = record.e2;
    if (getNc() & 0x40) {
        if (e1)
            e1->modifyDim(record, atPct, 0.0);
        if (e2)
            e2->modifyDim(record, atPct, e2 == e1 ? 2.0 : 0.0);
        updateReflexFlag();
        return;
    }
    if (e1 && e2) {
        auto *line1 = dynamic_cast<CLINE *>(e1), *line2 = dynamic_cast<CLINE *>(e2);
        if (line1 && line2 && e1->type() == typeLine && e2->type() == typeLine) {
            e1->modifyDim(record, atPct, 0.0);
            e2->modifyDim(record, atPct, 0.0);
            if (!lineVertex(*line1, *line2, record.intersection))
                C_message(200).show();
        } else if (auto *arc = dynamic_cast<CARC *>(e1)) {
            e1->modifyDim(record, atPct, 0.0);
            arc->getPointByCode(record.intersection, 1);
        }
    }
    setMeasuredValueText();
    C_point textPoint;
    getTextPoint(textPoint);
    placeTextOnAngleArc(textPoint, getTextWidth() / 2);
}

bool CDIMENSION::followReference(CDIMENSION *reference)
{
    if (!reference)
        return false;
    const int nc = getNc();
    switch (nc & 0x46) {
    case 0x04: {
        // The datum, from the end where the reference has it, onto the member's own datum end.
        // Each of them keeps its end through its own exchanges, so the two ends may differ.
        const short own = datumEnd(), shared = reference->datumEnd();
        const C_dim_record &r = reference->getRecord();
        (own == 2 ? record.p2 : record.p1) = shared == 2 ? r.p2 : r.p1;
        setDatumEnds(own, shared);
        break;
    }
    case 0x02:
    case 0x40:
        break;
    default:
        return false;
    }
    C_point t;
    reference->getPointAtPct(t);
    setLineDistance(t);
    setMeasuredValueText();
    return true;
}

bool CDIMENSION::followVariable(int16_t code, C_geometric *partner)
{
    const bool first = code == -21;
    auto *variable = dynamic_cast<C_driving_dimension *>(partner);
    if ((first ? record.e1 : record.e2) || !variable)
        return false;
    C_point &p = first ? record.p1 : record.p2;
    p = CLINE::followDimension(*variable, p);
    setMeasuredValueText();
    return true;
}

void CDIMENSION::relationRemoved(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (code != -1)
        return;
    // The element going away must not be found again under the point.
    const bool visible = partner->getFlags() & flagVisible;
    partner->clearVisible();
    const bool firstFreed = reattachPoint(1, partner);
    const bool secondFreed = reattachPoint(2, partner);
    if (visible)
        partner->setVisible();
    // The dimension stays where it was, with its value, but no longer follows: the user learns
    // it here rather than when a later change leaves it behind.
    if ((firstFreed || secondFreed) && leavesTheDrawing(partner) && isLinked())
        C_message(messageDimensionDetached).showNote();
}

void CDIMENSION::dropRelations(C_geometric *who)
{
    const bool all = who == this && !isBusy();
    C_geometric::dropRelations(who);
    if (!all)
        return;
    noteChange();
    record.e1 = record.e2 = nullptr;
    record.of1 = record.of2 = 0;
}

// An element that drops all its relations at once (it is busy doing so) while it is still in a
// group is being taken out of the drawing. A command that only rebinds a dimension drops the one
// relation, and a drawing that is closed unlinks its elements before it destroys them.
bool CDIMENSION::leavesTheDrawing(const C_geometric *element)
{
    return element->isBusy() && element->isLinked();
}

// True when the point lost its element and is now free.
bool CDIMENSION::reattachPoint(short side, C_geometric *removed)
{
    noteChange();
    C_geometric *&element = side == 1 ? record.e1 : record.e2;
    if (element != removed)
        return false;
    C_point &p = side == 1 ? record.p1 : record.p2;
    int8_t &code = side == 1 ? record.of1 : record.of2;
    C_geometric *found = nullptr;
    C_point nearest = p;
    if (C_database *database = currentDatabase())
        database->pickNearestPoint(nearest, found, everyDepth, database->getHotGroup(),
                                   C_type_set(typeLine, typeArc, typeFillet, typeAxisCircle,
                                              typeEllipse, typeAxisEllipse, typePointMarker));
    if (found && nearest == p) {
        element = found;
        code = static_cast<int8_t>(found->whichPoint(p));
        relate(-1, found);
        return false;
    }
    element = nullptr;
    code = 0;
    if (kind() == 1)
        p.setPolar(record.intersection, record.lld, record.intersection.angleTo(p));
    return true;
}

void CDIMENSION::replaceReference(int16_t code, C_geometric *oldElement, C_geometric *newElement,
                                  C_relation_data *)
{
    noteChange();
    if (code != -1)
        return;
    if (record.e1 == oldElement)
        record.e1 = newElement;
    if (record.e2 == oldElement)
        record.e2 = newElement;
}

bool CDIMENSION::hasFit() const
{
    return record.suffix.length() > 1 && record.suffix.c_str()[0] == ' ';
}

bool CDIMENSION::lookUpOwnFit()
{
    C_tolerance_table &tolerances = toleranceTable();
    tolerances.setDimension(this);
    // The suffix starts with a blank before the fit name.
    tolerances.setFitName(record.suffix.c_str() + 1);
    if (tolerances.load() != 0 || tolerances.findSizeRange() != 0)
        return false;
    tolerances.computeDeviations();
    tolerances.writeUpperTolerance();
    tolerances.writeLowerTolerance();
    return true;
}

bool CDIMENSION::findInFitTable(int &row, int &index)
{
    C_fit_table &fits = fitTable();
    if (!fits.hasGraphic())
        return false;
    fits.findDimension(this, row, index);
    return row <= C_fit_table::maxRows;
}

// The deviations follow every change of the value, whether the fit table is drawn or not: a
// stretched or retyped size never shows the deviations of the size it had. A size the fit serves
// none (said by the table) shows the class without deviations. The entry in the drawn table is
// renewed with the new size and deviations.
void CDIMENSION::reapplyFit()
{
    noteChange();
    if (!hasFit() || !C_tolerance_table::servesName(record.suffix.c_str() + 1))
        return;
    const C_chosen_fit_kept chosen;
    int row = 0, index = 0;
    const bool entered = findInFitTable(row, index);
    if (entered)
        fitTable().removeEntry(row, index);
    if (!lookUpOwnFit()) {
        record.upper = C_string();
        record.lower = C_string();
    } else if (entered) {
        fitTable().addCurrentDimension();
    }
}
