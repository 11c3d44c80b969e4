/*
 * Pins down how a coordinate point behaves: the shapes and label it draws, the bytes it writes in
 * each output mode, how it reads damaged records, and how it copies and moves. Drawn output is
 * checked through a display that stores the calls it gets. Records go through written() and
 * readBack(), which turn an element into bytes and bytes into an element with an ok flag. The last
 * test sends a point through whole drawing files instead.
 */
#include "elements/coord_point.h"

#include "database/group.h"
#include "support/drawing_files.h"
#include "devices/display.h"

#include "element_record_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the segments, circles and texts drawn, with the pens of the texts.
class C_mark_display : public C_display
{
public:
    std::vector<C_line_geometry> segments;
    std::vector<C_arc_geometry> arcs;
    std::vector<C_text_params> labels;
    // Filled by text() alone, in step with labels: pens[i] belongs to labels[i]. The pens of
    // segments and arcs are not kept.
    std::vector<C_pen_record> pens;

    void segment(const C_line_geometry &line, const C_pen_record &, T_drawmode) override
    {
        segments.push_back(line);
    }
    void arc(const C_arc_geometry &arc, const C_pen_record &, T_drawmode) override
    {
        arcs.push_back(arc);
    }
    void text(const C_text_params &params, const C_pen_record &pen, T_drawmode) override
    {
        labels.push_back(params);
        pens.push_back(pen);
    }
};

class CoordPointTest : public ElementRecordTest
{
protected:
    CoordPointTest() : ElementRecordTest("coord_point.rec") {}
};

// The label names the point's table; number 0 keeps the label's format letter.
TEST_F(CoordPointTest, LabelShowsTheTableNumber)
{
    const struct
    {
        int number;
        const char *label;
    } cases[] = {{3, "X/Y 3\n"}, {0, "X/Yd\n"}, {-12, "X/Y -12\n"}};
    for (const auto &c : cases)
        EXPECT_STREQ(C_coord_point(C_point(1, 2), c.number).labelText().c_str(), c.label)
            << c.number;
}

// An x of arms 2 and a circle of radius 2 in the thin solid pen, and the label at the point in
// the font "mass", 3 high, width factor 0.7, upright. Nothing at the origin, unless drawn by pen.
TEST_F(CoordPointTest, DrawsCrossCircleAndLabelAwayFromTheOrigin)
{
    // The slanted text setting gives the check for angle 0.0 its meaning: a label that followed
    // the setting would come out at 0.5.
    settings().getTextParams()->angle = 0.5;
    C_coord_point point(C_point(10, 20), 4);
    // Line type 2 and pen 5 differ from the expected line type 0 and pen 1, so a label drawn with
    // the element's own values would fail.
    point.setLineType(2);
    point.setPen(5);
    C_mark_display display;
    point.draw(&display, 0);
    ASSERT_EQ(display.labels.size(), 1u);
    const C_text_params &label = display.labels[0];
    EXPECT_EQ(label.position, C_point(10, 20));
    EXPECT_EQ(label.angle, 0.0);
    EXPECT_EQ(label.height, 3.0f);
    EXPECT_EQ(label.widthFactor, 0.7f);
    EXPECT_STREQ(label.font.c_str(), "mass");
    EXPECT_STREQ(label.text.c_str(), "X/Y 4\n");
    EXPECT_EQ(label.lineCount, 1);
    // The five characters are "X/Y", the blank and the digit; the closing line feed is not
    // counted.
    EXPECT_EQ(label.longestLine, 5) << "a display shows a text of its counted lines only";
    EXPECT_EQ(display.pens[0].pen, 1);
    EXPECT_EQ(display.pens[0].lineType, 0);
    ASSERT_EQ(display.segments.size(), 2u);
    // With arms of 2 around (10, 20), one stroke runs from (8, 18) to (12, 22), the other from
    // (12, 18) to (8, 22).
    EXPECT_EQ(display.segments[0].p1, C_point(8, 18));
    EXPECT_EQ(display.segments[0].p2, C_point(12, 22));
    EXPECT_EQ(display.segments[1].p1, C_point(12, 18));
    EXPECT_EQ(display.segments[1].p2, C_point(8, 22));
    ASSERT_EQ(display.arcs.size(), 1u);
    EXPECT_EQ(display.arcs[0].rad, 2.0);

    const struct
    {
        const char *name;
        int pen; // -1: draw
        bool drawn;
    } atOrigin[] = {
        {"draw", -1, false}, {"pen 1", 1, true}, {"pen 0", 0, true}, {"pen 5", 5, false}};
    // The point's own pen is 5, yet the pass for pen 5 must stay empty while those for pens 1 and
    // 0 show the label, which is drawn in pen 1.
    C_coord_point origin(settings().getOrigin(), 1);
    origin.setPen(5);
    for (const auto &c : atOrigin) {
        C_mark_display shown;
        if (c.pen < 0)
            origin.draw(&shown, 0);
        else
            origin.drawPen(&shown, 0, c.pen);
        EXPECT_EQ(shown.labels.size(), c.drawn ? 1u : 0u) << c.name;
    }
    settings().getTextParams()->angle = 0.0;
}

