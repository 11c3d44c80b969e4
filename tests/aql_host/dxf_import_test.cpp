#include "dxf_text.h"
#include "host_fixture.h"

#include "database/drawing_file.h"
#include "database/plane.h"
#include "dxf_import.h"
#include "platform/programs.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/dxf_samples.h"
#include "support/environment_guard.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The layers "walls" (red) and "hidden" (switched off), and a line, an arc, a circle and a text.
const std::string plate = dxfLines({
    "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2",
    "0", "LAYER", "2", "walls", "70", "0", "62", "1", "6", "CONTINUOUS",
    "0", "LAYER", "2", "hidden", "70", "0", "62", "-3", "6", "CONTINUOUS",
    "0", "ENDTAB", "0", "ENDSEC",
    "0", "SECTION", "2", "ENTITIES",
    "0", "LINE", "8", "walls", "10", "0", "20", "0", "11", "40", "21", "0",
    "0", "ARC", "8", "0", "62", "5", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90",
    "0", "CIRCLE", "8", "walls", "10", "20", "20", "0", "40", "3",
    "0", "TEXT", "8", "hidden", "10", "1", "20", "2", "40", "2.5", "1", "Schild",
    "0", "ENDSEC", "0", "EOF"});

// The converter "dxfin" of the build, run as the program runs it, and the drawing it wrote opened
// in the test's drawing.
class DxfinTest : public HostProgramTest
{
protected:
    std::string file(const char *name) const { return (root / name).string(); }

    void write(const char *name, const std::string &text) const
    {
        std::ofstream(root / name, std::ios::binary) << text;
    }

    static int dxfin(const std::vector<std::string> &arguments)
    {
        return runProgramWait(TOLVIX_DXFIN, arguments);
    }

    // Converts the DXF file of the name to the drawing file of the target name in a terminal
    // that shows UTF-8: the exit status, and in shown what it wrote on standard error.
    int dxfinTelling(const char *name, const char *target, std::string &shown) const
    {
        const EnvironmentGuard locale{"LC_ALL"};
        setenv("LC_ALL", "C.UTF-8", 1);
        const std::string command = std::string(TOLVIX_DXFIN) + " '" + file(name) + "' '" +
                                    file(target) + "' 2>'" + file("stderr") + "'";
        const int status = std::system(command.c_str());
        std::ifstream messages(file("stderr"));
        shown.assign(std::istreambuf_iterator<char>(messages), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string layerOf(C_geometric *element) const
    {
        const int layer = dynamic_cast<C_attr_geometric *>(element)->getAttributes().layer;
        return settings().getLayerTable().getName(layer).c_str();
    }
};

TEST_F(DxfinTest, ADxfDrawingBecomesADrawingFileWithItsElementsAndLayers)
{
    write("plate.dxf", plate);
    ASSERT_EQ(dxfin({file("plate.dxf"), file("plate.kvd"), "-sw", "-Z"}), 0);

    ASSERT_EQ(loadDrawing(file("plate.kvd").c_str(), nullptr), 0);
    // The text's position lies 0.7 heights below its DXF base line (1, 2), where it draws it.
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 40 0",
                                                  "arc 5 5 r 2 from 0 over 1.571",
                                                  "arc 20 0 r 3 from 0 over 7",
                                                  "text 1 0.25 h 2.5 \"Schild\n\" font std"}));
    const std::vector<C_geometric *> made = elements();
    ASSERT_EQ(made.size(), 4U);
    EXPECT_EQ(layerOf(made[0]), "walls");
    EXPECT_EQ(layerOf(made[2]), "walls");
    EXPECT_EQ(layerOf(made[3]), "hidden");
    EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[0])->getAttributes().pen, 1);
    EXPECT_EQ(dynamic_cast<C_attr_geometric *>(made[1])->getAttributes().pen, 5);
    // The import program of the run does not stay behind.
    const fs::path temporary = root / ("tolvix-" + std::to_string(getuid()));
    EXPECT_TRUE(!fs::exists(temporary) || fs::is_empty(temporary));
}

TEST_F(DxfinTest, AFailedConversionSaysWhyByItsStatusAndWritesNothing)
{
    write("plate.dxf", plate);
    write("empty.dxf", "");
    const struct
    {
        const char *name;
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {"missing source", {file("none.dxf"), file("out.kvd")}, 1},
        {"no DXF drawing", {file("empty.dxf"), file("out.kvd")}, 1},
        {"target folder missing", {file("plate.dxf"), file("none/out.kvd")}, 2},
        {"target missing", {file("plate.dxf")}, 3},
        {"unknown option", {file("plate.dxf"), file("out.kvd"), "-x"}, 2},
        {"a file in an option's place", {file("plate.dxf"), file("out.kvd"), file("b.kvd")}, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dxfin(c.arguments), c.status) << c.name;
        EXPECT_FALSE(fs::exists(file("out.kvd"))) << c.name;
    }
}

