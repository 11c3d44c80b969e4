#include "modules/screws/screw_joint.h"
#include "modules/screws/screw_part.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace {

constexpr double degree = std::numbers::pi / 180.0;

// A part named "probe" whose files the test writes into the installation's screw folder. Its
// record of size 8 has the pitch 1.25, the values 30 40 50 and the variables V1 = 3, V2 = -7,
// V3 = 10.
class ScrewMacroTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        writeLib("messages_qt", "480\tzweite Liste\n");
        std::filesystem::create_directories(root / "lib" / "screw");
        writeVar("8 10\n1.25 1.5\n8\n1.25 30 40 50\n3 -7 10\n10\n1.5 45\n1 2\n");
        part.setCatalogueName("probe");
        part.setNominalSize(8);
    }
    void TearDown() override
    {
        resetScrewLibrary();
        TempDrawingTest::TearDown();
    }

    void writeVar(const std::string &text) { writeScrewFile("probe.var", text); }
    void writeDoit(const std::string &text) { writeScrewFile("probe.doit", text); }
    void writeScrewFile(const char *name, const std::string &text)
    {
        std::ofstream(root / "lib" / "screw" / name, std::ios::binary) << text;
    }
    double value(int i)
    {
        double v = 0.0;
        EXPECT_EQ(part.getValue(i, v), 0);
        return v;
    }
    const CLINE &drawnLine(size_t i) { return *static_cast<CLINE *>(part.drawnElements().at(i)); }
    const C_arc_geometry &drawnArc(size_t i)
    {
        return static_cast<CARC *>(part.drawnElements().at(i))->getGeometry();
    }

    C_scripted_shell shell;
    C_screw_part part;
};

TEST_F(ScrewMacroTest, TheRecordOfTheNominalSizeFillsPitchValuesAndVariables)
{
    ASSERT_EQ(part.readSizeList(boltRecord), 1);
    EXPECT_EQ(part.getSizeCount(), 2);
    ASSERT_EQ(part.readVar(), 1);
    EXPECT_DOUBLE_EQ(part.getPitch(), 1.25);
    ASSERT_EQ(part.getRecordValueCount(), 3);
    EXPECT_DOUBLE_EQ(part.getRecordValue(2), 50);
    EXPECT_DOUBLE_EQ(value(1), 3);
    EXPECT_DOUBLE_EQ(value(-2), 7); // a negative index mirrors
    EXPECT_DOUBLE_EQ(value(3), 10);
    double unused = 0.0;
    EXPECT_EQ(part.getValue(100, unused), -1);
    EXPECT_EQ(part.getValue(-100, unused), -1);
}

TEST_F(ScrewMacroTest, ARecordWithPitchZeroKeepsThePitchOfThePreviousOne)
{
    ASSERT_EQ(part.readVar(), 1);
    writeVar("8 10\n1.25 1.5\n8\n0 12\n4\n");
    ASSERT_EQ(part.readVar(), 1);
    EXPECT_DOUBLE_EQ(part.getPitch(), 1.25);
    EXPECT_DOUBLE_EQ(value(1), 4);
    EXPECT_DOUBLE_EQ(value(2), -7); // not filled by this record: the earlier value stays
}

