/*
 * Checks CLINE, the line element, through its public interface: default attributes and layers, the
 * records it writes and reads, what it draws, its geometric answers, and a whole drawing saved and
 * loaded again. Record tests compare a line's output with hand-built bytes or text, or feed such
 * bytes back through a file in a temporary installation. Drawing tests pass a recording display
 * and compare its list of calls. The settings, read version, curve export state and translator
 * state are shared between tests, so the fixture sets or clears them around each one. A second
 * fixture adds an open drawing for the save and load test.
 */
#include "elements/line.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "devices/stroker.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/palette.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The binary record of a line with the sample attributes, no relations, tag or name.
Bytes lineRecordBytes(bool attachedId, uint8_t flags, const C_line_geometry &g)
{
    // With the attached id the record takes 64 bytes, without it 60; the coordinates are the last
    // 32 in both cases. The attribute bytes and the scale of 0.5 have to match sampleAttributes,
    // because written lines are compared with this result.
    return join({
        {0xCC, 0xCC, 0xCC, 0xCC, 0x0B}, // marker, type
        int32(1),                       // id
        attachedId ? int32(0) : Bytes{},
        {0x00, 0x00},                   // relation end
        {0x00, 0x00},                   // tag
        {flags},
        {0x00, 0x00},                   // name
        {4, 2, 7, 12},                  // colour, line type, pen, layer
        float64(0.5),                   // element scale
        float64(g.p1.x), float64(g.p1.y), float64(g.p2.x), float64(g.p2.y),
    });
}

// Fixture for a single line outside a drawing. The base class supplies the temporary directory
// root, and the helpers here turn a line into bytes and bytes into a line through one file in it.
class LineTest : public TempInstallation
{
protected:
    // The base class comes first because writeLib needs the installation it sets up. A test that
    // depends on another read version or colour mode sets it itself, after this.
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Each message is a number, a tab and the text, one per line.
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        setReadVersion(902);
        settings().setColorMode(0); // own colours
    }
    // Undoes the shared state a test may have left, such as insideGroup, which would make a later
    // test write curve records where it expects none. The base class goes last, mirroring SetUp.
    void TearDown() override
    {
        curveExportState() = {};
        resetTranslatorState();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    // All helpers use this one file, so each write replaces the previous content and a test has to
    // read a record before it writes the next.
    std::string path() const { return (root / "line.rec").string(); }

    // What the element writes in the output mode, on a fresh file under one save numbering.
    Bytes written(C_geometric &element, T_output_mode outputMode)
    {
        // The record passes through a std::string, which may hold zero bytes; copying by iterators
        // keeps them, where a C string would stop at the first one.
        const std::string text = writtenRecord(element, outputMode, path());
        return Bytes(text.begin(), text.end());
    }

    // For the modes whose record is text, so that a failure shows readable lines instead of byte
    // values.
    std::string writtenText(C_geometric &element, T_output_mode outputMode)
    {
        const Bytes bytes = written(element, outputMode);
        return std::string(bytes.begin(), bytes.end());
    }

    // Reads one record back as the element reader does: marker and type byte first.
    std::unique_ptr<CLINE> readBack(const Bytes &bytes, bool &ok)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before C_instream opens the same path.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Starts at a value other than 0, so the check below passes only if opening the stream
        // really reported success.
        int status = -1;
        C_instream in(path().c_str(), status);
        EXPECT_EQ(status, 0);
        // This call also moves the stream past the marker and type byte; retrieve then starts at
        // the id.
        EXPECT_EQ(scanToRecord(in), CLINE::typeCode);
        auto line = std::make_unique<CLINE>();
        C_address_map map;
        // The result goes out through ok instead of being asserted here, because a damaged record
        // is expected to fail and its line is still inspected.
        ok = line->retrieve(in, map);
        return line;
    }

    // The file name is the line type number as text, so "40" describes line type 40.
    void writeLineType(const char *name, const char *text)
    {
        std::filesystem::create_directories(root / "lib" / "linestyles");
        writeLib((std::string("linestyles/") + name).c_str(), text);
    }
};

// ---- creation and layers ----

