/*
 * Exercises the point marker element as a record, a drawn shape, a target of geometric queries and
 * a member of a group. The record tests write a marker to one file in the temporary installation,
 * scan to its type number, let the factory create an element and have that element retrieve its
 * own fields. The read version and the settings are shared state, so the fixture sets the version
 * before each test and resets it afterwards, and the drawing test sets area and visibility before
 * it draws. A second fixture adds a whole drawing for the round trip through save and load.
 */
#include "elements/point_marker.h"

#include "database/address_map.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "elements/element_classes.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/element_records.h"
#include "support/golden_bytes.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the segments and circles the marker draws, and answers a window height.
class C_shape_display : public C_display
{
public:
    std::vector<C_line_geometry> segments;
    std::vector<C_arc_geometry> arcs;
    // 46 makes the arms of shape 1 come out whole, 46 / 23 = 2, so their end points can be
    // compared exactly.
    double height = 46.0;

    void segment(const C_line_geometry &line, const C_pen_record &, T_drawmode) override
    {
        segments.push_back(line);
    }
    void arc(const C_arc_geometry &arc, const C_pen_record &, T_drawmode) override
    {
        arcs.push_back(arc);
    }
    double windowHeight() override { return height; }
};

class PointMarkerTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        // The base goes first because it provides the root directory that path() builds on.
        // Registering the element classes is what lets createElement(8) make a marker in
        // readBack().
        TempInstallation::SetUp();
        registerGeometricElements();
        setReadVersion(902);
    }
    void TearDown() override
    {
        // The read version outlives the test object, so it goes back to 0 before another test can
        // read with it.
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path() const { return (root / "marker.rec").string(); }

    // The element read back from the record at path(); null when reading failed.
    std::unique_ptr<C_point_marker> readBack()
    {
        int status = -1;
        C_instream in(path().c_str(), status);
        // The scan must come before retrieve(): it moves the stream to the record and answers the
        // type number, the same 8 the factory is asked for. It is an EXPECT because googletest's
        // fatal assertions need a function that returns void.
        EXPECT_EQ(scanToRecord(in), 8);
        std::unique_ptr<C_geometric> read(createElement(8));
        C_address_map map;
        if (!read || !read->retrieve(in, map))
            return nullptr;
        // release() gives up the old owner as the new one takes over, so the element is freed
        // once. On the failing path above, read deletes it instead.
        return std::unique_ptr<C_point_marker>(static_cast<C_point_marker *>(read.release()));
    }
};

TEST_F(PointMarkerTest, RecordEndsWithItsFiveFieldsAndReadsBackWithoutTheShape)
{
    C_point_marker marker(C_point(1.5, -2.0), 3, 2.5, "pos_filename", 1);
    const std::string written = writtenRecord(marker, T_output_mode::drawing, path());
    // The shape, 1 in this marker, has no field in the tail, which is why the marker read back
    // answers shape 0.
    const Bytes tail = join({float64(1.5), float64(-2.0), int16(3), float64(2.5),
                             text16("pos_filename")});
    // Guards the iterator arithmetic below, which would start before the beginning of a record
    // shorter than the tail.
    ASSERT_GT(written.size(), tail.size());
    EXPECT_EQ(Bytes(written.end() - static_cast<long>(tail.size()), written.end()), tail);

    const std::unique_ptr<C_point_marker> read = readBack();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(), C_point(1.5, -2.0));
    EXPECT_EQ(read->getKind(), 3);
    EXPECT_EQ(read->getSize(), 2.5);
    EXPECT_STREQ(read->getPointName().c_str(), "pos_filename");
    EXPECT_EQ(read->getShape(), 0);
    EXPECT_TRUE(read->isAuxiliary());
    // This record comes from a marker with shape 0 and must equal the one written with shape 1, so
    // the shape leaves no trace in the bytes.
    EXPECT_EQ(writtenRecord(*read, T_output_mode::drawing, path()), std::string(written));
}

