#include "elements/arc.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "elements/element_classes.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

std::string asText(const Bytes &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ArcTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        setReadVersion(902);
    }
    void TearDown() override
    {
        curveExportState().insideGroup = false;
        setCurrentDatabase(nullptr);
        database.reset();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path(const char *name = "records.kvd") const { return (root / name).string(); }

    Bytes readBytes(const std::string &file) const
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the writer on a fresh file under one save numbering; answers the file's bytes.
    Bytes written(const std::function<void(C_outstream &)> &write)
    {
        {
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path().c_str(), status);
            EXPECT_EQ(status, 0);
            write(out);
        }
        return readBytes(path());
    }

    // The element's record split into the header the attribute class writes and the rest.
    Bytes payloadOf(CARC &arc)
    {
        resetTranslatorState();
        const Bytes header = written([&](C_outstream &out) { arc.storeHeader(out, 12); });
        resetTranslatorState();
        const Bytes record = written([&](C_outstream &out) { arc.store(out); });
        EXPECT_GE(record.size(), header.size());
        EXPECT_TRUE(std::equal(header.begin(), header.end(), record.begin()));
        return Bytes(record.begin() + static_cast<long>(header.size()), record.end());
    }

    // Reads a record (header and payload) after its marker and type byte into a new arc.
    std::unique_ptr<CARC> readBack(const Bytes &record, bool &ok, Bytes &rest)
    {
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(record.data()),
                   static_cast<std::streamsize>(record.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        EXPECT_EQ(status, 0);
        uint8_t start[5];
        EXPECT_EQ(in.read(start, 5, 0), 1);
        auto arc = std::make_unique<CARC>();
        C_address_map map;
        ok = arc->retrieve(in, map);
        uint8_t byte;
        while (in.read(&byte, 1, 0))
            rest.push_back(byte);
        return arc;
    }

    void newDrawing()
    {
        setCurrentDatabase(nullptr);
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }

    std::unique_ptr<C_database> database;
};

void expectGeometry(const C_arc_geometry &g, const C_arc_geometry &expected, const char *what)
{
    EXPECT_EQ(g.cp, expected.cp) << what;
    EXPECT_DOUBLE_EQ(g.rad, expected.rad) << what;
    EXPECT_NEAR(g.start, expected.start, 1e-12) << what;
    EXPECT_NEAR(g.span, expected.span, 1e-12) << what;
}

// ---- construction ----

TEST_F(ArcTest, ConstructorsSetTheGeometryOfTheirArguments)
{
    struct Case
    {
        const char *what;
        CARC arc;
        C_arc_geometry expected;
    };
    const C_point o(0, 0);
    const Case cases[] = {
        {"circle", CARC(C_point(1, 2), 5.0), arcRecord({1, 2}, 5, 0, 7.0)},
        {"quarter", CARC(o, C_point(1, 0), C_point(0, 1)), arcRecord(o, 1, 0, pi / 2)},
        {"points exchanged", CARC(o, C_point(0, 1), C_point(1, 0)),
         arcRecord(o, 1, pi / 2, 3 * pi / 2)},
        {"same direction", CARC(o, C_point(2, 0), C_point(5, 0)), arcRecord(o, 2, 0, 0)},
        {"end radius unused", CARC(o, C_point(0, 2), C_point(-7, 0)), arcRecord(o, 2, pi / 2, pi / 2)},
        {"arc length", CARC(o, C_point(0, 2), -pi), arcRecord(o, 2, pi / 2, -pi / 2)},
        {"record", CARC(arcRecord({3, 4}, 1, 1, 2, 1, {9, 9})), arcRecord({3, 4}, 1, 1, 2)},
    };
    for (const Case &c : cases)
        expectGeometry(c.arc.getGeometry(), c.expected, c.what);

    CARC circle(C_point(0, 0), 5.0);
    EXPECT_TRUE(circle.isFullCircle());
    circle.normalize();
    EXPECT_EQ(circle.getGeometry().span, 2 * pi);
    EXPECT_EQ(circle.getGeometry().start, 0.0);
    EXPECT_TRUE(circle.isFullCircle());
    EXPECT_FALSE(cases[3].arc.isFullCircle());
    EXPECT_EQ(cases[6].arc.getGeometry().markPoint, C_point(9, 9));
}

