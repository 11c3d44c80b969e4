/*
 * Exercises the operations on element lists: flashing, chaining, ordering, deleting, finding
 * copies and writing the module contour file. Small curve doubles wrap the real geometry records
 * and answer end points, reversal, scaling and text output, so the expected results can be worked
 * out by hand from coordinates. One-letter labels turn the order of a list or group into a short
 * string, and a log shared by all the doubles shows which elements were deleted. The fixture keeps
 * elements alive apart from the input and output lists; what the tested code deletes must be
 * released from it or made with plain new. The contour tests add a current drawing and compare the
 * text of the file written below the temporary root.
 */
#include "database/element_lists.h"

#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using std::numbers::pi;

namespace {

// An element that notes its destruction.
class C_counted : public C_test_element
{
public:
    using C_test_element::C_test_element;
    // The label belongs to the base class, so it is still alive while this body runs.
    ~C_counted() override { destroyed().push_back(label); }

    // One log serves every test in the process, so the fixture clears it in SetUp; a test with
    // several rows must clear it between them as well.
    static std::vector<std::string> &destroyed()
    {
        static std::vector<std::string> labels;
        return labels;
    }
};

// A curve piece as the element classes answer the list operations: the geometry record, its end
// points (within 1e-6 squared distance), its element scale and layer, and a copy test that
// compares the end points.
class C_test_curve : public C_counted
{
public:
    double scale;
    int layer = 1;

    // The code goes to the base class as the element's type, so it has to fit the record that
    // getDataPoi of the derived class returns: a void pointer carries no type of its own.
    C_test_curve(const std::string &label, int code, double scale)
        : C_counted(label, code), scale(scale)
    {
    }

    virtual C_point startPoint() = 0;
    virtual C_point endPoint() = 0;

    using C_geometric::getOppositePoint;
    // The limit is on the squared distance, so points less than 0.001 apart count as touching. The
    // using declaration keeps the base class's other overloads visible, which this override would
    // otherwise hide.
    bool getOppositePoint(const C_point &p) override
    {
        return p.squaredDistance(startPoint()) < 1e-6 || p.squaredDistance(endPoint()) < 1e-6;
    }
    double getScale() override { return scale; }
    void setScale(double value) override { scale = value; }
    int getLayer() override { return layer; }
    void setLayer(int value) override { layer = value; }
    // Anything that is not a curve double gives a null cast and answers false. The end points are
    // compared in order, so a line stored the other way round is no copy; the shape between them
    // is not looked at.
    bool isaCopyOf(C_geometric *other) override
    {
        auto *curve = dynamic_cast<C_test_curve *>(other);
        return curve && curve->startPoint() == startPoint() && curve->endPoint() == endPoint();
    }
};

class C_test_line : public C_test_curve
{
public:
    C_line_geometry geometry;

    C_test_line(const std::string &label, C_point p1, C_point p2, double scale = 1.0)
        : C_test_curve(label, 11, scale), geometry(p1, p2)
    {
    }

    C_point startPoint() override { return geometry.p1; }
    C_point endPoint() override { return geometry.p2; }
    // Hands out the element's own record, not a copy: writes through the pointer change the
    // element, and it is valid only as long as the element lives.
    void *getDataPoi() override { return &geometry; }
    void getBox(C_box &out) override { out = C_box(geometry.p1, geometry.p2); }
    void reverse() override { std::swap(geometry.p1, geometry.p2); }
    // The factor is not needed here, since both end points take the scale from the matrix. The arc
    // and ellipse doubles do need it, because a radius is not a point.
    void transform2(C_matrix m, double) override
    {
        geometry.p1 = m.transform(geometry.p1);
        geometry.p2 = m.transform(geometry.p2);
    }
    // The offset moves both ends in the text only; the stored geometry stays as it is.
    C_string writeTextForm(const C_point &o) override
    {
        const C_line_geometry &g = geometry;
        return ringSprintf("L %.12f %.12f %.12f %.12f\n", g.p1.x + o.x, g.p1.y + o.y,
                           g.p2.x + o.x, g.p2.y + o.y);
    }
    C_geometric *copy() override { return new C_test_line(*this); }
};

class C_test_arc : public C_test_curve
{
public:
    C_arc_geometry geometry;

    C_test_arc(const std::string &label, C_arc_geometry arc, double scale = 1.0)
        : C_test_curve(label, 12, scale), geometry(arc)
    {
    }

