#include "drafting/selection_delete/delete_commands.h"

#include "annotation/text.h"
#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/drawn_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

class DeleteCommandsTest : public CommandRunTest
{
protected:
    DeleteCommandsTest()
        : CommandRunTest({20, 21, 23, 146, 147, 284, 285, 342, 343, 344, 345, 346, 425, 426, 665,
                          836, 956, 957, 1490, 1498, 1656, 1724})
    {
    }

public:
    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }
    CARC *addArc(double x, double y, double radius, double start, double span)
    {
        auto *arc = new CARC(C_arc_geometry(C_point(x, y), radius, start, span));
        database->add(arc);
        return arc;
    }
    // A text "abc" of the current style.
    C_text *addText()
    {
        C_text_params params = *settings().getTextParams();
        params.text = "abc";
        params.countLines();
        auto *text = new C_text(params);
        database->add(text);
        return text;
    }
    // The middle of the element's box, where a click picks it.
    static C_point centreOf(C_geometric *element)
    {
        C_box box;
        element->getBox(box);
        return box.min + (box.max - box.min) * 0.5;
    }

protected:

    // A line as "L x1 y1 x2 y2", an arc as "A x y r<radius> a<start> s<span>" in degrees, rounded
    // to 1e-6; empty for other elements.
    static std::string describeCurve(C_geometric *element)
    {
        char text[160] = "";
        if (element->type() == CLINE::typeCode) {
            const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
            std::snprintf(text, sizeof text, "L %g %g %g %g", round6(g.p1.x), round6(g.p1.y),
                          round6(g.p2.x), round6(g.p2.y));
        } else if (element->type() == CARC::typeCode) {
            const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
            std::snprintf(text, sizeof text, "A %g %g r%g a%g s%g", round6(g.cp.x), round6(g.cp.y),
                          round6(g.rad), round6(g.start / degree),
                          round6(g.span / degree));
        }
        return text;
    }
    template <class Walk> static Texts describeCurves(Walk walk)
    {
        Texts found;
        while (C_geometric *element = walk.next())
            if (std::string text = describeCurve(element); !text.empty())
                found.push_back(text);
        std::sort(found.begin(), found.end());
        return found;
    }
    // Every line and arc of the drawing, members of groups included, sorted.
    Texts curves() { return describeCurves(C_group_deep_iterator(database->getRootGroup())); }
    // The lines and arcs of the selection, sorted.
    Texts selection()
    {
        return describeCurves(C_tlist_iterator<C_geometric>(database->getTmpList()));
    }
    // The step's result, then the undo gives back the drawing before and the redo the result
    // again.
    void expectUndoable(const Texts &before, const Texts &after)
    {
        EXPECT_EQ(curves(), after);
        undo();
        EXPECT_EQ(curves(), before);
        redo();
        EXPECT_EQ(curves(), after);
    }
};

TEST_F(DeleteCommandsTest, DeleteTakesThePickedElementAndUndoBringsItBack)
{
    addLine(0, 0, 10, 0);
    addLine(0, 5, 10, 5);
    const Texts before = curves();
    start(45);
    click(4, 5);
    expectUndoable(before, {"L 0 0 10 0"});
    EXPECT_EQ(state(), 0);
}

// Only a refusal says that the layer is not editable: a text deleted says nothing, a text on a
// locked layer stays and the message shows.
TEST_F(DeleteCommandsTest, DeleteTextShowsMessage23OnlyWhenTheLayerIsLocked)
{
    C_text *text = addText();
    const C_point centre = centreOf(text);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(text->getLayer());
    start(144);
    click(centre.x, centre.y);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_EQ(countOfType(typeText), 1);

    layers.unlockAll();
    click(centre.x, centre.y);
    EXPECT_EQ(shell.messages, Texts{"m23"});
    EXPECT_EQ(countOfType(typeText), 0);
    undo();
    EXPECT_EQ(countOfType(typeText), 1);
}