TEST_F(ArcTest, NewArcsTakeTheCurrentAttributesAndTheAutomaticLayer)
{
    C_defaults &s = settings();
    s.setCurrentColor(4);
    s.setCurrentPen(7);
    s.setCurrentLineType(2);
    s.setWritingLayer(9);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getAttributes().colour, 4);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getAttributes().pen, 7);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getLayer(), 9);

    // Break lines are not drawn along arcs.
    s.setCurrentLineType(3);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getLineType(), 0);
    EXPECT_EQ(CARC(1, 3, 2, 4).getLineType(), 0);

    s.setCurrentLineType(2);
    s.getAutoLayerTable().setEntry(2, 4, 30); // line type 2, colour 4
    s.getAutoLayerTable().setEntry(2, 6, 31); // line type 2, pen 7
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getLayer(), 9) << "switch off";
    s.setAutoLayerOn(1);
    s.setAutoLayerByPen(0);
    CARC byColour(C_point(0, 0), 1.0);
    EXPECT_EQ(byColour.getLayer(), 30);
    s.setAutoLayerByPen(1);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getLayer(), 31);
    EXPECT_EQ(CARC(byColour).getLayer(), 31) << "copies take the automatic layer too";
    s.setCurrentPen(1);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).getLayer(), 9) << "empty cell";

    CARC arc(C_point(0, 0), 1.0);
    arc.assignPen(7);
    s.setWritingLayer(12);
    arc.setLayerToWriteLayer();
    EXPECT_EQ(arc.getLayer(), 31);
    s.setAutoLayerOn(0);
    arc.setLayerToWriteLayer();
    EXPECT_EQ(arc.getLayer(), 12);
    arc.applyAutoLayer();
    EXPECT_EQ(arc.getLayer(), 12);
}

// ---- angles and points ----

TEST_F(ArcTest, SweepTestAndNormalisation)
{
    struct SweepCase
    {
        double start, span, angle;
        bool inside;
    };
    const SweepCase sweeps[] = {
        {3 * pi / 2, pi, 0.1, true},        {0, -pi / 2, 3 * pi / 2 + 0.1, true},
        {0, pi / 2, pi / 2, true},          {0, pi / 2, 2 * pi, false},
        {0, pi / 2, -0.001, false},         {1, 7.0, 5.5, true},
        {-pi / 4, pi / 2, 7 * pi / 4, true}, {pi, pi / 2, pi - 0.001, false},
    };
    for (const SweepCase &c : sweeps)
        EXPECT_EQ(angleInSpan(c.start, c.span, c.angle), c.inside)
            << c.start << ' ' << c.span << ' ' << c.angle;

    struct NormalCase
    {
        double start, span, normalStart, normalSpan;
    };
    const NormalCase normals[] = {
        {1, -3, 2 * pi - 2, 3}, {0, 7.0, 0, 2 * pi},     {-1, 1, 2 * pi - 1, 1},
        {7, 1, 7 - 2 * pi, 1},  {0, -8.0, 0, 2 * pi},    {2 * pi, 1, 2 * pi, 1},
    };
    for (const NormalCase &c : normals) {
        CARC arc(arcRecord({0, 0}, 1, c.start, c.span));
        arc.normalize();
        EXPECT_NEAR(arc.getGeometry().start, c.normalStart, 1e-12) << c.start << ' ' << c.span;
        EXPECT_NEAR(arc.getGeometry().span, c.normalSpan, 1e-12) << c.start << ' ' << c.span;
    }
}

TEST_F(ArcTest, PointsByAngleAndByCode)
{
    CARC arc(arcRecord({1, 1}, 2, 0, pi / 2, 1, {5, 5}));
    C_point p(-9, -9);
    EXPECT_FALSE(arc.pointAtAngle(pi, p));
    EXPECT_EQ(p, C_point(-9, -9));
    ASSERT_TRUE(arc.pointAtAngle(pi / 2, p));
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);

    const C_point codes[] = {{1, 1}, {3, 1}, {1, 3}, {5, 5}, {1, 1}};
    for (int code = 1; code <= 5; ++code) {
        arc.getPointByCode(p, code);
        EXPECT_NEAR(p.x, codes[code - 1].x, 1e-12) << code;
        EXPECT_NEAR(p.y, codes[code - 1].y, 1e-12) << code;
    }
    arc.setArcFlags(0);
    arc.getPointByCode(p, 4);
    EXPECT_EQ(p, C_point(1, 1));

    CARC circle(C_point(1, 1), 2.0);
    for (int code : {2, 3}) {
        circle.getPointByCode(p, code);
        EXPECT_EQ(p, C_point(1, 1)) << code;
    }
    EXPECT_TRUE(circle.pointAtAngle(4.0, p)) << "a span above 2 pi takes every angle";
}

