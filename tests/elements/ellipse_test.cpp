/*
 * Checks CELLIPSE from construction to drawing files by building ellipses from known numbers and
 * comparing geometry, bytes or recorded display calls with expected values. Records take one path:
 * an ellipse is written in a chosen output mode, and the resulting text is compared with bytes
 * assembled by hand or with literal text. The tests steer that path through shared state, namely
 * the settings, the curve export state and the translator state, so these must be set before the
 * write they are meant to affect. A sweep keeps its stored start and signed span until normalize()
 * is called, and several tests check that writing or drawing leaves it alone. The last test sends
 * ellipses through a save, a load and a second save.
 */
#include "elements/ellipse.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/arc.h"
#include "elements/element_record_test.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/driving_dimension_double.h"
#include "support/element_records.h"
#include "support/error_trap.h"
#include "support/golden_bytes.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;


// The binary record of an ellipse with the sample attributes, no relations, tag or name; the
// drawing-file modes up to 4 write the attached element's id.
Bytes ellipseRecordBytes(const C_ellipse_geometry &g, uint8_t flags, bool attachedId = true)
{
    // The parts are joined in file order, so moving one shifts everything after it. The type byte
    // 0x0D is 13, the value type() returns for an ellipse. Without the attached id the field is
    // left out altogether, not written as zero, which makes the record four bytes shorter.
    return join({
        {0xCC, 0xCC, 0xCC, 0xCC, 0x0D}, // marker, type
        int32(1),                       // id
        attachedId ? int32(0) : Bytes{},
        {0x00, 0x00},                   // relation end
        {0x00, 0x00},                   // tag
        {flags},
        {0x00, 0x00},                   // name
        {4, 2, 7, 12},                  // colour, line type, pen, layer
        float64(0.5),                   // element scale
        float64(g.cp.x), float64(g.cp.y), float64(g.a), float64(g.b), float64(g.ang),
        float64(g.start), float64(g.span),
    });
}

// Compares the seven stored numbers one by one with an absolute tolerance of 1e-12. Angles are
// taken as plain numbers: a start of 0 and one of 2 * pi count as different, and so do a span of
// 8.0 and a full turn. That strictness lets the tests tell a stored sweep from a normalised one.
void expectGeometry(const C_ellipse_geometry &g, const C_ellipse_geometry &expected,
                    const std::string &what)
{
    EXPECT_NEAR(g.cp.x, expected.cp.x, 1e-12) << what;
    EXPECT_NEAR(g.cp.y, expected.cp.y, 1e-12) << what;
    EXPECT_NEAR(g.a, expected.a, 1e-12) << what;
    EXPECT_NEAR(g.b, expected.b, 1e-12) << what;
    EXPECT_NEAR(g.ang, expected.ang, 1e-12) << what;
    EXPECT_NEAR(g.start, expected.start, 1e-12) << what;
    EXPECT_NEAR(g.span, expected.span, 1e-12) << what;
}

// Adds to the record fixture a way to look at the ellipse's own translator lines, apart from the
// header lines that come before them.
class EllipseTest : public ElementRecordTest
{
protected:
    EllipseTest() : ElementRecordTest("ellipse.rec") {}

    // The translator record after the lines the attribute class writes.
    std::string translatorPayload(CELLIPSE &ellipse, T_output_mode outputMode)
    {
        // The header text is not spelled out here. The whole record is written first, then the
        // header alone, and what remains of the record after the header's length is the ellipse's
        // part.
        const std::string record = written(ellipse, outputMode);
        // Both writes have to start from the same translator state. Anything left over from the
        // first could change the second header, which would then no longer be a prefix of the
        // record.
        resetTranslatorState();
        settings().setOutputMode(outputMode);
        {
            C_save_ids_scope ids;
            int status = -1;
            // The stream lives in its own block so that it is destroyed, and the file complete,
            // before fileText() reads it.
            C_outstream out(path().c_str(), status);
            ellipse.storeHeader(out, CELLIPSE::typeCode);
        }
        const std::string header = fileText(path());
        // A mismatch is reported but does not stop the helper, because a fatal assertion needs a
        // function returning void. The cut below goes by length alone, so after a failure here the
        // returned text means nothing.
        EXPECT_EQ(record.substr(0, header.size()), header);
        return record.substr(header.size());
    }
};

