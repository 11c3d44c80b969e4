/*
 * Checks that a plane, a group whose member pieces outline one filled area, keeps its own fill
 * colour and layer and draws, plots, copies and stores itself accordingly. Tests link C_piece
 * members into a C_plane and then read the result from the text lines of a recording display, from
 * the members themselves or from the bytes of a stored file. Colours, layers, plot modes and the
 * output mode come from the shared settings(), so each must be set before the plane call that
 * depends on it. SetUp gives every test fill colour 3 and writing layer 4, the values behind most
 * expected results.
 */
#include "database/plane.h"

#include "database/address_map.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/type_codes.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A contour piece: a line or an arc (by its type code) with its own layer, line type and pen. It
// draws its outline as the element classes do (a line as one segment, an arc through the
// device's arc), writes and reads its geometry as its record, and notes its destruction.
class C_piece : public C_geometric
{
public:
    std::string label;
    int code;
    C_line_geometry line;
    C_arc_geometry arc;
    // These starting values differ from the fixture's writing layer 4 and from the line type 0 and
    // pen 1 that building from a list sets, so a changed member can be told from an untouched one.
    int layer = 6;
    int lineType = 2;
    int pen = 7;

    // The list outlives each test, so SetUp has to clear it. Labels are added in the order of
    // destruction, and a copied piece reports the label of its original.
    static std::vector<std::string> &destroyed()
    {
        static std::vector<std::string> labels;
        return labels;
    }

    C_piece(const std::string &label, C_point p1, C_point p2)
        : label(label), code(typeLine), line(p1, p2)
    {
    }
    C_piece(const std::string &label, const C_arc_geometry &geometry)
        : label(label), code(typeArc), arc(geometry)
    {
    }
    C_piece(const C_piece &other)
        : C_geometric(other), label(other.label), code(other.code), line(other.line),
          arc(other.arc), layer(other.layer), lineType(other.lineType), pen(other.pen)
    {
    }
    ~C_piece() override { destroyed().push_back(label); }

    int type() override { return code; }
    // The caller has to read the pointer according to type(): a line geometry for typeLine, an arc
    // geometry otherwise.
    void *getDataPoi() override
    {
        return code == typeLine ? static_cast<void *>(&line) : static_cast<void *>(&arc);
    }
    void getBox(C_box &out) override { out = C_box(line.p1, line.p2); }
    int getLayer() override { return layer; }
    void setLayer(int value) override { layer = value; }
    void setLineType(int value) override { lineType = value; }
    void setPen(int value) override { pen = value; }
    C_geometric *copy() override { return new C_piece(*this); }
    C_geometric *copyWithMap(C_address_map &) override { return new C_piece(*this); }

    // Accepts either end within 1e-6, so end points with small rounding differences still join.
    // The point passed in is not changed.
    bool getOppositePoint(const C_point &p) override
    {
        return p.distance(line.p1) < 1e-6 || p.distance(line.p2) < 1e-6;
    }
    void reverse() override { std::swap(line.p1, line.p2); }
    // Compares end points only, and exactly. Label, layer, line type and pen are ignored, so a
    // difference found between two planes with equal pieces must come from the plane's own data.
    // An element of another class makes the cast null and gives false.
    bool isaCopyOf(C_geometric *other) override
    {
        auto *piece = dynamic_cast<C_piece *>(other);
        return piece && piece->line.p1 == line.p1 && piece->line.p2 == line.p2;
    }

    void draw(C_display *display, T_drawmode mode) override
    {
        const C_pen_record record{0, static_cast<uint8_t>(lineType), static_cast<uint8_t>(pen),
                                  static_cast<uint8_t>(layer)};
        if (code == typeArc) {
            display->arc(arc, record, mode);
            return;
        }
        display->setColor(record, mode);
        display->moveTo(line.p1);
        display->lineTo(line.p2);
        display->flush();
    }