// ---- records ----

TEST_F(ArcTest, BinaryRecordCarriesFlagsAndSecondPointInEveryDrawingMode)
{
    CARC arc(arcRecord({1.5, -2}, 3, 0.25, -1, 1, {4, 5}));
    CARC circle(C_point(0, 1), 2.0);
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges, T_output_mode::browser,
          T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
        settings().setOutputMode(mode);
        EXPECT_EQ(payloadOf(arc), join({float64(1.5), float64(-2), float64(3), float64(0.25), float64(-1), {0x01},
                                       float64(4), float64(5)}))
            << mode;
        EXPECT_EQ(payloadOf(circle),
                  join({float64(0), float64(1), float64(2), float64(0), float64(7.0), {0x00}, float64(0), float64(0)}))
            << mode;
    }
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded}) {
        settings().setOutputMode(mode);
        EXPECT_TRUE(written([&](C_outstream &out) { arc.store(out); }).empty()) << mode;
    }
}

TEST_F(ArcTest, ReadingFollowsTheFileVersion)
{
    settings().setOutputMode(T_output_mode::drawing);
    CARC arc(arcRecord({1.5, -2}, 3, 0.25, -1, 1, {4, 5}));
    const Bytes full = written([&](C_outstream &out) { arc.store(out); });
    const Bytes trailer = {0xAB, 0xCD};

    struct Case
    {
        int version;
        bool withFlags;
    };
    for (const Case &c : {Case{902, true}, Case{688, true}, Case{687, false}}) {
        setReadVersion(c.version);
        Bytes record = c.withFlags ? full : Bytes(full.begin(), full.end() - 17);
        record.insert(record.end(), trailer.begin(), trailer.end());
        bool ok = false;
        Bytes rest;
        std::unique_ptr<CARC> read = readBack(record, ok, rest);
        EXPECT_TRUE(ok) << c.version;
        EXPECT_EQ(rest, trailer) << c.version;
        expectGeometry(read->getGeometry(), arc.getGeometry(), "read");
        EXPECT_EQ(read->getArcFlags(), c.withFlags ? 1 : 0) << c.version;
        EXPECT_EQ(read->getGeometry().markPoint, c.withFlags ? C_point(4, 5) : C_point(0, 0));
        EXPECT_EQ(read->getAttributes().pen, arc.getAttributes().pen);
    }

    // A record cut inside its doubles is damaged.
    setReadVersion(902);
    bool ok = true;
    Bytes rest;
    readBack(Bytes(full.begin(), full.end() - 20), ok, rest);
    EXPECT_FALSE(ok);
}

TEST_F(ArcTest, RetrieveInModeThreeUnscalesLargeRadii)
{
    settings().setOutputMode(T_output_mode::drawing);
    CARC big(arcRecord({0, 0}, 3000, 0, 1));
    big.setScale(2.0);
    CARC small(arcRecord({0, 0}, 2000, 0, 1));
    small.setScale(2.0);
    const Bytes bigRecord = written([&](C_outstream &out) { big.store(out); });
    const Bytes smallRecord = written([&](C_outstream &out) { small.store(out); });
    struct Case
    {
        const Bytes &record;
        T_output_mode mode;
        int16_t unscale;
        double radius;
    };
    const Case cases[] = {
        {bigRecord, T_output_mode::iges, 1, 1500},
        {bigRecord, T_output_mode::drawing, 1, 3000},
        {bigRecord, T_output_mode::iges, 0, 3000},
        {smallRecord, T_output_mode::iges, 1, 2000},
    };
    for (const Case &c : cases) {
        settings().setOutputMode(c.mode);
        settings().setUnscaleOnRetrieve(c.unscale);
        bool ok = false;
        Bytes rest;
        EXPECT_EQ(readBack(c.record, ok, rest)->getGeometry().rad, c.radius)
            << c.mode << ' ' << c.unscale;
    }
}

