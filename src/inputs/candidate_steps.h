#pragma once

class C_geometric;
class CARC;

// What the commands share that offer several solutions from the settings' candidate list and
// let the buttons step through them.

// Draws the candidate; nothing without a canvas or a candidate.
void showCandidate(C_geometric *candidate);

// Appends the circle to the candidate list; one the drawing could not keep (its numbers
// overflowed) is deleted instead.
void addKeepableCandidate(CARC *circle);

// Erases the shown candidate and shows the next one, after the last the first. Answers 1, the
// state that waits for the buttons.
short showNextCandidate();
