#include "drafting/transforms/transform_commands.h"

#include "drafting/transforms/element_transform_steps.h"
#include "inputs/transformation.h"
#include "controller/asm_data.h"
#include "support/command_run.h"
#include "database/attr_geometric.h"
#include "database/type_codes.h"
#include "database/update_list.h"
#include "elements/arc.h"
#include "elements/fillet.h"
#include "elements/tangent_line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>
#include <string>

namespace {

// An element that makes no copy.
class C_uncopyable : public C_attr_geometric
{
public:
    void draw(C_display *, T_drawmode) override {}
    void getBox(C_box &box) override { box = C_box(0, 0, 1, 1); }
    C_geometric *copy() override { return nullptr; }
};

// An element whose image keeps the direction of the axonometric mapping it was made in.
class C_direction_reader : public C_uncopyable
{
public:
    static std::vector<T_axo_copy_mode> &seen()
    {
        static std::vector<T_axo_copy_mode> modes;
        return modes;
    }
    C_geometric *transformedCopyBy(const C_matrix &, C_element_list &, C_element_list &) override
    {
        seen().push_back(axoCopyMode());
        return new C_direction_reader;
    }
    C_geometric *transformedCopy2By(const C_matrix &, C_element_list &,
                                    C_element_list &) override
    {
        seen().push_back(axoCopyMode());
        return new C_direction_reader;
    }
};

class TransformCommandsTest : public CommandRunTest
{
protected:
    TransformCommandsTest()
        : CommandRunTest({26,  27,  28,  53,  167, 168, 211, 217, 219, 272,  273, 274,
                          275, 276, 277, 278, 279, 281, 283, 332, 333, 334,  337, 338,
                          339, 340, 355, 356, 357, 358, 384, 385, 386, 387,  404, 405,
                          406, 407, 408, 410, 411, 479, 652, 653, 763, 967, 975, 1486,
                          1487, 1490})
    {
    }
    void TearDown() override
    {
        transformParams() = C_transform_params();
        CommandRunTest::TearDown();
    }

public:
    using CommandRunTest::start;
    using CommandRunTest::elementsOf;
    using CommandRunTest::click;
    using CommandRunTest::key;
    using CommandRunTest::shell;

    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }
    void select(C_geometric *element) { database->addToTmpList(element); }
    // The unit circle about the origin and the tangent from (3, 0) that hangs on it, touching
    // on its upper side.
    CARC *addArcWithTangent(CTANGENT *&tangent)
    {
        auto *arc = new CARC(C_point(0, 0), 1.0);
        database->add(arc);
        C_line_geometry g;
        EXPECT_EQ(arc->arcFit(g, C_point(3, 0), C_point(0, 2)), 0);
        tangent = new CTANGENT(g, C_point(0, 2), C_point(3, 0));
        tangent->relate(24, arc);
        database->add(tangent);
        return arc;
    }

protected:
    void repeatOnSelection() { EXPECT_EQ(controller->call(100, 0, ""), 0); }

    // The step's result, then the undo gives back the drawing before and the redo the result
    // again.
    void expectUndoable(const Texts &before, const Texts &after)
    {
        EXPECT_EQ(lines(), after);
        undo();
        EXPECT_EQ(lines(), before);
        redo();
        EXPECT_EQ(lines(), after);
    }
};

