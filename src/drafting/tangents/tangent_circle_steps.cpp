/*
 * Turns three picked elements into a list of touching circles and lets the user step through it.
 * A_circle_tangent_3 gives the picks to a C_3elements solver, shows the preferred circle of the
 * first solve and queues others behind it; A_choose_tangent_circle then advances or inserts a
 * copy. The two steps share no members: the candidate list and the shown candidate live in the
 * settings.
 */
#include "drafting/tangents/tangent_circle_steps.h"
#include "inputs/candidate_steps.h"

#include "drafting/tangents/tangent_circles.h"
#include "controller/asm_data.h"
#include "controller/selection_functions.h"
#include "inputs/new_elements.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>

namespace {

constexpr int messageNoTangentCircle = 815;
constexpr int eventNextCandidate = 1003;

// The list ends at the first null, so out must come from a solve that reported success.
void addAll(CARC *out[5])
{
    for (int i = 0; out[i]; ++i)
        addKeepableCandidate(out[i]);
}

// Of the first solve's circles the one the orientation prefers is shown: rule 1 the smallest,
// otherwise the one whose centre is nearest to the cursor. The other of the first two follows
// it in the list; any further ones are dropped.
void offerFirst(CARC *out[5], int rule, const C_point &cursor)
{
    // The squared distance is enough for comparing, and the absolute radius disregards the sign a
    // radius may carry.
    auto measure = [rule, &cursor](const CARC *circle) {
        const C_arc_geometry &g = circle->getGeometry();
        const C_point d = g.cp - cursor;
        return rule == 1 ? std::fabs(g.rad) : d.dot(d);
    };
    int chosen = 0;
    // Circle 0 must exist. The strict comparison lets the earlier circle win a tie.
    for (int i = 1; out[i]; ++i)
        if (measure(out[i]) < measure(out[chosen]))
            chosen = i;
    C_defaults &s = settings();
    const int before = s.getCandidateCount();
    addKeepableCandidate(out[chosen]);
    // The count tells whether the circle was really added. Only then does index before refer to
    // it: with 2 candidates present, the new one has index 2.
    if (s.getCandidateCount() > before) {
        s.setCandidate(s.getCandidateAt(before));
        s.setCandidateIndex(before);
        showCandidate(s.getCandidate());
    }
    // With circle 2 chosen, circle 0 follows it and circles 1 and 3 are deleted. With a single
    // circle, out[1] is null and the loop ends before reaching it.
    const int other = chosen == 0 ? 1 : 0;
    for (int i = 0; out[i]; ++i) {
        if (i == other)
            addKeepableCandidate(out[i]);
        else if (i != chosen)
            delete out[i];
    }
}

// C_3elements casts whatever is no straight line to CARC, so null and other element types have to
// be stopped here.
bool isLineOrCircle(C_geometric *element)
{
    return element && (isStraightLine(element) || dynamic_cast<CARC *>(element));
}

} // namespace

short A_circle_tangent_3::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    C_geometric *third = data->takeElement();
    if (!isLineOrCircle(first) || !isLineOrCircle(second) || !isLineOrCircle(third))
        return 1;
    C_3elements solver(third, second, first);
    if (solver.kind() == C_3elements::refused) {
        C_message(messageNoTangentCircle).show();
        return 0;
    }
    C_tangency_record records[3];
    CARC *out[5] = {};
    bool found = false;
    if (solver.kind() == C_3elements::parallel) {
        double r = 0.0;
        // The order is fixed: the orientation sets the solver's signs and r, present3ele turns the
        // signs into records, and only then can the solve read them.
        const int rule = solver.makeorient2parallel(r);
        solver.present3ele(records);
        if (solver.Alg2parallel(r, records, out)) {
            offerFirst(out, rule, cursor);
            found = true;
        }
    } else {
        const int rule = solver.makeorientnoparallel(cursor);
        solver.present3ele(records);
        if (solver.AlgGeneral(records, out)) {
            offerFirst(out, rule, cursor);
            found = true;
        }
        // Each step flips one more sign, so together with the solve above all 8 combinations of
        // three signs are tried. A failed solve is skipped without reading out, which may still
        // hold pointers already handed on.
        for (int step = 1; step <= 7; ++step) {
            solver.flipOrientation(step);
            solver.present3ele(records);
            if (solver.AlgGeneral(records, out)) {
                addAll(out);
                found = true;
            }
        }
    }
    if (found)
        return 0;
    C_message(messageNoTangentCircle).show();
    return 1;
}

short A_choose_tangent_circle::DoIt(C_asm_data *, C_point, int inputCode)
{
    C_defaults &s = settings();
    if (inputCode == eventNextCandidate)
        return showNextCandidate();
    if (inputCode != 1001 && inputCode != 1002)
        return 0;
    C_geometric *shown = s.getCandidate();
    if (!shown)
        return 0;
    // The copy has to be made before the candidates are cleared, since that deletes the shown
    // circle. The cast relies on the candidates being circles, as A_circle_tangent_3 queues them.
    auto *copy = new CARC(static_cast<CARC *>(shown)->getGeometry());
    C_clear_candidates().execute(0, "");
    insertAndDraw(copy);
    return 0;
}