TEST_F(DxfinTest, ABinaryDxfIsRefusedAndACutOneIsWrittenInPartWithItsOwnStatus)
{
    const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) +
                               std::string("\0\0SECTION\0\2\0ENTITIES\0", 22);
    const struct
    {
        const char *name;
        std::string dxf;
        int status;
        std::size_t elements;
    } cases[] = {
        {"binary", binary, 4, 0},
        {"cut after a group code", plate.substr(0, plate.find("ARC")), 5, 1},
        {"cut inside a number", plate.substr(0, plate.find("40\n3\n") + 1), 5, 2},
        {"cut before the value of a group", plate.substr(0, plate.find("Schild")), 5, 3},
        // An element ends where the next group 0 starts: the text, cut there, is left out.
        {"cut before the end of the section", plate.substr(0, plate.rfind("0\nENDSEC")), 5, 3},
        {"end mark missing", plate.substr(0, plate.rfind("EOF")), 5, 4},
        {"whole, CR LF and end-of-file byte", plate + "\r\n\x1a", 0, 4},
        {"whole", plate, 0, 4},
    };
    for (const auto &c : cases) {
        write("in.dxf", c.dxf);
        EXPECT_EQ(dxfin({file("in.dxf"), file("out.kvd")}), c.status) << c.name;
        if (c.status == 4) {
            EXPECT_FALSE(fs::exists(file("out.kvd"))) << c.name;
            continue;
        }
        closeDrawing();
        newDrawing();
        ASSERT_EQ(loadDrawing(file("out.kvd").c_str(), nullptr), 0) << c.name;
        EXPECT_EQ(elements().size(), c.elements) << c.name;
        fs::remove(file("out.kvd"));
    }
}

