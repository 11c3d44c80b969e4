/*
 * Checks the ellipse element of type 17, which adds a cross of centre lines to a closed ellipse,
 * largely by comparing it with the plain ellipse, CELLIPSE, of type 13. Tests build elements from
 * a C_ellipse_geometry, then look at what comes out: runs and markers logged by a recording
 * display, bytes or text returned by written(), pieces put in lists, or members of a drawing saved
 * and loaded again. Constructors, drawing and parallels read shared settings such as the current
 * attributes and the point-marking switch, so a test must set these before the call that depends
 * on them.
 */
#include "elements/axis_ellipse.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/arc.h"
#include "elements/element_classes.h"
#include "elements/element_record_test.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/drawn_runs.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/point_checks.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// The full ellipse of the examples: a = 20, b = 10 about the origin.
C_ellipse_geometry fullEllipse(double ang = 0.0)
{
    // The span 8.0 is larger than 2 * pi (about 6.283) and is the stored mark of a closed ellipse.
    // Tests that compare spans therefore expect 8.0 itself or cap it at 2 * pi.
    return C_ellipse_geometry({0, 0}, 20, 10, ang, 0, 8.0);
}

// The points of the markers the recording display logged in the mode.
std::vector<C_point> markedPoints(const std::vector<std::string> &markers, int mode)
{
    // Each log line is read as a word, x, y, a word and the mode. A line that ends early leaves
    // markerMode at -1, so the mode check reports it instead of a bad point passing unnoticed.
    std::vector<C_point> points;
    for (const std::string &line : markers) {
        std::istringstream in(line);
        std::string word, modeWord;
        C_point p;
        int markerMode = -1;
        in >> word >> p.x >> p.y >> modeWord >> markerMode;
        EXPECT_EQ(markerMode, mode) << line;
        points.push_back(p);
    }
    return points;
}

// GoogleTest builds a new fixture object for each test. The attribute lists used throughout are,
// in order, colour, line type, pen, layer and drawing scale.
class AxisEllipseTest : public ElementRecordTest
{
protected:
    AxisEllipseTest() : ElementRecordTest("record.kvd") {}

    // Puts the element into the root group and then widens the group's box by it, as a drawing
    // needs before it is saved. The tests pass elements made with new and leave them to the
    // drawing, and they don't delete them.
    template <class T> T *add(T *element)
    {
        element->link(database->getRootGroup());
        database->getRootGroup()->growBox(element);
        return element;
    }
};

// ---- construction ----

