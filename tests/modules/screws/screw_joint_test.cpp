#include "modules/screws/screw_joint.h"
#include "modules/screws/screw_part.h"
#include "modules/screws/screw_steps.h"

#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<C_geometric *> membersOf(C_group *group)
{
    std::vector<C_geometric *> members;
    C_group_iterator walk(group);
    while (C_geometric *member = walk.next())
        members.push_back(member);
    return members;
}

C_box boxOf(C_geometric *element)
{
    C_box box;
    element->getBox(box);
    return box;
}

TEST(ScrewJointConfiguration, NamesAreAddedAndRemovedBySide)
{
    C_screw_joint joint;
    for (const char *name : {"schraubeDIN125", "schraubeDIN127", "schraubeDIN555"})
        EXPECT_EQ(joint.addLower(name), 0);
    joint.removeLower("xyz");
    short upper = 0, lower = 0;
    joint.getCounts(upper, lower);
    EXPECT_EQ(lower, 3);
    joint.removeLower("schraubeDIN12");
    joint.getCounts(upper, lower);
    ASSERT_EQ(lower, 1);
    C_string name;
    ASSERT_EQ(joint.getLowerName(0, name), 0);
    EXPECT_STREQ(name.c_str(), "schraubeDIN555");
    EXPECT_NE(joint.getLowerName(20, name), 0);
    EXPECT_NE(joint.getBoltName(name), 0);
    // Nineteen names a side; the twentieth is refused.
    for (int i = 0; i < screwNamesUsed; ++i)
        EXPECT_EQ(joint.addUpper("schraubeDIN125"), 0);
    EXPECT_EQ(joint.addUpper("schraubeDIN125"), -1);
    joint.getCounts(upper, lower);
    EXPECT_EQ(upper, screwNamesUsed);
}

TEST(ScrewJointConfiguration, OnlyTheExactKeywordsChooseAView)
{
    const struct
    {
        const char *asked;
        const char *view;
    } cases[] = {{"GRUNDRISS", "GRUNDRISS"}, {"MUTTERRISS", "MUTTERRISS"},
                 {"SEITENRISS", "SEITENRISS"}, {"SACKLOCH", "SACKLOCH"},
                 {"grundriss", "AUFRISS"}, {"GRUNDRISS ", "AUFRISS"}, {"", "AUFRISS"}};
    C_screw_joint joint;
    for (const auto &c : cases) {
        joint.setView(c.asked);
        EXPECT_STREQ(joint.getView().c_str(), c.view) << c.asked;
    }
}

TEST(ScrewJointConfiguration, StackBoxesStartFromTheFirstBoxAndGrow)
{
    C_screw_joint joint;
    joint.uniteUpperBox(C_box(1, 1, 2, 2));
    joint.uniteUpperBox(C_box(3, 0.5, 4, 1.5));
    C_box upper, lower;
    joint.getBoxes(upper, lower);
    EXPECT_EQ(upper, C_box(1, 0.5, 4, 2)); // not stretched to the origin by the zero box
    EXPECT_EQ(lower, C_box('0'));
    joint.addLower("a");
    joint.reset();
    joint.getBoxes(upper, lower);
    EXPECT_EQ(upper, C_box('0'));
    short upperCount = 0, lowerCount = 0;
    joint.getCounts(upperCount, lowerCount);
    EXPECT_EQ(lowerCount, 0);
}

// The installation's message catalogue in a fresh installation.
class ScrewInstallationTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "messages_qt", root / "lib" / "messages_qt");
    }
};

using ScrewPlacementSettings = ScrewInstallationTest;

TEST_F(ScrewPlacementSettings, FourPointsGiveClampLengthInsertionAndRotation)
{
    const C_screw_placement straight =
        screwPlacement(C_point(0, 20), C_point(3, 0), C_point(100, 100), C_point(100, 50));
    EXPECT_NEAR(straight.clampLength, std::hypot(3, 20), 1e-12);
    EXPECT_EQ(straight.insertion, C_point(100, 100));
    EXPECT_NEAR(straight.rotation, 0, 1e-8);
    const C_screw_placement up =
        screwPlacement(C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 150));
    EXPECT_NEAR(up.rotation, -std::numbers::pi, 1e-8);
    // The same point twice: no rotation.
    EXPECT_EQ(screwPlacement({}, {}, C_point(1, 1), C_point(1, 1)).rotation, 0.0);
}

TEST_F(ScrewPlacementSettings, ClampLengthIsMeasuredSquareToATurnedCoordinateSystemAndInMillimetres)
{
    settings().setScale(2);
    settings().setCoordRotation(0.0);
    // The second point a little off the vertical: only its square part counts.
    const C_screw_placement placement =
        screwPlacement(C_point(0, 10), C_point(0.5, 0), C_point(5, 5), C_point(5.2, 0));
    EXPECT_NEAR(placement.clampLength, 20, 1e-9);
    EXPECT_NEAR(placement.rotation, 0, 1e-8);
}

TEST(ScrewTopView, TheSizeGivesRequestedAndClampLength)
{
    const struct
    {
        double size, length, clamp;
    } cases[] = {{0, 12, 10},   {1.59, 12, 10}, {1.6, 16, 12}, {3, 30, 20},   {8, 60, 40},
                 {10, 60, 40},  {20, 100, 70},  {35.9, 100, 70}, {36, 200, 150}};
    for (const auto &c : cases) {
        double length = 0, clamp = 0;
        topViewLengths(c.size, length, clamp);
        EXPECT_EQ(length, c.length) << c.size;
        EXPECT_EQ(clamp, c.clamp) << c.size;
    }
}

// The screw library of the installation, with the joint configured by function 55 as a menu
// does it.
class ScrewLibraryTest : public ScrewInstallationTest
{
protected:
    void SetUp() override
    {
        ScrewInstallationTest::SetUp();
        fs::copy(fs::path(TOLVIX_TEST_LIB) / "screw", root / "lib" / "screw");
        C_recording_launcher::asked.clear();
        registry.registerFunction(20, makeLauncher);
        registerScrewFunctions(registry);
        controller = std::make_unique<C_function_table>(registry);
    }
    void TearDown() override
    {
        controller.reset();
        resetScrewLibrary();
        TempDrawingTest::TearDown();
    }
    int options(int code, const char *text) { return controller->call(55, code, text); }

