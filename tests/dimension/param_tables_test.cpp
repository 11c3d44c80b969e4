#include "dimension/param_tables.h"

#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works in a drawing folder of its own inside a fresh installation.
class ParamTablesTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "683\tName des Regelsatzes\n685\tVariablentabelle fehlt\n"
                                "805\tRegelsatz gibt es schon\n");
        initUserFolder();
        folder = root / "drawings";
        fs::create_directories(folder);
    }

    void writeFile(const fs::path &path, const std::string &bytes) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string readFile(const fs::path &path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The entries as "name|description|value" lines.
    template <typename Table>
    std::string listed(const Table &table) const
    {
        std::string lines;
        for (const auto &entry : table.getEntries()) {
            char value[64];
            std::snprintf(value, sizeof value, "%g", entry->getValue());
            lines += std::string(entry->getName().c_str()) + "|" +
                     entry->getDescription().c_str() + "|" + value + "\n";
        }
        return lines;
    }

    fs::path folder;
    C_scripted_shell shell;
};

TEST_F(ParamTablesTest, SavedTablesReadBackWithTheirDescriptionsValuesAndFormulas)
{
    C_var_table table("teile", folder.c_str());
    table.append("P1", "Abstand zur Kante", 12.5);
    table.append("P2", "", -3);
    ASSERT_TRUE(table.save());
    EXPECT_EQ(readFile(folder / "teile.vt"),
              "P1 Abstand zur Kante 12.500000\nP2  -3.000000\n");
    EXPECT_EQ(listed(C_var_table("teile", folder.c_str())), "P1|Abstand zur Kante|12.5\nP2||-3\n");

    C_rule_set rules("platte", folder.c_str());
    rules.append("B", "Breite", 40);
    rules.append("H", "Hoehe", 0).setFormula("B / 2 + 1");
    rules.recalculate();
    ASSERT_TRUE(rules.save());
    EXPECT_EQ(readFile(folder / "platte.rw"), "B Breite 40.000000\nH Hoehe B/2+1\n");
    C_rule_set reopened("platte", folder.c_str());
    EXPECT_EQ(listed(reopened), "B|Breite|40\nH|Hoehe|21\n");
    EXPECT_EQ(reopened.getEntries()[1]->getFormula(), "B/2+1");

    C_var_table empty("leer", folder.c_str());
    ASSERT_TRUE(empty.save());
    EXPECT_EQ(readFile(folder / "leer.vt"), "");
}

TEST_F(ParamTablesTest, DamagedLinesNeverGiveAnEntryOutsideTheLineOrAnEndlessValue)
{
    const std::string longLine = "L lang " + std::string(3000, 'x') + " 7\n";
    writeFile(folder / "kaputt.vt", "A eins 12abc\r"
                                    "K lone_cr 1\n"
                                    "\n"
                                    "einzeln\n"
                                    "nur ein\n"
                                    "B\tzwei\t\t5\r\n"
                                    "C drei nan\n"
                                    "D vier 1e999\n"
                                    "E fuenf -inf\n"
                                    "F sechs\n" +
                                        longLine + "G sieben 2.5");
    const C_var_table table("kaputt", folder.c_str());
    // The long line is cut after 2047 characters, so its value is a run of x's.
    EXPECT_EQ(listed(table), "A|eins|12\nK|lone_cr|1\nB|zwei\t|5\nC|drei|0\nD|vier|0\n"
                             "E|fuenf|0\nL|lang|0\nG|sieben|2.5\n");
}

TEST_F(ParamTablesTest, RuleFormulasReadOtherEntriesInAnyOrderAndHostileOnesEndInZeroAndAMessage)
{
    writeFile(folder / "regeln.rw", "V volumen A*T\n"
                                    "A flaeche L*L\n"
                                    "L laenge 3\n"
                                    "T tiefe 2\n"
                                    "Q quotient L/(T-2)\n"
                                    "X eins Y+1\n"
                                    "Y zwei X*2\n"
                                    "Z selbst Z\n"
                                    "N nach_zyklus X+10\n"
                                    "G gross 1e300*1e300\n"
                                    "W kein_wert abc\n");
    const C_rule_set rules("regeln", folder.c_str());
    EXPECT_EQ(listed(rules), "V|volumen|18\nA|flaeche|9\nL|laenge|3\nT|tiefe|2\nQ|quotient|0\n"
                             "X|eins|0\nY|zwei|0\nZ|selbst|0\nN|nach_zyklus|10\nG|gross|0\n"
                             "W|kein_wert|0\n");
    ASSERT_EQ(shell.messages.size(), 1u);
    const std::string &shown = shell.messages[0];
    for (const char *named : {"Q:", "X: Zirkelbezug", "Y: Zirkelbezug", "Z: Zirkelbezug", "G:",
                              "W:"})
        EXPECT_NE(shown.find(named), std::string::npos) << named << " in " << shown;
    for (const char *clean : {"V:", "A:", "N:"})
        EXPECT_EQ(shown.find(clean), std::string::npos) << clean;
}