TEST_F(AxisEllipseTest, ConstructorsMakeEllipsesWithAxes)
{
    *settings().getCurrentAttributes() = C_attributes{5, 3, 4, 0, 2.0}; // drawing scale 1:2
    // A deliberately odd arc with a negative span and a start other than zero, so a constructor or
    // copy that normalises, swaps or loses a value is caught.
    const C_ellipse_geometry arc({1, 2}, 3, 1, 0.5, 0.25, -1.0);
    C_axis_ellipse empty;
    // The semi-axes are given at drawing size: with the scale 2.0 set above, 20 and 10 are stored
    // as 10 and 5. The direction from (1, 1) to (1, 5) gives the axis angle pi / 2.
    C_axis_ellipse byAxisPoint(C_point(1, 1), C_point(1, 5), 20, 10);
    // Here the lengths come from the points and aren't divided by the scale. From (0, 0) to (1, 1)
    // is sqrt(2), and from (1, 1) to (0, 2) is sqrt(2) again, so both semi-axes are sqrt(2) at the
    // angle pi / 4.
    C_axis_ellipse byCorner(C_point(0, 0), C_point(1, 1), C_point(0, 2));
    C_axis_ellipse fromRecord(arc);
    C_axis_ellipse fromAttributes(C_attributes{7, 1, 6, 0, 1.0}, arc);
    C_axis_ellipse copied(fromAttributes);
    // Each copy with a map gets a map of its own, so nothing recorded during the first can
    // influence the second.
    C_address_map map, otherMap;
    C_axis_ellipse mapped(fromAttributes, map);
    std::unique_ptr<C_geometric> viaCopy(fromAttributes.copy());
    std::unique_ptr<C_geometric> viaMap(fromAttributes.copyWithMap(otherMap));
    struct Case
    {
        const char *what;
        // A reference, so the table checks the constructed objects themselves and not further
        // copies. They must outlive the table, which is why the results of the copy operations are
        // held in unique_ptrs above.
        C_axis_ellipse &element;
        C_ellipse_geometry expected;
    };
    const Case cases[] = {
        {"default", empty, C_ellipse_geometry({0, 0}, 0, 0, 0, 0, 0)},
        {"centre and axis point, divided by the scale", byAxisPoint,
         C_ellipse_geometry({1, 1}, 10, 5, pi / 2, 0, 8.0)},
        {"rectangle", byCorner,
         C_ellipse_geometry({0, 0}, std::sqrt(2.0), std::sqrt(2.0), pi / 4, 0, 8.0)},
        {"record", fromRecord, arc},
        {"attributes and record", fromAttributes, arc},
        {"copy", copied, arc},
        {"copy with map", mapped, arc},
        {"copy operation", *static_cast<C_axis_ellipse *>(viaCopy.get()), arc},
        {"copy-with-map operation", *static_cast<C_axis_ellipse *>(viaMap.get()), arc},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.element.type(), 17) << c.what;
        const C_ellipse_geometry &g = c.element.getGeometry();
        EXPECT_EQ(g.cp, c.expected.cp) << c.what;
        // The first entry spells out std::pair, which fixes the element type of the list; the bare
        // braces after it rely on that and can't stand first.
        for (const auto &[got, want] : {std::pair{g.a, c.expected.a}, {g.b, c.expected.b},
                                        {g.ang, c.expected.ang}, {g.start, c.expected.start},
                                        {g.span, c.expected.span}})
            EXPECT_NEAR(got, want, 1e-12) << c.what;
    }
    // The current attributes carry line type 3, so the 0 shows that this constructor replaces the
    // line type while it takes over the pen.
    EXPECT_EQ(byAxisPoint.getLineType(), 0) << "no break lines along ellipses";
    EXPECT_EQ(byAxisPoint.getPen(), 4) << "the current attributes";
    EXPECT_EQ(copied.getPen(), 6);
    EXPECT_EQ(mapped.getPen(), 6);
}

// ---- drawing ----

