#include "annotation/coord_table_point.h"

#include "database/mark_numbers.h"
#include "elements/arc.h"
#include "elements/coord_point.h"
#include "support/point_checks.h"

#include "text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// A drawing with the current table 1, two decimals, scale 1 and the zero point
// at the origin.
class CoordTablePointTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        newDrawing();
        savedNumbers = markNumbers();
        markNumbers().currentCoordTableNumber = 1;
        settings().getDimStyle()->decimals = 2;
    }
    void TearDown() override
    {
        markNumbers() = savedNumbers;
        TextFixture::TearDown();
    }

    // The row the point writes, and the text it links into a group.
    std::string row(C_coord_table_point &point, std::string *linked = nullptr)
    {
        C_group group;
        {
            int status = -1;
            C_outstream out(path("table.txt").c_str(), status);
            EXPECT_EQ(point.writeTableRow(out, group, C_point(100, 50)), 1);
        }
        C_group_iterator it(&group);
        C_geometric *text = it.next();
        EXPECT_NE(text, nullptr);
        if (text && linked) {
            const C_text_params &params = static_cast<C_text *>(text)->getParams();
            EXPECT_EQ(params.position, C_point(100, 50));
            EXPECT_EQ(params.lineCount, 1);
            EXPECT_EQ(params.longestLine,
                      static_cast<int>(std::string(params.text.c_str()).size()) - 1);
            *linked = params.text.c_str();
        }
        return fileText(path("table.txt"));
    }

    template <class T> T *added(T *element)
    {
        database->add(element);
        return element;
    }

    C_mark_numbers savedNumbers;
};

