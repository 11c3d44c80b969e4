/*
 * Exercises the circle or arc of type 16, which adds an axis angle and a four-armed cross to the
 * plain arc of type 12. The fixture prepares a temporary installation with registered elements.
 * Each test then sets the global settings, builds elements and compares pens, bytes, text or
 * geometry with fixed values. Records go through a scratch file: payloadOf strips the header from
 * what written returns, and readBack feeds bytes to retrieve. Settings, read version, translator
 * state and current database are shared global state, so a test must set them before the call that
 * depends on them. A span of 8.0 stands for a full circle throughout, and -8.0 with start 8.0 for
 * a reversed one.
 */
#include "elements/axis_circle.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/drawn_runs.h"
#include "support/element_doubles.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/point_checks.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// Base of all tests here. It owns the database that newDrawing creates; the global current
// database only points to it.
class AxisCircleTest : public TempInstallation
{
protected:
    // The base class runs first because the steps after it build on its installation. Each message
    // line holds a number, a tab and the text; ParallelCircles expects the text of 289 back from
    // the shell.
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        writeLib("messages_qt", "93\tLAYERS\n289\tNEGATIVE RADIUS\n822\tWRITE FAILED\n"
                                "1093\tCANNOT READ\n1094\tCANNOT WRITE\n");
        setReadVersion(902);
        settings().setColorMode(0); // own colours
    }
    // Undoes global state in a fixed order: the current database pointer is cleared before the
    // database is destroyed, so it never points to a dead object. The base class comes last, while
    // this class's own cleanup still has its installation.
    void TearDown() override
    {
        curveExportState() = {};
        resetTranslatorState();
        setCurrentDatabase(nullptr);
        database.reset();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    // Returns a temporary string, so path().c_str() is valid only until the end of the full
    // expression it appears in. Pass it straight to a call and do not keep the pointer.
    std::string path(const char *name = "record.kvd") const { return (root / name).string(); }

    // Uses the same default scratch file as payloadOf and readBack, so keep the returned bytes
    // rather than relying on the file afterwards.
    Bytes written(C_geometric &element, T_output_mode mode)
    {
        const std::string text = writtenRecord(element, mode, path());
        return Bytes(text.begin(), text.end());
    }

    // The record after the header the attribute class writes for type 16.
    Bytes payloadOf(C_axis_circle &circle, T_output_mode mode)
    {
        // The header is written alone first and then again as part of the whole record. Both
        // passes start from a reset translator state so that their header bytes can be compared.
        resetTranslatorState();
        settings().setOutputMode(mode);
        {
            // The inner block ends the life of the stream before the file is read below; otherwise
            // the text could still be incomplete.
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path().c_str(), status);
            circle.storeHeader(out, 16);
        }
        const std::string headerText = fileText(path());
        const Bytes header(headerText.begin(), headerText.end());
        resetTranslatorState();
        const Bytes record = written(circle, mode);
        // The record must be at least as long as the header and begin with exactly its bytes. Only
        // then is cutting off header.size() bytes a correct way to get the payload.
        EXPECT_GE(record.size(), header.size());
        EXPECT_TRUE(std::equal(header.begin(), header.end(), record.begin())) << mode;
        return Bytes(record.begin() + static_cast<long>(header.size()), record.end());
    }

    // Reads a record written by store back as the element reader does.
    std::unique_ptr<C_axis_circle> readBack(const Bytes &record, bool &ok)
    {
        // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes
        // the file before C_instream opens it.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(record.data()),
                   static_cast<std::streamsize>(record.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        // Consumes the input up to and including the type code, so that retrieve starts at the
        // record itself. It has to run before retrieve.
        EXPECT_EQ(scanToRecord(in), C_axis_circle::typeCode);
        auto circle = std::make_unique<C_axis_circle>();
        C_address_map map;
        // The result goes out through ok because the circle is returned even when reading fails,
        // and the damaged-record test looks at ok alone.
        ok = circle->retrieve(in, map);
        return circle;
    }

    // Clears the global pointer first, because the assignment destroys the previous database
    // together with its elements. Pointers to elements of the old drawing are invalid afterwards.
    void newDrawing()
    {
        setCurrentDatabase(nullptr);
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }

    // Links an element made with new into the root group and enlarges the group's box by it.
    // Callers do not delete it. The returned pointer keeps the concrete type, so setAxisValue can
    // be chained.
    template <class T> T *add(T *element)
    {
        element->link(database->getRootGroup());
        database->getRootGroup()->growBox(element);
        return element;
    }

    std::unique_ptr<C_database> database;
};

// ---- construction ----

