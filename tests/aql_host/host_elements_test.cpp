/*
 * Checks what the element calls of a host program leave in the drawing: lines, arcs, circles,
 * ellipses, texts, groups, hatches and layers. The tests run program text and compare the drawing,
 * written out as rows by shapes and look, with literals. What goes wrong is seen in two separate
 * lists: reports holds the numbers of refused host calls, errors those of the interpreter. Drawing
 * and host state last from one run to the next within a test, which some tests rely on and the
 * table of bad calls undoes before each row.
 */
#include "host_fixture.h"

#include "settings/layer_table.h"
#include "settings/settings.h"

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to the fixture; it exists to give these tests a suite name of their own.
class HostElements : public HostProgramTest
{
};

TEST_F(HostElements, ALineTakesItsAttributesAndIsPlacedInTheCurrentWorld)
{
    // The scale 2.0004 is taken as 2, as the tag below shows too. The local point (1, 1) lands at
    // (100 + 2, 50 + 2) and (3, 1) at (106, 52); the 30.0 handed to the world leaves the line
    // unturned.
    EXPECT_EQ(run("DTCreateLayer(\"3\", \"active\", 0)\n"
                  "p = DTCreatePointOrigin()\n"
                  "w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 100, 50, 0, 0, 0), 30.0, "
                  "2.0004)\n"
                  "a = DTCreatePointRelative(p, 1, 1, 0, 0, 0)\n"
                  "b = DTCreatePointRelative(a, 2, 0, 0, 0, 0)\n"
                  "l = DTCreateLine(0.0, {\"2\", 0.35}, a, b, 0, {7}, 0)\n"),
              0);
    ASSERT_EQ(shapes(), Rows({"line 102 52 106 52"}));
    C_geometric *line = elements()[0];
    EXPECT_EQ(look(line), "layer 3 pen 7 colour 6 type 2 scale 0.5");
    // The element carries the origin and scale of the world it was placed in as text tags with six
    // decimals.
    EXPECT_STREQ(line->getTag("world_xp").c_str(), "100.000000");
    EXPECT_STREQ(line->getTag("world_yp").c_str(), "50.000000");
    EXPECT_STREQ(line->getTag("scale").c_str(), "2.000000");
    EXPECT_TRUE(line->hasDisplayFlag());
}

TEST_F(HostElements, ColoursAndLineTypesGiveThePenColourAndLineType)
{
    // Pens run from 1 to 20 and the colour is the pen less one. In these rows 27 gives pen 7 and
    // 40 gives pen 20, each 20 less, while 0 gives pen 1. Of the pair {5, 7} the first number
    // counts, and three numbers are taken as red, green and blue.
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "q = DTCreatePointRelative(p, 1, 0, 0, 0, 0)\n"
                  "DTCreateLine(0.0, {\"2\", 0}, p, q, 0, {7}, 0)\n"
                  "DTCreateLine(0.0, {\"5\", 0}, p, q, 0, {27}, 0)\n"
                  "DTCreateLine(0.0, {\"61\", 0}, p, q, 0, {0}, 0)\n"
                  "DTCreateLine(0.0, {\"3\", 0}, p, q, 0, {40}, 0)\n"
                  "DTCreateLine(0.0, {\"0\", 0}, p, q, 1, {5, 7}, 0)\n"
                  "DTCreateLine(0.0, {\"1\", 0}, p, q, 0, {255, 0, 0}, 0)\n"
                  "DTCreateTextAbsolute(\"f\", 0, 1, \"\", \"\", \"x\", p, 2.5, 0, 0, {2}, 0)\n"),
              0);
    Rows looks;
    for (C_geometric *e : elements())
        looks.push_back(look(e));
    // The curve constructors make line type 3 solid only at their construction; the import's
    // line type comes after. Nearest to pure red is the first screen colour, "#fe4133".
    EXPECT_EQ(looks, Rows({"layer 1 pen 7 colour 6 type 2 scale 1",
                           "layer 1 pen 7 colour 6 type 0 scale 1",
                           "layer 1 pen 1 colour 0 type 61 scale 1",
                           "layer 1 pen 20 colour 19 type 3 scale 1",
                           "layer 1 pen 5 colour 4 type 0 scale 1",
                           "layer 1 pen 1 colour 0 type 1 scale 1",
                           "layer 1 pen 2 colour 1 type 0 scale 1"}));
    // This is the line made with 1 instead of 0 in front of its colour group; it is in the drawing
    // but not flagged for display.
    EXPECT_FALSE(elements()[4]->hasDisplayFlag());
}