// ---- construction ----

TEST_F(EllipseTest, ConstructorsSetTheGeometryOfTheirArguments)
{
    // A scale other than 1 is needed to see whether a constructor uses it. In the first case below
    // the lengths 8 and 4 become the half axes 4 and 2, while the cases given by points keep their
    // coordinates.
    settings().getCurrentAttributes()->scale = 2.0;
    const C_point o(0, 0);
    // The end points lie at parameters 0 and pi / 2, and the through point decides which way round
    // the arc goes. Here it is (2 cos(pi / 4), sin(pi / 4)), about (1.414, 0.707), between the two
    // on the short side.
    C_ellipse_arc_record shortWay{{0, 0}, 0, 2, 1, {2, 0}, C_point(std::sqrt(2.0), std::sqrt(0.5)), {0, 1}};
    C_ellipse_arc_record longWay = shortWay;
    // The point at parameter pi forces the long way. The expected sweep is still
    // counter-clockwise: it begins at the end point, pi / 2, and runs 3 * pi / 2 back to the start
    // point at 2 * pi.
    longWay.throughPoint = {-2, 0};
    const CARC arc(C_arc_geometry({1, 1}, 3, 0.5, -1));
    struct Case
    {
        const char *what;
        CELLIPSE ellipse;
        C_ellipse_geometry expected;
    };
    // With three points the second one gives just the direction of the a axis, and the half axes
    // are the third point's coordinates in that frame. For (1, 1) and (0, 2) the direction is pi /
    // 4 and both coordinates are sqrt(2). For (1, 0) and (3, 0) a is 3, not 1, and b is 0. The
    // expected span of 8.0 exceeds a turn and is what these constructors store for a whole
    // ellipse.
    const Case cases[] = {
        {"centre and axis point, by the scale", CELLIPSE(C_point(1, 1), C_point(1, 5), 8, 4),
         C_ellipse_geometry({1, 1}, 4, 2, pi / 2, 0, 8.0)},
        {"three points", CELLIPSE(o, C_point(1, 1), C_point(0, 2)),
         C_ellipse_geometry(o, std::sqrt(2.0), std::sqrt(2.0), pi / 4, 0, 8.0)},
        {"corner on the axis line", CELLIPSE(o, C_point(1, 0), C_point(3, 0)),
         C_ellipse_geometry(o, 3, 0, 0, 0, 8.0)},
        {"through point on the short side", CELLIPSE(shortWay), C_ellipse_geometry(o, 2, 1, 0, 0, pi / 2)},
        {"through point on the long side", CELLIPSE(longWay),
         C_ellipse_geometry(o, 2, 1, 0, pi / 2, 3 * pi / 2)},
        {"from an arc", CELLIPSE(arc), C_ellipse_geometry({1, 1}, 3, 3, 0, 0.5, -1)},
    };
    for (const Case &c : cases)
        expectGeometry(c.ellipse.getGeometry(), c.expected, c.what);
    // Index 5 is the case built from the arc, so a case inserted before it must move this index
    // too.
    EXPECT_EQ(cases[5].ellipse.getPen(), arc.getPen());

    // The points give a new sweep while centre, axes and angle stay. (0, -1) lies at parameter 3 *
    // pi / 2 and (2, 0) at 0, so the counter-clockwise way between them passes the zero angle and
    // measures pi / 2.
    CELLIPSE byPoints(C_ellipse_geometry(o, 2, 1, 0, 0, 8.0));
    byPoints.setArcByPoints(C_point(0, -1), C_point(2, 0));
    expectGeometry(byPoints.getGeometry(), C_ellipse_geometry(o, 2, 1, 0, 3 * pi / 2, pi / 2), "by points");
}

