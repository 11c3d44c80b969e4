#include "drafting/groups_clipboard/group_functions.h"
#include "inputs/pattern_fill.h"

#include "annotation/annotation_classes.h"
#include "annotation/hatch.h"
#include "annotation/pattern_hatch.h"
#include "controller/system_function_registry.h"
#include "elements/line.h"
#include "foundation/system_function.h"
#include "settings/settings.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The fills of the selected contour, over a drawing of the test's own; a pattern drawing file
// of one line lies in the temporary folder.
class PatternFillTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        registerAnnotationElements();
        database->add(new CLINE(C_point(0, 0), C_point(4, 2)));
        patternFile = (root / "pattern.kvd").string();
        ASSERT_EQ(saveDrawing(patternFile.c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
        registerGroupFunctions(registry);
        registerPatternFill(registry);
        functions = registry.build(nullptr);
    }
    void TearDown() override
    {
        resetPatternGroup();
        TempDrawingTest::TearDown();
    }

    int run(int function, int code, const char *text = "")
    {
        return functions[function].function->execute(code, text);
    }

    // A square contour from (0, 0) to (20, 20) in the drawing, selected; the elements carry the
    // display flag as asked.
    std::vector<C_geometric *> selectSquare(bool displayFlag)
    {
        return selectRectangle(20, 20, displayFlag);
    }
    // A rectangle of that size from (0, 0), likewise.
    std::vector<C_geometric *> selectRectangle(double width, double height, bool displayFlag)
    {
        const C_point p[] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
        std::vector<C_geometric *> sides;
        for (int i = 0; i < 4; ++i) {
            auto *side = new CLINE(p[i], p[(i + 1) % 4]);
            side->setDisplayFlag(displayFlag);
            database->add(side);
            database->addToTmpList(side);
            sides.push_back(side);
        }
        return sides;
    }

    std::vector<C_geometric *> rootMembers()
    {
        std::vector<C_geometric *> members;
        C_group_iterator walk(database->getRootGroup());
        while (C_geometric *member = walk.next())
            members.push_back(member);
        return members;
    }
    int countOfType(int type)
    {
        int count = 0;
        for (C_geometric *member : rootMembers())
            count += member->type() == type ? 1 : 0;
        return count;
    }

    // The hatch that hatching a selected rectangle at 45 degrees makes.
    C_hatch *hatchRectangle(double width, double height)
    {
        newDrawing();
        selectRectangle(width, height, true);
        EXPECT_EQ(run(4, 5), 0);
        for (C_geometric *member : rootMembers())
            if (member->type() == C_hatch::typeCode)
                return static_cast<C_hatch *>(member);
        ADD_FAILURE() << "no hatch";
        return nullptr;
    }

    C_system_function_registry registry;
    std::array<C_system_function_entry, systemFunctionCount> functions;
    std::string patternFile;
};

TEST_F(PatternFillTest, LoadingAPatternFillsTheSelectionAndLaterFillsReuseIt)
{
    selectSquare(true);
    ASSERT_EQ(run(88, 1, patternFile.c_str()), 0);
    ASSERT_NE(patternGroup(), nullptr);
    EXPECT_TRUE(database->getTmpList().isEmpty());
    EXPECT_EQ(countOfType(C_shatch::typeCode), 1);

    selectSquare(true);
    EXPECT_EQ(run(88, 0), 0);
    EXPECT_EQ(countOfType(C_shatch::typeCode), 2);
    // Each fill holds a pattern of its own, none of them the loaded one.
    for (C_geometric *member : rootMembers()) {
        if (member->type() != C_shatch::typeCode)
            continue;
        auto *fill = static_cast<C_shatch *>(member);
        ASSERT_NE(fill->getPattern(), nullptr);
        EXPECT_NE(fill->getPattern(), patternGroup());
        EXPECT_FALSE(fill->getPieces().empty());
    }
}

// The patterns of the installation each lay pieces over a contour.
TEST_F(PatternFillTest, TheInstallationsPatternsFillAContour)
{
    for (const char *name : {"ziegel", "karo", "raute"}) {
        newDrawing();
        selectSquare(true);
        const std::string path = std::string(TOLVIX_TEST_LIB) + "/muster/" + name + ".kvd";
        ASSERT_EQ(run(88, 1, path.c_str()), 0) << name;
        for (C_geometric *member : rootMembers()) {
            if (member->type() == C_shatch::typeCode) {
                EXPECT_GT(static_cast<C_shatch *>(member)->getPieces().size(), 4u) << name;
            }
        }
    }
}

