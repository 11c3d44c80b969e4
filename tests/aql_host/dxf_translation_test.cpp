#include "dxf_text.h"
#include "dxf_import_fixture.h"
#include "dxf_entity_chunks.h"

#include "settings/layer_table.h"
#include "settings/settings.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using Rows = std::vector<std::string>;

// A DXF drawing written with dxflib's writer: the layer table, one block, then
// the elements that the entities function writes.
template <typename T_entities>
std::string writeDxf(const std::filesystem::path &file, T_entities entities)
{
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> out(dxf.out(file.c_str(), DL_Codes::AC1015));
    dxf.writeHeader(*out);
    out->sectionEnd();
    out->sectionTables();
    dxf.writeVPort(*out);
    out->tableLayers(3);
    dxf.writeLayer(*out, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    dxf.writeLayer(*out, DL_LayerData("walls", 0), DL_Attributes("", 1, 0, "CONTINUOUS", 1.0));
    dxf.writeLayer(*out, DL_LayerData("hidden", 0), DL_Attributes("", -3, 0, "CONTINUOUS", 1.0));
    out->tableEnd();
    out->sectionEnd();
    out->sectionBlocks();
    dxf.writeBlock(*out, DL_BlockData("bolt", 0, 0, 0, 0));
    dxf.writeLine(*out, DL_LineData(0, 0, 0, 1, 0, 0), DL_Attributes("0", 3, 0, "BYLAYER", 1.0));
    dxf.writeEndBlock(*out, "bolt");
    out->sectionEnd();
    out->sectionEntities();
    entities(dxf, *out);
    out->sectionEnd();
    out->dxfEOF();
    out->close();
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

DL_Attributes on(const char *layer, int colour)
{
    return DL_Attributes(layer, colour, 0, "BYLAYER", 1.0);
}

class DxfTranslation : public DxfImportTest
{
protected:
    // Two opposite corners of the box of the drawing's only text, left bottom and right top
    // unturned, as "x y x y"; empty when the drawing holds anything else.
    std::string onlyTextBox()
    {
        const std::vector<C_geometric *> made = elements();
        auto *text = made.size() == 1 ? dynamic_cast<C_text *>(made.front()) : nullptr;
        if (!text)
            return "";
        const std::array<C_point, 4> corners = text->getBoxCorners();
        char box[100];
        std::snprintf(box, sizeof box, "%.2f %.2f %.2f %.2f", corners[0].x, corners[0].y,
                      corners[2].x, corners[2].y);
        return box;
    }
};

TEST_F(DxfTranslation, TheElementsOfADxfDrawingArriveWithTheirLayersAndColours)
{
    import(writeDxf(root / "a.dxf", [](DL_Dxf &dxf, DL_WriterA &out) {
        dxf.writeLine(out, DL_LineData(0, 0, 0, 10, 0, 0), on("walls", 256));
    dxf.writeArc(out, DL_ArcData(5, 5, 0, 2, 0, 90), on("0", 5));
    dxf.writeCircle(out, DL_CircleData(20, 0, 0, 3), on("walls", 256));
    dxf.writeEllipse(out, DL_EllipseData(0, 20, 0, 4, 0, 0, 0.5, 0, 2 * std::numbers::pi),
                     on("0", 2));
    dxf.writeSpline(out, DL_SplineData(2, 0, 3, 0, 8), on("0", 2));
    for (const auto &[x, y] : {std::pair(0, 0), std::pair(5, 10), std::pair(10, 0)})
        dxf.writeControlPoint(out, DL_ControlPointData(x, y, 0, 1));
    dxf.writeText(
        out, DL_TextData(1, 2, 0, 0, 0, 0, 2.5, 1, 0, 0, 0, "say \"hi\" @ \\ back", "STANDARD", 0),
        on("hidden", 256));
    dxf.writeInsert(out, DL_InsertData("bolt", 100, 0, 0, 2, 2, 1, 90, 1, 1, 0, 0), on("0", 256));
}));
EXPECT_EQ(shapes(),
          Rows({"line 0 0 10 0", "arc 5 5 r 2 from 0 over 1.571",
                "arc 20 0 r 3 from 0 over 7", "ellipse 0 20 a 4 b 2 at 0 from 0 over 8",
                "open spline of 1 from 0 0 to 10 0",
                "text 1 0.25 h 2.5 \"say \"hi\" @ \\ back\n\" font std", "line 100 0 100 2"}));
const std::vector<C_geometric *> made = elements();
ASSERT_EQ(made.size(), 7U);
const C_layer_table &layers = settings().getLayerTable();
const int walls = dynamic_cast<C_attr_geometric *>(made[0])->getAttributes().layer;
EXPECT_STREQ(layers.getName(walls).c_str(), "walls");
EXPECT_EQ(look(made[0]), look(made[2]));
// The colour index of the element, else of its layer, gives the pen.
EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[0])->getAttributes().pen, 1);
EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[1])->getAttributes().pen, 5);
const int hidden = dynamic_cast<C_attr_geometric *>(made[5])->getAttributes().layer;
EXPECT_STREQ(layers.getName(hidden).c_str(), "hidden");
EXPECT_EQ(layers.getState(hidden) & (C_layer_table::editable | C_layer_table::displayOnly), 0);
} // namespace

// dxflib reads lines of at most 1023 bytes and stopped for good at a longer one, never coming
// to the end of the file: the import hung. Such a line is cut, and the rest of the file arrives.
TEST_F(DxfTranslation, ALineLongerThanTheReaderTakesIsCutAndTheRestOfTheFileArrives)
{
    const std::string words(3000, 'W');
    import(dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "10", "0", "20",
                     "0", "40", "2.5", "1", words.c_str(), "0", "LINE", "8", "0", "10", "0",
                     "20", "0", "11", "5", "21", "5", "0", "ENDSEC", "0", "EOF"}));
    const std::vector<C_geometric *> made = elements();
    ASSERT_EQ(made.size(), 2U);
    auto *text = dynamic_cast<C_text *>(made[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getParams().text, (std::string(1023, 'W') + "\n").c_str());
    EXPECT_EQ(shape(made[1]), "line 0 0 5 5");
}