TEST_F(EllipseTest, NormalisationGivesACounterClockwiseSweepOfAtMostATurn)
{
    struct Case
    {
        double start, span;
        double normalStart, normalSpan;
    };
    // A negative span is turned round by moving the start to the other end: 5 and -1 become 4 and
    // 1. A sweep of more than a turn is cut to 2 * pi and keeps its start, as with 5 and -7. A
    // negative start is raised by a turn, but a start of exactly 2 * pi is left there and not
    // brought to 0.
    const Case cases[] = {
        {5.0, -1.0, 4.0, 1.0},
        {5.0, -7.0, 5.0, 2 * pi},
        {0.0, 8.0, 0.0, 2 * pi},
        {-1.0, 1.0, 2 * pi - 1.0, 1.0},
        {2 * pi, 1.0, 2 * pi, 1.0},
    };
    for (const Case &c : cases) {
        CELLIPSE e(C_ellipse_geometry({0, 0}, 2, 1, 0, c.start, c.span));
        e.normalize();
        EXPECT_NEAR(e.getGeometry().start, c.normalStart, 1e-12) << c.start << ' ' << c.span;
        // The span is compared exactly, unlike the start, because a whole ellipse has to end up
        // with the very double 2 * pi and not one close to it.
        EXPECT_EQ(e.getGeometry().span, c.normalSpan) << c.start << ' ' << c.span;
    }
}

TEST_F(EllipseTest, NewEllipsesTakeTheCurrentAttributesAndTheAutomaticLayer)
{
    C_defaults &s = settings();
    *s.getCurrentAttributes() = C_attributes{5, 3, 20, 9, 1.0};
    // The current attributes hold line type 3 and layer 9. The constructor takes over the layer
    // but stores line type 0 in place of 3.
    CELLIPSE made(C_ellipse_geometry({0, 0}, 2, 1, 0, 0, 8.0));
    EXPECT_EQ(made.getLineType(), 0) << "no break lines along ellipses";
    EXPECT_EQ(made.getLayer(), 9);

    s.getCurrentAttributes()->lineType = 1;
    // The table cell is addressed by line type 1 and colour 5 and holds layer 40. Colour 5 is
    // still current from the start of the test, so an ellipse made with the current attributes
    // hits this cell.
    s.getAutoLayerTable().setEntry(1, 5, 40);
    s.setAutoLayerOn(1);
    s.setAutoLayerByPen(0);
    EXPECT_EQ(CELLIPSE(C_ellipse_geometry({0, 0}, 2, 1, 0, 0, 8.0)).getLayer(), 40);
    // With line type 1 but colour 3 this ellipse meets a cell that was not filled and stays on its
    // own layer 17. Changing the colour to 5 is not enough by itself; applyAutoLayer() looks the
    // cell up again and gives 40.
    CELLIPSE given(C_attributes{3, 1, 2, 17, 1.0}, C_ellipse_geometry({0, 0}, 2, 1, 0, 0, 8.0));
    EXPECT_EQ(given.getLayer(), 17) << "an empty cell keeps the layer";
    given.setColor(5);
    given.applyAutoLayer();
    EXPECT_EQ(given.getLayer(), 40);
    // With the automatic layer switched off, the layer comes from the current attributes, which
    // still say 9.
    s.setAutoLayerOn(0);
    given.setLayerToWriteLayer();
    EXPECT_EQ(given.getLayer(), 9);
}

// ---- records ----

TEST_F(EllipseTest, WritesTheBinaryRecordAsStoredInTheDrawingFileModes)
{
    // Both geometries would be altered by normalize(): the first has a span above a turn, the
    // second a negative one. Finding 8.0 and -1.0 in the records shows that these modes write the
    // numbers as stored.
    const C_ellipse_geometry full = C_ellipse_geometry({1.5, -2}, 3, 1, 0.25, 0, 8.0);
    const C_ellipse_geometry reversed = C_ellipse_geometry({0, 0}, 2, 1, 0, 5.0, -1.0);
    CELLIPSE fullEllipse(sampleAttributes, full);
    CELLIPSE reversedArc(sampleAttributes, reversed);
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges, T_output_mode::browser,
          T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
        const std::string fullRecord = written(fullEllipse, mode);
        // The expected record depends on the mode in one place: the attached id is there just when
        // isDrawingFormOutputMode() says so. The flags are taken from the ellipse itself, so this
        // test does not fix their value.
        EXPECT_EQ(Bytes(fullRecord.begin(), fullRecord.end()),
                  ellipseRecordBytes(full, fullEllipse.getFlags(), isDrawingFormOutputMode(mode)))
            << mode;
        const std::string arcRecord = written(reversedArc, mode);
        EXPECT_EQ(
            Bytes(arcRecord.begin(), arcRecord.end()),
            ellipseRecordBytes(reversed, reversedArc.getFlags(), isDrawingFormOutputMode(mode)))
            << mode;
    }
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_TRUE(written(fullEllipse, mode).empty()) << "outside a 3D group, mode " << mode;

    // No size or no sweep: nothing at all, in every mode and inside a 3D group too.
    CELLIPSE noSize(C_ellipse_geometry({1, 1}, 0, 0, 0, 0, 8.0));
    // This ellipse has a size but a span of 0, so the two elements cover the two reasons for
    // writing nothing separately.
    CELLIPSE noSweep(C_ellipse_geometry({1, 1}, 2, 1, 0, 1, 0));
    for (bool inGroup : {false, true}) {
        curveExportState().insideGroup = inGroup;
        for (const T_output_mode mode : modesOneToEleven) {
            EXPECT_TRUE(written(noSize, mode).empty()) << mode;
            EXPECT_TRUE(written(noSweep, mode).empty()) << mode;
        }
    }
}

