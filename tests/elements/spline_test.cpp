/*
 * Tests C_spline as an element of a drawing: how its entries are built and interpolated, what its
 * binary and translator records hold, what it draws, and how queries and transforms treat it. A
 * spline is one list of entries, each control point followed by the start and end tangent of the
 * segment to the next, so n segments need 3n + 1 entries. Records are compared with bytes
 * assembled here, and drawing is checked by parsing the text lines of a recording display.
 * Settings, translator state and curve export state are shared, so tests set what they need before
 * they write or draw.
 */
#include "elements/spline.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/element_classes.h"
#include "elements/element_record_test.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "spline_samples.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using std::numbers::pi;

namespace {

std::vector<C_point> entriesOf(const C_spline &spline)
{
    // The entries are copied out, so a list taken before a change can be compared with the spline
    // after it.
    std::vector<C_point> entries;
    for (int k = 0; k < spline.getCurve().points.count(); ++k)
        entries.push_back(spline.getCurve().points[k]);
    return entries;
}

void expectPoint(const C_point &p, const C_point &expected, const std::string &what,
                 double tolerance = 1e-12)
{
    EXPECT_NEAR(p.x, expected.x, tolerance) << what;
    EXPECT_NEAR(p.y, expected.y, tolerance) << what;
}

// The points a recording display was given by moveTo and lineTo, in order.
std::vector<C_point> drawnPoints(const C_recording_display &display)
{
    std::vector<C_point> points;
    for (const std::string &line : display.lines) {
        std::istringstream in(line);
        std::string word;
        C_point p;
        // The coordinates are read inside the condition, so a line with another word, or without
        // two numbers, adds no point.
        if (in >> word && (word == "moveTo" || word == "lineTo") && in >> p.x >> p.y)
            points.push_back(p);
    }
    return points;
}

int countWord(const C_recording_display &display, const std::string &word)
{
    int count = 0;
    // rfind with position 0 looks only at the start of the line, and the added space keeps a word
    // from matching a longer one that begins with it. Each comparison adds 0 or 1.
    for (const std::string &line : display.lines)
        count += line.rfind(word + " ", 0) == 0;
    return count;
}

class SplineTest : public ElementRecordTest
{
protected:
    SplineTest() : ElementRecordTest("spline.rec") {}
};

// The binary record of a spline with the sample attributes, no relations, tag or name; the
// drawing-file modes up to 4 write the attached element's id.
Bytes splineRecordBytes(int16_t kind, int16_t typ, const std::vector<C_point> &entries, uint8_t flags,
                   bool attachedId = true)
{
    // The fields stand in file order. attachedId puts four zero bytes after the id, so each later
    // field moves by four. The count of entries closes the fixed part, which the test with a
    // negative count relies on when it patches the last two bytes.
    Bytes bytes = join({
        {0xCC, 0xCC, 0xCC, 0xCC, 23}, // marker, type
        int32(1),                     // id
        attachedId ? int32(0) : Bytes{},
        {0x00, 0x00}, // relation end
        {0x00, 0x00}, // tag
        {flags},
        {0x00, 0x00},   // name
        {4, 2, 7, 12},  // colour, line type, pen, layer
        float64(0.5),   // element scale
        int16(kind),
        int16(typ),
        int16(static_cast<int16_t>(entries.size())),
    });
    // Control points and tangents are written alike, 16 bytes for each entry, so one segment of
    // four entries takes 64 bytes.
    for (const C_point &p : entries)
        bytes = join({bytes, float64(p.x), float64(p.y)});
    return bytes;
}

// ---- building ----

TEST_F(SplineTest, PointsAndClosingMakeTheEntryLayout)
{
    C_spline spline;
    // The first point makes a single entry and no segment. From then on each point brings three
    // entries, two zero tangents and itself; prepending does the same at the front.
    spline.appendPoint({1, 2});
    EXPECT_EQ(entriesOf(spline), (std::vector<C_point>{{1, 2}}));
    spline.appendPoint({3, 4});
    EXPECT_EQ(entriesOf(spline), (std::vector<C_point>{{1, 2}, {0, 0}, {0, 0}, {3, 4}}));
    EXPECT_EQ(spline.segmentCount(), 1);
    spline.prependPoint({-1, 0});
    EXPECT_EQ(entriesOf(spline),
              (std::vector<C_point>{{-1, 0}, {0, 0}, {0, 0}, {1, 2}, {0, 0}, {0, 0}, {3, 4}}));

    // Closing adds a segment from the last point back to the first, so 2 segments with 7 entries
    // become 3 with 10, and the first point is stored a second time as the last entry.
    spline.close();
    EXPECT_TRUE(spline.isClosed());
    EXPECT_EQ(spline.getCurve().typ, 2);
    EXPECT_EQ(spline.segmentCount(), 3);
    EXPECT_EQ(spline.segmentEnd(2), C_point(-1, 0));
    const std::vector<C_point> closed = entriesOf(spline);
    spline.close();
    EXPECT_EQ(entriesOf(spline), closed) << "closing twice changes nothing";
}

TEST_F(SplineTest, ThreePointsWithoutInterpolationAreChordsAndInterpolationTurnsTheJoint)
{
    auto spline = splineThrough({{0, 0}, {4, 0}, {4, 3}}, false, false);
    // Zero tangents: each segment runs straight along its chord.
    expectPoint(spline->pointAt(0.5, 0), {2, 0}, "middle of the first chord");
    expectPoint(spline->pointAt(0.5, 1), {4, 1.5}, "middle of the second chord");

    // The outer tangents get values that interpolation would not produce, so that leaving them
    // alone can be seen.
    spline->segmentStartTangent(0) = {1, 1};
    spline->segmentEndTangent(1) = {-2, 5};
    ASSERT_TRUE(spline->interpolation());
    // The joint's direction is P2 - P0 = (4, 3), unit (0.8, 0.6); each side half its chord.
    expectPoint(spline->segmentEndTangent(0), {1.6, 1.2}, "end of segment 0");
    expectPoint(spline->segmentStartTangent(1), {1.2, 0.9}, "start of segment 1");
    EXPECT_EQ(spline->segmentStartTangent(0), C_point(1, 1)) << "open ends stay";
    EXPECT_EQ(spline->segmentEndTangent(1), C_point(-2, 5));
    expectPoint(spline->derivativeAt(1.0, 0), {1.6, 1.2}, "P'(1) is the end tangent");
}

TEST_F(SplineTest, ClosedInterpolationTreatsTheStartAsAJoint)
{
    auto square = splineThrough({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    // At P0 = P4 the direction is P1 - P3 = (2, -2).
    const double h = std::sqrt(0.5);
    expectPoint(square->segmentStartTangent(0), {h, -h}, "start");
    expectPoint(square->segmentEndTangent(3), {h, -h}, "end");

    // Two distinct points only: the joints turn across the chord instead of dividing by 0.
    auto oval = splineThrough({{0, 0}, {4, 0}}, true);
    ASSERT_EQ(oval->segmentCount(), 2);
    expectPoint(oval->segmentEndTangent(0), {0, 2}, "at the far point");
    expectPoint(oval->segmentStartTangent(0), {0, -2}, "at the start");
    EXPECT_FALSE(oval->isInvalid());

    // A closed spline that does not end where it starts is refused and left alone.
    auto broken = splineThrough({{0, 0}, {2, 0}, {2, 2}}, true, false);
    // Overwriting the last entry moves the closing point away from P0 while the spline is still
    // marked closed. The zero start tangent checked below shows that the refusal came before a
    // tangent there was written.
    broken->segmentEnd(2) = {5, 5};
    EXPECT_FALSE(broken->interpolation());
    EXPECT_EQ(broken->segmentStartTangent(0), C_point(0, 0));
    EXPECT_TRUE(broken->isInvalid());
}

// ---- records ----

TEST_F(SplineTest, WritesTheBinaryRecordInTheDrawingFileModesAndNothingForCurveExports)
{
    C_spline_curve record;
    // The kind is set to 5 so that the record has to carry it; a default could hide a field that
    // is not written.
    record.kind = 5;
    record.typ = 0;
    const std::vector<C_point> entries = {{0, 0},   {1, 0}, {1, 1}, {3, 4},
                                          {0.5, -2}, {2, 2}, {3, 0}};
    for (const C_point &p : entries)
        record.points.append(p);
    C_spline spline(record);
    spline.setAttributes(sampleAttributes);
    // The record is the same in these modes except for the attached element's id, whose presence
    // follows isDrawingFormOutputMode().
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges, T_output_mode::browser,
          T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
        const std::string bytes = written(spline, mode);
        EXPECT_EQ(
            Bytes(bytes.begin(), bytes.end()),
            splineRecordBytes(5, 0, entries, spline.getFlags(), isDrawingFormOutputMode(mode)))
            << mode;
    }
    // The curve exports get nothing from the spline itself, whether or not a group is being
    // written around it.
    for (bool inGroup : {false, true}) {
        curveExportState().insideGroup = inGroup;
        for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
            EXPECT_TRUE(written(spline, mode).empty()) << mode;
    }
}

TEST_F(SplineTest, ReadsItsRecordBackAndDropsPointsThatMakeNoSpline)
{
    const std::vector<C_point> entries = {{0, 0}, {1, 0}, {1, 1}, {3, 4}};
    bool ok = false;
    std::unique_ptr<C_spline> read = readBack<C_spline>(splineRecordBytes(5, 2, entries, 0x0b), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(entriesOf(*read), entries);
    EXPECT_EQ(read->getCurve().kind, 5);
    EXPECT_EQ(read->getCurve().typ, 2);
    EXPECT_EQ(read->getPen(), 7);
    EXPECT_EQ(read->getLayer(), 12);
    double a = 0, b = 0;
    read->getParameterRange(a, b);
    // The parameter range is not part of the record, so a spline read from a file has it unset,
    // with -1 at both ends.
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(b, -1.0);
    EXPECT_TRUE(read->isInvalid()) << "closed, but P1 is not P0";

    Bytes cut = splineRecordBytes(0, 0, entries, 0x0b);
    // Three bytes less cut into the last coordinate, so the count promises more than the file
    // holds.
    cut.resize(cut.size() - 3);
    readBack<C_spline>(cut, ok);
    EXPECT_FALSE(ok) << "a record cut short is damage";

    struct Case
    {
        const char *what;
        int16_t typ;
        std::vector<C_point> entries;
        bool invalid;
    };
    // Reading succeeds for each of these rows, because the bytes are complete; only isInvalid()
    // tells the splines apart. A control point equal to the one before it is refused, yet the loop
    // through two points passes: its equal points are the start and the end, with (4, 0) between
    // them.
    const Case cases[] = {
        {"one segment", 0, entries, false},
        {"no points", 0, {}, true},
        {"a point alone", 0, {{1, 1}}, true},
        {"not 3n + 1 entries", 0, {{0, 0}, {1, 0}, {1, 1}, {3, 4}, {5, 5}}, true},
        {"NaN tangent", 0, {{0, 0}, {NAN, 0}, {1, 1}, {3, 4}}, true},
        {"infinite point", 0, {{0, 0}, {1, 0}, {1, 1}, {INFINITY, 4}}, true},
        {"repeated control point", 0, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true},
        {"closed through two points", 2,
         {{0, 0}, {0, -2}, {0, 2}, {4, 0}, {0, 2}, {0, -2}, {0, 0}}, false},
    };
    for (const Case &c : cases) {
        read = readBack<C_spline>(splineRecordBytes(0, c.typ, c.entries, 0x0b), ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(read->isInvalid(), c.invalid) << c.what;
    }
    // A negative count reads no points.
    Bytes negative = splineRecordBytes(0, 0, {}, 0x0b);
    // With no entries the count is the last field. Both of its bytes set to 0xFF make -1 as a
    // signed 16-bit number.
    negative[negative.size() - 2] = 0xFF;
    negative[negative.size() - 1] = 0xFF;
    read = readBack<C_spline>(negative, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(read->isInvalid());
    // Nothing of an invalid spline reaches a file.
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dwgTranslator})
        EXPECT_TRUE(written(*read, mode).empty()) << mode;
}

TEST_F(SplineTest, TranslatorFileGetsTheGroupOfLinesOfThePolyline)
{
    settings().getLayerTable().setName(12, "Kontur");
    *settings().getCurrentAttributes() = C_attributes{0, 0, 1, 3, 1.0};
    // Tangents along the chords: both segments are straight, the polyline is the three points.
    C_spline_curve record;
    for (const C_point &p : std::vector<C_point>{{0, 0}, {3, 0}, {3, 0}, {3, 0}, {0, 4}, {0, 4},
                                                 {3, 4}})
        record.points.append(p);
    C_spline spline(record);
    spline.setAttributes(sampleAttributes);
    // The width is taken from the settings for pen 7, the pen of the sample attributes, so the
    // expected text does not depend on a fixed width table.
    const std::string width = ringSprintf("#%.2f\n", settings().getPenWidth(7));
    const auto lineRecord = [&](int number, const char *coordinates) {
        return std::string("\n@line ") + std::to_string(number) +
               "\n#layer3\n#3\n#visible\n#7 0 0 0 default\n" + coordinates + "#0\n#0\n" + width;
    };
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        // The group takes number 1 before its lines take 2 and 3, though its own record is written
        // after them, so the counter ends at 4. Each mode must number from the beginning again and
        // give the same text.
        EXPECT_EQ(written(spline, mode),
                  "\n" + lineRecord(2, "#0.000000\n#0.000000\n#3.000000\n#0.000000\n") +
                      lineRecord(3, "#3.000000\n#0.000000\n#3.000000\n#4.000000\n") +
                      "@group 1\n#Kontur\n#12\n#2\n#3\n")
            << mode;
        EXPECT_EQ(translatorState().recordCounter, 4);
    }
    // Inside a contour group the writer keeps its group number for the records that follow.
    resetTranslatorState();
    translatorState().userNumber = 9;
    // The output mode is set by hand because store() is called directly here, without the helper
    // that takes a mode.
    settings().setOutputMode(T_output_mode::dwgTranslator);
    {
        int status = -1;
        // The inner scope destroys the stream before the state is checked.
        C_outstream out(path().c_str(), status);
        spline.store(out);
    }
    EXPECT_EQ(translatorState().userNumber, 9);
}

// ---- drawing ----

TEST_F(SplineTest, DrawsThePolylineOfTheCurveSolidOrInABuiltInPattern)
{
    // The marks must be switched on before draw(), since the crosses counted below depend on this
    // setting.
    settings().setMarkPoints(1);
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    spline->setAttributes(C_attributes{3, 5, 4, 1, 1.0});
    C_recording_display display;
    display.deviceResolution = 0.001;
    spline->draw(&display, 2);
    EXPECT_EQ(display.lines.front(), "setColor 3 5 4 1 mode 2") << "a library line type: solid";
    // One moveTo means one unbroken run of chords. The patterns tried further down lift the pen
    // between dashes and so give more.
    EXPECT_EQ(countWord(display, "moveTo"), 1);
    const std::vector<C_point> points = drawnPoints(display);
    // Must be fatal, because front() and back() below need a list that is not empty.
    ASSERT_GT(points.size(), 30u);
    expectPoint(points.front(), {0, 0}, "starts at P0");
    expectPoint(points.back(), {30, 5}, "ends at P3", 1e-9);
    // Every point lies on the curve, and the chords stay within the display's tolerance.
    for (size_t k = 0; k < points.size(); ++k) {
        EXPECT_LT(spline->distance(points[k]), 1e-7) << k;
        if (k > 0) {
            // The middle of a chord is where it would stand off the curve, so this measures how
            // well the polyline follows, not just whether its corners lie on the curve.
            EXPECT_LT(spline->distance((points[k - 1] + points[k]) * 0.5), 0.01) << k;
        }
    }
    // The four control points of the open spline are marked.
    EXPECT_EQ(countWord(display, "markerCross"), 4);
    // Drawing must leave the spline's own attributes as they were.
    EXPECT_EQ(spline->getColor(), 3);

    for (int lineType : {1, 2, 61}) {
        spline->setLineType(lineType);
        C_recording_display dashed;
        dashed.deviceResolution = 0.001;
        spline->draw(&dashed, 0);
        EXPECT_GT(countWord(dashed, "moveTo"), 4) << lineType;
    }

    auto closed = splineThrough({{0, 0}, {10, 0}, {5, 8}}, true);
    C_recording_display closedDisplay;
    closed->draw(&closedDisplay, 0);
    // The loop has 3 segments and so 4 stored control points, but the first and the last coincide
    // and get one cross.
    EXPECT_EQ(countWord(closedDisplay, "markerCross"), 3) << "the closing point once";
}

TEST_F(SplineTest, StrokeNeverExceedsItsPointLimit)
{
    // The test asks for far more points than may be made: 400 segments with coordinates around
    // 1e200, against a resolution of 1e-9. The squares of such lengths, near 1e400, do not fit a
    // double, so the number of steps has to stay bounded even when a length overflows.
    C_spline_curve record;
    record.points.append({-1e200, 0});
    for (int i = 0; i < 400; ++i) {
        record.points.append({1e200, 1e200});
        record.points.append({-1e200, 1e200});
        record.points.append({i % 2 ? -1e200 : 1e200, 1e199 * i});
    }
    C_spline spline(record);
    C_recording_display display;
    display.deviceResolution = 1e-9;
    C_mplist points;
    spline.strokePoints(display, points);
    EXPECT_LE(points.count(), C_spline::maxStrokePoints);
    // The last point must still be the end of segment 399, so the limit may not be used up by the
    // first segments.
    EXPECT_EQ(points[points.count() - 1], spline.controlPoint(400)) << "every segment reached";
}

// ---- queries and changes ----

TEST_F(SplineTest, BoxLengthEndsAndControlPoints)
{
    auto spline = splineThrough({{0, 0}, {3, 4}, {3, 0}});
    // The chords are 5 and 4 long, (0, 0) to (3, 4) and (3, 4) to (3, 0).
    EXPECT_DOUBLE_EQ(spline->getLength(), 9.0) << "the polygon, whatever the tangents";

    C_box box;
    spline->getBox(box);
    // The box starts at (0, 0), which is a control point, so it adds nothing of its own. The curve
    // stays inside the hull points of its segments, which is why the samples below must lie in the
    // box.
    C_box expected(C_point(0, 0), C_point(0, 0));
    for (int i = 0; i < 2; ++i) {
        C_point hull[4];
        spline->segmentHull(i, hull);
        for (const C_point &p : hull)
            expected.extend(C_box(p, p));
    }
    EXPECT_EQ(box, expected);
    for (double t = 0; t <= 1.0; t += 0.05)
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(box.containsPointTolerant(spline->pointAt(t, i))) << i << ' ' << t;

    C_point out;
    // 0.0005 beside the start still counts as the start, so the answer is the other end.
    spline->getOppositePoint(out, C_point(0.0005, 0));
    EXPECT_EQ(out, C_point(3, 0));
    spline->getOppositePoint(out, C_point(3, 0));
    EXPECT_EQ(out, C_point(0, 0));
    // This form only says whether the point is an end of the spline: the inner control point (3,
    // 4) does not count.
    EXPECT_TRUE(spline->getOppositePoint(C_point(3, 0.0001)));
    EXPECT_FALSE(spline->getOppositePoint(C_point(3, 4)));
    spline->getDirPoint(out, C_point(0, 0));
    // The direction is taken from a point one hundredth of a segment in from the end asked for:
    // 0.01 on the first segment, 0.99 on the last.
    EXPECT_EQ(out, spline->pointAt(0.01, 0));
    spline->getDirPoint(out, C_point(3, 0));
    EXPECT_EQ(out, spline->pointAt(0.99, 1));
    spline->nearestPoint2(out, C_point(2.5, 3));
    // The answer is a control point rather than a point of the curve: (3, 4) is about 1.1 away
    // from (2.5, 3), while (3, 0) is 3.04 away.
    EXPECT_EQ(out, C_point(3, 4));
    spline->significantPoint(out);
    // (1.5, 2) is the middle of the chord from (0, 0) to (3, 4).
    EXPECT_EQ(out, C_point(1.5, 2));
}

TEST_F(SplineTest, TransformsMoveThePointsAndTurnTheTangents)
{
    auto spline = splineThrough({{0, 0}, {4, 0}, {4, 3}});
    auto original = std::make_unique<C_spline>(*spline);
    C_matrix m;
    m.setRotationTranslation(pi / 2, C_point(10, 0));
    spline->transform(m);
    for (double t : {0.0, 0.3, 0.7, 1.0})
        for (int i = 0; i < 2; ++i)
            expectPoint(spline->pointAt(t, i), m.transform(original->pointAt(t, i)), "curve image",
                        1e-12);
    EXPECT_TRUE(spline->isaCopyOf(spline.get()));
    EXPECT_FALSE(spline->isaCopyOf(original.get()));

    // Only the control points strictly inside the window move; the tangents stay.
    auto stretched = std::make_unique<C_spline>(*original);
    // Of the three control points only (4, 0) lies in this window, which spans x from 3 to 5 and y
    // from -1 to 1. It moves to (5, 1).
    stretched->stretchInWindow(C_box(3, -1, 5, 1), C_point(1, 1));
    EXPECT_EQ(stretched->controlPoint(1), C_point(5, 1));
    EXPECT_EQ(stretched->controlPoint(0), C_point(0, 0));
    EXPECT_EQ(stretched->segmentEndTangent(0), original->segmentEndTangent(0));
}

// ---- drawing files ----

TEST_F(SplineTest, DrawingOfSplinesSurvivesSaveLoadSave)
{
    // The sample attributes put the splines on layer 12, which is declared defined and editable
    // here before a drawing is filled.
    settings().getLayerTable().setState(12, C_layer_table::editable | C_layer_table::defined);
    std::vector<std::unique_ptr<C_spline>> made;
    made.push_back(splineThrough({{0, 0}, {10, 5}, {20, 0}, {30, 5}}));
    made.push_back(splineThrough({{0, 0}, {10, 0}, {5, 8}}, true));
    made.push_back(splineThrough({{-1.25, 3.5}, {2, 2}}, false, false));
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        for (const auto &spline : made) {
            // The drawing gets copies, so the originals stay available as the expected values
            // after the drawing has been replaced.
            auto *copy = new C_spline(*spline);
            copy->setAttributes(sampleAttributes);
            copy->link(database->getRootGroup());
            database->getRootGroup()->growBox(copy);
        }
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        C_group_iterator members(database->getRootGroup());
        for (const auto &spline : made) {
            auto *read = dynamic_cast<C_spline *>(members.next());
            ASSERT_NE(read, nullptr) << mode;
            // The entries are compared exactly, tangents included, so doubles have to pass through
            // the file without rounding.
            EXPECT_EQ(entriesOf(*read), entriesOf(*spline)) << mode;
            EXPECT_EQ(read->isClosed(), spline->isClosed());
        }
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        // The second file is written from the loaded drawing, so a value lost or changed in
        // reading would show as a difference. The dates are left out because the two saves happen
        // at different times.
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

} // namespace
