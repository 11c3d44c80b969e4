#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A dimensioned plate, transformed through the commands and given back by the undo.
class TransformUndoTest : public ExactClickRunTest
{
protected:
    TransformUndoTest()
        : ExactClickRunTest({26,  27,  28,  53,  56,  89,  90,  96,  97,  98,  99,  122, 123,
                             124, 125, 142, 143, 167, 168, 190, 191, 195, 199, 211, 217, 219,
                             264, 265, 266, 268, 272, 273, 274, 275, 276, 277, 278, 279, 281,
                             283, 292, 332, 333, 334, 337, 338, 339, 340, 355, 356, 357, 358,
                             384, 385, 386, 387, 404, 405, 406, 407, 408, 410, 411, 479, 518,
                             519, 520, 521, 522, 523, 647, 652, 653, 763, 843, 844, 959, 967,
                             975, 1140, 1141, 1142, 1143, 1156, 1157, 1187, 1486, 1487, 1490})
    {
    }

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        keptRadiusForCircles = settings().getRadiusForCircles();
        settings().setRadiusForCircles(0);
    }
    void TearDown() override
    {
        settings().setRadiusForCircles(keptRadiusForCircles);
        ExactClickRunTest::TearDown();
    }

    void selectAll() { EXPECT_EQ(controller->call(113, 0, ""), 0); }
    CLINE *addLine(double x1, double y1, double x2, double y2)
    {
        auto *line = new CLINE(C_point(x1, y1), C_point(x2, y2));
        database->add(line);
        return line;
    }

    // The plate 120 x 80 with a hole of radius 10 at (40, 40): a chain from the upper left
    // corner to the hole's centre, the hole's diameter and the plate's width; an axis line
    // for the mirror stands apart.
    void buildPlate()
    {
        addLine(0, 0, 120, 0);
        addLine(120, 0, 120, 80);
        addLine(120, 80, 0, 80);
        addLine(0, 80, 0, 0);
        database->add(new CARC(C_point(40, 40), 10.0));
        addLine(215, 20, 215, 200);
        start(57);
        clicks({{0, 80}, {40, 40}}, middleButton);
        click(20, 95);
        start(40);
        clicks({{50, 40}, {60, 60}, {70, 65}});
        start(41);
        clicks({{0, 0}, {120, 0}}, middleButton);
        click(60, -15);
        start(41);
    }
    // Where two saves part: "none", or the first byte that differs.
    static std::string firstDifference(const std::string &a, const std::string &b)
    {
        const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (at == a.end() && other == b.end())
            return "none";
        return "byte " + std::to_string(at - a.begin()) + " of " + std::to_string(a.size());
    }
    std::string saved(const char *name)
    {
        const std::string path = (root / name).string();
        EXPECT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
        return withoutDates(fileText(path));
    }

private:
    int16_t keptRadiusForCircles = 0;
};

// Each step and its undo leave the save as it was before, byte for byte (dates aside): the
// lines, the circle with its stored span of 7.0 and the dimensions with the diameter's direction
// bit and the chain's line and text places come back as they were, not as the inverse step
// recomputes them. The redo gives the step's result back just as exactly.
TEST_F(TransformUndoTest, UndoGivesTheDimensionedPlateBackByteForByte)
{
    using Step = std::function<void()>;
    const struct
    {
        const char *name;
        Step step;
    } cases[] = {
        {"move hole",
         [this] {
             database->addToTmpList(elementsOf<CARC>()[0]);
             start(15);
             clicks({{40, 40}, {60, 30}, {60, 30}});
         }},
        {"rotate all",
         [this] {
             selectAll();
             start(14);
             clicks({{0, 0}, {10, 0}, {10, 5.7735026918962}});
         }},
        {"mirror all",
         [this] {
             selectAll();
             start(249);
             click(215, 100);
         }},
        {"move all",
         [this] {
             selectAll();
             start(15);
             clicks({{0, 0}, {30, 20}, {30, 20}});
         }},
        {"move the hole alone",
         [this] {
             start(64);
             clicks({{50, 40}, {40, 40}, {60, 30}, {60, 30}});
         }},
        {"turn the hole alone",
         [this] {
             start(66);
             clicks({{50, 40}, {0, 0}, {10, 0}, {10, 5.7735026918962}});
         }},
        {"mirror the hole alone",
         [this] {
             start(248);
             clicks({{50, 40}, {215, 100}});
         }},
        {"window stretch of the corner and the hole",
         [this] {
             start(34);
             clicks({{-10, 30}, {50, 110}, {0, 80}, {5, 85}});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        buildPlate();
        const std::string before = saved("before.kvd");
        c.step();
        const std::string changed = saved("changed.kvd");
        EXPECT_NE(changed, before);
        undo();
        EXPECT_EQ(firstDifference(saved("undone.kvd"), before), "none");
        redo();
        EXPECT_EQ(firstDifference(saved("redone.kvd"), changed), "none") << "the redo";
    }
}

} // namespace