TEST_F(EllipseTest, ReadsItsRecordBackAndRefusesDamagedOnes)
{
    // The numbers are chosen to show any tidying on the way in: a very flat ellipse and a
    // clockwise span must come back unchanged.
    const C_ellipse_geometry g = C_ellipse_geometry({-3, 4}, 5.5, 1e-3, 2.5, 1.0, -0.5);
    bool ok = false;
    std::unique_ptr<CELLIPSE> read = readBack<CELLIPSE>(ellipseRecordBytes(g, 0x0b), ok);
    ASSERT_TRUE(ok);
    expectGeometry(read->getGeometry(), g, "read");
    EXPECT_EQ(read->getPen(), 7);
    EXPECT_EQ(read->getLayer(), 12);
    EXPECT_FALSE(read->isInvalid());

    Bytes cut = ellipseRecordBytes(g, 0x0b);
    // Three bytes less leaves the span, the last of the doubles, with five of its eight bytes. The
    // fields before it are complete, so the reader has to notice the failure at the very end.
    cut.resize(cut.size() - 3);
    readBack<CELLIPSE>(cut, ok);
    EXPECT_FALSE(ok);

    struct Case
    {
        const char *what;
        C_ellipse_geometry g;
        bool invalid;
    };
    // The check is not simply a test for finite numbers. An infinite axis passes, whereas an
    // infinite start is refused. One axis of 0 leaves a flat ellipse that is valid; it takes both
    // at 0, or a span of 0, to make it invalid.
    const Case cases[] = {
        {"infinite axis", C_ellipse_geometry({0, 0}, INFINITY, 1, 0, 0, 1), false},
        {"NaN centre", C_ellipse_geometry({NAN, 0}, 2, 1, 0, 0, 1), true},
        {"negative NaN axis", C_ellipse_geometry({0, 0}, 2, -NAN, 0, 0, 1), true},
        {"infinite start", C_ellipse_geometry({0, 0}, 2, 1, 0, INFINITY, 1), true},
        {"NaN span", C_ellipse_geometry({0, 0}, 2, 1, 0, 0, NAN), true},
        {"no sweep", C_ellipse_geometry({0, 0}, 2, 1, 0, 1, 0), true},
        {"no size", C_ellipse_geometry({0, 0}, 0, 0, 0, 0, 8.0), true},
        {"one axis 0", C_ellipse_geometry({0, 0}, 2, 0, 0, 0, 8.0), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CELLIPSE(c.g).isInvalid(), c.invalid) << c.what;
}

TEST_F(EllipseTest, TranslatorRecordWritesTheGeometryAndTheEndPoints)
{
    // The last line of the record is the width of the pen, so the pen is fixed here and its width
    // is looked up again for each mode.
    settings().getCurrentAttributes()->pen = 2;
    CELLIPSE full(C_ellipse_geometry({1, 2}, 3, 1, 0.5, 0, 8.0));
    CELLIPSE reversed(C_ellipse_geometry({0, 0}, 2, 1, 0, pi / 2, -pi / 2));
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        const std::string width = ringSprintf("#%.2f\n", settings().getPenWidth(2));
        // Nine characters are the line break, the word with its @ sign and the blank after it.
        EXPECT_EQ(written(full, mode).substr(0, 9), "\n@ellips ") << mode;
        // The first five lines are centre, a, b and angle, followed by the sign of the span. A
        // whole ellipse is marked cir and has no end points. The reversed quarter is marked arc
        // and adds them: it starts at P(pi / 2) = (0, 1) and ends at P(0) = (2, 0), with a minus
        // sign because it runs clockwise.
        EXPECT_EQ(translatorPayload(full, mode),
                  "#1.000000\n#2.000000\n#3.000000\n#1.000000\n#0.500000\n#+\n#cir\n#0\n#0\n" +
                      width)
            << mode;
        // The end point is P(start + span) with the span as stored.
        EXPECT_EQ(translatorPayload(reversed, mode),
                  "#0.000000\n#0.000000\n#2.000000\n#1.000000\n#0.000000\n#-\n#arc\n"
                  "#0.000000\n#1.000000\n#2.000000\n#0.000000\n#0\n#0\n" + width)
            << mode;
    }
    EXPECT_EQ(reversed.getGeometry().span, -pi / 2) << "not normalised";
}