// Each command on the selected line (0, 0)-(10, 0), with clicked points and typed values; the
// mirror line lies at y = -5.
TEST_F(TransformCommandsTest, SelectionCommandsTransformAndUndoBringsTheLinesBack)
{
    using Run = std::function<void(TransformCommandsTest &)>;
    struct Case
    {
        const char *name;
        int command;
        Run input;
        Texts after;
        int kind;
    };
    auto clicks = [](std::vector<C_point> points) {
        return [points](TransformCommandsTest &t) {
            for (const C_point &p : points)
                t.click(p.x, p.y);
        };
    };
    const Case cases[] = {
        {"move, direction on the target", 15, clicks({{0, 0}, {5, 5}, {5, 5}}),
         {"0 -5 20 -5", "5 5 15 5"}, transformMove},
        {"move, direction straight below", 15, clicks({{0, 0}, {5, 5}, {5, 0}}),
         {"0 -5 20 -5", "5 5 5 -5"}, transformMove},
        {"copy", 20, clicks({{0, 0}, {0, 5}, {0, 5}}),
         {"0 0 10 0", "0 -5 20 -5", "0 5 10 5"}, transformCopy},
        {"rotate by clicks", 14, clicks({{0, 0}, {10, 0}, {0, 10}}),
         {"0 -5 20 -5", "0 0 0 10"}, transformRotate},
        {"rotate by a typed angle", 14,
         [](TransformCommandsTest &t) {
             t.click(0, 0);
             t.click(10, 0);
             t.shell.answer("90");
             t.key('w');
         },
         {"0 -5 20 -5", "0 0 0 10"}, transformRotate},
        {"three copies in a row", 69,
         [](TransformCommandsTest &t) {
             t.click(0, 0);
             t.shell.answer("0");
             t.shell.answer("3");
             t.click(0, 5);
         },
         {"0 0 10 0", "0 -5 20 -5", "0 5 10 5", "0 10 10 10", "0 15 10 15"}, transformMultiCopy},
        {"mirrored copy", 13, clicks({{15, -5}}),
         {"0 0 10 0", "0 -5 20 -5", "0 -10 10 -10"}, transformMirrorCopy},
        {"mirror", 249, clicks({{15, -5}}), {"0 -5 20 -5", "0 -10 10 -10"}, transformMirror},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        select(addLine(0, 0, 10, 0));
        addLine(0, -5, 20, -5);
        const Texts before = lines();
        start(c.command);
        c.input(*this);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(transformParams().getKind(), c.kind);
        Texts after = lines();
        std::sort(after.begin(), after.end());
        Texts expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        undo();
        EXPECT_EQ(lines(), before);
    }
}

// The move goes on from the last target, and the copy copies the copies.
TEST_F(TransformCommandsTest, MoveAndCopyGoOnFromTheLastTarget)
{
    select(addLine(0, 0, 10, 0));
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(0, 5), C_point(0, 5), C_point(0, 8),
                            C_point(0, 8)})
        click(p.x, p.y);
    EXPECT_EQ(lines(), Texts{"0 8 10 8"});
    EXPECT_EQ(state(), 1);

    start(20);
    for (const C_point p : {C_point(0, 8), C_point(0, 10), C_point(0, 10), C_point(0, 12),
                            C_point(0, 12)})
        click(p.x, p.y);
    EXPECT_EQ(lines(), (Texts{"0 8 10 8", "0 10 10 10", "0 12 10 12"}));
}

TEST_F(TransformCommandsTest, RotationByNothingShowsMessage219AndKeepsCentreAndStart)
{
    select(addLine(0, 0, 10, 0));
    start(14);
    click(0, 0);
    click(10, 0);
    click(20, 0);
    EXPECT_EQ(shell.messages, Texts{"m219"});
    EXPECT_EQ(lines(), Texts{"0 0 10 0"});
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(transformParams().getKind(), transformNone);
    // The centre and the start are on top: the next end point turns from the start.
    click(0, 10);
    EXPECT_EQ(lines(), Texts{"0 0 0 10"});
}

// A count above 1000 is confirmed first; a no asks for the count again.
TEST_F(TransformCommandsTest, AVeryLargeNumberOfCopiesIsConfirmedFirst)
{
    select(addLine(0, 0, 10, 0));
    start(69);
    click(0, 0);
    shell.answer("0");
    shell.answer("5000");
    shell.no();
    shell.answer("1");
    click(0, 5);
    EXPECT_EQ(shell.unanswered(), 0u);
    EXPECT_EQ(lines(), (Texts{"0 0 10 0", "0 5 10 5"}));
}

// A row of copies whose count question is cancelled leaves the move before it as the
// transformation to repeat, matrix and kind together.
TEST_F(TransformCommandsTest, AStepThatEndsEarlyLeavesTheTransformationBeforeIt)
{
    CLINE *line = addLine(0, 0, 10, 0);
    select(line);
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(0, 5), C_point(0, 5)})
        click(p.x, p.y);
    start(69);
    click(0, 0);
    shell.answer("0");
    shell.cancel();
    click(7, 7);
    EXPECT_EQ(transformParams().getKind(), transformMove);
    repeatOnSelection();
    EXPECT_EQ(lines(), Texts{"0 10 10 10"});
}

