#include "elements/drawing_ref.h"

#include "elements/line.h"
#include "support/nested_budget_guard.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"

#include "element_record_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

class DrawingRefTest : public ElementRecordTest
{
protected:
    DrawingRefTest() : ElementRecordTest("drawing_ref.rec") {}

    void SetUp() override
    {
        ElementRecordTest::SetUp();
        writeLib("messages_qt", "93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n1400\tUNREADABLE\n1401\tCIRCULAR\n"
                                "1500\tMORE UNREADABLE\n1501\tMORE CIRCULAR\n"
                                "1502\tBUDGET SPENT\n1503\tLEFT OUT\n");
        newDrawing();
    }

    // The current drawing saved under the name; a fresh drawing takes its place.
    std::string saveAndRenew(const std::string &file)
    {
        EXPECT_EQ(writeDrawingFile(file.c_str(), T_output_mode::drawing, 0, 0),
                  T_save_result::saved);
        newDrawing();
        return file;
    }
    // A drawing holding one line from (0, 0) to (10, 0) in pen 3.
    std::string writeLineDrawing(const char *name)
    {
        auto *line = new CLINE(C_point(0, 0), C_point(10, 0));
        line->setPen(3);
        database->add(line);
        return saveAndRenew(path(name));
    }
    // A drawing holding only a reference to the file.
    std::string writeReferringDrawing(const char *name, const std::string &referred)
    {
        database->add(new C_drawing_ref(C_point(), 0.0, referred.c_str(), nullptr, "", 1.0));
        return saveAndRenew(path(name));
    }

    // A drawing holding the references to the file, placed side by side.
    std::string writeFanOut(const char *name, const std::string &referred, int count)
    {
        for (int i = 0; i < count; ++i)
            database->add(new C_drawing_ref(C_point(20.0 * i, 0), 0.0, referred.c_str(), nullptr,
                                            "", 1.0));
        return saveAndRenew(path(name));
    }

    // A line to the point attached to the element, written in the drawing's reference records.
    void attachLine(C_geometric *element, const C_point &end)
    {
        auto attached = std::make_unique<CLINE>(C_point(0, 0), end);
        database->addReferencedElement(attached.get());
        element->setAttached(std::move(attached));
    }

    C_scripted_shell shell;
};

// The first line below the reference's drawing.
C_line_geometry firstLine(const C_drawing_ref &ref)
{
    C_group_deep_iterator all(ref.getDrawing());
    while (C_geometric *e = all.next())
        if (e->type() == CLINE::typeCode)
            return static_cast<CLINE *>(e)->getGeometry();
    ADD_FAILURE() << "no line";
    return {};
}

// The references below the group, their drawings' references included, that hold a drawing.
int drawingsBelow(C_group *group)
{
    int count = 0;
    C_group_deep_iterator all(group);
    while (C_geometric *e = all.next())
        if (e->type() == C_drawing_ref::typeCode)
            if (C_group *drawing = static_cast<C_drawing_ref *>(e)->getDrawing())
                count += 1 + drawingsBelow(drawing);
    return count;
}

C_drawing_ref *firstRef(C_group *group)
{
    C_group_deep_iterator all(group);
    while (C_geometric *e = all.next())
        if (e->type() == C_drawing_ref::typeCode)
            return static_cast<C_drawing_ref *>(e);
    return nullptr;
}