// The label carries the table and the number without its sign; the underline
// and the label start at the label point when it lies right of the point, else
// end there. With the current height 2.5, width factor 1 and advance 0.2 a
// label of n characters is 2.1 n wide.
TEST_F(CoordTablePointTest, LabelTextAndLayout)
{
    const struct
    {
        int number, table;
        C_point labelPoint;
        const char *text;
        C_line_geometry underline;
    } cases[] = {
        {-7, 3, {20, 5}, "3_7\n", {{20, 5}, {26.3, 5}}},
        {7, 0, {20, 5}, "7\n", {{20, 5}, {22.1, 5}}},
        {12, 0, {-20, 5}, "12\n", {{-24.2, 5}, {-20, 5}}},
        {12, 0, {0, 5}, "12\n", {{-4.2, 5}, {0, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        C_coord_table_point point(C_point(0, 0), c.labelPoint, c.number, c.table);
        const C_text_params &label = point.getLabel();
        EXPECT_STREQ(label.text.c_str(), c.text);
        EXPECT_EQ(label.lineAdvance, 0.5f);
        expectNear(point.getUnderline().p1, c.underline.p1, "underline start", 1e-6);
        expectNear(point.getUnderline().p2, c.underline.p2, "underline end", 1e-6);
        expectNear(label.position, c.underline.p1, "label", 1e-6);
    }
}

// Moving the label point lays the label out again; moving the point alone
// leaves it.
TEST_F(CoordTablePointTest, StretchingTheLabelPointRelaysTheLabel)
{
    C_coord_table_point point(C_point(0, 0), C_point(20, 5), 7, 0);
    point.stretchInWindow(C_box(-1, -1, 1, 1), C_point(30, 0));
    EXPECT_EQ(point.getPoint(), C_point(30, 0));
    EXPECT_EQ(point.getUnderline().p1, C_point(20, 5));
    point.stretchInWindow(C_box(19, 4, 21, 6), C_point(10, 0));
    EXPECT_EQ(point.getLabelPoint(), C_point(30, 5));
    expectNear(point.getUnderline().p1, C_point(27.9, 5), "underline start", 1e-6);
    expectNear(point.getUnderline().p2, C_point(30, 5), "underline end", 1e-6);
    expectNear(point.getLabel().position, C_point(27.9, 5), "label", 1e-6);

    C_point nearest;
    point.nearestPoint(nearest, C_point(29, 7));
    EXPECT_EQ(nearest, C_point(29, 5));
    C_coord_table_point renumbered(C_point(30, 0), C_point(30, 5), -7, 0);
    EXPECT_TRUE(point.isaCopyOf(&renumbered));

    // Mirrored across the y axis a copy's label point lies left of its point: the label turns
    // over.
    C_coord_table_point right(C_point(0, 0), C_point(20, 5), 7, 2);
    C_matrix mirror;
    mirror.setScale(-1, 1);
    std::unique_ptr<C_geometric> copy(right.copy());
    copy->transform(mirror);
    const auto *mirrored = static_cast<C_coord_table_point *>(copy.get());
    EXPECT_EQ(mirrored->getNumber(), 7);
    EXPECT_EQ(mirrored->getTableNumber(), 2);
    expectNear(mirrored->getLabelPoint(), C_point(-20, 5), "label point", 1e-6);
    expectNear(mirrored->getUnderline().p1, C_point(-26.3, 5), "underline start", 1e-6);
    expectNear(mirrored->getUnderline().p2, C_point(-20, 5), "underline end", 1e-6);
}

// Records what is drawn: "segment <pen> <colour>" and "text <pen> <colour>".
class C_part_display : public C_display
{
public:
    std::vector<std::string> parts;

    void segment(const C_line_geometry &, const C_pen_record &pen, T_drawmode) override
    {
        parts.push_back("segment " + describe(pen));
    }
    void text(const C_text_params &, const C_pen_record &pen, T_drawmode) override
    {
        parts.push_back("text " + describe(pen));
    }

private:
    static std::string describe(const C_pen_record &pen)
    {
        return std::to_string(pen.pen) + " " + std::to_string(pen.colour);
    }
};

// The leader and the underline go in the thin pen (colour 0 in colour mode 1), the label in the
// element's own pen; by pen, the lines with pens 0 and 1, the label with pen 0 and its own.
TEST_F(CoordTablePointTest, DrawsLinesInTheThinPenAndTheLabelInItsOwn)
{
    C_coord_table_point point(C_point(0, 0), C_point(20, 5), 7, 0);
    point.setPen(4);
    point.setColor(3);
    const std::vector<std::string> lines{"segment 1 3", "segment 1 3"},
        all{"segment 1 3", "segment 1 3", "text 4 3"};
    const struct
    {
        const char *name;
        int colourMode;
        int pen; // -1: draw
        std::vector<std::string> parts;
    } cases[] = {
        {"draw", 0, -1, all},
        {"draw, colour mode 1", 1, -1, {"segment 1 0", "segment 1 0", "text 4 3"}},
        {"pen 0", 0, 0, all},
        {"pen 1", 0, 1, lines},
        {"own pen", 0, 4, {"text 4 3"}},
        {"other pen", 0, 5, {}},
    };
    for (const auto &c : cases) {
        settings().setColorMode(c.colourMode);
        C_part_display display;
        if (c.pen < 0)
            point.draw(&display, 0);
        else
            point.drawPen(&display, 0, c.pen);
        EXPECT_EQ(display.parts, c.parts) << c.name;
        EXPECT_EQ(point.getColor(), 3) << c.name;
    }
    settings().setColorMode(0);
}

// Every binary mode writes both numbers, so the file that every mode's version
// reads has them; the curve exports write nothing.
TEST_F(CoordTablePointTest, RecordsInEveryBinaryMode)
{
    C_coord_table_point point(C_point(1, 2), C_point(8, 9), -12, 4);
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf, T_output_mode::iges,
                               T_output_mode::browser}) {
        SCOPED_TRACE(mode);
        const std::string data = payload(point, mode, typeCoordTablePoint);
        EXPECT_EQ(data.substr(0, 24), asText(join({int32(static_cast<uint32_t>(-12)), int32(4),
                                                   float64(1), float64(2)})));
        bool ok = false;
        const std::unique_ptr<C_geometric> read = readBack(written(point, mode), ok);
        ASSERT_TRUE(ok);
        const auto *back = static_cast<C_coord_table_point *>(read.get());
        EXPECT_EQ(back->getNumber(), -12);
        EXPECT_EQ(back->getTableNumber(), 4);
        EXPECT_TRUE(point.isaCopyOf(read.get()));
    }
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(point, mode), "") << mode;

    // Cut inside the label.
    const std::string whole = written(point, T_output_mode::drawing);
    bool ok = true;
    readBack(whole.substr(0, whole.size() - 2), ok);
    EXPECT_FALSE(ok);
}