TEST_F(PointMarkerTest, DamagedRecords)
{
    const double infinity = std::numeric_limits<double>::infinity();
    C_point_marker farAway(C_point(infinity, -infinity), 0, 0.0, "", 0);
    writtenRecord(farAway, T_output_mode::drawing, path());
    std::unique_ptr<C_point_marker> read = readBack();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(), C_point(0, 0));

    // Unlike the infinities, which come back as 0, a NaN coordinate is not replaced by a usable
    // value: the read succeeds and the marker reports itself invalid.
    C_point_marker noNumber(C_point(std::nan(""), 1.0), 0, 0.0, "", 0);
    writtenRecord(noNumber, T_output_mode::drawing, path());
    read = readBack();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isInvalid());

    // Cut inside the name.
    C_point_marker named(C_point(1, 1), 0, 0.0, "Bohrung", 0);
    const std::string written = writtenRecord(named, T_output_mode::drawing, path());
    // The name is the last field, so position, kind and size are still complete; the read must
    // fail on the name alone.
    std::filesystem::resize_file(path(), written.size() - 3);
    EXPECT_EQ(readBack(), nullptr);
}

TEST_F(PointMarkerTest, ReadsTheOldestFormat)
{
    C_legacy_record record;
    record.sta = 2;
    record.eb = 8;
    const Bytes bytes = join({float64(4.5), float64(-1), float64(2.5)});
    // Three doubles make 24 bytes, so the second pass offers 23 and cuts only the last one.
    // Position and size must then both keep their old values, although the two coordinates could
    // still be read. Kind, pen and layer change in both passes.
    for (size_t length : {bytes.size(), bytes.size() - 1}) {
        SCOPED_TRACE(length);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the input stream opens it.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(length));
        int status = -1;
        C_instream in(path().c_str(), status);
        // Each starting value differs from what the record brings, so a field left alone can be
        // told from one that was read.
        C_point_marker marker(C_point(9, 9), 7, 1.0, "A", 1);
        const bool whole = length == bytes.size();
        EXPECT_EQ(marker.retrieveLegacy(in, record), whole);
        EXPECT_EQ(marker.getKind(), 0);
        EXPECT_EQ(marker.getPen(), 3);
        EXPECT_EQ(marker.getLayer(), 8);
        EXPECT_EQ(marker.getPosition(), whole ? C_point(4.5, -1) : C_point(9, 9));
        EXPECT_EQ(marker.getSize(), whole ? 2.5 : 1.0);
    }
}

TEST_F(PointMarkerTest, OutputModes)
{
    C_point_marker marker(C_point(1.5, -2.0), 0, 0.0, "A", 0);
    EXPECT_EQ(writtenRecord(marker, T_output_mode::curves, path()), "");
    EXPECT_EQ(writtenRecord(marker, T_output_mode::padded, path()), "");
    EXPECT_GT(writtenRecord(marker, T_output_mode::dxf, path()).size(), 0u);
    const std::string text = writtenRecord(marker, T_output_mode::dwgTranslator, path());
    EXPECT_EQ(text.find("@point"), 1u) << text;
    // "#1.500000" with its line end has 10 characters and "#-2.000000" has 11, hence 21: the
    // coordinates must close the record.
    EXPECT_EQ(text.substr(text.size() - 21), "#1.500000\n#-2.000000\n");
}