// The binary modes write the six fields after the header, under the kind's type code; the older
// formats, the curve exports and the translator file nothing. A missing file is no damage.
TEST_F(DrawingRefTest, RecordsByOutputMode)
{
    C_drawing_ref ref(C_point(1.5, -2.0), 0.25, "missing.kvd", nullptr, "doc.pdf", 2.0);
    C_drawing_ref2 second(C_point(1.5, -2.0), 0.25, "missing.kvd", nullptr, "doc.pdf", 2.0);
    const Bytes tail = join({float64(1.5), float64(-2.0), float64(0.25), text16("missing.kvd"),
                             float64(2.0), text16("doc.pdf")});
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::browser}) {
        SCOPED_TRACE(mode);
        const std::string written = this->written(ref, mode);
        ASSERT_GT(written.size(), tail.size());
        EXPECT_EQ(static_cast<uint8_t>(written[4]), 32);
        EXPECT_EQ(Bytes(written.end() - static_cast<long>(tail.size()), written.end()), tail);
        const std::string secondWritten = this->written(second, mode);
        EXPECT_EQ(static_cast<uint8_t>(secondWritten[4]), 34);
        bool secondOk = false;
        const auto secondRead =
            readBack<C_drawing_ref2>(Bytes(secondWritten.begin(), secondWritten.end()), secondOk);
        ASSERT_TRUE(secondOk);
        EXPECT_TRUE(secondRead->isaCopyOf(&second));
        EXPECT_FALSE(secondRead->isaCopyOf(&ref));
        bool ok = false;
        const auto read = readBack<C_drawing_ref>(Bytes(written.begin(), written.end()), ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(read->isaCopyOf(&ref));
        EXPECT_EQ(read->getDrawing(), nullptr);
        EXPECT_EQ(this->written(*read, mode), written) << "the same six fields again";
    }
    EXPECT_EQ(shell.messages, std::vector<std::string>(4, "UNREADABLE missing.kvd"));
    for (T_output_mode mode : {T_output_mode::dxf, T_output_mode::iges, T_output_mode::curves,
                               T_output_mode::padded, T_output_mode::dwgTranslator,
                               T_output_mode::dxfTranslator, T_output_mode::igesTranslator})
        EXPECT_EQ(written(ref, mode), "") << mode;

    const std::string written = this->written(ref, T_output_mode::drawing);
    bool ok = true;
    readBack<C_drawing_ref>(Bytes(written.begin(), written.end() - 3), ok);
    EXPECT_FALSE(ok) << "cut inside the second name";
}

// The drawing is read scaled by the symbol factor, turned and moved; a turn of the reference
// turns it too, and the drawing lies the same way after saving and opening again. The version of
// the file read around the reference stays.
TEST_F(DrawingRefTest, DrawingIsPlacedAndKeptThroughSaveAndOpen)
{
    const std::string file = writeLineDrawing("line.kvd");
    auto *ref = new C_drawing_ref(C_point(5, 5), pi / 2, file.c_str(), nullptr, "", 2.0);
    ref->loadDrawing();
    ASSERT_NE(ref->getDrawing(), nullptr);
    EXPECT_EQ(ref->getDrawing()->getGroup(), nullptr);
    C_line_geometry line = firstLine(*ref);
    EXPECT_NEAR(line.p2.x, 5, 1e-9);
    EXPECT_NEAR(line.p2.y, 25, 1e-9);

    database->add(ref);
    ref->transform(C_matrix().setRotationAbout(C_point(5, 0), pi / 2));
    EXPECT_NEAR(ref->getPosition().x, 0, 1e-9);
    EXPECT_NEAR(ref->getPosition().y, 0, 1e-9);
    EXPECT_NEAR(ref->getAngle(), pi, 1e-12);
    line = firstLine(*ref);
    EXPECT_NEAR(line.p2.x, -20, 1e-9);
    EXPECT_NEAR(line.p2.y, 0, 1e-9);

    C_geometric *read = reopened(path("first.kvd"), path("second.kvd"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type(), C_drawing_ref::typeCode);
    line = firstLine(*static_cast<C_drawing_ref *>(read));
    EXPECT_NEAR(line.p2.x, -20, 1e-9);
    EXPECT_NEAR(line.p2.y, 0, 1e-9);

    setReadVersion(700);
    bool ok = false;
    const std::string written =
        this->written(*static_cast<C_drawing_ref *>(read), T_output_mode::drawing);
    const auto back = readBack<C_drawing_ref>(Bytes(written.begin(), written.end()), ok);
    ASSERT_TRUE(ok);
    EXPECT_NE(back->getDrawing(), nullptr);
    EXPECT_EQ(readVersion(), 700);
    EXPECT_TRUE(shell.messages.empty());
}

// A drawing that refers to itself, or two that refer to each other, open with a message; the
// reference that would close the circle stays without a drawing.
TEST_F(DrawingRefTest, CircularReferencesEndWithAMessage)
{
    const std::string self = path("self.kvd");
    writeReferringDrawing("self.kvd", self);
    ASSERT_EQ(loadDrawing(self.c_str(), nullptr), 0);
    C_drawing_ref *ref = firstRef(database->getRootGroup());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->getDrawing(), nullptr);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"CIRCULAR " + self});

    // Each names the other by another spelling of its path.
    shell.messages.clear();
    newDrawing();
    const std::string a = (root / "." / "a.kvd").string();
    const std::string b = (root / "user" / ".." / "b.kvd").string();
    writeReferringDrawing("a.kvd", b);
    writeReferringDrawing("b.kvd", a);
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    ref = firstRef(database->getRootGroup());
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->getDrawing(), nullptr) << "a holds b";
    C_drawing_ref *inner = firstRef(ref->getDrawing());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getDrawing(), nullptr) << "b's reference to a is not read again";
    EXPECT_EQ(shell.messages, std::vector<std::string>{"CIRCULAR " + a});
}