TEST_F(LineTest, TakesTheCurrentAttributesAndTheAutomaticLayer)
{
    C_defaults &s = settings();
    *s.getCurrentAttributes() = C_attributes{5, 1, 20, 9, 2.0};
    s.getAutoLayerTable().setEntry(1, 5, 40);  // colour column
    // Pen 20 is looked up in column 19, one below its number, while colour 5 uses column 5. Both
    // entries stand in row 1, and the lines here have line type 1.
    s.getAutoLayerTable().setEntry(1, 19, 41); // pen column, pen 20
    struct Case
    {
        const char *name;
        int16_t on;
        int16_t byPen;
        int expectedLayer;
    };
    // With the table off, the layer 9 of the current attributes stays. The other two rows differ
    // only in byPen, which decides between the cells holding 40 and 41.
    const Case cases[] = {
        {"off", 0, 0, 9},
        {"by colour", 1, 0, 40},
        {"by pen", 1, 1, 41},
    };
    for (const Case &c : cases) {
        s.setAutoLayerOn(c.on);
        s.setAutoLayerByPen(c.byPen);
        CLINE made(C_point(1, 2), C_point(3, 4));
        EXPECT_EQ(made.getColor(), 5) << c.name;
        EXPECT_EQ(made.getLineType(), 1) << c.name;
        EXPECT_EQ(made.getPen(), 20) << c.name;
        EXPECT_EQ(made.getAttributes().scale, 2.0) << c.name;
        EXPECT_EQ(made.getLayer(), c.expectedLayer) << c.name;
    }

    // An empty cell keeps the layer of the attributes.
    s.setAutoLayerOn(1);
    s.setAutoLayerByPen(0);
    // Colour 3 has no entry in row 1, so the lookup finds nothing and layer 17 survives.
    CLINE given(C_attributes{3, 1, 2, 17, 1.0}, C_line_geometry({0, 0}, {1, 0}));
    EXPECT_EQ(given.getLayer(), 17);
    // With the automatic layer on, the write layer is not used.
    given.setLayerToWriteLayer();
    EXPECT_EQ(given.getLayer(), 17);
    given.setColor(5);
    // Colour 5 now leads to the filled cell, so the same line moves from layer 17 to 40.
    given.applyAutoLayer();
    EXPECT_EQ(given.getLayer(), 40);
    s.setAutoLayerOn(0);
    given.setLayerToWriteLayer();
    // With the automatic layer off, the write layer applies: 9, from the current attributes set at
    // the top.
    EXPECT_EQ(given.getLayer(), 9);
}

// ---- records ----

TEST_F(LineTest, WritesTheBinaryRecordInTheDrawingFileModes)
{
    const C_line_geometry g({1.5, -2}, {1e6, 0.25});
    CLINE line(sampleAttributes, g);
    // The flags are taken from the line itself, so this test fixes the place of the flag byte in
    // the record but not its value.
    const uint8_t flags = line.getFlags();
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges, T_output_mode::browser,
          T_output_mode::titleBlock, T_output_mode::sheetMetal}) {
        // The modes differ in one thing only: the drawing forms carry the four bytes of the
        // attached id, the others leave them out.
        const bool attachedId = isDrawingFormOutputMode(mode);
        EXPECT_EQ(written(line, mode), lineRecordBytes(attachedId, flags, g)) << "mode " << mode;
    }
}

TEST_F(LineTest, ReadsTheRecordOfEveryFileVersion)
{
    const C_line_geometry g({-3, 4}, {5.5, 1e-3});
    struct Case
    {
        int version;
        bool attachedId;
    };
    // 459 and 460 lie on either side of the format change: from 460 on, the reader has to expect
    // the attached id. Reading it wrongly would shift all later fields by four bytes, and the
    // attributes and points would not match.
    for (const Case &c : {Case{459, false}, Case{460, true}, Case{902, true}}) {
        setReadVersion(c.version);
        bool ok = false;
        auto line = readBack(lineRecordBytes(c.attachedId, 0x03, g), ok);
        ASSERT_TRUE(ok) << c.version;
        EXPECT_EQ(line->getGeometry().p1, g.p1) << c.version;
        EXPECT_EQ(line->getGeometry().p2, g.p2) << c.version;
        const C_attributes read = line->getAttributes();
        EXPECT_EQ(read.colour, 4);
        EXPECT_EQ(read.lineType, 2);
        EXPECT_EQ(read.pen, 7);
        EXPECT_EQ(read.layer, 12);
        EXPECT_EQ(read.scale, 0.5);
    }

    // A record cut inside the coordinates is damage; the line keeps its points.
    setReadVersion(902);
    Bytes cut = lineRecordBytes(true, 0x03, g);
    // Three bytes less leave only five of the eight bytes of p2.y. Both p1 and p2.x are still
    // complete, yet p2 must stay (0, 0), so the reader may not store the points until all four
    // coordinates have arrived.
    cut.resize(cut.size() - 3);
    bool ok = true;
    auto line = readBack(cut, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(line->getGeometry().p2, C_point(0, 0));
}

TEST_F(LineTest, WritesTheTranslatorRecord)
{
    // The record names the layer as well as numbering it, so layer 12 needs a known name before
    // anything is written.
    settings().getLayerTable().setName(12, "Kontur");
    CLINE line(sampleAttributes, C_line_geometry({1, 2.5}, {-3.1234567, 4}));
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        // Without the reset, the second and third mode would start from the state left by the one
        // before, and the expected text is the same for all three. Coordinates are rounded to six
        // decimals: -3.1234567 becomes -3.123457.
        resetTranslatorState();
        EXPECT_EQ(writtenText(line, mode), "\n"
                                           "@line 1\n"
                                           "#Kontur\n"
                                           "#12\n"
                                           "#visible\n"
                                           "#7 0 0 0 default\n"
                                           "#1.000000\n"
                                           "#2.500000\n"
                                           "#-3.123457\n"
                                           "#4.000000\n"
                                           "#0\n"
                                           "#2\n"
                                           "#1.40\n")
            << "mode " << mode;
    }
}