TEST_F(AxisEllipseTest, DrawsTheCrossAlongItsAxesAndMarksTheFociNotTheCentre)
{
    settings().setMarkPoints(1);
    struct Case
    {
        const char *what;
        C_ellipse_geometry geometry;
        std::vector<C_point> arms; // empty: no cross
        std::vector<C_point> marked;
    };
    // Each arm reaches 1.3 times its semi-axis from the centre: 20 gives 26 and 10 gives 13. The
    // foci lie on the longer axis at sqrt(20 * 20 - 10 * 10) = 17.3205. With equal semi-axes that
    // distance is 0 and no mark is expected. The cross needs a full forward sweep; a span of -8.0
    // gets none, though its foci are still marked.
    const Case cases[] = {
        {"a along x", fullEllipse(), {{-26, 0}, {26, 0}, {0, 13}, {0, -13}},
         {{-17.3205, 0}, {17.3205, 0}}},
        {"turned a quarter", fullEllipse(pi / 2), {{0, -26}, {0, 26}, {-13, 0}, {13, 0}},
         {{0, -17.3205}, {0, 17.3205}}},
        {"b the longer axis", C_ellipse_geometry({0, 0}, 10, 20, 0, 0, 8.0),
         {{-13, 0}, {13, 0}, {0, 26}, {0, -26}}, {{0, -17.3205}, {0, 17.3205}}},
        {"circle-shaped", C_ellipse_geometry({0, 0}, 10, 10, 0, 0, 8.0),
         {{-13, 0}, {13, 0}, {0, 13}, {0, -13}}, {}},
        {"arc", C_ellipse_geometry({0, 0}, 20, 10, 0, 0, pi), {},
         {{-17.3205, 0}, {17.3205, 0}}},
        {"reversed full ellipse", C_ellipse_geometry({0, 0}, 20, 10, 0, 8.0, -8.0), {},
         {{-17.3205, 0}, {17.3205, 0}}},
    };
    for (const Case &c : cases) {
        C_axis_ellipse ellipse(C_attributes{5, 0, 3, 1, 1.0}, c.geometry);
        C_recording_display display;
        ellipse.draw(&display, 2);
        const Drawn drawn = drawnOf(display.lines);
        // Run 0 is the curve and each arm adds one run. This has to be an ASSERT because the loop
        // below indexes the runs by arm.
        ASSERT_EQ(drawn.runs.size(), 1 + c.arms.size()) << c.what;
        EXPECT_EQ(drawn.runs[0].pen, "setColor 5 0 3 1 mode 2") << c.what;
        for (size_t arm = 0; arm < c.arms.size(); ++arm) {
            const C_run &run = drawn.runs[arm + 1];
            // The arms keep the element's colour 5 and layer 1 but replace its line type 0 with 2
            // and its pen 3 with 1.
            EXPECT_EQ(run.pen, "setColor 5 2 1 1 mode 2") << c.what << " arm " << arm;
            // Each arm is a stroke of its own from the centre outwards, so a full ellipse has four
            // arms and not two lines through the centre.
            expectNear(run.first, C_point(0, 0), c.what, 1e-4);
            expectNear(run.last, c.arms[arm], std::string(c.what) + " arm " + std::to_string(arm), 1e-4);
        }
        const std::vector<C_point> marked = markedPoints(drawn.markers, 2);
        ASSERT_EQ(marked.size(), c.marked.size()) << c.what;
        for (size_t i = 0; i < marked.size(); ++i)
            expectNear(marked[i], c.marked[i], std::string(c.what) + " mark " + std::to_string(i), 1e-4);
    }

    // Without the switch nothing is marked; the colour is chosen for the draw only.
    settings().setMarkPoints(0);
    // In this mode the arms take colour 0, which belongs to pen 1, instead of the element's 7.
    // Drawing must leave the stored colour as it was, hence the getColor check after the draw.
    settings().setColorMode(1); // by pen
    C_axis_ellipse ellipse(C_attributes{7, 1, 4, 1, 1.0}, fullEllipse());
    C_recording_display display;
    ellipse.draw(&display, 0);
    const Drawn drawn = drawnOf(display.lines);
    ASSERT_EQ(drawn.runs.size(), 5u);
    EXPECT_EQ(drawn.runs[1].pen, "setColor 0 2 1 1 mode 0") << "the colour of pen 1";
    EXPECT_TRUE(drawn.markers.empty());
    EXPECT_EQ(ellipse.getColor(), 7);

    display.lines.clear();
    ellipse.markPoints(&display);
    EXPECT_TRUE(display.lines.empty()) << "the cross shows the centre";
}

TEST_F(AxisEllipseTest, PenPlotsDrawTheCrossOrTheFociInThePassOfPenOne)
{
    *settings().getCurrentAttributes() = C_attributes{6, 0, 2, 9, 1.0};
    settings().setMarkPoints(1);
    C_axis_ellipse full(C_attributes{5, 0, 3, 1, 1.0}, fullEllipse());
    C_axis_ellipse arc(C_attributes{5, 0, 3, 1, 1.0}, C_ellipse_geometry({0, 0}, 20, 10, 0, 0, 1));
    struct Case
    {
        C_axis_ellipse &element;
        int pen;
        bool curve;
        int arms;
        size_t marks;
    };
    // Pen 0 stands for all pens at once and draws everything. Otherwise the curve appears only in
    // the pass of the element's pen 3, and the cross or the focus marks only in that of pen 1. A
    // full ellipse shows its cross in place of focus marks here, although marking is switched on.
    const Case cases[] = {
        {full, 1, false, 4, 0}, {full, 3, true, 0, 0}, {full, 0, true, 4, 0},
        {arc, 1, false, 0, 2},  {arc, 3, true, 0, 0},  {arc, 0, true, 0, 2},
        {arc, 2, false, 0, 0},
    };
    for (const Case &c : cases) {
        C_recording_display display;
        c.element.drawPen(&display, 0, c.pen);
        const Drawn drawn = drawnOf(display.lines);
        int arms = 0;
        bool curve = false;
        for (const C_run &run : drawn.runs) {
            // Arms are recognised by their pen line alone: current colour 6 and layer 9 with line
            // type 2 and pen 1.
            if (run.pen == "setColor 6 2 1 9 mode 0")
                ++arms;
            else
                curve = curve || run.pen == "setColor 5 0 3 1 mode 0";
        }
        const std::string what = (&c.element == &full ? "full, pen " : "arc, pen ") +
                                 std::to_string(c.pen);
        EXPECT_EQ(curve, c.curve) << what;
        EXPECT_EQ(arms, c.arms) << what;
        EXPECT_EQ(drawn.markers.size(), c.marks) << what;
    }
    // -1 means that no single pen is enough. With marking off the arc needs just its own pen 3,
    // and once the full ellipse is assigned pen 1 its curve and cross share that pen.
    EXPECT_EQ(full.plotPen(), -1) << "its own pen and pen 1";
    EXPECT_EQ(arc.plotPen(), -1);
    settings().setMarkPoints(0);
    EXPECT_EQ(arc.plotPen(), 3);
    full.assignPen(1);
    EXPECT_EQ(full.plotPen(), 1);
}