TEST_F(EllipseTest, CurveExportInsideTheThreeDGroup)
{
    curveExportState().insideGroup = true;
    // The origin affects just one of the two exports. The padded records subtract it from the
    // points, while the text lines for curves show the centre still at (2, 3).
    settings().setOriginPoint(C_point(1, 1));
    const C_ellipse_geometry fullGeometry = C_ellipse_geometry({2, 3}, 2, 1, pi / 2, 0, 8.0);
    CELLIPSE full(fullGeometry);
    CELLIPSE quarter(C_ellipse_geometry({2, 3}, 2, 1, 0, 0, pi / 2));

    // The writer returns text and the expected values are bytes, so the result is converted before
    // the two are compared. The second number of each padded record counts the doubles that
    // follow: 6 for the whole ellipse, 10 for the arc with its two end points.
    const auto bytesOf = [&](CELLIPSE &e, T_output_mode mode) {
        const std::string text = written(e, mode);
        return Bytes(text.begin(), text.end());
    };
    // Normalising makes the span of 8.0 exactly a turn: the full-ellipse record.
    EXPECT_EQ(bytesOf(full, T_output_mode::padded),
              join({int32(15), int32(6), float64(1), float64(2), float64(2), float64(1),
                    float64(std::cos(pi / 2)), float64(1)}));
    // Start (4, 3), end (2, 4) and centre less the origin, rounded; cosine and sine as they are.
    EXPECT_EQ(bytesOf(quarter, T_output_mode::padded),
              join({int32(16), int32(10), float64(3), float64(2), float64(1.000000), float64(3),
                    float64(1), float64(2), float64(2), float64(1), float64(1), float64(0)}));

    // The fields are centre, start and end of the sweep in degrees, the half axes and the axis
    // angle in degrees. The stored span of 8.0 appears as 360 because the sweep is normalised for
    // the export.
    EXPECT_EQ(written(full, T_output_mode::curves),
              "e 2.0000000000 3.0000000000 0.0000000000 360.0000000000 "
              "2.0000000000 1.0000000000 90.0000000000\n");
    EXPECT_EQ(written(quarter, T_output_mode::curves),
              "e 2.0000000000 3.0000000000 0.0000000000 90.0000000000 "
              "2.0000000000 1.0000000000 0.0000000000\n");

    // Scaled on store: the written geometry is scaled, the element is not.
    settings().setScaleOnStore(1);
    // A factor of 2 turns the centre (2, 3) into (4, 6) and the axes 2 and 1 into 4 and 2. The
    // angles stay as they were.
    settings().setScale(2.0);
    EXPECT_EQ(written(quarter, T_output_mode::curves),
              "e 4.0000000000 6.0000000000 0.0000000000 90.0000000000 "
              "4.0000000000 2.0000000000 0.0000000000\n");
    // The span must still be 8.0 here: the exports above normalised it for writing, and that must
    // not reach the element.
    expectGeometry(full.getGeometry(), fullGeometry, "unchanged");
}