TEST_F(AxisCircleTest, NewCirclesTakeTheCoordinateRotationCopiesTheSourcesAngle)
{
    // Has to be set before the constructions below, since the constructors read the rotation at
    // that moment. Only those from centre and radius or from a record take it; the default circle
    // and the copy of a plain arc stay at 0.
    settings().setCoordRotation(pi / 6);
    const C_arc_geometry arc = arcRecord({1, 2}, 3, 0.5, 1, 1, {4, 4});
    C_axis_circle fromCentre(C_point(1, 2), 3.0);
    C_axis_circle fromRecord(arc);
    C_axis_circle fromAttributes(4, 1, 5, 6, arc);
    CARC plain(arc);
    C_axis_circle fromPlain(plain);
    // 1.25 differs from both 0 and pi / 6, so a copy showing it can only have taken it from its
    // source. It must be set before the copies are made.
    fromRecord.setAxisValue(1.25);
    C_axis_circle copied(fromRecord);
    C_address_map map;
    C_axis_circle mapped(fromRecord, map);
    std::unique_ptr<C_geometric> viaCopy(fromRecord.copy());
    C_axis_circle empty;
    struct Case
    {
        const char *what;
        C_geometric &element;
        double axisAngle;
    };
    const Case cases[] = {
        {"default", empty, 0.0},
        {"centre and radius", fromCentre, pi / 6},
        {"record", fromRecord, 1.25},
        {"attributes and record", fromAttributes, pi / 6},
        {"copy of a plain arc", fromPlain, 0.0},
        {"copy", copied, 1.25},
        {"copy with map", mapped, 1.25},
        {"copy operation", *viaCopy, 1.25},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.element.type(), 16) << c.what;
        EXPECT_EQ(c.element.getAxisValue(), c.axisAngle) << c.what;
    }

    // 8.0 is more than 2 pi, about 6.28, so it cannot be confused with a real sweep angle.
    EXPECT_EQ(fromCentre.getGeometry().span, 8.0) << "a full circle of its own mark";
    EXPECT_EQ(fromCentre.getGeometry().start, 0.0);
    EXPECT_EQ(fromRecord.getGeometry().markPoint, C_point(4, 4)) << "the record unchanged";
    EXPECT_EQ(fromAttributes.getPen(), 5);
    EXPECT_EQ(fromPlain.getGeometry().span, 1.0);
    settings().clearCoordRotation();
    EXPECT_EQ(C_axis_circle(C_point(0, 0), 1.0).getAxisValue(), 0.0) << "rotation off";
    EXPECT_EQ(plain.getAxisValue(), 0.0) << "a plain arc has no axis angle";
}

// ---- drawing ----

TEST_F(AxisCircleTest, CrossArmsFollowTheAxisAngle)
{
    struct Case
    {
        bool rotated;
        C_point ends[4];
    };
    // Each arm reaches 1.3 times the radius, here 13. With the axis at 30 degrees, 13 cos 30 is
    // 11.2583 and 13 sin 30 is 6.5. The order is the negative and positive end of the first axis,
    // then the second axis at plus and minus 90 degrees.
    const Case cases[] = {
        {true, {{-11.2583, -6.5}, {11.2583, 6.5}, {-6.5, 11.2583}, {6.5, -11.2583}}},
        {false, {{-13, 0}, {13, 0}, {0, 13}, {0, -13}}},
    };
    // Point marks are switched on to show that the cross replaces the centre mark of a full
    // circle.
    settings().setMarkPoints(1);
    *settings().getCurrentAttributes() = C_attributes{5, 0, 3, 1};
    for (const Case &c : cases) {
        if (c.rotated)
            settings().setCoordRotation(pi / 6);
        else
            settings().clearCoordRotation();
        C_axis_circle circle(C_point(0, 0), 10.0);
        C_recording_display display;
        circle.draw(&display, 2);
        const Drawn drawn = drawnOf(display.lines);
        // One run for the outline and four for the arms. This is an ASSERT because the loop below
        // indexes runs 1 to 4.
        ASSERT_EQ(drawn.runs.size(), 5u) << c.rotated;
        EXPECT_EQ(drawn.runs[0].pen, "setColor 5 0 3 1 mode 2");
        for (int arm = 0; arm < 4; ++arm) {
            const C_run &run = drawn.runs[arm + 1];
            // The numbers are colour, line type, pen and layer. The arms keep colour 5 and layer 1
            // of the outline but use line type 2 and pen 1.
            EXPECT_EQ(run.pen, "setColor 5 2 1 1 mode 2") << arm;
            expectNear(run.first, C_point(0, 0), "from the centre", 1e-4);
            // The expected ends are rounded to four decimals, hence the tolerance of 1e-4.
            expectNear(run.last, c.ends[arm], "arm " + std::to_string(arm), 1e-4);
        }
        EXPECT_TRUE(drawn.markers.empty()) << "a circle with its cross marks nothing";
    }
}