// The binary modes write x, y and the number; the older formats of modes 2 and 3 and the curve
// exports nothing; the translator file the two coordinates.
TEST_F(CoordPointTest, RecordsByOutputMode)
{
    C_coord_point point(C_point(1.5, -2.0), 7);
    const Bytes tail = join({float64(1.5), float64(-2.0), int32(7)});
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::browser}) {
        SCOPED_TRACE(mode);
        const std::string written = this->written(point, mode);
        // Other record data precedes the tail, so the record must be longer; with a shorter one,
        // the step back from end() below would leave the string.
        ASSERT_GT(written.size(), tail.size());
        EXPECT_EQ(Bytes(written.end() - static_cast<long>(tail.size()), written.end()), tail);
        bool ok = false;
        const std::unique_ptr<C_coord_point> read =
            readBack<C_coord_point>(Bytes(written.begin(), written.end()), ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(read->isaCopyOf(&point));
        EXPECT_EQ(read->getNumber(), 7);
    }
    for (T_output_mode mode :
         {T_output_mode::dxf, T_output_mode::iges, T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(point, mode), "") << mode;
    const std::string text = written(point, T_output_mode::dwgTranslator);
    EXPECT_EQ(text.find("@point"), 1u) << text;
    // The two lines have 10 + 11 = 21 characters with their line feeds. A text shorter than that
    // makes substr throw, because the unsigned difference wraps.
    EXPECT_EQ(text.substr(text.size() - 21), "#1.500000\n#-2.000000\n");
}

// Infinite coordinates still make a readable record, which comes back at (0, 0); a record that
// ends too early is reported through ok.
TEST_F(CoordPointTest, DamagedRecords)
{
    const double infinity = std::numeric_limits<double>::infinity();
    C_coord_point farAway(C_point(infinity, -infinity), 2);
    std::string written = this->written(farAway, T_output_mode::drawing);
    bool ok = false;
    std::unique_ptr<C_coord_point> read =
        readBack<C_coord_point>(Bytes(written.begin(), written.end()), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read->getPosition(), C_point(0, 0));

    // Cut inside the number.
    C_coord_point numbered(C_point(1, 1), 3);
    written = this->written(numbered, T_output_mode::drawing);
    // The number is the last field, so dropping two bytes leaves both coordinates whole.
    read = readBack<C_coord_point>(Bytes(written.begin(), written.end() - 2), ok);
    EXPECT_FALSE(ok);
}

// Copies agree in position, number and line type; every move takes the position along.
TEST_F(CoordPointTest, CopiesAndMoves)
{
    C_coord_point base(C_point(1, 2), 3);
    const struct
    {
        const char *name;
        C_coord_point other;
        bool copy;
    } cases[] = {{"same", C_coord_point(C_point(1, 2), 3), true},
                 {"other number", C_coord_point(C_point(1, 2), 4), false},
                 {"moved", C_coord_point(C_point(1, 2.5), 3), false}};
    for (const auto &c : cases)
        EXPECT_EQ(base.isaCopyOf(const_cast<C_coord_point *>(&c.other)), c.copy) << c.name;

    std::unique_ptr<C_geometric> copy(base.copy());
    EXPECT_TRUE(copy->isaCopyOf(&base));
    // The first window holds (1, 2) and moves it by (1, 1) to (2, 3); the second does not hold
    // that point, so it stays.
    base.stretchInWindow(C_box(0, 0, 5, 5), C_point(1, 1));
    base.stretchInWindow(C_box(10, 10, 20, 20), C_point(1, 1));
    EXPECT_EQ(base.getPosition(), C_point(2, 3));
    C_matrix shift;
    shift.setTranslation(C_point(-2, 1));
    // Shifting (2, 3) by (-2, 1) gives (0, 4).
    base.transform(shift);
    EXPECT_EQ(base.getPosition(), C_point(0, 4));
    C_point nearest;
    base.nearestPoint(nearest, C_point(7, 7));
    EXPECT_EQ(nearest, C_point(0, 4));
    // From (3, 0) to (0, 4) the legs are 3 and 4, hence 5.
    EXPECT_DOUBLE_EQ(base.distance(C_point(3, 0)), 5.0);
}

// A drawing holding a zero point opens, and saves the same bytes again.
TEST_F(CoordPointTest, DrawingWithAZeroPointOpensAndSavesTheSame)
{
    newDrawing();
    database->add(new C_coord_point(C_point(5, 6), 2));
    C_geometric *read = reopened(path("first.kvd"), path("second.kvd"));
    ASSERT_NE(read, nullptr);
    // The type is settled first because the static_cast below checks nothing.
    ASSERT_EQ(read->type(), typeCoordPoint);
    EXPECT_EQ(static_cast<C_coord_point *>(read)->getNumber(), 2);
}

} // namespace
