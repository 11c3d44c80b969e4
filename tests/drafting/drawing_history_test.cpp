#include "support/command_run.h"
#include "controller/drawing_functions.h"
#include "controller/drawing_history.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A plate with a hole and its dimensions, edited by the commands and walked back and forth
// through the drawing history by undo (function 71) and redo (function 138).
class DrawingHistoryTest : public ExactClickRunTest
{
protected:
    DrawingHistoryTest()
        : ExactClickRunTest({2,    3,    5,    6,    9,    21,   22,   23,   26,   27,   28,
                             45,   53,   56,   89,   90,   96,   97,   98,   99,   122,  123,
                             124,  125,  142,  143,  167,  168,  187,  190,  191,  195,  199,
                             211,  217,  219,  245,  264,  265,  266,  268,  272,  273,  274,
                             275,  276,  277,  278,  279,  281,  283,  292,  332,  333,  334,
                             337,  338,  339,  340,  355,  356,  357,  358,  384,  385,  386,
                             387,  404,  405,  406,  407,  408,  410,  411,  479,  518,  519,
                             520,  521,  522,  523,  647,  652,  653,  763,  807,  843,  844,
                             908,  959,  967,  975,  1140, 1141, 1142, 1143, 1156, 1157, 1187,
                             1486, 1487, 1490, 1644, 1645})
    {
    }

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        keptRadiusForCircles = settings().getRadiusForCircles();
        settings().setRadiusForCircles(0);
        keptTextInputMode = settings().getTextInputMode();
        settings().setTextInputMode(1);
        drawingHistory().clear();
    }
    void TearDown() override
    {
        drawingHistory().clear();
        drawingHistory().setBudget(keptBudget);
        settings().setTextInputMode(keptTextInputMode);
        settings().setRadiusForCircles(keptRadiusForCircles);
        ExactClickRunTest::TearDown();
    }

    void selectAll() { EXPECT_EQ(controller->call(113, 0, ""), 0); }

    // A dimension between two points of the drawing's elements, which it is related to.
    void dimensionBetween(const C_point &from, const C_point &to)
    {
        start(41);
        clicks({from, to}, middleButton);
        click(60, -15);
        key(keyEscape);
    }

    // The plate 120 x 80 with a hole of radius 10 at (40, 40) and its diameter, and an axis
    // line for the mirror apart from it. The history begins with it.
    void buildPlate()
    {
        for (const auto &[from, to] : std::vector<std::pair<C_point, C_point>>{
                 {{0, 0}, {120, 0}}, {{120, 0}, {120, 80}}, {{120, 80}, {0, 80}},
                 {{0, 80}, {0, 0}}, {{215, 20}, {215, 200}}})
            database->add(new CLINE(from, to));
        database->add(new CARC(C_point(40, 40), 10.0));
        start(40);
        clicks({{50, 40}, {60, 60}, {70, 65}});
        key(keyEscape);
        drawingHistory().clear();
    }

    // The drawing as a save writes it, dates aside.
    std::string saved()
    {
        const std::string path = (root / "saved.kvd").string();
        EXPECT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
        return withoutDates(fileText(path));
    }

    struct C_step
    {
        const char *name;
        std::function<void()> run;
    };
    // One command of each kind, each on what the ones before left.
    std::vector<C_step> steps()
    {
        return {
            {"line", [this] { start(2); clicks({{200, -50}, {250, -50}}); key(keyEscape); }},
            {"circle", [this] { start(5); clicks({{300, 0}, {310, 0}}); key(keyEscape); }},
            {"dimension between two points",
             [this] {
                 start(41);
                 clicks({{0, 0}, {120, 0}}, middleButton);
                 click(60, -15);
                 key(keyEscape);
             }},
            {"fillet", [this] { shell.answer("5"); start(22); click(117, 2); }},
            {"move",
             [this] {
                 database->addToTmpList(elementsOf<CARC>()[0]);
                 start(15);
                 clicks({{40, 40}, {60, 30}, {60, 30}});
                 key(keyEscape);
             }},
            {"mirror with the dimensions following",
             [this] { start(248); clicks({{60, 40}, {215, 100}}); }},
            {"stretch", [this] { start(34); clicks({{-10, 30}, {50, 110}, {0, 80}, {5, 85}}); }},
            {"text", [this] { start(63); shell.answer("Platte"); click(60, 100); }},
            // The layer module's function changes the layer in place; the controller records
            // the drawing after it as after any function.
            {"layer change",
             [this] {
                 selectAll();
                 database->setLayerOfTmpList(7);
                 controller->call(21, 0, "");
             }},
            {"delete with dimensions", [this] { start(45); click(0, 20); }},
        };
    }

    // What a step cost the history: the bytes it added, and the bytes its record wrote.
    struct C_cost
    {
        size_t added;
        size_t written;
    };

    // Runs each step, then walks back through all of them, giving every earlier drawing back
    // byte for byte as its save wrote it, and forward again through every later one. Past either
    // end the prompt row says there is nothing to do. Answers what each step cost.
    std::vector<C_cost> walkBackAndForth(const std::vector<C_step> &run)
    {
        std::vector<C_cost> costs;
        std::vector<std::string> states{saved()};
        for (const C_step &step : run) {
            SCOPED_TRACE(step.name);
            const size_t bytes = drawingHistory().getBytes();
            const size_t written = drawingHistory().getWrittenBytes();
            step.run();
            costs.push_back({drawingHistory().getBytes() - bytes,
                             drawingHistory().getWrittenBytes() - written});
            states.push_back(saved());
            EXPECT_NE(states.back(), states[states.size() - 2]) << "the step changed nothing";
        }
        for (size_t i = run.size(); i > 0; --i) {
            SCOPED_TRACE(run[i - 1].name);
            undo();
            EXPECT_EQ(saved(), states[i - 1]) << "the undo";
        }
        shell.messages.clear();
        undo();
        EXPECT_EQ(shell.messages, Texts{"m1644"});
        EXPECT_EQ(saved(), states[0]);
        for (size_t i = 0; i < run.size(); ++i) {
            SCOPED_TRACE(run[i].name);
            redo();
            EXPECT_EQ(saved(), states[i + 1]) << "the redo";
        }
        shell.messages.clear();
        redo();
        EXPECT_EQ(shell.messages, Texts{"m1645"});
        EXPECT_EQ(saved(), states.back());
        return costs;
    }

    // A group of a thousand lines, far right of the plate.
    C_group *addGroupOfLines(int index)
    {
        auto *group = new C_group;
        group->link(database->getRootGroup());
        database->group_hot(group);
        for (int i = 0; i < 1000; ++i) {
            const C_point from(1000.0 + index * 7.0 + i * 0.003, 0.37 * i);
            database->add(new CLINE(from, from + C_point(2.0 + 0.001 * i, 3.0)));
        }
        database->resetHotGroup();
        return group;
    }

    // The first member of the group.
    static C_geometric *firstMember(C_group *group)
    {
        C_group_iterator members(group);
        return members.next();
    }

    int16_t keptRadiusForCircles = 0;
    int keptTextInputMode = 0;
    size_t keptBudget = drawingHistory().getBudget();
};