TEST_F(HostElements, ArcsCirclesAndEllipsesFromTheirPoints)
{
    // Eight calls, of which seven make an element. The first arc goes from (1, 0) over (0, -1) to
    // (-1, 0), clockwise, so its ends are swapped to keep the sweep positive: start 3.142, sweep
    // 3.142. Whole circles and ellipses are expected with a sweep of 7 or 8, above 2 pi, while the
    // elliptic arc from x to y sweeps 1.571, a quarter.
    EXPECT_EQ(run("o = DTCreatePointOrigin()\n"
                  "a = DTCreatePointRelative(o, 1, 0, 0, 0, 0)\n"
                  "b = DTCreatePointRelative(o, 0, -1, 0, 0, 0)\n"
                  "c = DTCreatePointRelative(o, -1, 0, 0, 0, 0)\n"
                  "DTCreateArc(0.0, {\"0\", 0}, 0, a, b, c, 0, {1}, 0)\n"
                  "DTCreateArc(0.0, {\"0\", 0}, 0, c, DTCreatePointRelative(o, 0, 1, 0, 0, 0), a, "
                  "0, {1}, 0)\n"
                  "DTCreateArc(0.0, {\"0\", 0}, 0, a, DTCreatePointRelative(o, 2, 0, 0, 0, 0), "
                  "DTCreatePointRelative(o, 3, 0, 0, 0, 0), 0, {1}, 0)\n"
                  "DTCreateCircle(0.0, {\"0\", 0}, \"no_axes\", a, 5, 0, {1}, 0)\n"
                  "DTCreateCircle(0.0, {\"0\", 0}, \"axes\", a, 5, 0, {1}, 0)\n"
                  "x = DTCreatePointRelative(o, 4, 0, 0, 0, 0)\n"
                  "y = DTCreatePointRelative(o, 0, 2, 0, 0, 0)\n"
                  "DTCreateEllipse(0.0, {\"0\", 0}, \"no_axes\", o, x, y, 0, {1}, 0, 0)\n"
                  "DTCreateEllipse(0.0, {\"0\", 0}, \"axes\", o, x, y, 0, {1}, 0, 0)\n"
                  "DTCreateEllipseArc(0.0, {\"0\", 0}, 0, o, x, y, x, y, 0, {1}, 0)\n"),
              0);
    // The middle point below makes the arc run from (-1, 0) counter-clockwise to (1, 0); three
    // points on a line make none.
    EXPECT_EQ(shapes(), Rows({"arc 0 0 r 1 from 3.142 over 3.142",
                              "arc 0 0 r 1 from 0 over 3.142",
                              "arc 1 0 r 5 from 0 over 7",
                              "axis circle 1 0 r 5 from 0 over 8",
                              "ellipse 0 0 a 4 b 2 at 0 from 0 over 8",
                              "axis ellipse 0 0 a 4 b 2 at 0 from 0 over 8",
                              "ellipse 0 0 a 4 b 2 at 0 from 0 over 1.571"}));
    // The single report belongs to the third arc, whose points (1, 0), (2, 0) and (3, 0) lie on
    // one line.
    EXPECT_EQ(reports(), std::vector<int>({1092}));
}

TEST_F(HostElements, LayersByNumberAndByName)
{
    // A reference, so the checks after each run see the table as the program has just changed it.
    C_layer_table &layers = settings().getLayerTable();
    EXPECT_EQ(run("DTCreateLayer(\"12\", \"active\", 0)\n"), 0);
    EXPECT_TRUE(layers.isEditable(12));
    EXPECT_EQ(hostState().importLayer, 12);
    EXPECT_EQ(run("DTCreateLayer(\"walls\", \"off\", 0)\n"), 0);
    // A name that is no number gets a layer of its own, here 13, the one after layer 12 from the
    // run before.
    EXPECT_STREQ(layers.getName(13).c_str(), "walls");
    // Switched off means that neither of the two bits is set; the mask leaves other bits of the
    // state out of the check.
    EXPECT_EQ(layers.getState(13) & (C_layer_table::editable | C_layer_table::displayOnly), 0);
    EXPECT_EQ(hostState().importLayer, 13);
    // Naming walls again finds layer 13 instead of taking another one, and switches it on. The
    // call for 255 makes that layer editable and raises the highest number, yet the import layer
    // is expected to stay at 13.
    EXPECT_EQ(run("DTCreateLayer(\"walls\", \"active\", 0)\n"
                  "DTCreateLayer(\"255\", \"active\", 0)\n"),
              0);
    EXPECT_TRUE(layers.isEditable(13));
    EXPECT_TRUE(layers.isEditable(255));
    EXPECT_EQ(hostState().importLayer, 13);
    EXPECT_EQ(hostState().highestImportLayer, 255);
}

