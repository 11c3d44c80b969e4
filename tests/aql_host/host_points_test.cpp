/*
 * Exercises the host functions that make points, worlds and elements, at two levels. The readers
 * that turn interpreter values into C++ ones are called directly: they answer true or false, and
 * the numbers of their reports gather in reports() in call order. The other tests run whole
 * programs and compare the text written, the lines drawn and the state left in the process. Within
 * a test the points are kept from one run to the next while the world starts over; the fixture
 * clears both between tests.
 */
#include "host_fixture.h"

#include "aql/value_makers.h"
#include "aql_host/host_arguments.h"
#include "aql_host/host_elements.h"

#include <cmath>
#include <filesystem>

namespace {

class HostPoints : public HostProgramTest
{
};

// The readers on single values, with the numbers of the reports they give.
class HostReaders : public HostProgramTest
{
};

// Truncation goes towards zero, so -2.7 gives -2 and not -3. A value that no int can hold, a NaN
// and an infinity are refused, and a string is not parsed even when it spells a number. The four
// refusals leave one 1092 each; the two accepted values leave nothing.
TEST_F(HostReaders, NumbersAreTruncatedOrWidenedAndNoNumberIsRefused)
{
    int n = 0;
    double x = 0.0;
    EXPECT_TRUE(__get_int(real(-2.7), n));
    EXPECT_EQ(n, -2);
    EXPECT_TRUE(__get_real(integer(3), x));
    EXPECT_EQ(x, 3.0);
    EXPECT_FALSE(__get_int(real(1e300), n));
    EXPECT_FALSE(__get_int(real(std::nan("")), n));
    EXPECT_FALSE(__get_real(real(INFINITY), x));
    aql_value text;
    text.set_string("1");
    EXPECT_FALSE(__get_real(text, x));
    EXPECT_EQ(reports(), std::vector<int>({1092, 1092, 1092, 1092}));
}

// Three members are red, green and blue: {20, 120, 210} is 5, 0 and 3 away from the ninth colour,
// which is 25, 120, 213. With one or two members the first is the index, truncated if real.
TEST_F(HostReaders, ColoursAreIndicesOrTheNearestScreenColour)
{
    struct Case
    {
        aql_value value;
        bool read;
        int colour;
    };
    // The first default screen colour is "#fe4133", the ninth "#1978d5".
    const Case cases[] = {
        {group({integer(255), integer(0), integer(0)}), true, 1},
        {group({integer(20), integer(120), integer(210)}), true, 9},
        {group({integer(5)}), true, 5},
        {group({integer(5), integer(7)}), true, 5},
        {group({real(6.9)}), true, 6},
        {group({}), false, -1},
        {integer(5), false, -1},
    };
    // The colour starts at -1 in each round, so a refused value must leave it untouched. The empty
    // group gives 1093, the bare integer 1092.
    for (const Case &c : cases) {
        int colour = -1;
        EXPECT_EQ(__get_color(c.value, colour), c.read);
        EXPECT_EQ(colour, c.colour);
    }
    EXPECT_EQ(reports(), std::vector<int>({1093, 1092}));
}

// The calls share the host state, so each expectation rests on the calls before it. An integer in
// a coordinate's place is passed over: {1, 1, 7, 8.0} keeps x at 5 and moves only y to 8. A
// refused scale of -1 leaves the earlier 2.5 in force. The list holds four reports though three
// calls return false, so a false answer and a report are not the same thing.
TEST_F(HostReaders, ReferencesChangeTheCurrentPointHandleAndWorld)
{
    DTAddPoint(0, 0);
    DTAddPoint(0, 0);
    int kind = 0;
    int number = 0;
    hostState().currentPoint = C_point(5, 6);
    EXPECT_TRUE(__get_type_nr(group({}), kind, number));
    EXPECT_EQ(kind, -1);
    EXPECT_TRUE(__get_type_nr(group({integer(1), integer(1), integer(7), real(8.0)}), kind, number));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(hostState().currentPoint.x, 5.0);
    EXPECT_EQ(hostState().currentPoint.y, 8.0);
    // A point reference carries its coordinates: its number need not be in the table.
    EXPECT_TRUE(__get_type_nr(group({integer(1), integer(2), real(1.5), real(2.5)}), kind, number));
    EXPECT_EQ(hostState().currentPoint, C_point(1.5, 2.5));
    EXPECT_FALSE(__get_type_nr(group({integer(1), integer(-1), real(1.0), real(1.0)}), kind, number));
    EXPECT_FALSE(__get_type_nr(group({integer(12)}), kind, number));
    EXPECT_TRUE(__get_type_nr(group({integer(12), integer(0), integer(77)}), kind, number));
    EXPECT_EQ(hostState().currentHandle, 77);
    EXPECT_TRUE(__get_type_nr(group({integer(7), integer(0), real(2.5004), real(3.0), real(4.0)}),
                              kind, number));
    EXPECT_EQ(worldState().scale, 2.5);
    EXPECT_EQ(worldState().origin.x, 3.0);
    EXPECT_FALSE(__get_type_nr(group({integer(7), integer(0), real(-1.0)}), kind, number));
    EXPECT_EQ(worldState().scale, 2.5);
    EXPECT_EQ(reports(), std::vector<int>({1093, 1092, 1092, 1092}));
}

// The functions are called here as the interpreter would call them, but outside runHostProgram. A
// point can still be made; the line, given the same seven arguments that programs pass, leaves its
// result invalid and reports 1092.
TEST_F(HostReaders, WithoutARunNoElementIsMade)
{
    aql_value function;
    aql_value point;
    DTCreatePointOrigin(function, nullptr, 0, point);
    aql_value lineType = group({aql_value(), real(0.0)});
    lineType.group().first()->value.set_string("0");
    aql_value arguments[] = {real(0.0), lineType, point, point, integer(0), group({integer(1)}),
                             integer(0)};
    aql_value result;
    DTCreateLine(function, arguments, 7, result);
    EXPECT_TRUE(result.is(aql_type::invalid));
    EXPECT_EQ(reports(), std::vector<int>({1092}));
}

// Scales below 1 are rounded through their reciprocal: 1 / 0.3 is 3.3333, rounded to 3.333, which
// gives back 0.30003. The huge scale must come back unchanged, which a rounding by way of an
// integer type could not do.
TEST(HostWorldScale, ScalesAreRoundedToThreeDecimalsOrTheirReciprocal)
{
    EXPECT_EQ(DTRoundWorldScale(2.5004), 2.5);
    EXPECT_EQ(DTRoundWorldScale(2.5), 2.5);
    EXPECT_EQ(DTRoundWorldScale(0.5), 0.5);
    EXPECT_DOUBLE_EQ(DTRoundWorldScale(0.3), 1.0 / 3.333);
    EXPECT_EQ(DTRoundWorldScale(1e300), 1e300);
}

// The five origins take the numbers 0 to 4. The reference r names point 4 but carries 10, 20, and
// these coordinates count, not the 0, 0 of the table: a becomes 11.5, 18. The reference itself
// adds no point, so five origins and four derived points make nine.
TEST_F(HostPoints, PointsAreMadeRelativeToAReference)
{
    EXPECT_EQ(run("for i in {1, 2, 3, 4, 5} do DTCreatePointOrigin() end\n"
                  "r = {1, 4, 10.0, 20.0}\n"
                  "a = DTCreatePointRelative(r, 1.5, -2, 0, 0, 0)\n"
                  "b = DTCreatePointSameX(r, 5, 0, 0, 0)\n"
                  "c = DTCreatePointSameY(r, 5, 0, 0, 0)\n"
                  "d = point_relative(a, 1, 1)\n"
                  "for p in {a, b, c, d} do [p.el_2] ` ` [p.el_3] ` ` [p.el_4] nl end\n"
                  "[DTCreateAngleAbsolute(-90, 0)] ` ` [DTCreateLengthSum(1, 2.5, 0)] ` ` "
                  "[DTCreateLengthProd(2, 3, 0)]\n"),
              0);
    EXPECT_EQ(output(), "5 11.5 18\n"
                        "6 10 25\n"
                        "7 15 20\n"
                        "8 12.5 19\n"
                        "90 3.5 6");
    EXPECT_EQ(pointCount(), 9);
}

// The second world lands at x 20: its point at 10 is added to the origin at 10 left by the first,
// without the first world's scale of 2. The scale 0.3 shows as 0.30003, rounded through its
// reciprocal.
TEST_F(HostPoints, WorldsMoveTheOriginByTheirPointAndRoundTheirScale)
{
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "q = DTCreatePointRelative(p, 10, 0, 0, 0, 0)\n"
                  "w = DTCreateWorldRotaScale(q, 30.0, 2.0004, 0, 0)\n"
                  "v = DTCreateWorldFirstRota(q, 0.0, 0.3)\n"
                  "g = DTGetWorld()\n"
                  "for x in {w, v, g} do [x.el_2] ` ` [x.el_3] ` ` [x.el_4] nl end\n"),
              0);
    EXPECT_EQ(output(), "0 2 10\n"
                        "1 0.30003 20\n"
                        "2 1 0\n");
    // The results of the two creators carry 0 and 1, yet the current world is 2 afterwards, and
    // the origin of the first lies in worlds[1].
    EXPECT_EQ(worldState().currentWorld, 2);
    EXPECT_EQ(worldState().worlds[1].origin.x, 10.0);
}