TEST_F(TransformCommandsTest, RepeatOnTheSelectionAppliesTheLastTransformationAndIsUndone)
{
    select(addLine(0, 0, 10, 0));
    repeatOnSelection();
    EXPECT_EQ(lines(), Texts{"0 0 10 0"});

    start(69);
    click(0, 0);
    shell.answer("0");
    shell.answer("2");
    click(0, 5);
    repeatOnSelection();
    EXPECT_EQ(lines().size(), 5u);
    undo();
    EXPECT_EQ(lines(), (Texts{"0 0 10 0", "0 5 10 5", "0 10 10 10"}));
}

// A mirrored copy repeated on the selection says what it does before it copies.
TEST_F(TransformCommandsTest, RepeatingAMirroredCopySaysSoFirst)
{
    select(addLine(0, 1, 10, 1));
    C_matrix mirror;
    mirror.setMirrorLine(C_point(0, 0), C_point(10, 0));
    setCurrentTransform(transformMirrorCopy, mirror);
    shell.messages.clear();
    repeatOnSelection();
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(lines(), (Texts{"0 1 10 1", "0 -1 10 -1"}));
}

// Mode 207 puts copies on the writing layer, 208 leaves them on the layer of their source.
TEST_F(TransformCommandsTest, TheInsertLayerModeChoosesTheLayerOfCopies)
{
    for (int16_t mode : {207, 208}) {
        SCOPED_TRACE(mode);
        newDrawing();
        settings().setInsertLayerMode(mode);
        settings().setWritingLayer(5);
        CLINE *source = addLine(0, 0, 10, 0);
        source->setLayer(3);
        select(source);
        start(20);
        for (const C_point p : {C_point(0, 0), C_point(0, 5), C_point(0, 5)})
            click(p.x, p.y);
        C_geometric *copy = database->getTmpList().get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        EXPECT_EQ(copy->getLayer(), mode == 207 ? 5 : 3);
    }
}

// The arc and its tangent copied together: the copied tangent hangs on the copied arc.
TEST_F(TransformCommandsTest, CopiesKeepTheRelationsAmongThemselves)
{
    CTANGENT *tangent = nullptr;
    CARC *arc = addArcWithTangent(tangent);
    select(arc);
    select(tangent);
    start(20);
    for (const C_point p : {C_point(0, 0), C_point(10, 0), C_point(10, 0)})
        click(p.x, p.y);
    // The copies are the selection: the copied arc moved down takes the copied tangent along.
    C_geometric *copiedArc = nullptr;
    C_tlist_iterator<C_geometric> walk(database->getTmpList());
    while (C_geometric *element = walk.next())
        if (element->type() == CARC::typeCode)
            copiedArc = element;
    ASSERT_NE(copiedArc, nullptr);
    C_matrix down;
    down.setTranslation(C_point(0, -1));
    copiedArc->transform(down);
    C_update_list dependants(copiedArc);
    dependants.actualize();
    EXPECT_EQ(lines(), (Texts{"0.333333 0.942809 3 0", "10 0 13 0"}));
}

// A selection of copies that are not in the drawing yet joins it when it is moved.
TEST_F(TransformCommandsTest, MovingSelectedElementsOutsideTheDrawingAddsThem)
{
    auto *loose = new CLINE(C_point(0, 0), C_point(10, 0));
    database->getTmpList().append(loose);
    loose->putInList();
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(1, 1), C_point(1, 1)})
        click(p.x, p.y);
    EXPECT_TRUE(loose->isLinked());
    EXPECT_EQ(lines(), Texts{"1 1 11 1"});
}