// A solid hatch becomes a filled area and a hatch of lines a hatch, both of hidden copies of
// their edges; a dimension whose points measure nothing comes as the block it refers to, whose
// elements of layer "0" and colour BYBLOCK take the dimension's; line types come by name, a text's slant from its style.
TEST_F(DxfTranslation, HatchesDimensionsLineTypesAndSlantsArriveAsTheProgramHasThem)
{
    import(dxfLines(
        {"0",  "SECTION", "2",  "TABLES", "0",  "TABLE",   "2",  "STYLE",  "0",  "STYLE",
         "2",  "Leaning", "70", "0",      "40", "0",       "41", "1",      "50", "15",
         "71", "0",       "42", "2.5",    "3",  "txt",     "0",  "ENDTAB", "0",  "ENDSEC",
         "0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK",   "2",  "*D1",    "70", "1",
         "10", "0",       "20", "0",      "0",  "LINE",    "8",  "0",      "62", "0",
         "10", "0",       "20", "30",     "11", "40",      "21", "30",     "0",  "ENDBLK",
         "0",  "ENDSEC",  "0",  "SECTION", "2", "ENTITIES", "0", "HATCH",  "8",  "walls",
         "62", "4",       "10", "0",      "20", "0",       "30", "0",      "2",  "SOLID",
         "70", "1",       "71", "0",      "91", "1",       "92", "1",      "93", "3",
         "72", "1",       "10", "0",      "20", "0",       "11", "10",     "21", "0",
         "72", "1",       "10", "10",     "20", "0",       "11", "10",     "21", "10",
         "72", "1",       "10", "10",     "20", "10",      "11", "0",      "21", "0",
         "97", "0",       "75", "0",      "76", "1",       "98", "0",      "0",  "HATCH",
         "8",  "0",       "10", "0",      "20", "0",       "30", "0",      "2",  "_USER",
         "70", "0",       "71", "0",      "91", "1",       "92", "1",      "93", "2",
         "72", "1",       "10", "0",      "20", "0",       "11", "10",     "21", "0",
         "72", "2",       "10", "5",      "20", "0",       "40", "5",      "50", "0",
         "51", "180",     "73", "1",      "97", "0",       "75", "0",      "76", "1",
         "52", "30",      "41", "2.5",    "77", "0",       "78", "0",      "98", "0",
         "0",  "DIMENSION", "8", "dims",  "62", "3",       "2",  "*D1",    "10", "0",
         "20", "30",      "70", "0",      "0",  "LINE",    "8",  "0",      "6",  "HIDDEN2",
         "10", "0",       "20", "50",     "11", "1",       "21", "50",     "0",  "LINE",
         "8",  "0",       "6",  "TOLVIX_61", "10", "0",    "20", "60",     "11", "1",
         "21", "60",      "0",  "TEXT",   "8",  "0",       "7",  "Leaning", "10", "0",
         "20", "70",      "40", "2",      "1",  "slanted", "0",  "ENDSEC", "0",  "EOF"}));
    const std::vector<C_geometric *> made = elements();
    std::vector<std::string> shown;
    for (C_geometric *e : made)
        if (e->hasDisplayFlag())
            shown.push_back(shape(e));
    EXPECT_EQ(shown, Rows({"plane of 3 colour 3", "hatch of 2", "line 0 30 40 30",
                           "line 0 50 1 50", "line 0 60 1 60",
                           "text 0 68.6 h 2 \"slanted\n\" font std"}));
    ASSERT_EQ(made.size(), 11U) << "five hidden edges";
    const C_layer_table &layers = settings().getLayerTable();
    auto *dimensionLine = dynamic_cast<C_attr_geometric *>(made[7]);
    ASSERT_TRUE(dimensionLine);
    EXPECT_STREQ(layers.getName(dimensionLine->getAttributes().layer).c_str(), "dims");
    EXPECT_EQ(dimensionLine->getAttributes().pen, 3);
    auto *hatch = dynamic_cast<C_hatch *>(made[6]);
    ASSERT_TRUE(hatch);
    EXPECT_DOUBLE_EQ(hatch->getFamilies().front().distance, 2.5);
    EXPECT_NEAR(hatch->getFamilies().front().angle, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[8])->getLineType(), 1);
    EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[9])->getLineType(), 61);
    auto *text = dynamic_cast<C_text *>(made[10]);
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->getParams().slant, 15 * std::numbers::pi / 180, 1e-6);
}

// Each family of lines of a hatch pattern arrives as a hatch at its spacing and angle, over the
// hidden copies of all the boundary's loops: the two families of ANSI37 at twice the scale, a
// turned ANSI31, BRICK with its two dashed upright lines (one family of continuous lines here),
// and ANSI31 in a block placed turned and stretched, where the lines turn and close up with it.
TEST_F(DxfTranslation, EveryFamilyOfAHatchPatternArrivesAtItsSpacingAndAngle)
{
    const std::filesystem::path file = root / "patterns.dxf";
    runEzdxf(root, R"(
def hatch(owner, name, x, scale=1.0, angle=0.0, island=False):
    h = owner.add_hatch()
    h.set_pattern_fill(name, scale=scale, angle=angle)
    h.paths.add_polyline_path([(x, 0), (x + 20, 0), (x + 20, 20), (x, 20)], is_closed=True)
    if island:
        h.paths.add_polyline_path([(x + 5, 5), (x + 10, 5), (x + 10, 10), (x + 5, 10)], is_closed=True)
doc = ezdxf.new('R2000', units=4)
msp = doc.modelspace()
hatch(msp, 'ANSI37', 0, scale=2, island=True)
hatch(msp, 'ANSI31', 40, angle=15)
hatch(msp, 'BRICK', 80)
hatch(doc.blocks.new('tile'), 'ANSI31', 0)
msp.add_blockref('tile', (200, 0), dxfattribs={'xscale': 2, 'yscale': 1, 'rotation': 90})
doc.saveas(')" + file.string() + "')\n");
    std::ifstream in(file);
    import(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<std::string> hatches;
    for (C_geometric *e : elements())
        if (auto *hatch = dynamic_cast<C_hatch *>(e))
            for (const C_hatch_params &family : hatch->getFamilies()) {
                char text[80];
                const double degrees =
                    std::round(family.angle * 180 / std::numbers::pi * 1000) / 1000;
                std::snprintf(text, sizeof text, "%s every %.4f at %.3f", shape(e).c_str(),
                              family.distance, std::fmod(degrees + 360, 180));
                hatches.push_back(text);
            }
    EXPECT_EQ(hatches, Rows({"hatch of 8 every 6.3500 at 45.000",
                             "hatch of 8 every 6.3500 at 135.000",
                             "hatch of 4 every 3.1750 at 60.000",
                             "hatch of 4 every 6.3500 at 0.000",
                             "hatch of 4 every 12.7000 at 90.000",
                             "hatch of 4 every 4.0161 at 116.565"}));
}

// The box of every text "ABCD" of height 2 (6.72 wide and 3.4 high in the program's font, its
// letters' base line 0.7 above its bottom) lies where the DXF justification puts it: a TEXT by
// its second point (50, 10), at the start (30, 10) when left on the base line, centred between
// the two when aligned or fitted; an MTEXT of the lines "AB" and "CDEF" by its attachment point
// (50, 40), the top of the first line's letters to the base line of the last one, turned with
// the text.
TEST_F(DxfTranslation, ATextIsPlacedByItsJustificationAndAnMTextByItsAttachmentPoint)
{
    const struct
    {
        const char *entity;
        const char *horizontal;   // 72 of a TEXT, 71 (the attachment) of an MTEXT
        const char *vertical;     // 73 of a TEXT
        const char *angle;
        const char *box;          // x y of two opposite corners: left bottom, right top unturned
    } cases[] = {
        {"TEXT", "0", "0", "0", "29.86 9.30 36.58 12.70"},    // left, base line
        {"TEXT", "1", "0", "0", "46.50 9.30 53.22 12.70"},    // centre
        {"TEXT", "2", "0", "0", "43.14 9.30 49.86 12.70"},    // right
        {"TEXT", "0", "1", "0", "49.86 10.00 56.58 13.40"},   // bottom left
        {"TEXT", "1", "2", "0", "46.50 8.30 53.22 11.70"},    // middle centre
        {"TEXT", "2", "3", "0", "43.14 7.30 49.86 10.70"},    // top right
        {"TEXT", "3", "0", "0", "30.00 7.92 50.00 18.04"},    // aligned: spans 30 to 50, taller
        {"TEXT", "4", "0", "0", "46.50 8.30 53.22 11.70"},    // middle
        {"TEXT", "5", "0", "0", "30.00 9.30 50.00 12.70"},    // fit: spans 30 to 50, wider
        {"TEXT", "1", "0", "90", "50.70 6.50 47.30 13.22"},   // centre, turned upwards
        {"MTEXT", "1", "", "0", "49.86 33.90 56.58 40.70"},   // top left
        {"MTEXT", "5", "", "0", "46.50 36.60 53.22 43.40"},   // middle centre
        {"MTEXT", "9", "", "0", "43.14 39.30 49.86 46.10"},   // bottom right
        {"MTEXT", "1", "", "90", "56.10 39.86 49.30 46.58"},  // top left, turned upwards
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.horizontal + " " + c.vertical + " " +
                     c.angle);
        const bool text = std::string(c.entity) == "TEXT";
        newDrawing();
        import(text ? dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "10",
                                "30", "20", "10", "11", "50", "21", "10", "40", "2", "1", "ABCD",
                                "72", c.horizontal, "73", c.vertical, "50", c.angle, "0",
                                "ENDSEC", "0", "EOF"})
                    : dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "MTEXT", "8", "0", "10",
                                "50", "20", "40", "40", "2", "71", c.horizontal, "50", c.angle,
                                "1", "AB\\PCDEF", "0", "ENDSEC", "0", "EOF"}));
        EXPECT_EQ(onlyTextBox(), c.box);
    }
}