// The drawing area covers the elements and the extent the file's header gives, in millimetres,
// with a margin of a fiftieth of its longer side; an extent that the writer never measured
// (inside out) is passed over.
TEST_F(DxfinTest, TheDrawingAreaCoversTheElementsAndTheFilesExtentWithAMargin)
{
    const auto drawing = [](std::initializer_list<const char *> header) {
        return dxfLines({"0", "SECTION", "2", "HEADER"}) + dxfLines(header) +
               dxfLines({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0",
                         "10", "-100", "20", "-50", "11", "900", "21", "400", "0", "ENDSEC", "0",
                         "EOF"});
    };
    const struct
    {
        const char *name;
        std::string dxf;
        C_box area;
    } cases[] = {
        {"no extent", drawing({}), C_box(-120, -70, 920, 420)},
        {"extent around the elements",
         drawing({"9", "$EXTMIN", "10", "-200", "20", "-60", "30", "0", "9", "$EXTMAX", "10",
                  "1000", "20", "500", "30", "0"}),
         C_box(-224, -84, 1024, 524)},
        {"extent short of the elements",
         drawing({"9", "$EXTMIN", "10", "0", "20", "0", "30", "0", "9", "$EXTMAX", "10", "1000",
                  "20", "300", "30", "0"}),
         C_box(-122, -72, 1022, 422)},
        {"extent inside out",
         drawing({"9", "$EXTMIN", "10", "1e20", "20", "1e20", "30", "1e20", "9", "$EXTMAX", "10",
                  "-1e20", "20", "-1e20", "30", "-1e20"}),
         C_box(-120, -70, 920, 420)},
        {"extent and elements in centimetres",
         drawing({"9", "$INSUNITS", "70", "5", "9", "$EXTMIN", "10", "-200", "20", "-60", "30",
                  "0", "9", "$EXTMAX", "10", "0", "20", "0", "30", "0"}),
         C_box(-2220, -820, 9220, 4220)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write("area.dxf", c.dxf);
        ASSERT_EQ(dxfin({file("area.dxf"), file("area.kvd")}), 0);
        closeDrawing();
        newDrawing();
        ASSERT_EQ(loadDrawing(file("area.kvd").c_str(), nullptr), 0);
        const C_box &area = *settings().getDrawingArea();
        EXPECT_EQ(area, c.area) << area.min.x << " " << area.min.y << " " << area.max.x << " "
                                << area.max.y;
    }
}

// Blocks nested deeper than 16 inserts are cut at that depth, with a status of their own.
TEST_F(DxfinTest, ADrawingNestedTooDeepIsWrittenInPartWithItsOwnStatus)
{
    const struct
    {
        const char *name;
        std::string dxf;
        int status;
        std::size_t elements;
    } cases[] = {
        {"16 blocks nested", dxfBlockChain(16), 0, 16},
        {"17 blocks nested", dxfBlockChain(17), 6, 16},
    };
    for (const auto &c : cases) {
        write("in.dxf", c.dxf);
        EXPECT_EQ(dxfin({file("in.dxf"), file("out.kvd")}), c.status) << c.name;
        closeDrawing();
        newDrawing();
        ASSERT_EQ(loadDrawing(file("out.kvd").c_str(), nullptr), 0) << c.name;
        EXPECT_EQ(elements().size(), c.elements) << c.name;
        fs::remove(file("out.kvd"));
    }
}

// The statements of the import run as they are written and leave nothing behind: a drawing whose
// whole program would take many times the memory an aql program may have arrives whole (such a
// program was stopped, and the empty drawing saved as a success).
TEST_F(DxfinTest, ADrawingArrivesWholeHoweverLargeItsImportProgram)
{
    // The program of 20 000 lines on ten layers took some 60 MB as a tree.
    const C_aql_memory_limit limit(std::int64_t(2) << 20);
    ASSERT_EQ(writeDxfAsDrawing(linesOnTenLayers(20000), file("out.kvd").c_str()),
              T_dxfin_result::written);
    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(file("out.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(elements().size(), 20000U);
}

// The calls of the import are made on a second thread, handed over in batches: a filled area
// made of the edges that the statements before it kept in variables arrives whole wherever a
// batch ends among them.
TEST_F(DxfinTest, FilledAreasOfKeptEdgesArriveWholeAcrossTheBatchesOfCalls)
{
    constexpr int squares = 1500;
    std::string dxf = dxfLines({"0", "SECTION", "2", "ENTITIES"});
    for (int i = 0; i < squares; ++i) {
        const std::string x0 = std::to_string(i * 20);
        const std::string x1 = std::to_string(i * 20 + 10);
        dxf += dxfLines({"0", "HATCH", "8", "0", "62", "4", "10", "0", "20", "0", "30", "0", "2",
                         "SOLID", "70", "1", "71", "0", "91", "1", "92", "1", "93", "4",
                         "72", "1", "10", x0.c_str(), "20", "0", "11", x1.c_str(), "21", "0",
                         "72", "1", "10", x1.c_str(), "20", "0", "11", x1.c_str(), "21", "10",
                         "72", "1", "10", x1.c_str(), "20", "10", "11", x0.c_str(), "21", "10",
                         "72", "1", "10", x0.c_str(), "20", "10", "11", x0.c_str(), "21", "0",
                         "97", "0", "75", "0", "76", "1", "98", "0"});
    }
    dxf += dxfLines({"0", "ENDSEC", "0", "EOF"});
    ASSERT_EQ(writeDxfAsDrawing(dxf, file("squares.kvd").c_str()), T_dxfin_result::written);
    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(file("squares.kvd").c_str(), nullptr), 0);
    int areas = 0;
    for (C_geometric *e : elements())
        if (auto *area = dynamic_cast<C_plane *>(e)) {
            ++areas;
            C_group_iterator edges(area);
            int count = 0;
            while (edges.next())
                ++count;
            EXPECT_EQ(count, 4) << "area " << areas;
        }
    EXPECT_EQ(areas, squares);
}

// Texts of another program come with their signs and without the formatting of their paragraphs.
TEST_F(DxfinTest, TextsArriveWithTheirSignsAndParagraphsAsLines)
{
    write("signs.dxf",
          dxfLines({"0", "SECTION", "2", "ENTITIES",
                    "0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "2.5",
                    "1", "%%c20 %%p0,1 45%%d 5%%%",
                    "0", "MTEXT", "8", "0", "10", "0", "20", "20", "40", "2.5",
                    "1", "{\\fArial|b0|i0;\\H3;Bohrung}\\P\\U+00D8" "8\\~H7",
                    "0", "ENDSEC", "0", "EOF"}));
    ASSERT_EQ(dxfin({file("signs.dxf"), file("signs.kvd"), "-sw", "-Z"}), 0);

    ASSERT_EQ(loadDrawing(file("signs.kvd").c_str(), nullptr), 0);
    // The lines of each text, between the quotes of its shape, one line break after each.
    std::vector<std::string> texts;
    for (const std::string &shape : shapes())
        texts.push_back(shape.substr(shape.find('"') + 1, shape.rfind('"') - shape.find('"') - 1));
    EXPECT_EQ(texts, std::vector<std::string>({"\xD8" "20 \xB1" "0,1 45\xB0 5%\n",
                                               "Bohrung\n\xD8" "8 H7\n"}));
}

// A circle and an arc without radius, a text without height and a line beyond the coordinates
// never reach the import program: they are left out, and the user is told how many, with the DXF
// file's name, in the terminal's encoding, and by the status.
TEST_F(DxfinTest, ElementsTheProgramCannotMakeAreLeftOutAndCounted)
{
    write("bad.dxf",
          dxfLines({"0", "SECTION", "2", "ENTITIES",
                    "0", "CIRCLE", "8", "0", "10", "0", "20", "0", "40", "0",
                    "0", "ARC", "8", "0", "10", "5", "20", "5", "40", "0", "50", "0", "51", "90",
                    "0", "TEXT", "8", "0", "10", "1", "20", "2", "40", "0", "1", "leer",
                    "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1e300", "21", "1e300",
                    "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "10", "21", "0",
                    "0", "ENDSEC", "0", "EOF"}));
    std::string shown;
    EXPECT_EQ(dxfinTelling("bad.dxf", "bad.kvd", shown), 7) << "written without them";
    EXPECT_TRUE(shown.starts_with(file("bad.dxf") + ": Elemente")) << shown;
    EXPECT_NE(shown.find("ohne H\xC3\xB6he"), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("ausgelassen: 4\n")) << shown;

    ASSERT_EQ(loadDrawing(file("bad.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 10 0"}));
}

// Characters of the texts that the program's texts have not stand as '?': the user is told how
// many, and which, with the DXF file's name, and by the status.
TEST_F(DxfinTest, CharactersTheProgramsTextsHaveNotAreCountedAndNamed)
{
    write("omega.dxf", dxfLines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "0", "10",
                                 "0", "20", "0", "40", "2", "1", "\\U+2126 \\U+2205 \\U+2126",
                                 "0", "ENDSEC", "0", "EOF"}));
    std::string shown;
    EXPECT_EQ(dxfinTelling("omega.dxf", "omega.kvd", shown), 7) << "written with them as '?'";
    EXPECT_TRUE(shown.starts_with(file("omega.dxf") + ": Zeichen")) << shown;
    EXPECT_TRUE(shown.ends_with("\"?\": 2 (U+2126)\n")) << shown;
    ASSERT_EQ(loadDrawing(file("omega.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(shapes(), std::vector<std::string>({"text 0 -1.4 h 2 \"? \xD8 ?\n\" font std"}));
}