TEST_F(ArcTest, TranslatorRecordWritesPointsNotAngles)
{
    settings().getCurrentAttributes()->pen = 2;
    CARC circle(C_point(1, 2), 3.0);
    CARC arc(arcRecord({0, 0}, 2, 0, -pi / 2));
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        settings().setOutputMode(mode);
        const std::string width = ringSprintf("#%.2f\n", settings().getPenWidth(2));
        EXPECT_EQ(asText(payloadOf(circle)),
                  "#1.000000\n#2.000000\n#3.000000\n#+\n#cir\n#0\n#0\n" + width)
            << mode;
        EXPECT_EQ(asText(payloadOf(arc)), "#0.000000\n#0.000000\n#2.000000\n#-\n#arc\n"
                                          "#2.000000\n#0.000000\n#0.000000\n#-2.000000\n"
                                          "#0\n#0\n" + width)
            << mode;
    }
}

TEST_F(ArcTest, CurveExportInsideTheThreeDGroup)
{
    curveExportState().insideGroup = true;
    settings().setOriginPoint(C_point(1, 1));
    const C_arc_geometry arcGeometry = arcRecord({2, 3}, 2, pi / 2, -pi / 2);
    CARC arc(arcGeometry);
    CARC circle(C_point(2, 3), 1.5);
    CARC exactCircle(arcRecord({2, 3}, 1.5, 0, 2 * pi));

    settings().setOutputMode(T_output_mode::padded);
    const Bytes circleRecord = join({int32(13), int32(3), float64(1), float64(2), float64(1.5)});
    EXPECT_EQ(written([&](C_outstream &out) { circle.store(out); }), circleRecord);
    EXPECT_EQ(written([&](C_outstream &out) { exactCircle.store(out); }), circleRecord);
    // Start (2, 5) and end (4, 3) less the origin, each rounded to six decimals.
    EXPECT_EQ(written([&](C_outstream &out) { arc.store(out); }),
              join({int32(14), int32(7), float64(1), float64(4), float64(3), float64(2), float64(1), float64(2),
                    float64(-2)}));

    settings().setOutputMode(T_output_mode::curves);
    CARC wrapping(arcRecord({1, 2}, 3, 350 * pi / 180, 20 * pi / 180));
    EXPECT_EQ(asText(written([&](C_outstream &out) { wrapping.store(out); })),
              "a 1.0000000000 2.0000000000 3.0000000000 350.0000000000 370.0000000000\n");
    EXPECT_EQ(asText(written([&](C_outstream &out) { arc.store(out); })),
              "a 2.0000000000 3.0000000000 2.0000000000 0.0000000000 90.0000000000\n");

    // Scaled on store: the written geometry is scaled, the element is not.
    settings().setScaleOnStore(1);
    settings().setScale(2.0);
    EXPECT_EQ(asText(written([&](C_outstream &out) { circle.store(out); })),
              "a 4.0000000000 6.0000000000 3.0000000000 0.0000000000 360.0000000000\n");
    expectGeometry(arc.getGeometry(), arcGeometry, "unchanged");
    EXPECT_EQ(circle.getGeometry().span, 7.0);
    EXPECT_EQ(circle.getGeometry().rad, 1.5);
}

TEST_F(ArcTest, TextFormCopyTestAndValidity)
{
    CARC arc(arcRecord({1, 2}, 3, 0.5, 1.25));
    EXPECT_EQ(std::string(arc.writeTextForm(C_point(10, 20)).c_str()),
              "A 11.000000000000 22.000000000000 3.000000000000 0.500000000000 1.250000000000\n");

    CARC same(arcRecord({1, 2}, 3, 0.5, 1.25, 1, {7, 7}));
    same.setColor(5);
    EXPECT_TRUE(arc.isaCopyOf(&same));
    CARC reversed(arcRecord({1, 2}, 3, 1.75, -1.25));
    EXPECT_FALSE(arc.isaCopyOf(&reversed));
    same.assignLineType(1);
    EXPECT_FALSE(arc.isaCopyOf(&same));

    EXPECT_FALSE(arc.isInvalid());
    EXPECT_FALSE(CARC(arcRecord({INFINITY, 0}, 1, 0, 1)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({NAN, 0}, 1, 0, 1)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({0, 0}, -NAN, 0, 1)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({0, 0}, 1, NAN, 1)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({0, 0}, 1, 0, -NAN)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({0, 0}, 1, INFINITY, 1)).isInvalid());
    EXPECT_TRUE(CARC(arcRecord({0, 0}, 1, 0, -INFINITY)).isInvalid());
}

