/*
 * Fills and steps through the settings' list of candidate solutions, drawing the current one.
 */
#include "inputs/candidate_steps.h"

#include "controller/selection_functions.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "inputs/new_elements.h"
#include "settings/settings.h"

void showCandidate(C_geometric *candidate)
{
    if (C_display *display = mainDisplay(); display && candidate)
        candidate->draw(display, 0);
}

void addKeepableCandidate(CARC *circle)
{
    if (isKeepable(*circle))
        settings().addCandidate(circle);
    else
        delete circle;
}

short showNextCandidate()
{
    C_defaults &s = settings();
    eraseShownCandidate();
    const int index = s.getCandidateIndex() + 1;
    s.setCandidateIndex(index);
    // Must precede the remainder below, which would divide by zero.
    if (s.getCandidateCount() == 0)
        return 1;
    // The index is stored unwrapped: with 3 candidates, index 3 picks 3 % 3 = 0, the first.
    s.setCandidate(s.getCandidateAt(index % s.getCandidateCount()));
    showCandidate(s.getCandidate());
    return 1;
}