TEST_F(AxisCircleTest, AnArcGetsTheCrossOnlyWhenTheSettingAsks)
{
    struct Case
    {
        const char *what;
        C_arc_geometry geometry;
        int crossForArcs, markPoints;
        size_t runs;
        bool centreMarked;
    };
    // One run is the curve alone, five are the curve and four arms. Where the cross is drawn, the
    // centre mark is left out even with points marked. A reversed circle counts as an arc here and
    // has no cross until the setting asks for it.
    const Case cases[] = {
        {"arc", arcRecord({1, 1}, 2, 0, pi), 0, 0, 1, false},
        {"arc, points marked", arcRecord({1, 1}, 2, 0, pi), 0, 1, 1, true},
        {"arc, crosses on arcs", arcRecord({1, 1}, 2, 0, pi), 1, 1, 5, false},
        {"reversed circle", arcRecord({1, 1}, 2, 8.0, -8.0), 0, 0, 1, false},
        {"reversed circle, crosses on arcs", arcRecord({1, 1}, 2, 8.0, -8.0), 1, 0, 5, false},
    };
    for (const Case &c : cases) {
        settings().setCrossForArcs(c.crossForArcs);
        settings().setMarkPoints(static_cast<int16_t>(c.markPoints));
        C_axis_circle circle(c.geometry);
        C_recording_display display;
        circle.draw(&display, 0);
        const Drawn drawn = drawnOf(display.lines);
        EXPECT_EQ(drawn.runs.size(), c.runs) << c.what;
        EXPECT_EQ(drawn.markers, c.centreMarked ? std::vector<std::string>{"markerCross 1 1 mode 0"}
                                                : std::vector<std::string>{})
            << c.what;
    }
}

TEST_F(AxisCircleTest, DrawChoosesTheColoursForTheDrawOnly)
{
    settings().setColorMode(1); // by pen
    // Own colour 7 and pen 4 are chosen to disagree: by pen, the outline comes out in colour 3 and
    // the arms, with pen 1, in colour 0.
    C_axis_circle circle(7, 50, 4, 1, arcRecord({0, 0}, 2, 0, 8.0));
    C_recording_display display;
    circle.draw(&display, 0);
    const Drawn drawn = drawnOf(display.lines);
    ASSERT_EQ(drawn.runs.size(), 5u);
    EXPECT_EQ(drawn.runs[0].pen, "setColor 3 50 4 1 mode 0") << "the line type as it is";
    EXPECT_EQ(drawn.runs[1].pen, "setColor 0 2 1 1 mode 0") << "the colour of pen 1";
    // The pen colour is used on the display only; the element must still hold its own colour after
    // the draw.
    EXPECT_EQ(circle.getColor(), 7);

    // The plain drawing is the arc's: the line type that cannot be loaded is drawn solid, the
    // centre is marked, and no cross.
    settings().setMarkPoints(1);
    // The display collects lines over successive draws, so the earlier five runs have to go before
    // the plain drawing is counted.
    display.lines.clear();
    circle.drawArc(&display, 1);
    const Drawn plain = drawnOf(display.lines);
    ASSERT_EQ(plain.runs.size(), 1u);
    EXPECT_EQ(plain.markers, std::vector<std::string>{"markerCross 0 0 mode 1"});
}