TEST_F(ArcTest, FarAndInfiniteAnglesAreReducedAtOnce)
{
    // Whole turns are taken off in one step: a start of 1e12 is the start 1e12 mod 2 pi. Each
    // of these took seconds or never ended.
    const double far = 1e12, reduced = std::fmod(far, 2 * pi);
    for (const double sign : {1.0, -1.0}) {
        const double sameStart = sign > 0 ? reduced : 2 * pi - reduced;
        CARC wild(arcRecord({3, 4}, 2, sign * far, 1));
        CARC tame(arcRecord({3, 4}, 2, sameStart, 1));
        C_box wildBox, tameBox;
        wild.getBox(wildBox);
        tame.getBox(tameBox);
        for (const auto &[w, t] : {std::pair{wildBox.min, tameBox.min}, {wildBox.max, tameBox.max}}) {
            EXPECT_NEAR(w.x, t.x, 1e-3) << sign;
            EXPECT_NEAR(w.y, t.y, 1e-3) << sign;
        }
        wild.normalize();
        EXPECT_NEAR(wild.getGeometry().start, sameStart, 1e-9) << sign;
    }
    CARC farther(arcRecord({3, 4}, 2, 1e300, 2));
    C_box box;
    farther.getBox(box);
    EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.max.y));
    // Angles no turn count can bring back are taken as 0.
    for (const double wild : {INFINITY, -INFINITY, NAN}) {
        EXPECT_EQ(angleInSpan(wild, 1, 0.5), angleInSpan(0, 1, 0.5)) << wild;
        EXPECT_EQ(angleInSpan(0, 1, wild), angleInSpan(0, 1, 0)) << wild;
    }
}

// ---- queries and transformations ----

TEST_F(ArcTest, BoxesDistancesAndNearestPoints)
{
    const double h = std::sqrt(0.5);
    CARC quarter(arcRecord({0, 0}, 1, 0, pi / 2));
    CARC top(arcRecord({0, 0}, 1, pi / 4, pi / 2));
    C_box box;
    quarter.getBoxForDisplay(box);
    EXPECT_EQ(box, C_box(0, 0, 1, 1));
    top.getBoxForDisplay(box);
    EXPECT_EQ(box, C_box(-h, h, h, 1));
    top.getBox(box);
    EXPECT_EQ(box, C_box(-h, 0, h, 1));
    CARC(C_point(1, 1), 2.0).getBox(box);
    EXPECT_EQ(box, C_box(-1, -1, 3, 3));

    CARC upper(arcRecord({0, 0}, 1, 0, pi));
    EXPECT_DOUBLE_EQ(upper.distance(C_point(0, -2)), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(upper.distance(C_point(0, 3)), 2.0);
    EXPECT_DOUBLE_EQ(upper.lot(C_point(0, 3)), 2.0);
    C_point p;
    upper.nearestPoint(p, C_point(2, -1));
    EXPECT_EQ(p, C_point(1, 0));
    upper.lotPoint(p, C_point(0, -3));
    EXPECT_NEAR(p.y, -1, 1e-12);

    CARC flagged(arcRecord({0, 0}, 1, 0, pi / 2, 1, {2, 0}));
    flagged.nearestPoint2(p, C_point(1.5, 0));
    EXPECT_EQ(p, C_point(2, 0)) << "the second point wins a tie";
    EXPECT_EQ(flagged.whichPoint(C_point(2, 0)), 4);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).whichPoint(C_point(0, 0)), 1);
    EXPECT_EQ(CARC(C_point(0, 0), 1.0).whichPoint(C_point(1, 0)), 0);
    EXPECT_DOUBLE_EQ(CARC(C_point(0, 0), 1.0).getLength(), 2 * pi);
}