    // Only the two end points go into the record, after the header, in the order that retrieve()
    // reads them back. The two methods must change together.
    void store(C_outstream &out) override
    {
        storeHeader(out, recordCode);
        for (double value : {line.p1.x, line.p1.y, line.p2.x, line.p2.y})
            out.writeDouble(value);
    }
    bool retrieve(C_instream &in, C_address_map &map) override
    {
        // The chain stops at the first read that fails and returns false, leaving the remaining
        // coordinates as they were.
        return retrieveHeader(in, map) && in.readDouble(line.p1.x) &&
               in.readDouble(line.p1.y) && in.readDouble(line.p2.x) && in.readDouble(line.p2.y);
    }

    // The record type of pieces in the round trip, a code no element class and no other test
    // uses: the factory keeps a class for the rest of the process.
    static constexpr int recordCode = 198;
};

// Gives the factory an empty line piece; its coordinates are then filled in by retrieve().
C_geometric *makePiece()
{
    return new C_piece("read", {}, {});
}

class PlaneTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        C_piece::destroyed().clear();
        settings().setFillColor(3);
        settings().setWritingLayer(4);
    }

    // The modulo closes the outline: the last piece, s3, runs from (0, 10) back to corner 0.
    // Linked pieces belong to the plane, which deletes them.
    static void addSquare(C_plane &plane)
    {
        const C_point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i)
            (new C_piece("s" + std::to_string(i), corners[i], corners[(i + 1) % 4]))
                ->link(&plane);
    }

    // The cast is unchecked, so this may only be used on planes whose members are C_piece objects.
    static std::vector<C_piece *> members(C_plane &plane)
    {
        std::vector<C_piece *> pieces;
        C_group_iterator it(&plane);
        while (C_geometric *member = it.next())
            pieces.push_back(static_cast<C_piece *>(member));
        return pieces;
    }

    std::string path() const { return (root / "plane.kvd").string(); }

    std::vector<unsigned char> fileBytes() const
    {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The output mode must be set before the plane is stored, because it decides what is written.
    // The stream ends with this function, before a test reads the file. A failed ASSERT here
    // leaves only this helper; the calling test carries on.
    void storePlane(C_plane &plane, T_output_mode outputMode)
    {
        settings().setOutputMode(outputMode);
        C_save_ids_scope ids;
        int status = 0;
        C_outstream out(path().c_str(), status);
        ASSERT_EQ(status, 0);
        plane.store(out);
    }
};

// The points of the one fillPolygon call the display recorded, and its colour and mode.
struct C_fill
{
    std::vector<C_point> points;
    std::string tail;
};

C_fill parseFill(const std::string &line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "fillPolygon");
    C_fill fill;
    C_point p;
    // The loop ends when the word "colour" cannot be read as a number. That leaves the stream in a
    // failed state, which must be cleared before getline can fetch the tail, such as "colour 3
    // mode 0".
    while (in >> p.x >> p.y)
        fill.points.push_back(p);
    in.clear();
    std::getline(in, fill.tail);
    return fill;
}

TEST_F(PlaneTest, NewPlaneTakesFillColourAndLayerByTheAutomaticLayerRule)
{
    struct Case
    {
        int16_t autoOn;
        int16_t byPen;
        int fillColour;
        uint8_t cell; // row 0, column fill colour - 1
        int layer;
    } cases[] = {
        {0, 0, 3, 9, 4},  // rule off: the write layer
        {1, 0, 3, 9, 9},  // by colour: the cell of column 2
        {1, 1, 3, 9, 4},  // by pen: not for planes
        {1, 0, 3, 0, 4},  // empty cell
        {1, 0, 0, 9, 4},  // colour 0 has no column
    };
    for (const Case &c : cases) {
        // The table is emptied and the rule switched off first, so that no cell from the previous
        // case remains and the source plane lands on writing layer 4. Its copy, made after the
        // rule is set, then shows that copying applies the rule afresh: in the second case the
        // source is on 4 and the copy on 9.
        settings().getAutoLayerTable().clear();
        settings().setAutoLayerOn(0);
        settings().setFillColor(c.fillColour);
        C_plane source;
        ASSERT_EQ(source.getLayer(), 4);

        // Colour 0 would give column -1, so that case sets no cell.
        if (c.fillColour > 0)
            settings().getAutoLayerTable().setEntry(0, c.fillColour - 1, c.cell);
        settings().setAutoLayerOn(c.autoOn);
        settings().setAutoLayerByPen(c.byPen);
        C_plane plane;
        C_plane copy(source);
        EXPECT_EQ(plane.getFillColor(), c.fillColour);
        EXPECT_EQ(plane.getLayer(), c.layer) << c.autoOn << c.byPen << c.fillColour;
        EXPECT_EQ(copy.getLayer(), c.layer) << "copy " << c.autoOn << c.byPen << c.fillColour;
    }
}

