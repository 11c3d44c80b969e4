#include "support/command_run.h"
#include "dimension/dimension.h"
#include "elements/axis_circle.h"
#include "settings/settings.h"

#include <numbers>

namespace {

using std::numbers::pi;

// A shell that keeps the notes beside the prompt apart from the message boxes.
struct C_noting_shell : C_scripted_shell
{
    std::vector<std::string> notes;
    void showNote(const char *text) override { notes.push_back(text); }
};

// The linear dimensioning commands over an empty drawing, in a horizontal style; left clicks give
// points without elements.
class DimensionCommandsTest : public CommandRunTest
{
protected:
    DimensionCommandsTest()
        : CommandRunTest({90, 96, 97, 166, 199, 264, 265, 266, 268, 844, 959, 1187, 1670, 1671,
                          1672, 1673})
    {
    }
    void SetUp() override
    {
        CommandRunTest::SetUp();
        settings().getDimStyle()->hv = 1;
        settings().setWarnDimensionMtRt(0);
    }

    std::vector<CDIMENSION *> dimensions() { return elementsOf<CDIMENSION>(); }
    static std::string value(CDIMENSION *dimension) { return dimension->getRecord().text.c_str(); }
    // The dimensions as "value nc", oldest first.
    Texts summary()
    {
        Texts found;
        for (CDIMENSION *dimension : dimensions())
            found.push_back(value(dimension) + " " + std::to_string(dimension->getNc()));
        return found;
    }
    void clicks(std::initializer_list<C_point> points)
    {
        for (const C_point &p : points)
            click(p.x, p.y);
    }
};

// Baseline groups from a reference point, by where each further point lies: beyond the first
// dimension's measured end (the first takes it), short of it, at the same distance (no
// extension), across the reference point (recorded as the group's far point).
TEST_F(DimensionCommandsTest, ABaselineGroupKeepsItsFirstDimensionOnTheFarthestPoint)
{
    const struct
    {
        const char *name;
        std::vector<C_point> points; // reference, first point, line position, further points
        Texts expected;
    } cases[] = {
        {"left to right", {{0, 0}, {30, 0}, {15, -20}}, {"30 4"}},
        {"right to left", {{100, 0}, {30, 0}, {65, -20}}, {"70 12"}},
        {"beyond", {{0, 0}, {30, 0}, {15, -20}, {100, 0}}, {"100 4", "30 5"}},
        {"short of it", {{0, 0}, {100, 0}, {15, -20}, {30, 0}}, {"100 4", "30 5"}},
        {"same distance", {{0, 0}, {30, 0}, {15, -20}, {30, 8}}, {"30 4", "30 5"}},
        {"across", {{0, 0}, {30, 0}, {15, -20}, {-40, 0}}, {"30 36", "40 21"}},
    };
    for (const auto &c : cases) {
        newDrawing();
        start(58);
        for (const C_point &p : c.points)
            click(p.x, p.y);
        EXPECT_EQ(summary(), c.expected) << c.name;
        EXPECT_EQ(state(), 3) << c.name;
    }
    C_point far;
    dimensions()[0]->getIntersection(far);
    EXPECT_EQ(far, C_point(-40, 0));
}

// A chain grows from the end of its first dimension nearer to the new point, then from each
// end (the leftward one with its ends swapped); a text too wide for its dimension asks for its
// place first. Leaving the command marks the last dimension as the chain's end.
TEST_F(DimensionCommandsTest, AChainAddsADimensionForEveryPointAndAsksWhereATooWideTextGoes)
{
    start(57);
    clicks({{0, 0}, {50, 0}, {25, -20}});
    EXPECT_EQ(state(), 4);
    clicks({{-30, 0}, {80, 0}});
    EXPECT_EQ(summary(), (Texts{"50 2", "30 19", "110 3"}));

    click(81, 0);
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(shell.prompts.back(), "m90");
    click(90, -30);
    EXPECT_EQ(state(), 4);
    ASSERT_EQ(dimensions().size(), 4u);
    EXPECT_EQ(value(dimensions()[3]), "1");

    start(41);
    EXPECT_EQ(dimensions()[3]->getNc(), 0x23);
    EXPECT_EQ(dimensions()[2]->getNc(), 3);
}

// A chain's last dimension deleted before the command ends is left as it was.
TEST_F(DimensionCommandsTest, AChainWhoseLastDimensionWasDeletedEndsWithoutMarkingIt)
{
    start(57);
    clicks({{0, 0}, {50, 0}, {25, -20}, {80, 0}});
    CDIMENSION *last = dimensions().back();
    database->erase(last);
    start(41);
    EXPECT_EQ(last->getNc(), 3);
}

// Points on elements of different scales restart the command; points without elements warn
// once, and the dimension then adds no warning of its own.
TEST_F(DimensionCommandsTest, TheStartCheckComparesScalesAndWarnsOnceAboutPointsWithoutElements)
{
    auto *line = new CLINE(C_point(0, 0), C_point(0, 50));
    C_attributes other = line->getAttributes();
    other.scale = 2.0;
    line->setAttributes(other);
    database->add(line);
    start(58);
    click(0, 0, middleButton);
    click(40, 0);
    EXPECT_EQ(shell.messages, Texts{"m199"});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(pointCount(), 0);

    shell.messages.clear();
    settings().setWarnDimensionMtRt(1);
    settings().setWarnNotAssociative(1);
    start(41);
    clicks({{0, 100}, {40, 100}, {20, 80}});
    EXPECT_EQ(shell.messages, Texts{"m959"});
    EXPECT_EQ(summary(), (Texts{"40 0"}));
}

// A chain from an edge's end to a hole's centre, both caught on their elements, warns about
// nothing, also after an earlier chain ended on a free point; a free point is told beside the
// prompt, not in a box that would take the next clicks.
TEST_F(DimensionCommandsTest, AChainToAHoleCentreWarnsOnlyAboutFreePointsAndBesideThePrompt)
{
    settings().setWarnDimensionMtRt(1);
    database->add(new CLINE(C_point(50, 40), C_point(50, 80)));
    database->add(new C_axis_circle(C_point(60, 60), 4.5));
    {
        C_noting_shell noting;
        start(57);
        clicks({{0, 0}, {30, 0}, {15, -20}, {40, 0}});
        EXPECT_EQ(noting.notes, Texts{"m959"});
        EXPECT_TRUE(noting.messages.empty());

        noting.notes.clear();
        noting.messages.clear();
        start(57);
        click(50, 40, middleButton);
        click(60, 60, middleButton);
        click(55, 20);
        EXPECT_TRUE(noting.notes.empty());
        EXPECT_TRUE(noting.messages.empty());
        EXPECT_EQ(summary().back(), "10 2");
    }
    setShell(&shell);
}

// Continuing a baseline group: only the first dimension of a group is taken, and every point
// then adds to that group.
TEST_F(DimensionCommandsTest, ContinuingABaselineGroupTakesOnlyAGroupsFirstDimension)
{
    start(41);
    clicks({{0, 50}, {30, 50}, {15, 70}});
    start(58);
    clicks({{0, 0}, {30, 0}, {15, -20}});
    CDIMENSION *group = dimensions()[1];

    start(204);
    C_point single;
    dimensions()[0]->getPoint(single, 1);
    click(single.x, single.y);
    EXPECT_EQ(state(), 0);
    click(30, 0);
    EXPECT_EQ(state(), 1);
    click(60, 0);
    EXPECT_EQ(summary(), (Texts{"30 0", "60 4", "30 5"}));
    EXPECT_EQ(dimensions()[1], group);
}

// The direction entries set how the next dimensions measure points at different heights, and
// the first prompt names it: a chain below a part measures horizontally, and aligned only when
// asked; a direction across which both points lie measures across it rather than 0.
TEST_F(DimensionCommandsTest, TheChosenDirectionMeasuresAndTheFirstPromptNamesIt)
{
    const struct
    {
        int entry;
        const char *direction; // the message the prompt names
        std::vector<C_point> points; // first, second, line position
        const char *value;
    } cases[] = {
        {126, "m1670", {{50, 40}, {60, 60}, {55, 20}}, "10"},
        {127, "m1671", {{50, 40}, {60, 60}, {80, 50}}, "20"},
        {125, "m1672", {{50, 40}, {60, 60}, {70, 40}}, "22,36"},
        {126, "m1670", {{50, 10}, {50, 60}, {30, 35}}, "50"},
        {127, "m1671", {{10, 60}, {60, 60}, {35, 30}}, "50"},
    };
    for (const auto &c : cases) {
        newDrawing();
        ASSERT_EQ(controller->call(10, c.entry, ""), 0);
        for (int command : {57, 58}) {
            start(command);
            const std::string first = command == 57 ? "m96" : "m264";
            EXPECT_EQ(shell.prompts.back(), first + "  [" + c.direction + "]");
            for (const C_point &p : c.points)
                click(p.x, p.y);
        }
        ASSERT_EQ(dimensions().size(), 2u) << c.entry << " " << c.points[0].x;
        for (CDIMENSION *dimension : dimensions())
            EXPECT_EQ(value(dimension), c.value) << c.entry << " " << c.points[0].x;
    }
}

// The direction of a line, also of one drawn downwards, makes vertical dimensions whose text
// reads from the right; points on a vertical measure their distance, not 0, in the direction of
// a horizontal line; the prompt names the mode.
TEST_F(DimensionCommandsTest, TheDirectionOfALineMeasuresAcrossItAndKeepsVerticalTextsUpright)
{
    const struct
    {
        C_point start, end; // the line whose direction is taken
    } lines[] = {
        {{200, 100}, {200, 0}},
        {{200, 0}, {200, 100}},
        {{200, 0}, {300, 0}},
    };
    for (const auto &l : lines) {
        newDrawing();
        database->add(new CLINE(l.start, l.end));
        start(267);
        click((l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2, rightButton);
        start(41);
        EXPECT_EQ(shell.prompts.back(), "m96  [m1673]");
        clicks({{0, 50}, {0, 0}, {-20, 25}});
        ASSERT_EQ(dimensions().size(), 1u);
        CDIMENSION *dimension = dimensions().front();
        EXPECT_EQ(value(dimension), "50") << l.start.y;
        EXPECT_NEAR(dimension->getDirection(1), pi / 2, 1e-12) << l.start.y;
    }
}

// A point typed as X and Y stands for a click at the first point of every linear dimensioning
// command, and as the further point of a chain; X completed by a click takes the click's height.
// The letter shows the answer line the line command shows.
TEST_F(DimensionCommandsTest, TypedCoordinatesGiveTheirPointsToTheDimensioningCommands)
{
    const auto typed = [this](char letter, const char *value) {
        key(letter);
        shell.answer(value);
        key(value[0]);
    };
    start(2);
    key('X');
    const std::string answerLine = shell.prompts.back();
    start(57);
    key('X');
    EXPECT_EQ(shell.prompts.back(), answerLine);
    EXPECT_EQ(answerLine.substr(0, 2), "X:");
    for (int command : {41, 57, 58}) {
        newDrawing();
        start(command);
        typed('X', "10");
        typed('Y', "5");
        click(60, 5);
        click(30, -20);
        ASSERT_EQ(dimensions().size(), 1u) << command;
        EXPECT_EQ(value(dimensions().front()), "50") << command;
        C_point p1;
        dimensions().front()->getPoint(p1, 1);
        EXPECT_EQ(p1, C_point(10, 5)) << command;
        start(0);
    }
    newDrawing();
    start(57);
    clicks({{0, 0}, {50, 0}, {25, -20}});
    typed('X', "80");
    click(200, 0);
    EXPECT_EQ(summary(), (Texts{"50 2", "30 3"}));
    EXPECT_EQ(shell.unanswered(), 0u);
}

} // namespace
