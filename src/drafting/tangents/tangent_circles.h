#pragma once

#include "elements/arc.h"
#include "elements/line.h"

#include <memory>

// One element's touching condition in the orientation of its sign: a circle with centre X and
// signed radius t touches the element when a*(|X|^2 - t^2) + b.X + c + d*t = 0.
struct C_tangency_record
{
    double a = 0.0;
    C_point b;
    double c = 0.0;
    double d = 0.0;
};

// The circles that touch three elements, each a straight line or a circle (arc). The solver
// works on its own copies: circles as plain full arcs, lines turned to point into the upper
// half-plane. A sign per element chooses the side (line) or the inside/outside touch (circle);
// every solve writes new full circles into the caller's array, null after the last, which the
// caller owns.
class C_3elements
{
public:
    // No construction: three concentric circles, or three lines of which the first two pairs
    // are parallel.
    static constexpr short refused = 3;
    // The elements in slots 0 and 1 are two parallel lines or two concentric circles.
    static constexpr short parallel = 2;
    static constexpr short general = 0;

    C_3elements(C_geometric *a, C_geometric *b, C_geometric *c);

    C_geometric *element(short i) const { return slots[i].get(); }
    short kind() const { return configuration; }

    // For the parallel kind: the signs and the radius every solution has. Answers the
    // selection rule 0.
    int makeorient2parallel(double &r);
    // For the general kind: the signs from the cursor's position. Answers the selection rule:
    // 0 prefer the circle nearest to the cursor, 1 the smallest circle.
    int makeorientnoparallel(const C_point &cursor);
    // Flips one sign by the lowest set bit of step 1..7; stepping 1 to 7 visits every sign
    // combination once.
    void flipOrientation(int step);
    void present3ele(C_tangency_record records[3]) const;

    // Both answer 1 with the circles written, 0 with nothing written.
    int Alg2parallel(double r, const C_tangency_record records[3], CARC *out[5]) const;
    int AlgGeneral(const C_tangency_record records[3], CARC *out[5]) const;

private:
    CLINE *line(int i) const { return static_cast<CLINE *>(slots[i].get()); }
    CARC *circle(int i) const { return static_cast<CARC *>(slots[i].get()); }
    void placeCopies(C_geometric *a, C_geometric *b, C_geometric *c);
    bool reachesCursorSide(const CARC *circle, CLINE *line, int cursorSide) const;
    int lineSolve(const C_tangency_record records[3], CARC *out[5]) const;
    int parallelCircles(double r, const C_tangency_record records[3], CARC *out[5]) const;
    int circlesAndLine(double r, const C_tangency_record records[3], CARC *out[5]) const;
    int linesAndCircle(double r, const C_tangency_record records[3], CARC *out[5]) const;
    int parallelLines(double r, const C_tangency_record records[3], CARC *out[5]) const;

    int signs[3] = {1, 1, 1};
    short configuration = general;
    int lines = 0;
    std::unique_ptr<C_geometric> slots[3];
};

bool isStraightLine(C_geometric *element);
