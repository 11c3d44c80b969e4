/*
 * Feeds triples of lines and circles straight to the solver, without a command or a drawing, and
 * checks the circles it returns. solve() follows the path that the solver's kind() calls for and
 * gathers the distinct results. The test then compares their number, has touches() confirm each
 * one against all three elements, and looks for the circles known from geometry.
 */
#include "drafting/tangents/tangent_circles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Plain values copied from a result, which stay valid after the solver's arc is deleted.
struct Circle
{
    C_point centre;
    double radius;
};

// Every circle the solver offers for three elements, in the order the drawing step asks for
// them, each distinct circle once.
std::vector<Circle> solve(C_geometric *a, C_geometric *b, C_geometric *c, C_point cursor)
{
    C_3elements solver(a, b, c);
    std::vector<Circle> found;
    // A null entry ends the list of results, so collect() reads up to the first one.
    CARC *out[5] = {};
    auto collect = [&found, &out] {
        for (int i = 0; out[i]; ++i) {
            const C_arc_geometry &g = out[i]->getGeometry();
            bool known = false;
            // The same circle can turn up under several orientations, so one whose centre and
            // radius agree within 1e-7 counts as known.
            for (const Circle &f : found)
                known |= (f.centre - g.cp).length() < 1e-7 && std::fabs(f.radius - g.rad) < 1e-7;
            if (!known)
                found.push_back({g.cp, g.rad});
            // The arcs belong to the caller and are freed whether or not the circle was new.
            delete out[i];
        }
    };
    C_tangency_record records[3];
    if (solver.kind() == C_3elements::parallel) {
        double r = 0.0;
        solver.makeorient2parallel(r);
        solver.present3ele(records);
        if (solver.Alg2parallel(r, records, out))
            collect();
    } else if (solver.kind() == C_3elements::general) {
        solver.makeorientnoparallel(cursor);
        // Three elements with two orientations each give 2 * 2 * 2 = 8 combinations. The records
        // are filled again after each flip, since the solver works from them.
        for (int step = 0; step < 8; ++step) {
            solver.flipOrientation(step);
            solver.present3ele(records);
            if (solver.AlgGeneral(records, out))
                collect();
        }
    }
    // A kind other than the two handled above leaves the list empty.
    return found;
}

bool touches(const Circle &circle, C_geometric *element)
{
    // A line counts with its extension: the excircle about (6, 6) with radius 6 meets the base at
    // x = 6, past its end at 4.
    if (auto *line = dynamic_cast<CLINE *>(element))
        return std::fabs(line->lot(circle.centre) - circle.radius) < 1e-7;
    const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
    const double distance = (circle.centre - g.cp).length();
    // The distance between centres is the sum of the radii when the circles touch from outside,
    // and their difference when one lies within the other. For the three equal circles it is 13/6
    // from (2, 5/6) to the origin: 7/6 + 1 for the middle circle, 19/6 - 1 for the enclosing one.
    return std::fabs(distance - (circle.radius + g.rad)) < 1e-7 ||
           std::fabs(distance - std::fabs(circle.radius - g.rad)) < 1e-7;
}

using Element = std::shared_ptr<C_geometric>;
Element line(double x1, double y1, double x2, double y2)
{
    return std::make_shared<CLINE>(C_point(x1, y1), C_point(x2, y2));
}
Element circle(double x, double y, double r)
{
    return std::make_shared<CARC>(C_arc_geometry(C_point(x, y), r, 0.0, 7.0));
}

struct Case
{
    std::string name;
    Element a, b, c;
    int count; // distinct circles; -1 when only the listed ones are checked
    std::vector<Circle> expected;
};

TEST(CircleTangentToThree, FindsTheCirclesThatTouchAllThreeElements)
{
    // Expected values follow from simple distances. Between the lines y = 0 and y = 10 the radius
    // is 5 and the centre is 5 + 2 = 7 from that of the circle between them, hence (7, 5) and (-7,
    // 5). Between the concentric circles of radius 3 and 1 the radius is (3 - 1) / 2 = 1 and the
    // centre lies 2 from the origin.
    const Case cases[] = {
        {"triangle: incircle and three excircles", line(0, 0, 4, 0), line(4, 0, 0, 3),
         line(0, 3, 0, 0), 4, {{{1, 1}, 1}, {{6, 6}, 6}, {{-2, 2}, 2}, {{3, -3}, 3}}},
        {"three equal circles: enclosing and middle circle", circle(0, 0, 1), circle(4, 0, 1),
         circle(2, 3, 1), -1, {{{2, 5.0 / 6}, 19.0 / 6}, {{2, 5.0 / 6}, 7.0 / 6}}},
        {"two lines and a circle", line(0, 0, 10, 0), line(0, 0, 0, 10), circle(5, 5, 1), 4, {}},
        {"a line and two circles", circle(-3, 2, 1), line(-10, 0, 10, 0), circle(3, 3, 1), -1, {}},
        {"two parallel lines and a circle between", line(-10, 0, 10, 0), circle(0, 5, 2),
         line(10, 10, -10, 10), 2, {{{7, 5}, 5}, {{-7, 5}, 5}}},
        {"two concentric circles and a third", circle(0, 0, 3), circle(3, 0, 1), circle(0, 0, 1), 2,
         {{{1.5, std::sqrt(1.75)}, 1}, {{1.5, -std::sqrt(1.75)}, 1}}},
        {"two parallel lines first, then a crossing one", line(0, 0, 10, 0), line(0, 10, 10, 10),
         line(0, 15, 0, -5), 1, {{{-5, 5}, 5}}},
        {"three parallel lines", line(0, 0, 10, 0), line(0, 10, 10, 10), line(0, 20, 10, 20), 0, {}},
        {"a circle inside another and one outside", circle(0, 0, 10), circle(1, 0, 1),
         circle(20, 0, 1), 0, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<Circle> found = solve(test.a.get(), test.b.get(), test.c.get(), C_point(50, 40));
        if (test.count >= 0)
            EXPECT_EQ(int(found.size()), test.count);
        else
            EXPECT_FALSE(found.empty());
        // Applies to cases without listed circles too, so a wrong circle fails even where only the
        // count is given.
        for (const Circle &f : found) {
            EXPECT_TRUE(touches(f, test.a.get()) && touches(f, test.b.get()) && touches(f, test.c.get()))
                << "centre " << f.centre.x << " " << f.centre.y << " radius " << f.radius;
        }
        for (const Circle &e : test.expected) {
            bool present = false;
            for (const Circle &f : found)
                present |= (f.centre - e.centre).length() < 1e-9 && std::fabs(f.radius - e.radius) < 1e-9;
            EXPECT_TRUE(present) << "missing centre " << e.centre.x << " " << e.centre.y;
        }
    }
}

} // namespace