TEST_F(AxisCircleTest, PenPlotsDrawTheCrossInThePassOfPenOne)
{
    // Layer 9 differs from layer 1 of both elements. The arms take the current layer, so "2 2 1 9"
    // identifies an arm and "5 0 3 1" the curve.
    settings().getCurrentAttributes()->layer = 9;
    settings().setMarkPoints(1);
    C_axis_circle circle(5, 0, 3, 1, arcRecord({0, 0}, 10, 0, 8.0));
    C_axis_circle arc(5, 0, 3, 1, arcRecord({0, 0}, 10, 0, 1));
    settings().setCrossForArcs(0);
    struct Case
    {
        C_axis_circle &element;
        int pen;
        bool curve;
        int arms;
        bool marked;
    };
    // Pen 0 plots everything in one pass. Otherwise the curve appears only in the pass of its own
    // pen 3, and the cross or centre mark only in that of pen 1. Pen 2 belongs to neither, so
    // nothing is plotted.
    const Case cases[] = {
        {circle, 3, true, 0, false}, {circle, 1, false, 4, false}, {circle, 0, true, 4, false},
        {arc, 3, true, 0, false},    {arc, 1, false, 0, true},     {arc, 0, true, 0, true},
        {arc, 2, false, 0, false},
    };
    for (const Case &c : cases) {
        C_recording_display display;
        c.element.drawPen(&display, 0, c.pen);
        const Drawn drawn = drawnOf(display.lines);
        int arms = 0;
        bool curve = false;
        // Arms are counted, while the curve only needs one run with its own pen.
        for (const C_run &run : drawn.runs) {
            if (run.pen == "setColor 2 2 1 9 mode 0")
                ++arms;
            else
                curve = curve || run.pen == "setColor 5 0 3 1 mode 0";
        }
        const std::string what = (&c.element == &circle ? "circle pen " : "arc pen ") +
                                 std::to_string(c.pen);
        EXPECT_EQ(curve, c.curve) << what;
        EXPECT_EQ(arms, c.arms) << what;
        EXPECT_EQ(drawn.markers.size(), c.marked ? 1u : 0u) << what;
    }
    // plotPen answers with a pen number when one pass is enough and with -1 when several pens are
    // needed.
    EXPECT_EQ(circle.plotPen(), -1) << "its own pen and pen 1";
    // The centre mark of an arc is plotted with pen 1, so the arc gets by with pen 3 alone only
    // while marks are off.
    settings().setMarkPoints(0);
    EXPECT_EQ(arc.plotPen(), 3);
    // With the curve on pen 1 as well, curve and cross share a pass and the answer is no longer
    // -1. The change stays on the circle, so this has to follow the table above.
    circle.assignPen(1);
    EXPECT_EQ(circle.plotPen(), 1);

    // While the settings ask for crosses on arcs, an arc plots its cross in the pass of pen 1,
    // as the screen shows it.
    settings().setCrossForArcs(1);
    C_recording_display penOne;
    arc.drawPen(&penOne, 0, 1);
    int arms = 0;
    for (const C_run &run : drawnOf(penOne.lines).runs)
        arms += run.pen == "setColor 2 2 1 9 mode 0" ? 1 : 0;
    EXPECT_EQ(arms, 4);
    EXPECT_EQ(arc.plotPen(), -1) << "its own pen and pen 1";
}

// ---- records ----

TEST_F(AxisCircleTest, BinaryRecordEndsWithTheAxisAngleInEveryDrawingMode)
{
    // The values differ from one another, so swapped fields would show in the bytes.
    C_axis_circle arc(arcRecord({1.5, -2}, 3, 0.25, -1, 1, {4, 5}));
    arc.setAxisValue(0.75);
    C_axis_circle circle(C_point(0, 1), 2.0);
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges, T_output_mode::browser,
          T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
        // Layout: centre x and y, radius, start and span as doubles, one flag byte, mark point x
        // and y, then the axis angle. That makes 8 doubles and 1 byte, 65 bytes in all.
        EXPECT_EQ(payloadOf(arc, mode),
                  join({float64(1.5), float64(-2), float64(3), float64(0.25), float64(-1), {0x01},
                        float64(4), float64(5), float64(0.75)}))
            << mode;
        EXPECT_EQ(payloadOf(circle, mode),
                  join({float64(0), float64(1), float64(2), float64(0), float64(8.0), {0x00},
                        float64(0), float64(0), float64(0)}))
            << mode;
    }
    // Outside a group these two modes write nothing at all. This has to be checked before
    // insideGroup is set below, as the flag stays on until TearDown.
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_TRUE(written(arc, mode).empty()) << mode;

    // Inside the 3D group it is the arc's curve record, without cross or axis angle.
    curveExportState().insideGroup = true;
    CARC plain(arc.getGeometry());
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(arc, mode), written(plain, mode)) << mode;
}

TEST_F(AxisCircleTest, ReadingFollowsTheFileVersionAndEndsWithTheAxisAngle)
{
    C_axis_circle arc(arcRecord({1.5, -2}, 6000, 0.25, -1, 1, {4, 5}));
    arc.setAxisValue(0.75);
    // A radius of 6000 and a scale other than 1 are needed for the last part of the test, where a
    // rescaled radius would differ from 6000.
    arc.setScale(2.0);
    const Bytes full = written(arc, T_output_mode::drawing);
    const Bytes angle = float64(0.75);
    struct Case
    {
        int version;
        bool withFlags;
    };
    // The limit lies between 687 and 688: from 688 on, the record holds the flags and the mark
    // point.
    for (const Case &c : {Case{902, true}, Case{688, true}, Case{687, false}}) {
        setReadVersion(c.version);
        Bytes record = full;
        // Builds the older layout by removing 17 bytes, the flag byte and the two mark doubles.
        // They begin 25 bytes before the end (1 + 16 + 8) and stop 8 before it, so the axis angle
        // remains last.
        if (!c.withFlags)
            record.erase(record.end() - 25, record.end() - 8);
        bool ok = false;
        std::unique_ptr<C_axis_circle> read = readBack(record, ok);
        EXPECT_TRUE(ok) << c.version;
        EXPECT_EQ(read->getAxisValue(), 0.75) << c.version;
        EXPECT_EQ(read->getArcFlags(), c.withFlags ? 1 : 0) << c.version;
        EXPECT_EQ(read->getGeometry().markPoint, c.withFlags ? C_point(4, 5) : C_point(0, 0));
        EXPECT_EQ(read->getGeometry().span, -1.0);
    }

    // Mode 3 leaves large radii as they are (the arc rescales them).
    setReadVersion(902);
    settings().setOutputMode(T_output_mode::iges);
    settings().setUnscaleOnRetrieve(1);
    bool ok = false;
    EXPECT_EQ(readBack(full, ok)->getGeometry().rad, 6000.0);

    // Without its axis angle the record is damaged.
    readBack(Bytes(full.begin(), full.end() - 8), ok);
    EXPECT_FALSE(ok);
}

