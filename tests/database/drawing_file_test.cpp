/*
 * Exercises how drawings are written to disk and read back: the text header, the layer and
 * reference records, the nested element records, the curve and padded exports and the autosave.
 * Expected and damaged files are put together as strings of bytes, so a test can compare a whole
 * file or cut it at a pattern. The fixture prepares a temporary installation, message texts, an
 * empty drawing and a cleared layer table; most tests then fill the drawing with elements whose
 * payload is one number. Reading follows the file: header, layers, then references and elements,
 * from one stream. Output mode and layers sit in shared settings, so tests set the entries they
 * rely on.
 */
#include "database/drawing_file.h"

#include "database/address_map.h"
#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "database/type_codes.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "support/drawing_files.h"
#include "support/failing_rename.h"
#include "support/output_modes.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---- bytes ----

std::string bytes(std::initializer_list<int> values)
{
    // Appending one char at a time keeps zero bytes, which a string made from a C literal would
    // lose. A value such as 0xCC keeps its bit pattern as a char.
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// The file's big-endian numbers and length-counted texts as strings, so that whole files are
// built, cut and searched as text.
std::string word32(uint32_t v)
{
    // The highest byte goes first: 900 is 0x384 and becomes 00 00 03 84. Negative numbers are
    // passed as their unsigned pattern, -16 as 0xFFFFFFF0.
    return bytes({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
}

// Bits above the low sixteen are dropped; 300 gives 01 2C.
std::string word16(int v)
{
    return bytes({v >> 8 & 0xFF, v & 0xFF});
}

// The length counts the characters without a terminator: "neu" becomes 00 03 and three letters, an
// empty text just 00 00.
std::string sizedText(const std::string &s)
{
    return word16(static_cast<int>(s.size())) + s;
}

// Opens the layer, reference and element records. It has to stand above layerEnd and referenceEnd,
// which are built from it in the order of their definition.
const std::string marker = word32(0xCCCCCCCC);

// Byte 5 tells a layer record from the end record with its 6. layerRecord(3, 6, "drei") takes 4 +
// 3 + 2 + 4 = 13 bytes.
std::string layerRecord(int layer, int state, const std::string &name)
{
    return marker + bytes({5, layer, state}) + sizedText(name);
}

const std::string layerEnd = marker + bytes({6});
const std::string referenceEnd = marker + bytes({30});

// The count is stored with the values, so a block may hold more than the four values a save
// writes.
std::string printerBlock(const std::string &name, std::vector<int> values)
{
    std::string s = sizedText(name) + word32(static_cast<uint32_t>(values.size()));
    for (int v : values)
        s += word32(static_cast<uint32_t>(v));
    return s;
}

// lineCount includes the title and version lines: 9 means these two and the seven fixed ones, 12
// adds three more. The fixed lines are sheet format, scale, name, two dates, origin and part
// number.
std::string titleHeader(const std::string &version, int lineCount = 9)
{
    std::string s = "Tolvix Drawing " + std::to_string(lineCount) + "\n" + version + "\n";
    // The part number is read up to the first %$, so the last line gives "4711 " with its trailing
    // blank.
    for (const char *line : {"DIN 3", "1:2", "Welle", "01.02.03  4:05", "01.02.03  4:05",
                             "1.000000000000 2.000000000000", "4711 %$ rest"})
        s += std::string(line) + "\n";
    for (int extra = 9; extra < lineCount; ++extra)
        s += "extra\n";
    return s;
}

// A file that cannot be opened gives an empty string, so a missing file shows up in the comparison
// that uses the result.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path &path, const std::string &content)
{
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before a test opens it again.
    std::ofstream(path, std::ios::binary) << content;
}

// ---- element doubles ----

// An attributed element with one number as payload. It writes the record of its type code in
// the drawing-file modes, a curve line in output mode 5 and two numbers in output mode 6.
class C_record_double : public C_attr_geometric
{
public:
    int code;
    double value;

    explicit C_record_double(int code = 121, double value = 0.0, int layer = 0)
        : code(code), value(value)
    {
        // The attributes are fetched, changed and set as a whole, so that everything but the layer
        // keeps its default.
        C_attributes a = getAttributes();
        a.layer = static_cast<uint8_t>(layer);
        setAttributes(a);
    }

    int type() override { return code; }
    // A unit square at (value, value): 2.0 gives (2, 2) to (3, 3).
    void getBox(C_box &out) override { out = C_box(value, value, value + 1.0, value + 1.0); }
    void store(C_outstream &out) override
    {
        // The mode comes from the settings and not from the caller, so a save has to set it before
        // elements are stored. The default branch is the counterpart of retrieve; the other two
        // write no element header.
        switch (settings().getOutputMode()) {
        case T_output_mode::curves:
            out.writeLine(ringSprintf("L %g", value), 0);
            break;
        case T_output_mode::padded:
            out.writeInt32(code);
            out.writeDouble(value);
            break;
        default:
            storeHeader(out, code);
            out.writeDouble(value);
        }
    }
    bool retrieve(C_instream &in, C_address_map &map) override
    {
        // Reads in the order the default branch of store writes. If the header fails, the && stops
        // and value stays as it was.
        return retrieveHeader(in, map) && in.readDouble(value);
    }
    // The payload moves as the x of a point.
    void transform2(C_matrix m, double) override { value = m.transform(C_point(value, 0)).x; }
};

// The creator is a function without arguments, so the type code is fixed as a template argument
// and each code gets its own function. The value is 0.0 until retrieve fills it.
template <int Code> C_geometric *makeDouble()
{
    return new C_record_double(Code);
}

// Gives null for a group, a line or a null pointer.
C_record_double *asDouble(C_geometric *element)
{
    return dynamic_cast<C_record_double *>(element);
}

// Collects the direct members in the iterator's order; inner groups are listed but not opened. The
// vector does not own the elements, so it must not be used once their drawing is gone.
std::vector<C_geometric *> membersOf(C_group *group)
{
    std::vector<C_geometric *> members;
    C_group_iterator it(group);
    while (C_geometric *member = it.next())
        members.push_back(member);
    return members;
}

// Values of the doubles and "[...]" for groups, depth first.
std::string outline(C_group *group)
{
    // A number is followed by a blank, a bracket is not: the sample drawing gives "1 [2 [3 ]4 ]5
    // ". An empty group shows as "[]", while an element that is neither group nor double, such as
    // a line, leaves no trace.
    std::string s;
    for (C_geometric *member : membersOf(group)) {
        if (auto *inner = dynamic_cast<C_group *>(member))
            s += "[" + outline(inner) + "]";
        else if (auto *d = asDouble(member))
            s += ringSprintf("%g ", d->value);
    }
    return s;
}

// ---- fixture ----

class DrawingFileTest : public TempInstallation, protected C_test_drawing
{
protected:
    void SetUp() override
    {
        // The installation has to exist before the message texts are written into it.
        TempInstallation::SetUp();
        // Each line is number, tab, text. Tests compare the shown messages with these texts, and
        // some numbers return as answers: 1093 for a file that cannot be read, 93 for damage in
        // the layer records.
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n1491\tLEFT OUT:\n1493\tNOT SAVED:\n"
                                "1664\tBEYOND THE SIZE LIMIT\n1725\tNOT RENAMED:\n");
        // The doubles stand in for the line and arc classes.
        static const bool registered =
            registerElementType(121, makeDouble<121>) && registerElementType(122, makeDouble<122>);
        // The static above registers the two type codes once per process; later tests in the same
        // process reuse its result.
        ASSERT_TRUE(registered);
        newDrawing();
        // Layers start undefined and unnamed, so that a saved file holds layer 0 and whatever a
        // test defines itself.
        C_layer_table &layers = settings().getLayerTable();
        for (int layer = 0; layer < C_layer_table::layerCount; ++layer) {
            layers.setState(layer, 0);
            layers.setName(layer, nullptr);
        }
        // editable | defined is written to the file as state 6, displayOnly | defined as 5.
        layers.setState(0, C_layer_table::editable | C_layer_table::defined);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the drawing is closed while the installation still exists.
        closeDrawing();
        TempInstallation::TearDown();
    }


    // Makes an element, links it into the group and widens the group's box by it. The returned
    // pointer lets a test name, scale or relate the element afterwards.
    C_record_double *addDouble(C_group *group, double value, int layer = 0, int code = 121)
    {
        auto *element = new C_record_double(code, value, layer);
        element->link(group);
        group->growBox(element);
        return element;
    }

    // The group is empty when it is linked, so the parent's box is not grown here. After filling
    // an inner group, the sample drawing calls recomputeBox on the parent.
    C_group *addGroup(C_group *parent, const char *name = "")
    {
        auto *group = new C_group;
        group->setName(name);
        group->link(parent);
        return group;
    }

    C_group *rootGroup() { return database->getRootGroup(); }
    // Returns a temporary string: its c_str() may go straight into a call but must not be kept
    // beyond that statement.
    std::string file(const char *name) const { return (root / name).string(); }
    C_layer_table &layers() { return settings().getLayerTable(); }

    // Root: A (attached X, related to C with a data block), G [B, H [C], D], E.
    void buildSampleDrawing()
    {
        C_record_double *a = addDouble(rootGroup(), 1.0);
        // Names stand as plain text in the file, where the damage tests search for them to find
        // the place to cut or spoil.
        a->setName("A-rec");
        // Only lines enter the reference list when a drawing is read back.
        auto x = std::make_unique<CLINE>(C_point(9, 9), C_point(10, 10));
        // The list gets the bare pointer, which has to be taken before the move in the next
        // statement leaves x null. From then on A owns the line.
        database->addReferencedElement(x.get());
        a->setAttached(std::move(x));
        C_group *g = addGroup(rootGroup(), "G");
        addDouble(g, 2.0)->setName("B-rec");
        C_group *h = addGroup(g, "H");
        // Type 122 among elements of 121, so reading back has to pick the right creator inside a
        // nested group.
        C_record_double *c = addDouble(h, 3.0, 0, 122);
        c->setName("C-rec");
        addDouble(g, 4.0)->setName("D-rec");
        g->recomputeBox();          // H was empty when it joined G
        addDouble(rootGroup(), 5.0)->setName("E-rec");
        // The relation runs from the root into H, to an element that comes later in the file.
        // After a reload C must show it from its side as -7.
        a->relate(7, c, std::make_shared<C_relation_data>(C_relation_data{1, 2, 3}));
        c->setTag("Werkstoff", "St37");
    }

};

using DrawingHeaderTest = DrawingFileTest;
using LayerRecordsTest = DrawingFileTest;

// ---- the drawing header ----

TEST_F(DrawingHeaderTest, FieldsReadBackWhatTheSettersWrite)
{
    C_drawing_header header;
    EXPECT_EQ(header.getVersion(), "9.0 2");
    EXPECT_EQ(header.getPrinterName(), "kein Drucker");
    EXPECT_EQ(header.getPartNumber(), "NONE_NR ");
    // Sheet size -1 stands for a free format, whose area is 0, 0 to 100, 100 in a fresh header.
    EXPECT_EQ(header.getSheetSize(), -1);
    EXPECT_EQ(header.getFreeFormat(), C_box(0, 0, 100, 100));
    EXPECT_EQ(header.getScale(), 1.0);
    EXPECT_EQ(header.getOrigin(), C_point(0, 0));

    header.setDinFormat(3);
    header.setScale(2.5);
    header.setOrigin(C_point(1.5, -2.0));
    header.setPartNumber("4711");
    EXPECT_EQ(header.getSheetSize(), 3);
    EXPECT_EQ(header.getScale(), 2.5);
    EXPECT_EQ(header.getOrigin(), C_point(1.5, -2.0));
    EXPECT_EQ(header.getPartNumber(), "4711");

    // A free format replaces the DIN size set above, so the sheet size goes back to -1.
    header.setFreeFormat(C_box(-10, -5, 410, 290.5));
    EXPECT_EQ(header.getSheetSize(), -1);
    EXPECT_EQ(header.getFreeFormat(), C_box(-10, -5, 410, 290.5));

    // The hour may start with a blank, as in "01.02.03  4:05". With argument 0 the creation date
    // gets the same text as the date.
    header.stampDate(0);
    EXPECT_TRUE(std::regex_match(header.getDate().c_str(),
                                 std::regex(R"(\d\d\.\d\d\.\d\d [ \d]\d:\d\d)")));
    EXPECT_EQ(header.getCreationDate(), header.getDate());
}

TEST_F(DrawingHeaderTest, StoreWritesTheBlocksOfTheOutputMode)
{
    struct Case
    {
        T_output_mode mode;
        short dateFlag;
        const char *version;
        bool printer;
    };
    // Drawing mode writes the current version and the printer block, the two exchange modes write
    // "5.A D" and no printer. The date block depends on the flag, with 0 and 1 both tried in
    // drawing mode.
    const Case cases[] = {{T_output_mode::drawing, 0, "9.0 2", true},
                          {T_output_mode::drawing, 1, "9.0 2", true},
                          {T_output_mode::dxf, 1, "5.A D", false},
                          {T_output_mode::titleBlock, 0, "5.A D", false}};
    for (const Case &c : cases) {
        settings().setOutputMode(c.mode);
        C_drawing_header header;
        // The name is cut at the line break, since a second line would shift the header lines that
        // follow it.
        header.setName("Welle\r\nzweite Zeile");
        header.setPrinterValue(2, 297);
        {
            // The inner block ends the stream, so that buffered bytes are in the file before it is
            // read.
            int status = 0;
            C_outstream out(file("h.kvd").c_str(), status);
            EXPECT_EQ(header.store(out, nullptr, c.dateFlag), 1);
        }
        // Nine lines: title, version, empty sheet format and scale, the name, two empty dates, an
        // empty origin and the part number. The empty ones were not set on this header.
        std::string expected = std::string("Tolvix Drawing 9\n") + c.version +
                               "\n\n\nWelle\n\n\n\nNONE_NR %$\n";
        if (c.dateFlag) {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            // tm_mon counts from 0 and tm_year from 1900, so 5 February 2024 would be stored as 5,
            // 1, 124.
            expected += word32(0x77777777) + word32(local.tm_mday) + word32(local.tm_mon) +
                        word32(local.tm_year);
        }
        if (c.printer)
            expected += printerBlock("kein Drucker", {0, 0, 297, 0});
        EXPECT_EQ(readFile(file("h.kvd")), expected) << c.mode << ' ' << c.dateFlag;
    }
}

// After the header the stream must stand at the layer records, whatever optional blocks came.
TEST_F(DrawingHeaderTest, ReadsTheOptionalBlocksOfEachVersion)
{
    const std::string date = word32(0x77777777) + word32(5) + word32(1) + word32(124);
    const std::string preview = word32(0xDDDDDDDD) + word32(3) + "BMP";
    // The older preview has 14 numbers, 56 bytes, between its marker and the size of the image.
    std::string oldPreview = word32(0xDDDDDDDD);
    for (int i = 0; i < 14; ++i)
        oldPreview += word32(i);
    oldPreview += word32(2) + "xy";
    // One 32-bit and three 16-bit numbers, 10 bytes together.
    const std::string point = word32(1) + word16(2) + word16(3) + word16(4);
    // Behind the marker stand two points and then two lists, each a count with that many points: 4
    // + 20 + 14 + 24 = 62 bytes. A reader that misjudged one count would not stand at the layer
    // records afterwards.
    const std::string oldTail = word32(0xEEEEEEEE) + point + point + word32(1) + point + word32(2) +
                                point + point;
    struct Case
    {
        const char *name;
        std::string file;
        int version;
        const char *printerName;
        int printerValue3;
    };
    // The digits of the version make its number: "9.0 2" gives 902, "6.8 9" gives 689; "5.A D"
    // counts as 690. A printer block is expected at 902 but not at 901. With six printer values
    // the last two must be passed over as well, and with twelve header lines the three extra ones.
    const Case cases[] = {
        {"current, plain", titleHeader("9.0 2") + printerBlock("P", {1, 2, 3, 4}), 902, "P", 4},
        {"current, date and preview",
         titleHeader("9.0 2") + date + preview + printerBlock("P", {1, 2, 3, 4}), 902, "P", 4},
        {"six printer values", titleHeader("9.0 2") + printerBlock("Q", {1, 2, 3, 4, 5, 6}), 902,
         "Q", 4},
        {"901 without printer", titleHeader("9.0 1") + preview, 901, "kein Drucker", 0},
        {"exchange file", titleHeader("5.A D") + date, 690, "kein Drucker", 0},
        {"old preview", titleHeader("6.8 9") + oldPreview + word32(0), 689, "kein Drucker", 0},
        {"old preview with tail", titleHeader("5.A D") + date + oldPreview + oldTail, 690,
         "kein Drucker", 0},
        {"before blocks", titleHeader("6.8 8"), 688, "kein Drucker", 0},
        {"twelve lines", titleHeader("9.0 2", 12) + printerBlock("P", {1, 2, 3, 4}), 902, "P",
         4},
    };
    for (const Case &c : cases) {
        writeFile(root / "in.kvd", c.file + layerEnd);
        int status = 0;
        C_instream in(file("in.kvd").c_str(), status);
        C_drawing_header header;
        EXPECT_EQ(header.retrieve(in, 1), c.version) << c.name;
        // layerEnd begins with the marker. Meeting it as the next number shows that the header
        // took neither too few nor too many bytes.
        int next = 0;
        EXPECT_TRUE(in.readInt32(next) && next == static_cast<int>(0xCCCCCCCC)) << c.name;
        EXPECT_EQ(header.getPrinterName(), c.printerName) << c.name;
        EXPECT_EQ(header.getPrinterValue(3), c.printerValue3) << c.name;
        EXPECT_EQ(header.getName(), "Welle") << c.name;
        EXPECT_EQ(header.getPartNumber(), "4711 ") << c.name;
    }
}

// Stands in for the canvas: answers a fixed image and remembers the region asked for.
class C_fake_renderer : public C_preview_renderer
{
public:
    std::vector<unsigned char> image;
    std::vector<C_box> regions;

    std::vector<unsigned char> renderPreview(const C_box &region) override
    {
        regions.push_back(region);
        return image;
    }
};

TEST_F(DrawingHeaderTest, PreviewBlockComesFromTheRenderer)
{
    settings().setDrawingArea(C_box(0, 0, 420, 297));
    struct Case
    {
        int headerSwitch;
        std::string image;
        bool written;
    };
    // With the switch on, an empty image leaves no block in the file; with the switch off even an
    // available image is not written.
    const Case cases[] = {{1, "BM-image", true}, {1, "", false}, {0, "BM-image", false}};
    for (const Case &c : cases) {
        C_fake_renderer renderer;
        renderer.image.assign(c.image.begin(), c.image.end());
        setPreviewRenderer(&renderer);
        settings().setHeaderSwitch(c.headerSwitch);
        C_drawing_header header;
        {
            int status = 0;
            C_outstream out(file("p.kvd").c_str(), status);
            header.store(out, nullptr, 0);
            // Stands for the first layer record, so that the read below can check where the header
            // ends.
            out.writeInt32(static_cast<int>(0xCCCCCCCC));
        }
        // The renderer is a local object of this pass, so the registered pointer has to go before
        // it does.
        setPreviewRenderer(nullptr);
        const std::string content = readFile(root / "p.kvd");
        // The printer name must follow at once: marker, size 8, the eight bytes of "BM-image",
        // then the printer block.
        const std::string preview = word32(0xDDDDDDDD) + word32(8) + "BM-image";
        EXPECT_EQ(content.find(preview + sizedText("kein Drucker")) != std::string::npos, c.written)
            << c.headerSwitch << ' ' << c.image;
        if (c.headerSwitch) {
            ASSERT_EQ(renderer.regions.size(), 1u);
            // The region is the drawing area widened by a tenth of its size on each side. 420
            // gives 42, so x runs from -42 to 462; 297 gives 29.7, so y runs from -29.7 to 326.7.
            const C_box &region = renderer.regions[0];
            EXPECT_DOUBLE_EQ(region.min.x, -42);
            EXPECT_DOUBLE_EQ(region.min.y, -29.7);
            EXPECT_DOUBLE_EQ(region.max.x, 462);
            EXPECT_DOUBLE_EQ(region.max.y, 326.7);
        }

        int status = 0;
        C_instream in(file("p.kvd").c_str(), status);
        EXPECT_EQ(header.retrieve(in, 1), 902);
        int next = 0;
        EXPECT_TRUE(in.readInt32(next) && next == static_cast<int>(0xCCCCCCCC));
    }
}

// The four bytes put back after looking for a block may have come in with a refill of the
// stream's buffer.
TEST_F(DrawingHeaderTest, PutsBackAMarkerReadAcrossARefill)
{
    for (int shift = 0; shift < 6; ++shift) {
        // This version has no printer block, so the search for optional blocks runs into the
        // marker of the first layer record and has to give it back.
        std::string head = titleHeader("5.A D");
        // Fills the header up to 1022 + shift bytes. With shift 0 the marker behind it covers
        // bytes 1022 to 1025 and so lies across 1024, with 1 it starts at 1023, with 2 exactly at
        // 1024; the remaining shifts start just behind.
        const std::string name(1024 - 2 - head.size() + shift, 'n');
        // 5 is the length of "Welle": the padding lengthens the name line, and the number of
        // header lines stays 9.
        head.insert(head.find("Welle") + 5, name);
        writeFile(root / "in.kvd", head + layerRecord(3, 6, "drei") + layerEnd);
        int status = 0;
        C_instream in(file("in.kvd").c_str(), status);
        C_drawing_header header;
        EXPECT_EQ(header.retrieve(in, 1), 690) << shift;
        int next = 0;
        EXPECT_TRUE(in.readInt32(next) && next == static_cast<int>(0xCCCCCCCC)) << shift;
    }
}

TEST_F(DrawingHeaderTest, WithoutTheFullFlagKeepsSevenStringsAndNoPrinter)
{
    // The header lines alone are enough for readCreationDate; no printer block or layer records
    // follow here.
    writeFile(root / "old.kvd", titleHeader("9.0 2"));
    {
        int status = 0;
        C_instream in(file("old.kvd").c_str(), status);
        C_drawing_header header;
        header.readCreationDate(in);
        EXPECT_EQ(header.getCreationDate(), "01.02.03  4:05");
    }

    writeFile(root / "in.kvd",
              titleHeader("9.0 2") + printerBlock("P", {1, 2, 3, 4}) + layerEnd);
    int status = 0;
    C_instream in(file("in.kvd").c_str(), status);
    C_drawing_header header;
    // With 0 the creation date is taken over, while part number and printer keep their defaults
    // although the file holds 4711 and P.
    EXPECT_EQ(header.retrieve(in, 0), 902);
    EXPECT_EQ(header.getCreationDate(), "01.02.03  4:05");
    EXPECT_EQ(header.getPartNumber(), "NONE_NR ");
    EXPECT_EQ(header.getPrinterName(), "kein Drucker");
    EXPECT_EQ(header.getPrinterValue(0), 0);
}

TEST_F(DrawingHeaderTest, RefusesWhatIsNotAWholeHeader)
{
    const std::string head = titleHeader("9.0 2");
    struct Case
    {
        const char *name;
        std::string file;
    };
    // Sizes and counts are tried as negative numbers, such as 0xFFFFFFF0 for -16, and as more than
    // the file holds, such as 5000 bytes announced with 3 present. In the last case the 20 zero
    // bytes are the two points of the old tail, and the count behind them is -1.
    const Case cases[] = {
        {"empty", ""},
        {"other text", "Hello, this is not a drawing\n"},
        {"count too long", "Tolvix Drawing 12345\n9.0 2\n"},
        {"no header lines", "Tolvix Drawing 1\n"},
        {"missing line", "Tolvix Drawing 9\n9.0 2\nDIN 3\n"},
        {"negative preview size", head + word32(0xDDDDDDDD) + word32(0xFFFFFFF0) + "abc"},
        {"preview past the end", head + word32(0xDDDDDDDD) + word32(5000) + "abc"},
        {"negative printer count", head + sizedText("P") + word32(0x80000000) + layerEnd},
        {"printer block cut", head + sizedText("P") + word32(4) + word32(1)},
        {"printer name cut", head + word16(30) + "kein"},
        {"old preview negative count", titleHeader("6.9 0") + word32(0xDDDDDDDD) +
                                           std::string(56, '\0') + word32(0) + word32(0xEEEEEEEE) +
                                           std::string(20, '\0') + word32(0xFFFFFFFF)},
    };
    for (const Case &c : cases) {
        writeFile(root / "in.kvd", c.file);
        int status = 0;
        C_instream in(file("in.kvd").c_str(), status);
        C_drawing_header header;
        // 0 means refused; a header that was read answers with its version number.
        EXPECT_EQ(header.retrieve(in, 1), 0) << c.name;
    }
}

TEST_F(DrawingHeaderTest, ReadsTheOldBinaryHeader)
{
    // The old header is a block of 2048 bytes with its fields at fixed offsets, followed by a tail
    // of numbers.
    std::string block(2048, '\0');
    auto put = [&block](size_t at, const void *value, size_t size) {
        std::memcpy(block.data() + at, value, size);
    };
    put(2, "3.10 A", 6);
    // The two dates fill their ten bytes and touch each other and the name, with no terminator
    // between them, so they have to be read by width.
    put(10, "12.05.1991", 10);
    put(20, "01.06.1992", 10);
    // The byte 1 is not part of the name, which must read back as "FLANSCH 1".
    put(30, "FLANSCH 1\x01", 10);
    block[60] = '4';
    const int field1 = 12, field2 = 34;                     // in the host's order
    // The numbers from 1034 on go with texts of 35 bytes from 1074 on. The second text fills its
    // whole field, so of 5, 6 and 7 just "5 Rohr" is taken over, while the count is still kept as
    // 3.
    const short count = 3, numbers[] = {5, 6, 7};
    put(1024, &field1, 4);
    put(1028, &field2, 4);
    put(1032, &count, 2);
    put(1034, numbers, sizeof numbers);
    put(1074, "Rohr", 4);
    put(1074 + 35, std::string(35, 'x').data(), 35);        // no terminator: composition ends
    // memcpy gets at the bits of the double, and the higher half goes first. The tail is
    // big-endian, unlike the numbers inside the block.
    auto bigEndian = [](double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return word32(static_cast<uint32_t>(bits >> 32)) + word32(static_cast<uint32_t>(bits));
    };
    // Origin x, origin y and scale take 24 bytes and the zeros 36, so the tail has 60.
    const std::string tail = bigEndian(10.5) + bigEndian(-3.0) + bigEndian(5.0) +
                             std::string(4 * 8 + 4, '\0');
    writeFile(root / "old.kvd", block + tail + "rest");
    int status = 0;
    C_instream in(file("old.kvd").c_str(), status);
    C_drawing_header header;
    EXPECT_EQ(header.retrieve(in, 1), 310);
    EXPECT_EQ(header.getVersion(), "3.10 A");
    EXPECT_EQ(header.getSheetSize(), 4);
    EXPECT_EQ(header.getScale(), 5.0);
    EXPECT_EQ(header.getName(), "FLANSCH 1");
    EXPECT_EQ(header.getDate(), "01.06.1992");
    // The old date has no time of day, so 00:00 is added.
    EXPECT_EQ(header.getCreationDate(), "12.05.1991 00:00");
    EXPECT_EQ(header.getOrigin(), C_point(10.5, -3.0));
    EXPECT_EQ(header.getPartNumber(), "12 ");
    // The text behind the tail must come next, which shows that exactly 2048 + 60 = 2108 bytes
    // were taken.
    C_string rest;
    in.readLine(rest, 0);
    EXPECT_EQ(rest, "rest");
    {
        C_outstream out(file("new.kvd").c_str(), status);
        header.store(out, nullptr, 0);
    }
    const std::string written = readFile(root / "new.kvd");
    // A save puts the old fields into the part number line, parted by %$: 12, 34, the count 3 and
    // "5 Rohr". What stands before the first %$ is the "12 " that getPartNumber gave above.
    EXPECT_NE(written.find("\n12 %$ 34 %$ 3 %$ 5 Rohr %$ \n"), std::string::npos) << written;
}

// ---- layer records ----

TEST_F(LayerRecordsTest, WritesOnlyDefinedLayers)
{
    layers().setState(7, C_layer_table::displayOnly | C_layer_table::defined);
    layers().setName(7, "Kontur");
    layers().setState(3, C_layer_table::editable);      // not defined: not written
    int status = 0;
    {
        C_outstream out(file("l.kvd").c_str(), status);
        storeLayers(layers(), out);
    }
    // Layer 0 was defined by SetUp. The records go by ascending layer number, and the end record
    // closes them.
    EXPECT_EQ(readFile(file("l.kvd")),
              layerRecord(0, 6, "") + layerRecord(7, 5, "Kontur") + layerEnd);
}

TEST_F(LayerRecordsTest, TakesOrMergesStatesByVersionAndDrawing)
{
    struct Case
    {
        const char *version;
        bool drawingHasElements;
        uint8_t current;
        uint8_t fromFile;
        uint8_t expected;
    };
    // For version 902 a drawing without elements takes the file's state as it is: 0x0A and 0x05
    // give 0x05. With elements the states are merged: editable wins over display-only, the defined
    // bit is added and the drawing's other bits stay, so 0x09 and 0x02 give 0x0E (8 + 4 + 2). For
    // the two older versions the file's state does not count and just the defined bit is added:
    // 0x01 and 0x06 give 0x05.
    const Case cases[] = {
        {"9.0 2", false, 0x00, 0x06, 0x06}, {"9.0 2", false, 0x0A, 0x05, 0x05},
        {"9.0 2", true, 0x00, 0x06, 0x06},  {"9.0 2", true, 0x00, 0x05, 0x05},
        {"9.0 2", true, 0x02, 0x05, 0x06},  {"9.0 2", true, 0x01, 0x06, 0x06},
        {"9.0 2", true, 0x09, 0x02, 0x0E},  {"9.0 2", true, 0x20, 0x00, 0x24},
        {"5.A D", false, 0x01, 0x06, 0x05}, {"9.0 1", true, 0x00, 0x06, 0x04},
    };
    for (const Case &c : cases) {
        newDrawing();
        // retrieveLayers goes by the version in the header of the current drawing, so it has to be
        // set before the call.
        database->getHeader().setVersion(c.version);
        // One linked element is enough to turn taking the states into merging them.
        if (c.drawingHasElements)
            addDouble(rootGroup(), 1.0);
        layers().setState(5, c.current);
        layers().setName(5, "alt");
        writeFile(root / "l.kvd", layerRecord(5, c.fromFile, "neu") + layerEnd);
        int status = 0;
        C_instream in(file("l.kvd").c_str(), status);
        EXPECT_EQ(retrieveLayers(layers(), in), 1);
        EXPECT_EQ(layers().getState(5), c.expected)
            << c.version << ' ' << c.drawingHasElements << ' ' << int(c.current);
        EXPECT_EQ(layers().getName(5), "neu");
    }
    // Layer 5 still has the name "neu" from the last case. Append mode joins the new name to it
    // with "+=", where the loop above saw it replaced.
    layers().setMergeMode(C_layer_table::mergeAppend);
    writeFile(root / "l.kvd", layerRecord(5, 6, "dazu") + layerEnd);
    int status = 0;
    C_instream in(file("l.kvd").c_str(), status);
    EXPECT_EQ(retrieveLayers(layers(), in), 1);
    EXPECT_EQ(layers().getName(5), "neu+=dazu");
}

TEST_F(LayerRecordsTest, DamagedRecordsKeepTheLayersBefore)
{
    const std::string first = layerRecord(1, 6, "eins");
    // One whole record is followed by a wrong marker, by an unknown record type, by a name cut
    // after 2 of its 10 characters, or by nothing, so that the end record is absent.
    const std::string cases[] = {
        first + word32(0xCCCCCC00) + bytes({5, 2, 6}) + sizedText("zwei"),
        first + marker + bytes({7, 2, 6}) + sizedText("zwei"),
        first + marker + bytes({5, 2, 6}) + word16(10) + "zw",
        first,
    };
    for (const std::string &content : cases) {
        newDrawing();
        // Names from the case before would otherwise pass for freshly read ones.
        layers().setName(1, nullptr);
        layers().setName(2, nullptr);
        writeFile(root / "l.kvd", content);
        int status = 0;
        C_instream in(file("l.kvd").c_str(), status);
        EXPECT_EQ(retrieveLayers(layers(), in), 0);
        EXPECT_EQ(layers().getName(1), "eins");
        EXPECT_EQ(layers().getName(2).length(), 0);
    }
}

// ---- saving and loading ----

TEST_F(DrawingFileTest, EmptyDrawingHasTheGoldenBytes)
{
    // Sheet format, scale and origin are set in the settings, not in the header. The save carries
    // them into the header lines as "DIN 4", "1:2" and an origin with twelve decimals.
    settings().setSheetFormat(4);
    settings().setScale(2.0);
    settings().setOriginPoint(C_point(1.5, -2.0));
    layers().setState(7, C_layer_table::displayOnly | C_layer_table::defined);
    layers().setName(7, "Kontur");
    database->getHeader().setPrinterName("Plotter A3");
    database->getHeader().setPrinterValue(0, 2);
    database->getHeader().setPrinterValue(1, 8);

    EXPECT_EQ(saveDrawing(file("leer.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    // The save stamps the date, so it has to be fetched afterwards. On this first save both date
    // lines are the same.
    const std::string date = database->getHeader().getDate().c_str();
    const std::string expected =
        "Tolvix Drawing 9\n"
        "9.0 2\n"
        "DIN 4\n"
        "1:2\n"
        "\n" +
        date + "\n" + date + "\n" +
        "1.500000000000 -2.000000000000\n"
        "NONE_NR %$\n" +
        printerBlock("Plotter A3", {2, 8, 0, 0}) + layerRecord(0, 6, "") +
        layerRecord(7, 5, "Kontur") + layerEnd + referenceEnd;
    EXPECT_EQ(readFile(root / "leer.kvd"), expected);
    // The folder may hold no file whose name continues the target's, as a leftover of the write
    // would.
    for (const auto &entry : std::filesystem::directory_iterator(root))
        EXPECT_FALSE(entry.path().filename().string().starts_with("leer.kvd.")) << entry.path();

    // Read back into a new drawing with other settings and layers.
    newDrawing();
    // These values differ from the saved ones, so a load that did not restore them would be
    // noticed.
    settings().setSheetFormat(2);
    settings().setScale(1.0);
    layers().setState(7, 0);
    layers().setName(7, nullptr);
    C_scripted_shell shell;
    EXPECT_EQ(loadDrawing(file("leer.kvd").c_str(), nullptr), 0);
    EXPECT_TRUE(shell.messages.empty());
    // 1 is the count of a drawing into which nothing was read or added.
    EXPECT_EQ(database->countElements(), 1);
    EXPECT_FALSE(database->isModified());
    EXPECT_EQ(layers().getState(7), 0x05);
    EXPECT_EQ(layers().getName(7), "Kontur");
    EXPECT_EQ(settings().getSheetFormat(), 4);
    EXPECT_EQ(settings().getScale(), 2.0);
    EXPECT_EQ(settings().getOrigin(), C_point(1.5, -2.0));
    EXPECT_EQ(database->getHeader().getPrinterName(), "Plotter A3");
    EXPECT_EQ(database->getHeader().getPrinterValue(1), 8);
}

TEST_F(DrawingFileTest, SaveLoadSaveGivesTheSameBytes)
{
    buildSampleDrawing();
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    // A completed save clears both flags, the one for the next save and the one for the next
    // autosave.
    EXPECT_FALSE(database->isModified());
    EXPECT_FALSE(database->isChangedSinceAutosave());

    newDrawing();
    ASSERT_EQ(loadDrawing(file("a.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(outline(rootGroup()), "1 [2 [3 ]4 ]5 ");
    const std::vector<C_geometric *> top = membersOf(rootGroup());
    C_geometric *a = top[0];
    ASSERT_NE(a->getAttached(), nullptr);
    ASSERT_EQ(a->getAttached()->type(), typeLine);
    EXPECT_EQ(static_cast<CLINE *>(a->getAttached())->getGeometry().p1, C_point(9, 9));
    EXPECT_EQ(a->getName(), "A-rec");
    // The path follows the outline: top[1] is G, its member 1 is H, and member 0 of H is C.
    C_geometric *c = membersOf(static_cast<C_group *>(membersOf(static_cast<C_group *>(top[1]))[1]))[0];
    EXPECT_EQ(c->type(), 122);
    EXPECT_EQ(c->getTag("Werkstoff"), "St37");
    // A has the relation with its code, partner and data; C must answer to the opposite code -7.
    C_assoc_iterator relations(a->getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    ASSERT_TRUE(relations.next(code, partner, data));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(partner, c);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, (C_relation_data{1, 2, 3}));
    EXPECT_TRUE(c->hasRelation(-7));

    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    // Each save stamps its own date, so the dates are removed before the bytes are compared.
    EXPECT_EQ(withoutDates(readFile(root / "b.kvd")), withoutDates(readFile(root / "a.kvd")));
}

// Elements share their scales in a table of 255 values and keep the others for themselves: a
// drawing with many more distinct scales reads back every value bit for bit, and saves the same.
TEST_F(DrawingFileTest, ScalesPastTheSharedTableSurviveSaveLoadSave)
{
    // Zeros of both signs, very small and very large values come first, then 700 distinct numbers
    // from 1.5 up in steps of 1/1024, which a double holds exactly. That makes 705 scales for 255
    // places in the table.
    std::vector<double> scales = {-0.0, 0.0, 1e-300, 4.9e-324, 1e300};
    for (int i = 0; i < 700; ++i)
        scales.push_back(1.5 + i / 1024.0);
    for (size_t i = 0; i < scales.size(); ++i)
        addDouble(rootGroup(), static_cast<double>(i))->setScale(scales[i]);
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(file("a.kvd").c_str(), nullptr), 0);
    const std::vector<C_geometric *> read = membersOf(rootGroup());
    ASSERT_EQ(read.size(), scales.size());
    // The bit patterns are compared, because == would take -0.0 for 0.0.
    for (size_t i = 0; i < scales.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(asDouble(read[i])->getScale()),
                  std::bit_cast<uint64_t>(scales[i]))
            << i;
    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(withoutDates(readFile(root / "b.kvd")), withoutDates(readFile(root / "a.kvd")));
}

// A command may hold copies outside the drawing whose attached elements wait in the reference
// list (a cut-out before it is placed): the file leaves them out, as it leaves out their holders.
TEST_F(DrawingFileTest, AttachedElementsOfCopiesOutsideTheDrawingAreNotWritten)
{
    buildSampleDrawing();
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    // This line is not linked into any group and so is not part of the drawing, although its
    // attached line is entered in the reference list.
    CLINE outside(C_point(0, 0), C_point(5, 0));
    auto copy = std::make_unique<CLINE>(C_point(0, 0), C_point(6, 0));
    database->addReferencedElement(copy.get());
    outside.setAttached(std::move(copy));
    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    // The list holds a bare pointer. It has to be removed before outside is destroyed at the end
    // of the test together with its attached line.
    database->removeReferenced(outside.getAttached());
    EXPECT_EQ(withoutDates(readFile(root / "b.kvd")), withoutDates(readFile(root / "a.kvd")));
}

// Cut or spoiled files keep what was read before the damage and say that the file is damaged.
TEST_F(DrawingFileTest, DamagedFilesKeepWhatPrecedesTheDamage)
{
    buildSampleDrawing();
    ASSERT_EQ(saveDrawing(file("good.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    const std::string good = readFile(root / "good.kvd");
    // Keeps what stands before the first match. If the pattern did not occur, find would give npos
    // and the whole file would be kept.
    auto cutAt = [&good](const std::string &pattern) { return good.substr(0, good.find(pattern)); };
    // Changes one byte at a distance from the first match. A negative offset works because the
    // unsigned sum wraps around: -16 lands 16 bytes before the match.
    auto spoil = [&good](const std::string &pattern, size_t offset, char by) {
        std::string s = good;
        s[s.find(pattern) + offset] = by;
        return s;
    };
    struct Case
    {
        const char *name;
        std::string content;
        int message;
        const char *outline;
    };
    // The first 20 bytes are the title line of 17 and three characters of the version. The first
    // record with byte 170 ends H, the innermost group, so D is missing from those outlines. In
    // front of E's name stand 4 + 4 + 2 + 2 + 1 + 2 = 15 bytes of ids, header fields and length,
    // so the type byte lies at -16.
    const Case cases[] = {
        {"cut in the header", good.substr(0, 20), 1093, ""},
        {"cut in the layer records", cutAt(layerEnd) + marker, 93, ""},
        {"cut in the reference records", cutAt(referenceEnd), 1093, ""},
        {"cut in a nested record", cutAt("D-rec"), 1093, "1 [2 [3 ]]"},
        {"cut before a group end", cutAt(marker + bytes({170})), 1093, "1 [2 [3 ]]"},
        {"refused type in a group", spoil(marker + bytes({170}), 4, 99), 1093, "1 [2 [3 ]]"},
        {"refused type at the top", spoil("E-rec", -16, 99), 1093, "1 [2 [3 ]4 ]"},
        {"coordinate point as reference", spoil(marker + bytes({29}), 9, 33), 1093, ""},
        {"not a drawing", "GIF89a...", 1093, ""},
    };
    for (const Case &c : cases) {
        newDrawing();
        writeFile(root / "bad.kvd", c.content);
        C_scripted_shell shell;
        EXPECT_EQ(loadDrawing(file("bad.kvd").c_str(), nullptr), c.message) << c.name;
        // One message for each file, even when the failure passes through several levels of nested
        // groups.
        EXPECT_EQ(shell.messages.size(), 1u) << c.name;
        EXPECT_EQ(outline(rootGroup()), c.outline) << c.name;
    }
}

// Inserting a drawing reads its element part into a group and moves it; a damaged element part
// is no group to insert.
TEST_F(DrawingFileTest, ReadDrawingStreamFillsTheGroupAndMovesIt)
{
    buildSampleDrawing();
    ASSERT_EQ(saveDrawing(file("good.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    const std::string good = readFile(root / "good.kvd");
    writeFile(root / "cut.kvd", good.substr(0, good.find("D-rec")));
    struct Case
    {
        const char *name;
        int version; // 0: the file's own
        bool answered;
        const char *outline;
    };
    // A whole element part answers with the group itself and moves the numbers by 10, inner groups
    // included. Version -1 is refused with nothing read. The cut file leaves what was read in the
    // group, unmoved: 1 stays 1.
    const Case cases[] = {
        {"good.kvd", 0, true, "11 [12 [13 ]14 ]15 "},
        {"good.kvd", -1, false, ""},
        {"cut.kvd", 0, false, "1 [2 [3 ]]"},
    };
    for (const Case &c : cases) {
        newDrawing();
        int status = 0;
        C_instream in(file(c.name).c_str(), status);
        C_drawing_header header;
        // The element part comes last in the file, so header and layers have to be taken from the
        // same stream before readDrawingStream can start.
        const int version = header.retrieve(in, 1);
        ASSERT_TRUE(retrieveLayers(layers(), in)) << c.name;
        C_group group;
        C_group *read = group.readDrawingStream(in, c.version ? c.version : version,
                                                C_point(10, 0));
        EXPECT_EQ(read == &group, c.answered) << c.name << ' ' << c.version;
        EXPECT_EQ(outline(&group), c.outline) << c.name << ' ' << c.version;
    }
}

// Element headers carry the id of the attached element only from version 460 on.
TEST_F(DrawingFileTest, ReadsTheElementRecordsOfTheFileVersion)
{
    // 7.0 and 1.0 as big-endian doubles.
    const std::string seven = bytes({0x40, 0x1C, 0, 0, 0, 0, 0, 0});
    const std::string one = bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
    // Marker, type and id 1 come first, then the id of the attached element where the version has
    // one. 1.0 ends the header and 7.0 is the payload. A reader expecting the other layout would
    // be 4 bytes off and miss the 7.
    auto record = [&](bool attachedId) {
        return marker + bytes({121}) + word32(1) + (attachedId ? word32(0) : "") + word16(0) +
               word16(0) + bytes({1}) + sizedText("n") + bytes({0, 0, 1, 0}) + one + seven;
    };
    struct Case
    {
        const char *version;
        std::string content;
    };
    // "4.5 5" is 455 and so lies below 460; its file also has no printer block and no reference
    // records.
    const Case cases[] = {
        {"4.5 5", titleHeader("4.5 5") + layerEnd + record(false)},
        {"9.0 2", titleHeader("9.0 2") + printerBlock("P", {0, 0, 0, 0}) + layerEnd +
                      referenceEnd + record(true)},
    };
    for (const Case &c : cases) {
        newDrawing();
        writeFile(root / "v.kvd", c.content);
        EXPECT_EQ(loadDrawing(file("v.kvd").c_str(), nullptr), 0) << c.version;
        EXPECT_EQ(outline(rootGroup()), "7 ") << c.version;
        // The version of the file just loaded remains available after the load.
        EXPECT_EQ(readVersion(), versionOf(c.version));
    }
}

// The message names the file.
TEST_F(DrawingFileTest, RefusesFilesItCannotRead)
{
    struct Case
    {
        const char *name;
        std::string content;
        const char *message;
    };
    // Block and tail have their full length of 2048 + 60 bytes, so it is the version 3.10 and not
    // a cut that gets the file refused.
    std::string legacy(2048 + 8 * 7 + 4, '\0');
    legacy.replace(2, 4, "3.10");
    const Case cases[] = {
        {"old binary format", legacy, "CANNOT READ: das alte Dateiformat (vor Version 4) wird "
                                      "nicht gelesen"},
        {"exchange file without reference records",
         titleHeader("5.A D") + layerEnd + marker + bytes({121}), "CANNOT READ"},
        {"missing file", "", "CANNOT READ"},
    };
    for (const Case &c : cases) {
        newDrawing();
        // A file from the case before would stand in for the missing one. Empty content means that
        // none is written.
        std::filesystem::remove(root / "x.kvd");
        if (c.content.size())
            writeFile(root / "x.kvd", c.content);
        C_scripted_shell shell;
        EXPECT_EQ(loadDrawing(file("x.kvd").c_str(), nullptr), messageCannotRead) << c.name;
        EXPECT_EQ(shell.messages, std::vector<std::string>{file("x.kvd") + ":\n" + c.message})
            << c.name;
        EXPECT_EQ(database->countElements(), 1) << c.name;
    }
}

TEST_F(DrawingFileTest, ExchangeModesChangeVersionPrinterAndReferenceRecords)
{
    // The attached element is not entered in the reference list, so where a mode writes that list,
    // its end record follows the layers directly.
    addDouble(rootGroup(), 1.0)->setAttached(std::make_unique<C_record_double>(121, 2.0));
    struct Case
    {
        T_output_mode mode;
        const char *version;
        bool printer;
        bool references;
    };
    // The version alone does not tell whether reference records follow: iges writes them,
    // titleBlock and tiff do not, and all three carry "5.A D".
    const Case cases[] = {{T_output_mode::drawing, "9.0 2", true, true},
                          {T_output_mode::iges, "5.A D", false, true},
                          {T_output_mode::titleBlock, "5.A D", false, false},
                          {T_output_mode::tiff, "5.A D", false, false}};
    for (const Case &c : cases) {
        settings().setOutputMode(T_output_mode::drawing);
        ASSERT_EQ(saveDrawing(file("x.kvd").c_str(), c.mode, 0, 0), 0);
        // The mode passed to the save holds for that save; afterwards the settings have their
        // earlier mode back.
        EXPECT_EQ(settings().getOutputMode(), T_output_mode::drawing);
        const std::string content = readFile(root / "x.kvd");
        // The title line "Tolvix Drawing 9" takes 17 bytes with its line end, so the version
        // starts at offset 17.
        EXPECT_EQ(content.substr(17, 5), c.version) << c.mode;
        EXPECT_EQ(content.find("kein Drucker") != std::string::npos, c.printer) << c.mode;
        const size_t afterLayers = content.find(layerEnd) + layerEnd.size();
        EXPECT_EQ(content.substr(afterLayers, 5) == referenceEnd, c.references) << c.mode;
    }
}

TEST_F(DrawingFileTest, FailedSaveKeepsTheOldFile)
{
    // Forty records of about 40 bytes each take the file well past the limit of 300 bytes.
    for (int i = 0; i < 40; ++i)
        addDouble(rootGroup(), i);
    const std::string old = "the previous drawing";
    writeFile(root / "z.kvd", old);
    // The size limit holds for a whole process. Setting it in a child keeps it away from the files
    // of the other tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process at the limit. When it is ignored, the write
        // fails with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        setrlimit(RLIMIT_FSIZE, &limit);
        C_scripted_shell shell;
        const int answer = saveDrawing(file("z.kvd").c_str(), T_output_mode::drawing, 0, 0);
        // The file-size limit stands in for a full disk, and is named as what it is.
        const bool once = shell.messages == std::vector<std::string>{"BEYOND THE SIZE LIMIT"};
        // A failed expectation in the child would not reach the parent, so the exit code carries
        // the result. _exit leaves without running the exit handlers the child has copied from the
        // parent.
        _exit(answer == messageBeyondSizeLimit && once && !streamWriteFailed() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(root / "z.kvd"), old);
    for (const auto &entry : std::filesystem::directory_iterator(root))
        EXPECT_FALSE(entry.path().filename().string().starts_with("z.kvd.")) << entry.path();
}

// Another stream failed before: the saves start with a clear flag, so the old failure does not
// make a good save report one.
TEST_F(DrawingFileTest, AnEarlierWriteFailureDoesNotFailTheNextSave)
{
    struct Case
    {
        const char *name;
        int (*save)(const char *path);
    };
    const Case cases[] = {
        {"save", [](const char *path) { return saveDrawing(path, T_output_mode::drawing, 0, 0); }},
        {"autosave", [](const char *path) { return autosaveDrawing(path); }},
    };
    for (const Case &c : cases) {
        // An autosave writes nothing for an unchanged drawing, so each case needs a new change
        // first.
        database->add(new C_record_double(121, 1.0));
        {
            int status = 0;
            C_outstream failing(file("failing").c_str(), status);
            // 32768 characters are one more than a signed 16-bit number can count. The assertion
            // below makes sure that this write did set the failure flag.
            failing.writeString(C_string(std::string(32768, 'x').c_str()));
        }
        ASSERT_TRUE(streamWriteFailed()) << c.name;
        C_scripted_shell shell;
        EXPECT_EQ(c.save(file("a.kvd").c_str()), 0) << c.name;
        EXPECT_TRUE(shell.messages.empty()) << c.name;
        EXPECT_TRUE(std::filesystem::exists(root / "a.kvd")) << c.name;
        // Otherwise the file from the first case would satisfy the existence check of the second.
        std::filesystem::remove(root / "a.kvd");
    }
}

TEST_F(DrawingFileTest, SaveIntoAMissingFolderFails)
{
    C_scripted_shell shell;
    // A missing folder is not created for the save; the answer and one message report the failure.
    EXPECT_EQ(saveDrawing(file("nowhere/a.kvd").c_str(), T_output_mode::drawing, 0, 0),
              messageCannotWrite);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"CANNOT WRITE"});
}

// A save written whole whose rename over the earlier file fails says the system's reason, and
// the earlier file stays.
TEST_F(DrawingFileTest, ASaveWhoseRenameFailsSaysTheSystemsReason)
{
    std::ofstream(file("a.kvd")) << "earlier";
    database->add(new C_record_double(121, 1.0));
    C_scripted_shell shell;
    {
        // The rename onto this path fails with EIO while the object lives; the block ends that
        // before the results are checked.
        const C_failing_rename failing(file("a.kvd"), EIO);
        // The answer here is compositionEntry, while a folder in the place of the target, in the
        // next test, gives messageCannotWrite.
        EXPECT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0),
                  compositionEntry);
    }
    EXPECT_EQ(shell.messages,
              std::vector<std::string>{std::string("NOT RENAMED: ") + std::strerror(EIO)});
    EXPECT_EQ(fileText(file("a.kvd")), "earlier");
}

// The store has written everything when the rename over the target (a folder here) fails: the
// drawing still counts as changed, for the next save and the next autosave.
TEST_F(DrawingFileTest, AFailedSaveLeavesTheDrawingChanged)
{
    database->add(new C_record_double(121, 1.0));
    ASSERT_TRUE(database->isModified());
    ASSERT_TRUE(database->isChangedSinceAutosave());
    // A file cannot be renamed over a folder, so the save fails at its last step.
    std::filesystem::create_directories(root / "a.kvd" / "inside");
    C_scripted_shell shell;
    EXPECT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), messageCannotWrite);
    // The flags may be cleared only after the rename has worked. Cleared earlier, they would make
    // the change look saved, and the next autosave would skip it.
    EXPECT_TRUE(database->isModified());
    EXPECT_TRUE(database->isChangedSinceAutosave());
}

TEST_F(DrawingFileTest, AutosaveKeepsElementsOfInactiveLayers)
{
    // With 0 a normal save leaves out elements of layer 4, which is display-only here; the
    // autosave has to keep them.
    settings().setSaveInactiveLayers(0);
    layers().setState(4, C_layer_table::displayOnly | C_layer_table::defined);
    addDouble(rootGroup(), 1.0, 4);
    database->getHeader().setName("Welle");

    EXPECT_EQ(saveDrawing(file("s.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    EXPECT_EQ(autosaveDrawing(file("s.auto").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "s.auto"));   // nothing changed since the save

    addDouble(rootGroup(), 2.0, 4);
    database->setModified(1);
    database->add(new C_record_double(121, 3.0, 0));
    EXPECT_EQ(autosaveDrawing(file("s.auto").c_str()), 0);
    // An autosave does not count as a save: the drawing stays modified and just the autosave flag
    // is cleared. The layer states and the header name are also as before, although the file
    // itself carries the name "Autosave".
    EXPECT_TRUE(database->isModified());
    EXPECT_FALSE(database->isChangedSinceAutosave());
    EXPECT_EQ(layers().getState(4), C_layer_table::displayOnly | C_layer_table::defined);
    EXPECT_EQ(database->getHeader().getName(), "Welle");

    newDrawing();
    ASSERT_EQ(loadDrawing(file("s.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(outline(rootGroup()), "");
    newDrawing();
    ASSERT_EQ(loadDrawing(file("s.auto").c_str(), nullptr), 0);
    EXPECT_EQ(outline(rootGroup()), "1 2 3 ");
    EXPECT_EQ(database->getHeader().getName(), "Autosave");
}

TEST_F(DrawingFileTest, CurveFileFramesTheThreeDimensionalGroups)
{
    for (int16_t scaled : {0, 1}) {
        newDrawing();
        settings().setScaleOnStore(scaled);
        // Groups named 3D_GROUP are framed by C with a running number and E, so 2 stands in frame
        // 1 and 4 in frame 2. The elements of the plain group are written without a frame. A last
        // E closes the file.
        addDouble(rootGroup(), 1.0);
        addDouble(addGroup(rootGroup(), "3D_GROUP"), 2.0);
        addDouble(addGroup(rootGroup(), "plain"), 3.0);
        addDouble(addGroup(rootGroup(), "3D_GROUP"), 4.0);
        addGroup(addGroup(rootGroup(), "3D_GROUP"));          // holds only groups: not written

        ASSERT_EQ(saveDrawing(file("c.3d").c_str(), T_output_mode::curves, 0, 0), 0);

        const C_drawing_header &header = database->getHeader();
        const std::string title = scaled ? "Tolvix 3D TMP_2D_3D" : "Tolvix 3D CURVE";
        const std::string date = header.getDate().c_str();
        EXPECT_EQ(header.getCreationDate(), header.getDate());
        // The first number counts the bytes from the line end behind it up to the D line: 8 line
        // ends and the "6" make 9, then come the title, 5 for the version and both dates. With
        // dates of 14 characters and the 15 of "Tolvix 3D CURVE" this is 9 + 15 + 5 + 28 = 57. The
        // 6 is the number of header lines that follow it, two of them empty.
        const std::string expected = std::to_string(9 + title.size() + 5 + 2 * date.size()) +
                                     "\n6\n" + title + "\n9.0 2\n\n" + date + "\n" + date +
                                     "\n\nD curve\n" + (scaled ? "T TMP_2D_3D" : "T CURVES") +
                                     "\nL 1\nC 1\nL 2\nE\nL 3\nC 2\nL 4\nE\nE";
        EXPECT_EQ(readFile(root / "c.3d"), expected) << scaled;
    }
}

TEST_F(DrawingFileTest, PaddedExportEndsWithItsBlocks)
{
    addDouble(rootGroup(), 1.0);
    addDouble(addGroup(rootGroup(), "3D_GROUP"), 2.0);

    ASSERT_EQ(saveDrawing(file("p.bin").c_str(), T_output_mode::padded, 0, 0), 0);

    const std::string content = readFile(root / "p.bin");
    EXPECT_EQ(content.substr(17, 5), "5.A D");
    // In this mode the element block follows the layers directly, with no reference records
    // between.
    const size_t start = content.find(layerEnd) + layerEnd.size();
    // 1.0 is 0x3FF00000 and a zero word, 2.0 is 0x40000000 and a zero word. The body has ten
    // words, 40 bytes, so 2008 zero bytes fill up the block.
    const std::string body = word32(121) + word32(0x3FF00000) + word32(0) + word32(24) + word32(0) +
                             word32(121) + word32(0x40000000) + word32(0) + word32(9) + word32(0);
    // The length 2048 frames the block on both sides: in front with the highest byte first, behind
    // it with the lowest first, as 00 08 00 00.
    const std::string expected = word32(2048) + body + std::string(2048 - body.size(), '\0') +
                                 bytes({0x00, 0x08, 0x00, 0x00});
    EXPECT_EQ(content.substr(start), expected);
}

// A line with a NaN coordinate is one the next read would drop: the save leaves it out, the load
// of a file holding one (written elsewhere) leaves it out, the rest stays, and each says how
// many it left out.
TEST_F(DrawingFileTest, InvalidElementsAreLeftOutByTheSaveAndTheLoadAndCounted)
{
    // The y values 0 and 10 differ, so the line has a length for whatever finite x values it gets.
    const auto addLine = [this](double x1, double x2) {
        auto *line = new CLINE(C_point(x1, 0), C_point(x2, 10));
        line->link(rootGroup());
        rootGroup()->growBox(line);
        return line;
    };
    const auto lineCount = [this] { return membersOf(rootGroup()).size(); };
    addLine(1, 2);
    // 123.25 occurs in none of the other lines, so its eight bytes can be found in the saved file
    // later.
    CLINE *spoiled = addLine(123.25, 3);
    addLine(4, 5);
    ASSERT_EQ(saveDrawing(file("whole.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    const std::string whole = readFile(root / "whole.kvd");

    // Spoiled after the first save, so that whole.kvd still holds three valid lines.
    spoiled->setGeometry(C_line_geometry(C_point(std::nan(""), 0), C_point(3, 10)));
    {
        C_scripted_shell shell;
        // Leaving an element out is not a failed save: the answer is 0, and the message gives the
        // count.
        EXPECT_EQ(saveDrawing(file("saved.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        EXPECT_EQ(shell.messages, std::vector<std::string>{"NOT SAVED: 1"});
    }
    newDrawing();
    {
        C_scripted_shell shell;
        ASSERT_EQ(loadDrawing(file("saved.kvd").c_str(), nullptr), 0);
        EXPECT_EQ(lineCount(), 2u);
        EXPECT_TRUE(shell.messages.empty()) << "the save wrote nothing the load drops";
    }

    std::string withNan = whole;
    const std::string x = bytes({0x40, 0x5E, 0xD0, 0, 0, 0, 0, 0}); // 123.25
    ASSERT_NE(withNan.find(x), std::string::npos);
    // The new bytes are a NaN. They are as long as the old ones, so everything behind them keeps
    // its place.
    withNan.replace(withNan.find(x), x.size(), bytes({0x7F, 0xF8, 0, 0, 0, 0, 0, 0}));
    writeFile(root / "nan.kvd", withNan);
    newDrawing();
    C_scripted_shell shell;
    ASSERT_EQ(loadDrawing(file("nan.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(lineCount(), 2u);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"LEFT OUT: 1"});
}

// A group all of whose elements are invalid would read back empty and be reported as damaged:
// the save leaves the group out with its elements and counts them; the load finds nothing amiss.
TEST_F(DrawingFileTest, AGroupOfInvalidElementsOnlyIsLeftOutWhole)
{
    auto *kept = new CLINE(C_point(0, 0), C_point(10, 0));
    kept->link(rootGroup());
    auto *group = new C_group;
    group->link(rootGroup());
    // Both ends of each line are the same point (x, 2), so the lines have no length and count as
    // invalid.
    for (const double x : {3.0, 7.0})
        (new CLINE(C_point(x, 2), C_point(x, 2)))->link(group);
    {
        C_scripted_shell shell;
        EXPECT_EQ(saveDrawing(file("saved.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        // The two lines are counted; the group that is left out with them is not.
        EXPECT_EQ(shell.messages, std::vector<std::string>{"NOT SAVED: 2"});
    }
    newDrawing();
    C_scripted_shell shell;
    ASSERT_EQ(loadDrawing(file("saved.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(membersOf(rootGroup()).size(), 1u);
    EXPECT_TRUE(shell.messages.empty()) << "the save wrote nothing the load drops";
}

// A group's box holds only what the save writes and reading links into it: a group whose
// elements were all deleted and an invalid element leave it as its other members make it, or the
// drawing read back would save another box.
TEST_F(DrawingFileTest, AGroupsBoxLeavesOutWhatTheSaveLeavesOut)
{
    auto *group = new C_group;
    group->link(rootGroup());
    (new CLINE(C_point(0, 0), C_point(10, 0)))->link(group);
    auto *emptied = new C_group;
    emptied->link(group);
    auto *deleted = new CLINE(C_point(-50, -5), C_point(-40, -5));
    deleted->link(emptied);
    // Unlinked before it is deleted, so that the group does not keep a pointer to it. The group
    // itself stays in the drawing, now empty.
    deleted->unlink();
    delete deleted;
    (new CLINE(C_point(80, 9), C_point(80, 9)))->link(group);
    {
        C_scripted_shell shell;
        ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    }
    newDrawing();
    ASSERT_EQ(loadDrawing(file("a.kvd").c_str(), nullptr), 0);
    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    EXPECT_EQ(withoutDates(readFile(root / "b.kvd")), withoutDates(readFile(root / "a.kvd")));
    C_box box;
    membersOf(rootGroup()).front()->getBox(box);
    // The line from (0, 0) to (10, 0) alone makes the box: neither the deleted line from x = -50
    // nor the one without length at (80, 9) stretches it.
    EXPECT_EQ(box, C_box(0, 0, 10, 0));
}

TEST_F(DrawingFileTest, RetrieveLeavesTheDrawingModified)
{
    buildSampleDrawing();
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    int status = 0;
    C_instream in(file("a.kvd").c_str(), status);
    // Does the steps of a load by hand: header, layers and elements come from one stream, in this
    // order.
    ASSERT_EQ(database->getHeader().retrieve(in, 1), 902);
    ASSERT_EQ(retrieveLayers(layers(), in), 1);
    EXPECT_EQ(database->retrieve(in, nullptr), 1);
    // After loadDrawing a drawing counts as unmodified; retrieve by itself leaves the flag set.
    EXPECT_TRUE(database->isModified());
    EXPECT_EQ(readVersion(), 902);
}

} // namespace
