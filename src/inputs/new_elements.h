#pragma once

class C_geometric;

// What the creation steps share: putting a new element into the drawing and refusing points that
// coincide.

// Draws the element on the canvas in normal mode (nothing without a canvas).
void drawOnCanvas(C_geometric *element);
// Erases the element from the canvas (nothing without a canvas).
void eraseFromCanvas(C_geometric *element);

// Inserts the element into the current drawing, which owns it from here, and draws it.
void insertAndDraw(C_geometric *element);

// Two points that must differ coincide: message 292; answers 1, the next state on 1.
short refuseCoincidentPoints();