TEST_F(ArcTest, TransformationsKeepTheArcAnArc)
{
    CARC arc(arcRecord({0, 0}, 1, 0, pi / 2));
    C_matrix mirror;
    mirror.setMirror('M');
    arc.transform(mirror);
    EXPECT_NEAR(arc.getGeometry().start, 0, 1e-12);
    EXPECT_NEAR(arc.getGeometry().span, -pi / 2, 1e-12);

    arc.reverse();
    arc.reverse();
    EXPECT_NEAR(arc.getGeometry().span, -pi / 2, 1e-12);

    CARC circle(C_point(1, 0), 1.0);
    C_matrix scaling;
    scaling.setScale(2, 2);
    circle.transform(scaling);
    EXPECT_EQ(circle.getGeometry().cp, C_point(2, 0));
    EXPECT_EQ(circle.getGeometry().rad, 1.0);
    EXPECT_EQ(circle.getGeometry().span, 2 * pi);
    circle.transform2(C_matrix(), 3.0);
    EXPECT_EQ(circle.getGeometry().rad, 3.0);

    CARC moved(arcRecord({0, 0}, 1, 0, pi / 2));
    moved.stretchInWindow(C_box(0.5, -1, 2, 0.5), C_point(5, 5));
    EXPECT_EQ(moved.getGeometry().cp, C_point(0, 0)) << "one end only";
    moved.stretchInWindow(C_box(-1, -1, 2, 2), C_point(5, 5));
    EXPECT_EQ(moved.getGeometry().cp, C_point(5, 5));
}

TEST_F(ArcTest, SectionDirectionAndSidePoints)
{
    CARC quarter(arcRecord({0, 0}, 1, 0, pi / 2));
    EXPECT_TRUE(quarter.insideSection(C_point(0.6, 0.6)));
    EXPECT_FALSE(quarter.insideSection(C_point(0.2, 0.2)));
    EXPECT_FALSE(quarter.insideSection(C_point(0.8, 0.8))) << "outside the circle";
    CARC large(arcRecord({0, 0}, 1, 0, 3 * pi / 2));
    EXPECT_TRUE(large.insideSection(C_point(-0.2, -0.2))) << "the centre's side of the chord";
    EXPECT_FALSE(large.insideSection(C_point(0.6, -0.6)));

    C_point p;
    quarter.getDirPoint(p, C_point(1, 0));
    EXPECT_NEAR(p.distance(C_point(std::cos(pi / 256), std::sin(pi / 256))), 0, 1e-12);
    quarter.getDirPoint(p, C_point(0, 1));
    EXPECT_NEAR(lineAngle(C_point(0, 0), p), pi / 2 - pi / 256, 1e-12);
    CARC clockwise(arcRecord({0, 0}, 1, pi / 2, -pi / 2));
    clockwise.getDirPoint(p, C_point(0, 1));
    EXPECT_NEAR(lineAngle(C_point(0, 0), p), pi / 2 - pi / 256, 1e-12) << "normalised first";
    EXPECT_EQ(clockwise.getGeometry().span, pi / 2);

    // The chord runs from (1, 0) to (0, 1): its left is the centre's side.
    quarter.getLeftPoint(p, C_point(0, 0));
    EXPECT_EQ(p, quarter.endPoint());
    quarter.getLeftPoint(p, C_point(2, 2));
    EXPECT_EQ(p, quarter.startPoint());
    quarter.getLeftPoint(p, C_point(0.6, 0.6));
    EXPECT_EQ(p, quarter.endPoint()) << "inside the section: the other end";
}

TEST_F(ArcTest, CharacteristicPointsInsideAPolygon)
{
    C_point_list square, inside;
    for (C_point p : {C_point(0.5, -0.5), C_point(1.5, -0.5), C_point(1.5, 1.5), C_point(0.5, 1.5),
                      C_point(0.5, -0.5)})
        square.append(new C_point(p));
    const auto found = [&](CARC &arc) {
        arc.insidePolygon(square, inside);
        std::vector<C_point> points;
        C_tlist_iterator<C_point> it(inside);
        while (const C_point *q = it.next())
            points.push_back(*q);
        return points;
    };
    CARC quarter(arcRecord({0, 0}, 1, 0, pi / 2));
    EXPECT_EQ(found(quarter), std::vector<C_point>{C_point(1, 0)});
    CARC small(arcRecord({1, 0.5}, 0.2, 0, pi));
    const std::vector<C_point> all = found(small);
    ASSERT_EQ(all.size(), 3u) << "both ends inside bring the centre";
    EXPECT_EQ(all[2], C_point(1, 0.5));
    CARC circle(C_point(1, 1), 5.0);
    EXPECT_EQ(found(circle), std::vector<C_point>{C_point(1, 1)});
    CARC away(C_point(9, 9), 1.0);
    EXPECT_TRUE(found(away).empty());
    square.deleteAll();
}