// Each command is one step, dimensions and their follow-ups included, and one undo takes it
// back.
TEST_F(DrawingHistoryTest, UndoAndRedoWalkEveryCommandBackAndForthByteForByte)
{
    buildPlate();
    walkBackAndForth(steps());
}

// Amid a drawing of 100 000 lines, an element taken out, one put in, one put on another layer or
// one lengthened keeps no more than the blocks of bytes around it, not the part of the drawing
// after it, and its record writes no more than the group of a thousand lines it lies in; all of
// them and a move of the 100 000 lines walk back and forth byte for byte, and only the move is
// read whole.
TEST_F(DrawingHistoryTest, EditsAmidALargeDrawingKeepOnlyWhatTheyChanged)
{
    buildPlate();
    std::vector<C_group *> groups;
    for (int g = 0; g < 100; ++g)
        groups.push_back(addGroupOfLines(g));
    controller->call(21, 0, "");
    ASSERT_EQ(drawingHistory().stateCount(), 1u);
    ASSERT_GT(drawingHistory().getStateSize(), 40 * C_block_bytes::maximumBlock);
    C_group *amid = groups[50];
    const std::vector<C_step> run{
        {"delete amid",
         [&] {
             database->erase(firstMember(amid));
             controller->call(21, 0, "");
         }},
        {"insertion amid",
         [&] {
             database->group_hot(amid);
             database->add(new CLINE(C_point(1300, -10), C_point(1310, -20)));
             database->resetHotGroup();
             controller->call(21, 0, "");
         }},
        {"layer change amid",
         [&] {
             database->addToTmpList(firstMember(groups[30]));
             database->setLayerOfTmpList(7);
             controller->call(21, 0, "");
             database->clearTmpList();
         }},
        {"length change of a line of the plate",
         [this] {
             shell.answer("10");
             start(90);
             click(60, 80);
         }},
        {"move of the 100 000 lines",
         [&] {
             for (C_group *group : groups)
                 database->addToTmpList(group);
             start(15);
             clicks({{40, 40}, {60, 30}, {60, 30}});
             key(keyEscape);
             database->clearTmpList();
         }},
    };
    const size_t wholeReads = drawingHistory().getWholeReads();
    const std::vector<C_cost> costs = walkBackAndForth(run);
    // Only the move, which wrote the drawing whole, is read whole, by its undo and its redo.
    EXPECT_EQ(drawingHistory().getWholeReads() - wholeReads, 2u);
    ASSERT_EQ(costs.size(), run.size());
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        EXPECT_LE(costs[i].added, 4 * C_block_bytes::maximumBlock) << run[i].name;
        EXPECT_LE(costs[i].written, 2 * C_block_bytes::maximumBlock) << run[i].name;
    }
}