// A line weight of an entity, of its layer or of its insert chooses the pen that the export gives
// that weight: the colour's pen where it is one of them, else the first, else the pen nearest in
// width. A default weight, or a thickness that dxflib would take for a weight, leaves the pen to
// the colour.
TEST_F(DxfinTest, ALineWeightChoosesThePenThatLeavesWithIt)
{
    write("weights.dxf",
          dxfLines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2",
                    "0", "LAYER", "2", "thick", "70", "0", "62", "7", "370", "70",
                    "0", "LAYER", "2", "plain", "70", "0", "62", "7", "370", "-3",
                    "0", "ENDTAB", "0", "ENDSEC",
                    "0", "SECTION", "2", "BLOCKS",
                    "0", "BLOCK", "8", "0", "2", "B", "70", "0", "10", "0", "20", "0",
                    "0", "LINE", "8", "0", "62", "0", "370", "-2",
                    "10", "0", "20", "6", "11", "1", "21", "6",
                    "0", "ENDBLK", "0", "ENDSEC",
                    "0", "SECTION", "2", "ENTITIES",
                    "0", "LINE", "8", "plain", "62", "5", "370", "25",
                    "10", "0", "20", "0", "11", "1", "21", "0",
                    "0", "LINE", "8", "plain", "62", "11", "370", "25",
                    "10", "0", "20", "1", "11", "1", "21", "1",
                    "0", "LINE", "8", "thick", "62", "3",
                    "10", "0", "20", "2", "11", "1", "21", "2",
                    "0", "LINE", "8", "thick", "62", "3", "370", "-3",
                    "10", "0", "20", "3", "11", "1", "21", "3",
                    "0", "LINE", "8", "plain", "62", "1", "370", "45",
                    "10", "0", "20", "4", "11", "1", "21", "4",
                    "0", "LINE", "8", "plain", "62", "1", "39", "5",
                    "10", "0", "20", "5", "11", "1", "21", "5",
                    "0", "INSERT", "8", "plain", "62", "2", "370", "140", "2", "B",
                    "10", "0", "20", "0",
                    "0", "ENDSEC", "0", "EOF"}));
    ASSERT_EQ(dxfin({file("weights.dxf"), file("weights.kvd")}), 0);

    ASSERT_EQ(loadDrawing(file("weights.kvd").c_str(), nullptr), 0);
    std::vector<int> pens;
    for (C_geometric *element : elements())
        pens.push_back(dynamic_cast<C_attr_geometric *>(element)->getAttributes().pen);
    EXPECT_EQ(pens, std::vector<int>({2, 11, 5, 3, 4, 1, 7}));
}

} // namespace
