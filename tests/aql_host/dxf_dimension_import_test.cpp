#include "dxf_import_fixture.h"

#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

using Rows = std::vector<std::string>;

// The dimensions of a DXF drawing written by another program's writer (ezdxf), translated and
// run into the drawing as the import does.
class DxfDimensionImport : public DxfImportTest
{
protected:
    void SetUp() override
    {
        DxfImportTest::SetUp();
        registerDimensionElements();
    }

    // The line of the value a dimension shows.
    static std::string valueLine(const CDIMENSION &d)
    {
        C_string text;
        d.composeDisplayText(text, 0);
        return std::string(text.c_str(), std::strcspn(text.c_str(), "\n"));
    }

    // Each dimension as its layer, kind, the value it measures and the text it shows, and a
    // linear one with the start of its dimension line.
    Rows dimensions() const
    {
        Rows rows;
        for (CDIMENSION *d : elementsOf<CDIMENSION>()) {
            char row[200];
            std::snprintf(row, sizeof row, "%s kind %d value %.6g \"%s\"",
                          settings().getLayerTable().getName(d->getLayer()).c_str(), d->kind(),
                          rounded(d->measure(0)), valueLine(*d).c_str());
            rows.push_back(row);
            if (d->kind() == 0) {
                const C_point line = d->getLinePoint(1);
                std::snprintf(row, sizeof row, " line at %g %g", rounded(line.x), rounded(line.y));
                rows.back() += row;
            }
        }
        return rows;
    }

    // What each dimension shows, as a DXF file writes it: its value line with the diameter and
    // degree signs, and its deviations up and down after it, "+0.10^-0.05".
    Rows shownTexts() const
    {
        Rows rows;
        for (CDIMENSION *d : elementsOf<CDIMENSION>()) {
            std::string shown = valueLine(*d);
            std::replace(shown.begin(), shown.end(), '}', '\xD8');
            std::replace(shown.begin(), shown.end(), '|', '\xB0');
            if (d->getRecord().toleranced & 6) {
                const CDIMENSION::C_tolerance_texts deviations = d->composeTolerances();
                shown += std::string(deviations.upper.c_str()) + "^" + deviations.lower.c_str();
            }
            rows.push_back(shown);
        }
        return rows;
    }

    // The text each dimension's block shows in the DXF file of the statements, the measurement
    // ezdxf formats standing for "<>" (the measurement the file stores for one without a
    // block), in the texts' code page; the file is imported.
    Rows importedWithTheirBlocksTexts(const std::string &statements)
    {
        const std::string dxf = foreignDxf(statements);
        const std::string file = (root / "foreign.dxf").string();
        const std::string blocks = runEzdxf(root, "import sys\n"
                                                  "from ezdxf.render.dim_base import format_text\n"
                                                  "doc = ezdxf.readfile('" + file + "')\n" + R"(
def dimensions(layout):
    for e in layout:
        if e.dxftype() == 'DIMENSION':
            yield e
        elif e.dxftype() == 'INSERT':
            yield from dimensions(doc.blocks[e.dxf.name])
for d in dimensions(doc.modelspace()):
    block = d.get_geometry_block()
    if block is None:
        text, value = '<>', format_text(d.dxf.actual_measurement, dimdec=2, dimzin=8)
    else:
        text = next(t.plain_text() for t in block if t.dxftype() == 'MTEXT')
        value = format_text(d.get_measurement(), dimdec=2, dimzin=8)
    sys.stdout.buffer.write(text.replace('<>', value).encode('cp1252') + b'\n')
)");
        import(dxf);
        Rows rows;
        std::istringstream lines(blocks);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        return rows;
    }

    // The elements drawn besides the dimensions.
    Rows shown() const
    {
        Rows rows;
        for (C_geometric *e : elements())
            if (e->hasDisplayFlag() && !dynamic_cast<CDIMENSION *>(e))
                rows.push_back(shape(e));
        return rows;
    }
};