// Opening a drawing that places another four times, which places a third four times, reads 20
// drawings. A lower budget of drawings or of their elements ends the open within it: the
// references after it stay without a drawing, and one message counts them. Each open has a
// budget of its own.
TEST_F(DrawingRefTest, AnOpenReadsNoMoreThroughItsReferencesThanItsBudget)
{
    const std::string leaf = writeLineDrawing("leaf.kvd");
    const std::string middle = writeFanOut("middle.kvd", leaf, 4);
    const std::string top = writeFanOut("top.kvd", middle, 4);
    const struct
    {
        const char *name;
        C_nested_budget budget;
        int read;
        int leftOut;
    } cases[] = {
        // A middle drawing and its group count five elements, a leaf and its group two.
        {"the default", C_nested_budget{}, 20, 0},
        {"six drawings", {6, 1000}, 6, 6},
        {"twelve elements", {1000, 12}, 5, 3},
        {"none", {0, 0}, 0, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const NestedBudgetGuard budget(c.budget);
        for (int open = 0; open < 2; ++open) {
            shell.messages.clear();
            newDrawing();
            ASSERT_EQ(loadDrawing(top.c_str(), nullptr), 0);
            EXPECT_EQ(drawingsBelow(database->getRootGroup()), c.read);
            EXPECT_EQ(referencesBeyondLastBudget(), c.leftOut);
            const std::vector<std::string> message{"BUDGET SPENT\nLEFT OUT " +
                                                   std::to_string(c.leftOut)};
            EXPECT_EQ(shell.messages, c.leftOut ? message : std::vector<std::string>{});
        }
    }
}

// References whose drawing cannot be read, or is being read, are counted into one message per
// cause, which names the file of the first.
TEST_F(DrawingRefTest, ManyReferencesWithoutTheirDrawingGiveOneMessagePerCause)
{
    const std::string missing = path("missing.kvd");
    const std::string self = path("self.kvd");
    for (int i = 0; i < 5; ++i)
        database->add(new C_drawing_ref(C_point(i, 0), 0.0, missing.c_str(), nullptr, "", 1.0));
    writeFanOut("self.kvd", self, 3);
    ASSERT_EQ(loadDrawing(self.c_str(), nullptr), 0);
    EXPECT_EQ(shell.messages,
              (std::vector<std::string>{"UNREADABLE " + missing + "\nMORE UNREADABLE 4",
                                        "CIRCULAR " + self + "\nMORE CIRCULAR 2"}));
}

// The reference records of the drawing being opened wait while a referenced drawing is read.
TEST_F(DrawingRefTest, AttachedElementsSurviveTheReadOfAReferencedDrawing)
{
    auto *inner = new CLINE(C_point(0, 0), C_point(1, 0));
    database->add(inner);
    attachLine(inner, C_point(2, 0));
    const std::string file = saveAndRenew(path("inner.kvd"));

    auto *line = new CLINE(C_point(0, 0), C_point(3, 0));
    database->add(line);
    attachLine(line, C_point(4, 0));
    database->add(new C_drawing_ref(C_point(), 0.0, file.c_str(), nullptr, "", 1.0));
    ASSERT_EQ(saveDrawing(path("first.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path("first.kvd").c_str(), nullptr), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{});
    C_geometric *read = reopened(path("first.kvd"), path("second.kvd"));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->getAttached(), nullptr);
    EXPECT_EQ(static_cast<CLINE *>(read->getAttached())->getGeometry().p2, C_point(4, 0));
}

// Copies agree in point, angle, factor, names and line type; the colour does not count, nor do
// copies of the other kind.
TEST_F(DrawingRefTest, CopiesLayersAndMoves)
{
    C_drawing_ref base(C_point(1, 2), 0.5, "a.kvd", nullptr, "doc", 1.0);
    const auto variant = [](void (*change)(C_drawing_ref &)) {
        C_drawing_ref other(C_point(1, 2), 0.5, "a.kvd", nullptr, "doc", 1.0);
        change(other);
        return other;
    };
    const struct
    {
        const char *name;
        C_drawing_ref other;
        bool copy;
    } cases[] = {
        {"same", variant([](C_drawing_ref &) {}), true},
        {"colour", variant([](C_drawing_ref &r) { r.setColor(5); }), true},
        {"line type", variant([](C_drawing_ref &r) { r.setLineType(2); }), false},
        {"second name", variant([](C_drawing_ref &r) { r.setSecondName("other"); }), false},
        {"angle", C_drawing_ref(C_point(1, 2), 0.6, "a.kvd", nullptr, "doc", 1.0), false},
        {"factor", C_drawing_ref(C_point(1, 2), 0.5, "a.kvd", nullptr, "doc", 2.0), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(base.isaCopyOf(const_cast<C_drawing_ref *>(&c.other)), c.copy) << c.name;
    C_drawing_ref2 second(C_point(1, 2), 0.5, "a.kvd", nullptr, "doc", 1.0);
    EXPECT_FALSE(base.isaCopyOf(&second));

    C_box box;
    base.getBox(box);
    EXPECT_EQ(box, C_box(0.98, 1.98, 1.02, 2.02));

    base.setLayer(1);
    second.setLayer(1);
    for (C_drawing_ref *ref : {&base, static_cast<C_drawing_ref *>(&second)}) {
        ref->objectToLayer(34, 0);
        ref->objectToLayer(34, 7);
    }
    EXPECT_EQ(base.getLayer(), 1);
    EXPECT_EQ(second.getLayer(), 7);

    C_group loaded;
    (new CLINE(C_point(0, 0), C_point(1, 0)))->link(&loaded);
    C_drawing_ref ref(C_point(), 0.0, "line.kvd", &loaded, "", 1.0);
    ASSERT_NE(ref.getDrawing(), nullptr);
    EXPECT_NE(C_group_iterator(ref.getDrawing()).next(), C_group_iterator(&loaded).next());
    const std::unique_ptr<C_geometric> copy(ref.copy());
    EXPECT_NE(static_cast<C_drawing_ref *>(copy.get())->getDrawing(), ref.getDrawing());

    ref.setLayer(4);
    C_geometric *member = C_group_iterator(ref.getDrawing()).next();
    member->setLayer(4);
    ref.moveLayer(4, 9);
    EXPECT_EQ(ref.getLayer(), 4);
    EXPECT_EQ(member->getLayer(), 9);

    ref.stretchInWindow(C_box(5, 5, 6, 6), C_point(1, 1));
    EXPECT_EQ(ref.getPosition(), C_point(0, 0));
    ref.stretchInWindow(C_box(-1, -1, 1, 1), C_point(1, 1));
    EXPECT_EQ(ref.getPosition(), C_point(1, 1));
    EXPECT_EQ(firstLine(ref).p1, C_point(1, 1));
}

// The drawing's elements draw in their own pens, so a plot takes each in its pen's pass.
TEST_F(DrawingRefTest, DrawsAndPlotsTheDrawingInItsElementsPens)
{
    const std::string file = writeLineDrawing("line.kvd");
    C_drawing_ref ref(C_point(), 0.0, file.c_str(), nullptr, "", 1.0);
    ref.setPen(7);
    EXPECT_EQ(ref.plotPen(), -1);
    C_recording_display none;
    ref.draw(&none, 0);
    EXPECT_TRUE(none.lines.empty()) << "no drawing read yet";

    ref.loadDrawing();
    const struct
    {
        int pen;
        bool drawn;
    } cases[] = {{0, true}, {3, true}, {7, false}};
    for (const auto &c : cases) {
        C_recording_display display;
        ref.drawPen(&display, 0, c.pen);
        EXPECT_EQ(!display.lines.empty(), c.drawn) << c.pen;
    }
}

// A redraw of part of the view draws a reference whose drawing reaches into that part, even
// when its insertion point lies outside it.
TEST_F(DrawingRefTest, ARegionRedrawDrawsTheDrawingThatReachesIntoIt)
{
    const std::string file = writeLineDrawing("line.kvd");
    auto *ref = new C_drawing_ref(C_point(100, 0), 0.0, file.c_str(), nullptr, "", 1.0);
    ref->loadDrawing();
    database->add(ref);
    const struct
    {
        C_box region;
        bool drawn;
    } cases[] = {{C_box(104, -1, 106, 1), true}, {C_box(120, -1, 130, 1), false}};
    for (const auto &c : cases) {
        C_recording_display display;
        database->redrawRegion(&display, c.region);
        const bool drawn = std::find(display.lines.begin(), display.lines.end(),
                                     "lineTo 110 0") != display.lines.end();
        EXPECT_EQ(drawn, c.drawn) << c.region.min.x;
    }
}

} // namespace