// A drawing of the block "B" (a line from (0, 0) to (1, 0)) and the entities.
std::string drawingOf(std::initializer_list<const char *> entities)
{
    return dxfLines({"0",  "SECTION", "2", "BLOCKS", "0", "BLOCK",  "2",  "B",  "70", "0",
                     "10", "0",       "20", "0",     "0", "LINE",   "8",  "0",  "10", "0",
                     "20", "0",       "11", "1",     "21", "0",     "0",  "ENDBLK", "0",
                     "ENDSEC", "0",   "SECTION", "2", "ENTITIES"}) +
           dxfLines(entities) + dxfLines({"0", "ENDSEC", "0", "EOF"});
}

// An entity lies in the plane its extrusion direction gives: seen from below (0, 0, -1) its x
// runs to the left and its arcs turn the other way; a plane at a slant is seen from above, its
// elevation along its normal, so its circle becomes an ellipse. A line and a point lie in the
// drawing.
TEST_F(DxfTranslation, AnEntityOfAPlaneSeenFromBelowOrAtASlantArrivesWhereTheDrawingShowsIt)
{
    const struct
    {
        const char *name;
        std::string dxf;
        Rows shapes;
    } cases[] = {
        {"arc",
         drawingOf({"0", "ARC", "8", "0", "10", "50", "20", "50", "40", "20", "50", "0", "51",
                    "90", "210", "0", "220", "0", "230", "-1"}),
         {"arc -50 50 r 20 from 1.571 over 1.571"}},
        {"circle",
         drawingOf({"0", "CIRCLE", "8", "0", "10", "50", "20", "50", "40", "5", "210", "0", "220",
                    "0", "230", "-1"}),
         {"arc -50 50 r 5 from 0 over 7"}},
        {"light polyline with a bulge",
         drawingOf({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "0", "20", "0",
                    "42", "1", "10", "10", "20", "0", "210", "0", "220", "0", "230", "-1"}),
         {"arc -5 0 r 5 from 3.142 over 3.142"}},
        {"polyline",
         drawingOf({"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "0", "210",
                    "0", "220", "0", "230", "-1", "0", "VERTEX", "8", "0", "10", "0", "20", "0",
                    "0", "VERTEX", "8", "0", "10", "10", "20", "5", "0", "SEQEND"}),
         {"line 0 0 -10 5"}},
        {"insert",
         drawingOf({"0", "INSERT", "8", "0", "2", "B", "10", "10", "20", "0", "210", "0", "220",
                    "0", "230", "-1"}),
         {"line -10 0 -11 0"}},
        {"line",
         drawingOf({"0", "LINE", "8", "0", "10", "1", "20", "0", "11", "2", "21", "0", "210",
                    "0", "220", "0", "230", "-1"}),
         {"line 1 0 2 0"}},
        {"point",
         drawingOf({"0", "POINT", "8", "0", "10", "3", "20", "4", "210", "0", "220", "0", "230",
                    "-1"}),
         {"point 3 4"}},
        {"circle at a slant",
         drawingOf({"0", "CIRCLE", "8", "0", "10", "0", "20", "0", "30", "10", "40", "10", "210",
                    "1", "220", "0", "230", "1"}),
         {"ellipse 7.07107 0 a 10 b 7.07107 at 1.571 from 0 over 8"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        import(c.dxf);
        EXPECT_EQ(shapes(), c.shapes);
    }
}

// A hatch of a plane seen from below, or of a block placed mirrored, has its boundary there, and
// its lines run mirrored.
TEST_F(DxfTranslation, AMirroredHatchKeepsItsBoundaryAndItsLinesMirrored)
{
    const auto hatch = [](const char *normalZ) {
        return dxfLines({"0",  "HATCH", "8",  "0",  "10", "0",     "20", "0",  "30", "0",
                         "210", "0",    "220", "0", "230", normalZ, "2", "_USER", "70", "0",
                         "71", "0",     "91", "1",  "92", "2",     "72", "0",  "73", "1",
                         "93", "4",     "10", "0",  "20", "0",     "10", "10", "20", "0",
                         "10", "10",    "20", "10", "10", "0",     "20", "10", "97", "0",
                         "75", "0",     "76", "1",  "52", "30",    "41", "2.5", "77", "0",
                         "78", "0",     "98", "0"});
    };
    const struct
    {
        const char *name;
        std::string dxf;
    } cases[] = {
        {"plane seen from below", dxfLines({"0", "SECTION", "2", "ENTITIES"}) + hatch("-1") +
                                      dxfLines({"0", "ENDSEC", "0", "EOF"})},
        {"block placed mirrored",
         dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "H", "70", "0", "10", "0",
                   "20", "0"}) +
             hatch("1") +
             dxfLines({"0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0",
                       "INSERT", "8", "0", "2", "H", "10", "0", "20", "0", "41", "-1", "0",
                       "ENDSEC", "0", "EOF"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        import(c.dxf);
        EXPECT_EQ(shapes(), Rows({"line 0 0 -10 0", "line -10 0 -10 10", "line -10 10 0 10",
                                  "line 0 10 0 0", "hatch of 4"}));
        const std::vector<C_geometric *> made = elements();
        ASSERT_EQ(made.size(), 5U);
        auto *area = dynamic_cast<C_hatch *>(made[4]);
        ASSERT_TRUE(area);
        EXPECT_NEAR(area->getFamilies().front().angle, 5 * std::numbers::pi / 6, 1e-12);
    }
}

// The program draws no mirrored letters: the text "ABCD" of height 2 (6.72 wide and 3.4 high) of
// a plane seen from below, or of a block placed mirrored, stands where its mirrored letters stand
// and reads from left to right with its top upwards: from below, it ends at its position (30, 10)
// mirrored; upside down, it hangs from its base line. The position of an MTEXT lies in the
// drawing, its rotation (here none) turns it in its plane.
TEST_F(DxfTranslation, AMirroredTextReadsFromLeftToRightInTheBoxOfItsMirroredLetters)
{
    const struct
    {
        const char *name;
        std::string dxf;
        const char *box;   // x y of two opposite corners: left bottom, right top unturned
    } cases[] = {
        {"text of a plane seen from below",
         drawingOf({"0", "TEXT", "8", "0", "10", "30", "20", "10", "40", "2", "1", "ABCD", "210",
                    "0", "220", "0", "230", "-1"}),
         "-36.86 9.30 -30.14 12.70"},
        {"turned text of a plane seen from below",
         drawingOf({"0", "TEXT", "8", "0", "10", "30", "20", "10", "40", "2", "1", "ABCD", "50",
                    "30", "210", "0", "220", "0", "230", "-1"}),
         "-36.29 12.82 -28.77 12.41"},
        {"paragraph text of a plane seen from below",
         drawingOf({"0", "MTEXT", "8", "0", "10", "50", "20", "40", "40", "2", "71", "1", "50",
                    "0", "1", "ABCD", "210", "0", "220", "0", "230", "-1"}),
         "43.14 37.30 49.86 40.70"},
        {"paragraph text of a plane seen from below, by its direction",
         drawingOf({"0", "MTEXT", "8", "0", "10", "50", "20", "40", "40", "2", "71", "1", "11",
                    "-1", "21", "0", "31", "0", "1", "ABCD", "210", "0", "220", "0", "230", "-1"}),
         "43.14 37.30 49.86 40.70"},
        {"text of a block mirrored upside down",
         dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "T", "70", "0", "10", "0",
                   "20", "0", "0", "TEXT", "8", "0", "10", "30", "20", "10", "40", "2", "1",
                   "ABCD", "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0",
                   "INSERT", "8", "0", "2", "T", "10", "0", "20", "0", "42", "-1", "0",
                   "ENDSEC", "0", "EOF"}),
         "29.86 -12.70 36.58 -9.30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        import(c.dxf);
        EXPECT_EQ(onlyTextBox(), c.box);
    }
}

// A circle, an arc and an ellipse of a block, placed with unequal scales, become ellipses and
// arcs of ellipses; a scale of -1 mirrors the arc, a turn turns the ellipses' axes.
TEST_F(DxfTranslation, ACircleOfABlockPlacedWithUnequalScalesBecomesAnEllipse)
{
    const auto drawing = [](const char *xScale, const char *angle) {
        return dxfLines({"0",      "SECTION", "2",  "BLOCKS",   "0",  "BLOCK",  "2",  "R",
                         "70",     "0",       "10", "0",        "20", "0",      "0",  "CIRCLE",
                         "8",      "0",       "10", "0",        "20", "0",      "40", "5",
                         "0",      "ARC",     "8",  "0",        "10", "0",      "20", "0",
                         "40",     "5",       "50", "0",        "51", "90",     "0",  "ELLIPSE",
                         "8",      "0",       "10", "0",        "20", "0",      "11", "2.828427",
                         "21",     "2.828427", "40", "0.5",     "41", "0",      "42", "6.283185307",
                         "0",      "ENDBLK",  "0",  "ENDSEC",   "0",  "SECTION", "2", "ENTITIES",
                         "0",      "INSERT",  "8",  "0",        "2",  "R",      "10", "0",
                         "20",     "0",       "41", xScale,     "42", "1",      "50", angle,
                         "0",      "ENDSEC",  "0",  "EOF"});
    };
    const struct
    {
        const char *xScale;
        const char *angle;
        Rows shapes;
    } cases[] = {
        {"2", "0",
         {"ellipse 0 0 a 10 b 5 at 0 from 0 over 8", "ellipse 0 0 a 10 b 5 at 0 from 0 over 1.571",
          "ellipse 0 0 a 6.64901 b 2.40637 at 0.3374 from 0 over 8"}},
        {"2", "90",
         {"ellipse 0 0 a 10 b 5 at 1.571 from 0 over 8",
          "ellipse 0 0 a 10 b 5 at 1.571 from 0 over 1.571",
          "ellipse 0 0 a 6.64901 b 2.40637 at 1.908 from 0 over 8"}},
        {"-1", "0",
         {"arc 0 0 r 5 from 0 over 7", "arc 0 0 r 5 from 1.571 over 1.571",
          "ellipse 0 0 a 4 b 2 at 2.356 from 0 over 8"}},
        // The major axis points to the left: the arc runs from a quarter to half a turn.
        {"-2", "0",
         {"ellipse 0 0 a 10 b 5 at 3.142 from 0 over 8",
          "ellipse 0 0 a 10 b 5 at 3.142 from 4.712 over 1.571",
          "ellipse 0 0 a 6.64901 b 2.40637 at 2.804 from 0 over 8"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.xScale) + " " + c.angle);
        newDrawing();
        import(drawing(c.xScale, c.angle));
        EXPECT_EQ(shapes(), c.shapes);
    }
}

// The drawing's unit, $INSUNITS, becomes millimetres; a drawing without a unit, or with one
// the program does not know, keeps its numbers.
TEST_F(DxfTranslation, ADrawingInInchesCentimetresOrMetresArrivesInMillimetres)
{
    const struct
    {
        const char *units;
        Rows shapes;
    } cases[] = {
        {"0", {"line 0 0 1 0", "arc 1 0 r 0.5 from 0 over 7"}},
        {"1", {"line 0 0 25.4 0", "arc 25.4 0 r 12.7 from 0 over 7"}},
        {"2", {"line 0 0 304.8 0", "arc 304.8 0 r 152.4 from 0 over 7"}},
        {"4", {"line 0 0 1 0", "arc 1 0 r 0.5 from 0 over 7"}},
        {"5", {"line 0 0 10 0", "arc 10 0 r 5 from 0 over 7"}},
        {"6", {"line 0 0 1000 0", "arc 1000 0 r 500 from 0 over 7"}},
        {"21", {"line 0 0 304.801 0", "arc 304.801 0 r 152.4 from 0 over 7"}},
        {"99", {"line 0 0 1 0", "arc 1 0 r 0.5 from 0 over 7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.units);
        newDrawing();
        import(dxfLines({"0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", c.units, "0",
                         "ENDSEC"}) +
               drawingOf({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0", "0",
                          "CIRCLE", "8", "0", "10", "1", "20", "0", "40", "0.5"}));
        EXPECT_EQ(shapes(), c.shapes);
    }
}

// The texts of the drawing, oldest first.
std::vector<std::string> texts(const std::vector<C_geometric *> &made)
{
    std::vector<std::string> rows;
    for (C_geometric *e : made)
        if (auto *text = dynamic_cast<C_text *>(e))
            rows.push_back(text->getParams().text.c_str());
    return rows;
}

// A title block whose definitions prompt for a number, a name and a hidden note, inserted with
// the three values filled in: the visible values stand as texts where the insert's attributes
// put them, the centred name by its alignment point.
TEST_F(DxfTranslation, TheValuesOfAnInsertsAttributesArriveAsTextsWhereTheyStand)
{
    import(dxfLines(
        {"0",  "SECTION", "2",  "BLOCKS",  "0",  "BLOCK",    "2",  "TB",     "70", "2",
         "10", "0",       "20", "0",       "0",  "LINE",     "8",  "0",      "10", "0",
         "20", "0",       "11", "100",     "21", "0",        "0",  "ATTDEF", "8",  "0",
         "10", "5",       "20", "5",       "40", "2",        "1",  "",       "3",  "Nummer?",
         "2",  "NR",      "70", "0",       "0",  "ENDBLK",   "0",  "ENDSEC", "0",  "SECTION",
         "2",  "ENTITIES", "0", "INSERT",  "8",  "0",        "66", "1",      "2",  "TB",
         "10", "10",      "20", "20",      "0",  "ATTRIB",   "8",  "0",      "10", "15",
         "20", "25",      "40", "2",       "1",  "4711",     "2",  "NR",     "70", "0",
         "0",  "ATTRIB",  "8",  "0",       "10", "0",        "20", "0",      "11", "50",
         "21", "30",      "40", "2",       "1",  "Welle",    "2",  "NAME",   "70", "0",
         "72", "1",       "0",  "ATTRIB",  "8",  "0",        "10", "15",     "20", "35",
         "40", "2",       "1",  "geheim",  "2",  "NOTE",     "70", "1",      "0",  "SEQEND",
         "0",  "ENDSEC",  "0",  "EOF"}));
    EXPECT_EQ(shapes(), Rows({"line 10 20 110 20", "text 15 23.6 h 2 \"4711\n\" font std",
                              "text 45.8 28.6 h 2 \"Welle\n\" font std"}));
}

// Another program's writer (ezdxf) writes a title block whose definitions prompt for the
// values, inserted with its number, its name with signs and umlauts and a hidden note filled
// in, and a centred paragraph text: in every version, before UTF-8 and after, the block
// arrives filled in with the visible values in Windows-1252, without its prompts.
TEST_F(DxfTranslation, AnotherProgramsTitleBlockArrivesFilledInEveryVersion)
{
    const std::string titleBlock = R"(
block = doc.blocks.new("TB")
block.add_line((0, 0), (100, 0))
for tag, y in (("NR", 5), ("NAME", 10), ("NOTE", 15)):
    block.add_attdef(tag, (5, y), dxfattribs={"height": 2.5}).dxf.prompt = tag + "?"
insert = doc.modelspace().add_blockref("TB", (10, 20))
insert.add_attrib("NR", "4711", (15, 25))
insert.add_attrib("NAME", "Welle \u00d820 \u00b10,1 \u00d6l 90\u00b0 \u03b1", (15, 30))
insert.add_attrib("NOTE", "geheim", (15, 35)).is_invisible = True
doc.modelspace().add_mtext("Ma\u00df\\P\u00d6l", dxfattribs={"attachment_point": 5})
)";
    for (const char *version : {"R2000", "R2004", "R2007", "R2018"}) {
        SCOPED_TRACE(version);
        const std::filesystem::path dxf = root / (std::string(version) + ".dxf");
        runEzdxf(root, "doc = ezdxf.new('" + std::string(version) + "')" + titleBlock +
                           "doc.saveas('" + dxf.string() + "')\n");
        newDrawing();
        import(fileText(dxf));
        const std::vector<C_geometric *> made = elements();
        EXPECT_EQ(texts(made), Rows({"4711\n", "Welle \xD8" "20 \xB1" "0,1 \xD6l 90\xB0 ?\n",
                                     "Ma\xDF\n\xD6l\n"}));
        ASSERT_EQ(made.size(), 4U);
        EXPECT_EQ(dynamic_cast<C_text *>(made[3])->getParams().option, 1);
    }
}

// A text of a file from AC1021 on is UTF-8 and arrives in Windows-1252, a character without a
// byte there as '?', its codes taken after; a text of an older file keeps its bytes, and so
// does a text that is no UTF-8. The layer names are converted as the texts are.
TEST_F(DxfTranslation, TextsAndLayerNamesOfUtf8FilesArriveInTheDrawingsCodePage)
{
    const struct
    {
        const char *version;
        const char *text;
        const char *expected;
    } cases[] = {
        {"AC1032", "Ma\xC3\x9F \xC3\x98" "20 \xC2\xB1" "0,1 \xC3\x96l",
         "Ma\xDF \xD8" "20 \xB1" "0,1 \xD6l"},
        {"AC1021", "Winkel 90\xC2\xB0 \xCE\xB1", "Winkel 90\xB0 ?"},
        {"AC1021", "Ma\xDF", "Ma\xDF"},
        {"AC1018", "Ma\xDF \xD8", "Ma\xDF \xD8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.text);
        newDrawing();
        const std::string coded = std::string(c.text) + " %%c5 \\U+00D6";
        import(dxfLines({"0",  "SECTION",    "2",  "HEADER",   "9",  "$ACADVER", "1",
                         c.version, "0",     "ENDSEC", "0",    "SECTION",  "2",  "TABLES",
                         "0",  "TABLE",      "2",  "LAYER",    "0",  "LAYER",    "2",  c.text,
                         "70", "0",          "62", "3",        "6",  "CONTINUOUS", "0",
                         "ENDTAB", "0",      "ENDSEC", "0",    "SECTION",  "2",  "ENTITIES",
                         "0",  "TEXT",       "8",  c.text,     "10", "0",        "20", "0",
                         "40", "2",          "1",  coded.c_str(), "0", "MTEXT",  "8",  c.text,
                         "10", "0",          "20", "10",       "40", "2",        "1",
                         coded.c_str(), "0", "ENDSEC", "0",    "EOF"}));
        const std::vector<C_geometric *> made = elements();
        const std::string expected = std::string(c.expected) + " \xD8" "5 \xD6\n";
        EXPECT_EQ(texts(made), Rows({expected, expected}));
        ASSERT_FALSE(made.empty());
        const auto *text = dynamic_cast<C_attr_geometric *>(made.front());
        EXPECT_STREQ(settings().getLayerTable().getName(text->getAttributes().layer).c_str(),
                     c.expected);
        EXPECT_EQ(text->getAttributes().pen, 3) << "the layer's colour";
    }
}

// Texts of another program's writer arrive as the file shows them: the diameter signs of the
// symbol menus, coded or in UTF-8, as the program's; a character the program's texts have not as
// '?', counted by its number; a stacked fraction apart from the number before it; a paragraph
// text broken at word spaces into lines within its reference width; a constant attribute
// definition of a block with its value, and one outside any block with its tag.
TEST_F(DxfTranslation, TextsArriveAsTheFileShowsThem)
{
    const struct
    {
        const char *name;
        const char *version;
        const char *statements;
        Rows texts;
        T_missing_characters missing;
    } cases[] = {
        {"diameter signs coded", "R2000",
         "msp.add_text(r'\\U+2300 20 Bohrung \\U+2205 12', dxfattribs={'height': 2.5})",
         {"\xD8 20 Bohrung \xD8 12\n"}, {}},
        {"diameter signs in UTF-8", "R2018",
         "msp.add_mtext('\u2300 20\\P\u2205 12', dxfattribs={'char_height': 2.5})",
         {"\xD8 20\n\xD8 12\n"}, {}},
        {"characters the texts have not", "R2000",
         "msp.add_text(r'\\U+2126 \\U+03B1 \\U+2126 \\U+00B1', dxfattribs={'height': 2.5})",
         {"? ? ? \xB1\n"}, {{0x2126, 2}, {0x3B1, 1}}},
        {"characters the texts have not, in UTF-8", "R2018",
         "msp.add_mtext('\u2126 \u03b1 \U0001F600 ?', dxfattribs={'char_height': 2.5})",
         {"? ? ? ?\n"}, {{0x2126, 1}, {0x3B1, 1}, {0x1F600, 1}}},
        {"stacked fraction after a number", "R2013",
         "msp.add_mtext(r'3\\S1/2; Zoll 1\\S3#4;', dxfattribs={'char_height': 3})",
         {"3 1/2 Zoll 1 3/4\n"}, {}},
        {"paragraph text within its width", "R2018",
         "msp.add_mtext('Alle Kanten gebrochen 0,5x45\\PRadien R2', "
         "dxfattribs={'char_height': 3, 'width': 40})",
         {"Alle Kanten\ngebrochen\n0,5x45\nRadien R2\n"}, {}},
        {"constant attribute definition of a block", "R2000",
         "block = doc.blocks.new('TB')\n"
         "block.add_attdef('FIRMA', (0, 0), 'LIEFERANT GMBH', "
         "dxfattribs={'height': 2.5, 'flags': 2})\n"
         "block.add_attdef('NR', (0, 5), '', dxfattribs={'height': 2.5})\n"
         "block.add_attdef('GEHEIM', (0, 5), 'X', dxfattribs={'height': 2.5, 'flags': 3})\n"
         "msp.add_blockref('TB', (10, 10))",
         {"LIEFERANT GMBH\n"}, {}},
        {"attribute definition outside any block", "R2007",
         "msp.add_attdef('POS', (0, 20), '1', dxfattribs={'height': 2.5})", {"POS\n"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        long leftOut = -1;
        T_missing_characters missing{{'x', 1}};
        EXPECT_EQ(importDxf(foreignDxf(c.statements, c.version), *database->getRootGroup(), {},
                            nullptr, &leftOut, &missing),
                  T_dxf_translation::whole);
        EXPECT_EQ(texts(elements()), c.texts);
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(leftOut, 0);
    }
}

// A true colour (group 420) of an entity without a colour number takes the nearest colour
// number; without either the entity takes its layer's colour.
TEST_F(DxfTranslation, ATrueColourWithoutAColourNumberTakesTheNearestNumber)
{
    const struct
    {
        const char *rgb;
        const char *colour;
    } cases[] = {
        {"(255, 128, 0)", "{30}"},
        {"(0, 0, 170)", "{172}"},
        {"(0, 128, 0)", "{94}"},
        {"(250, 250, 250)", "{7}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rgb);
        const std::optional<std::string> program = translateDxf(foreignDxf(
            std::string("doc.layers.add('gruen', color=3)\n"
                        "msp.add_line((0, 0), (1, 0), dxfattribs={'layer': 'gruen', "
                        "'true_color': ezdxf.colors.rgb2int(") +
            c.rgb + ")})"));
        ASSERT_TRUE(program);
        const std::size_t line = program->find("DTCreateLine");
        ASSERT_NE(line, std::string::npos);
        EXPECT_NE(program->find(std::string(c.colour) + ", 0)", line), std::string::npos)
            << *program;
    }
}

// An arc too short for the program to find its centre, a few thousandths of a millimetre long,
// is left out and counted, as an ARC and as a polyline's segment.
TEST_F(DxfTranslation, AnArcTooShortToDrawIsCountedAsLeftOut)
{
    const struct
    {
        const char *name;
        const char *statements;
    } cases[] = {
        {"arc", "msp.add_arc((0, 10), 1, 0, 0.1)"},
        {"polyline segment", "msp.add_lwpolyline([(0, 10, 0, 0, 0.001), (0.002, 10)], "
                             "format='xyseb')"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        long leftOut = -1;
        EXPECT_EQ(importDxf(foreignDxf(std::string("msp.add_line((0, 0), (50, 0))\n") +
                                       c.statements),
                            *database->getRootGroup(), {}, nullptr, &leftOut),
                  T_dxf_translation::whole);
        EXPECT_EQ(leftOut, 1);
        EXPECT_EQ(shapes(), Rows({"line 0 0 50 0"}));
    }
}

// A paragraph text longer than a line of the file comes in chunks before its last part, and a
// UTF-8 character may be cut between two of them.
TEST_F(DxfTranslation, ALongMTextArrivesWholeFromItsChunks)
{
    import(dxfLines({"0",  "SECTION", "2",  "HEADER", "9",  "$ACADVER",   "1",  "AC1032",
                     "0",  "ENDSEC",  "0",  "SECTION", "2", "ENTITIES",   "0",  "MTEXT",
                     "8",  "0",       "10", "0",      "20", "0",          "40", "2",
                     "3",  "eins\\PMa\xC3", "3", "\x9F" "e\\P", "1", "drei",
                     "0",  "ENDSEC",  "0",  "EOF"}));
    EXPECT_EQ(texts(elements()), Rows({"eins\nMa\xDF" "e\ndrei\n"}));
}

// The rotation of an MTEXT is given in degrees; dxflib up to 2.0.2.0 wrote it in radians and
// says so in its comment at the file's start.
TEST_F(DxfTranslation, AnMTextTurnsByItsRotationInTheUnitOfItsWriter)
{
    const struct
    {
        const char *comment;
        const char *rotation;
    } cases[] = {{"ezdxf 1.0.2", "90"}, {"dxflib 2.0.2.0", "1.5707963267949"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.comment);
        newDrawing();
        import(dxfLines({"999", c.comment, "0", "SECTION", "2", "ENTITIES", "0", "MTEXT", "8",
                         "0", "10", "0", "20", "0", "40", "2", "50", c.rotation, "1", "AB", "0",
                         "ENDSEC", "0", "EOF"}));
        const std::vector<C_geometric *> made = elements();
        ASSERT_EQ(made.size(), 1U);
        EXPECT_NEAR(dynamic_cast<C_text *>(made.front())->getParams().angle, std::numbers::pi / 2,
                    1e-9);
    }
}

// The lines of an MTEXT align by its attachment point, left, centred or right, whatever the
// alignment of the user's new texts; so does a TEXT by its justification.
TEST_F(DxfTranslation, TheLinesOfAnMTextAlignAsItsAttachmentPointSays)
{
    const struct
    {
        const char *entity;
        const char *justification;   // 71 of an MTEXT, 72 of a TEXT
        int alignment;
    } cases[] = {
        {"MTEXT", "1", 0}, {"MTEXT", "4", 0}, {"MTEXT", "7", 0}, {"MTEXT", "2", 1},
        {"MTEXT", "5", 1}, {"MTEXT", "8", 1}, {"MTEXT", "3", 2}, {"MTEXT", "6", 2},
        {"MTEXT", "9", 2}, {"TEXT", "0", 0},  {"TEXT", "4", 1},  {"TEXT", "2", 2},
    };
    C_text_params &userTexts = *settings().getTextParams();
    for (const uint8_t user : {0, 1, 2})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.entity) + " " + c.justification + " user " +
                         std::to_string(user));
            newDrawing();
            userTexts.option = user;
            const bool mtext = std::string(c.entity) == "MTEXT";
            import(dxfLines({"0", "SECTION", "2", "ENTITIES", "0", c.entity, "8", "0", "10", "0",
                             "20", "0", "11", "5", "21", "0", "40", "2",
                             mtext ? "71" : "72", c.justification, "1",
                             mtext ? "AB\\PCDEF" : "AB", "0", "ENDSEC", "0", "EOF"}));
            const std::vector<C_geometric *> made = elements();
            ASSERT_EQ(made.size(), 1U);
            EXPECT_EQ(dynamic_cast<C_text *>(made.front())->getParams().option, c.alignment);
        }
}

// A text whose style is named exactly like one of the program's fonts is drawn in it; any
// other in the default font, unless the font map names one for it.
TEST_F(DxfTranslation, ATextWhoseStyleIsNamedLikeOneOfOurFontsIsDrawnInIt)
{
    std::filesystem::create_directories(root / "lib" / "font");
    std::filesystem::copy_file(std::filesystem::path(TOLVIX_TEST_LIB) / "font" / "DIN1",
                               root / "lib" / "font" / "DIN1");
    hostState().fontMap = {{"romans", "mass"}};
    std::string dxf = dxfLines({"0", "SECTION", "2", "ENTITIES"});
    for (const char *style : {"DIN1", "din1", "Standard", "romans"})
        dxf += dxfLines({"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "2", "7", style, "1",
                         "T"});
    import(dxf + dxfLines({"0", "ENDSEC", "0", "EOF"}));
    std::vector<std::string> fonts;
    for (C_geometric *e : elements())
        fonts.push_back(dynamic_cast<C_text *>(e)->getParams().font.c_str());
    EXPECT_EQ(fonts, Rows({"DIN1", "std", "std", "mass"}));
}

// A block line at the height 1e-300 inserted at the scale 1e-10 starts below the smallest normal
// number.
TEST_F(DxfTranslation, ACoordinateBelowTheSmallestNormalNumberArrivesAsZero)
{
    import(
        dxfLines({"0",  "SECTION", "2",  "BLOCKS",   "0",  "BLOCK",  "2", "B",      "70", "0",
                  "10", "0",       "20", "0",        "0",  "LINE",   "8", "0",      "10", "0",
                  "20", "1e-300",  "11", "1e10",     "21", "0",      "0", "ENDBLK", "0",  "ENDSEC",
                  "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT", "2", "B",      "10", "0",
                  "20", "0",       "41", "1e-10",    "42", "1e-10",  "0", "ENDSEC", "0",  "EOF"}));
    EXPECT_EQ(shapes(), Rows({"line 0 0 1 0"}));
}

// Other programs may describe a spline only by the points it passes through: it arrives as a
// curve through each of them, straight at its ends (no second derivative there), and two points
// give the straight line between them.
TEST_F(DxfTranslation, ASplineOfFitPointsOnlyRunsThroughThem)
{
    const std::vector<std::pair<double, double>> fit{{0, 0}, {10, 5}, {20, -5}, {35, 0}, {40, 10}};
    std::vector<const char *> groups{"0", "SECTION", "2", "ENTITIES", "0", "SPLINE", "8", "0",
                                     "70", "8", "71", "3", "72", "0", "73", "0", "74", "5"};
    std::vector<std::string> values;
    for (const auto &[x, y] : fit)
        values.insert(values.end(), {std::to_string(x), std::to_string(y)});
    for (std::size_t i = 0; i < fit.size(); ++i)
        groups.insert(groups.end(), {"11", values[2 * i].c_str(), "21", values[2 * i + 1].c_str()});
    groups.insert(groups.end(), {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "0",
                                 "0", "SPLINE", "8", "0", "70", "8", "71", "3", "74", "2", "11",
                                 "0", "21", "50", "11", "30", "21", "90", "0", "ENDSEC", "0", "EOF"});
    std::string dxf;
    for (const char *line : groups)
        dxf += std::string(line) + "\n";
    import(dxf);

    const std::vector<C_geometric *> made = elements();
    ASSERT_EQ(made.size(), 3U);
    auto *curve = dynamic_cast<C_spline *>(made[0]);
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->segmentCount(), 4);
    for (int k = 0; k <= 4; ++k) {
        EXPECT_NEAR(curve->controlPoint(k).x, fit[std::size_t(k)].first, 1e-9) << k;
        EXPECT_NEAR(curve->controlPoint(k).y, fit[std::size_t(k)].second, 1e-9) << k;
    }
    // Straight at both ends: the second derivative 6 a3 t + 2 a2 vanishes there.
    C_point first[4];
    C_point last[4];
    curve->segmentCoefficients(0, first);
    curve->segmentCoefficients(3, last);
    EXPECT_NEAR(first[1].x, 0, 1e-9);
    EXPECT_NEAR(first[1].y, 0, 1e-9);
    EXPECT_NEAR(3 * last[0].x + last[1].x, 0, 1e-9);
    EXPECT_NEAR(3 * last[0].y + last[1].y, 0, 1e-9);
    auto *straight = dynamic_cast<C_spline *>(made[2]);
    ASSERT_NE(straight, nullptr);
    EXPECT_NEAR(straight->pointAt(0.5, 0).x, 15, 1e-9);
    EXPECT_NEAR(straight->pointAt(0.5, 0).y, 70, 1e-9);
}

long callCount(const std::string &program, const std::string &function)
{
    long count = 0;
    for (std::size_t at = program.find(function); at != std::string::npos;
         at = program.find(function, at + 1))
        ++count;
    return count;
}

// A bound that stops the work makes the translation one in part; elements left out for their
// numbers do not.
TEST(DxfTranslationBounds, HostileFilesAreTranslatedWithinTheirBoundsAndSaySo)
{
    const C_dxf_bounds bounds{1000, 20000};
    // A block with a line and three inserts of itself.
    const std::string selfInsert = dxfLines(
        {"0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK",   "2",  "A",        "70", "0",
         "10", "0",       "20", "0",      "0",  "LINE",    "8",  "0",        "10", "0",
         "20", "0",       "11", "1",      "21", "0",       "0",  "INSERT",   "2",  "A",
         "10", "1",       "20", "0",      "0",  "INSERT",  "2",  "A",        "10", "1",
         "20", "0",       "0",  "INSERT", "2",  "A",       "10", "1",        "20", "0",
         "0",  "ENDBLK",  "0",  "ENDSEC", "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT",
         "2",  "A",       "10", "0",      "20", "0",       "0",  "ENDSEC",   "0",  "EOF"});
    const struct
    {
        const char *name;
        std::string dxf;
        long lines;
        T_dxf_translation translation;
    } cases[] = {
        // A line of a block placed at the scale 1e308 ends at infinity, a line to the largest
        // number far outside any drawing: both are left out.
        {"not finite",
         dxfLines(
             {"0",  "SECTION", "2",  "BLOCKS",   "0",  "BLOCK",  "2",  "B",      "70", "0",
              "10", "0",       "20", "0",        "0",  "LINE",   "8",  "0",      "10", "0",
              "20", "0",       "11", "10",       "21", "0",      "0",  "ENDBLK", "0",  "ENDSEC",
              "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT", "2",  "B",      "10", "0",
              "20", "0",       "41", "1e308",    "0",  "INSERT", "2",  "B",      "10", "0",
              "20", "0",       "0",  "LINE",     "8",  "0",      "10", "0",      "20", "0",
              "11", "1e309",   "21", "0",        "0",  "ENDSEC", "0",  "EOF"}),
         1, T_dxf_translation::whole},
        {"huge vertex count",
         dxfLines({"0",  "SECTION",    "2",  "ENTITIES", "0",  "LWPOLYLINE", "8",  "0",
                   "90", "2000000000", "70", "0",        "10", "0",          "20", "0",
                   "10", "5",          "20", "0",        "0",  "ENDSEC",     "0",  "EOF"}),
         1, T_dxf_translation::whole},
        // The count is cut to the lines of the file; the vertices it lacks lie at the origin.
        {"huge leader vertex count",
         dxfLines({"0",  "SECTION",    "2",  "ENTITIES", "0",  "LEADER", "8",  "0",
                   "71", "0",          "76", "2000000000", "10", "0",    "20", "0",
                   "10", "5",          "20", "0",        "0",  "ENDSEC",     "0",  "EOF"}),
         2, T_dxf_translation::whole},
        // Each level triples the copies: the element bound stops it before the depth bound.
        {"block inserting itself", selfInsert, bounds.elements, T_dxf_translation::inPart},
        // Nothing is ever written, so only the bound on the elements looked at stops the
        // tripling before 3^16 copies.
        {"block of nothing but inserts of itself",
         dxfLines({"0",  "SECTION", "2",  "BLOCKS",   "0",  "BLOCK",  "2",  "A",      "70",
                   "0",  "10",      "0",  "20",       "0",  "0",      "INSERT", "2",  "A",
                   "10", "1",       "20", "0",        "0",  "INSERT", "2",      "A",  "10",
                   "1",  "20",      "0",  "0",        "INSERT",       "2",      "A",  "10",
                   "1",  "20",      "0",  "0",        "ENDBLK",       "0",      "ENDSEC",
                   "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT", "2",      "A",  "10",
                   "0",  "20",      "0",  "0",        "ENDSEC",       "0",      "EOF"}),
         0, T_dxf_translation::inPart},
    };
    for (const auto &c : cases) {
        std::string program;
        const T_dxf_translation translation = translateDxf(
            c.dxf, [&program](std::string_view statements) { program += statements; }, bounds);
        EXPECT_EQ(translation, c.translation) << c.name;
        EXPECT_EQ(callCount(program, "DTCreateLine("), c.lines) << c.name;
    }
}

// One entity of each kind, placed by the number: those whose objects follow each other (the
// vertices of a polyline, the attributes of an insert, the chunks of an MTEXT, the edges of a
// hatch) and those read with groups beyond what dxflib hands over (line weight, slant, direction,
// block name, extrusion).
std::string entitiesNumbered(int n)
{
    const std::string x = std::to_string(n % 500 * 20);
    const std::string y = std::to_string(n / 500 * 20);
    const std::string x2 = std::to_string(n % 500 * 20 + 10);
    const char *a = x.c_str();
    const char *b = y.c_str();
    const char *c = x2.c_str();
    return dxfLines({
        "0", "LINE", "8", "walls", "62", "3", "370", "50", "10", a, "20", b, "11", c, "21", b,
        "0", "CIRCLE", "8", "0", "10", a, "20", b, "40", "2", "210", "0", "220", "0", "230", "-1",
        "0", "ARC", "8", "0", "10", a, "20", b, "40", "3", "50", "10", "51", "80",
        "0", "TEXT", "8", "0", "7", "Leaning", "10", a, "20", b, "40", "2", "1", "slanted",
        "0", "MTEXT", "8", "0", "10", a, "20", b, "40", "2.5", "3", "first part ", "1",
        "last part", "11", "0", "21", "1",
        "0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0", "70", "1",
        "0", "VERTEX", "8", "0", "10", a, "20", b,
        "0", "VERTEX", "8", "0", "10", c, "20", b, "42", "0.5",
        "0", "VERTEX", "8", "0", "10", c, "20", "5",
        "0", "SEQEND",
        "0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "43", "0.5", "10", a, "20", b, "10",
        c, "20", b,
        "0", "INSERT", "8", "0", "66", "1", "2", "B", "10", a, "20", b,
        "0", "ATTRIB", "8", "0", "10", a, "20", b, "40", "2", "1", "4711", "2", "NR", "70", "0",
        "0", "ATTRIB", "8", "0", "10", a, "20", b, "40", "2", "1", "secret", "2", "NOTE", "70",
        "1",
        "0", "SEQEND",
        "0", "DIMENSION", "8", "0", "2", "*D1", "10", a, "20", b, "70", "6",
        "0", "HATCH", "8", "0", "10", "0", "20", "0", "30", "0", "2", "SOLID", "70", "1", "71",
        "0", "91", "1", "92", "1", "93", "2", "72", "1", "10", a, "20", b, "11", c, "21", b, "72",
        "1", "10", c, "20", b, "11", a, "21", b, "97", "0", "75", "0", "76", "1", "98", "0",
        "0", "SPLINE", "8", "0", "70", "8", "71", "3", "72", "8", "73", "4", "74", "0", "40",
        "0", "40", "0", "40", "0", "40", "0", "40", "1", "40", "1", "40", "1", "40", "1", "10",
        a, "20", b, "10", c, "20", b, "10", c, "20", "7", "10", a, "20", "7",
    });
}

// A drawing whose ENTITIES section is read on several threads gives the program of the same
// drawing read at once (a comment in its section header keeps it from being read in parts).
TEST(DxfTranslationInParts, ALargeDrawingReadInPartsGivesTheProgramOfTheDrawingReadAtOnce)
{
    const std::string head = dxfLines(
        {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$INSUNITS", "70",
         "4", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "STYLE", "0",
         "STYLE", "2", "Leaning", "70", "0", "40", "0", "41", "1", "50", "15", "71", "0", "42",
         "2.5", "3", "txt", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0",
         "BLOCK", "2", "B", "70", "2", "10", "0", "20", "0", "0", "LINE", "8", "0", "10", "0",
         "20", "0", "11", "1", "21", "0", "0", "ENDBLK", "0", "BLOCK", "2", "*D1", "70", "1",
         "10", "0", "20", "0", "0", "LINE", "8", "0", "10", "0", "20", "30", "11", "40", "21",
         "30", "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION"});
    std::string entities;
    int count = 0;
    while (entities.size() < smallestSharedEntities + entityPartSize)
        entities += entitiesNumbered(count++);
    const std::string tail = dxfLines({"0", "ENDSEC", "0", "EOF"});
    const std::string inParts = head + dxfLines({"2", "ENTITIES"}) + entities + tail;
    const std::string atOnce =
        head + dxfLines({"999", "read at once", "2", "ENTITIES"}) + entities + tail;
    ASSERT_TRUE(entitiesSection(inParts));
    ASSERT_FALSE(entitiesSection(atOnce));

    const std::optional<std::string> programInParts = translateDxf(inParts);
    const std::optional<std::string> programAtOnce = translateDxf(atOnce);
    ASSERT_TRUE(programInParts && programAtOnce);
    EXPECT_EQ(callCount(*programAtOnce, "DTCreateSpline("), count);
    // The programs are megabytes long: only their first difference is shown.
    const auto [differsInParts, differsAtOnce] = std::mismatch(
        programInParts->begin(), programInParts->end(), programAtOnce->begin(), programAtOnce->end());
    EXPECT_TRUE(differsInParts == programInParts->end() && differsAtOnce == programAtOnce->end())
        << "in parts: " << std::string(differsInParts, programInParts->end()).substr(0, 200)
        << "\nat once: " << std::string(differsAtOnce, programAtOnce->end()).substr(0, 200);
}

} // namespace