    // The angles count from the centre: centre (10, 10), radius 10, start 0 and span -pi/2 begin
    // at (20, 10) and end at (10, 0).
    C_point startPoint() override { return geometry.toEllipse().pointAt(geometry.start); }
    C_point endPoint() override
    {
        return geometry.toEllipse().pointAt(geometry.start + geometry.span);
    }
    void *getDataPoi() override { return &geometry; }
    // This is the box of the full circle, whatever the span. The half arc around (20, 20) with
    // radius 10 in the ellipse test reaches down only to y = 20, yet its box starts at y = 10.
    void getBox(C_box &out) override
    {
        const C_point r(geometry.rad, geometry.rad);
        out = C_box(geometry.cp - r, geometry.cp + r);
    }
    // The old end angle becomes the start and the sign of the span flips, so the same points are
    // covered backwards: start 0 with span -pi/2 becomes start -pi/2 with span pi/2. The order
    // matters, as the start needs the old span.
    void reverse() override
    {
        geometry.start += geometry.span;
        geometry.span = -geometry.span;
    }
    // Only the centre goes through the matrix and the angles stay, so this suits moves and uniform
    // scaling, not rotation.
    void transform2(C_matrix m, double factor) override
    {
        geometry.cp = m.transform(geometry.cp);
        geometry.rad *= factor;
    }
    // Only the centre takes the offset; radius and angles do not depend on position.
    C_string writeTextForm(const C_point &o) override
    {
        const C_arc_geometry &g = geometry;
        return ringSprintf("A %.12f %.12f %.12f %.12f %.12f\n", g.cp.x + o.x, g.cp.y + o.y,
                           g.rad, g.start, g.span);
    }
    C_geometric *copy() override { return new C_test_arc(*this); }
};

// Overrides no text form, as the contour tests expect ellipses to reach the file as arcs. The type
// code can be chosen so that the same geometry also stands for an ellipse with axes.
class C_test_ellipse : public C_test_curve
{
public:
    C_ellipse_geometry geometry;

    C_test_ellipse(const std::string &label, C_ellipse_geometry ellipse, double scale = 1.0,
                   int typeCode = 13)
        : C_test_curve(label, typeCode, scale), geometry(ellipse)
    {
    }

    C_point startPoint() override { return geometry.pointAt(geometry.start); }
    C_point endPoint() override { return geometry.pointAt(geometry.start + geometry.span); }
    void *getDataPoi() override { return &geometry; }
    // Takes a along x and b along y, so it fits an ellipse whose axis angle is zero, as in the
    // contour tests.
    void getBox(C_box &out) override
    {
        const C_point r(geometry.a, geometry.b);
        out = C_box(geometry.cp - r, geometry.cp + r);
    }
    void reverse() override
    {
        geometry.start += geometry.span;
        geometry.span = -geometry.span;
    }
    void transform2(C_matrix m, double factor) override
    {
        geometry.cp = m.transform(geometry.cp);
        geometry.a *= factor;
        geometry.b *= factor;
    }
    C_geometric *copy() override { return new C_test_ellipse(*this); }
};

C_arc_geometry arc(double x, double y, double rad, double start, double span)
{
    return C_arc_geometry(C_point(x, y), rad, start, span);
}


// Joins the labels in list order, so "cab" means c first. The iterator signals the end with null.
std::string labels(const C_element_list &list)
{
    std::string text;
    C_tlist_iterator<C_geometric> walk(list);
    while (C_geometric *element = walk.next())
        text += C_test_element::labelOf(element);
    return text;
}

std::string labels(const C_group &group)
{
    std::string text;
    C_group_iterator members(&group);
    while (C_geometric *member = members.next())
        text += C_test_element::labelOf(member);
    return text;
}

// The tolerance absorbs rounding from trigonometry and matrices while still telling real
// coordinates apart.
void expectPoint(const C_point &p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// The lists only refer to elements; deletion is up to owned, to a group or drawing, or to the code
// under test. An element must have just one of these, or it would be deleted twice.
class ElementListsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        C_counted::destroyed().clear();
    }
    void TearDown() override
    {
        // The lists let go of their elements before owned deletes them, so no list is left
        // pointing at a destroyed element. The temporary installation goes last.
        input.clear();
        output.clear();
        owned.clear();
        TempInstallation::TearDown();
    }

    // A new element that the test deletes at its end.
    template <class T, class... A> T *make(A &&...arguments)
    {
        // The unique_ptr holds the element from the start, so it is not lost if growing the vector
        // throws.
        auto element = std::make_unique<T>(std::forward<A>(arguments)...);
        T *raw = element.get();
        owned.push_back(std::move(element));
        return raw;
    }
    // Gives up the element the code under test deleted.
    void release(C_geometric *element)
    {
        // The pointer is only compared, not followed. The matching slot stays in the vector as
        // null, which deletes nothing later; an element that is not held changes nothing.
        for (auto &held : owned)
            if (held.get() == element)
                (void)held.release();
    }

    C_element_list input;
    C_element_list output;
    std::vector<std::unique_ptr<C_geometric>> owned;
};

// Flashing.