// Only lines on editable layers turn over; the other stays.
TEST_F(TransformCommandsTest, MirrorLeavesElementsOnLockedLayers)
{
    CLINE *open = addLine(0, 0, 10, 0);
    CLINE *locked = addLine(0, 2, 10, 2);
    locked->setLayer(3);
    select(open);
    select(locked);
    addLine(0, -5, 20, -5);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(3);
    start(249);
    click(15, -5);
    EXPECT_EQ(lines(), (Texts{"0 -10 10 -10", "0 2 10 2", "0 -5 20 -5"}));
    layers.unlockAll();
}

// A tangent line hanging on an arc follows it when the arc is moved, and goes back with the
// undo.
TEST_F(TransformCommandsTest, ATangentFollowsItsArc)
{
    CTANGENT *tangent = nullptr;
    CARC *arc = addArcWithTangent(tangent);
    const Texts before = lines();
    select(arc);
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(0, -1), C_point(0, -1)})
        click(p.x, p.y);
    // From (3, 0) the circle about (0, -1) is touched at its top, (0, 0).
    EXPECT_EQ(lines(), Texts{"0 0 3 0"});
    undo();
    EXPECT_EQ(lines(), before);
}

TEST_F(TransformCommandsTest, ElementCommandsKeepTheElementPicked)
{
    struct Case
    {
        const char *name;
        int command;
        std::function<void(TransformCommandsTest &)> input;
        Texts after;
    };
    const Case cases[] = {
        {"move twice", 64,
         [](TransformCommandsTest &t) {
             for (const C_point p : {C_point(5, 0), C_point(0, 0), C_point(0, 3), C_point(0, 3),
                                     C_point(0, 6), C_point(0, 6)})
                 t.click(p.x, p.y);
         },
         {"0 -5 20 -5", "0 6 10 6"}},
        {"copy three times", 65,
         [](TransformCommandsTest &t) {
             for (const C_point p : {C_point(5, 0), C_point(0, 0), C_point(0, 3), C_point(0, 3),
                                     C_point(0, 6), C_point(0, 6), C_point(0, 9), C_point(0, 9)})
                 t.click(p.x, p.y);
         },
         {"0 -5 20 -5", "0 0 10 0", "0 3 10 3", "0 6 10 6", "0 9 10 9"}},
        {"rotate on from the reached position", 66,
         [](TransformCommandsTest &t) {
             for (const C_point p :
                  {C_point(5, 0), C_point(0, 0), C_point(10, 0), C_point(0, 10), C_point(-10, 0)})
                 t.click(p.x, p.y);
         },
         {"0 -5 20 -5", "0 0 -10 0"}},
        {"row of two copies turned by 90", 68,
         [](TransformCommandsTest &t) {
             t.click(5, 0);
             t.click(0, 0);
             t.shell.answer("90");
             t.shell.answer("2");
             t.click(0, 0);
         },
         {"0 -5 20 -5", "0 0 10 0", "0 0 0 10", "0 0 -10 0"}},
        {"mirrored copy, then the copy again", 67,
         [](TransformCommandsTest &t) {
             for (const C_point p : {C_point(5, 0), C_point(15, -5), C_point(15, -5)})
                 t.click(p.x, p.y);
         },
         {"0 -5 20 -5", "0 0 10 0", "0 -10 10 -10", "0 0 10 0"}},
        {"mirror", 248,
         [](TransformCommandsTest &t) {
             t.click(5, 0);
             t.click(15, -5);
         },
         {"0 -5 20 -5", "0 -10 10 -10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        addLine(0, 0, 10, 0);
        addLine(0, -5, 20, -5);
        start(c.command);
        c.input(*this);
        EXPECT_EQ(shell.unanswered(), 0u);
        Texts after = lines();
        std::sort(after.begin(), after.end());
        Texts expected = c.after;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
    }
}

// A move, copy or turn whose images the drawing cannot keep is refused before anything changes:
// carried 2e11 far, or turned about a centre as far, the ends of a line a millionth long fall on
// one number; a row of copies 4e11 apart runs beyond the drawing's coordinates with its third.
TEST_F(TransformCommandsTest, TransformsWhoseImagesTheDrawingCannotKeepAreRefused)
{
    const std::vector<C_point> carryFar{{0, 0}, {2e11, 0}, {2e11, 0}};
    const std::vector<C_point> turnAboutFarCentre{{1e11, 0}, {0, 0}, {1e11, 1e11}};
    const struct
    {
        const char *name;
        int command;
        double length;
        bool selected;
        std::vector<C_point> clicks;
        const char *row; // the copies of a row, null without the question
    } cases[] = {
        {"move of the selection", 15, 1e-6, true, carryFar, nullptr},
        {"copy of the selection", 20, 1e-6, true, carryFar, nullptr},
        {"turn of the selection", 14, 1e-6, true, turnAboutFarCentre, nullptr},
        {"row of copies of the selection", 69, 10, true, {{0, 0}, {4e11, 0}}, "3"},
        {"move of an element", 64, 1e-6, false, {{0, 0}, {0, 0}, {2e11, 0}, {2e11, 0}}, nullptr},
        {"copy of an element", 65, 1e-6, false, {{0, 0}, {0, 0}, {2e11, 0}, {2e11, 0}}, nullptr},
        {"turn of an element", 66, 1e-6, false,
         {{0, 0}, {1e11, 0}, {0, 0}, {1e11, 1e11}}, nullptr},
        {"row of copies of an element", 68, 10, false, {{0, 0}, {0, 0}, {4e11, 0}}, "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        CLINE *line = addLine(0, 0, c.length, 0);
        if (c.selected)
            select(line);
        addLine(0, -5, 20, -5);
        const Texts before = lines();
        if (c.row) {
            shell.answer("0");
            shell.answer(c.row);
        }
        start(c.command);
        for (const C_point &p : c.clicks)
            click(p.x, p.y);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(shell.messages, Texts{"m1490"});
        EXPECT_EQ(lines(), before);
    }
}

TEST_F(TransformCommandsTest, MirroringAnElementAboutItselfShowsMessage217)
{
    addLine(0, 0, 10, 0);
    start(248);
    click(5, 0);
    click(5, 0);
    EXPECT_EQ(shell.messages, Texts{"m217"});
    EXPECT_EQ(lines(), Texts{"0 0 10 0"});
    EXPECT_EQ(state(), 1);
}

// Command 185 applies what the last step stored: nothing after the start, the move of command
// 64 to another element, the row of copies of command 69 as many copies.
TEST_F(TransformCommandsTest, RepeatOnAnElementFollowsTheKindOfTheLastStep)
{
    addLine(0, 0, 10, 0);
    addLine(0, 20, 10, 20);
    start(185);
    click(5, 20);
    EXPECT_EQ(lines(), (Texts{"0 0 10 0", "0 20 10 20"}));

    start(64);
    for (const C_point p : {C_point(5, 0), C_point(0, 0), C_point(3, 4), C_point(3, 4)})
        click(p.x, p.y);
    start(185);
    click(5, 20);
    EXPECT_EQ(lines(), (Texts{"3 4 13 4", "3 24 13 24"}));
    undo();
    EXPECT_EQ(lines(), (Texts{"3 4 13 4", "0 20 10 20"}));

    select(addLine(0, 40, 10, 40));
    start(69);
    click(0, 40);
    shell.answer("0");
    shell.answer("4");
    click(1, 40);
    start(185);
    click(5, 20);
    EXPECT_EQ(lines().size(), 3u + 4u + 4u);
}

// A fillet copied without its partners follows nothing: each copy is the plain arc at once, as
// the drawing read back has it, and the drawing saves the same after reading. The fillet of
// radius 5 lies in the corner (0, 0) of the rectangle (0, 0)-(40, 20); the repeat after a row
// of copies of the selection copies it twice. Copied with its partners it stays a fillet.
TEST_F(TransformCommandsTest, AFilletCopiedWithoutItsPartnersIsThePlainArc)
{
    const C_point onFillet(5 - 5 * std::sqrt(0.5), 5 - 5 * std::sqrt(0.5));
    // The corner command finds both sides of the corner within its pick box.
    display.height = 120;
    const auto clicks = [](TransformCommandsTest &t, std::initializer_list<C_point> points) {
        for (const C_point &p : points)
            t.click(p.x, p.y);
    };
    const auto selectFillet = [](TransformCommandsTest &t) {
        t.select(t.elementsOf<CFILLET>()[0]);
    };
    struct Case
    {
        const char *name;
        std::function<void(TransformCommandsTest &)> input;
        int fillets;
        int arcs;
    };
    const Case cases[] = {
        {"copy",
         [&](TransformCommandsTest &t) {
             t.start(65);
             clicks(t, {onFillet, C_point(0, 0), C_point(0, 30), C_point(0, 30)});
         },
         1, 1},
        {"mirrored copy",
         [&](TransformCommandsTest &t) {
             t.start(67);
             clicks(t, {onFillet, C_point(20, 20)});
         },
         1, 1},
        {"row of copies",
         [&](TransformCommandsTest &t) {
             t.start(68);
             clicks(t, {onFillet, C_point(0, 0)});
             t.shell.answer("0");
             t.shell.answer("2");
             clicks(t, {C_point(0, 30)});
         },
         1, 2},
        {"copy of the selection",
         [&](TransformCommandsTest &t) {
             selectFillet(t);
             t.start(20);
             clicks(t, {C_point(0, 0), C_point(0, 30), C_point(0, 30)});
         },
         1, 1},
        {"row of copies of the selection",
         [&](TransformCommandsTest &t) {
             selectFillet(t);
             t.start(69);
             clicks(t, {C_point(0, 0)});
             t.shell.answer("0");
             t.shell.answer("2");
             clicks(t, {C_point(0, 30)});
         },
         1, 2},
        {"repeated row of copies",
         [&](TransformCommandsTest &t) {
             t.select(t.addLine(100, 0, 110, 0));
             t.start(69);
             clicks(t, {C_point(100, 0)});
             t.shell.answer("0");
             t.shell.answer("2");
             clicks(t, {C_point(100, 10)});
             t.start(185);
             clicks(t, {onFillet});
         },
         1, 2},
        {"copy with its partners",
         [&](TransformCommandsTest &t) {
             C_group_iterator members(t.database->getRootGroup());
             while (C_geometric *member = members.next())
                 t.select(member);
             t.start(20);
             clicks(t, {C_point(0, 0), C_point(0, 30), C_point(0, 30)});
         },
         2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        addLine(0, 0, 40, 0);
        addLine(40, 0, 40, 20);
        addLine(40, 20, 0, 20);
        addLine(0, 20, 0, 0);
        shell.answer("5");
        start(22);
        click(3, 2);
        ASSERT_EQ(countOfType(typeFillet), 1);
        c.input(*this);
        EXPECT_EQ(shell.unanswered(), 0u);
        EXPECT_EQ(countOfType(typeFillet), c.fillets);
        EXPECT_EQ(countOfType(typeArc), c.arcs);
        const auto [first, second] = savedBeforeAndAfterReading();
        EXPECT_TRUE(second == first);
    }
}

// A member of a group moved inward leaves the group's box smaller than the box it had: the
// drawing saves the same after reading, which makes the box of the members anew.
TEST_F(TransformCommandsTest, AGroupWhoseMemberMovedInwardSavesTheSameAfterReading)
{
    select(addLine(0, 0, 80, 0));
    select(addLine(0, 30, 80, 30));
    database->groupTmpList();
    start(64);
    for (const C_point p : {C_point(40, 30), C_point(0, 30), C_point(0, 20), C_point(0, 20)})
        click(p.x, p.y);
    Texts members;
    C_group_iterator each(static_cast<C_group *>(database->getRootGroup()->getFirst()));
    while (C_geometric *member = each.next())
        members.push_back(lineText(member));
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (Texts{"0 0 80 0", "0 20 80 20"}));
    const auto [first, second] = savedBeforeAndAfterReading();
    EXPECT_TRUE(second == first);
}

// Line A (0, 0)-(10, 0) at scale 1 takes the scale 2 of line B at y = 20: it doubles about the
// centre given for it.
class AdoptScaleTest : public TransformCommandsTest
{
protected:
    void SetUp() override
    {
        TransformCommandsTest::SetUp();
        a = addLine(0, 0, 10, 0);
        settings().setScale(2);
        addLine(0, 20, 10, 20);
        settings().setScale(1);
        shell.yes();
    }
    CLINE *a = nullptr;
};

// The clicks the pick refused stacked their points above the centre.
TEST_F(AdoptScaleTest, TheSelectionScalesAboutTheFirstPointEvenAfterRefusedPicks)
{
    select(a);
    start(76);
    click(0, 0);
    click(100, 100);
    click(5, 20);
    EXPECT_EQ(lines(), (Texts{"0 0 20 0", "0 20 10 20"}));
    EXPECT_EQ(settings().getScale(), 1);
}

// The point given after the element is the centre, not the point of the second pick.
TEST_F(AdoptScaleTest, OneElementScalesAboutThePointGivenForIt)
{
    start(75);
    click(5, 0);
    click(0, 0);
    click(5, 20);
    EXPECT_EQ(lines(), (Texts{"0 0 20 0", "0 20 10 20"}));
}

// The mirror repetitions without a picked element change nothing and answer 1.
TEST_F(TransformCommandsTest, RepeatedMirrorsWithoutAnElementAnswer1)
{
    for (int16_t kind : {transformMirrorCopy, transformMirror}) {
        setCurrentTransform(kind, C_matrix().setMirror('M'));
        C_asm_data data;
        EXPECT_EQ(A_repeat_transform().DoIt(&data, C_point(0, 0), leftButton), 1);
    }
}

// The plane's axes are not at right angles: a circle becomes an ellipse, which replaces it in
// the drawing and in the selection. An element that makes no image stays, with message 1486.
TEST_F(TransformCommandsTest, MappingIntoThePlaneReplacesElementsByTheirImages)
{
    auto *circle = new CARC(C_point(0, 0), 2.0);
    database->add(circle);
    select(circle);
    auto *uncopyable = new C_uncopyable;
    database->add(uncopyable);
    select(uncopyable);
    start(138);
    click(0, 0);
    click(5, 0);
    EXPECT_EQ(shell.messages, Texts{"m1486"});
    EXPECT_EQ(countOfType(CARC::typeCode), 0);
    EXPECT_EQ(countOfType(typeEllipse), 1);
    std::vector<int> selected;
    C_tlist_iterator<C_geometric> walk(database->getTmpList());
    while (C_geometric *element = walk.next())
        selected.push_back(element->type());
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{uncopyable->type(), typeEllipse}));
    EXPECT_TRUE(uncopyable->isLinked());
    EXPECT_EQ(state(), 2);
}

// The elements make their images knowing the direction of the mapping; afterwards no mapping
// is under way.
TEST_F(TransformCommandsTest, ImagesAreMadeKnowingTheDirectionOfTheMapping)
{
    auto *element = new C_direction_reader;
    database->add(element);
    select(element);
    for (int command : {138, 140}) {
        start(command);
        click(0, 0);
        click(5, 0);
        EXPECT_EQ(axoCopyMode(), axoCopyNone);
    }
    EXPECT_EQ(C_direction_reader::seen(), (std::vector<T_axo_copy_mode>{axoCopyInto, axoCopyOutOf}));
}

// The copying commands warn when a window selection opened a group to take its members, while
// the settings ask for it; once the selection is emptied, or without the setting, they do not.
TEST_F(TransformCommandsTest, CopyingWarnsWhenTheWindowSelectionOpenedAGroup)
{
    auto *group = new C_group;
    database->add(group);
    (new CLINE(C_point(0, 0), C_point(10, 0)))->link(group);
    const std::string warning = "m967\nm975";
    struct Case
    {
        int warn;
        bool emptied;
        Texts messages;
    };
    const Case cases[] = {{1, false, {warning}}, {0, false, {}}, {1, true, {}}};
    for (const Case &c : cases) {
        settings().setCopyGroupWarning(c.warn);
        start(102);
        click(-1, -1);
        click(20, 20);
        ASSERT_EQ(database->getTmpList().count(), 1);
        if (c.emptied)
            database->clearTmpList();
        for (int command : {20, 69, 13}) {
            shell.messages.clear();
            start(command);
            EXPECT_EQ(shell.messages, c.messages) << command << " warn " << c.warn;
        }
        database->clearTmpList();
    }
}

} // namespace