TEST_F(ArcTest, CurveCoefficientsAndTransformedCopies)
{
    CARC circle(C_point(3, 4), 2.0);
    double a = 0, c = 0, d = 0;
    C_point b;
    circle.curveCoefficients(a, b, c, d, -1);
    EXPECT_DOUBLE_EQ(a, -0.25);
    EXPECT_EQ(b, C_point(1.5, 2));
    EXPECT_DOUBLE_EQ(c, (25.0 - 4.0) / -4.0);
    EXPECT_DOUBLE_EQ(d, 1.0);
    CARC(C_point(3, 4), 0.5).curveCoefficients(a, b, c, d, 1);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_EQ(b, C_point(-3, -4));
    EXPECT_DOUBLE_EQ(c, (25.0 - 0.25) / 2);
    EXPECT_DOUBLE_EQ(d, 0.5);

    C_matrix twice;
    twice.setScale(2, 2);
    std::unique_ptr<C_geometric> copied(circle.transformedCopy(twice));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(static_cast<CARC *>(copied.get())->getGeometry().cp, C_point(6, 8));
    EXPECT_DOUBLE_EQ(static_cast<CARC *>(copied.get())->getGeometry().rad, 4.0);
    EXPECT_EQ(circle.getGeometry().rad, 2.0);
    C_matrix turn;
    turn.setRotation(pi / 2);
    CARC quarter(arcRecord({0, 0}, 1, 0, pi / 2));
    copied.reset(quarter.transformedCopy2(turn));
    ASSERT_NE(copied, nullptr);
    EXPECT_NEAR(static_cast<CARC *>(copied.get())->getGeometry().start, pi / 2, 1e-12);
    C_matrix stretch;
    stretch.setScale(2, 1);
    copied.reset(circle.transformedCopy(stretch));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->type(), typeEllipse) << "the image is an ellipse";
}

// ---- drawing ----

struct Polyline
{
    std::string colour;
    std::vector<C_point> points;
    bool flushed = false;
};

Polyline polylineOf(const std::vector<std::string> &lines)
{
    Polyline result;
    for (const std::string &line : lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "setColor") {
            result.colour = line;
        } else if (word == "moveTo" || word == "lineTo") {
            C_point p;
            in >> p.x >> p.y;
            result.points.push_back(p);
        } else if (word == "flush") {
            result.flushed = true;
        }
    }
    return result;
}

TEST_F(ArcTest, DrawsArcsAndCirclesAsPolylinesOnTheCircle)
{
    struct Case
    {
        C_arc_geometry arc;
        double sweep; // what the polyline covers
    };
    const Case cases[] = {
        {arcRecord({1, 2}, 3, pi / 4, pi), pi},
        {arcRecord({1, 2}, 3, pi / 4, -pi / 2), -pi / 2},
        {arcRecord({0, 0}, 10, 0, 7.0), 2 * pi},
    };
    for (const Case &c : cases) {
        C_recording_display display;
        display.deviceResolution = 0.01;
        CARC arc(3, 0, 4, 1, c.arc);
        arc.draw(&display, 0);
        const Polyline line = polylineOf(display.lines);
        EXPECT_EQ(line.colour, "setColor 3 0 4 1 mode 0");
        EXPECT_TRUE(line.flushed);
        ASSERT_GT(line.points.size(), 8u);
        double swept = 0;
        for (size_t i = 0; i < line.points.size(); ++i) {
            EXPECT_NEAR(line.points[i].distance(c.arc.cp), c.arc.rad, 1e-6) << i;
            if (i > 0) {
                double step = lineAngle(c.arc.cp, line.points[i]) -
                              lineAngle(c.arc.cp, line.points[i - 1]);
                step = std::remainder(step, 2 * pi);
                EXPECT_LT(std::fabs(step), 0.2) << i;
                swept += step;
            }
        }
        EXPECT_NEAR(swept, c.sweep, 1e-6);
        const C_point start = C_point().setPolar(c.arc.cp, c.arc.rad, c.arc.start);
        EXPECT_NEAR(line.points.front().distance(start), 0, 1e-6);
    }
}