TEST_F(HostElements, AnElementOnALayerSwitchedOffIsStillPlacedInItsWorld)
{
    // The layer is off before the line is made. The line still has to be scaled by 2 and moved to
    // (10, 0), giving 10 to 12, and to carry the world's tag.
    EXPECT_EQ(run("DTCreateLayer(\"hidden\", \"off\", 0)\n"
                  "p = DTCreatePointOrigin()\n"
                  "w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0.0, 2.0)\n"
                  "DTCreateLine(0.0, {\"0\", 0}, DTCreatePointOrigin(), "
                  "DTCreatePointRelative(p, 1, 0, 0, 0, 0), 0, {1}, 0)\n"),
              0);
    ASSERT_EQ(shapes(), Rows({"line 10 0 12 0"}));
    EXPECT_STREQ(elements()[0]->getTag("world_xp").c_str(), "10.000000");
}

TEST_F(HostElements, AGroupMovesItsMembersMadeInAWorldOfScaleOneToTheCurrentOrigin)
{
    // Both lines are made before the world exists, so they start out at the origin and move by
    // (10, 0) when the group is made. The 7 between them is no element; the group ends up with two
    // members.
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "q = DTCreatePointRelative(p, 5, 0, 0, 0, 0)\n"
                  "r = DTCreatePointRelative(p, 0, 5, 0, 0, 0)\n"
                  "a = DTCreateLine(0.0, {\"0\", 0}, p, q, 0, {1}, 0)\n"
                  "b = DTCreateLine(0.0, {\"0\", 0}, p, r, 0, {1}, 0)\n"
                  "w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0.0, 1.0)\n"
                  "g = DTCreateGroup(0, {a, 7, b}, 0, {1}, 0)\n"
                  "[g.el_1]\n"),
              0);
    // An assertion because the cast below takes the first element to be a group. The lines no
    // longer appear on their own: they are reached through the group.
    ASSERT_EQ(shapes(), Rows({"group of 2"}));
    auto *group = static_cast<C_group *>(elements()[0]);
    C_group_iterator members(group);
    C_geometric *first = members.next();
    C_geometric *second = members.next();
    EXPECT_EQ(shape(first), "line 10 0 15 0");
    EXPECT_EQ(shape(second), "line 10 0 10 5");
    EXPECT_STREQ(first->getTag(C_string()).c_str(), "");
    EXPECT_EQ(output(), "12");
}

// The square 10 x 10 of the lines l1 to l4 from the origin o, through the corners a, b and c.
constexpr const char *square = "o = DTCreatePointOrigin()\n"
                               "a = DTCreatePointRelative(o, 10, 0, 0, 0, 0)\n"
                               "b = DTCreatePointRelative(a, 0, 10, 0, 0, 0)\n"
                               "c = DTCreatePointRelative(b, -10, 0, 0, 0, 0)\n"
                               "l1 = DTCreateLine(0.0, {\"0\", 0}, o, a, 0, {1}, 0)\n"
                               "l2 = DTCreateLine(0.0, {\"0\", 0}, a, b, 0, {1}, 0)\n"
                               "l3 = DTCreateLine(0.0, {\"0\", 0}, b, c, 0, {1}, 0)\n"
                               "l4 = DTCreateLine(0.0, {\"0\", 0}, c, o, 0, {1}, 0)\n";