// Linear, rotated, aligned, radius, diameter and angle dimensions become the program's, measuring
// what the file's definition points measure, on their layer; a text of the file in place of the
// value stays, and one around the value's "<>" gives its diameter sign and fit. An ordinate dimension, of which the program has no kind, a linear one between two
// points that are one and an angle between parallel lines measure nothing the program
// dimensions: each is drawn by its block, lines, arrows and text.
TEST_F(DxfDimensionImport, DimensionsBecomeTheProgramsWhereTheirPointsMeasureSomething)
{
    import(foreignDxf(R"(a = {'layer': 'dims'}
msp.add_linear_dim(base=(30, 20), p1=(0, 0), p2=(60, 0), dxfattribs=a).render()
msp.add_linear_dim(base=(50, 20), p1=(0, 0), p2=(30, 40), angle=90, dxfattribs=a).render()
msp.add_aligned_dim(p1=(100, 0), p2=(130, 40), distance=10, dxfattribs=a).render()
msp.add_radius_dim(center=(200, 0), radius=20, angle=45, dxfattribs=a).render()
msp.add_diameter_dim(center=(200, 100), radius=15, angle=30, dxfattribs=a).render()
msp.add_angular_dim_2l(base=(20, 120), line1=((0, 100), (40, 100)), line2=((0, 100), (30, 130)), dxfattribs=a).render()
msp.add_angular_dim_3p(base=(120, 130), center=(100, 100), p1=(140, 100), p2=(100, 140), dxfattribs=a).render()
msp.add_linear_dim(base=(30, -20), p1=(0, -30), p2=(50, -30), text='ca. 50', dxfattribs=a).render()
msp.add_linear_dim(base=(130, -20), p1=(100, -30), p2=(150, -30), text='%%c48 h6', dxfattribs=a).render()
msp.add_diameter_dim(center=(300, 100), radius=20, angle=0, text='%%c42 H7', dxfattribs=a).render()
msp.add_linear_dim(base=(230, -20), p1=(200, -30), p2=(260, -30), text='%%c<> h6', dxfattribs=a).render()
msp.add_diameter_dim(center=(300, 200), radius=10, angle=0, text='<> H7', dxfattribs=a).render()
msp.add_ordinate_x_dim(feature_location=(310, 10), offset=(5, 20), dxfattribs=a).render()
msp.add_linear_dim(base=(330, 20), p1=(300, 0), p2=(300, 0), dxfattribs=a).render()
d = msp.add_angular_dim_2l(base=(320, 120), line1=((300, 100), (340, 100)), line2=((300, 100), (330, 130)), dxfattribs=a)
d.render()
d.dimension.dxf.defpoint4 = (300, 110)
d.dimension.dxf.defpoint = (330, 110)
)"));
    EXPECT_EQ(dimensions(), Rows({"dims kind 0 value 60 \"60\" line at 0 20",
                                  "dims kind 0 value 40 \"40\" line at 50 0",
                                  "dims kind 0 value 50 \"50\" line at 92 6",
                                  "dims kind 2 value 20 \"R20\"",
                                  "dims kind 4 value 30 \"}30\"",
                                  "dims kind 1 value 0.785398 \"45|\"",
                                  "dims kind 1 value 1.5708 \"90|\"",
                                  "dims kind 0 value 50 \"ca. 50\" line at 0 -20",
                                  "dims kind 0 value 50 \"}48 h6\" line at 100 -20",
                                  "dims kind 4 value 40 \"}42 H7\"",
                                  "dims kind 0 value 60 \"}60 h6\" line at 200 -20",
                                  "dims kind 4 value 20 \"}20 H7\""}));
    // The circles and lines the dimensions measure are hidden; only the three blocks are drawn.
    int lines = 0;
    Rows texts;
    for (const std::string &element : shown()) {
        lines += element.starts_with("line");
        if (element.starts_with("text"))
            texts.push_back(element.substr(element.find('"')));
    }
    EXPECT_GE(lines, 6);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\"310\n\" font std");
    EXPECT_EQ(texts[1], "\"0\n\" font std");
}

// The text around "<>" stays around the value: a thread, a width across flats, a count and a
// fit, a reference dimension in brackets, a unit after a space. On a diameter the value's sign
// stands before the value, after a count (ezdxf draws it before the whole text).
TEST_F(DxfDimensionImport, TheTextAroundTheValueStaysAroundIt)
{
    const Rows file = importedWithTheirBlocksTexts(R"(
msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(8, 0), text='M<>').render()
msp.add_linear_dim(base=(0, 30), p1=(0, 20), p2=(13, 20), text='SW <>').render()
msp.add_linear_dim(base=(0, 50), p1=(0, 40), p2=(9, 40), text='4x %%c<> H7').render()
msp.add_linear_dim(base=(0, 70), p1=(0, 60), p2=(100, 60), text='(<>)').render()
msp.add_linear_dim(base=(0, 90), p1=(0, 80), p2=(100, 80), text='<> mm').render()
msp.add_diameter_dim(center=(200, 0), radius=4.5, angle=0, text='4x <>').render()
)");
    EXPECT_EQ(file, Rows({"M8", "SW 13", "4x \xD8" "9 H7", "(100)", "100 mm", "\xD8" "4x 9"}));
    EXPECT_EQ(shownTexts(),
              Rows({"M8", "SW 13", "4x \xD8" "9 H7", "(100)", "100 mm", "4x \xD8" "9"}));
}