TEST_F(LineTest, WritesCurveRecordsOnlyInsideACurveGroup)
{
    settings().setOriginPoint(C_point(100, 0));
    // The extra 0.0000004 in p1.x separates the two modes. The text record shows it with ten
    // decimals and ignores the origin; the padded record subtracts the origin 100 and rounds the
    // remaining 0.0000004 to 0.
    CLINE line(sampleAttributes, C_line_geometry({100.0000004, 5}, {200, 5}));
    EXPECT_TRUE(written(line, T_output_mode::curves).empty());
    EXPECT_TRUE(written(line, T_output_mode::padded).empty());

    curveExportState().insideGroup = true;
    EXPECT_EQ(writtenText(line, T_output_mode::curves),
              "l 100.0000004000 5.0000000000 200.0000000000 5.0000000000\n");
    EXPECT_EQ(
        written(line, T_output_mode::padded),
        join({int32(11), int32(4), float64(0.0), float64(5.0), float64(100.0), float64(5.0)}));

    // Scaled by the drawing scale before the origin is taken off.
    settings().setScaleOnStore(1);
    // Padded p1.x is now 100.0000004 * 2 - 100 = 100.0000008, rounded to 100.000001, and p2.x is
    // 200 * 2 - 100 = 300. Subtracting the origin first would give 200 for p2.x.
    settings().setScale(2.0);
    EXPECT_EQ(writtenText(line, T_output_mode::curves),
              "l 200.0000008000 10.0000000000 400.0000000000 10.0000000000\n");
    EXPECT_EQ(written(line, T_output_mode::padded),
              join({int32(11), int32(4), float64(100.000001), float64(10.0), float64(300.0),
                    float64(10.0)}));
}

TEST_F(LineTest, DegenerateLineWritesNothingInAnyMode)
{
    CLINE line(sampleAttributes, C_line_geometry({1, 1}, {1, 1}));
    // Curve and padded output is empty outside a group anyway, so the flag is set to make the
    // equal end points the reason for the empty result.
    curveExportState().insideGroup = true;
    for (const T_output_mode mode : modesOneToEleven)
        EXPECT_TRUE(written(line, mode).empty()) << "mode " << mode;
}