TEST_F(HostElements, ContoursHoldCopiesAndHatchesAndFilledAreasAreMadeOfCopies)
{
    // The four lines stay in the drawing beside what is made of them, and the contour k adds no
    // row. Contour and element list differ for the same hatch_no: the contour gives a colour area,
    // the list a filled plane.
    EXPECT_EQ(run(std::string(square) +
                  "k = DTCreateContourOfElements(0.0, {l1, l2, l3, l4}, 0, 0, 0)\n"
                  "DTCreatePlaneOfContour(0.0, {\"ansi31\", false}, k, 2.0, 45, 0, {3}, 0)\n"
                  "DTCreatePlaneOfContour(0.0, {\"hatch_no\", false}, k, 2.0, 45, 0, {4}, 0)\n"
                  "DTCreatePlane(0.0, {\"hatch_no\", true}, {l1, l2, l3, l4}, 2.0, 45, 0, {3}, 0)\n"
                  "DTCreatePlane(0.0, {\"ansi31\", true}, {l1, l2, l3, l4}, 2.0, 45, 0, {3}, 0)\n"),
              0);
    EXPECT_EQ(shapes(), Rows({"line 0 0 10 0", "line 10 0 10 10", "line 10 10 0 10",
                              "line 0 10 0 0", "hatch of 4", "colour area of 4",
                              "plane of 4 colour 3", "hatch of 4"}));
    // Index 5 follows from the rows above: four lines, the contour's hatch at 4, its colour area
    // at 5, the plane at 6 and the hatch of elements at 7. A change to the program's order has to
    // be carried over to these indices, since the casts do not check the type.
    auto *area = static_cast<C_hatch *>(elements()[5]);
    EXPECT_EQ(area->getAreaColor(), 4);
    // A hatch of lines of a contour has colour 0; one made of elements takes the call's colour.
    EXPECT_EQ(static_cast<C_hatch *>(elements()[4])->getFamilies().front().fillColour, 0);
    EXPECT_EQ(static_cast<C_hatch *>(elements()[7])->getFamilies().front().fillColour, 3);
}

// A filled area, bounded by lines, arcs and ellipses, leaves out a spline handed with them: the
// copy made of it goes (a leak checker finds none left) and the area is made of the lines. A
// hatch takes the spline too.
TEST_F(HostElements, AFilledAreaLeavesOutASplineAmongItsElements)
{
    // The spline goes in as the fifth element of both calls, so the two results differ just by how
    // they treat it.
    EXPECT_EQ(run(std::string(square) +
                  "s = DTCreateSpline(0.0, {\"0\", 0}, \"open\", 1, {o, a, b}, 0, {1}, 0)\n"
                  "DTCreatePlane(0.0, {\"hatch_no\", true}, {l1, l2, l3, l4, s}, 2.0, 45, 0, {3}, 0)\n"
                  "DTCreatePlane(0.0, {\"ansi31\", true}, {l1, l2, l3, l4, s}, 2.0, 45, 0, {3}, 0)\n"),
              0);
    // The rows are read from the end because the square's lines and the spline itself come first.
    const Rows made = shapes();
    EXPECT_EQ(made[made.size() - 2], "plane of 4 colour 3");
    EXPECT_EQ(made.back(), "hatch of 5");
}