TEST_F(ParamTablesTest, ALongChainOfRulesIsComputedWithoutDeepRecursion)
{
    // Each entry reads the next one, written first: twenty thousand steps to the end.
    std::string lines;
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        lines += "R" + std::to_string(i) + " k R" + std::to_string(i + 1) + "+1\n";
    lines += "R" + std::to_string(count) + " ende 0.5\n";
    writeFile(folder / "kette.rw", lines);
    const auto start = std::chrono::steady_clock::now();
    const C_rule_set rules("kette", folder.c_str());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    ASSERT_EQ(rules.getEntries().size(), size_t(count + 1));
    EXPECT_DOUBLE_EQ(rules.getEntries()[0]->getValue(), count + 0.5);
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ParamTablesTest, TheRegistryFindsLoadsRemovesAndReplacesByItsOwnOrder)
{
    writeFile(folder / "vt1.vt", "P1 a 1\n");
    C_param_registry registry;
    registry.setFolder(folder.c_str());
    C_var_table *loaded = registry.findOrLoadVarTable("vt1");
    EXPECT_EQ(loaded->findEntry("P1")->getValue(), 1.0);
    EXPECT_EQ(registry.findOrLoadVarTable("vt1"), loaded);

    C_rule_set *first = registry.loadRuleSet("R");
    C_rule_set *second = registry.loadRuleSet("R");
    EXPECT_EQ(registry.findRuleSet("R"), first);
    registry.removeRuleSet("R");
    ASSERT_EQ(registry.getRuleSets().size(), 1u);
    EXPECT_EQ(registry.getRuleSets()[0].get(), first);
    (void)second;

    auto replacement = std::make_unique<C_rule_set>("R", folder.c_str());
    replacement->append("neu", "x", 2);
    registry.replaceRuleSet(std::move(replacement));
    ASSERT_EQ(registry.getRuleSets().size(), 1u);
    EXPECT_NE(registry.findRuleSet("R")->findEntry("neu"), nullptr);

    registry.removeVarTable("fehlt");
    registry.removeVarTable("vt1");
    EXPECT_TRUE(registry.getVarTables().empty());
}

TEST_F(ParamTablesTest, NewAndCopiedRuleSetsTakeOnlyNamesNoSetAndNoFileHas)
{
    C_param_registry registry;
    registry.setFolder(folder.c_str());
    writeFile(fs::path(userFolder().c_str()) / "R1.rw", "");
    writeFile(folder / "alt.rw", "");

    ASSERT_NE(registry.newRuleSet("R"), nullptr);
    EXPECT_EQ(registry.newRuleSet("R"), nullptr);     // registered
    EXPECT_EQ(registry.newRuleSet("alt"), nullptr);   // a file in the drawing's folder
    EXPECT_EQ(registry.newRuleSet("R1"), nullptr);    // a file in the user folder
    EXPECT_EQ(shell.messages, std::vector<std::string>(3, "Regelsatz gibt es schon"));

    registry.findRuleSet("R")->append("P", "wert", 4);
    C_rule_set *copy = registry.copyRuleSet("R");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "R2");
    EXPECT_EQ(registry.findRuleSet("R")->copyCounter, 2);
    EXPECT_EQ(copy->copyCounter, 0);
    EXPECT_EQ(copy->findEntry("P")->getValue(), 4.0);
    EXPECT_EQ(registry.copyRuleSet("R")->getName(), "R3");
}

TEST_F(ParamTablesTest, SavingAnUnnamedTableAsksForANameAndAFailureIsShown)
{
    C_rule_set unnamed("", folder.c_str());
    unnamed.append("A", "b", 1);
    shell.cancel();
    EXPECT_FALSE(unnamed.save());
    shell.answer("benannt");
    EXPECT_TRUE(unnamed.save());
    EXPECT_TRUE(fs::exists(folder / "benannt.rw"));
    ASSERT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.questions[0], "Name des Regelsatzes:");

    C_var_table quiet("", folder.c_str());
    C_message::showDialogs = 0;
    EXPECT_FALSE(quiet.save());   // a batch run never asks
    C_message::showDialogs = 1;
    EXPECT_EQ(shell.questions.size(), 2u);

    C_var_table lost("fehlt/tabelle", folder.c_str());
    EXPECT_FALSE(lost.save());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "Variablentabelle fehlt");
}

TEST_F(ParamTablesTest, StoringTheDrawingWritesEveryTableBesideIt)
{
    C_param_registry &registry = renewParamRegistry();
    registry.findOrLoadVarTable("masse")->append("M", "m", 1);
    registry.newRuleSet("regeln")->append("R", "r", 2);
    saveParamTables((folder / "teil.kvd").c_str());
    EXPECT_EQ(readFile(folder / "masse.vt"), "M m 1.000000\n");
    EXPECT_EQ(readFile(folder / "regeln.rw"), "R r 2.000000\n");
    C_param_registry *renewed = &renewParamRegistry();
    EXPECT_EQ(renewed, paramRegistry());
    EXPECT_TRUE(paramRegistry()->getRuleSets().empty());
}

} // namespace