// ---- records ----

TEST_F(AxisEllipseTest, DrawingFileRecordIsTheEllipsesWithTypeByteSeventeen)
{
    const C_attributes attributes{4, 2, 7, 12, 0.5};
    // The second record starts at 5.0 and runs backwards by 1.0. The payload check below shows
    // that such values are written as they stand, without being turned into a forward sweep.
    const C_ellipse_geometry records[] = {
        C_ellipse_geometry({1.5, -2}, 3, 1, 0.25, 0, 8.0),
        C_ellipse_geometry({0, 0}, 2, 1, 0, 5.0, -1.0),
    };
    for (const C_ellipse_geometry &g : records) {
        C_axis_ellipse withAxes(attributes, g);
        CELLIPSE plain(attributes, g);
        for (T_output_mode mode :
             {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges,
              T_output_mode::browser, T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
            const std::string record = written(withAxes, mode);
            std::string expected = written(plain, mode);
            // The least possible length is 5 bytes up to and including the type byte plus 7
            // doubles of 8 bytes, which make 56. It is asserted first because the lines below
            // index byte 4.
            ASSERT_GE(expected.size(), 5u + 56u) << mode;
            EXPECT_EQ(expected[4], 13);
            // Changing this one byte of the plain record from 13 to 17 must give the whole
            // expected record, so any other difference between the two elements shows up.
            expected[4] = 17;
            EXPECT_EQ(record, expected) << mode;
            const Bytes payload = join({float64(g.cp.x), float64(g.cp.y), float64(g.a),
                                        float64(g.b), float64(g.ang), float64(g.start),
                                        float64(g.span)});
            // The geometry is the tail of the record, so the check counts back from the end and
            // doesn't depend on the length of the fields before it.
            EXPECT_EQ(Bytes(record.end() - 56, record.end()), payload) << mode;
        }
        for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
            EXPECT_TRUE(written(withAxes, mode).empty()) << mode;
    }

    // Inside the 3D group it is the ellipse's curve record, without the cross.
    curveExportState().insideGroup = true;
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded}) {
        C_axis_ellipse withAxes(records[0]);
        CELLIPSE plain(records[0]);
        // Makes sure there is a record at all; otherwise the comparison below would also hold for
        // two empty strings.
        EXPECT_FALSE(written(withAxes, mode).empty()) << mode;
        EXPECT_EQ(written(withAxes, mode), written(plain, mode)) << mode;
    }

    // No size or no sweep: nothing in any mode.
    C_axis_ellipse noSize(C_ellipse_geometry({1, 1}, 0, 0, 0, 0, 8.0));
    C_axis_ellipse noSweep(C_ellipse_geometry({1, 1}, 2, 1, 0, 1, 0));
    // Both states are tried because the curve modes write nothing outside the group anyway; only
    // inside it does their empty output show that the degenerate ellipse is skipped.
    for (bool inGroup : {false, true}) {
        curveExportState().insideGroup = inGroup;
        for (const T_output_mode mode : modesOneToEleven) {
            EXPECT_TRUE(written(noSize, mode).empty()) << mode;
            EXPECT_TRUE(written(noSweep, mode).empty()) << mode;
        }
    }
}