// Each call is refused with its reports and makes nothing; the reports are no errors of the
// program, which runs on.
TEST_F(HostElements, BadCallsAreReportedMakeNothingAndTheProgramRunsOn)
{
    // Gives the rows two points, a line and a contour to misuse. The line is the one shape
    // expected after each row, as the contour does not show up among the shapes.
    const std::string prelude = "p = DTCreatePointOrigin()\n"
                                "q = DTCreatePointRelative(p, 1, 0, 0, 0, 0)\n"
                                "l = DTCreateLine(0.0, {\"0\", 0}, p, q, 0, {1}, 0)\n"
                                "k = DTCreateContourOfElements(0.0, {l}, 0, 0, 0)\n";
    // The list of errors has a default so that rows in which the interpreter finds nothing can
    // leave it out.
    struct Case
    {
        const char *call;
        std::vector<int> reports;
        std::vector<int> errors = {};
    };
    // The reports follow a pattern: 1091 for a wrong number of arguments, 1093 for an empty group,
    // and 1092 for a value of the wrong kind or out of range. One call can give several, as the
    // empty point group does with 1093 and then 1092. Layer 256 is one above 255, which another
    // test opens.
    const Case cases[] = {
        {"DTCreateLine(0.0, {\"0\", 0}, p, q, 0, {1})", {1091}},
        {"DTCreateLine(0.0, {\"0\", 0}, p, 5, 0, {1}, 0)", {1092}},
        {"DTCreateLine(0.0, {\"0\", 0}, p, {}, 0, {1}, 0)", {1093, 1092}},
        {"DTCreateLine(0.0, {\"0\", 0}, p, DTGetWorld(), 0, {1}, 0)", {1092}},
        {"DTCreateLine(0.0, {\"0\"}, p, q, 0, {1}, 0)", {1092}},
        {"DTCreateLine(0.0, {\"0\", 0}, p, q, 0, {}, 0)", {1093}},
        {"DTCreateLine(0.0, {\"0\", 0}, p, q, 0, {\"red\"}, 0)", {1092}},
        // The interpreter finds the product infinite (165); the point refuses it.
        {"DTCreatePointRelative(p, DTCreateLengthProd(1e308, 10.0, 0), 0, 0, 0, 0)", {1092},
         {165}},
        {"DTCreateCircle(0.0, {\"0\", 0}, \"no_axes\", p, -1.0, 0, {1}, 0)", {1092}},
        {"DTCreateWorldFirstRota(p, 0.0, 0.0)", {1092}},
        {"DTCreateGroup(0, {l, {12, 0, 2147483646}}, 0, {1}, 0)", {1092}},
        {"DTCreateGroup(0, {l, {12, 0, 1.0}}, 0, {1}, 0)", {1092}},
        {"DTCreateGroup(0, {l, k}, 0, {1}, 0)", {1092}},
        {"DTCreateGroup(0, {l, p}, 0, {1}, 0)", {1092}},
        {"DTCreatePlaneOfContour(0.0, {\"x\", false}, l, 2.0, 0, 0, {1}, 0)", {1092}},
        {"DTCreatePlane(0.0, {}, {l}, 2.0, 0, 0, {1}, 0)", {1093}},
        {"DTCreateLayer(\"256\", \"active\", 0)", {1092}},
        // Each argument group and the circle report; the groups leave the style's values.
        {"DTCreateRadiusDimension(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", std::vector<int>(7, 1092)},
        {"DTCreateLinearDimension(1, 2, 3)", {1091}},
        {"DTCreateTextAbsolute(\"f\", 0, 1, \"\", \"\", 7, p, 2.5, 0, 0, {1}, 0)", {1092}},
        {"DTCreateSpline(1, 2, 3)", {1091}},
        {"if false then w = DTCreateWorldFirstRota(p, 0.0, 2.0) end\nm = \"W0=C0\"\nDTSetWorld()",
         {1092}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        closeDrawing();
        newDrawing();
        startHostAnew();
        // Keeps the 165 of the infinite product from being counted against the row that follows
        // it.
        errors().clear();
        // An interpreter error makes the run return -1 even though the program reaches its last
        // line; a refused host call alone leaves the result at 0.
        EXPECT_EQ(run(prelude + c.call + "\n`after`"), c.errors.empty() ? 0 : -1);
        EXPECT_EQ(reports(), c.reports);
        EXPECT_EQ(errors(), c.errors);
        EXPECT_EQ(shapes(), Rows({"line 0 0 1 0"}));
        EXPECT_EQ(output(), "after");
        // Holds for the row with layer 256 too: a refused layer must not become the one that later
        // elements go to.
        EXPECT_FALSE(hostState().importLayer);
    }
}

// A program that stops at its first error is not stopped by a refused call: an imported
// drawing's elements after a bad one still arrive.
TEST_F(HostElements, ARefusedCallDoesNotStopAProgramThatStopsAtErrors)
{
    // The program switches to stopping at errors first and then makes a bad line, with 5 in place
    // of a point. The good line behind it and the printed word show that the refusal did not count
    // as an error.
    EXPECT_EQ(run("error_response(\"stop\")\n"
                  "p = DTCreatePointOrigin()\n"
                  "bad = DTCreateLine(0.0, {\"0\", 0}, p, 5, 0, {1}, 0)\n"
                  "DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 0, 9, 0, 0, 0), 0, "
                  "{1}, 0)\n"
                  "[type(bad)] ` after`"),
              0);
    EXPECT_EQ(reports(), std::vector<int>({1092}));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(shapes(), Rows({"line 0 0 0 9"}));
    EXPECT_EQ(output(), "invalid after");
}

TEST_F(HostElements, PointReferencesWrittenAsLiteralsMakeElements)
{
    // A point reference is a plain group whose last two numbers are the coordinates. The second
    // number may be one that no call has handed out, as 99999 is here, whereas the made-up element
    // handles in the table of bad calls are refused.
    EXPECT_EQ(run("p = {1, 0, 0.0, 0.0}\n"
                  "DTCreateLine(0.0, {\"0\", 0}, p, {1, 99999, 10.0, 0.0}, 0, {1}, 0)\n"),
              0);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(shapes(), Rows({"line 0 0 10 0"}));
}

TEST_F(HostElements, HandlesOfOneRunAreRefusedInTheNextWhileReferenceNumbersCountOn)
{
    // Prints the two reference numbers, 0 and 1, then whether the third fields are equal, and
    // after a line break the third field of m by itself, for use in the next run.
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "l = DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 1, 0, 0, 0, 0), "
                  "0, {1}, 0)\n"
                  "m = DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 0, 1, 0, 0, 0), "
                  "0, {1}, 0)\n"
                  "[l.el_2] [m.el_2] [l.el_3 = m.el_3] nl [m.el_3]\n"),
              0);
    const std::string first = output();
    // Eight characters are the 0, the 1, the word false and the line break. This has to hold
    // before the rest is cut out as a number, or the handle built from it would mean nothing.
    ASSERT_EQ(first.substr(0, 8), "01false\n");
    const std::string handle = "{12, 1, " + first.substr(8) + "}";
    // The handle copies that of m from the first run, whose line is still in the drawing, and is
    // refused all the same. The new line gets number 2, so the count went on. Its two ends
    // coincide, and it is made nevertheless.
    EXPECT_EQ(run("g = DTCreateGroup(0, {" + handle + "}, 0, {1}, 0)\n"
                  "p = DTCreatePointOrigin()\n"
                  "n = DTCreateLine(0.0, {\"0\", 0}, p, p, 0, {1}, 0)\n"
                  "[n.el_2]\n"),
              0);
    EXPECT_EQ(reports(), std::vector<int>({1092}));
    EXPECT_EQ(output(), "2");
    EXPECT_EQ(shapes(), Rows({"line 0 0 1 0", "line 0 0 0 1", "line 0 0 0 0"}));
}