TEST_F(PlaneTest, LayerOperationsWorkOnThePlanesOwnLayer)
{
    C_plane plane;
    addSquare(plane);
    // The calls go through the base class, as they do for code that handles elements of any type.
    C_geometric &element = plane;

    element.setLayer(8);
    EXPECT_EQ(element.getLayer(), 8);
    for (C_piece *piece : members(plane))
        EXPECT_EQ(piece->layer, 8);
    EXPECT_EQ(element.liesOnLayer(8), 1);
    EXPECT_EQ(element.liesOnLayer(6), 0);
    // Counted once on its own layer, whatever its members say.
    C_layer_counts counts{};
    element.countOnLayers(counts);
    EXPECT_EQ(counts[8], 1);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 1);
    // The low byte of 0x108 is 8, and a plane on layer 8 is expected to match it.
    EXPECT_TRUE(element.isOnLayer(0x108));
    EXPECT_FALSE(element.isOnLayer(6));

    // The plane is on 8, so a move from 6 leaves it alone; only the move from 8 takes effect.
    element.moveLayer(6, 9);
    EXPECT_EQ(element.getLayer(), 8);
    element.moveLayer(8, 9);
    EXPECT_EQ(element.getLayer(), 9);

    // Neither call may change the layer: the first names another element type, the second gives
    // layer 0.
    element.objectToLayer(typeGroup, 5);
    element.objectToLayer(C_plane::typeCode, 0);
    EXPECT_EQ(element.getLayer(), 9);
    element.objectToLayer(C_plane::typeCode, 5);
    EXPECT_EQ(element.getLayer(), 5);
    for (C_piece *piece : members(plane))
        EXPECT_EQ(piece->layer, 5);
}

TEST_F(PlaneTest, SetLayerToWriteLayerFollowsTheRuleWithoutTouchingMembersUnderIt)
{
    C_plane plane;
    addSquare(plane);
    plane.setLayer(8);
    // Row 0, column 2 belongs to fill colour 3, which SetUp chose, so the rule by colour yields
    // layer 12.
    settings().getAutoLayerTable().setEntry(0, 2, 12);

    settings().setAutoLayerOn(1);
    settings().setAutoLayerByPen(0);
    plane.setLayerToWriteLayer();
    EXPECT_EQ(plane.getLayer(), 12);
    for (C_piece *piece : members(plane))
        EXPECT_EQ(piece->layer, 8);

    // By pen the rule does not apply to planes, although the cell still holds 12. The plane falls
    // back to writing layer 4, and this time its members follow.
    settings().setAutoLayerByPen(1);
    plane.setLayerToWriteLayer();
    EXPECT_EQ(plane.getLayer(), 4);
    for (C_piece *piece : members(plane))
        EXPECT_EQ(piece->layer, 4);
}

TEST_F(PlaneTest, VisibilityAndEditingFollowThePlanesLayer)
{
    C_plane plane;
    plane.setVisible();
    plane.setDisplayFlag(true);
    C_layer_table &table = settings().getLayerTable();
    table.relockAll();
    table.setEditable(4);
    table.setOff(5);
    EXPECT_TRUE(plane.isVisible());
    EXPECT_TRUE(plane.isDrawable());
    EXPECT_TRUE(plane.isOnEditableLayer());

    // The plane's own visible and display flags are still set here; the layer being off is enough
    // to hide it.
    plane.setLayer(5);
    EXPECT_FALSE(plane.isVisible());
    EXPECT_FALSE(plane.isDrawable());
    EXPECT_FALSE(plane.isOnEditableLayer());

    // Back on a layer that is on and editable, the plane is hidden by its own flag alone.
    plane.setLayer(4);
    plane.clearVisible();
    EXPECT_FALSE(plane.isVisible());
}