// The prescan works on the text of the file and not on a run. One world is named before the marker
// W0=C0, so both DTSetWorld calls get world 1.
TEST_F(HostPoints, ThePrescanFindsTheWorldOfEachSetWorld)
{
    const std::string program = (root / "worlds.aql").string();
    std::ofstream(program) << "DTCreateWorldRotaScale\nW0=C0\n/* DTCreateWorldFirstRota */\n"
                              "DTSetWorld\nDTSetWorld\n";
    DTPrescanWorlds(program.c_str());
    EXPECT_EQ(worldState().prescanEntries, 2);
    EXPECT_EQ(worldState().prescan[0], 1);
    EXPECT_EQ(worldState().prescan[1], 1);
}

// The marker stands in a string, which the interpreter takes as a plain assignment while the
// prescan still finds it in the text. DTSetWorld then goes back to w, with origin 10 and scale 2,
// so the points 0 and 1 are drawn at 10 and 12. In v, with scale 1, the line would be only one
// unit long.
TEST_F(HostPoints, SetWorldReturnsToTheWorldDefinedBeforeIt)
{
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0, 2.0)\n"
                  "m = \"W0=C0\"\n"
                  "v = DTCreateWorldFirstRota(DTCreatePointRelative(p, 5, 0, 0, 0, 0), 0, 1.0)\n"
                  "DTSetWorld()\n"
                  "DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 1, 0, 0, 0, 0), 0, "
                  "{1}, 0)\n"),
              0);
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 10 0 12 0"}));
    // The next run starts in the base world, and the point numbers go on.
    const int points = pointCount();
    // Numbers start at 0, so the first new point gets the count of the points already there.
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 1, 0, 0, 0, 0), 0, "
                  "{1}, 0)\n"
                  "[p.el_2]\n"),
              0);
    EXPECT_EQ(output(), std::to_string(points));
    EXPECT_EQ(shapes().back(), "line 0 0 1 0");
}

} // namespace