    // An M8 joint: a washer under the head, a washer and a nut on the far side.
    void configureM8(const char *bolt, const char *view)
    {
        options(7, "");
        options(2, "1schraubeISO7089");
        options(3, bolt);
        options(1, "1schraubeISO7089");
        options(1, "1schraubeISO4032");
        options(4, view);
        screwAnswers().nominalSize = 8;
        screwAnswers().requestedLength = 40;
        screwJoint().setHoleDiameter(8.8);
    }

    // The M8 joint in a blind hole, and the four points of a side view: clamp length 20, the
    // joint inserted at (100, 100), its axis straight down.
    void configureBlindHoleM8(C_asm_data &data)
    {
        configureM8("schraubeISO4762", "AUFRISS");
        options(6, "");
        for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
            data.pushPoint(p);
    }

    // A side-view joint from the four points of a fresh step: the clamp length, the insertion
    // point (100, 100) and the bolt axis straight down.
    short placeSideView(double clampLength)
    {
        A_screw_joint step;
        C_asm_data data;
        for (C_point p : {C_point(0, clampLength), C_point(0, 0), C_point(100, 100),
                          C_point(100, 50)})
            data.pushPoint(p);
        return step.DoIt(&data, C_point(), 0);
    }

    // The joint group the last step put into the drawing.
    C_group *joint()
    {
        std::vector<C_geometric *> top = membersOf(database->getRootGroup());
        return top.empty() ? nullptr : top.back()->asGroup();
    }

    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_scripted_shell shell;
};

// Published rows of the standards, a few sizes each, read from the record of the size; the
// record holds half diameters and half widths where the drawing needs them (factor 2).
TEST_F(ScrewLibraryTest, TheLibraryHoldsTheStandardsDimensions)
{
    const struct
    {
        const char *name;
        double size;
        int variable;
        double factor;
        double expected;
    } cases[] = {
        {"schraubeISO4762", 8, 2, 2, 13},  // head diameter dk
        {"schraubeISO4762", 8, 3, 1, 8},   // head height k
        {"schraubeISO4762", 8, 4, 2, 6},   // socket width s
        {"schraubeISO4762", 1.6, 2, 2, 3},
        {"schraubeISO4762", 1.6, 4, 2, 1.5},
        {"schraubeISO4762", 14, 2, 2, 21},
        {"schraubeISO4762", 14, 4, 2, 12},
        {"schraubeISO4762", 24, 2, 2, 36},
        {"schraubeISO4762", 24, 4, 2, 19},
        {"schraubeISO4762", 24, 6, 1, 60}, // thread length b
        {"schraubeISO4762", 36, 2, 2, 54},
        {"schraubeISO4762", 36, 4, 2, 27},
        {"schraubeISO4762", 36, 9, 1, 19}, // socket depth t
        {"schraubeISO4017", 8, 9, 2, 13},  // width across flats s
        {"schraubeISO4017", 8, 3, 1, 5.3}, // head height k
        {"schraubeISO4014", 8, 9, 2, 13},
        {"schraubeISO4014", 8, 3, 1, 5.3},
        {"schraubeISO4014", 8, 6, 1, 22},  // b up to 125 long
        {"schraubeISO4014", 8, 7, 1, 28},  // b up to 200 long
        {"schraubeISO4014", 1.6, 6, 1, 9}, // the table's b, not 2d + 6
        {"schraubeISO4014", 2, 9, 2, 4},
        {"schraubeISO4014", 2, 3, 1, 1.4},
        {"schraubeISO4014", 24, 9, 2, 36},
        {"schraubeISO4014", 24, 3, 1, 15},
        {"schraubeISO4014", 30, 9, 2, 46},
        {"schraubeISO4014", 30, 3, 1, 18.7},
        {"schraubeISO4014", 36, 9, 2, 55},
        {"schraubeISO4014", 36, 3, 1, 22.5},
        {"schraubeISO4014", 36, 8, 1, 97}, // b over 200 long
        {"schraubeISO4016", 12, 9, 2, 18},
        {"schraubeISO4016", 12, 3, 1, 7.5},
        {"schraubeISO4032", 8, 5, 2, 13},  // nut: width across flats
        {"schraubeISO4032", 8, 3, 1, 6.8}, // nut height m
        {"schraubeISO4032", 1.6, 5, 2, 3.2},
        {"schraubeISO4032", 1.6, 3, 1, 1.3},
        {"schraubeISO4032", 24, 5, 2, 36},
        {"schraubeISO4032", 24, 3, 1, 21.5},
        {"schraubeISO4032", 36, 5, 2, 55},
        {"schraubeISO4032", 36, 3, 1, 31},
        {"schraubeISO4034", 8, 5, 2, 13},
        {"schraubeISO4034", 8, 3, 1, 7.9},
        {"schraubeISO4034", 12, 3, 1, 12.2},
        {"schraubeISO7089", 8, 1, 2, 8.4}, // washer: hole d1
        {"schraubeISO7089", 8, 2, 2, 16},  // outside diameter d2
        {"schraubeISO7089", 8, 3, 1, 1.6}, // thickness h
        {"schraubeISO7089", 1.6, 1, 2, 1.7},
        {"schraubeISO7089", 1.6, 2, 2, 4},
        {"schraubeISO7089", 1.6, 3, 1, 0.3},
        {"schraubeISO7089", 24, 1, 2, 25},
        {"schraubeISO7089", 24, 2, 2, 44},
        {"schraubeISO7089", 24, 3, 1, 4},
        {"schraubeISO7089", 36, 1, 2, 37},
        {"schraubeISO7089", 36, 2, 2, 66},
        {"schraubeISO7089", 36, 3, 1, 5},
        {"schraubeDIN127", 8, 1, 2, 8.2},  // spring washer: d1
        {"schraubeDIN127", 8, 2, 2, 14.8}, // d2
        {"schraubeDIN127", 8, 3, 1, 2},    // thickness s
        {"schraubeDIN127", 16, 2, 2, 27.4},
        {"schraubeDIN127", 16, 3, 1, 3.5},
        {"schraubeISO10642", 8, 2, 2, 15.24}, // countersunk: dk
        {"schraubeISO10642", 8, 3, 1, 4.96},  // head height k
        {"schraubeISO10642", 8, 4, 2, 5},     // socket width s
        {"schraubeISO10642", 12, 2, 2, 23.12},
        {"schraubeISO10642", 12, 3, 1, 7.44},
        {"schraubeISO10642", 12, 4, 2, 8},
    };
    for (const auto &c : cases) {
        C_screw_part part;
        part.setCatalogueName(c.name);
        part.setNominalSize(c.size);
        ASSERT_EQ(part.readVar(), 1) << c.name;
        double v = 0;
        part.getValue(c.variable, v);
        EXPECT_NEAR(v * c.factor, c.expected, 1e-9)
            << c.name << " M" << c.size << " V" << c.variable;
    }
}