TEST_F(PlaneTest, FromAListChainsThePiecesWithLineTypeZeroAndPenOne)
{
    // b, then a reversed, then c: the chain a-b-c is found whatever the list order.
    C_piece *a = new C_piece("a", {10, 0}, {0, 0});
    C_piece *b = new C_piece("b", {10, 0}, {10, 10});
    C_piece *c = new C_piece("c", {10, 10}, {0, 10});
    C_piece *loose = new C_piece("loose", {50, 50}, {60, 60});
    C_element_list list;
    for (C_piece *piece : {b, a, c, loose})
        list.append(piece);

    // The constructor takes the pieces it can chain out of the list and into the plane, which then
    // owns them. The loose piece touches none of the others, so it stays in the list with pen 7
    // and the test has to delete it.
    C_plane plane(list);

    std::vector<std::string> order;
    for (C_piece *piece : members(plane)) {
        order.push_back(piece->label);
        EXPECT_EQ(piece->lineType, 0) << piece->label;
        EXPECT_EQ(piece->pen, 1) << piece->label;
        EXPECT_EQ(piece->getGroup(), &plane);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.get(), loose);
    EXPECT_EQ(loose->pen, 7);
    delete loose;
}

// A text has no end points to chain, yet as the sole element it moves from the list into the
// plane, which then owns it.
TEST_F(PlaneTest, FromAListOfOneElementTakesItWhateverItIs)
{
    C_test_element *text = new C_test_element("text", typeText);
    C_element_list list;
    list.append(text);
    C_plane plane(list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(plane.getFirst(), text);
}

TEST_F(PlaneTest, DeletingThePlaneDeletesEveryMemberEvenWithTheDisplayFlag)
{
    {
        C_plane plane;
        addSquare(plane);
        for (C_piece *piece : members(plane))
            piece->setDisplayFlag(true);
        // The plane counts as one element, not as its four members.
        EXPECT_EQ(plane.countElements(), 1);
    }
    EXPECT_EQ(C_piece::destroyed(), (std::vector<std::string>{"s0", "s1", "s2", "s3"}));
}

TEST_F(PlaneTest, DrawsTheMembersOutlineAsOneFilledPolygon)
{
    C_plane plane;
    addSquare(plane);
    C_recording_display display;
    plane.draw(&display, 1);
    // The polygon is made of the end point of each piece: s0 contributes (10, 0) and s3 closes the
    // outline with (0, 0), which is why the start corner comes last.
    EXPECT_EQ(display.lines,
              (std::vector<std::string>{"fillPolygon 10 0 10 10 0 10 0 0 colour 3 mode 1"}));
}

TEST_F(PlaneTest, AFullCircleIsFlattenedWithTheDisplaysResolution)
{
    C_plane plane;
    (new C_piece("circle", C_arc_geometry({5, 5}, 10, 0, 7)))->link(&plane);

    // Starts above any expected count so that the first resolution passes; after that each coarser
    // resolution must give fewer points than the one before.
    size_t previousCount = 1000000;
    for (double resolution : {0.05, 0.5, 2.0}) {
        C_recording_display display;
        display.deviceResolution = resolution;
        plane.draw(&display, 0);
        ASSERT_EQ(display.lines.size(), 1u);
        const C_fill fill = parseFill(display.lines[0]);
        EXPECT_EQ(fill.tail, "colour 3 mode 0");
        EXPECT_GE(fill.points.size(), 5u);
        EXPECT_LT(fill.points.size(), previousCount) << resolution;
        previousCount = fill.points.size();
        // Resolution may change the number of points but not their accuracy: each one must lie on
        // the circle of radius 10.
        for (const C_point &p : fill.points)
            EXPECT_NEAR(p.distance({5, 5}), 10.0, 1e-8);
    }
}

TEST_F(PlaneTest, DashedMembersGiveTheOutlineOfSolidOnes)
{
    // Draws the same circle with the given line type and returns the recorded lines, so that whole
    // outlines can be compared as text.
    const auto outline = [](int lineType) {
        C_plane plane;
        auto *circle = new C_piece("circle", C_arc_geometry({5, 5}, 1000, 0, 7));
        circle->setLineType(lineType);
        circle->link(&plane);
        C_recording_display display;
        plane.draw(&display, 0);
        return display.lines;
    };
    EXPECT_EQ(outline(1), outline(0));
    EXPECT_EQ(outline(61), outline(0));
}

// A device that lays down filled areas in any plot, such as a PDF page or a printer.
class C_filling_display : public C_recording_display
{
public:
    void fillInColour(const C_mplist &points, uint8_t colour) override
    {
        fillPolygon(points, colour, 0);
        // Replaces the 11 letters of "fillPolygon", so the recorded line shows which call the
        // plane made while keeping the same points and colour.
        lines.back().replace(0, 11, "fillInColour");
    }
};

// An HP-GL/2 plot with area fill fills the area in its one pass; other plots go pen by pen and
// the area is filled once, in the pass of pen 1, on a device that fills in any plot.
TEST_F(PlaneTest, PlotsFillInAnHpgl2PlotWithAreaFillElseOnceOnADeviceThatFills)
{
    C_plane plane;
    addSquare(plane);
    for (const short hpgl2 : {0, 1}) {
        for (const int fillMode : {0, 1, 2}) {
            setHpgl2Mode(hpgl2);
            settings().setHpglFillMode(fillMode);
            for (const int pen : {0, 1, 7}) {
                C_filling_display display;
                plane.drawPen(&display, 2, pen);
                std::vector<std::string> expected;
                // With HPGL/2 and a non-zero fill mode the pen does not matter and draw mode 2 is
                // passed on. Otherwise pens 0 and 1 fill through fillInColour, and pen 7 leaves
                // the display empty so that the area is not laid down twice.
                if (hpgl2 && fillMode)
                    expected = {"fillPolygon 10 0 10 10 0 10 0 0 colour 3 mode 2"};
                else if (pen <= 1)
                    expected = {"fillInColour 10 0 10 10 0 10 0 0 colour 3 mode 0"};
                EXPECT_EQ(display.lines, expected) << hpgl2 << ' ' << fillMode << ' ' << pen;
            }
        }
    }
    // This mode is not reset by SetUp, so it is put back for the tests that follow.
    setHpgl2Mode(0);
}

TEST_F(PlaneTest, OutsideTheHotGroupWithMarkingOnTheFillColourIsZero)
{
    // The hot group and the plane are siblings under the root. With marking on, the plane is
    // therefore outside when hot is current and gets colour 0, but inside when the root itself is
    // the hot group and keeps colour 3.
    C_group root;
    C_group *hot = new C_group;
    hot->link(&root);
    C_plane *plane = new C_plane;
    plane->link(&root);
    addSquare(*plane);
    C_test_store store;
    store.root = &root;
    store.hot = hot;

    struct Case
    {
        int16_t marking;
        C_group *hotGroup;
        const char *tail;
    } cases[] = {
        {0, hot, "colour 3 mode 0"},
        {1, hot, "colour 0 mode 0"},
        {1, &root, "colour 3 mode 0"},
    };
    for (const Case &c : cases) {
        settings().setMarkOutsideHotGroup(c.marking);
        store.hot = c.hotGroup;
        C_recording_display display;
        plane->draw(&display, 0);
        ASSERT_EQ(display.lines.size(), 1u);
        EXPECT_TRUE(display.lines[0].ends_with(c.tail)) << display.lines[0];
    }
}

TEST_F(PlaneTest, CopiesKeepFillColourAndLayerAndAreCopiesOnlyWhileTheyAgree)
{
    C_plane plane;
    addSquare(plane);
    std::unique_ptr<C_geometric> same(plane.copy());
    ASSERT_EQ(same->type(), C_plane::typeCode);
    EXPECT_EQ(members(static_cast<C_plane &>(*same)).size(), 4u);
    EXPECT_TRUE(plane.isaCopyOf(same.get()));

    std::unique_ptr<C_geometric> otherColour(plane.copy());
    otherColour->setFillColor(4);
    EXPECT_FALSE(plane.isaCopyOf(otherColour.get()));

    // The members move to layer 9 as well, but pieces ignore layers when compared, so the mismatch
    // comes from the plane's own layer.
    std::unique_ptr<C_geometric> otherLayer(plane.copy());
    otherLayer->setLayer(9);
    EXPECT_FALSE(plane.isaCopyOf(otherLayer.get()));

    C_address_map map;
    std::unique_ptr<C_geometric> mapped(plane.copyWithMap(map));
    ASSERT_EQ(mapped->type(), C_plane::typeCode);
    // The map must lead from the old plane's address to the new plane, so that references to the
    // original can be redirected to the copy.
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&plane)), mapped.get());
    EXPECT_TRUE(plane.isaCopyOf(mapped.get()));
}