TEST_F(PatternFillTest, AnswersWithoutSelectionOrPatternAndToUnknownCodes)
{
    struct Case
    {
        const char *what;
        bool loadFirst;
        bool select;
        int code;
        const char *text;
        int answer;
    };
    const std::string missing = (root / "missing.kvd").string();
    const std::string damaged = (root / "damaged.kvd").string();
    {
        std::ofstream(damaged) << "not a drawing\n";
    }
    const Case cases[] = {
        {"nothing loaded yet", false, true, 0, "", 709},
        {"empty selection before the pattern", false, false, 0, "", 708},
        {"empty selection after a load", true, false, 0, "", 708},
        {"missing file after a good load", true, true, 1, missing.c_str(), 709},
        {"damaged file", false, true, 1, damaged.c_str(), 709},
        {"unknown code", true, true, 2, "", 49},
    };
    for (const Case &c : cases) {
        resetPatternGroup();
        if (c.loadFirst) {
            run(88, 1, patternFile.c_str());
            ASSERT_NE(patternGroup(), nullptr) << c.what;
        }
        database->clearTmpList();
        if (c.select)
            selectSquare(true);
        const int fillsBefore = countOfType(C_shatch::typeCode);
        EXPECT_EQ(run(88, c.code, c.text), c.answer) << c.what;
        EXPECT_EQ(countOfType(C_shatch::typeCode), fillsBefore) << c.what;
        if (c.code == 1) {
            EXPECT_EQ(patternGroup(), nullptr) << c.what;
        }
    }
}

// A contour of the drawing (display flag) stays and the fill takes copies; a contour copy
// outside the drawing's display is taken by the fill itself.
TEST_F(PatternFillTest, FillsCopyTheDrawingsContourAndTakeAContourCopyItself)
{
    struct Case
    {
        int function;
        int code;
        int type;
    };
    const Case fills[] = {{88, 1, C_shatch::typeCode}, {4, 4, C_hatch::typeCode},
                          {4, 18, C_hatch::typeCode}};
    for (const Case &fill : fills)
        for (bool displayFlag : {true, false}) {
            newDrawing();
            const std::vector<C_geometric *> sides = selectSquare(displayFlag);
            ASSERT_EQ(run(fill.function, fill.code, patternFile.c_str()), 0);
            EXPECT_EQ(countOfType(fill.type), 1) << fill.code;
            EXPECT_EQ(countOfType(CLINE::typeCode), displayFlag ? 4 : 0)
                << fill.code << " " << displayFlag;
            EXPECT_TRUE(database->getTmpList().isEmpty());
        }
}

// A filled area takes the fill colour of the settings and goes to the end of its group's ring,
// where the walk begins: it is drawn first, beneath the older members.
TEST_F(PatternFillTest, ColourAreaTakesTheFillColourAndIsDrawnBeneath)
{
    const int savedColour = settings().getFillColor();
    settings().setFillColor(7);
    selectSquare(true);
    database->add(new CLINE(C_point(50, 50), C_point(60, 60)));
    EXPECT_EQ(run(4, 18), 0);
    settings().setFillColor(savedColour);
    const std::vector<C_geometric *> members = rootMembers();
    ASSERT_FALSE(members.empty());
    ASSERT_EQ(members.front()->type(), C_hatch::typeCode);
    auto *area = static_cast<C_hatch *>(members.front());
    EXPECT_TRUE(area->isColourArea());
    ASSERT_EQ(area->getFamilies().size(), 1u);
    EXPECT_EQ(area->getFamilies()[0].fillColour, 7);
}

// Until the user gives a spacing, a line hatch lays some five lines or more across the shorter
// side of its contour in a usual spacing; a large area keeps the setting's spacing.
TEST_F(PatternFillTest, ALineHatchSuitsItsSpacingToTheContourUntilTheUserGivesOne)
{
    ASSERT_EQ(settings().getHatchParams().distance, 10);
    struct Case
    {
        double width, height;
        double distance;
    };
    for (const Case c : {Case{10, 20, 2}, Case{2, 40, 0.5}, Case{30, 14, 2.5}, Case{200, 100, 10}}) {
        C_hatch *hatch = hatchRectangle(c.width, c.height);
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->getFamilies()[0].distance, c.distance) << c.width << " x " << c.height;
    }
    // The 10 x 20 section is crossed by some ten lines at 45 degrees, not one or two.
    C_hatch *section = hatchRectangle(10, 20);
    ASSERT_NE(section, nullptr);
    section->generateLines();
    EXPECT_GE(section->getLines()[0].size(), 9u);
    EXPECT_LE(section->getLines()[0].size(), 12u);
}

TEST_F(PatternFillTest, TheSpacingTheUserGaveHoldsForSmallAndLargeContours)
{
    settings().setHatchDistance(3);
    for (const double size : {10.0, 200.0}) {
        C_hatch *hatch = hatchRectangle(size, 2 * size);
        ASSERT_NE(hatch, nullptr);
        EXPECT_EQ(hatch->getFamilies()[0].distance, 3) << size;
    }
}

} // namespace