// Each bolt comes in the lengths its standard gives for the size, from the shortest to the
// longest of the standard's length series; other numbers of a record are derived from the
// standard's by the same rule in every record.
TEST_F(ScrewLibraryTest, EachBoltComesInItsStandardsLengthsAndPitches)
{
    const struct
    {
        const char *name;
        double size, pitch, shortest, longest;
        int count;
    } cases[] = {
        {"schraubeISO4014", 1.6, 0.35, 12, 16, 2},   {"schraubeISO4014", 8, 1.25, 40, 80, 8},
        {"schraubeISO4014", 10, 1.5, 45, 100, 9},   {"schraubeISO4014", 12, 1.75, 50, 120, 10},
        {"schraubeISO4014", 16, 2, 65, 160, 11},     {"schraubeISO4014", 20, 2.5, 80, 200, 11},
        {"schraubeISO4014", 36, 4, 140, 360, 13},    {"schraubeISO4017", 8, 1.25, 16, 80, 13},
        {"schraubeISO4017", 16, 2, 30, 200, 20},     {"schraubeISO4017", 20, 2.5, 40, 200, 18},
        {"schraubeISO4017", 24, 3, 50, 200, 16},     {"schraubeISO4762", 1.6, 0.35, 2.5, 16, 9},
        {"schraubeISO4762", 6, 1, 10, 60, 12},       {"schraubeISO4762", 8, 1.25, 12, 80, 14},
        {"schraubeISO4762", 14, 2, 25, 140, 17},     {"schraubeISO4762", 36, 4, 55, 200, 15},
        {"schraubeISO4016", 8, 1.25, 40, 80, 8},     {"schraubeISO10642", 8, 1.25, 10, 80, 15},
        {"schraubeISO10642", 20, 2.5, 35, 100, 11},
    };
    const std::vector<double> series = {2,   2.5, 3,   4,   5,   6,   8,   10,  12,  16,
                                        20,  25,  30,  35,  40,  45,  50,  55,  60,  65,
                                        70,  80,  90,  100, 110, 120, 130, 140, 150, 160,
                                        180, 200, 220, 240, 260, 280, 300, 320, 340, 360};
    for (const auto &c : cases) {
        C_screw_part part;
        part.setCatalogueName(c.name);
        part.setNominalSize(c.size);
        ASSERT_EQ(part.readVar(), 1) << c.name;
        const std::string what = std::string(c.name) + " M" + std::to_string(c.size);
        EXPECT_EQ(part.getPitch(), c.pitch) << what;
        ASSERT_EQ(part.getRecordValueCount(), c.count) << what;
        const auto first = std::find(series.begin(), series.end(), c.shortest);
        ASSERT_NE(first, series.end()) << what;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(part.getRecordValue(i), first[i]) << what << " length " << i;
        EXPECT_EQ(part.getRecordValue(c.count - 1), c.longest) << what;
    }
}

// A partly threaded bolt takes the thread length b of its length range: up to 125, up to 200
// and above, each limit still in the lower range.
TEST_F(ScrewLibraryTest, AHexagonBoltsThreadLengthFollowsItsLengthRange)
{
    const struct
    {
        const char *name;
        double size, length, threadLength;
    } cases[] = {
        {"schraubeISO4014", 20, 125, 46}, {"schraubeISO4014", 20, 126, 52},
        {"schraubeISO4014", 20, 200, 52}, {"schraubeISO4014", 20, 201, 65},
        {"schraubeISO4016", 36, 125, 78}, {"schraubeISO4016", 36, 126, 84},
        {"schraubeISO4016", 36, 200, 84}, {"schraubeISO4016", 36, 201, 97},
    };
    screwJoint().setView("AUFRISS");
    for (const auto &c : cases) {
        C_screw_part part;
        part.setCatalogueName(c.name);
        part.setNominalSize(c.size);
        part.setLength(c.length);
        ASSERT_EQ(part.readVar(), 1) << c.name;
        ASSERT_EQ(part.readDoit(), 0) << c.name;
        EXPECT_EQ(part.getThreadLength(), c.threadLength) << c.name << " M" << c.size << " x "
                                                          << c.length;
    }
}

TEST_F(ScrewLibraryTest, EveryRecordFollowsTheRulesOfItsStandard)
{
    struct C_rule
    {
        const char *name;
        int half;           // d/2 of the size
        int corner, corner2; // e/2 = s/sqrt(3) and e/4 of the hexagon, 0 for none
        int flats;          // s/2, the width of the hexagon the corners belong to
        int root;           // the thread root 0.425 d, 0 for none
    };
    const C_rule rules[] = {
        {"schraubeISO4762", 1, 13, 14, 4, 5}, {"schraubeISO10642", 1, 13, 14, 4, 5},
        {"schraubeISO4014", 1, 2, 4, 9, 5},   {"schraubeISO4016", 1, 2, 4, 9, 5},
        {"schraubeISO4017", 1, 2, 4, 9, 5},   {"schraubeISO4032", 1, 2, 4, 5, 0},
        {"schraubeISO4034", 1, 2, 4, 5, 0},
    };
    for (const C_rule &rule : rules) {
        C_screw_part part;
        part.setCatalogueName(rule.name);
        ASSERT_EQ(part.readSizeList(0), 1) << rule.name;
        ASSERT_GT(part.getSizeCount(), 0) << rule.name;
        for (int i = 0; i < part.getSizeCount(); ++i) {
            const double size = part.getSize(i);
            const std::string what = std::string(rule.name) + " M" + std::to_string(size);
            part.setNominalSize(size);
            ASSERT_EQ(part.readVar(), 1) << what;
            double half = 0, corner = 0, corner2 = 0, flats = 0, root = 0;
            part.getValue(rule.half, half);
            part.getValue(rule.corner, corner);
            part.getValue(rule.corner2, corner2);
            part.getValue(rule.flats, flats);
            EXPECT_NEAR(half, size / 2, 1e-9) << what;
            EXPECT_NEAR(corner, 2 * flats / std::sqrt(3.0), 1e-4) << what;
            EXPECT_NEAR(corner2, corner / 2, 1e-4) << what;
            if (rule.root != 0) {
                part.getValue(rule.root, root);
                EXPECT_NEAR(root, 0.425 * size, 1e-4) << what;
            }
            for (int l = 1; l < part.getRecordValueCount(); ++l)
                EXPECT_LT(part.getRecordValue(l - 1), part.getRecordValue(l)) << what;
        }
    }
}