TEST_F(ScrewMacroTest, SizeTablesAreBoundedAndChecked)
{
    std::string sixty;
    for (int i = 1; i <= 60; ++i)
        sixty += std::to_string(i) + " ";
    writeVar(sixty + "\n1\n");
    EXPECT_EQ(part.readSizeList(0), 1);
    EXPECT_EQ(part.getSizeCount(), 49);
    // A bolt's second line must be as long as the first: message 480, the sizes kept.
    EXPECT_EQ(part.readSizeList(boltRecord), -1);
    EXPECT_EQ(part.getSizeCount(), 49);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(ScrewMacroTest, DamagedOrMissingRecordsAnswerTheirCodes)
{
    const struct
    {
        const char *var;
        short answer;
    } cases[] = {
        {"8\n", -1},                          // the second header line missing
        {"8\n1\n8\n1.25 30\n", -2},           // the matching record cut short
        {"8 10\n1 1\n10\n1.5\n", -3},         // another record cut short
        {"8\n1\n\n", -3},                     // a key line without a number
    };
    for (const auto &c : cases) {
        writeVar(c.var);
        EXPECT_EQ(part.readVar(), c.answer) << c.var;
    }
    std::filesystem::remove(root / "lib" / "screw" / "probe.var");
    EXPECT_EQ(part.readVar(), -1);
    EXPECT_EQ(part.readSizeList(0), -1);
    EXPECT_EQ(part.getSizeCount(), 0);
}

TEST_F(ScrewMacroTest, ANameWithAFolderPartReadsNothing)
{
    writeScrewFile("../outside.var", "8\n1\n");
    for (const char *name : {"../outside", "/etc/passwd", ".hidden", ""}) {
        part.setCatalogueName(name);
        EXPECT_EQ(part.readSizeList(0), -1) << name;
        EXPECT_EQ(part.readDoit(), -1) << name;
    }
}

TEST_F(ScrewMacroTest, ComputationsSetTheirTarget)
{
    ASSERT_EQ(part.readVar(), 1);
    part.setLength(40);
    screwJoint().setClampLength(25);
    screwJoint().setBlindHoleDepths(18, 15, 8.16);
    const struct
    {
        const char *statement;
        int target;
        double expected;
    } cases[] = {
        {"4 LAENGE 1 % 2", 4, 10},        // V1 - V2
        {"4 LAENGE 1 & 2", 4, -4},        // V1 + V2
        {"3 LAENGE 2 ABS> 1", 3, 3},      // V3 = 10 above |V2| = 7: becomes V1
        {"3 LAENGE 1 <ABS 2", 3, 3},      // V3 = 3 not below |V1| = 3: stays
        {"4 LAENGE 1 +", 4, 43},          // 40 + V1
        {"4 LAENGE 1 - 2", 4, 44},        // 40 - V1 - V2
        {"4 LAENGE 1 - 0", 4, 37},        // B = 0: only V1 taken off
        {"-6 L 0 =", 6, 40},              // the target by |T|; a name shortened
        {"5 KL 0 =", 5, 25},              // KL begins KLEMMLAENGE
        {"5 KERN 0 =", 5, 18},
        {"5 GEWINDET 0 =", 5, 15},
        {"5 GEWINDE 0 =", 5, 0},          // the first name with that beginning: GEWINDECHECK
        {"5 OPERATION 0 =", 5, 0},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(part.compute(c.statement), 0) << c.statement;
        EXPECT_DOUBLE_EQ(value(c.target), c.expected) << c.statement;
    }
}

TEST_F(ScrewMacroTest, BrokenComputationsAnswerTheirCodes)
{
    const struct
    {
        const char *statement;
        short answer;
    } cases[] = {
        {"", -1}, {"5", -1}, {"5 LAENGE", -2}, {"5 LAENGE 1", -3},
        {"5 BREITE 1 =", -1},      // no such name
        {"5 LAENGE 1 ?", -1},      // no such operator
        {"5 LAENGE 1 %", -1},      // % needs B
        {"5 LAENGE 1 >< 2", -1},   // the thread rule needs B and C
        {"100 LAENGE 1 =", -1},    // target out of range
        {"5 LAENGE 100 +", -1},    // operand out of range
        {"5 LAENGE 1 % -100", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(part.compute(c.statement), c.answer) << c.statement;
}

TEST_F(ScrewMacroTest, TheThreadLengthRuleChoosesByLength)
{
    // V1 = 3, V2 = -7, V3 = 10 for the three ranges; V8 = 99 is kept when none fits. Below 0
    // the kept value is over nine tenths of the length, so the thread ends three pitches short.
    writeVar("8\n1\n8\n1.25\n3 -7 10 0 0 0 0 99\n");
    const struct
    {
        double length;
        double expected;
    } cases[] = {
        {125, 3}, {125.1, -7}, {200, -7}, {200.1, 10}, {99999, 99}, {-1, -4.75},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(part.readVar(), 1);
        part.setLength(c.length);
        ASSERT_EQ(part.compute("8 GEWINDELAENGE 1 >< 2 3"), 0);
        EXPECT_DOUBLE_EQ(value(8), c.expected) << c.length;
    }
}

TEST_F(ScrewMacroTest, AThreadOverNineTenthsOfTheBoltEndsThreePitchesShort)
{
    writeVar("8\n1\n8\n1.75\n38 20\n");
    ASSERT_EQ(part.readVar(), 1);
    part.setLength(40);
    ASSERT_EQ(part.compute("5 GEWINDELAENGE 1 >< 1 1"), 0);
    EXPECT_DOUBLE_EQ(value(5), 34.75);
    EXPECT_DOUBLE_EQ(part.getThreadLength(), 34.75);
    ASSERT_EQ(part.compute("5 GEWINDELAENGE 2 >< 2 2"), 0);
    EXPECT_DOUBLE_EQ(part.getThreadLength(), 20);
}

TEST_F(ScrewMacroTest, ALineTakesItsPointsPenAndLineTypeFromTheStatement)
{
    ASSERT_EQ(part.readVar(), 1);
    ASSERT_EQ(part.drawLine("L 1 -2 3 -2 1 0"), 0);
    const CLINE &line = drawnLine(0);
    EXPECT_DOUBLE_EQ(line.getGeometry().p1.x, 3);
    EXPECT_DOUBLE_EQ(line.getGeometry().p1.y, 7);
    EXPECT_DOUBLE_EQ(line.getGeometry().p2.x, 10);
    EXPECT_DOUBLE_EQ(line.getGeometry().p2.y, 7);
    EXPECT_EQ(line.getPen(), 1);
    EXPECT_EQ(line.getLineType(), 0);
    // Pen and type keep their low byte; at 1:2 the points are halved.
    settings().setScale(2);
    ASSERT_EQ(part.drawLine("l 1 0 3 0 258 2"), 0);
    EXPECT_DOUBLE_EQ(drawnLine(1).getGeometry().p2.x, 5);
    EXPECT_EQ(drawnLine(1).getPen(), 2);
    EXPECT_EQ(drawnLine(1).getLineType(), 2);
    // A missing word or an index out of range draws nothing.
    EXPECT_LT(part.drawLine("L 1 2 3 4 1"), 0);
    EXPECT_LT(part.drawLine("L 1 2 300 4 1 0"), 0);
    EXPECT_EQ(part.drawnElements().size(), 2u);
}

TEST_F(ScrewMacroTest, ArcsTakeTheirSpanFromTheirPoints)
{
    // On a circle of radius 10 about the origin: V1, V2 at 300 degrees, V3, V0 at 0 degrees,
    // V5, V6 at 30 degrees.
    writeVar("8\n1\n8\n1\n5 -8.660254037844386 10 0 8.660254037844386 5\n");
    ASSERT_EQ(part.readVar(), 1);
    ASSERT_EQ(part.drawArc("M 1 2 5 6 0 0 1 0"), 0);
    EXPECT_NEAR(drawnArc(0).start, 300 * degree, 1e-9);
    EXPECT_NEAR(drawnArc(0).span, 90 * degree, 1e-9);
    EXPECT_NEAR(drawnArc(0).rad, 10, 1e-9);
    ASSERT_EQ(part.drawArc3("K 1 2 3 0 5 6 1 0"), 0);
    EXPECT_NEAR(drawnArc(1).cp.distance(C_point(0, 0)), 0, 1e-9);
    EXPECT_NEAR(drawnArc(1).span, -270 * degree, 1e-9);
    // The same start and end point: a full circle.
    ASSERT_EQ(part.drawArc("M 3 0 3 0 0 0 1 0"), 0);
    EXPECT_DOUBLE_EQ(drawnArc(2).start, 0);
    EXPECT_DOUBLE_EQ(drawnArc(2).span, 7.0);
    // Three points on a line give no circle.
    EXPECT_LT(part.drawArc3("K 0 0 3 0 -3 0 1 0"), 0);
    // Points so far apart that the radius is no number draw nothing.
    writeVar("8\n1\n8\n1\n1e308 -1e308 -1e308 1e308\n");
    ASSERT_EQ(part.readVar(), 1);
    EXPECT_LT(part.drawArc("M 1 2 1 2 3 4 1 0"), 0);
    EXPECT_LT(part.drawArc3("K 1 2 3 4 1 4 1 0"), 0);
    EXPECT_EQ(part.drawnElements().size(), 3u);
}

TEST_F(ScrewMacroTest, TheMacroRunsTheSectionOfTheCurrentView)
{
    ASSERT_EQ(part.readVar(), 1);
    writeDoit("# comment before the sections\n"
              "GRUNDRISS\nL 1 0 3 0 1 0\nENDE\n"
              "AUFRISS\nDECLARE\n4 LAENGE 1 +\nEND_DECLARE\nL 0 0 4 0 1 0\n"
              "X 1 2\nENDE\n");
    part.setLength(40);
    screwJoint().setView("GRUNDRISS");
    ASSERT_EQ(part.readDoit(), 0);
    ASSERT_EQ(part.drawnElements().size(), 1u);
    EXPECT_DOUBLE_EQ(drawnLine(0).getGeometry().p2.x, 10);
    // The other section computes V4 = 43, draws its line, then fails on the unknown line; what
    // was drawn stays for the caller to delete.
    screwJoint().setView("AUFRISS");
    EXPECT_EQ(part.readDoit(), -1);
    ASSERT_EQ(part.drawnElements().size(), 2u);
    EXPECT_DOUBLE_EQ(drawnLine(1).getGeometry().p2.x, 43);
}

TEST_F(ScrewMacroTest, MacroFilesThatEndTheMacroWithFailure)
{
    ASSERT_EQ(part.readVar(), 1);
    const struct
    {
        const char *doit;
        short answer;
    } cases[] = {
        {"MUTTERRISS\nL 1 0 3 0 1 0\nENDE\n", 0},                          // no section: nothing
        {"AUFRISS\nL 1 0 3 0 1 0\n\nENDE\n", -1},                          // an empty line
        {"AUFRISS\nDECLARE\n4 LAENGE 1 +\nEND_DECLARE\nDECLARE\nEND_DECLARE\nENDE\n", -1},
        {"AUFRISS\nDECLARE\n4 LAENGE 1 +\n", -1},                          // no END_DECLARE
        {"AUFRISS\nDECLARE\n4 LAENGE 1 ?\nEND_DECLARE\nENDE\n", -1},       // a failing statement
        {"AUFRISS\nL 1 0 3 0 1 0\nGRUNDRISS\nENDE\n", -1},                 // runs into the next
        {"AUFRISS\nL 1 0 3 0 1\nL 1 0 300 0 1 0\nENDE\n", 0},              // bad statements skipped
    };
    for (const auto &c : cases) {
        writeDoit(c.doit);
        EXPECT_EQ(part.readDoit(), c.answer) << c.doit;
    }
    std::filesystem::remove(root / "lib" / "screw" / "probe.doit");
    EXPECT_EQ(part.readDoit(), -1);
}

TEST(ScrewLabels, TheCatalogueNameGivesTheLabelAndItsPartsListText)
{
    const struct
    {
        const char *name;
        const char *label;
    } cases[] = {
        {"schraubeDIN931", "Sechskantschraube DIN 931"},
        {"schraubeDIN127_A", "Federring DIN 127"},
        {"schraubeISO4762", "Zylinderschraube ISO 4762"},
        {"mutterSonder", "mutterSonder"},
    };
    C_screw_part part;
    for (const auto &c : cases) {
        part.setCatalogueName(c.name);
        EXPECT_STREQ(part.catalogueName().c_str(), c.label);
    }
    EXPECT_STREQ(C_screw_part::partsListText("Sechskantschraube DIN 931 - M12 x 60").c_str(),
                 "1 1  DIN 931 - M12 x 60");
    EXPECT_STREQ(C_screw_part::partsListText("Bolzen").c_str(), "");
    EXPECT_STREQ(C_screw_part::partsListText("").c_str(), "");
}

} // namespace