// A tolerance of the dimension's own override or of its style, and limits, become the
// dimension's deviations, as a tolerance stacked after the value in its text does; the program
// writes the two with the same decimals.
TEST_F(DxfDimensionImport, TolerancesAndLimitsBecomeTheDimensionsDeviations)
{
    const Rows file = importedWithTheirBlocksTexts(R"(
style = doc.dimstyles.duplicate_entry('EZDXF', 'TOLSTYLE')
style.dxf.dimtol = 1
style.dxf.dimtp = 0.2
style.dxf.dimtm = 0.1
msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(50, 0), override={'dimtol': 1, 'dimtp': 0.1, 'dimtm': 0.05}).render()
msp.add_linear_dim(base=(0, 30), p1=(0, 20), p2=(50, 20), override={'dimlim': 1, 'dimtp': 0.1, 'dimtm': 0.05}).render()
msp.add_linear_dim(base=(0, 50), p1=(0, 40), p2=(50, 40), dimstyle='TOLSTYLE').render()
msp.add_linear_dim(base=(0, 70), p1=(0, 60), p2=(50, 60), text='<>\\S+0,1^ -0,05;').render()
)");
    EXPECT_EQ(file, Rows({"50+0.10^-0.05", "50.10^49.95", "50+0.20^-0.10", "50+0,1^-0,05"}));
    EXPECT_EQ(shownTexts(),
              Rows({"50+0,10^-0,05", "50+0,10^-0,05", "50+0,2^-0,1", "50+0,10^-0,05"}));
}

// A dimension shows the length its file shows: what its points measure in its own
// coordinates, in a block placed at twice the size too, times the factor of the lengths of its
// style or of its own override; and where its points measure another length, the value of its
// block's text, or without a block the measurement the file stores.
TEST_F(DxfDimensionImport, ADimensionShowsTheLengthItsFileShows)
{
    const Rows file = importedWithTheirBlocksTexts(R"(
detail = doc.dimstyles.duplicate_entry('EZDXF', 'DETAIL')
detail.dxf.dimlfac = 0.5
msp.add_line((0, 0), (80, 0))
msp.add_linear_dim(base=(40, 10), p1=(0, 0), p2=(80, 0), dimstyle='DETAIL').render()
msp.add_linear_dim(base=(40, 20), p1=(0, 0), p2=(80, 0), override={'dimlfac': 0.5}).render()
part = doc.blocks.new('PART')
part.add_line((0, 0), (40, 0))
part.add_linear_dim(base=(20, 10), p1=(0, 0), p2=(40, 0)).render()
msp.add_blockref('PART', (0, 100), dxfattribs={'xscale': 2, 'yscale': 2})
moved = msp.add_linear_dim(base=(0, 210), p1=(0, 200), p2=(50, 200))
moved.render()
moved.dimension.dxf.defpoint3 = (60, 200)
stored = msp.add_linear_dim(base=(0, 240), p1=(0, 230), p2=(60, 230))
stored.dimension.dxf.actual_measurement = 50
)");
    EXPECT_EQ(file, Rows({"40", "40", "40", "50", "50"}));
    EXPECT_EQ(shownTexts(), file);
}

// A leader's arrowhead is as long as the arrows of its dimension style, or of its own
// override, not of the header.
TEST_F(DxfDimensionImport, ALeadersArrowheadIsAsLongAsItsStylesArrows)
{
    import(foreignDxf(R"(
arrows = doc.dimstyles.duplicate_entry('EZDXF', 'ARROWS')
arrows.dxf.dimasz = 3
msp.add_leader([(0, 0), (40, 0)], dimstyle='ARROWS')
msp.add_leader([(0, 20), (40, 20)], override={'dimasz': 4})
)"));
    std::vector<double> lengths;
    for (C_plane *arrowhead : elementsOf<C_plane>()) {
        C_box box;
        arrowhead->getBox(box);
        lengths.push_back(rounded(box.max.x - box.min.x));
    }
    EXPECT_EQ(lengths, std::vector<double>({3, 4}));
}

} // namespace