// Amid a large drawing, edits of elements related to others walk back and forth byte for byte:
// dimensions put on the plate, a move and a stretch they follow, a delete that takes dimensions
// with it. An undo or redo whose elements are related to elements it leaves alone reads the
// drawing whole; the others read only what their edit wrote.
TEST_F(DrawingHistoryTest, EditsOfRelatedElementsAmidALargeDrawingWalkBackAndForth)
{
    buildPlate();
    for (int g = 0; g < 30; ++g)
        addGroupOfLines(g);
    controller->call(21, 0, "");
    const size_t wholeReads = drawingHistory().getWholeReads();
    const std::vector<C_step> run{
        {"dimension between two corners", [this] { dimensionBetween({0, 0}, {120, 80}); }},
        {"dimension between the other two corners",
         [this] { dimensionBetween({120, 0}, {0, 80}); }},
        // The side, its dimension and the bottom, which the dimension measures from, are
        // written anew; the bottom is related to the other dimension too, which stays.
        {"move of a side one dimension ends on",
         [this] {
             database->addToTmpList(elementsOf<CLINE>()[1]);
             start(15);
             clicks({{120, 40}, {130, 40}, {130, 40}});
             key(keyEscape);
         }},
        {"stretch", [this] { start(34); clicks({{-10, 30}, {50, 110}, {0, 80}, {5, 85}}); }},
        {"delete with dimensions", [this] { start(45); click(0, 20); }},
    };
    walkBackAndForth(run);
    const size_t whole = drawingHistory().getWholeReads() - wholeReads;
    EXPECT_GE(whole, 2u) << "the move's undo and redo";
    EXPECT_LT(whole, 2 * run.size());
}