TEST_F(AxisCircleTest, TranslatorRecordOfAFullCircleIsFollowedByItsCentreLines)
{
    // Only layer 1 gets a name. The circle therefore prints Kontur, while the centre lines on the
    // current layer 2 print the fallback layer2.
    settings().getLayerTable().setName(1, "Kontur");
    settings().getCurrentAttributes()->layer = 2;
    C_axis_circle circle(5, 0, 3, 1, arcRecord({0, 0}, 10, 0, 8.0));
    const std::string width1 = ringSprintf("#%.2f\n", settings().getPenWidth(1));
    const std::string width3 = ringSprintf("#%.2f\n", settings().getPenWidth(3));
    const std::string circleLines = "\n@circle 1\n#Kontur\n#1\n#visible\n#3 0 0 0 default\n"
                                    "#0.000000\n#0.000000\n#10.000000\n#+\n#cir\n#0\n#0\n" +
                                    width3;
    // Text of one centre line. The number continues the element count started by the circle, and
    // the attributes are colour 2, line type 2 and pen 1, independent of the circle's own.
    const auto centreLine = [&](int number, const char *points) {
        return "\n@line " + std::to_string(number) +
               "\n#layer2\n#2\n#visible\n#1 0 0 0 default\n" + points + "#0\n#2\n" + width1;
    };
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        // Restarts the numbering, so that each mode writes the circle as 1 and its centre lines as
        // 2 and 3. The lines run from +13 to -13, which is 1.3 times the radius of 10, first along
        // x and then along y.
        resetTranslatorState();
        EXPECT_EQ(writtenRecord(circle, mode, path()),
                  circleLines +
                      centreLine(2, "#13.000000\n#0.000000\n#-13.000000\n#0.000000\n") +
                      centreLine(3, "#0.000000\n#13.000000\n#0.000000\n#-13.000000\n"))
            << mode;
    }

    // An arc and a reversed circle write no centre lines.
    C_axis_circle arc(5, 0, 3, 1, arcRecord({0, 0}, 10, 0, pi / 2));
    C_axis_circle reversed(5, 0, 3, 1, arcRecord({0, 0}, 10, 8.0, -8.0));
    for (C_axis_circle *element : {&arc, &reversed}) {
        resetTranslatorState();
        const std::string text = writtenRecord(*element, T_output_mode::dwgTranslator, path());
        EXPECT_EQ(text.find("@line"), std::string::npos) << text;
    }
    // A reversed circle is still written as a circle, with a minus sign where the normal one has a
    // plus.
    resetTranslatorState();
    EXPECT_NE(writtenRecord(reversed, T_output_mode::dwgTranslator, path()).find("#-\n#cir\n"),
              std::string::npos);
}