// Every part of the library draws in every view at every size it lists; its side view is as wide
// as its widest diameter (head, corners of the hexagon, washer), which every record holds as V2.
TEST_F(ScrewLibraryTest, EveryPartDrawsInEveryViewAtEverySize)
{
    for (const char *name : {"schraubeISO4762", "schraubeISO4014", "schraubeISO4017",
                             "schraubeISO4032", "schraubeISO7089", "schraubeISO10642",
                             "schraubeISO4016", "schraubeISO4034", "schraubeDIN127"})
        for (const char *view : {"AUFRISS", "SEITENRISS", "SACKLOCH", "GRUNDRISS", "MUTTERRISS"}) {
            C_screw_part part;
            part.setCatalogueName(name);
            ASSERT_EQ(part.readSizeList(0), 1);
            screwJoint().setView(view);
            for (int i = 0; i < part.getSizeCount(); ++i) {
                const double size = part.getSize(i);
                part.setNominalSize(size);
                part.setLength(60);
                ASSERT_EQ(part.readVar(), 1);
                EXPECT_EQ(part.readDoit(), 0) << name << " " << view << " M" << size;
                ASSERT_FALSE(part.drawnElements().empty()) << name << " " << view;
                if (std::string_view(view) == "AUFRISS") {
                    C_box box = boxOf(part.drawnElements().front());
                    for (C_geometric *element : part.drawnElements())
                        box = box.unite(boxOf(element));
                    double widest = 0;
                    part.getValue(2, widest);
                    EXPECT_NEAR(box.max.x - box.min.x, 2 * widest, 1e-9) << name << " M" << size;
                }
                part.discardAll();
            }
        }
}

TEST_F(ScrewLibraryTest, FunctionFiftyFiveConfiguresTheJointAndStartsItsCommand)
{
    options(1, "1schraubeDIN125");
    options(1, "1schraubeDIN127");
    options(1, "xschraubeDIN555"); // neither "1" nor "0": nothing
    options(1, "0schraubeDIN12");
    short upper = 0, lower = 0;
    screwJoint().getCounts(upper, lower);
    EXPECT_EQ(lower, 0);
    options(4, "SACKLOCH");
    EXPECT_EQ(screwJoint().getViewVariant(), 0);
    options(6, "");
    EXPECT_STREQ(screwJoint().getView().c_str(), "SACKLOCH");
    EXPECT_EQ(screwJoint().getViewVariant(), 1);
    options(5, "1");
    EXPECT_EQ(screwJoint().getCentreLineFlag(), 1);
    options(5, "x");
    EXPECT_EQ(screwJoint().getCentreLineFlag(), 1);
    EXPECT_EQ(options(9, ""), -1);
    const struct
    {
        const char *view;
        int command;
    } cases[] = {{"GRUNDRISS", 250}, {"MUTTERRISS", 250}, {"AUFRISS", 87},
                 {"SEITENRISS", 87}, {"SACKLOCH", 87}};
    for (const auto &c : cases) {
        options(4, c.view);
        options(8, "");
        ASSERT_FALSE(C_recording_launcher::asked.empty());
        EXPECT_EQ(C_recording_launcher::asked.back(),
                  (std::pair<int, std::string>(c.command, "arg")));
    }
}

TEST_F(ScrewLibraryTest, TheSizeQuestionsSetTheHoleOrEndTheJoint)
{
    configureM8("schraubeISO4762", "AUFRISS");
    A_screw_sizes sizes;
    C_asm_data data;
    shell.answer("8");
    shell.answer("40");
    EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), 0);
    EXPECT_NEAR(screwJoint().getParameters()[0], 8.8, 1e-12);
    EXPECT_EQ(screwAnswers().requestedLength, 40);
    shell.answer("0");
    shell.answer("10.5");
    shell.answer("50");
    EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), 0);
    EXPECT_EQ(screwJoint().getParameters()[0], 10.5);
    shell.answer("0");
    shell.answer("0");
    EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), -1);
}