// Pieces of a line run from its end point on, as the line cuts itself.
TEST_F(DeleteCommandsTest, SplitCutsTwoCrossingElementsAtEachOther)
{
    struct Case
    {
        const char *name;
        std::function<void(DeleteCommandsTest &)> addSecond;
        C_point pickSecond;
        Texts pieces;
    };
    const Case cases[] = {
        {"two lines", [](DeleteCommandsTest &t) { t.addLine(4, -3, 4, 3); }, {4, 2},
         {"L 10 0 4 0", "L 4 0 0 0", "L 4 0 4 -3", "L 4 3 4 0"}},
        // The arc meets the line at its own ends and stays whole.
        {"line and arc", [](DeleteCommandsTest &t) { t.addArc(5, 0, 3, 0, std::numbers::pi); },
         {5, 3}, {"A 5 0 r3 a0 s180", "L 10 0 8 0", "L 2 0 0 0", "L 8 0 2 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        addLine(0, 0, 10, 0);
        c.addSecond(*this);
        const Texts before = curves();
        start(44);
        click(1, 0);
        EXPECT_EQ(state(), 1);
        click(c.pickSecond.x, c.pickSecond.y);
        EXPECT_EQ(state(), 0);
        expectUndoable(before, c.pieces);
    }
}

TEST_F(DeleteCommandsTest, SplitOfElementsThatDoNotCrossChangesNothing)
{
    addLine(0, 0, 10, 0);
    addLine(0, 5, 10, 5);
    const Texts before = curves();
    start(44);
    click(1, 0);
    click(1, 5);
    EXPECT_EQ(curves(), before);
    undo();
    EXPECT_EQ(curves(), before);
}

TEST_F(DeleteCommandsTest, DivideMakesEqualPiecesInANewGroup)
{
    struct Case
    {
        const char *name;
        std::function<void(DeleteCommandsTest &)> add;
        C_point pick;
        const char *parts;
        Texts pieces;
    };
    const Case cases[] = {
        {"line", [](DeleteCommandsTest &t) { t.addLine(0, 0, 10, 0); }, {3, 0}, "4",
         {"L 0 0 2.5 0", "L 2.5 0 5 0", "L 5 0 7.5 0", "L 7.5 0 10 0"}},
        {"arc", [](DeleteCommandsTest &t) { t.addArc(0, 0, 2, 0, std::numbers::pi / 2); },
         {0, 2}, "3", {"A 0 0 r2 a0 s30", "A 0 0 r2 a30 s30", "A 0 0 r2 a60 s30"}},
        {"circle", [](DeleteCommandsTest &t) { t.addArc(0, 0, 2, 0, 2 * std::numbers::pi); },
         {-2, 0}, "4",
         {"A 0 0 r2 a0 s90", "A 0 0 r2 a180 s90", "A 0 0 r2 a270 s90", "A 0 0 r2 a90 s90"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        c.add(*this);
        const Texts before = curves();
        start(117);
        shell.answer(c.parts);
        click(c.pick.x, c.pick.y);
        EXPECT_EQ(countOfType(typeGroup), 1);
        expectUndoable(before, c.pieces);
    }
}

TEST_F(DeleteCommandsTest, DivideAsksAgainBelowOnePartAndRefusesTexts)
{
    addLine(0, 0, 10, 0);
    start(117);
    shell.answer("0");
    shell.answer("2");
    click(3, 0);
    EXPECT_EQ(shell.messages, Texts{"m285"});
    EXPECT_EQ(curves(), (Texts{"L 0 0 5 0", "L 5 0 10 0"}));

    newDrawing();
    const C_point centre = centreOf(addText());
    start(117);
    click(centre.x, centre.y);
    EXPECT_EQ(shell.messages, (Texts{"m285", "m21"}));
    EXPECT_EQ(countOfType(typeText), 1);
}

// Pieces shorter than two points can be told apart would be left out of the next save.
TEST_F(DeleteCommandsTest, DivideIntoPiecesTooShortToKeepChangesNothing)
{
    addLine(0, 0, 5e-11, 0);
    const Texts before = curves();
    start(117);
    shell.answer("100");
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m1490"});
    EXPECT_EQ(curves(), before);
    EXPECT_EQ(countOfType(typeGroup), 0);
}

// More than 1000 parts are made only after a yes; a no asks the count again.
TEST_F(DeleteCommandsTest, DivideIntoMoreThanAThousandPartsIsConfirmed)
{
    addLine(0, 0, 10, 0);
    start(117);
    shell.answer("5000");
    shell.no();
    shell.answer("1001");
    shell.yes();
    click(3, 0);
    EXPECT_EQ(shell.questions, (Texts{"m284:", "m1498", "m284:", "m1498"}));
    EXPECT_EQ(curves().size(), 1001u);
}

// The pieces between the crossings nearest to the pick point leave; what stays of the element
// keeps its group. The segment goes to the ring of erased elements.
TEST_F(DeleteCommandsTest, DeleteSegmentRemovesOnlyThePieceBetweenTheNearestCrossings)
{
    struct Case
    {
        const char *name;
        std::function<C_geometric *(DeleteCommandsTest &)> add;
        C_point pick;
        Texts after;
    };
    const Case cases[] = {
        {"line crossed twice, middle", [](DeleteCommandsTest &t) { return t.addLine(0, 0, 10, 0); },
         {5, 0}, {"L 0 0 3 0", "L 3 -2 3 2", "L 7 -2 7 2", "L 7 0 10 0"}},
        {"line crossed twice, end", [](DeleteCommandsTest &t) { return t.addLine(0, 0, 10, 0); },
         {9, 0}, {"L 0 0 7 0", "L 3 -2 3 2", "L 7 -2 7 2"}},
        // Each line cuts the circle twice; the piece at the top leaves.
        {"circle",
         [](DeleteCommandsTest &t) { return t.addArc(5, 0, 2.5, 0, 2 * std::numbers::pi); },
         {5, 2.5}, {"A 5 0 r2.5 a143.13 s253.74", "L 3 -2 3 2", "L 7 -2 7 2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        C_element_list members;
        members.append(c.add(*this));
        auto *group = new C_group(members);
        members.clear();
        database->add(group);
        addLine(3, -2, 3, 2);
        addLine(7, -2, 7, 2);
        const Texts before = curves();
        start(46);
        click(c.pick.x, c.pick.y);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(curves(), c.after);
        C_group_iterator inGroup(group);
        int kept = 0;
        while (inGroup.next())
            ++kept;
        EXPECT_EQ(kept, static_cast<int>(c.after.size()) - 2);
        undo();
        EXPECT_EQ(curves(), before);
    }
}

// Lines drawn to a typed point of the circle, 2e-5 short of it, still end on it: the piece
// between them leaves, not the whole circle.
TEST_F(DeleteCommandsTest, DeleteSegmentCutsAtLineEndsAHairShortOfTheCircle)
{
    addArc(0, 0, 12.5, 0, 2 * std::numbers::pi);
    addLine(-4, 8.5, -4, 11.8427);
    addLine(4, 8.5, 4, 11.8427);
    start(46);
    click(0, 12.5);
    EXPECT_EQ(curves(), (Texts{"A 0 0 r12.5 a108.663 s322.674", "L -4 8.5 -4 11.8427",
                               "L 4 8.5 4 11.8427"}));
}

// A circle that nothing crosses (the lines end well short of it) is one piece: it goes whole
// only after the question is answered yes, and a no leaves the drawing as it was.
TEST_F(DeleteCommandsTest, DeleteSegmentAsksBeforeDeletingAnElementNothingCrosses)
{
    addArc(0, 0, 12.5, 0, 2 * std::numbers::pi);
    addLine(-4, 8.5, -4, 11.8);
    addLine(4, 8.5, 4, 11.8);
    const Texts before = curves();
    start(46);
    shell.no();
    click(0, 12.5);
    EXPECT_EQ(shell.questions, Texts{"m1724"});
    EXPECT_EQ(curves(), before);
    shell.yes();
    click(0, 12.5);
    EXPECT_EQ(curves(), (Texts{"L -4 8.5 -4 11.8", "L 4 8.5 4 11.8"}));
    EXPECT_EQ(state(), 0);
}

// A circle with centre lines cut to an arc keeps its centre lines; the axes command, which asks
// for a circle or an arc, takes them from the arc and gives them back, and the ellipse's command
// asks for an ellipse.
TEST_F(DeleteCommandsTest, AnArcCutFromACircleWithCentreLinesKeepsThemAndTheAxesCommandTogglesThem)
{
    database->add(new C_axis_circle(C_point(5, 0), 2.5));
    addLine(3, -2, 3, 2);
    addLine(7, -2, 7, 2);
    start(46);
    click(5, 2.5);
    const auto crossRuns = [this] {
        C_recording_display drawn;
        for (C_geometric *element : topLevelElements())
            if (element->type() == typeArc || element->type() == typeAxisCircle)
                element->draw(&drawn, 0);
        return drawnOf(drawn.lines).runs.size() - 1;
    };
    EXPECT_EQ(countOfType(typeAxisCircle), 1);
    EXPECT_EQ(crossRuns(), 4u);

    start(202);
    EXPECT_EQ(shell.prompts.back(), "m836");
    click(5, -2.5);
    EXPECT_EQ(countOfType(typeArc), 1);
    EXPECT_EQ(crossRuns(), 0u);
    click(5, -2.5);
    EXPECT_EQ(countOfType(typeAxisCircle), 1);
    EXPECT_EQ(crossRuns(), 4u);

    start(203);
    EXPECT_EQ(shell.prompts.back(), "m1656");
}

// A text makes no pieces and stays; an element on a locked layer stays, silently.
TEST_F(DeleteCommandsTest, DeleteSegmentLeavesTextsAndLockedElements)
{
    C_text *text = addText();
    const C_point centre = centreOf(text);
    CLINE *line = addLine(0, -50, 10, -50);
    start(46);
    click(centre.x, centre.y);
    EXPECT_EQ(countOfType(typeText), 1);
    C_layer_table &layers = settings().getLayerTable();
    layers.relockAll();
    layers.setDisplayOnly(line->getLayer());
    click(5, -50);
    EXPECT_EQ(curves(), Texts{"L 0 -50 10 -50"});
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(state(), 0);
}

// The window (two points, or a polygon of four corners) crosses a circle: the circle is cut at
// it and only the arc inside is selected; a line inside is selected whole, a line outside stays
// as it is. Answering no changes nothing.
TEST_F(DeleteCommandsTest, CutAtOutlineSelectsThePiecesInside)
{
    struct Case
    {
        const char *name;
        int command;
        std::vector<std::pair<C_point, short>> clicks;
    };
    const Case cases[] = {
        {"window", 81, {{{3, -10}, leftButton}, {{10, 10}, leftButton}}},
        {"polygon closed after two points", 82, {{{3, -10}, leftButton}, {{10, 10}, rightButton}}},
        {"polygon of four corners", 82,
         {{{3, -10}, leftButton}, {{10, -10}, leftButton}, {{10, 10}, leftButton},
          {{3, 10}, rightButton}}},
    };
    // An uncut line is replaced by its one piece, which runs the other way.
    const Texts inside{"A 0 0 r5 a306.87 s106.26", "L 6 8 4 8"};
    const Texts after{"A 0 0 r5 a306.87 s106.26", "A 0 0 r5 a53.1301 s253.74",
                      "L -9 -9 -8 -9", "L 6 8 4 8"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        addArc(0, 0, 5, 0, 2 * std::numbers::pi);
        addLine(4, 8, 6, 8);
        addLine(-9, -9, -8, -9);
        const Texts before = curves();
        start(c.command);
        shell.no();
        for (const auto &[point, button] : c.clicks)
            click(point.x, point.y, button);
        EXPECT_EQ(curves(), before);
        EXPECT_TRUE(selection().empty());

        shell.yes();
        for (const auto &[point, button] : c.clicks)
            click(point.x, point.y, button);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(curves(), after);
        EXPECT_EQ(selection(), inside);
        EXPECT_EQ(shell.questions, (Texts{"m346", "m346"}));
        shell.questions.clear();
    }
}

// The second window of a run cuts the piece that the first one selected: that piece leaves the
// selection as it leaves the drawing, so a move of the selection moves only the new piece, and
// the piece cut away stays in the ring of erased elements alone, which may free it at any time
// while picks go on walking the drawing.
TEST_F(DeleteCommandsTest, APieceCutAgainLeavesTheSelectionAndStaysOutOfTheDrawing)
{
    addLine(0, 0, 100, 0);
    start(81);
    for (const C_box window : {C_box(20, -10, 60, 10), C_box(30, -10, 50, 10)}) {
        shell.yes();
        click(window.min.x, window.min.y);
        click(window.max.x, window.max.y);
    }
    EXPECT_EQ(selection(), Texts{"L 30 0 50 0"});
    start(15);
    for (const C_point p : {C_point(0, 0), C_point(0, 50), C_point(0, 50)})
        click(p.x, p.y);
    const Texts after{"L 100 0 60 0", "L 20 0 0 0", "L 20 0 30 0", "L 30 50 50 50",
                      "L 50 0 60 0"};
    EXPECT_EQ(curves(), after);

    for (int i = 0; i < C_database::ringSize; ++i)
        database->erase(addLine(0, 10 + i, 1, 10 + i));
    start(45);
    click(-200, 50);
    EXPECT_EQ(curves(), after);
}

// Every element picked after the reference gets a gap about its crossing with it, between the
// parallels at the gap setting on either side: the same on the paper at any drawing scale. The
// command stays ready for the next element.
TEST_F(DeleteCommandsTest, InterruptCutsGapsAtTheReferenceAtAnyScale)
{
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        newDrawing();
        settings().setScale(scale);
        settings().setInterruptionGap(1);
        addLine(0, 0, 20, 0);
        addLine(5, -5, 5, 5);
        addLine(10, -5, 10, 5);
        start(92);
        click(15, 0);
        EXPECT_EQ(state(), 1);
        click(5, 3);
        EXPECT_EQ(state(), 1);
        click(10, -3);
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(curves(), (Texts{"L 0 0 20 0", "L 10 -1 10 -5", "L 10 5 10 1", "L 5 -1 5 -5",
                                   "L 5 5 5 1"}));
    }
}

// A reference that has left the drawing, or no longer exists, between two picks sends the
// command back for a new reference, and the element picked stays whole.
TEST_F(DeleteCommandsTest, InterruptStartsAgainWhenTheReferenceIsGone)
{
    struct Case
    {
        const char *name;
        std::function<void(C_database &, CLINE *)> takeAway;
    };
    const Case cases[] = {
        {"erased", [](C_database &d, CLINE *reference) { d.erase(reference); }},
        {"destroyed",
         [](C_database &d, CLINE *reference) {
             d.remove(reference);
             delete reference;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        settings().setInterruptionGap(1);
        CLINE *reference = addLine(0, 0, 20, 0);
        addLine(5, -5, 5, 5);
        addLine(10, -5, 10, 5);
        start(92);
        click(15, 0);
        click(5, 3);
        c.takeAway(*database, reference);
        click(10, -3);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(curves(), (Texts{"L 10 -5 10 5", "L 5 -1 5 -5", "L 5 5 5 1"}));
    }
}

// A circle and an elliptic arc with attributes and a name of their own switch kind and back; each
// time the geometry, the attributes, the name and the place before the line stay, and one undo
// takes the switch back.
TEST_F(DeleteCommandsTest, AxesToggleBackAndForthKeepsGeometryAttributesAndPlace)
{
    struct Case
    {
        const char *name;
        int command;
        std::function<C_attr_geometric *()> make;
        int plainType, axisType;
        C_point pick;
        std::function<std::vector<double>(C_geometric *)> geometryOf;
    };
    const auto arcGeometry = [](C_geometric *element) {
        const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
        return std::vector<double>{g.cp.x, g.cp.y, g.rad, g.start, g.span};
    };
    const auto ellipseGeometry = [](C_geometric *element) {
        const C_ellipse_geometry &g = static_cast<CELLIPSE *>(element)->getGeometry();
        return std::vector<double>{g.cp.x, g.cp.y, g.a, g.b, g.ang, g.start, g.span};
    };
    const Case cases[] = {
        {"circle", 202,
         [] { return new CARC(C_arc_geometry(C_point(0, 0), 5, 0, 2 * std::numbers::pi)); },
         typeArc, typeAxisCircle, {5, 0}, arcGeometry},
        {"elliptic arc", 203,
         [] { return new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 6, 3, 0.5, 0.2, 2.0)); },
         typeEllipse, typeAxisEllipse,
         C_ellipse_geometry(C_point(0, 0), 6, 3, 0.5, 0, 0).pointAt(1.0), ellipseGeometry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        C_attr_geometric *original = c.make();
        original->setAttributes(C_attributes{3, 2, 4, 7, 2.5});
        original->setName("bore");
        database->add(original);
        addLine(20, 0, 30, 0);
        const std::vector<double> geometry = c.geometryOf(original);
        start(c.command);
        for (int type : {c.axisType, c.plainType, c.axisType}) {
            click(c.pick.x, c.pick.y);
            EXPECT_EQ(state(), 0);
            std::vector<C_geometric *> members;
            C_group_iterator walk(database->getRootGroup());
            while (C_geometric *element = walk.next())
                members.push_back(element);
            ASSERT_EQ(members.size(), 2u);
            EXPECT_EQ(members[1]->type(), CLINE::typeCode);
            auto *now = static_cast<C_attr_geometric *>(members[0]);
            ASSERT_EQ(now->type(), type);
            EXPECT_EQ(c.geometryOf(now), geometry);
            const C_attributes a = now->getAttributes();
            EXPECT_EQ((std::vector<double>{double(a.colour), double(a.lineType), double(a.pen),
                                           double(a.layer), a.scale}),
                      (std::vector<double>{3, 2, 4, 7, 2.5}));
            EXPECT_STREQ(now->getNameText(), "bore");
        }
        undo();
        EXPECT_EQ(countOfType(c.plainType), 1);
        EXPECT_EQ(countOfType(c.axisType), 0);
    }
}

} // namespace