TEST_F(AxisEllipseTest, TranslatorRecordOfAFullEllipseIsFollowedByItsCentreLines)
{
    // Layer 1, the ellipse's own, gets a name, while the current layer 2 keeps the default
    // "layer2". The expected text can thus show that the centre lines go to the current layer and
    // not to the ellipse's.
    settings().getLayerTable().setName(1, "Kontur");
    settings().getCurrentAttributes()->layer = 2;
    C_axis_ellipse full(C_attributes{5, 0, 3, 1, 1.0}, fullEllipse());
    // The widths are formatted from the settings instead of being written out, so the expected
    // text follows whatever widths pens 1 and 3 have.
    const std::string width1 = ringSprintf("#%.2f\n", settings().getPenWidth(1));
    const std::string width3 = ringSprintf("#%.2f\n", settings().getPenWidth(3));
    const std::string ellipseLines = "\n@ellips 1\n#Kontur\n#1\n#visible\n#3 0 0 0 default\n"
                                     "#0.000000\n#0.000000\n#20.000000\n#10.000000\n#0.000000\n"
                                     "#+\n#cir\n#0\n#0\n" +
                                     width3;
    // Unlike the four arms on the screen, the translator gets two whole lines through the centre,
    // for instance from (26, 0) to (-26, 0). They are numbered 2 and 3, following the ellipse's 1,
    // and use pen 1.
    const auto centreLine = [&](int number, const char *points) {
        return "\n@line " + std::to_string(number) +
               "\n#layer2\n#2\n#visible\n#1 0 0 0 default\n" + points + "#0\n#2\n" + width1;
    };
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator})
        EXPECT_EQ(written(full, mode),
                  ellipseLines +
                      centreLine(2, "#26.000000\n#0.000000\n#-26.000000\n#0.000000\n") +
                      centreLine(3, "#0.000000\n#13.000000\n#0.000000\n#-13.000000\n"))
            << mode;

    // An arc and a reversed full ellipse write the ellipse's lines alone.
    for (const C_ellipse_geometry &g : {C_ellipse_geometry({0, 0}, 20, 10, 0, 0, pi / 2),
                                        C_ellipse_geometry({0, 0}, 20, 10, 0, 8.0, -8.0)}) {
        C_axis_ellipse withAxes(g);
        CELLIPSE plain(g);
        EXPECT_EQ(written(withAxes, T_output_mode::dwgTranslator),
                  written(plain, T_output_mode::dwgTranslator))
            << g.span;
    }
}