TEST_F(ScrewLibraryTest, ASideViewJointStacksItsPartsAroundTheClampedParts)
{
    configureM8("schraubeISO4762", "AUFRISS");
    shell.cancel(); // the size shown (442)
    A_screw_joint step;
    C_asm_data data;
    for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
        data.pushPoint(p);
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    C_group *placed = joint();
    ASSERT_NE(placed, nullptr);
    const std::vector<C_geometric *> parts = membersOf(placed);
    ASSERT_EQ(parts.size(), 4u);
    // Placing order: head-side washer, nut-side washer, nut, bolt.
    EXPECT_STREQ(parts[0]->getNameText(), "Scheibe ISO 7089 - M8");
    EXPECT_STREQ(parts[2]->getNameText(), "Sechskantmutter ISO 4032 - M8");
    EXPECT_STREQ(parts[3]->getNameText(), "Zylinderschraube ISO 4762 - M8 x 40");
    EXPECT_STREQ(parts[3]->getTag("ST").c_str(), "1 1  ISO 4762 - M8 x 40");
    const C_box washer = boxOf(parts[0]), lowerWasher = boxOf(parts[1]), nut = boxOf(parts[2]),
                bolt = boxOf(parts[3]);
    EXPECT_NEAR(washer.min.y, 100, 1e-6);
    EXPECT_NEAR(washer.max.y, 101.6, 1e-6);
    EXPECT_NEAR(lowerWasher.max.y, 80, 1e-6);
    EXPECT_NEAR(lowerWasher.min.y, 78.4, 1e-6);
    EXPECT_NEAR(nut.max.y, 78.4, 1e-6);
    EXPECT_NEAR(nut.min.y, 71.6, 1e-6);
    EXPECT_NEAR(bolt.max.y, 109.6, 1e-6);
    EXPECT_NEAR(bolt.min.y, 61.6, 1e-6);
    // The bolt's lines stop at the washers: none runs inside them. (The joint is turned by the
    // difference of the angle to the quarter turns, a few nanometres here.)
    for (C_geometric *member : membersOf(parts[3]->asGroup())) {
        const C_line_geometry &g = static_cast<CLINE *>(member)->getGeometry();
        const double middle = (g.p1.y + g.p2.y) / 2;
        EXPECT_FALSE(middle > 100 && middle < 101.6) << g.p1 << " " << g.p2;
        EXPECT_FALSE(middle > 71.6 && middle < 80) << g.p1 << " " << g.p2;
    }
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(ScrewLibraryTest, TheHiddenSideViewCutsTheBoltInsideTheClampedPartsAndCentreLinesReachBeyond)
{
    configureM8("schraubeISO4762", "SEITENRISS");
    options(7, ""); // the bolt alone
    options(5, "1");
    shell.cancel(); // the size shown
    A_screw_joint step;
    C_asm_data data;
    for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
        data.pushPoint(p);
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    ASSERT_NE(joint(), nullptr);
    // The bolt is the joint; its centre line is its newest member.
    std::vector<C_geometric *> pieces = membersOf(joint());
    ASSERT_GT(pieces.size(), 2u);
    auto *centre = static_cast<CLINE *>(pieces.back());
    pieces.pop_back();
    for (C_geometric *piece : pieces) {
        const C_line_geometry &g = static_cast<CLINE *>(piece)->getGeometry();
        const C_point middle = (g.p1 + g.p2) * 0.5;
        EXPECT_FALSE(middle.y > 80 && middle.y < 100 && std::fabs(middle.x - 100) < 4.48)
            << g.p1 << " " << g.p2;
    }
    // Head 8 above the insertion point, shank 40 below it.
    EXPECT_EQ(centre->getLineType(), 2);
    const C_line_geometry &axis = centre->getGeometry();
    EXPECT_NEAR(axis.p1.x, 100, 1e-6);
    EXPECT_NEAR(std::min(axis.p1.y, axis.p2.y), 60 - 0.15 * 48, 1e-6);
    EXPECT_NEAR(std::max(axis.p1.y, axis.p2.y), 108 + 0.15 * 48, 1e-6);
}

TEST_F(ScrewLibraryTest, AJointWithoutABoltPlacesItsWashersAndNutsAtTheAskedSize)
{
    configureM8("", "AUFRISS");
    screwAnswers().requestedLength = 0; // no bolt, no length: the size and length shown
    shell.cancel();
    A_screw_joint step;
    C_asm_data data;
    for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
        data.pushPoint(p);
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    ASSERT_NE(joint(), nullptr);
    const std::vector<C_geometric *> parts = membersOf(joint());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_STREQ(parts[2]->getNameText(), "Sechskantmutter ISO 4032 - M8");
    EXPECT_NEAR(boxOf(parts[2]).min.y, 71.6, 1e-6);
}

TEST_F(ScrewLibraryTest, TheRequestedLengthWinsWhenAdmissibleElseTheFirstIsAsked)
{
    configureM8("schraubeISO4762", "AUFRISS");
    options(7, "");
    options(3, "schraubeISO4762");
    C_screw_part part;
    part.setCatalogueName("schraubeISO4762");
    screwJoint().setClampLength(20);
    ASSERT_EQ(part.drawBolt(boltRecord), 0);
    EXPECT_EQ(part.getNominalSize(), 8);
    ASSERT_EQ(part.chooseLength(), 0); // from 23.75: 25 first, 40 admissible
    EXPECT_EQ(part.getLength(), 40);
    EXPECT_DOUBLE_EQ(screwJoint().getParameters()[5], 3.75);
    screwAnswers().requestedLength = 42;
    ASSERT_EQ(part.chooseLength(), 0);
    EXPECT_EQ(part.getLength(), 25);
    screwJoint().setViewVariant(1); // a blind hole: from 20 + 1.2 x 8
    ASSERT_EQ(part.chooseLength(), 0);
    EXPECT_EQ(part.getLength(), 30);
    screwJoint().setViewVariant(0);
    screwJoint().setClampLength(200);
    EXPECT_EQ(part.chooseLength(), -1);
    ASSERT_EQ(shell.textBoxes.size(), 1u);
    EXPECT_NE(shell.textBoxes[0].text.find("ISO4762"), std::string::npos);
    EXPECT_NE(shell.textBoxes[0].text.find(": 203.75"), std::string::npos) << shell.textBoxes[0].text;
}

TEST_F(ScrewLibraryTest, ADifferentSizeMustBeAcceptedOrTheJointIsLeftOut)
{
    configureM8("schraubeISO4762", "AUFRISS");
    screwAnswers().requestedLength = 42; // not in the list: 40 is drawn... or refused
    A_screw_joint step;
    C_asm_data data;
    for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
        data.pushPoint(p);
    shell.answer("n");
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    EXPECT_EQ(joint(), nullptr);
    shell.answer("ja");
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    ASSERT_NE(joint(), nullptr);
    EXPECT_STREQ(membersOf(joint()).back()->getNameText(), "Zylinderschraube ISO 4762 - M8 x 35");
}

TEST_F(ScrewLibraryTest, AMissingPartEndsTheJointWithNothingDrawn)
{
    configureM8("schraubeISO4762", "AUFRISS");
    options(1, "1schraubeFehlt");
    A_screw_joint step;
    C_asm_data data;
    for (C_point p : {C_point(0, 20), C_point(0, 0), C_point(100, 100), C_point(100, 50)})
        data.pushPoint(p);
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), -2);
    EXPECT_EQ(joint(), nullptr);
    // The missing file is named, not shown as a part without sizes; a missing bolt already at
    // the size question.
    options(3, "schraubeOhne");
    A_screw_sizes sizes;
    shell.answer("8");
    EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), -1);
    EXPECT_TRUE(shell.textBoxes.empty());
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_NE(shell.messages[0].find(": schraubeFehlt.var"), std::string::npos)
        << shell.messages[0];
    EXPECT_NE(shell.messages[1].find(": schraubeOhne.var"), std::string::npos)
        << shell.messages[1];
}