// A fillet ties its arc to the two curves it rounds; an undo or redo that takes out the curves
// with their fillet destroys each of them once. The fillet between a quarter arc and a large
// circle, then a move and a mirror of the filleted curves about an axis, walk back and forth.
TEST_F(DrawingHistoryTest, AFilletAndEditsOfItsCurvesWalkBackAndForth)
{
    database->add(new CARC(C_arc_geometry(C_point(130, 40), 10, 0, std::numbers::pi / 2)));
    database->add(new CARC(C_point(109.4, 4.4), 46.67));
    database->add(new CLINE(C_point(200, -100), C_point(200, 100)));
    // Lines apart, so that the edits change few of the drawing's members and the history steps
    // by their records.
    for (int i = 0; i < 20; ++i)
        database->add(new CLINE(C_point(300, i), C_point(310, i)));
    drawingHistory().clear();
    walkBackAndForth({
        {"fillet at the arc's end", [this] { shell.answer("5"); start(22); click(130, 50); }},
        {"move of the filleted arc",
         [this] {
             database->addToTmpList(elementsOf<CARC>()[0]);
             start(15);
             clicks({{130, 40}, {135, 45}, {135, 45}});
             key(keyEscape);
             database->clearTmpList();
         }},
        {"mirror of everything",
         [this] {
             selectAll();
             start(249);
             click(200, 0);
             database->clearTmpList();
         }},
    });
}

// The plate's diameter measures its hole and stays tied to it through a save and reopen, and
// through an undo and a redo: a stretch over the hole takes the diameter along every time.
TEST_F(DrawingHistoryTest, ADiameterKeepsItsHoleThroughReopenUndoAndRedo)
{
    buildPlate();
    const auto diameterFollowsTheHole = [this](const char *after) {
        SCOPED_TRACE(after);
        CARC *hole = elementsOf<CARC>().at(0);
        const C_dim_record &diameter = elementsOf<CDIMENSION>().at(0)->getRecord();
        EXPECT_EQ(diameter.e1, hole);
        EXPECT_EQ(diameter.e2, hole);
        start(34);
        clicks({{25, 25}, {55, 55}, {300, 300}, {310, 305}});
        EXPECT_EQ(hole->getGeometry().cp, C_point(50, 45));
        EXPECT_EQ((diameter.p1 + diameter.p2) * 0.5, C_point(50, 45));
        undo();
    };
    diameterFollowsTheHole("drawn");

    const std::string path = (root / "plate.kvd").string();
    ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    newDrawing();
    ASSERT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    drawingHistory().clear();
    diameterFollowsTheHole("reopened");

    steps()[0].run();
    undo();
    diameterFollowsTheHole("undone");
    redo();
    diameterFollowsTheHole("redone");
}

// An input that changes no element does not write the drawing out to compare it: a redraw, the
// zooms, a selection, a command begun and left. Each command of the table keeps one state.
TEST_F(DrawingHistoryTest, OnlyTheInputsThatChangeTheDrawingWriteItOut)
{
    buildPlate();
    controller->call(21, 0, "");
    ASSERT_EQ(drawingHistory().stateCount(), 1u);
    const size_t writes = drawingHistory().getWrites();
    const std::vector<std::pair<const char *, std::function<void()>>> unchanging{
        {"redraw", [this] { controller->call(21, 0, ""); }},
        {"zoom to the drawing", [this] { controller->call(109, 0, ""); }},
        {"zoom to actual size", [this] { controller->call(116, 0, ""); }},
        {"select all", [this] { selectAll(); }},
        {"a line begun and left", [this] { start(2); click(500, 500); key(keyEscape); }},
        {"a delete that hits nothing", [this] { start(45); click(900, 900); key(keyEscape); }},
    };
    for (const auto &[name, input] : unchanging) {
        SCOPED_TRACE(name);
        input();
        EXPECT_EQ(drawingHistory().getWrites(), writes);
        EXPECT_EQ(drawingHistory().stateCount(), 1u);
    }
    database->clearTmpList();
    size_t count = 1;
    for (const C_step &step : steps()) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(drawingHistory().stateCount(), ++count);
    }
}

// An edit made straight into an element notes no change, so the input after it records nothing;
// before the program quits it still finds the drawing changed and asks.
TEST_F(DrawingHistoryTest, QuittingFindsAnEditThatNotedNoChange)
{
    buildPlate();
    saved();
    controller->call(21, 0, "");
    ASSERT_FALSE(database->isModified());
    static_cast<C_line_geometry *>(elementsOf<CLINE>()[0]->getDataPoi())->p1 = C_point(-5, 0);
    controller->call(21, 0, "");
    shell.cancel();
    controller->call(quitFunction, 0, "");
    EXPECT_EQ(shell.questions, Texts{"m45"});
    EXPECT_TRUE(database->isModified());
}