TEST_F(AxisEllipseTest, OldestFormatTakesTheAxisDirectionFromTheHeader)
{
    // The header supplies what the old record's body lacks: sta 2 becomes pen 3, eb 8 becomes the
    // layer, and arc holds the axis direction in degrees.
    C_legacy_record header;
    header.sta = 2;
    header.eb = 8;
    header.d.arc = 30.0;
    // The body holds just the centre and the two semi-axes, four doubles in all.
    const Bytes bytes = join({float64(1), float64(2), float64(4), float64(3)});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened for reading.
    std::ofstream(path(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    int status = -1;
    C_instream in(path().c_str(), status);
    C_axis_ellipse ellipse;
    ellipse.readLegacyRecord(in, header);
    const C_ellipse_geometry &g = ellipse.getGeometry();
    EXPECT_EQ(g.cp, C_point(1, 2));
    EXPECT_EQ(g.a, 4.0);
    EXPECT_EQ(g.b, 3.0);
    // The header's 30 degrees count clockwise: 360 - 30 = 330 degrees, which is 2 * pi - pi / 6.
    EXPECT_NEAR(g.ang, 2 * pi - pi / 6, 1e-12);
    EXPECT_EQ(g.start, 0.0);
    EXPECT_EQ(g.span, 2 * pi);
    EXPECT_EQ(ellipse.getPen(), 3);
    EXPECT_EQ(ellipse.getLayer(), 8);
    // The span read here is exactly 2 * pi and not the mark 8.0, so the cross has to appear from a
    // full turn onwards.
    EXPECT_TRUE(ellipse.hasCross());
}

// ---- points, parallels, pieces, transformations ----

TEST_F(AxisEllipseTest, NearestCharacteristicPoint)
{
    C_axis_ellipse full(fullEllipse(pi / 2));
    // Turned by a quarter, this arc starts at (0, 20) and ends at (-10, 0), so the vertices (10,
    // 0) and (0, -20) are off the curve.
    C_axis_ellipse arc(C_ellipse_geometry({0, 0}, 20, 10, pi / 2, 0, pi / 2));
    C_axis_ellipse round(C_ellipse_geometry({0, 0}, 10, 10, 0, 0, pi / 2));
    struct Case
    {
        C_axis_ellipse &element;
        C_point near, answer;
    };
    // A full ellipse offers its centre, foci and four vertices; an arc offers its ends in place of
    // the vertices. That is why the arc answers (9, 0) with the centre, 9 away, although the
    // vertex (10, 0) would be only 1 away. For (5, 0) the centre and the vertex are both 5 away,
    // and the centre wins.
    const Case cases[] = {
        {full, {1, 19}, {0, 20}},      // the vertex of a, turned up
        {full, {-9, 1}, {-10, 0}},     // the vertex of b
        {full, {0, -19}, {0, -20}},
        {full, {1, 16}, {0, 17.3205}}, // a focus
        {full, {2, 1}, {0, 0}},
        {full, {5, 0}, {0, 0}},        // a tie of the centre and a vertex: the centre
        {arc, {1, 19}, {0, 20}},       // the start
        {arc, {9, 0}, {0, 0}},         // vertices are no candidates of an arc
        {arc, {0, -19}, {0, -17.3205}},
        {round, {6, 7}, {0, 10}},      // circle-shaped: still the ellipse's candidates
    };
    for (const Case &c : cases) {
        // The start value lies far from every answer, so a call that leaves the output untouched
        // fails.
        C_point out(99, 99);
        c.element.nearestPoint2(out, c.near);
        expectNear(out, c.answer, "near " + std::to_string(c.near.x) + " " +
                                      std::to_string(c.near.y), 1e-4);
    }
}

TEST_F(AxisEllipseTest, ParallelEllipsesHaveAxesToo)
{
    C_scripted_shell shell;
    *settings().getCurrentAttributes() = C_attributes{6, 0, 2, 0, 1.0};
    // Differs from the layer 0 in the current attributes, so the check below shows that a
    // parallel's layer comes from the writing layer and its pen from the attributes.
    settings().setWritingLayer(7);
    C_axis_ellipse ellipse(C_attributes{1, 0, 4, 1, 1.0}, fullEllipse(0.5));
    struct Case
    {
        double offset;
        C_point side;
        double a, b; // -1: none
    };
    // The side point decides the sign of the offset for both semi-axes. (30, 0) lies outside, so 2
    // gives 22 and 12; (1, 0) lies inside, so 3 gives 17 and 7. Offset 11 inwards would make b =
    // 10 - 11 = -1, so no element results and the shell gets a message.
    const Case cases[] = {{2, {30, 0}, 22, 12}, {3, {1, 0}, 17, 7}, {11, {1, 0}, -1, -1}};
    for (const Case &c : cases) {
        settings().setOffsetDistance(c.offset);
        std::unique_ptr<C_geometric> parallel(ellipse.compute_parallele(c.side));
        if (c.a < 0) {
            EXPECT_EQ(parallel, nullptr);
            continue;
        }
        ASSERT_NE(parallel, nullptr) << c.offset;
        EXPECT_EQ(parallel->type(), 17);
        const C_ellipse_geometry &g = static_cast<C_axis_ellipse *>(parallel.get())->getGeometry();
        EXPECT_EQ(g.a, c.a);
        EXPECT_EQ(g.b, c.b);
        EXPECT_EQ(g.ang, 0.5);
        EXPECT_EQ(parallel->getLayer(), 7);
        EXPECT_EQ(static_cast<C_axis_ellipse *>(parallel.get())->getPen(), 2)
            << "the current attributes";
    }
    // Exactly one message for the three cases: the two parallels that succeed must stay silent.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"NEGATIVE RADIUS"});
}

TEST_F(AxisEllipseTest, SplittingKeepsTheEllipseWithAxesDividingGivesPlainEllipses)
{
    const C_attributes attributes{2, 1, 4, 1, 1.0};
    C_axis_ellipse ellipse(attributes, fullEllipse());
    CLINE through(C_point(-30, 0), C_point(30, 0));
    C_element_list cutters, pieces;
    cutters.append(&through);
    ellipse.appendPieces(cutters, pieces);
    // Takes the line out of the list again; it is a local variable and not for the list to keep.
    cutters.get();

    // Removing the other piece, pi / 4 to 3 * pi / 4, from this half leaves two arcs of pi / 4.
    // Removing it from the full ellipse leaves one arc of 2 * pi - pi / 2 = 3 * pi / 2. The calls
    // run in the order of the expected table, because all of them append to the same list.
    C_axis_ellipse upper(attributes, C_ellipse_geometry({0, 0}, 20, 10, 0, 0, pi));
    CELLIPSE other(C_ellipse_geometry({0, 0}, 20, 10, 0, pi / 4, pi / 2));
    upper.appendCopy2(&other, pieces);
    ellipse.appendCopy2(&other, pieces);
    CLINE line(C_point(0, 0), C_point(1, 1));
    ellipse.appendCopy2(&line, pieces);
    const double expected[][2] = {
        {0, pi}, {pi, pi},                 // split at the line
        {0, pi / 4}, {3 * pi / 4, pi / 4}, // outside the other piece
        {3 * pi / 4, 3 * pi / 2},          // the rest of the full ellipse
        {0, 2 * pi},                       // no piece of it: the whole, as it is
    };
    int i = 0;
    while (C_geometric *piece = pieces.get()) {
        // get() hands over the piece, so it is owned at once and is freed even if the ASSERT below
        // leaves the test.
        std::unique_ptr<C_geometric> owned(piece);
        ASSERT_LT(i, 6);
        EXPECT_EQ(piece->type(), 17) << i;
        auto *made = static_cast<C_axis_ellipse *>(piece);
        EXPECT_NEAR(made->getGeometry().start, expected[i][0], 1e-9) << i;
        // The untouched whole keeps its span of 8.0, so spans are capped at a full turn before
        // they are compared.
        EXPECT_NEAR(std::min(made->getGeometry().span, 2 * pi), expected[i][1], 1e-9) << i;
        EXPECT_EQ(made->getPen(), 4) << i;
        ++i;
    }
    // The loop alone wouldn't notice pieces missing at the end of the list.
    EXPECT_EQ(i, 6);

    // The indexed splitting and the division are the ellipse's and make plain ellipses.
    C_mglist indexedCutters, indexedPieces;
    indexedCutters.append(&through);
    ellipse.appendCopy(indexedCutters, indexedPieces);
    ASSERT_EQ(indexedPieces.count(), 2);
    for (int k = 0; k < indexedPieces.count(); ++k)
        EXPECT_EQ(indexedPieces[k]->type(), 13);
    deleteElements(indexedPieces);
    // The list was emptied by the loop above, so the count of 3 covers the parts of this division
    // only.
    ellipse.divideNParts(3, pieces);
    ASSERT_EQ(pieces.count(), 3);
    while (C_geometric *part = pieces.get()) {
        EXPECT_EQ(part->type(), 13);
        delete part;
    }
}

TEST_F(AxisEllipseTest, TransformedCopiesKeepTheAxesUnlessTheyComeOutRound)
{
    C_matrix squash, turn;
    // Halving x turns the semi-axes 20 and 10 into 10 and 10, so the copy becomes a circular arc.
    // The rotation keeps them apart, and type 17 with them.
    squash.setScale(0.5, 1.0);
    turn.setRotation(pi / 2);
    C_axis_ellipse ellipse(fullEllipse());
    std::unique_ptr<C_geometric> round(ellipse.transformedCopy(squash));
    EXPECT_EQ(round->type(), 12) << "a circular arc without centre lines";
    std::unique_ptr<C_geometric> turned(ellipse.transformedCopy2(turn));
    ASSERT_EQ(turned->type(), 17);
    C_recording_display display;
    turned->draw(&display, 0);
    const Drawn drawn = drawnOf(display.lines);
    ASSERT_EQ(drawn.runs.size(), 5u);
    // The long arms follow the long axis, now upright.
    for (const C_point &end : {C_point(0, 26), C_point(0, -26)}) {
        // The arms are searched for by their end point because their order after the turn doesn't
        // matter. Run 0 is the curve and is left out.
        bool found = false;
        for (size_t arm = 1; arm < drawn.runs.size(); ++arm)
            found = found || drawn.runs[arm].last.distance(end) < 1e-6;
        EXPECT_TRUE(found) << end.y;
    }
}

// ---- drawing files ----

TEST_F(AxisEllipseTest, DrawingOfEllipsesAndArcsWithAxesSurvivesSaveLoadSave)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    // Covers the full mark, a backward arc whose b is longer than a, and a short forward arc.
    const C_ellipse_geometry records[] = {
        C_ellipse_geometry({0, 0}, 5, 2, 0, 0, 8.0),
        C_ellipse_geometry({1.25, -3.5}, 2, 3, 4.0, 5.5, -2.25),
        C_ellipse_geometry({10, 10}, 0.75, 0.5, 1.0, 0.1, 1.5),
    };
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        for (const C_ellipse_geometry &g : records)
            add(new C_axis_ellipse(C_attributes{2, 1, 3, 0, 1.0}, g));
        // The same geometry as the first record but without axes, so only the type byte can tell
        // the two apart after loading.
        add(new CELLIPSE(C_attributes{2, 0, 1, 0, 1.0}, records[0]));
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        // Starts from an empty drawing again, so the members found below can come only from the
        // file.
        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        C_group_iterator members(database->getRootGroup());
        for (const C_ellipse_geometry &g : records) {
            C_geometric *read = members.next();
            ASSERT_NE(read, nullptr) << mode;
            ASSERT_EQ(read->type(), 17) << mode;
            const C_ellipse_geometry &r = static_cast<C_axis_ellipse *>(read)->getGeometry();
            EXPECT_EQ(r.cp, g.cp);
            EXPECT_EQ(r.ang, g.ang);
            EXPECT_EQ(r.start, g.start);
            EXPECT_EQ(r.span, g.span) << "the full mark 8.0 persists";
        }
        C_geometric *plain = members.next();
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->type(), 13);
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        // Both files go through withoutDates first, since dates may differ between the two saves.
        // The comparison also covers what isn't checked one by one above, such as the semi-axes
        // and the attributes.
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

TEST_F(AxisEllipseTest, WildNumbersInAFileAreDroppedOrDrawnWithinTheScreen)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    struct Wild
    {
        const char *what;
        C_ellipse_geometry geometry;
        bool kept;
    };
    // An element is dropped if a coordinate or semi-axis isn't a number or the span is infinite,
    // while huge, zero and even infinite semi-axes are kept. The 1.7e308 is itself a valid double,
    // but an arm of 1.3 times that exceeds the largest one, about 1.8e308, so drawing has to cope
    // with an overflow.
    const Wild elements[] = {
        {"centre not a number", C_ellipse_geometry({NAN, 150}, 20, 10, 0, 0, 8.0), false},
        {"semi-axis not a number", C_ellipse_geometry({200, 150}, 20, NAN, 0, 0, 8.0), false},
        {"infinite span", C_ellipse_geometry({200, 150}, 20, 10, 0, 0, INFINITY), false},
        {"huge axis angle", C_ellipse_geometry({200, 150}, 20, 10, 1e300, 0, 8.0), true},
        {"huge semi-axes", C_ellipse_geometry({200, 150}, 1e300, 1e299, 0.5, 0, 8.0), true},
        {"arms beyond the largest double", C_ellipse_geometry({200, 150}, 1.7e308, 1, 0, 0, 8.0),
         true},
        {"infinite semi-axis", C_ellipse_geometry({200, 150}, INFINITY, 10, 0, 0, 8.0), true},
        {"one semi-axis zero", C_ellipse_geometry({200, 150}, 20, 0, 0, 0, 8.0), true},
    };
    newDrawing();
    for (const Wild &w : elements)
        add(new C_axis_ellipse(w.geometry));
    ASSERT_EQ(saveDrawing(path("wild.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    loadDrawing(path("wild.kvd").c_str(), nullptr);

    C_group_iterator members(database->getRootGroup());
    for (const Wild &w : elements) {
        // The iterator must not advance for a dropped element, or the kept ones would be matched
        // with the wrong rows.
        if (!w.kept)
            continue;
        C_geometric *read = members.next();
        ASSERT_NE(read, nullptr) << w.what;
        EXPECT_EQ(read->type(), 17) << w.what;
        expectDrawnWithinScreen(*read, w.what);
    }
    // Nothing may be left over; with the three dropped elements among the members, the list would
    // be longer than the kept rows.
    EXPECT_EQ(members.next(), nullptr);
}

} // namespace