TEST_F(PlaneTest, RecordCarriesFillColourAndLayerAfterTheHeaderAndReadsBack)
{
    // Being static, the registration runs once per process even if the test is repeated.
    static const bool registered = registerElementType(C_piece::recordCode, makePiece);
    ASSERT_TRUE(registered);
    C_plane plane;
    // Four different bytes make the byte order visible in the file.
    plane.setFillColor(0x01020304);
    plane.setLayer(17);
    (new C_piece("p", {1, 2}, {3, 4}))->link(&plane);
    (new C_piece("q", {3, 4}, {5, -6}))->link(&plane);
    storePlane(plane, T_output_mode::drawing);

    // Marker, type, id, attached id, relation end, tag, flags, name: 20 bytes.
    const std::vector<unsigned char> bytes = fileBytes();
    ASSERT_GT(bytes.size(), 28u);
    EXPECT_EQ(bytes[4], C_plane::typeCode);
    // Both values are four bytes with the highest first: the colour gives 1, 2, 3, 4 and layer 17
    // gives 0, 0, 0, 17.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 20, bytes.begin() + 28),
              (std::vector<unsigned char>{1, 2, 3, 4, 0, 0, 0, 17}));

    C_group receiver;
    {
        int status = 0;
        C_instream in(path().c_str(), status);
        ASSERT_EQ(status, 0);
        C_address_map map;
        // The version is set before reading starts, since the records are read according to it.
        setReadVersion(902);
        EXPECT_EQ(readMembers(receiver, in, map), 1);
        EXPECT_FALSE(map.isDamaged());
    }
    ASSERT_NE(receiver.getFirst(), nullptr);
    ASSERT_EQ(receiver.getFirst()->type(), C_plane::typeCode);
    auto &read = static_cast<C_plane &>(*receiver.getFirst());
    EXPECT_EQ(read.getFillColor(), 0x01020304);
    EXPECT_EQ(read.getLayer(), 17);
    const std::vector<C_piece *> pieces = members(read);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->line.p1, C_point(1, 2));
    EXPECT_EQ(pieces[1]->line.p2, C_point(5, -6));
}