// A state shares with the one before it the blocks the edit left alone: moving the hole of a
// plate drawn before thousands of lines keeps a block or two more, not another drawing, and the
// undo still gives the drawing back byte for byte.
TEST_F(DrawingHistoryTest, AnEditKeepsOnlyTheBlocksItChanged)
{
    buildPlate();
    for (int i = 0; i < 8000; ++i)
        database->add(new CLINE(C_point(i, 300), C_point(i, 350)));
    const std::string before = saved();
    steps()[4].run();
    ASSERT_EQ(steps()[4].name, std::string("move"));
    ASSERT_EQ(drawingHistory().stateCount(), 2u);
    const size_t drawingBytes = drawingHistory().getStateSize();
    ASSERT_GT(drawingBytes, 5 * C_block_bytes::maximumBlock);
    EXPECT_LE(drawingHistory().getBytes(), drawingBytes + 2 * C_block_bytes::maximumBlock);
    const std::string moved = saved();
    EXPECT_NE(moved, before);
    undo();
    EXPECT_EQ(saved(), before);
    redo();
    EXPECT_EQ(saved(), moved);
}

TEST_F(DrawingHistoryTest, ACommandAfterAnUndoDropsTheRedo)
{
    buildPlate();
    const std::vector<C_step> run = steps();
    run[0].run();
    run[1].run();
    undo();
    const std::string afterUndo = saved();
    run[2].run();
    const std::string changed = saved();
    EXPECT_NE(changed, afterUndo);
    shell.messages.clear();
    redo();
    EXPECT_EQ(shell.messages, Texts{"m1645"});
    EXPECT_EQ(saved(), changed);
    undo();
    EXPECT_EQ(saved(), afterUndo);
}

// The drawing is unchanged exactly in the state the file holds, whichever way the history was
// walked to it; an edit in place (a move) marks the drawing changed too.
TEST_F(DrawingHistoryTest, ASaveMarksTheStateTheFileHolds)
{
    buildPlate();
    const std::vector<C_step> run = steps();
    run[0].run();
    saved();
    // The save's own function call ends the input, as every call does.
    controller->call(21, 0, "");
    EXPECT_FALSE(database->isModified());
    run[4].run();
    EXPECT_TRUE(database->isModified()) << "a move changes the drawing in place";
    undo();
    EXPECT_FALSE(database->isModified());
    undo();
    EXPECT_TRUE(database->isModified());
    redo();
    EXPECT_FALSE(database->isModified());
    redo();
    EXPECT_TRUE(database->isModified());
}

// The history takes up to an eighth of the physical memory. Beyond its budget the oldest states
// go; the undo stops where the history now begins.
TEST_F(DrawingHistoryTest, TheBudgetDropsTheOldestStates)
{
    EXPECT_EQ(keptBudget, static_cast<size_t>(sysconf(_SC_PHYS_PAGES)) / 8 *
                              static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    buildPlate();
    const std::vector<C_step> run = steps();
    std::vector<std::string> states;
    for (size_t i = 0; i < 5; ++i) {
        run[i].run();
        states.push_back(saved());
    }
    ASSERT_EQ(drawingHistory().stateCount(), 6u);
    drawingHistory().setBudget(drawingHistory().getBytes() / 2);
    const size_t kept = drawingHistory().stateCount();
    ASSERT_GE(kept, 2u);
    EXPECT_LT(kept, 6u);
    EXPECT_LE(drawingHistory().getBytes(), drawingHistory().getBudget());
    for (size_t i = 1; i < kept; ++i)
        undo();
    EXPECT_EQ(saved(), states[states.size() - kept]);
    shell.messages.clear();
    undo();
    EXPECT_EQ(shell.messages, Texts{"m1644"});
}

} // namespace