TEST_F(ElementListsTest, FlashDrawsEveryElementErasedThenAgainAfterHalfASecond)
{
    C_counted a("a", 11, C_box(0, 0, 1, 1));
    C_counted b("b", 12, C_box(2, 2, 3, 3));
    input.append(&a);
    input.append(&b);
    C_recording_display display;

    const auto begin = std::chrono::steady_clock::now();
    flashElements(input, &display);
    const auto elapsed = std::chrono::steady_clock::now() - begin;

    // Two passes over the list, first with mode 1 and then with mode 0, each closed by a single
    // repaint after the last element. Each double shows up as the diagonal of its box, so a gives
    // (0, 0) to (1, 1).
    const std::vector<std::string> expected = {
        "setColor 0 0 0 0 mode 1", "moveTo 0 0", "lineTo 1 1",
        "setColor 0 0 0 0 mode 1", "moveTo 2 2", "lineTo 3 3",
        "repaint",
        "setColor 0 0 0 0 mode 0", "moveTo 0 0", "lineTo 1 1",
        "setColor 0 0 0 0 mode 0", "moveTo 2 2", "lineTo 3 3",
        "repaint"};
    EXPECT_EQ(display.lines, expected);
    // Only the lower bound is checked, because a busy machine may take longer than the pause
    // itself.
    EXPECT_GE(elapsed, std::chrono::milliseconds(500));
}

TEST_F(ElementListsTest, FlashWithoutADisplayDrawsNothing)
{
    C_counted a("a");
    input.append(&a);
    // With no main display set, the call that leaves the display out has nothing to draw on
    // either, so both calls must leave the element untouched.
    setMainDisplay(nullptr);

    flashElements(input);
    flashElements(input, nullptr);

    EXPECT_TRUE(a.calls.empty());
}

// Chaining.

TEST_F(ElementListsTest, ChainGrowsAtBothEndsAndReversesPieces)
{
    // The piece b is stored ending at (10, 0), where a ends, so it must be turned to follow a. The
    // piece c starts at (0, 0), where a starts, so it must be turned to lead into a.
    auto *a = make<C_test_line>("a", C_point(0, 0), C_point(10, 0));
    auto *b = make<C_test_line>("b", C_point(10, 10), C_point(10, 0));
    auto *c = make<C_test_line>("c", C_point(0, 0), C_point(0, 10));
    for (C_geometric *line : {a, b, c})
        input.append(line);
    // Starts as true so that the check below proves the call resets it.
    bool error = true;

    EXPECT_TRUE(chainElements(input, output, error));

    EXPECT_FALSE(error);
    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(labels(output), "cab");
    expectPoint(a->geometry.p1, 0, 0);
    expectPoint(a->geometry.p2, 10, 0);
    expectPoint(b->geometry.p1, 10, 0);
    expectPoint(b->geometry.p2, 10, 10);
    expectPoint(c->geometry.p1, 0, 10);
    expectPoint(c->geometry.p2, 0, 0);
}

// The arc is stored running against the chain; the ellipse's start lies on the chain only
// through its axis rotation; the line touches only after the arc has joined.
TEST_F(ElementListsTest, ChainJoinsArcsAndRotatedEllipsesOverSeveralPasses)
{
    // The ellipse's point at angle pi is (-5, 0) from its centre; turned by the axis angle pi/2 it
    // is (0, -5), which puts its start at (20, 10). The arc runs from (20, 10) to (10, 0) and must
    // be reversed to lead into the ellipse. Only then is (10, 0) an open end that the line can
    // meet.
    auto *e = make<C_test_ellipse>("e", C_ellipse_geometry({20, 15}, 5, 3, pi / 2, pi, pi / 2));
    auto *l = make<C_test_line>("l", C_point(0, 0), C_point(10, 0));
    auto *a = make<C_test_arc>("a", arc(10, 10, 10, 0, -pi / 2));
    for (C_geometric *piece : std::initializer_list<C_geometric *>{e, l, a})
        input.append(piece);
    bool error = true;

    EXPECT_TRUE(chainElements(input, output, error));

    EXPECT_FALSE(error);
    EXPECT_EQ(labels(output), "lae");
    EXPECT_NEAR(a->geometry.start, -pi / 2, 1e-12);
    EXPECT_NEAR(a->geometry.span, pi / 2, 1e-12);
    expectPoint(l->geometry.p1, 0, 0);
    EXPECT_DOUBLE_EQ(e->geometry.span, pi / 2);
}

