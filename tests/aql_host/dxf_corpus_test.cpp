/*
 * Imports DXF drawings written by a Python script with ezdxf and compares what is drawn with
 * expected rows of text. The table of cases is expanded into one parameter per drawing and DXF
 * version, and the suite writes all files once into a shared folder. Each parameter runs through
 * two tests, one importing directly and one running the translated program text, and both must
 * give the same rows in the same order.
 */
#include "host_fixture.h"

#include "dxf_import.h"
#include "annotation/hatch.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// A drawing of the corpus, in one DXF version, and the elements it must bring.
struct C_corpus_file
{
    // Together with the version this forms the file name the script must have written, such as
    // geometry_R12.dxf.
    std::string drawing;
    std::string version;
    Rows expected;
};

// GoogleTest finds this by argument lookup, so a failing parameter is printed as its file name.
void PrintTo(const C_corpus_file &file, std::ostream *out)
{
    *out << file.drawing << "_" << file.version << ".dxf";
}

// Ordered from oldest to newest: corpusFiles() takes a drawing's first version and every entry
// after it.
const char *const versions[] = {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"};

struct C_corpus_case
{
    const char *drawing;
    // Must be spelled exactly as an entry of versions; otherwise the drawing yields no parameters
    // and goes untested without a failure.
    const char *firstVersion;
    Rows expected;
};

// What each drawing of tests/data/dxf/foreign_corpus.py holds, as the program draws it.
const C_corpus_case corpusCases[] = {
    {"geometry",
     "R12",
     {"line 0 0 40 0 on 0 colour 6 type 0", "arc 10 10 r 5 from 0 over 1.571 on 0 colour 6 type 0",
      "arc 30 30 r 4 from 0 over 7 on 0 colour 6 type 0", "line 0 50 20 50 on 0 colour 6 type 0",
      "arc 20 55 r 5 from 4.712 over 3.142 on 0 colour 6 type 0"}},
    {"modern_geometry",
     "R2000",
     {"ellipse 50 10 a 6 b 3 at 0 from 0 over 8 on 0 colour 6 type 0",
      "line 0 80 10 80 on 0 colour 6 type 0", "arc 10 85 r 5 from 4.712 over 3.142 on 0 colour 6 type 0",
      "open spline of 1 from 0 100 to 15 110 on 0 colour 6 type 0",
      "open spline of 3 from 20 100 to 35 110 on 0 colour 6 type 0"}},
    {"layers_and_colours",
     "R12",
     {"line 0 0 10 0 on Kontur colour 0 type 0", "line 0 5 10 5 on Mitte colour 2 type 2",
      "line 0 10 10 10 on Kontur colour 4 type 0"}},
    {"blocks",
     "R12",
     {"line 100 0 100 20 on 0 colour 6 type 0", "arc 100 0 r 4 from 0 over 7 on 0 colour 6 type 0"}},
    {"text_placement",
     "R12",
     {"text 0 -3.5 h 5 \"LINKS\n\" font std on 0 colour 6 type 0",
      "text 39.5 -3.5 h 5 \"MITTE\n\" font std on 0 colour 6 type 0",
      "text 74.8 -3.5 h 5 \"RECHTS\n\" font std on 0 colour 6 type 0"}},
    {"text_codes",
     "R12",
     {"text 0 -2.45 h 3.5 \"\xD8" "20 H7 \xB1" "0,1 45\xB0\n\" font std on 0 colour 6 type 0"}},
    {"mtext", "R2000", {"text 50 43 h 5 \"Zeile eins\nZeile zwei \xD8\n\" font std on 0 colour 6 type 0"}},
    {"hatches", "R2000", {"plane of 4 colour 3", "hatch of 4 every 6.35 at 0.7854"}},
    {"mirrored_and_stretched",
     "R12",
     {"arc -50 50 r 20 from 1.571 over 1.571 on 0 colour 6 type 0",
      "ellipse 100 0 a 10 b 5 at 0 from 0 over 8 on 0 colour 6 type 0"}},
    {"inches", "R2000", {"line 0 0 25.4 0 on 0 colour 6 type 0"}},
    {"title_block",
     "R12",
     {"line 0 0 100 0 on 0 colour 6 type 0",
      "text 2 -0.45 h 3.5 \"4711\n\" font std on 0 colour 6 type 0",
      "text 50 -0.45 h 3.5 \"Welle\n\" font std on 0 colour 6 type 0"}},
    {"umlauts",
     "R12",
     {"text 0 -3.5 h 5 \"Ma\xDF \xD8" "20 \xB1" "0,1 \xD6l 90\xB0\n\" font std on 0 colour 6 type 0"}},
    {"centred_paragraph", "R2000", {"text 39.5 49.75 h 5 \"oben\nunten\n\" font std on 0 colour 6 type 0"}},
    // A red SOLID takes the fill colour of the same red, colour number 10: fill colour 0 is the
    // background.
    {"solids", "R12", {"plane of 3 colour 9", "plane of 4 colour 2"}},
    {"cross_hatch", "R2000", {"hatch of 4 every 3.175 at 0.7854", "hatch of 4 every 3.175 at 2.356"}},
    {"wide_polylines",
     "R2000",
     {"line 0 0 10 0 on 0 colour 6 type 0", "plane of 4 colour 6",
      "line 0 20 10 20 on 0 colour 6 type 0", "plane of 3 colour 6",
      "arc 15 20 r 5 from 3.142 over 3.142 on 0 colour 6 type 0", "plane of 4 colour 6"}},
};

// Expands each case into its versions: a drawing from R12 on gives seven files, one from R2000 on
// gives six, all with the same expected rows.
std::vector<C_corpus_file> corpusFiles()
{
    std::vector<C_corpus_file> files;
    for (const C_corpus_case &c : corpusCases) {
        bool holds = false;
        for (const char *version : versions) {
            // Once the first version is met, holds stays true for the rest of the versions.
            holds = holds || std::string(version) == c.firstVersion;
            if (holds)
                files.push_back({c.drawing, version, c.expected});
        }
    }
    return files;
}

class DxfCorpusTest : public HostProgramTest, public testing::WithParamInterface<C_corpus_file>
{
protected:
    // The corpus is written once for all its drawings, before a test moves the temporary folder.
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders, as each one removes its own at the end.
        folder = fs::temp_directory_path() / ("tolvix-dxf-corpus-" + std::to_string(getpid()));
        fs::create_directories(folder);
        const pid_t writer = startProgram({TOLVIX_PYTHON3, TOLVIX_DXF_CORPUS, folder.string()});
        // The script has to end with code 0 within 60 seconds, since the tests can only read files
        // it has finished.
        ASSERT_EQ(exitCodeWithin(writer, std::chrono::seconds(60)), 0)
            << "ezdxf (python3-ezdxf) writes the corpus";
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
    static inline fs::path folder;

    static std::string dxfOf(const fs::path &file)
    {
        // Binary mode keeps the bytes as written, including line ends and characters outside
        // ASCII.
        std::ifstream in(file, std::ios::binary);
        // This does not stop the test: a file that cannot be opened is reported and read as an
        // empty string.
        EXPECT_TRUE(in) << file;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // As the import (dxfin) does: the calls made at once.
    void import(const fs::path &file)
    {
        // Both a complete translation and an empty list of reports are required, so a drawing that
        // arrives with complaints fails even if its rows match.
        EXPECT_EQ(importDxf(dxfOf(file), *database->getRootGroup()), T_dxf_translation::whole);
        EXPECT_EQ(reports(), std::vector<int>());
    }

    // As the program's import through the translator does: the program's text run, restricted.
    void runImportProgram(const fs::path &file)
    {
        const std::optional<std::string> program = translateDxf(dxfOf(file));
        // Ends only this function when there is no program; the calling test still goes on to
        // compare the drawing.
        ASSERT_TRUE(program) << file;
        C_host_run_options restricted;
        restricted.restricted = true;
        restricted.scratchFolder = (root / "scratch").string();
        EXPECT_EQ(run(*program, restricted), 0) << *program;
        EXPECT_EQ(errors(), std::vector<int>()) << *program;
    }

    // Four significant digits hide rounding noise and fix how expected values are written: a
    // quarter turn, 1.5707963, becomes 1.571.
    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", value);
        return text;
    }

    // Each element the drawing shows: what it is and where, and on which layer in which colour
    // and line type where it has them.
    Rows drawn() const
    {
        // Rows follow the order of the elements and are not sorted, so the expected rows must
        // stand in drawing order too.
        Rows rows;
        for (C_geometric *e : elements()) {
            // Hidden elements are skipped; an expected row exists only for what is visible.
            if (!e->hasDisplayFlag())
                continue;
            rows.push_back(shape(e));
            // Each family of lines extends the row just pushed, giving for example "hatch of 4
            // every 6.35 at 0.7854"; a hatch without families keeps its bare shape.
            if (auto *hatch = dynamic_cast<C_hatch *>(e))
                for (const C_hatch_params &family : hatch->getFamilies())
                    rows.back() += " every " + number(family.distance) + " at " +
                                   number(family.angle);
            // Elements without attributes get no suffix, which is why the expected planes and
            // hatches name no layer or line type.
            if (auto *attributed = dynamic_cast<C_attr_geometric *>(e)) {
                const C_attributes a = attributed->getAttributes();
                rows.back() += std::string(" on ") +
                               settings().getLayerTable().getName(a.layer).c_str() + " colour " +
                               std::to_string(a.colour) + " type " + std::to_string(a.lineType);
            }
        }
        return rows;
    }
};

TEST_P(DxfCorpusTest, ADrawingOfAnotherWriterArrivesAsDrawn)
{
    const C_corpus_file &c = GetParam();
    import(folder / (c.drawing + "_" + c.version + ".dxf"));
    EXPECT_EQ(drawn(), c.expected);
}

// Compares against the same rows as the direct import, so the two ways cannot drift apart
// unnoticed.
TEST_P(DxfCorpusTest, ItsImportProgramsTextMakesTheSameDrawing)
{
    const C_corpus_file &c = GetParam();
    runImportProgram(folder / (c.drawing + "_" + c.version + ".dxf"));
    EXPECT_EQ(drawn(), c.expected);
}

// The suffix, such as blocks_R2010, must be unique and made of letters, digits and underscores, so
// a new drawing's name has to keep to these and not repeat.
INSTANTIATE_TEST_SUITE_P(Corpus, DxfCorpusTest, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<C_corpus_file> &info) {
                             return info.param.drawing + "_" + info.param.version;
                         });

} // namespace
