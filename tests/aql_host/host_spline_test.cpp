#include "aql_host/host_spline.h"

#include "host_fixture.h"

namespace {

using Rows = std::vector<std::string>;

std::vector<C_point> listOf(const C_spline_curve &curve)
{
    std::vector<C_point> points;
    for (int i = 0; i < curve.points.count(); ++i)
        points.push_back(curve.points[i]);
    return points;
}

void expectNear(const std::vector<C_point> &got, const std::vector<C_point> &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST(BsplineToHermite, SpansBecomeHermiteSegmentsOfTheSameCurve)
{
    const C_point p0(0, 0), p1(10, 0), p2(10, 10), p3(0, 10);
    struct Case
    {
        const char *name;
        std::vector<C_point> controls;
        int degree;
        bool periodic;
        std::vector<C_point> hermite;
        std::vector<double> knots = {};   // none: the program's own
    };
    const Case cases[] = {
        {"polyline", {p0, p1, p2}, 1, false,
         {{0, 0}, {10, 0}, {10, 0}, {10, 0}, {0, 10}, {0, 10}, {10, 10}}},
        // One quadratic and one cubic span are the Bezier curves of their control points.
        {"quadratic", {p0, p1, p2}, 2, false, {{0, 0}, {20, 0}, {0, 20}, {10, 10}}},
        {"cubic", {p0, p1, p2, p3}, 3, false, {{0, 0}, {30, 0}, {-30, 0}, {0, 10}}},
        // Uniform periodic cubic: span j runs from (P_j + 4 P_j+1 + P_j+2) / 6 and closes.
        {"periodic cubic", {p0, p1, p2, p3}, 3, true,
         {{25.0 / 3, 5.0 / 3}, {5, 5}, {-5, 5},
          {25.0 / 3, 25.0 / 3}, {-5, 5}, {-5, -5},
          {5.0 / 3, 25.0 / 3}, {-5, -5}, {5, -5},
          {5.0 / 3, 5.0 / 3}, {5, -5}, {5, 5},
          {25.0 / 3, 5.0 / 3}}},
        // Two control points of a periodic quadratic: two loops out and back from the middle.
        {"periodic quadratic", {p0, p1}, 2, true,
         {{5, 0}, {10, 0}, {-10, 0}, {5, 0}, {-10, 0}, {10, 0}, {5, 0}}},
        // Given knots: a quadratic whose second span is twice as long as its first, split where
        // its middle control leg is divided 1 : 2.
        {"quadratic over uneven knots", {p0, p1, p2, p3}, 2, false,
         {{0, 0}, {20, 0}, {0, 20.0 / 3}, {10, 10.0 / 3}, {0, 40.0 / 3}, {-20, 0}, {0, 10}},
         {0, 0, 0, 1, 3, 3, 3}},
        // Triple inner knots of a cubic leave two Bezier pieces and no span between them.
        {"cubic Bezier pieces", {p0, p1, p2, p3, p2, p1, p0}, 3, false,
         {{0, 0}, {30, 0}, {-30, 0}, {0, 10}, {30, 0}, {-30, 0}, {0, 0}},
         {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const C_spline_curve curve = bsplineToHermite(c.controls, c.degree, c.periodic, c.knots);
        expectNear(listOf(curve), c.hermite);
        EXPECT_EQ(curve.typ, c.periodic ? 2 : 0);
    }
}

class HostSpline : public HostProgramTest
{
};

TEST_F(HostSpline, SplinesAreMadeOfPointReferencesAndBadOnesAreRefused)
{
    const std::string prelude = "o = DTCreatePointOrigin()\n"
                                "a = DTCreatePointRelative(o, 10, 0, 0, 0, 0)\n"
                                "b = DTCreatePointRelative(a, 0, 10, 0, 0, 0)\n"
                                "c = DTCreatePointRelative(o, 0, 10, 0, 0, 0)\n"
                                "l = DTCreateLine(0.0, {\"0\", 0}, o, a, 0, {1}, 0)\n";
    struct Case
    {
        const char *call;
        std::vector<int> reports;
        const char *made;
    };
    const Case cases[] = {
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, a, b}, 0, {1}, 0)", {},
         "open spline of 2 from 0 0 to 10 10"},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"periodic_urbs\", 3, {o, a, b, c}, 0, {1}, 0)", {},
         "closed spline of 4 from 8.33333 1.66667 to 8.33333 1.66667"},
        // A ninth argument gives the knots: two Bezier pieces, not four spans.
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 3, {o, a, b, c, b, a, o}, 0, {1}, 0, "
         "{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2})",
         {}, "open spline of 2 from 0 0 to 0 0"},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 2, {o, a, b, c}, 0, {1}, 0, {0, 0, 0, 1, 3, 3})",
         {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 2, {o, a, b, c}, 0, {1}, 0, "
         "{0, 0, 0, 2, 1, 3, 3})",
         {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 2, {o, a, b, c}, 0, {1}, 0, "
         "{0, 0, 0, \"1\", 3, 3, 3})",
         {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, a})", {1091}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {}, 0, {1}, 0)", {1093}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, 5, 0, {1}, 0)", {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {5, a}, 0, {1}, 0)", {1092, 1094}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, l}, 0, {1}, 0)", {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 0, {o, a, b}, 0, {1}, 0)", {1095}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 4, {o, a, b, c, o}, 0, {1}, 0)", {1095},
         nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 2, {o, a}, 0, {1}, 0)", {1094}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"periodic_urbs\", 3, {o, a}, 0, {1}, 0)", {1094},
         nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"periodic_urbs\", 2, {o, a}, 0, {1}, 0)", {1092},
         nullptr},
        // Repeated points give a span of no length; far points tangents beyond the doubles.
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, o, a}, 0, {1}, 0)", {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {{1, 0, -1e308, 0}, {1, 0, 1e308, 0}}, 0, "
         "{1}, 0)",
         {1092}, nullptr},
        {"DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, a}, 0, {\"red\"}, 0)", {1092},
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        closeDrawing();
        newDrawing();
        startHostAnew();
        errors().clear();
        const std::string reference = c.made ? "[s.el_1]" : "";
        EXPECT_EQ(run(prelude + "s = " + c.call + "\n" + reference + "`after`"), 0);
        EXPECT_EQ(reports(), c.reports);
        EXPECT_TRUE(errors().empty());
        Rows expected = {"line 0 0 10 0"};
        if (c.made)
            expected.push_back(c.made);
        EXPECT_EQ(shapes(), expected);
        EXPECT_EQ(output(), c.made ? "12after" : "after");
    }
}

// With the import's spline option a spline comes as lines along its flattened curve, at least
// one a segment, and the call answers no reference.
TEST_F(HostSpline, TheSplineOptionMakesLines)
{
    closeDrawing();
    newDrawing();
    startHostAnew();
    errors().clear();
    hostState().splineOption = true;
    EXPECT_EQ(run("o = DTCreatePointOrigin()\n"
                  "a = DTCreatePointRelative(o, 10, 0, 0, 0, 0)\n"
                  "b = DTCreatePointRelative(a, 0, 10, 0, 0, 0)\n"
                  "s = DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, a, b}, 0, {1}, 0)\n"
                  "`[s]`"),
              0);
    hostState().splineOption = false;
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(reports().empty());
    const Rows made = shapes();
    ASSERT_GE(made.size(), 2u) << made.front();
    for (const std::string &shape : made)
        EXPECT_EQ(shape.rfind("line ", 0), 0u) << shape;
    EXPECT_EQ(made.front().rfind("line 0 0 ", 0), 0u) << made.front();
    EXPECT_NE(made.back().find(" 10 10"), std::string::npos) << made.back();
    // s holds no value, so the text names nothing and stays as it is written.
    EXPECT_EQ(output(), "[s]");
}

} // namespace