TEST_F(ElementListsTest, ChainLeavesWhatDoesNotAttachAndReportsForeignElements)
{
    // chain, left and deleted are strings of labels: what ends up in the output, what stays in the
    // input and what was destroyed, each in order.
    struct Case
    {
        const char *name;
        std::vector<std::string> elements; // line "x0-x1" on the x axis, "m" marker, "s" spline
        const char *chain;
        const char *left;
        bool answer;
        bool error;
        const char *deleted;
    };
    // The spline leaves the input without joining the chain or being deleted, and raises the error
    // although the chain is complete. A marker is deleted without an error: ahead of the chain it
    // is skipped, but once the chain has begun it ends it, so C stays behind although it starts at
    // 10, where A ends.
    const Case cases[] = {
        {"lines apart", {"0-10", "20-30"}, "A", "B", false, false, ""},
        {"spline dropped", {"0-10", "s", "10-20"}, "AC", "", true, true, ""},
        {"marker before the chain", {"m", "0-10", "10-20"}, "BC", "", true, false, "A"},
        {"marker stops the chain", {"0-10", "m", "10-20", "20-30"}, "A", "CD", false, false,
         "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_counted::destroyed().clear();
        std::vector<C_geometric *> made;
        for (const std::string &entry : c.elements) {
            // The label follows the position in the row: the first entry is A, the second B and so
            // on.
            const std::string label(1, char('A' + made.size()));
            C_geometric *element;
            if (entry == "m") {
                element = make<C_counted>(label, 8);
                // Chaining deletes the marker, so the fixture gives it up beforehand; otherwise
                // TearDown would delete it a second time.
                release(element);
            } else if (entry == "s") {
                element = make<C_counted>(label, 23);
            } else {
                // stod stops at the character that cannot continue the number, so "20-30" gives
                // 20, and the text after the dash gives 30.
                const double x0 = std::stod(entry), x1 = std::stod(entry.substr(entry.find('-') + 1));
                element = make<C_test_line>(label, C_point(x0, 0), C_point(x1, 0));
            }
            made.push_back(element);
            input.append(element);
        }
        // Starts as the opposite of the expected value, so a call that leaves it alone fails the
        // row.
        bool error = !c.error;

        EXPECT_EQ(chainElements(input, output, error), c.answer);

        EXPECT_EQ(error, c.error);
        EXPECT_EQ(labels(output), c.chain);
        EXPECT_EQ(labels(input), c.left);
        std::string deleted;
        for (const std::string &label : C_counted::destroyed())
            deleted += label;
        EXPECT_EQ(deleted, c.deleted);
        // Left-over elements would otherwise take part in the next row's chain. The elements
        // themselves live on in owned until TearDown.
        input.clear();
        output.clear();
    }
}

// Ordering.

TEST_F(ElementListsTest, OrderChainPutsThePiecesInChainOrderIntoBothLists)
{
    // The line s starts at (10, 0), where a ends, and would fit the chain. As a member of this
    // named group it must drop out of both lists and yet stay in the group. It is made with plain
    // new, so owned does not hold it.
    C_group stored;
    stored.setName("3D_GROUP_STORED");
    auto *a = make<C_test_line>("a", C_point(0, 0), C_point(10, 0));
    auto *c = make<C_test_line>("c", C_point(0, 10), C_point(10, 10));
    auto *s = new C_test_line("s", C_point(10, 0), C_point(20, 0));
    s->link(&stored);
    auto *b = make<C_test_line>("b", C_point(10, 10), C_point(10, 0));
    for (C_geometric *line : std::initializer_list<C_geometric *>{a, c, s, b})
        input.append(line);
    bool error = true;

    orderChain(input, output, error);

    EXPECT_FALSE(error);
    // From a's end at (10, 0) the chain takes b turned round to reach (10, 10), then c turned
    // round to reach (0, 10).
    EXPECT_EQ(labels(output), "abc");
    EXPECT_EQ(labels(input), "abc");
    expectPoint(b->geometry.p1, 10, 0);
    expectPoint(c->geometry.p1, 10, 10);
    expectPoint(c->geometry.p2, 0, 10);
    EXPECT_EQ(labels(stored), "s");
}

TEST_F(ElementListsTest, OrderChainStopsAtTheFirstGapAndKeepsTheRestInArrayOrder)
{
    // The line b starts where a ends and is pulled ahead of x, which touches neither.
    auto *a = make<C_test_line>("a", C_point(0, 0), C_point(10, 0));
    auto *x = make<C_test_line>("x", C_point(50, 50), C_point(60, 50));
    auto *b = make<C_test_line>("b", C_point(10, 0), C_point(20, 0));
    for (C_geometric *line : {a, x, b})
        input.append(line);
    bool error = true;

    orderChain(input, output, error);

    // A gap is not an error; only the order of the output shows where the chain broke off.
    EXPECT_FALSE(error);
    EXPECT_EQ(labels(output), "abx");
    EXPECT_EQ(labels(input), "abx");
}

TEST_F(ElementListsTest, OrderChainWithAForeignElementLeavesBothListsAsTheyWere)
{
    // Without the element of type 30, b would attach to a after being reversed. The output already
    // holds an element, so the test also sees whether the call clears or extends that list before
    // it gives up.
    input.append(make<C_test_line>("a", C_point(0, 0), C_point(10, 0)));
    input.append(make<C_counted>("t", 30));
    input.append(make<C_test_line>("b", C_point(20, 0), C_point(10, 0)));
    output.append(make<C_counted>("o"));
    bool error = false;

    orderChain(input, output, error);

    EXPECT_TRUE(error);
    EXPECT_EQ(labels(input), "atb");
    EXPECT_EQ(labels(output), "o");
}

// Deleting and the copies of a reference.

TEST_F(ElementListsTest, DeleteElementsEmptiesTheListAndDeletesEveryElement)
{
    // Plain new keeps these out of owned, because the call deletes them.
    for (const char *label : {"a", "b", "c"})
        input.append(new C_counted(label));

    deleteElements(input);

    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(C_counted::destroyed(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ElementListsTest, SetLayerOfCopiesMovesOnlyTheCopiesOfTheFirstElement)
{
    auto *reference = make<C_test_line>("r", C_point(0, 0), C_point(5, 0));
    auto *copy1 = make<C_test_line>("c", C_point(0, 0), C_point(5, 0));
    auto *other = make<C_test_line>("o", C_point(0, 0), C_point(6, 0));
    auto *copy2 = make<C_test_line>("d", C_point(0, 0), C_point(5, 0));
    for (C_geometric *line : {reference, copy1, other, copy2})
        input.append(line);

    // The answer is true because an element that is no copy is left over in output. It does not
    // tell whether a copy was found: further down, the reference with one copy answers false. The
    // reference itself goes into neither result and keeps its layer.
    EXPECT_TRUE(setLayerOfCopies(input, 7, output));

    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(labels(output), "o");
    EXPECT_EQ(reference->layer, 1);
    EXPECT_EQ(copy1->layer, 7);
    EXPECT_EQ(other->layer, 1);
    EXPECT_EQ(copy2->layer, 7);

    input.append(reference);
    input.append(copy1);
    output.clear();
    EXPECT_FALSE(setLayerOfCopies(input, 3, output));
    EXPECT_TRUE(output.isEmpty());
    // Calls again without refilling the input.
    EXPECT_FALSE(setLayerOfCopies(input, 3, output));
}

// A group compares its members with the other element's as if that were a group too: a line
// must never be handed to it.
TEST_F(ElementListsTest, AGroupReferenceIsComparedWithGroupsOnly)
{
    // The member m has the same end points as the line l, so geometry alone could make them look
    // alike. The line must come out as a different element, with its layer unchanged.
    C_group *reference = make<C_group>();
    (new C_test_line("m", C_point(0, 0), C_point(5, 0)))->link(reference);
    auto *line = make<C_test_line>("l", C_point(0, 0), C_point(5, 0));
    input.append(reference);
    input.append(line);

    EXPECT_TRUE(setLayerOfCopies(input, 7, output));

    EXPECT_EQ(labels(output), "l");
    EXPECT_EQ(line->layer, 1);
}

TEST_F(ElementListsTest, DeleteCopiesTakesTheCopiesOutOfTheDrawingAndDeletesThem)
{
    // The drawing is local, so it must stop being the current one before the test returns. The
    // lines are made with plain new because deleteCopies deletes c itself, and owned would delete
    // it again.
    C_database database;
    setCurrentDatabase(&database);
    auto *reference = new C_test_line("r", C_point(0, 0), C_point(5, 0));
    auto *copy = new C_test_line("c", C_point(0, 0), C_point(5, 0));
    auto *other = new C_test_line("o", C_point(1, 1), C_point(5, 0));
    for (C_geometric *line : {reference, copy, other}) {
        database.add(line);
        input.append(line);
    }

    EXPECT_TRUE(deleteCopies(input, output));

    EXPECT_TRUE(input.isEmpty());
    EXPECT_EQ(labels(output), "o");
    // Checked while r and o are still alive, so the log can hold only what the call deleted.
    EXPECT_EQ(C_counted::destroyed(), std::vector<std::string>{"c"});
    EXPECT_EQ(labels(*database.getRootGroup()), "ro");
    // Lets go of o before the local drawing is destroyed at the end of the test.
    output.clear();
    setCurrentDatabase(nullptr);
}

// The module contour file.

class ModuleContourTest : public ElementListsTest
{
protected:
    void SetUp() override
    {
        ElementListsTest::SetUp();
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }
    void TearDown() override
    {
        // The drawing stops being current before it is destroyed, so the current pointer does not
        // dangle. The base class then clears the lists and removes the temporary directory.
        setCurrentDatabase(nullptr);
        database.reset();
        ElementListsTest::TearDown();
    }

    std::filesystem::path file() const { return root / "user" / "Modul_in.math"; }
    std::string fileText() const
    {
        // Binary mode keeps the line ends as they were written, which the exact comparisons rely
        // on. A file that cannot be opened reads as an empty string.
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A group of the curve pieces, linked into the drawing and listed for writing.
    C_group *addContour(const char *name, std::initializer_list<C_geometric *> pieces)
    {
        // The local list only carries the pieces into the group's constructor and is emptied
        // before it goes out of scope.
        C_element_list members;
        for (C_geometric *piece : pieces)
            members.append(piece);
        auto *group = new C_group(members);
        members.clear();
        group->setName(name);
        database->add(group);
        input.append(group);
        return group;
    }
    // Puts the line into both the drawing and the input; a caller that deletes it must first take
    // it out of both.
    C_test_line *addLine(const char *name, C_point p1, C_point p2, double scale)
    {
        auto *line = new C_test_line("l", p1, p2, scale);
        line->setName(name);
        database->add(line);
        input.append(line);
        return line;
    }

    std::unique_ptr<C_database> database;
};

TEST_F(ModuleContourTest, ASingleLineIsWrittenAsAnRLineShiftedOutOfTheNegativeQuadrant)
{
    struct Case
    {
        double scale;
        const char *text;
    };
    // At scale 1 the start (-5, 2) is shifted by (5, -2) to the origin, which brings the end (5,
    // 6) to (10, 4); B, S and Z show that shift. At scale 2 the points are doubled first, to (-10,
    // 4) and (10, 12), so the shift is (10, -4) and the end is (20, 8).
    const Case cases[] = {
        {1.0, "{\nREFERENCE\nR 0.000000000000 0.000000000000 10.000000000000 4.000000000000\n"
              "B 5.000000000000 -2.000000000000\nS 5.000000000000 -2.000000000000\n"
              "Z 5.000000000000 -2.000000000000\n}\n"},
        {2.0, "{\nREFERENCE\nR 0.000000000000 0.000000000000 20.000000000000 8.000000000000\n"
              "B 10.000000000000 -4.000000000000\nS 10.000000000000 -4.000000000000\n"
              "Z 10.000000000000 -4.000000000000\n}\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        C_test_line *line = addLine("REFERENCE", C_point(-5, 2), C_point(5, 6), c.scale);
        double scale = 0.0;

        EXPECT_EQ(writeModuleContour(input, scale), 0);

        EXPECT_EQ(fileText(), c.text);
        EXPECT_EQ(scale, c.scale);
        // The scaling and the shift may show in the file only, not in the drawing.
        expectPoint(line->geometry.p1, -5, 2);
        EXPECT_EQ(line->scale, c.scale);
        input.clear();
        // Taken out of the drawing before it is deleted, so that the drawing keeps no pointer to
        // it and the next row starts with a single line.
        database->remove(line);
        delete line;
    }
}

TEST_F(ModuleContourTest, AnEarlierWriteFailureOfAnotherStreamDoesNotFailTheFile)
{
    {
        int status = 0;
        C_outstream failing((root / "failing").c_str(), status);
        failing.writeString(C_string(std::string(32768, 'x').c_str()));
    }
    // The failure flag outlasts the stream that raised it. Asserting it here makes sure that the
    // write below really starts with the flag set.
    ASSERT_TRUE(streamWriteFailed());
    addLine("REFERENCE", C_point(0, 0), C_point(1, 0), 1.0);
    double scale = 0.0;
    EXPECT_EQ(writeModuleContour(input, scale), 0);
    // Twelve characters cover the brace, the nine letters of the name and the two line ends.
    EXPECT_EQ(fileText().substr(0, 12), "{\nREFERENCE\n");
}

TEST_F(ModuleContourTest, AContourIsChainedAndWrittenAtScaleOneWithoutTouchingTheDrawing)
{
    // The chain grows from bottom: right joins its end, and left joins its start after being
    // turned round. Top touches nothing until then; it goes to the front, reversed, which gives
    // top, left, bottom, right. All coordinates are doubled, as the pieces have scale 2.
    auto *bottom = new C_test_line("b", C_point(0, 0), C_point(10, 0), 2.0);
    auto *top = new C_test_line("t", C_point(0, 5), C_point(10, 5), 2.0);
    auto *right = new C_test_line("r", C_point(10, 0), C_point(10, 5), 2.0);
    auto *left = new C_test_line("l", C_point(0, 0), C_point(0, 5), 2.0);
    auto *marker = new C_counted("m", 8);
    C_group *group = addContour("CONTOUR_+", {marker, bottom, top, right, left});
    double scale = 0.0;

    EXPECT_EQ(writeModuleContour(input, scale), 0);

    EXPECT_EQ(fileText(), "{\nCONTOUR_+\n"
                          "L 20.000000000000 10.000000000000 0.000000000000 10.000000000000\n"
                          "L 0.000000000000 10.000000000000 0.000000000000 0.000000000000\n"
                          "L 0.000000000000 0.000000000000 20.000000000000 0.000000000000\n"
                          "L 20.000000000000 0.000000000000 20.000000000000 10.000000000000\n"
                          "B 20.000000000000 10.000000000000\n"
                          "S 0.000000000000 0.000000000000\n"
                          "Z 0.000000000000 0.000000000000\n}\n");
    EXPECT_EQ(scale, 2.0);
    // The marker is still in the group and the order is unchanged, although chaining deletes
    // markers and moves pieces: the work must not happen on the group's own members.
    EXPECT_EQ(labels(*group), "mbtrl");
    expectPoint(top->geometry.p1, 0, 5);
    expectPoint(top->geometry.p2, 10, 5);
    expectPoint(left->geometry.p1, 0, 0);
    expectPoint(right->geometry.p2, 10, 5);
    for (C_test_line *line : {bottom, top, right, left})
        EXPECT_EQ(line->scale, 2.0);
}

// An arc class that turns a clockwise arc counter-clockwise when it is scaled.
class C_normalising_arc : public C_test_arc
{
public:
    using C_test_arc::C_test_arc;
    // For the arc in the test below, start pi/2 and span -pi/2 become start 0 and span pi/2, the
    // same points run the other way.
    void transform2(C_matrix m, double factor) override
    {
        C_test_arc::transform2(m, factor);
        if (geometry.span < 0)
            reverse();
    }
    // Needed although the base class has a copy: that one would return a plain C_test_arc, which
    // does not turn when scaled.
    C_geometric *copy() override { return new C_normalising_arc(*this); }
};

TEST_F(ModuleContourTest, AnArcTurnedByTheScalingIsTurnedBack)
{
    // A single piece has no neighbour to settle its direction, so the arc has to come out of the
    // scaling in the direction it was stored.
    addContour("CONTOUR_+", {new C_normalising_arc("a", arc(5, 5, 1, pi / 2, -pi / 2), 2.0)});
    double scale = 0.0;

    EXPECT_EQ(writeModuleContour(input, scale), 0);

    std::istringstream text(fileText());
    std::string line;
    // Stops at the third line, the first one after the brace and the contour name.
    for (int i = 0; i < 3; ++i)
        std::getline(text, line);
    EXPECT_EQ(line, ringSprintf("A 10.000000000000 10.000000000000 2.000000000000 %.12f %.12f",
                                pi / 2, -pi / 2));
}

// The arcs "A cx cy r start span" among the lines.
std::vector<C_arc_geometry> arcLines(const std::vector<std::string> &lines)
{
    std::vector<C_arc_geometry> arcs;
    for (const std::string &line : lines) {
        C_arc_geometry arc;
        // All five numbers must be read for the line to count, so names, braces and lines with
        // other letters are passed over.
        if (std::sscanf(line.c_str(), "A %lf %lf %lf %lf %lf", &arc.cp.x, &arc.cp.y, &arc.rad,
                        &arc.start, &arc.span) == 5)
            arcs.push_back(arc);
    }
    return arcs;
}

C_point arcPoint(const C_arc_geometry &arc, double angle)
{
    // Worked out from centre and radius directly, so the check of the written arcs does not lean
    // on the geometry classes.
    return arc.cp + C_point(std::cos(angle), std::sin(angle)) * arc.rad;
}

// The ellipse closes the arc's loop at the chain start, so it comes first. It is written as
// arcs that run from its start to its end through points of it and stay within a
// ten-millionth of its larger semi-axis.
TEST_F(ModuleContourTest, EllipsesAreWrittenAsArcsAlongTheCurveAndMixedScalesAnswerMinusOne)
{
    // This lower half runs from (10, 20) through (20, 15) to (30, 20). The arc goes from (30, 20)
    // over the top back to (10, 20), so the two close a loop.
    const C_ellipse_geometry ellipse({20, 20}, 10, 5, 0, pi, pi);
    addContour("CONTOUR_-", {new C_test_arc("a", arc(20, 20, 10, 0, pi)),
                             new C_test_ellipse("e", ellipse)});
    // The contour has scale 1 and this line scale 2. The file is still written with each at its
    // own scale, so the line's length 1 appears as 2, but no single scale can be reported.
    addLine("REFERENCE", C_point(0, 0), C_point(1, 0), 2.0);
    double scale = 0.0;

    EXPECT_EQ(writeModuleContour(input, scale), 0);

    std::vector<std::string> lines;
    std::istringstream text(fileText());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    const std::vector<C_arc_geometry> arcs = arcLines(lines);
    // An assertion rather than an expectation, as the indexing below counts back from the end and
    // would wrap round on a short result.
    ASSERT_GT(arcs.size(), 9u);
    // The other eight lines are the opening brace, the contour name, REFERENCE, R, B, S, Z and the
    // closing brace.
    ASSERT_EQ(lines.size(), arcs.size() + 8);
    EXPECT_EQ(lines[1], "CONTOUR_-");
    const C_point start = arcPoint(arcs.front(), arcs.front().start);
    // The last arc is the real one from the drawing, so the ellipse ends with the one before it.
    const C_point end = arcPoint(arcs[arcs.size() - 2], arcs[arcs.size() - 2].start +
                                                            arcs[arcs.size() - 2].span);
    EXPECT_NEAR(start.distance(C_point(10, 20)), 0.0, 1e-9);
    EXPECT_NEAR(end.distance(C_point(30, 20)), 0.0, 1e-9);
    for (size_t i = 0; i + 1 < arcs.size(); ++i) {
        for (double along : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const C_point p = arcPoint(arcs[i], arcs[i].start + along * arcs[i].span);
            const C_point q(p.x - 20, p.y - 20);
            // Dividing by the semi-axes gives the parameter of the ellipse point on the same ray
            // from the centre. Its distance is at least that to the nearest point of the curve, so
            // the check is slightly stricter than needed. The limit 1e-6 is a ten-millionth of the
            // semi-axis 10.
            const C_point onEllipse =
                ellipse.pointAt(std::atan2(q.y / ellipse.b, q.x / ellipse.a));
            EXPECT_LT(p.distance(onEllipse), 1e-6) << i << " " << along;
        }
    }
    EXPECT_EQ(lines[lines.size() - 7], ringSprintf("A 20.000000000000 20.000000000000 "
                                                   "10.000000000000 0.000000000000 %.12f",
                                                   pi));
    EXPECT_EQ(lines[lines.size() - 6], "REFERENCE");
    EXPECT_EQ(lines[lines.size() - 5],
              "R 0.000000000000 0.000000000000 2.000000000000 0.000000000000");
    EXPECT_EQ(lines[lines.size() - 4], "B 30.000000000000 30.000000000000");
    // The lower corner is (10, 10) because the arc double reports the box of its full circle; the
    // curves themselves reach down only to y = 15.
    EXPECT_EQ(lines[lines.size() - 3], "S 10.000000000000 10.000000000000");
    EXPECT_EQ(scale, -1.0);
}

TEST_F(ModuleContourTest, AnEllipseWithAxesIsWrittenAsArcsLikeTheEllipse)
{
    // Each call empties the input first, so only the new contour is written, though earlier ones
    // stay in the drawing. The count includes the one real arc.
    auto arcCount = [&](int typeCode) {
        input.clear();
        addContour("CONTOUR_-",
                   {new C_test_arc("a", arc(20, 20, 10, 0, pi)),
                    new C_test_ellipse("e", C_ellipse_geometry({20, 20}, 10, 5, 0, pi, pi), 1.0,
                                       typeCode)});
        double scale = 0.0;
        EXPECT_EQ(writeModuleContour(input, scale), 0);
        std::vector<std::string> lines;
        std::istringstream text(fileText());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return arcLines(lines).size();
    };
    EXPECT_GT(arcCount(typeAxisEllipse), 9u);
    // Comparing the two counts shows that both type codes take the same path, without fixing how
    // many arcs an ellipse needs.
    EXPECT_EQ(arcCount(typeAxisEllipse), arcCount(13));
}

TEST_F(ModuleContourTest, ErrorsAnswerMinusOneAndAnEmptyListMinusTwo)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        int16_t answer;
    };
    // CONTOUR lacks the sign that the accepted names end in. The arc bears a name that is accepted
    // for a line, so its type alone is the reason for refusal, and one text among the pieces is
    // enough to refuse a whole contour.
    const Case cases[] = {
        {"empty list", [] {}, -2},
        {"unknown name", [this] { addLine("CONTOUR", C_point(0, 0), C_point(1, 0), 1.0); }, -1},
        {"arc listed by itself",
         [this] {
             auto *a = new C_test_arc("a", arc(0, 0, 1, 0, 1));
             a->setName("REFERENCE");
             database->add(a);
             input.append(a);
         },
         -1},
        {"contour with a text",
         [this] {
             addContour("CONTOUR_+", {new C_test_line("l", C_point(0, 0), C_point(1, 0)),
                                      new C_counted("t", 14)});
         },
         -1},
        {"file cannot be made",
         [this] {
             // A directory in the place of the file makes opening it for writing fail.
             std::filesystem::create_directories(file());
             addLine("REFERENCE", C_point(0, 0), C_point(1, 0), 1.0);
         },
         -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the file or the directory an earlier row may have left, so the check for a
        // missing file means something.
        std::filesystem::remove_all(file());
        c.prepare();
        // A value no row expects, so the zero for the empty list must come from the call.
        double scale = 5.0;

        EXPECT_EQ(writeModuleContour(input, scale), c.answer);

        if (c.answer == -2) {
            EXPECT_EQ(scale, 0.0);
            EXPECT_FALSE(std::filesystem::exists(file()));
        }
        // The elements stay in the drawing until TearDown; only the list has to be empty for the
        // next row.
        input.clear();
    }
}

} // namespace