TEST_F(EllipseTest, ReadsTheOldestFormat)
{
    C_legacy_record header;
    header.sta = 2;
    header.col = 5;
    header.eb = 8;
    // This angle is in degrees and counts the other way round. 30 becomes -pi / 6, which is
    // brought into the positive range as 2 * pi - pi / 6.
    header.d.arc = 30.0;
    struct Case
    {
        double a, b;
        int answer;
    };
    // With both axes 0 the answer is 1, yet the geometry has been filled in all the same, so the
    // checks below hold for both cases.
    for (const Case &c : {Case{4, 2, 0}, Case{0, 0, 1}}) {
        // The stream holds four doubles, the centre and the two axes. Angle, pen and layer come
        // from the header passed alongside, and the sweep is set to a full turn.
        const Bytes bytes = join({float64(1), float64(2), float64(c.a), float64(c.b)});
        // The file stream is a temporary that is destroyed at the end of this statement. This
        // closes the file before the input stream opens it.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        CELLIPSE ellipse;
        EXPECT_EQ(ellipse.readLegacyRecord(in, header), c.answer);
        expectGeometry(ellipse.getGeometry(),
                       C_ellipse_geometry({1, 2}, c.a, c.b, 2 * pi - pi / 6, 0, 2 * pi), "legacy");
        EXPECT_EQ(ellipse.getPen(), 3);
        EXPECT_EQ(ellipse.getLayer(), 8);
    }
    // A record cut short is refused.
    const Bytes bytes = join({float64(1), float64(2), float64(3)});
    std::ofstream(path(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    int status = -1;
    C_instream in(path().c_str(), status);
    CELLIPSE ellipse;
    EXPECT_EQ(ellipse.readLegacyRecord(in, header), 1);
}

// ---- copies, dump, relations ----

TEST_F(EllipseTest, CopyTestKnowsTheSameEllipseWithItsAxesExchanged)
{
    CELLIPSE e(C_ellipse_geometry({1, 2}, 3, 1, 0.25, 0.5, 1.0));
    struct Case
    {
        const char *what;
        C_ellipse_geometry other;
        bool copy;
    };
    // The start and span have to agree as numbers. A start of 1.5 with a span of -1 covers the
    // same points as 0.5 with 1, but it does not count as a copy.
    const Case cases[] = {
        {"same", C_ellipse_geometry({1, 2}, 3, 1, 0.25, 0.5, 1.0), true},
        {"axes exchanged, turned", C_ellipse_geometry({1, 2}, 1, 3, 0.25 + pi / 2, 0.5, 1.0), true},
        {"axes exchanged, turned back", C_ellipse_geometry({1, 2}, 1, 3, 0.25 - pi / 2, 0.5, 1.0), true},
        {"axes exchanged, not turned", C_ellipse_geometry({1, 2}, 1, 3, 0.25, 0.5, 1.0), false},
        {"sweep written otherwise", C_ellipse_geometry({1, 2}, 3, 1, 0.25, 1.5, -1.0), false},
        {"other centre", C_ellipse_geometry({1, 3}, 3, 1, 0.25, 0.5, 1.0), false},
    };
    for (const Case &c : cases) {
        CELLIPSE other(c.other);
        EXPECT_EQ(e.isaCopyOf(&other), c.copy) << c.what;
    }
    // Equal geometry is not enough: a different line type is sufficient to make the answer no.
    CELLIPSE dashed(C_ellipse_geometry({1, 2}, 3, 1, 0.25, 0.5, 1.0));
    dashed.assignLineType(1);
    EXPECT_FALSE(e.isaCopyOf(&dashed));
    CARC arc(C_arc_geometry({1, 2}, 3, 0.5, 1.0));
    EXPECT_FALSE(e.isaCopyOf(&arc));

    // copy() returns an element that the caller has to delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<C_geometric> copied(e.copy());
    EXPECT_EQ(copied->type(), 13);
    EXPECT_TRUE(e.isaCopyOf(copied.get()));
}

TEST_F(EllipseTest, DebugDumpAndTheMissingTangentOperation)
{
    CELLIPSE e(C_ellipse_geometry({1, 2}, 3, 1, 0.5, 0, 2));
    e.setLayer(7);
    ::testing::internal::CaptureStdout();
    e.print();
    // The dump contains the element's address, which differs from run to run. The expected text
    // therefore formats it in the same way, as upper-case hexadecimal digits without a prefix.
    std::ostringstream address;
    address << std::hex << std::uppercase << reinterpret_cast<uintptr_t>(&e);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nI am a CELLIPSE ( ADDR=" + address.str() +
                  ")\ncp = (1,2)\na = 3 , b = 1\nang = 0.5 , start = 0 , span 2\nEbene = 7\n");

    // The trap has to be in place before the call, which ends in the base class and raises
    // internal error 32 there instead of returning a tangent.
    ErrorTrap trap;
    CARC other(C_point(0, 0), 1.0);
    EXPECT_INTERNAL_ERROR(e.tangente(&other), "C_geometric::tangente", 32);
}

TEST_F(EllipseTest, VariableDimensionMovesOrTransformsTheEllipse)
{
    C_fake_driving_dimension dimension;
    dimension.transformation.setTranslation(C_point(2, 0));
    EXPECT_TRUE(CELLIPSE().relationChanged(-26, &dimension, nullptr));
    EXPECT_TRUE(CELLIPSE().relationChanged(-21, &dimension, nullptr));
    // The answer for code -21 depends on this mark of the dimension: the same call that was
    // accepted above is now declined.
    dimension.changed = 0;
    EXPECT_FALSE(CELLIPSE().relationChanged(-21, &dimension, nullptr));
    EXPECT_FALSE(CELLIPSE().relationChanged(-24, &dimension, nullptr));

    struct Case
    {
        const char *what;
        int kind;
        int fixPoint;
        int side;
        C_point centre;
        double a;
    };
    // The transformation moves by (2, 0), taking the centre from (1, 1) to (3, 1). With fix point
    // 4 the side counts as well: at -1 the ellipse follows the inverse and ends at (-1, 1). Kinds
    // 1 and 2 agree here because a shift leaves the axes alone.
    const Case cases[] = {
        {"any kind moves the centre", 2, 0, 1, {3, 1}, 2},
        {"both ends, far side", 2, 4, -1, {-1, 1}, 2},
        {"linear transforms", 1, 0, 1, {3, 1}, 2},
        {"linear, both ends, far side: inverse", 1, 4, -1, {-1, 1}, 2},
    };
    for (const Case &c : cases) {
        dimension.kind = c.kind;
        dimension.fixPoint = c.fixPoint;
        dimension.side = [&](const C_point &) { return c.side; };
        CELLIPSE e(C_ellipse_geometry({1, 1}, 2, 1, 0, 0, 8.0));
        EXPECT_TRUE(e.updateFromPartner(-21, &dimension, nullptr)) << c.what;
        EXPECT_EQ(e.getGeometry().cp, c.centre) << c.what;
        EXPECT_NEAR(e.getGeometry().a, c.a, 1e-12) << c.what;
    }
    dimension.kind = 1;
    // A scale separates moving from transforming: for kind 1 the axis a grows from 2 to 6, which a
    // mere shift of the centre could not do.
    dimension.transformation.setScale(3, 1);
    // The fix point is still 4 from the last case, so the side has to be set back to 1. At -1 the
    // inverse would apply.
    dimension.side = [](const C_point &) { return 1; };
    CELLIPSE e(C_ellipse_geometry({1, 1}, 2, 1, 0, 0, 8.0));
    e.updateFromPartner(-21, &dimension, nullptr);
    EXPECT_NEAR(e.getGeometry().a, 6, 1e-12) << "the whole ellipse is scaled";
    EXPECT_FALSE(e.updateFromPartner(-24, &dimension, nullptr));
}

// ---- drawing ----

TEST_F(EllipseTest, DrawsThePolylineOfTheCurveAndMarksCentreAndFoci)
{
    settings().setMarkPoints(1);
    // Half axes of 5 and 3 give a focal distance of sqrt(25 - 9) = 4, the offset expected for the
    // markers further down. The negative span lets the test see the drawing direction.
    const C_ellipse_geometry g = C_ellipse_geometry({1, 2}, 5, 3, pi / 6, 0.5, -2.0);
    CELLIPSE e(C_attributes{3, 0, 4, 1, 1.0}, g);
    C_recording_display display;
    display.deviceResolution = 0.01;
    e.draw(&display, 2);
    // A fatal assertion, because the code below takes the first line and counts back three from
    // the end.
    ASSERT_GT(display.lines.size(), 10u);
    EXPECT_EQ(display.lines.front(), "setColor 3 0 4 1 mode 2");
    std::vector<C_point> points;
    for (const std::string &line : display.lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        C_point p;
        // The coordinates are read just for the two words that carry points, so the colour line
        // and the markers drop out of the list.
        if ((word == "moveTo" || word == "lineTo") && in >> p.x >> p.y)
            points.push_back(p);
    }
    ASSERT_GT(points.size(), 8u);
    // Each point is moved into the ellipse's own frame and compared with the curve point at its
    // parameter. This checks that the vertices lie on the curve without fixing how many there are.
    for (const C_point &p : points)
        EXPECT_LT(g.toFrame(p).squaredDistance(C_point(5 * std::cos(g.parameterOf(p)),
                                                       3 * std::sin(g.parameterOf(p)))),
                  1e-9);
    // The polyline runs in the stored direction, from 0.5 down to 0.5 - 2 = -1.5. Had drawing
    // normalised the sweep, the two ends would be exchanged.
    EXPECT_LT(points.front().distance(g.pointAt(0.5)), 1e-6);
    EXPECT_LT(points.back().distance(g.pointAt(-1.5)), 1e-6);

    // Centre, then the focus on the negative side of the a axis, then the other.
    const size_t n = display.lines.size();
    const C_point marked[] = {g.cp, g.fromFrame({-4, 0}), g.fromFrame({4, 0})};
    for (size_t i = 0; i < 3; ++i) {
        std::istringstream in(display.lines[n - 3 + i]);
        std::string word, modeWord;
        C_point p;
        int mode = -1;
        in >> word >> p.x >> p.y >> modeWord >> mode;
        EXPECT_EQ(word, "markerCross") << i;
        EXPECT_LT(p.distance(marked[i]), 1e-8) << i;
        EXPECT_EQ(mode, 2) << i;
    }
    expectGeometry(e.getGeometry(), g, "not normalised by drawing");
    EXPECT_EQ(e.getColor(), 3);
}

// ---- drawing files ----

TEST_F(EllipseTest, DrawingOfEllipsesSurvivesSaveLoadSave)
{
    // Layer 12 is the one the sample attributes put the ellipses on; it and layer 0 are defined
    // and editable before anything is saved.
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    settings().getLayerTable().setState(12, C_layer_table::editable | C_layer_table::defined);
    // The set includes a span above a turn, a clockwise span and an ellipse with b larger than a.
    // None of these may be tidied up by saving or loading.
    const C_ellipse_geometry records[] = {
        C_ellipse_geometry({0, 0}, 5, 2, 0, 0, 8.0),
        C_ellipse_geometry({1.25, -3.5}, 2, 3, 4.0, 5.5, -2.25),
        C_ellipse_geometry({10, 10}, 0.75, 0.5, 1.0, 0.1, 1.5),
    };
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        for (const C_ellipse_geometry &g : records) {
            auto *ellipse = new CELLIPSE(sampleAttributes, g);
            ellipse->link(database->getRootGroup());
            database->getRootGroup()->growBox(ellipse);
        }
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        // Loading goes into a fresh drawing, so the members found afterwards can come from nowhere
        // but the file.
        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        C_group_iterator members(database->getRootGroup());
        for (const C_ellipse_geometry &g : records) {
            // The iterator is expected to return the ellipses in the order in which they were
            // linked, so record and member advance together.
            auto *ellipse = dynamic_cast<CELLIPSE *>(members.next());
            ASSERT_NE(ellipse, nullptr) << mode;
            const C_ellipse_geometry &read = ellipse->getGeometry();
            EXPECT_EQ(read.cp, g.cp);
            // Exact comparison is right here, as the doubles pass through the file in binary and
            // are not rounded.
            for (const auto &[r, w] : {std::pair{read.a, g.a}, {read.b, g.b}, {read.ang, g.ang},
                                       {read.start, g.start}, {read.span, g.span}})
                EXPECT_EQ(r, w) << mode;
            EXPECT_EQ(ellipse->getPen(), 7);
        }
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        // Two saves carry different dates, so these are removed from both texts before the rest is
        // compared byte for byte.
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

} // namespace