TEST_F(PointMarkerTest, IsDrawnWhileAuxiliaryElementsShowOrOnTheOrigin)
{
    settings().setDrawingArea(C_box(0, 0, 420, 297));
    const C_point p(10, 20);
    C_point_marker marker(p, 0, 0.0, "", 0);
    C_shape_display display;
    settings().setShowAuxiliary(0);
    marker.draw(&display, 0);
    // The hidden marker adds nothing, so the same display can be used again and the counts below
    // belong to the second draw alone.
    EXPECT_TRUE(display.segments.empty());

    settings().setShowAuxiliary(1);
    marker.draw(&display, 0);
    // |0 - 297| / 200 from the drawing area.
    const double d = 1.485;
    ASSERT_EQ(display.segments.size(), 2u);
    // The arms are the diagonals of a square around p: from (8.515, 18.515) to (11.485, 21.485),
    // then from (11.485, 18.515) to (8.515, 21.485).
    EXPECT_EQ(display.segments[0].p1, p - C_point(d, d));
    EXPECT_EQ(display.segments[0].p2, p + C_point(d, d));
    EXPECT_EQ(display.segments[1].p1, C_point(p.x + d, p.y - d));
    EXPECT_EQ(display.segments[1].p2, C_point(p.x - d, p.y + d));
    ASSERT_EQ(display.arcs.size(), 1u);
    EXPECT_EQ(display.arcs[0].cp, p);
    EXPECT_DOUBLE_EQ(display.arcs[0].rad, d);
    EXPECT_EQ(display.arcs[0].span, 7.0);

    // The origin's marker shows even with auxiliary elements hidden; shape 1 scales with the
    // window: arms of height / 23, a circle of height / 48.
    settings().setShowAuxiliary(0);
    // A fresh display keeps the diagonals drawn above out of the counts for the origin's marker.
    C_shape_display screen;
    C_point_marker origin(settings().getOrigin(), 0, 0.0, "", 1);
    origin.draw(&screen, 0);
    ASSERT_EQ(screen.segments.size(), 2u);
    EXPECT_EQ(screen.segments[0].p1, settings().getOrigin() + C_point(2, 0));
    EXPECT_EQ(screen.segments[1].p2, settings().getOrigin() + C_point(0, 2));
    ASSERT_EQ(screen.arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(screen.arcs[0].rad, 46.0 / 48.0);
}

TEST_F(PointMarkerTest, CopiesAgreeInEveryFieldAndEmptyNamesAreAlike)
{
    const C_point_marker base(C_point(1, 2), 1, 0.5, C_string(), 0);
    struct Case
    {
        const char *name;
        C_point_marker other;
        bool copy;
    };
    // Two kinds of comparison show in these rows: the position has a tolerance, as 1e-13 still
    // passes and 0.001 does not, while a size off by only 1e-15 already makes a different marker.
    // A default C_string and "" count as the same name.
    const Case cases[] = {
        {"empty text name", C_point_marker(C_point(1, 2 + 1e-13), 1, 0.5, "", 0), true},
        {"named", C_point_marker(C_point(1, 2), 1, 0.5, "A", 0), false},
        {"kind", C_point_marker(C_point(1, 2), 2, 0.5, C_string(), 0), false},
        {"size", C_point_marker(C_point(1, 2), 1, 0.5 + 1e-15, C_string(), 0), false},
        {"shape", C_point_marker(C_point(1, 2), 1, 0.5, C_string(), 1), false},
        {"position", C_point_marker(C_point(1, 2.001), 1, 0.5, C_string(), 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_point_marker a(base);
        C_point_marker b(c.other);
        // The question is put both ways because the answer must not depend on which marker is
        // asked.
        EXPECT_EQ(a.isaCopyOf(&b), c.copy);
        EXPECT_EQ(b.isaCopyOf(&a), c.copy);
    }
    C_point_marker named(C_point(1, 2), 1, 0.5, "A", 0);
    C_point_marker same(named);
    EXPECT_TRUE(named.isaCopyOf(&same));
    std::unique_ptr<C_geometric> copied(named.copy());
    EXPECT_TRUE(named.isaCopyOf(copied.get()));
}

TEST_F(PointMarkerTest, AnswersEveryPointQueryWithItsPosition)
{
    C_point_marker marker(C_point(3, 4), 0, 0.0, "pos_filename", 0);
    C_point out, filename;
    // The value is preset to 9 so that a write to it would show; a marker answers the point and
    // leaves the value alone.
    double value = 9.0;
    EXPECT_TRUE(marker.getPosFilenamePoint(filename, value));
    EXPECT_EQ(filename, C_point(3, 4));
    EXPECT_EQ(value, 9.0);
    // The name must match in full: "pos" is only the beginning of the name the query looks for.
    C_point_marker other(C_point(3, 4), 0, 0.0, "pos", 0);
    EXPECT_FALSE(other.getPosFilenamePoint(filename, value));

    EXPECT_DOUBLE_EQ(marker.distance({0, 0}), 5.0);
    EXPECT_DOUBLE_EQ(marker.distanceSquared({0, 0}), 25.0);
    marker.nearestPoint(out, {100, 100});
    EXPECT_EQ(out, C_point(3, 4));
    marker.lotPoint(out, {-7, 1});
    EXPECT_EQ(out, C_point(3, 4));
    C_box box;
    marker.getBox(box);
    // A point still gets a box with an area: 0.02 is added on each side, so x runs from 3 - 0.02
    // to 3 + 0.02.
    EXPECT_EQ(box, C_box(2.98, 3.98, 3.02, 4.02));
}

TEST_F(PointMarkerTest, MovesOnlyWhatLiesInsideAndTellsItsGroup)
{
    C_group group;
    // The marker is made with new but stays the test's to free: it is unlinked and deleted at the
    // end.
    auto *marker = new C_point_marker(C_point(5, 5), 0, 0.0, "", 0);
    marker->link(&group);

    // On the window's border is not inside.
    marker->stretchInWindow(C_box(0, 0, 5, 10), C_point(1, 0));
    EXPECT_EQ(marker->getPosition(), C_point(5, 5));
    marker->stretchInWindow(C_box(0, 0, 6, 10), C_point(1, 0));
    EXPECT_EQ(marker->getPosition(), C_point(6, 5));

    C_point_list square;
    C_box(0, 0, 10, 10).appendOutline(square);
    marker->movePoint(square, C_point(0, 2));
    EXPECT_EQ(marker->getPosition(), C_point(6, 7));
    C_point_list inside;
    marker->insidePolygon(square, inside);
    ASSERT_EQ(inside.count(), 1);
    // The list is emptied before it is used again, so the count of 0 after the transform speaks
    // for the second query alone.
    inside.deleteAll();

    C_matrix shift;
    shift.setTranslation(C_point(10, 0));
    marker->transform(shift);
    EXPECT_EQ(marker->getPosition(), C_point(16, 7));
    marker->insidePolygon(square, inside);
    EXPECT_EQ(inside.count(), 0);
    square.deleteAll();
    C_box grown;
    group.getBox(grown);
    // Nothing here grows the group's box by hand, so reaching x = 16 shows that the marker
    // reported its moves to the group.
    EXPECT_GE(grown.max.x, 16.0);

    // Unlinking comes before the delete so that the group, which is destroyed later, holds no
    // pointer to a freed element.
    marker->unlink();
    delete marker;
}

class PointMarkerDrawingTest : public PointMarkerTest, public C_test_drawing
{
protected:
    void SetUp() override
    {
        PointMarkerTest::SetUp();
        writeLib("messages_qt", "0\tWAIT\n");
    }
    void TearDown() override
    {
        // The drawing is closed while the installation still exists, in the reverse order of
        // SetUp().
        closeDrawing();
        PointMarkerTest::TearDown();
    }
    std::string file(const char *name) const { return (root / name).string(); }
};

TEST_F(PointMarkerDrawingTest, DrawingOfNamedPointsSurvivesSaveLoadSave)
{
    newDrawing();
    const C_point_marker markers[] = {
        C_point_marker(C_point(30, 15), 0, 0.0, "pos_filename", 1),
        C_point_marker(C_point(-1.25, 8), 4, 3.5, C_string(), 0),
    };
    for (const C_point_marker &m : markers) {
        auto *marker = new C_point_marker(m);
        marker->link(database->getRootGroup());
        database->getRootGroup()->growBox(marker);
    }
    ASSERT_EQ(saveDrawing(file("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    // A new drawing replaces the saved one, so the members found below can only come from the
    // file.
    newDrawing();
    ASSERT_EQ(loadDrawing(file("a.kvd").c_str(), nullptr), 0);
    C_group_iterator members(database->getRootGroup());
    for (const C_point_marker &m : markers) {
        // Members must come back in the order they were linked. The cast gives null for a missing
        // member as well as for another element type.
        auto *read = dynamic_cast<C_point_marker *>(members.next());
        ASSERT_NE(read, nullptr);
        // The first marker was saved with shape 1, but the expected one has shape 0 because the
        // file does not carry the shape.
        C_point_marker expected(m.getPosition(), m.getKind(), m.getSize(), m.getPointName(), 0);
        EXPECT_TRUE(read->isaCopyOf(&expected));
    }
    EXPECT_EQ(members.next(), nullptr);
    ASSERT_EQ(saveDrawing(file("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(withoutDates(fileText(file("b.kvd"))), withoutDates(fileText(file("a.kvd"))));
}

} // namespace
