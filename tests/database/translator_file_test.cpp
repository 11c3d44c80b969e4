/*
 * Builds small drawings in memory, has the translator functions write them to one output file and
 * compares the whole text of that file, so that numbering, order and blank lines are all pinned
 * down. The two element classes supply what the writer asks for: one writes its own record, the
 * other hands out contour geometry. Counters, options and colour tables live in the global
 * translatorState(), which the fixture resets before and after each test. Every output stream sits
 * in an inner block, because the file is read back only after the stream has been destroyed.
 */
#include "database/translator_file.h"

#include "database/attr_geometric.h"
#include "database/group.h"
#include "database/plane.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace {

// An attributed element that writes its record head and one value line with its label.
class C_recorded_element : public C_attr_geometric
{
public:
    // Keeps the label as a bare pointer, so the text must outlive the element; the tests pass
    // string literals. The pen picks the entry of screenColours that is printed in the record
    // head.
    C_recorded_element(const char *label, int code, int layer, int pen, bool auxiliary = false)
        : label(label), code(code), auxiliary(auxiliary)
    {
        setLayer(layer);
        setPen(pen);
    }

    int type() override { return code; }
    bool isAuxiliary() override { return auxiliary; }
    // The head carries the record number and the label line follows it, so the expected text ties
    // each number to the element that received it.
    void store(C_outstream &out) override
    {
        storeHeader(out, code);
        out.writeLine(ringSprintf("#%s", label), 0);
    }

private:
    const char *label;
    int code;
    bool auxiliary;
};

// A contour piece of a filled area: a line, an arc or an ellipse by its type code.
class C_contour_piece : public C_geometric
{
public:
    // Each constructor fills the geometry of its own parameter type and leaves the other two
    // default-constructed. For a piece that is to be written, the code must therefore select that
    // same member in getDataPoi().
    C_contour_piece(int code, C_line_geometry line) : code(code), line(line) {}
    C_contour_piece(int code, C_arc_geometry arc) : code(code), arc(arc) {}
    C_contour_piece(int code, C_ellipse_geometry ellipse) : code(code), ellipse(ellipse) {}

    int type() override { return code; }
    // The pointer is untyped, so the record picked here must agree with type(), which tells the
    // caller how to read it. Every code not named below gets the arc, which serves typeArc and
    // typeFillet. The typeText piece gets it too, but no record is written for that piece.
    void *getDataPoi() override
    {
        if (code == typeLine || code == 31)
            return &line;
        if (code == typeEllipse || code == typeAxisEllipse)
            return &ellipse;
        return &arc;
    }

private:
    int code;
    C_line_geometry line;
    C_arc_geometry arc;
    C_ellipse_geometry ellipse;
};

using std::numbers::pi;

class TranslatorFileTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The reset also empties the colour tables, so it has to run before they are filled below.
        resetTranslatorState();
        settings().setSaveInactiveLayers(1);
        settings().getLayerTable().setName(5, "Kontur");
        // The colour number is the index into these tables, and a record prints the second and
        // third components swapped: screen colour 1 gives "#1 10 30 20", fill colour 2 gives "#2
        // 100 200 150". A number past the end, such as pen 3 or fill colour 7, prints three zeros.
        translatorState().screenColours = {{}, {10, 20, 30}, {1, 2, 3}};
        translatorState().fillColours = {{}, {}, {100, 150, 200}};
    }
    void TearDown() override
    {
        // The translator state is global, so options and counters set by one test would otherwise
        // reach the next one in the same process.
        resetTranslatorState();
        TempInstallation::TearDown();
    }

    std::string path() const { return (root / "out.top").string(); }

    std::string fileText() const
    {
        // Binary mode keeps the line ends exactly as they were written. A file that cannot be
        // opened yields an empty string, which then fails the comparison.
        std::ifstream in(path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Hands the plane back after linking it, so that contour pieces can be linked into the plane
    // in turn; add() accepts a C_plane where it wants a C_group.
    static C_plane *addPlane(C_group &group, int fillColour, int layer)
    {
        auto *plane = new C_plane;
        plane->setFillColor(fillColour);
        plane->setLayer(layer);
        plane->link(&group);
        return plane;
    }

    static void add(C_group &group, C_geometric *element) { element->link(&group); }
};

// Every entry gets a line feed, the last one included, so the file must end with one to match. An
// empty entry is a blank line.
std::string joined(std::initializer_list<const char *> lines)
{
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + '\n';
    return text;
}

// Header, blocks of the used layers 0 and 5 only, records numbered on from 6: a line, a
// dimension (kind "measure", colour 1 whatever its pen), a plain group listing the members it
// wrote (not the auxiliary one), an empty group and a filled area that write nothing without
// the contour option, and a text whose colour is not in the table.
TEST_F(TranslatorFileTest, WritesHeaderUsedLayersAndRecordsOfAPlainDrawing)
{
    // The header prints these limits in the order first, third, second, fourth: -10, 420, -5,
    // 297.5.
    settings().getDrawingArea()->set(-10, -5, 420, 297.5);
    settings().setOriginPoint({12.5, -3.25});
    settings().setOutputMode(T_output_mode::dwgTranslator);
    translatorState().groupOption = true;

    C_group drawing;
    add(drawing, new C_recorded_element("L1", typeLine, 5, 2));
    add(drawing, new C_recorded_element("D", typeDimension, 0, 2));
    // The group takes number 8 before its members take 9 and 10, yet its record follows theirs
    // because it lists the numbers they got. No layer is set on it here; the record shows layer 5,
    // which is that of its first member L2.
    auto *group = new C_group;
    add(*group, new C_recorded_element("L2", typeLine, 5, 1));
    add(*group, new C_recorded_element("A", typeLine, 5, 1, true));
    add(*group, new C_recorded_element("C", typeArc, 0, 2));
    add(drawing, group);
    // Neither this empty group nor the plane after it uses up a number: the text that follows gets
    // 11.
    add(drawing, new C_group);
    add(*addPlane(drawing, 2, 0), new C_contour_piece(typeLine, C_line_geometry({0, 0}, {1, 0})));
    add(drawing, new C_recorded_element("T", typeText, 5, 3));

    {
        int status = 0;
        C_outstream out(path().c_str(), status);
        ASSERT_EQ(status, 0);
        writeTranslatorHeader(out);
        // The marks must be set before the layer blocks are written, since a layer without a mark
        // gets no block. By the end of the output they are cleared again, as the last check of the
        // test shows.
        drawing.markLayerUsed();
        writeTranslatorLayers(out, settings().getLayerTable());
        drawing.storeMemberRecords(out);
    }

    EXPECT_EQ(fileText(), joined({
        "TOP: Output from Tolvix", "@fileversion", "#1", "#Version 1.0", "#Tolvix", "", "",
        "@general 0", "#-10.000000", "#420.000000", "#-5.000000", "#297.500000", "#0", "#0", "",
        "@reference 0", "#12.500000", "#-3.250000", "#0",
        "",
        "", "@layer 0", "#no_layer", "#0", "#visible", "#0 0 0 0 not_defined", "#layer0",
        "#visible", "#intern", "#loaded", "#unlocked",
        "", "@layer 5", "#no_layer", "#0", "#visible", "#0 0 0 0 not_defined", "#Kontur",
        "#visible", "#intern", "#loaded", "#unlocked",
        "", "@line 6", "#Kontur", "#5", "#visible", "#2 1 3 2 default", "#L1",
        "", "@measure 7", "#layer0", "#0", "#visible", "#1 10 30 20 default", "#D",
        "", "@line 9", "#Kontur", "#5", "#visible", "#1 10 30 20 default", "#L2",
        "", "@circle 10", "#layer0", "#0", "#visible", "#2 1 3 2 default", "#C",
        "", "@group 8", "#Kontur", "#5", "#9", "#10",
        "", "@text 11", "#Kontur", "#5", "#visible", "#3 0 0 0 default", "#T",
    }));
    EXPECT_EQ(group->getMemberIds(), (std::vector<int>{9, 10}));
    for (int layer : {0, 5})
        EXPECT_FALSE(settings().getLayerTable().isUsed(layer)) << layer;
}

// With the contour option a group becomes a "@user" record whose members number themselves
// "user.record", and filled areas are written: inside the contour group with the id "1.3", at
// the top level with the id "4". The contour pieces are numbered by those written (a text is
// not); a half arc has end points, a full fillet circle has none.
TEST_F(TranslatorFileTest, WritesContourGroupsAndFilledAreas)
{
    settings().setOutputMode(T_output_mode::dxfTranslator);
    translatorState().contourOption = true;
    translatorState().groupOption = true;

    C_group drawing;
    auto *contourGroup = new C_group;
    add(*contourGroup, new C_recorded_element("L3", typeLine, 5, 1));
    C_plane *plane = addPlane(*contourGroup, 2, 5);
    add(*plane, new C_contour_piece(typeLine, C_line_geometry({0, 0}, {10, 0})));
    add(*plane, new C_contour_piece(typeText, C_line_geometry()));
    // Centre (10, 5), radius 5, from -pi/2 over +pi: the arc starts at (10, 0) and ends at (10,
    // 10), and the positive span is written as "#+".
    add(*plane, new C_contour_piece(typeArc, C_arc_geometry({10, 5}, 5, -pi / 2, pi)));
    C_ellipse_geometry ellipse;
    ellipse.cp = {5, 10};
    ellipse.a = 5;
    ellipse.b = 2;
    // The negative span is written as "#-". From (5 + 5, 10) = (10, 10) the half turn ends at (0,
    // 10), the two points at the end of the "@ellips" record.
    ellipse.span = -pi;
    add(*plane, new C_contour_piece(typeEllipse, ellipse));
    add(drawing, contourGroup);
    C_plane *round = addPlane(drawing, 7, 0);
    // The span of 7 is more than 2 pi (about 6.28), so the piece is written as "#cir" instead of
    // "#arc".
    add(*round, new C_contour_piece(typeFillet, C_arc_geometry({1, 2}, 3, 0, 7)));
    add(drawing, new C_recorded_element("L4", typeLine, 0, 2));

    {
        int status = 0;
        C_outstream out(path().c_str(), status);
        ASSERT_EQ(status, 0);
        drawing.storeMemberRecords(out);
    }

    EXPECT_EQ(fileText(), joined({
        "", "@user 1", "#Kontur", "#5", "#visible", "#", "#special",
        "", "@line 1.2", "#Kontur", "#5", "#visible", "#1 10 30 20 default", "#L3",
        "", "@plane 1.3", "#Kontur", "#5", "#1",
        "@hatch 1.3.1", "#Kontur", "#5", "#deleted", "#2 100 200 150 default", "#1", "#0", "#0",
        "#0",
        "@plane_part 1.3.2", "#Kontur", "#5", "#visible", "#2", "#1", "#hatch_no", "#10", "#0",
        "@contour_part 1.3.2.1", "#Kontur", "#5", "#visible", "#2 100 200 150 default", "#1",
        "#neutral",
        "@line 1.3.2.1.1", "#Kontur", "#5", "#deleted", "#0 -1 -1 -1 default", "#0.000000",
        "#0.000000", "#10.000000", "#0.000000", "#1", "#1", "#0.5",
        "@circle 1.3.2.1.2", "#Kontur", "#5", "#deleted", "#0 -1 -1 -1 default", "#10.000000",
        "#5.000000", "#5.000000", "#+", "#arc", "#10.000000", "#0.000000", "#10.000000",
        "#10.000000", "#1", "#1", "#0.5",
        "@ellips 1.3.2.1.3", "#Kontur", "#5", "#deleted", "#0 -1 -1 -1 default", "#5.000000",
        "#10.000000", "#5.000000", "#2.000000", "#0.000000", "#-", "#arc", "#10.000000",
        "#10.000000", "#0.000000", "#10.000000", "#1", "#1", "#0.5",
        "", "@plane 4", "#layer0", "#0", "#2",
        "@hatch 4.1", "#layer0", "#0", "#deleted", "#7 0 0 0 default", "#2", "#0", "#0", "#0",
        "@plane_part 4.2", "#layer0", "#0", "#visible", "#7", "#2", "#hatch_no", "#10", "#0",
        "@contour_part 4.2.1", "#layer0", "#0", "#visible", "#7 0 0 0 default", "#2",
        "#neutral",
        "@circle 4.2.1.1", "#layer0", "#0", "#deleted", "#0 -1 -1 -1 default", "#1.000000",
        "#2.000000", "#3.000000", "#+", "#cir", "#2", "#1", "#0.5",
        "", "@line 5", "#layer0", "#0", "#visible", "#2 1 3 2 default", "#L4",
    }));
    // The user number is back at 0 once the contour group is done, which is why the second plane
    // is "4" and not "1.4". The plane counter goes on across groups and supplies the "#1" and "#2"
    // in the plane records.
    EXPECT_EQ(translatorState().userNumber, 0);
    EXPECT_EQ(translatorState().planeCounter, 2);
}

TEST_F(TranslatorFileTest, KindWordsByTypeCode)
{
    struct Case
    {
        int code;
        const char *head;
    } cases[] = {
        {7, "@measure 1"}, {8, "@point 1"},   {32, "@point 1"},   {33, "@point 1"},
        {34, "@point 1"},  {11, "@line 1"},   {12, "@circle 1"},  {16, "@circle 1"},
        {13, "@ellips 1"}, {17, "@ellips 1"}, {14, "@text 1"},    {36, "@text 1"},
        {23, "@spline 1"}, {26, "@unbekannt 1"}, {31, "@unbekannt 1"}, {24, "@unbekannt 1"},
    };
    for (const Case &c : cases) {
        // Resetting for each case makes every record number 1. It also empties the colour tables,
        // so pen 1 prints zeros here and not the fixture's 10 30 20.
        resetTranslatorState();
        {
            int status = 0;
            C_outstream out(path().c_str(), status);
            ASSERT_EQ(status, 0);
            writeTranslatorRecordHead(out, c.code, 7, 1);
        }
        EXPECT_EQ(fileText(), joined({"", c.head, "#layer7", "#7", "#visible",
                                      "#1 0 0 0 default"}))
            << c.code;
        // Writing one head moves the counter on by one, also for the codes that get the fallback
        // word "@unbekannt".
        EXPECT_EQ(translatorState().recordCounter, 2);
    }
}

TEST_F(TranslatorFileTest, GroupRecordOnlyWithTheGroupOption)
{
    {
        int status = 0;
        C_outstream out(path().c_str(), status);
        ASSERT_EQ(status, 0);
        // Without the option nothing is written, even though members are given. With it, an empty
        // member list still gives a record that ends after the layer number; the skipping of empty
        // groups seen in the plain drawing does not happen in this function.
        writeTranslatorGroup(out, 3, 5, {4, 6});
        translatorState().groupOption = true;
        writeTranslatorGroup(out, 8, 5, {});
    }
    EXPECT_EQ(fileText(), joined({"", "@group 8", "#Kontur", "#5"}));
}

} // namespace