TEST_F(ScrewLibraryTest, ATopViewShowsThePartsThatReachBeyondTheBolt)
{
    configureM8("schraubeISO4017", "GRUNDRISS");
    options(5, "1");
    A_screw_top_view step;
    C_asm_data data;
    data.pushPoint(C_point(50, -30));
    shell.answer("8");
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    EXPECT_EQ(screwAnswers().requestedLength, 60);
    EXPECT_NEAR(screwAnswers().rotation, -std::numbers::pi, 1e-8);
    ASSERT_NE(joint(), nullptr);
    const std::vector<C_geometric *> members = membersOf(joint());
    // The head-side washer (larger than the head), the bolt, and two centre lines.
    ASSERT_EQ(members.size(), 4u);
    EXPECT_STREQ(members[0]->getNameText(), "Scheibe ISO 7089 - M8");
    EXPECT_STREQ(members[1]->getNameText(), "Sechskantschraube ISO 4017 - M8 x 60");
    const C_box washer = boxOf(members[0]);
    EXPECT_NEAR(washer.min.x, 42, 1e-9);
    EXPECT_NEAR(washer.max.y, -22, 1e-9);
    EXPECT_EQ(shell.unanswered(), 0u); // the asked size and length: nothing to confirm
}

// A size the bolt does not list, or a hole that no size of the bolt fits, is refused with the
// bolt's size list; the sizes taken last stay the ones offered, and nothing is drawn.
TEST_F(ScrewLibraryTest, ASizeTheBoltDoesNotHaveIsRefusedAndTheLastOneTakenStays)
{
    const struct
    {
        std::vector<std::string> answers;
        short result;
        double nominalSize, holeDiameter;
    } cases[] = {
        {{"-8"}, -1, 8, 12.5},
        {{"1e300"}, -1, 8, 12.5},
        {{"9"}, -1, 8, 12.5},        // between M8 and M10
        {{"0", "-8"}, -1, 0, 12.5},  // 0 asks the hole instead
        {{"0", "1.5"}, -1, 0, 12.5}, // too small for M1.6
        {{"0", "1e300"}, -1, 0, 12.5},
        {{"0", "46"}, -1, 0, 12.5}, // wider than any clearance hole of M36
        {{"0", "0"}, -1, 0, 0},      // no hole: the joint ends as asked
        {{"10"}, 0, 10, 12.5},
    };
    for (const auto &c : cases) {
        configureM8("schraubeISO4017", "GRUNDRISS");
        screwAnswers().holeDiameter = 12.5;
        shell.textBoxes.clear();
        for (const std::string &answer : c.answers)
            shell.answer(answer);
        A_screw_top_view step;
        C_asm_data data;
        data.pushPoint(C_point(50, 30));
        const std::string what = c.answers.back();
        EXPECT_EQ(step.DoIt(&data, C_point(), 0), c.result) << what;
        EXPECT_EQ(screwAnswers().nominalSize, c.nominalSize) << what;
        EXPECT_EQ(screwAnswers().holeDiameter, c.holeDiameter) << what;
        EXPECT_EQ(joint() != nullptr, c.result == 0) << what;
        if (c.result == 0 || c.holeDiameter == 0) {
            EXPECT_TRUE(shell.textBoxes.empty()) << what;
            continue;
        }
        ASSERT_EQ(shell.textBoxes.size(), 1u) << what;
        const std::string &list = shell.textBoxes[0].text;
        EXPECT_NE(list.find("ISO4017"), std::string::npos) << list;
        EXPECT_NE(list.find("   8.0  10.0"), std::string::npos) << list;
    }
    EXPECT_EQ(shell.unanswered(), 0u);
    EXPECT_TRUE(shell.messages.empty());
}

// A length the bolt does not come in at the asked size is refused with the bolt's length list,
// and the length taken last stays the one offered; 0 leaves the length to the clamp length.
TEST_F(ScrewLibraryTest, ALengthTheBoltDoesNotHaveIsRefusedAndTheLastOneTakenStays)
{
    const struct
    {
        const char *size, *length;
        short result;
        double requestedLength;
    } cases[] = {
        {"8", "12", -1, 40},   // ISO 4014 M8 begins at 40
        {"8", "90", -1, 40},   // and ends at 80
        {"8", "42", -1, 40},   // between two lengths
        {"8", "-8", -1, 40},
        {"8", "1e300", -1, 40},
        {"10", "90", 0, 90},   // M10 comes in 90
        {"8", "45", 0, 45},
        {"8", "0", 0, 0},
    };
    for (const auto &c : cases) {
        configureM8("schraubeISO4014", "AUFRISS");
        shell.textBoxes.clear();
        shell.answer(c.size);
        shell.answer(c.length);
        A_screw_sizes sizes;
        C_asm_data data;
        const std::string what = std::string("M") + c.size + " x " + c.length;
        EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), c.result) << what;
        EXPECT_EQ(screwAnswers().requestedLength, c.requestedLength) << what;
        if (c.result == 0) {
            EXPECT_TRUE(shell.textBoxes.empty()) << what;
            continue;
        }
        ASSERT_EQ(shell.textBoxes.size(), 1u) << what;
        const std::string &list = shell.textBoxes[0].text;
        EXPECT_NE(list.find("ISO4014"), std::string::npos) << list;
        const char *lengths = "  40.0  45.0  50.0  55.0  60.0  65.0  70.0  80.0\n";
        EXPECT_NE(list.find(lengths), std::string::npos) << list;
    }
    EXPECT_EQ(shell.unanswered(), 0u);
    EXPECT_TRUE(shell.messages.empty());
}

// A countersunk screw sinks its head into the clamped parts: its top is flush with the insertion
// point and its length, head included, reaches below the nut.
TEST_F(ScrewLibraryTest, ACountersunkScrewSinksItsHeadIntoTheClampedParts)
{
    configureM8("schraubeISO10642", "AUFRISS");
    options(2, "0schraube");
    shell.cancel(); // the size shown
    ASSERT_EQ(placeSideView(20), 0);
    ASSERT_NE(joint(), nullptr);
    const std::vector<C_geometric *> parts = membersOf(joint());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_STREQ(parts[2]->getNameText(), "Senkschraube ISO 10642 - M8 x 40");
    const C_box bolt = boxOf(parts[2]);
    EXPECT_NEAR(bolt.max.y, 100, 1e-6);
    EXPECT_NEAR(bolt.min.y, 60, 1e-6);
    EXPECT_NEAR(bolt.max.x - bolt.min.x, 15.24, 1e-6);
    EXPECT_EQ(shell.unanswered(), 0u);
}