TEST_F(PlaneTest, RecordWithALayerOutsideTheDrawingIsDamaged)
{
    C_plane plane;
    // Storing accepts layer 255; it is reading that must refuse it, returning 0 and leaving the
    // receiver without a partly read plane.
    plane.setLayer(255);
    storePlane(plane, T_output_mode::drawing);
    C_group receiver;
    int status = 0;
    C_instream in(path().c_str(), status);
    ASSERT_EQ(status, 0);
    C_address_map map;
    setReadVersion(902);
    EXPECT_EQ(readMembers(receiver, in, map), 0);
    EXPECT_EQ(receiver.getFirst(), nullptr);
}

// The DXF export (mode 2) takes the area whole, to write it as a solid hatch.
TEST_F(PlaneTest, WritesNothingToATranslatorFileWithoutContoursButItselfForTheDxfExport)
{
    C_plane plane;
    addSquare(plane);
    for (T_output_mode mode : {T_output_mode::dwgTranslator, T_output_mode::dxfTranslator,
                               T_output_mode::igesTranslator}) {
        // Every mode writes to the same path, so each result is checked before the next one is
        // stored.
        storePlane(plane, mode);
        EXPECT_TRUE(fileBytes().empty()) << mode;
    }
    storePlane(plane, T_output_mode::dxf);
    EXPECT_FALSE(fileBytes().empty());
}

} // namespace