TEST_F(LineTest, ReadsTheOldestFormat)
{
    // The old format keeps the attributes in a record that is read beforehand. Here eb and mfak
    // arrive unchanged as layer 8 and scale 4, while sta 2, la 2 and col 5 are translated, giving
    // pen 3, line type 1 and colour 3.
    C_legacy_record record;
    record.sta = 2;
    record.la = 2;
    record.col = 5;
    record.eb = 8;
    record.mfak = 4.0;
    struct Case
    {
        C_line_geometry g;
        int answer;
    };
    // The second line is only 0.0009 long and is answered with 1 instead of 0. Its points and
    // attributes are filled in all the same, as the checks in the loop show.
    const Case cases[] = {{{{0, 0}, {3, 4}}, 0}, {{{1, 1}, {1, 1.0009}}, 1}};
    for (const Case &c : cases) {
        // Only the four coordinates are in the file, with no marker, type or id before them, so
        // readLegacyRecord is called directly on the fresh stream without scanToRecord.
        const Bytes bytes = join({float64(c.g.p1.x), float64(c.g.p1.y), float64(c.g.p2.x),
                                  float64(c.g.p2.y)});
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        CLINE line;
        EXPECT_EQ(line.readLegacyRecord(in, record), c.answer);
        EXPECT_EQ(line.getGeometry().p2, c.g.p2);
        EXPECT_EQ(line.getPen(), 3);
        EXPECT_EQ(line.getLineType(), 1);
        EXPECT_EQ(line.getColor(), 3);
        EXPECT_EQ(line.getLayer(), 8);
        EXPECT_EQ(line.getScale(), 4.0);
        EXPECT_FALSE(line.isAuxiliary());
    }

    // Kind 2 of the old format is a construction line.
    record.code = 2;
    const Bytes bytes = join({float64(0), float64(0), float64(3), float64(4)});
    std::ofstream(path(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    int status = -1;
    C_instream in(path().c_str(), status);
    CLINE line;
    EXPECT_EQ(line.readLegacyRecord(in, record), 0);
    EXPECT_TRUE(line.isAuxiliary());
}

TEST_F(LineTest, TextFormAndDebugDump)
{
    CLINE line(C_point(0, 0), C_point(5, 5));
    // The argument is an offset added to both ends: (5, 5) + (10, 0) gives (15, 5).
    EXPECT_EQ(line.writeTextForm(C_point(10, 0)),
              "L 10.000000000000 0.000000000000 15.000000000000 5.000000000000\n");

    line.setLayer(7);
    ::testing::internal::CaptureStdout();
    line.print();
    std::ostringstream address;
    // The dump contains the address of the object, which changes from run to run, so the expected
    // text has to be built from this line in the same upper-case hexadecimal form.
    address << std::hex << std::uppercase << reinterpret_cast<uintptr_t>(&line);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nI am a CLINE (ADDR=" + address.str() + ")\np1(0, 0)\np2(5, 5)\nEbene = 7\n");
}

// ---- drawing ----

TEST_F(LineTest, DeviceLineTypesDrawTheirDashSequences)
{
    struct Case
    {
        int lineType;
        double length;
        std::vector<std::string> walk; // between "setColor" and the last "lineTo" and "flush"
    };
    // The lengths are chosen so that the pattern fits exactly and ends in a half dash. For line
    // type 1 that is 2 + 3 + 4 + 3 + 2 = 14: half dash, gap, full dash, gap, half dash. Line type
    // 2 adds dots of 0.2 between gaps of 1.5, giving 18.4, and 61 uses two dots per gap, giving
    // 21.8.
    const Case cases[] = {
        {0, 10, {"moveTo 0 0"}},
        {1, 14, {"moveTo 0 0", "lineTo 2 0", "moveTo 5 0", "lineTo 9 0", "moveTo 12 0"}},
        {2, 18.4,
         {"moveTo 0 0", "lineTo 3 0", "moveTo 4.5 0", "lineTo 4.7 0", "moveTo 6.2 0",
          "lineTo 12.2 0", "moveTo 13.7 0", "lineTo 13.9 0", "moveTo 15.4 0"}},
        {61, 21.8,
         {"moveTo 0 0", "lineTo 3 0", "moveTo 4.5 0", "lineTo 4.7 0", "moveTo 6.2 0",
          "lineTo 6.4 0", "moveTo 7.9 0", "lineTo 13.9 0", "moveTo 15.4 0", "lineTo 15.6 0",
          "moveTo 17.1 0", "lineTo 17.3 0", "moveTo 18.8 0"}},
    };
    for (const Case &c : cases) {
        CLINE line(C_attributes{6, static_cast<uint8_t>(c.lineType), 2, 3, 1.0},
                   C_line_geometry({0, 0}, {c.length, 0}));
        C_recording_display display;
        line.draw(&display, 0);
        std::vector<std::string> expected = {"setColor 6 " + std::to_string(c.lineType) +
                                             " 2 3 mode 0"};
        expected.insert(expected.end(), c.walk.begin(), c.walk.end());
        std::ostringstream end;
        // The closing stroke to the end point is common to all the line types, so it is left out
        // of the walks and added here. Default stream formatting writes 18.4 without trailing
        // zeros, as in the walks.
        end << "lineTo " << c.length << " 0";
        expected.push_back(end.str());
        expected.push_back("flush");
        EXPECT_EQ(display.lines, expected) << "line type " << c.lineType;
    }

    // The break line is a zigzag from p1 to p2.
    CLINE breakLine(C_attributes{6, 3, 2, 3, 1.0}, C_line_geometry({0, 0}, {100, 0}));
    C_recording_display display;
    breakLine.draw(&display, 1);
    // The number of zigzag corners is left open; only the start, the end and the presence of
    // strokes between them are fixed. The check also protects the index accesses below.
    ASSERT_GT(display.lines.size(), 4u);
    EXPECT_EQ(display.lines.front(), "setColor 6 3 2 3 mode 1");
    EXPECT_EQ(display.lines[1], "moveTo 0 0");
    EXPECT_EQ(display.lines[display.lines.size() - 2], "lineTo 100 0");
}

TEST_F(LineTest, DrawChoosesTheColourAndKeepsTheStoredOne)
{
    C_defaults &s = settings();
    CLINE line(C_attributes{6, 0, 4, 3, 1.0}, C_line_geometry({0, 0}, {1, 0}));
    const std::string list = std::to_string(s.getListColor());
    const std::string layer = std::to_string(s.getLayerColor(3));
    struct Case
    {
        int16_t colourMode;
        bool marked;
        std::string colour;
    };
    // The last two rows share colour mode 2 and differ only in the mark: a marked line takes the
    // list colour even where the layer colour would apply.
    const Case cases[] = {{0, false, "6"}, {1, false, "3"}, {2, false, layer}, {2, true, list}};
    for (const Case &c : cases) {
        s.setColorMode(c.colourMode);
        c.marked ? line.putInList() : line.putOutList();
        C_recording_display display;
        line.draw(&display, 0);
        EXPECT_EQ(display.lines.front(), "setColor " + c.colour + " 0 4 3 mode 0")
            << c.colourMode << c.marked;
        // The colour chosen for drawing may reach the display only. If draw left it in the line,
        // the next save would store it.
        EXPECT_EQ(line.getColor(), 6);
    }
}

TEST_F(LineTest, DrawPenDrawsOnlyTheGivenPen)
{
    CLINE line(C_attributes{6, 0, 2, 3, 1.0}, C_line_geometry({0, 0}, {1, 0}));
    // Pen 0 stands for all pens, 2 is the pen of the line, and 3 is a different one. For 3 the
    // display must receive no call at all, not even a colour change.
    for (int pen : {0, 2, 3}) {
        C_recording_display display;
        line.drawPen(&display, 0, pen);
        EXPECT_EQ(display.lines.empty(), pen == 3) << "pen " << pen;
    }
}

// A library line type of one stretchable dash per period of 10, in pen 5.
constexpr const char *dashPattern = "LINETYPE DESCRIPTIONFILE\n"
                                    "MUSTERLAENGE\n"
                                    "10.0\n"
                                    "FESTLAENGE\n"
                                    "0.0\n"
                                    "MUSTER\n"
                                    "L 0 0 5 0 0 5 5 1\n"
                                    "END MUSTER\n"
                                    "END\n";

// Keeps just the attribute changes of a recording. The tests below use their number as the count
// of pieces drawn, which avoids fixing the coordinates of a stretched pattern.
std::vector<std::string> colourLines(const C_recording_display &display)
{
    std::vector<std::string> found;
    for (const std::string &line : display.lines)
        if (line.starts_with("setColor"))
            found.push_back(line);
    return found;
}

TEST_F(LineTest, LibraryLineTypeDrawsItsPieces)
{
    writeLineType("40", dashPattern);
    C_defaults &s = settings();
    CLINE line(C_attributes{6, 40, 2, 3, 1.0}, C_line_geometry({0, 0}, {40, 0}));

    // In their own attributes, with line widths shown while they are drawn.
    C_recording_display own;
    line.draw(&own, 0);
    const std::vector<std::string> pieces = colourLines(own);
    ASSERT_FALSE(pieces.empty());
    // Colour 6 and layer 3 come from the line, while the pieces bring their own line type 0 and
    // pen 5 in place of 40 and 2.
    for (const std::string &piece : pieces)
        EXPECT_EQ(piece, "setColor 6 0 5 3 mode 0");
    // The width display is switched on only for the duration of draw; left on, it would change how
    // later elements are drawn.
    EXPECT_FALSE(s.getShowLineWidths());

    // A marked line draws them in its own attributes with the list colour.
    line.putInList();
    C_recording_display marked;
    line.draw(&marked, 0);
    const std::string listed =
        "setColor " + std::to_string(s.getListColor()) + " 40 2 3 mode 0";
    // Marking changes the attributes of the pieces but not their number: each now has line type 40
    // and pen 2 of the line itself.
    EXPECT_EQ(colourLines(marked), std::vector<std::string>(pieces.size(), listed));
    EXPECT_EQ(line.getColor(), 6);

    // By pen: only the pieces of the pen, or all of them for pen 0.
    for (int pen : {0, 5, 2}) {
        C_recording_display plotter;
        line.drawPen(&plotter, 0, pen);
        // The pen of the pieces decides, not that of the line: pen 2 belongs to the line but draws
        // nothing, while pen 5 draws all the pieces.
        EXPECT_EQ(colourLines(plotter).size(), pen == 2 ? 0u : pieces.size()) << "pen " << pen;
    }
    EXPECT_FALSE(s.getShowLineWidths());
}

TEST_F(LineTest, MissingLineTypeDrawsSolidAndKeepsTheLineType)
{
    // No description is written for line type 41, so the lookup fails. The line is drawn as one
    // stroke, but 41 is still passed to the display and kept in the line, so saving the drawing
    // does not lose it.
    CLINE line(C_attributes{6, 41, 2, 3, 1.0}, C_line_geometry({0, 0}, {10, 0}));
    C_recording_display display;
    line.draw(&display, 0);
    EXPECT_EQ(display.lines, (std::vector<std::string>{"setColor 6 41 2 3 mode 0",
                                                       "moveTo 0 0", "lineTo 10 0", "flush"}));
    EXPECT_EQ(line.getLineType(), 41);
    C_recording_display plotter;
    // Without pieces, the pen of the line counts again, so pen 2 gives the same output as draw.
    line.drawPen(&plotter, 0, 2);
    EXPECT_EQ(plotter.lines, display.lines);
}

// ---- geometry ----

// A stroker's walk stored as line records: read back, they are the chords of its ellipse in
// trunc(sweep / step) + 1 equal steps, each from the end of the one before, with the attributes
// given; forwards and backwards, axis-parallel, turned and mapped alike.
TEST_F(LineTest, StoreToWritesAStrokersWalkAsTheChordsOfItsEllipse)
{
    C_matrix mapping;
    mapping.setRows(2, 0, 5, 0, -1, 3); // twice as wide, mirrored, moved
    const struct
    {
        const char *what;
        double rotation;
        const C_matrix *matrix;
        double from;
        double to;
    } cases[] = {
        {"axis-parallel", 0.0, nullptr, 0.0, 1.5},
        {"turned", 0.5, nullptr, 1.0, -2.0},
        {"mapped", 0.5, &mapping, -0.25, 3.0},
    };
    const C_point centre(10, 20);
    const double a = 30, b = 10, step = 0.2;
    const C_attributes attributes{3, 0, 1, 7, 1.0};
    for (const auto &c : cases) {
        // Computes the ellipse point independently of the stroker: the axis-parallel point first,
        // then the rotation, then the centre, and the matrix last. Since the matrix mirrors and
        // stretches, another order would give different points.
        const auto pointOf = [&](double t) {
            const double x = a * std::cos(t), y = b * std::sin(t);
            const C_point p = centre + C_point(x * std::cos(c.rotation) - y * std::sin(c.rotation),
                                               x * std::sin(c.rotation) + y * std::cos(c.rotation));
            return c.matrix ? c.matrix->transform(p) : p;
        };
        // The reader below expects binary drawing records, so the output mode is fixed before the
        // stream is opened.
        settings().setOutputMode(T_output_mode::drawing);
        C_point last;
        {
            // The inner block closes the output stream before the file is opened for reading, and
            // ends the save numbering with it.
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path().c_str(), status);
            ASSERT_EQ(status, 0);
            C_stroker stroker(centre, C_point(a, b), step, c.rotation, c.matrix);
            // Holds the start of the first chord when storeTo is called and the end of the last
            // one afterwards, so a caller can continue from there.
            last = stroker.pointAt(c.from);
            storeTo(stroker, c.to, out, last, attributes);
        }
        int status = -1;
        C_instream in(path().c_str(), status);
        C_address_map map;
        std::vector<C_line_geometry> chords;
        while (scanToRecord(in) == CLINE::typeCode) {
            CLINE line;
            ASSERT_TRUE(line.retrieve(in, map)) << c.what;
            EXPECT_EQ(line.getColor(), 3) << c.what;
            chords.push_back(line.getGeometry());
        }
        // A sweep of 1.5 gives trunc(7.5) + 1 = 8 steps of 0.1875, and one of 3.25 gives
        // trunc(16.25) + 1 = 17. The added one keeps a step from becoming longer than the 0.2
        // asked for.
        const int steps = int(std::fabs(c.to - c.from) / step) + 1;
        ASSERT_EQ(chords.size(), size_t(steps)) << c.what;
        for (int k = 0; k < steps; ++k) {
            // The difference keeps its sign, so the parameters run downwards for the sweep from 1
            // to -2.
            const double t = c.from + (c.to - c.from) * k / steps;
            const double next = c.from + (c.to - c.from) * (k + 1) / steps;
            EXPECT_LT(chords[k].p1.distance(pointOf(t)), 1e-9) << c.what << " " << k;
            EXPECT_LT(chords[k].p2.distance(pointOf(next)), 1e-9) << c.what << " " << k;
        }
        EXPECT_EQ(last, chords.back().p2) << c.what;
    }
}

TEST_F(LineTest, AnswersDistancesAndNearestPoints)
{
    CLINE line(C_point(0, 0), C_point(4, 0));
    struct Case
    {
        C_point q;
        double distance;
        C_point nearest;
        C_point nearestEnd;
        int side;
    };
    // The line runs along the x axis from 0 to 4. For (7, 4) the foot would be (7, 0), outside the
    // segment, so the nearest point is the end (4, 0) and the distance is sqrt(9 + 16) = 5. The
    // side is taken from the unbounded carrier, which is why it is 1 there and 0 for (-3, 0).
    const Case cases[] = {
        {{2, 3}, 3, {2, 0}, {0, 0}, 1},   // above the middle: foot, tie goes to p1
        {{1, -2}, 2, {1, 0}, {0, 0}, -1}, // below, nearer p1
        {{7, 4}, 5, {4, 0}, {4, 0}, 1},   // beyond p2
        {{-3, 0}, 3, {0, 0}, {0, 0}, 0},  // on the carrier before p1
    };
    for (const Case &c : cases) {
        C_point out;
        EXPECT_DOUBLE_EQ(line.distance(c.q), c.distance);
        EXPECT_DOUBLE_EQ(line.distanceSquared(c.q), c.distance * c.distance);
        line.nearestPoint(out, c.q);
        EXPECT_EQ(out, c.nearest);
        line.nearestPoint2(out, c.q);
        EXPECT_EQ(out, c.nearestEnd);
        EXPECT_EQ(line.sideOf(c.q), c.side);
        // Left is meant as seen from the query point looking at the line: from above that is p2,
        // from below p1. A point on the carrier also gets p1.
        line.getLeftPoint(out, c.q);
        EXPECT_EQ(out, c.side > 0 ? C_point(4, 0) : C_point(0, 0));
    }
    C_point foot;
    // A false answer still fills foot with the point on the carrier. lot measures to that carrier
    // and gives 4, where distance gives 5 to the segment.
    EXPECT_FALSE(line.footOnSegment(C_point(7, 4), foot));
    EXPECT_EQ(foot, C_point(7, 0));
    EXPECT_DOUBLE_EQ(line.lot(C_point(7, 4)), 4.0);

    // A degenerate line answers by p1.
    CLINE dot(C_point(1, 1), C_point(1, 1));
    EXPECT_DOUBLE_EQ(dot.distance(C_point(4, 5)), 5.0);
    EXPECT_TRUE(dot.footOnSegment(C_point(4, 5), foot));
    EXPECT_EQ(foot, C_point(1, 1));
}

// A line whose squared length overflows or underflows still answers the distance of a point
// beside it, so that a click beside it picks it.
TEST_F(LineTest, AVeryLongOrVeryShortLineAnswersTheDistanceOfAPointBesideIt)
{
    struct Case
    {
        C_point end;
        C_point q;
        double distance;
    };
    // The square of 1e300 is infinite and that of 1e-200 is zero in a double, so a projection
    // divided by the squared length would fail. In the second row the line is y = x, and (0, 2)
    // lies 2 / sqrt(2) = sqrt(2) away from it.
    const Case cases[] = {
        {{1e300, 0}, {5, 1}, 1},
        {{1e300, 1e300}, {0, 2}, std::sqrt(2.0)},
        {{1e-200, 0}, {0, 1}, 1},
    };
    for (const Case &c : cases) {
        CLINE line(C_point(0, 0), c.end);
        EXPECT_NEAR(line.distance(c.q), c.distance, 1e-12) << c.end.x;
    }
}

TEST_F(LineTest, AnswersEndsMidpointBoxAndCopies)
{
    CLINE line(C_attributes{1, 2, 3, 4, 1.0}, C_line_geometry({5, -1}, {1, 3}));
    C_point out;
    line.significantPoint(out);
    EXPECT_EQ(out, C_point(3, 1));
    C_box box;
    line.getBox(box);
    // The ends are given with x falling and y rising, so the box has to sort each coordinate on
    // its own.
    EXPECT_EQ(box, C_box(1, -1, 5, 3));
    EXPECT_EQ(line.whichPoint(C_point(5, -1)), 1);
    EXPECT_EQ(line.whichPoint(C_point(1, 3)), 2);
    // An offset of 0.001 is already too far for whichPoint. The calls below show a similar
    // tolerance for getOppositePoint: 0.0005 is accepted, 0.002 is not.
    EXPECT_EQ(line.whichPoint(C_point(1, 3.001)), 0);
    line.getOppositePoint(out, C_point(5.0005, -1));
    EXPECT_EQ(out, C_point(1, 3));
    EXPECT_TRUE(line.getOppositePoint(C_point(1, 3.0005)));
    EXPECT_FALSE(line.getOppositePoint(C_point(1, 3.002)));
    EXPECT_DOUBLE_EQ(line.getLength(), std::sqrt(32.0));

    // Swapped ends and a different colour, pen, layer and scale still count as a copy. The line
    // type does not: otherType has the same points but line type 1 instead of 2.
    CLINE reversed(C_attributes{9, 2, 8, 7, 3.0}, C_line_geometry({1, 3}, {5, -1}));
    CLINE otherType(C_attributes{1, 1, 3, 4, 1.0}, C_line_geometry({5, -1}, {1, 3}));
    EXPECT_TRUE(line.isaCopyOf(&reversed));
    EXPECT_FALSE(line.isaCopyOf(&otherType));

    EXPECT_FALSE(line.isInvalid());
    CLINE far(C_point(std::numeric_limits<double>::infinity(), 0), C_point(1, 1));
    // Only a coordinate that is not a number makes a line invalid; an infinite one does not.
    EXPECT_FALSE(far.isInvalid());
    CLINE broken(C_point(0, std::nan("")), C_point(1, 1));
    EXPECT_TRUE(broken.isInvalid());
}

TEST_F(LineTest, TransformCarriesTheAttachedLineAndWidensTheGroup)
{
    C_group group;
    auto *line = new CLINE(C_point(0, 0), C_point(1, 0));
    line->link(&group);
    // The attached line passes into the ownership of the line, so only the outer one is deleted at
    // the end.
    line->setAttached(std::make_unique<CLINE>(C_point(0, 0), C_point(2, 0)));
    C_matrix shift;
    shift.setTranslation(C_point(10, 20));
    line->transform(shift);
    EXPECT_EQ(line->getGeometry().p2, C_point(11, 20));
    EXPECT_EQ(static_cast<CLINE *>(line->getAttached())->getGeometry().p2, C_point(12, 20));
    C_box box;
    group.getBox(box);
    // The group follows the transformed line up to x = 11. The attached line reaches 12 but does
    // not widen the box.
    EXPECT_EQ(box.max, C_point(11, 20));
    // The group lives until the end of the test, so the line has to leave it before being deleted;
    // otherwise the group would keep a pointer to freed memory.
    line->unlink();
    delete line;
}

TEST_F(LineTest, MarksItsPoints)
{
    CLINE line(C_point(0, 0), C_point(3, 4));
    C_recording_display display;
    // markPoints gives the first two crosses, in mode 0. markEndPoint with 2 adds the cross at p2
    // in mode 1, and with 3, which names no end, it adds nothing.
    line.markPoints(&display);
    line.markEndPoint(&display, 1, 2);
    line.markEndPoint(&display, 1, 3);
    EXPECT_EQ(display.lines, (std::vector<std::string>{"markerCross 0 0 mode 0",
                                                       "markerCross 3 4 mode 0",
                                                       "markerCross 3 4 mode 1"}));
}

// ---- whole drawings ----

class LineDrawingTest : public LineTest, protected C_test_drawing
{
protected:
    // The drawing is opened once the installation and settings are ready. Layers 0 and 12 are the
    // ones used by the lines of the test below.
    void SetUp() override
    {
        LineTest::SetUp();
        newDrawing();
        C_layer_table &layers = settings().getLayerTable();
        layers.setState(0, C_layer_table::editable | C_layer_table::defined);
        layers.setState(12, C_layer_table::editable | C_layer_table::defined);
    }
    // The drawing is closed while the installation and shared settings still exist, the reverse of
    // the order in SetUp.
    void TearDown() override
    {
        closeDrawing();
        LineTest::TearDown();
    }


    void addLine(const C_attributes &attributes, const C_line_geometry &g)
    {
        // The line stays linked in the root group, and nothing here deletes it. The box of the
        // group is widened explicitly after linking.
        auto *line = new CLINE(attributes, g);
        line->link(database->getRootGroup());
        database->getRootGroup()->growBox(line);
    }

    std::string file(const char *name) const { return (root / name).string(); }

};

TEST_F(LineDrawingTest, SurvivesSaveLoadSaveWithTheSameBytes)
{
    addLine(sampleAttributes, C_line_geometry({0, 0}, {10, 5}));
    // Line type 40 has no description here, which does not matter: saving has to keep the number.
    // The coordinate 1e-7 would be lost if it were rounded to six decimals on the way.
    addLine(C_attributes{1, 40, 3, 0, 2.0}, C_line_geometry({-1.25, 3}, {7, 1e-7}));
    addLine(sampleAttributes, C_line_geometry({1, 1}, {1, 1}));
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    // Starts an empty drawing, so the lines counted below can only come from the file.
    newDrawing();
    ASSERT_EQ(loadDrawing(file("a.kvd").c_str(), nullptr), 0);
    std::vector<CLINE *> lines;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next()) {
        // The cast below is unchecked, so the type is asserted first; an element of another kind
        // ends the test here.
        ASSERT_EQ(member->type(), CLINE::typeCode);
        lines.push_back(static_cast<CLINE *>(member));
    }
    ASSERT_EQ(lines.size(), 2u); // the degenerate line is gone
    EXPECT_EQ(lines[1]->getGeometry().p1, C_point(-1.25, 3));
    EXPECT_EQ(lines[1]->getLineType(), 40);
    EXPECT_EQ(lines[1]->getScale(), 2.0);

    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    // Two saves may carry different dates, so these are removed before comparing. The rest has to
    // match byte for byte, which also covers fields the checks above do not look at.
    EXPECT_EQ(withoutDates(fileText(root / "b.kvd")), withoutDates(fileText(root / "a.kvd")));
}

} // namespace