// A product grade C joint: a bolt ISO 4016 with a spring washer under its head and a nut
// ISO 4034, each named with its standard.
TEST_F(ScrewLibraryTest, AGradeCJointWithASpringWasherNamesItsParts)
{
    options(7, "");
    options(2, "1schraubeDIN127");
    options(3, "schraubeISO4016");
    options(1, "1schraubeISO4034");
    options(4, "AUFRISS");
    screwAnswers().nominalSize = 12;
    screwAnswers().requestedLength = 60;
    screwJoint().setHoleDiameter(13.2);
    shell.cancel(); // the size shown
    ASSERT_EQ(placeSideView(30), 0);
    ASSERT_NE(joint(), nullptr);
    const std::vector<C_geometric *> parts = membersOf(joint());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_STREQ(parts[0]->getNameText(), "Federring DIN 127 - M12");
    EXPECT_STREQ(parts[1]->getNameText(), "Sechskantmutter ISO 4034 - M12");
    EXPECT_STREQ(parts[2]->getNameText(), "Sechskantschraube ISO 4016 - M12 x 60");
    EXPECT_NEAR(boxOf(parts[0]).max.y, 102.5, 1e-6);
    EXPECT_NEAR(boxOf(parts[1]).min.y, 70 - 12.2, 1e-6);
    EXPECT_EQ(shell.unanswered(), 0u);
}

// A joint with neither bolt nor parts says so, and where the bolt is chosen, before it asks
// anything: in the side view and in the top view.
TEST_F(ScrewLibraryTest, AJointWithNothingChosenSaysWhereTheBoltIsChosen)
{
    options(7, "");
    options(3, "");
    C_asm_data data;
    data.pushPoint(C_point(50, 30));
    A_screw_sizes sizes;
    EXPECT_EQ(sizes.DoIt(&data, C_point(), 0), -1);
    options(4, "GRUNDRISS");
    A_screw_top_view top;
    EXPECT_EQ(top.DoIt(&data, C_point(), 0), -1);
    EXPECT_TRUE(shell.questions.empty());
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[0], shell.messages[1]);
    EXPECT_NE(shell.messages[0].find("Keine Schraube"), std::string::npos) << shell.messages[0];
    EXPECT_NE(shell.messages[0].find("Verschraubungen"), std::string::npos) << shell.messages[0];
    EXPECT_EQ(joint(), nullptr);
}

TEST_F(ScrewLibraryTest, ABlindHoleSkipsTheNutSideAndAsksItsDepths)
{
    A_screw_joint step;
    C_asm_data data;
    configureBlindHoleM8(data);
    // Length 40: proposed thread depth 40 - 20 - 1.6 + 8.4 = 26.8, hole 29.3.
    shell.answer("26.9");
    shell.answer("20");    // the hole shallower than the thread: message 446
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), -2);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(joint(), nullptr);
    shell.answer("26.9");
    shell.answer("30");
    shell.cancel(); // the size shown
    ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
    ASSERT_NE(joint(), nullptr);
    // The washer, the bolt and the tapped hole.
    EXPECT_EQ(membersOf(joint()).size(), 3u);
    EXPECT_NEAR(screwJoint().getParameters()[1], 30, 1e-12);
    EXPECT_NEAR(screwJoint().getParameters()[2], 26.9, 1e-12);
}

// A line as the test expects it: its two ends (either way round) and its pen, 2 thick, 1 thin.
struct C_expected_line
{
    C_point a, b;
    int pen;
};

bool sameLine(CLINE *line, const C_expected_line &expected)
{
    const C_line_geometry &g = line->getGeometry();
    // The library's numbers have four decimals.
    const auto near = [](const C_point &p, const C_point &q) { return p.distance(q) < 1e-4; };
    return line->getPen() == expected.pen && line->getLineType() == 0 &&
           ((near(g.p1, expected.a) && near(g.p2, expected.b)) ||
            (near(g.p1, expected.b) && near(g.p2, expected.a)));
}

// Every element is one of the expected lines, and every expected line is drawn once.
void expectLines(const std::vector<C_geometric *> &elements,
                 const std::vector<C_expected_line> &expected, const std::string &context)
{
    ASSERT_EQ(elements.size(), expected.size()) << context;
    for (const C_expected_line &line : expected)
        EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                                [&line](C_geometric *element) {
                                    return element->type() == CLINE::typeCode &&
                                           sameLine(static_cast<CLINE *>(element), line);
                                }),
                  1)
            << context << ": " << line.a << " " << line.b;
}

// An M8 tapped hole: core (tap drill) 6.8, its 118-degree point 3.4 / tan 59 degrees deep.
const double m8Point = 3.4 / std::tan(59 * std::numbers::pi / 180);

TEST_F(ScrewLibraryTest, TheHoleSymbolDrawsTheTappedHoleToItsTwoDepths)
{
    const struct
    {
        double thread, hole;
    } cases[] = {{12, 16}, {20, 31.5}};
    screwJoint().setView("SACKLOCH");
    for (const auto &c : cases) {
        screwJoint().setBlindHoleDepths(c.hole, c.thread, 1.02 * 8);
        C_screw_part hole;
        hole.setCatalogueName("schraubeSackloch");
        hole.setNominalSize(8);
        ASSERT_EQ(hole.readVar(), 1);
        ASSERT_EQ(hole.readDoit(), 0);
        const double tip = c.hole + m8Point;
        expectLines(hole.drawnElements(),
                    {// the thread at the nominal diameter, thin, ended by a thick line across
                     {C_point(-4, 0), C_point(-4, -c.thread), 1},
                     {C_point(4, 0), C_point(4, -c.thread), 1},
                     {C_point(-4, -c.thread), C_point(4, -c.thread), 2},
                     // the core hole at the tap drill diameter, deeper, and its point
                     {C_point(-3.4, 0), C_point(-3.4, -c.hole), 2},
                     {C_point(3.4, 0), C_point(3.4, -c.hole), 2},
                     {C_point(-3.4, -c.hole), C_point(0, -tip), 2},
                     {C_point(3.4, -c.hole), C_point(0, -tip), 2}},
                    "depths " + std::to_string(c.thread) + " " + std::to_string(c.hole));
        // The point's two sides, the lines that reach the axis, meet there at 118 degrees.
        int sides = 0;
        for (C_geometric *element : hole.drawnElements()) {
            const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
            if (std::fabs(g.p2.x) > 1e-9)
                continue;
            ++sides;
            const double half = std::atan2(std::fabs(g.p1.x - g.p2.x), std::fabs(g.p1.y - g.p2.y));
            EXPECT_NEAR(2 * half * 180 / std::numbers::pi, 118, 0.01);
        }
        EXPECT_EQ(sides, 2);
    }
}