TEST_F(ArcTest, DrawChoosesTheColourForTheDrawOnlyAndMarksPoints)
{
    settings().setColorMode(1);
    settings().setMarkPoints(1);
    CARC arc(7, 50, 4, 1, arcRecord({0, 0}, 2, 0, 1, 1, {3, 3}));
    C_recording_display display;
    arc.draw(&display, 2);
    EXPECT_EQ(display.lines.front(), "setColor 3 50 4 1 mode 2")
        << "colour by pen; a line type that cannot be loaded is drawn solid";
    EXPECT_EQ(display.lines[display.lines.size() - 2], "markerCross 0 0 mode 2");
    EXPECT_EQ(display.lines.back(), "markerSquare 3 3 mode 2");
    EXPECT_EQ(arc.getColor(), 7);
    EXPECT_EQ(arc.getLineType(), 50) << "the line type is kept";

    arc.putInList();
    display.lines.clear();
    arc.draw(&display, 0);
    EXPECT_EQ(display.lines.front(),
              "setColor " + std::to_string(settings().getListColor()) + " 50 4 1 mode 0");
    EXPECT_EQ(arc.getColor(), 7);
}

TEST_F(ArcTest, DrawPenDrawsOnlyThePenAsked)
{
    CARC arc(3, 0, 1, 1, arcRecord({0, 0}, 2, 0, 1));
    settings().setMarkPoints(1);
    struct Case
    {
        int pen;
        bool drawn;
        bool marked;
    };
    for (const Case &c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, false}}) {
        C_recording_display display;
        arc.drawPen(&display, 0, c.pen);
        EXPECT_EQ(!polylineOf(display.lines).points.empty(), c.drawn) << c.pen;
        EXPECT_EQ(!display.lines.empty() && display.lines.back() == "markerCross 0 0 mode 0",
                  c.marked)
            << c.pen;
    }
}

TEST_F(ArcTest, PlotsOnceInItsOwnPenWhenItsLineTypeIsMissing)
{
    // Line type 50 has no library file here: the arc is plotted solid in the pass of its pen.
    CARC arc(3, 50, 4, 1, arcRecord({0, 0}, 2, 0, 1));
    int passesDrawn = 0;
    for (int pen = 1; pen <= 20; ++pen) {
        C_recording_display display;
        arc.drawPen(&display, 0, pen);
        if (!polylineOf(display.lines).points.empty()) {
            ++passesDrawn;
            EXPECT_EQ(pen, 4);
        }
    }
    EXPECT_EQ(passesDrawn, 1);
    EXPECT_EQ(arc.getLineType(), 50);
}

// ---- drawing files ----

TEST_F(ArcTest, DrawingOfArcsSurvivesSaveLoadSave)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    const C_arc_geometry records[] = {
        arcRecord({0, 0}, 5, 0, 7.0),
        arcRecord({1.25, -3.5}, 2, 5.5, -2.25),
        arcRecord({10, 10}, 0.75, 0.1, 1.5, 1, {11, 12}),
    };
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        for (const C_arc_geometry &g : records) {
            auto *arc = new CARC(2, 1, 3, 0, g);
            arc->link(database->getRootGroup());
            database->getRootGroup()->growBox(arc);
        }
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        C_group_iterator members(database->getRootGroup());
        for (const C_arc_geometry &g : records) {
            auto *arc = dynamic_cast<CARC *>(members.next());
            ASSERT_NE(arc, nullptr) << mode;
            const C_arc_geometry &read = arc->getGeometry();
            EXPECT_EQ(read.cp, g.cp);
            EXPECT_EQ(read.rad, g.rad);
            EXPECT_EQ(read.start, g.start);
            EXPECT_EQ(read.span, g.span);
            EXPECT_EQ(read.flags, g.flags);
            EXPECT_EQ(read.markPoint, g.markPoint);
            EXPECT_EQ(arc->getPen(), 3);
        }
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

} // namespace