// Files before the table number was stored take the current table; their number
// follows the label's unless the two differ only in the sign.
TEST_F(CoordTablePointTest, OlderFilesTakeTheCurrentTableAndTheLabelsNumber)
{
    markNumbers().currentCoordTableNumber = 5;
    const struct
    {
        int stored;   // number in the record
        int labelled; // number the label was made from
        int number;
    } cases[] = {{-12, -12, -12}, {11, 12, 12}, {12, 12, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        C_coord_table_point point(C_point(1, 2), C_point(8, 9), c.labelled, 0);
        std::string record = written(point, T_output_mode::drawing);
        const std::string numbers =
            asText(join({int32(static_cast<uint32_t>(c.labelled)), int32(0)}));
        const size_t at = record.find(numbers);
        ASSERT_NE(at, std::string::npos);
        record.replace(at, numbers.size(), asText(int32(static_cast<uint32_t>(c.stored))));
        setReadVersion(687);
        bool ok = false;
        const std::unique_ptr<C_geometric> read = readBack(record, ok);
        setReadVersion(902);
        ASSERT_TRUE(ok);
        const auto *back = static_cast<C_coord_table_point *>(read.get());
        EXPECT_EQ(back->getNumber(), c.number);
        EXPECT_EQ(back->getTableNumber(), 5);
        EXPECT_EQ(std::string(back->getLabel().text.c_str()), "5_12\n");
    }
}

// The label read back is made from the numbers, with its own line count and longest line, so the
// drawing saves the same bytes when read again.
TEST_F(CoordTablePointTest, ReadingCountsTheLinesOfTheRebuiltLabel)
{
    C_coord_table_point point(C_point(1, 2), C_point(8, 9), 3, 0);
    std::string record = written(point, T_output_mode::drawing);
    // The label of an older writer: "3 of 12".
    const std::string font = asText(text16(point.getLabel().font.c_str()));
    const std::string label = asText(join({int16(1), int16(1)})) + font + asText(text16("3\n"));
    ASSERT_EQ(record.substr(record.size() - label.size()), label);
    record.replace(record.size() - label.size(), label.size(),
                   asText(join({int16(1), int16(7)})) + font + asText(text16("3 of 12\n")));
    bool ok = false;
    const std::unique_ptr<C_geometric> read = readBack(record, ok);
    ASSERT_TRUE(ok);
    const C_text_params &rebuilt = static_cast<C_coord_table_point *>(read.get())->getLabel();
    EXPECT_STREQ(rebuilt.text.c_str(), "3\n");
    EXPECT_EQ(rebuilt.lineCount, 1);
    EXPECT_EQ(rebuilt.longestLine, 1);
}

// In the translator file the point is a group of its label text and two lines.
TEST_F(CoordTablePointTest, TranslatorFileGetsAGroupOfTextAndLines)
{
    C_coord_table_point point(C_point(1, 2), C_point(8, 9), 3, 0);
    resetTranslatorState();
    translatorState().recordCounter = 10;
    const std::string text = written(point, T_output_mode::dwgTranslator);
    EXPECT_EQ(text.find("\n@text 11\n"), 1u) << text;
    EXPECT_NE(text.find("\n@line 12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n@line 13\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n@group 10\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 12), "#11\n#12\n#13\n") << text;
    EXPECT_EQ(translatorState().recordCounter, 14);
}

// The rows: the number and the coordinates from the zero point of the current
// table, with the diameter (or radius) of the circle under a point of a
// negative number.
TEST_F(CoordTablePointTest, TableRows)
{
    added(new CARC(C_arc_geometry(C_point(2.5, -3.25), 10, 0, 2 * pi)));
    added(new CARC(C_arc_geometry(C_point(50, 0), 5, 0, pi / 2)));
    // A half arc and, drawn after it, the full circle it lies on: the circle is listed.
    added(new CARC(C_arc_geometry(C_point(100, 0), 4, 0, pi)));
    added(new CARC(C_arc_geometry(C_point(100, 0), 4, 0, 2 * pi)));
    const struct
    {
        const char *name;
        int number, table;
        C_point at;
        int radius; // the coordinate-table circle setting
        const char *row;
        int numberAfter;
    } cases[] = {
        {"short", 4, 0, {12.5, -3.25}, 0, "     4           12.50          -3.25\r\n", 4},
        {"diameter",
         -4,
         0,
         {12.5, -3.25},
         0,
         "     4           12.50          -3.25          20.00\r\n",
         -4},
        {"radius",
         -4,
         0,
         {12.5, -3.25},
         1,
         "     4           12.50          -3.25          10.00\r\n",
         -4},
        {"partial arc", -4, 0, {55, 0}, 0, "     4           55.00           0.00\r\n", 4},
        {"arc radius",
         -4,
         0,
         {55, 0},
         1,
         "     4           55.00           0.00           5.00\r\n",
         -4},
        {"nothing there", -6, 0, {70, 70}, 0, "     6           70.00          70.00\r\n", 6},
        {"circle over an arc",
         -8,
         0,
         {100, 4},
         0,
         "     8          100.00           4.00           8.00\r\n",
         -8},
        {"table 3", 7, 3, {1.25, -0.25}, 0, "    3_7           1.25          -0.25\r\n", 7},
        {"table 3 long",
         -7,
         3,
         {12.5, -3.25},
         0,
         "    3_7          12.50          -3.25          20.00\r\n",
         -7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings().setCoordTableCircleValue(c.radius);
        C_coord_table_point point(c.at, c.at + C_point(5, 5), c.number, c.table);
        std::string linked;
        const std::string written = row(point, &linked);
        EXPECT_EQ(written, c.row);
        EXPECT_EQ(linked, written.substr(0, written.size() - 2) + "\n");
        EXPECT_EQ(point.getNumber(), c.numberAfter);
    }
    settings().setCoordTableCircleValue(0);
}

// The zero point of the current table, the drawing scale and the decimals;
// decimals beyond a double's digits and values beyond the 32-bit range make a
// row too.
TEST_F(CoordTablePointTest, RowsMeasureFromTheTablesZeroPointInScaleAndDecimals)
{
    added(new C_coord_point(C_point(100, 100), 2));
    added(new C_coord_point(C_point(10, 20), 1));
    C_coord_table_point point(C_point(12.5, 21), C_point(20, 30), 4, 0);
    EXPECT_EQ(row(point), "     4            2.50           1.00\r\n");

    settings().setScale(2.0);
    settings().getDimStyle()->decimals = 0x80 | 1;
    EXPECT_EQ(row(point), "     4             5.0            2.0\r\n");
    settings().setScale(1.0);

    settings().getDimStyle()->decimals = 127;
    EXPECT_EQ(row(point), "     42.5000000000000001.000000000000000\r\n");

    settings().getDimStyle()->decimals = 2;
    C_coord_table_point far(C_point(3e9, -1e12), C_point(0, 0), 4, 0);
    EXPECT_EQ(row(far), "     4   2999999990.00-1000000000020.00\r\n");
}

// The selection for the coordinate table keeps the points of the current table
// only.
TEST_F(CoordTablePointTest, TableSelectionKeepsTheCurrentTablesPoints)
{
    C_geometric *first = added(new C_coord_table_point(C_point(1, 1), C_point(2, 2), 1, 1));
    added(new C_coord_table_point(C_point(3, 3), C_point(4, 4), 2, 2));
    C_geometric *third = added(new C_coord_table_point(C_point(5, 5), C_point(6, 6), 3, 1));
    markNumbers().currentCoordTableNumber = 1;
    C_element_list found;
    database->selectForCoordinateTable(C_box(-100, -100, 100, 100), found, 0,
                                       database->getRootGroup(), C_type_set(typeCoordTablePoint));
    std::vector<C_geometric *> listed;
    C_tlist_iterator<C_geometric> it(found);
    while (C_geometric *element = it.next())
        listed.push_back(element);
    found.clear();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), first), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), third), listed.end());
}

// A drawing holding table points opens and saves the same bytes again.
TEST_F(CoordTablePointTest, DrawingWithTablePointsOpensAndSavesTheSame)
{
    added(new C_coord_table_point(C_point(1, 1), C_point(12, 12), -3, 2));
    C_geometric *read = reopened(path("first.kvd"), path("second.kvd"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type(), typeCoordTablePoint);
    EXPECT_EQ(static_cast<C_coord_table_point *>(read)->getTableNumber(), 2);
}

} // namespace