TEST_F(ScrewLibraryTest, TheHoleSymbolHasTheTapDrillOfEveryBoltSize)
{
    C_screw_part hole;
    hole.setCatalogueName("schraubeSackloch");
    ASSERT_EQ(hole.readSizeList(0), 1);
    // The tap drills for metric coarse threads.
    const struct
    {
        double size, pitch, drill;
    } drills[] = {{1.6, 0.35, 1.25}, {3, 0.5, 2.5},   {5, 0.8, 4.2},   {8, 1.25, 6.8},
                  {10, 1.5, 8.5},    {12, 1.75, 10.2}, {20, 2.5, 17.5}, {36, 4, 32}};
    for (const auto &d : drills) {
        hole.setNominalSize(d.size);
        ASSERT_EQ(hole.readVar(), 1);
        double radius = 0, core = 0, point = 0;
        hole.getValue(1, radius);
        hole.getValue(2, core);
        hole.getValue(3, point);
        EXPECT_EQ(hole.getPitch(), d.pitch) << d.size;
        EXPECT_NEAR(2 * radius, d.size, 1e-9) << d.size;
        EXPECT_NEAR(2 * core, d.drill, 1e-9) << d.size;
        EXPECT_NEAR(point, core / std::tan(59 * std::numbers::pi / 180), 1e-4) << d.size;
    }
    // Every size a bolt of the library offers has its hole.
    for (const fs::directory_entry &file : fs::directory_iterator(root / "lib" / "screw")) {
        if (file.path().extension() != ".var")
            continue;
        C_screw_part bolt;
        bolt.setCatalogueName(file.path().stem().string().c_str());
        ASSERT_EQ(bolt.readSizeList(0), 1);
        for (int i = 0; i < bolt.getSizeCount(); ++i) {
            hole.setNominalSize(bolt.getSize(i));
            ASSERT_EQ(hole.readVar(), 1);
            double radius = 0;
            hole.getValue(1, radius);
            EXPECT_NEAR(2 * radius, bolt.getSize(i), 1e-9) << file.path();
        }
    }
}

TEST_F(ScrewLibraryTest, ABlindHoleJointWithoutItsHoleSymbolIsNotPlaced)
{
    const fs::path holeSizes = root / "lib" / "screw" / "schraubeSackloch.var";
    A_screw_joint step;
    C_asm_data data;
    configureBlindHoleM8(data);
    // A hole symbol without the bolt's size shows its size list; one without its file is named.
    {
        std::ofstream(holeSizes) << "10 12\n1.5 1.75\n10\n1.5\n5 4.25 2.5539 0\n"
                                    "12\n1.75\n6 5.1 3.0644 0\n";
    }
    shell.answer("26.9");
    shell.answer("30");
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), -2);
    ASSERT_EQ(shell.textBoxes.size(), 1u);
    EXPECT_NE(shell.textBoxes[0].text.find("Sackloch\n"), std::string::npos)
        << shell.textBoxes[0].text;
    fs::remove(holeSizes);
    shell.answer("26.9");
    shell.answer("30");
    EXPECT_EQ(step.DoIt(&data, C_point(), 0), -2);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find(": schraubeSackloch.var"), std::string::npos)
        << shell.messages[0];
    EXPECT_EQ(joint(), nullptr);
}

TEST_F(ScrewLibraryTest, ABlindHoleJointDrawsItsTappedHoleBelowTheBoltAtTheAskedDepths)
{
    // The M8 bolt of length 40 under a washer of 1.6 ends at y 61.6; the clamped parts end at
    // y 80, the hole's mouth.
    const struct
    {
        const char *thread, *hole;
        double threadEnd, holeEnd;
    } cases[] = {{"26.9", "30", 80 - 26.9, 80 - 30}, {"40", "60", 40, 20}};
    for (const auto &c : cases) {
        A_screw_joint step;
        C_asm_data data;
        configureBlindHoleM8(data);
        shell.answer(c.thread);
        shell.answer(c.hole);
        shell.cancel(); // the size shown
        ASSERT_EQ(step.DoIt(&data, C_point(), 0), 0);
        const std::vector<C_geometric *> parts = membersOf(joint());
        ASSERT_EQ(parts.size(), 3u);
        C_geometric *hole = parts[2];
        EXPECT_STREQ(hole->getNameText(), "Gewindesackloch - M8");
        EXPECT_STREQ(hole->getTag("ST").c_str(), "") << "a hole is no part to order";
        const std::vector<C_geometric *> lines = membersOf(hole->asGroup());
        const std::vector<C_expected_line> expected = {
            {C_point(96, 80), C_point(96, c.threadEnd), 1},
            {C_point(104, 80), C_point(104, c.threadEnd), 1},
            {C_point(96, c.threadEnd), C_point(104, c.threadEnd), 2},
            // the core hole only below the bolt, which covers it above
            {C_point(96.6, 61.6), C_point(96.6, c.holeEnd), 2},
            {C_point(103.4, 61.6), C_point(103.4, c.holeEnd), 2},
            {C_point(96.6, c.holeEnd), C_point(100, c.holeEnd - m8Point), 2},
            {C_point(103.4, c.holeEnd), C_point(100, c.holeEnd - m8Point), 2}};
        // The joint is turned by a few nanometres (the angle against the quarter turns).
        expectLines(lines, expected, c.thread);
    }
}

} // namespace