TEST_F(AxisCircleTest, LegacyCircleRecords)
{
    // An answer of 0 means the record was accepted, 1 that it was refused. doubles is the total
    // number of values put into the file.
    struct Case
    {
        const char *what;
        double radius;
        int doubles;
        int answer;
    };
    const Case cases[] = {
        {"radius 5", 5.0, 9, 0},
        {"radius 0.0005", 0.0005, 9, 1},
        {"radius not a number", NAN, 9, 1},
        {"cut short", 5.0, 8, 1},
    };
    for (const Case &c : cases) {
        // Centre x, centre y and radius come first; the loop starts at 3 and fills up with 400.
        // Nine doubles make a complete record of 72 bytes, eight are too few. The filler must not
        // turn up in start, span or axis angle.
        Bytes data = join({float64(1e9), float64(-2), float64(c.radius)});
        for (int i = 3; i < c.doubles; ++i)
            data = join({data, float64(400)});
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(data.data()),
                   static_cast<std::streamsize>(data.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        C_legacy_record header;
        header.code = 9;
        header.sta = 3;
        C_axis_circle circle;
        EXPECT_EQ(circle.readLegacyRecord(in, header), c.answer) << c.what;
        if (c.answer != 0)
            continue;
        EXPECT_EQ(circle.getGeometry().cp, C_point(1e9, -2)) << "the centre is not range tested";
        // Circles from these records carry 7.0, not the 8.0 of new ones; it too lies above 2 pi.
        EXPECT_EQ(circle.getGeometry().span, 7.0);
        EXPECT_EQ(circle.getGeometry().start, 0.0);
        EXPECT_EQ(circle.getAxisValue(), 0.0);
        EXPECT_EQ(circle.getPen(), 4);
    }
}

// ---- points, parallels, pieces, transformations ----

TEST_F(AxisCircleTest, NearestCharacteristicPoint)
{
    // With the axis at 90 degrees the first axis meets the circle at (0, 10) and (0, -10), the
    // second at (-10, 0) and (10, 0).
    C_axis_circle circle(arcRecord({0, 0}, 10, 0, 8.0));
    circle.setAxisValue(pi / 2);
    C_axis_circle arc(arcRecord({0, 0}, 10, 0, pi / 2));
    arc.setAxisValue(pi / 2);
    struct Case
    {
        C_axis_circle &element;
        C_point near, answer;
    };
    // Ties are exact: (7, 7) is the root of 58 away from both (0, 10) and (10, 0), and (5, 4) is
    // the root of 41 away from both the centre and the start (10, 0). The order in which
    // candidates are tried decides, so changing it changes these answers.
    const Case cases[] = {
        {circle, {1, 9}, {0, 10}},    // the first axis, turned up
        {circle, {-9, 1}, {-10, 0}},  // the second
        {circle, {0, -9}, {0, -10}},
        {circle, {9, 0}, {10, 0}},
        {circle, {2, 1}, {0, 0}},
        {circle, {7, 7}, {0, 10}},    // a tie: the earlier axis point
        {arc, {9, 1}, {10, 0}},       // the start
        {arc, {-9, 0}, {0, 0}},       // axis points are no candidates of an arc
        {arc, {5, 4}, {0, 0}},        // a tie of the centre and the start: the centre
    };
    for (const Case &c : cases) {
        // Starts far from every answer, so a call that leaves the point unset is noticed.
        C_point out(99, 99);
        c.element.nearestPoint2(out, c.near);
        expectNear(out, c.answer, "near " + std::to_string(c.near.x) + " " +
                                      std::to_string(c.near.y), 1e-4);
    }
}

TEST_F(AxisCircleTest, ParallelCircles)
{
    C_scripted_shell shell;
    // Rotation 0.5 and writing layer 7 differ from the circle's angle 1.0 and layer 1, which shows
    // where the parallel takes its values from.
    settings().setCoordRotation(0.5);
    settings().setWritingLayer(7);
    C_axis_circle circle(1, 0, 4, 1, arcRecord({0, 0}, 3, 0.25, 8.0, 1, {2, 2}));
    circle.setAxisValue(1.0);
    struct Case
    {
        double offset;
        C_point side;
        double radius; // -1: none
    };
    // The side point decides the sign. From radius 3, offset 2 outside gives 5 and offset 3 inside
    // gives 0, which is still made. A point exactly on the circle counts as outside, so offset 1
    // gives 4. Offset 5 inside would give -2, and no element is returned.
    const Case cases[] = {{2, {5, 0}, 5}, {3, {1, 0}, 0}, {1, {3, 0}, 4}, {5, {1, 0}, -1}};
    for (const Case &c : cases) {
        settings().setOffsetDistance(c.offset);
        std::unique_ptr<C_geometric> parallel(circle.compute_parallele(c.side));
        if (c.radius < 0) {
            EXPECT_EQ(parallel, nullptr);
            continue;
        }
        auto *made = dynamic_cast<C_axis_circle *>(parallel.get());
        ASSERT_NE(made, nullptr) << c.offset;
        EXPECT_EQ(made->getGeometry().rad, c.radius);
        EXPECT_EQ(made->getGeometry().start, 0.25);
        EXPECT_EQ(made->getGeometry().markPoint, C_point(2, 2));
        EXPECT_EQ(made->getAxisValue(), 0.5) << "the current coordinate rotation";
        EXPECT_EQ(made->getLayer(), 7);
        EXPECT_NE(made->getPen(), 4) << "the current attributes";
    }
    // Exactly one message: the radius of 0 is not reported, only the negative one.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"NEGATIVE RADIUS"});
}

TEST_F(AxisCircleTest, SplittingKeepsTheCircleWithAxesDividingGivesPlainArcs)
{
    C_axis_circle circle(2, 1, 4, 1, arcRecord({0, 0}, 1, 0, 8.0, 1, {3, 3}));
    circle.setAxisValue(0.3);
    // Runs through the centre and crosses the unit circle at angles 0 and pi, giving two halves.
    C_cut_line through(C_point(-2, 0), C_point(2, 0));
    C_element_list cutters, pieces;
    cutters.append(&through);
    circle.appendPieces(cutters, pieces);
    // Takes the line out again. It lives on the stack, and the list has to be empty before the
    // next cutter is appended.
    cutters.get();

    // Covers 45 to 135 degrees. The upper half without it leaves 0 to 45 and 135 to 180; the full
    // circle without it leaves one piece from 135 degrees over 270 degrees, passing through angle
    // 0.
    C_arc_geometry other(C_point(0, 0), 1, pi / 4, pi / 2);
    C_axis_circle upper(2, 1, 4, 1, arcRecord({0, 0}, 1, 0, pi, 1, {3, 3}));
    upper.setAxisValue(0.3);
    CARC otherArc(other);
    upper.appendCopy2(&otherArc, pieces);
    circle.appendCopy2(&otherArc, pieces);
    const double expected[][2] = {
        {0, pi}, {pi, pi},                     // split at the line
        {0, pi / 4}, {3 * pi / 4, pi / 4},     // outside the other arc
        {3 * pi / 4, 3 * pi / 2},              // the complement in the full circle
    };
    int i = 0;
    while (C_geometric *piece = pieces.get()) {
        // get hands the piece over, so it is owned at once and is freed even when an ASSERT below
        // leaves the test.
        std::unique_ptr<C_geometric> owned(piece);
        auto *made = dynamic_cast<C_axis_circle *>(piece);
        ASSERT_NE(made, nullptr) << i;
        // Guards the index into expected, which has five rows.
        ASSERT_LT(i, 5);
        EXPECT_NEAR(made->getGeometry().start, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(made->getGeometry().span, expected[i][1], 1e-9) << i;
        EXPECT_EQ(made->getAxisValue(), 0.3) << i;
        EXPECT_EQ(made->getArcFlags(), 1) << i;
        EXPECT_EQ(made->getGeometry().markPoint, C_point(3, 3)) << i;
        EXPECT_EQ(made->getPen(), 4) << i;
        ++i;
    }
    EXPECT_EQ(i, 5);

    // Nothing to cut: one copy, a circle with axes.
    C_cut_line away(C_point(5, 5), C_point(6, 6));
    cutters.append(&away);
    circle.appendPieces(cutters, pieces);
    cutters.get();
    ASSERT_EQ(pieces.count(), 1);
    std::unique_ptr<C_geometric> whole(pieces.get());
    EXPECT_EQ(whole->type(), 16);

    // The indexed splitting and the division are the arc's and make plain arcs.
    C_mglist indexedCutters, indexedPieces;
    indexedCutters.append(&through);
    circle.appendCopy(indexedCutters, indexedPieces);
    ASSERT_EQ(indexedPieces.count(), 2);
    for (int k = 0; k < indexedPieces.count(); ++k)
        EXPECT_EQ(indexedPieces[k]->type(), 12);
    // The pieces are separate elements made by appendCopy, and the test has to free them itself.
    deleteElements(indexedPieces);
    // pieces is empty at this point, as its only element was taken into whole, so the count of 3
    // covers the new parts alone.
    circle.divideNParts(3, pieces);
    ASSERT_EQ(pieces.count(), 3);
    while (C_geometric *part = pieces.get()) {
        EXPECT_EQ(part->type(), 12);
        delete part;
    }
}

TEST_F(AxisCircleTest, TransformationsTurnTheAxisAngle)
{
    C_matrix mirrorX, quarterTurn, shift, scale, shear;
    mirrorX.setScale(1, -1);
    quarterTurn.setRotationAbout(C_point(5, 5), pi / 2);
    shift.setTranslation(C_point(3, 4));
    scale.setScale(2, 2);
    // Makes x into x + y and leaves y, so lengths and angles are not kept.
    shear.m[0][1] = 1.0;
    struct Case
    {
        const char *what;
        C_matrix &m;
        double axisAngle;
        C_point centre;
    };
    // The mirror turns pi / 6 into -pi / 6, given as 11 pi / 6 in the range from 0 to 2 pi. The
    // quarter turn adds pi / 2 and moves (1, 1) about (5, 5) to (9, 1). For the shear the axis
    // direction (cos 30, 0.5) becomes (cos 30 + 0.5, 0.5), and the angle is taken from that.
    const Case cases[] = {
        {"mirror at the x axis", mirrorX, 11 * pi / 6, {1, -1}},
        {"quarter turn", quarterTurn, 2 * pi / 3, {9, 1}},
        {"shift", shift, pi / 6, {4, 5}},
        {"scale", scale, pi / 6, {2, 2}},
        {"shear", shear, std::atan2(0.5, std::cos(pi / 6) + 0.5), {2, 1}},
    };
    for (const Case &c : cases) {
        C_axis_circle circle(arcRecord({1, 1}, 2, 0, 8.0));
        circle.setAxisValue(pi / 6);
        circle.transform(c.m);
        EXPECT_NEAR(circle.getAxisValue(), c.axisAngle, 1e-12) << c.what;
        expectNear(circle.getGeometry().cp, c.centre, c.what, 1e-4);
        EXPECT_EQ(circle.getGeometry().rad, 2.0) << c.what << ": the arc keeps a circle's radius";
    }

    // The similarity form moves and scales; the axis angle stays.
    C_axis_circle circle(arcRecord({1, 1}, 2, 0, 8.0));
    circle.setAxisValue(pi / 6);
    // Shift and factor work separately: the centre goes from (1, 1) to (4, 5) without being
    // scaled, and the radius from 2 to 6.
    circle.transform2(shift, 3.0);
    EXPECT_EQ(circle.getGeometry().cp, C_point(4, 5));
    EXPECT_EQ(circle.getGeometry().rad, 6.0);
    EXPECT_EQ(circle.getAxisValue(), pi / 6);
}

// ---- drawing files ----

TEST_F(AxisCircleTest, DrawingOfCirclesAndArcsWithAxesSurvivesSaveLoadSave)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    struct Kept
    {
        C_arc_geometry geometry;
        double axisAngle;
    };
    // A full circle, an arc with negative span, and an arc with flag and mark point, so that each
    // optional part of the record passes through the file once.
    const Kept elements[] = {
        {arcRecord({0, 0}, 5, 0, 8.0), 0.0},
        {arcRecord({1.25, -3.5}, 2, 5.5, -2.25), pi / 6},
        {arcRecord({10, 10}, 0.75, 0.1, 1.5, 1, {11, 12}), 4.5},
    };
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        for (const Kept &k : elements)
            add(new C_axis_circle(2, 1, 3, 0, k.geometry))->setAxisValue(k.axisAngle);
        // A plain arc behind the others shows that the reader stops exactly at the end of each
        // axis record and still tells type 12 from type 16.
        add(new CARC(2, 0, 1, 0, arcRecord({7, 7}, 1, 0, 7.0)));
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        // An empty database takes the place of the saved one, so what is found below can only come
        // from the file.
        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        // The members come back in the order they were added, which lets the loop compare them
        // with the table one by one.
        C_group_iterator members(database->getRootGroup());
        for (const Kept &k : elements) {
            auto *read = dynamic_cast<C_axis_circle *>(members.next());
            ASSERT_NE(read, nullptr) << mode;
            EXPECT_EQ(read->getAxisValue(), k.axisAngle);
            EXPECT_EQ(read->getGeometry().span, k.geometry.span);
            EXPECT_EQ(read->getGeometry().markPoint, k.geometry.markPoint);
        }
        C_geometric *plain = members.next();
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->type(), 12);
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        // The dates are taken out because they may differ between the two savings; everything else
        // must match.
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

TEST_F(AxisCircleTest, WildNumbersInAFileAreDroppedOrDrawnWithinTheScreen)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    struct Wild
    {
        const char *what;
        double radius, axisAngle;
        bool kept;
    };
    // A radius or axis angle that is not a number drops the element, and so does an infinite axis
    // angle. An infinite radius is kept. Arms for 1.7e308 would need 1.3 times that, which exceeds
    // the largest double of about 1.8e308, so they overflow although the radius itself is finite.
    const Wild elements[] = {
        {"axis angle not a number", 10, NAN, false},
        {"infinite axis angle", 10, -INFINITY, false},
        {"radius not a number", NAN, 0, false},
        {"huge axis angle", 10, 1e300, true},
        {"huge radius", 1e300, 0.5, true},
        {"arms beyond the largest double", 1.7e308, 0.5, true},
        {"infinite radius", INFINITY, 0, true},
    };
    newDrawing();
    for (const Wild &w : elements)
        add(new C_axis_circle(arcRecord({200, 150}, w.radius, 0, 8.0)))->setAxisValue(w.axisAngle);
    ASSERT_EQ(saveDrawing(path("wild.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    loadDrawing(path("wild.kvd").c_str(), nullptr);

    C_group_iterator members(database->getRootGroup());
    // Dropped elements are skipped without advancing the iterator, which keeps table and group in
    // step. One element too many shows up in a later comparison or in the final check for the end.
    for (const Wild &w : elements) {
        if (!w.kept)
            continue;
        auto *read = dynamic_cast<C_axis_circle *>(members.next());
        ASSERT_NE(read, nullptr) << w.what;
        EXPECT_EQ(read->getAxisValue(), w.axisAngle) << w.what;

        // Reading alone is not enough: the kept values also have to be drawn without leaving the
        // screen.
        expectDrawnWithinScreen(*read, w.what);
    }
    EXPECT_EQ(members.next(), nullptr);
}

} // namespace