TEST_F(HostElements, TextsTakeTheirFontHeightAndAnchor)
{
    // The font tables are read while the program runs, so they are filled first. The font other is
    // missing from both and so falls to the font std and the factor 0.5.
    hostState().fontMap = {{"romans", "DIN1"}};
    hostState().fontFactors = {{"romans", 0.8}};
    hostState().othersFactor = 0.5;
    EXPECT_EQ(run("p = DTCreatePointOrigin()\n"
                  "w = DTCreateWorldFirstRota(DTCreatePointRelative(p, 10, 0, 0, 0, 0), 0.0, 2.0)\n"
                  "DTCreateTextAbsolute(\"romans\", 0, 2, \"\", \"beginv\", \"%uab%o%%\", p, "
                  "3, 0, 0, {1}, 0)\n"
                  "DTCreateTextAnglepos(\"other\", 0, 2, \"\", \"none\", \"c\", p, 3, 90, 0, 0, "
                  "{1}, 0)\n"
                  "DTCreateTextBlock(\"other\", 0, 1, \"\", \"x\", {\"one\", \"two\", 3, \"x\"}, "
                  "p, 2, 0, 0, 0, {1}, 0)\n"),
              0);
    // In the world of scale 2 at (10, 0): the absolute text's position lies its height below
    // the point, the turned one half a line to the right of it.
    const Rows rows = shapes();
    ASSERT_EQ(rows.size(), 3u);
    // The marks %u and %o are dropped from the text and %% is kept as it is. The height stays 3
    // although the world has scale 2; just the position is scaled.
    EXPECT_EQ(rows[0], "text 10 -3 h 3 \"ab%%\n\" font DIN1");
    EXPECT_EQ(rows[1], "text 11.5 0 h 3 \"c\n\" font std");
    EXPECT_EQ(rows[2], "text 10 -0.7 h 2 \"one\ntwo\n\" font std");
    auto *absolute = static_cast<C_text *>(elements()[0]);
    auto *turned = static_cast<C_text *>(elements()[1]);
    auto *block = static_cast<C_text *>(elements()[2]);
    // Both widths are twice the factor of their font: 2 * 0.8 = 1.6 here and 2 * 0.5 = 1.0 for the
    // font without an entry.
    EXPECT_FLOAT_EQ(absolute->getParams().widthFactor, 1.6f);
    EXPECT_FLOAT_EQ(turned->getParams().widthFactor, 1.0f);
    EXPECT_FLOAT_EQ(block->getParams().lineAdvance, 0.7f);
    // Of the four items in the block, the lines are one and two; neither the number 3 nor the text
    // behind it becomes a line.
    EXPECT_EQ(block->getParams().lineCount, 2);
}

} // namespace
