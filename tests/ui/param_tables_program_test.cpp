#include "dimension/param_tables.h"
#include "exchange/file_commands.h"
#include "support/started_program.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The started program holds an empty registry for its drawing; a rule set added to it is written
// beside the drawing when the user saves the drawing with the save entry.
TEST_F(StartedProgramTest, TheSaveEntryWritesTheRuleSetsOfTheDrawingBesideIt)
{
    ASSERT_NE(paramRegistry(), nullptr);
    EXPECT_TRUE(paramRegistry()->getRuleSets().empty());
    C_rule_set *rules = paramRegistry()->newRuleSet("platte");
    ASSERT_NE(rules, nullptr);
    rules->append("B", "Breite", 40);
    rules->append("H", "Hoehe", 0).setFormula("B/4");

    ASSERT_NE(fileCommands(), nullptr);
    fileCommands()->execute(49, "0");
    C_picture *save = mainEntry(13, 48);
    ASSERT_NE(save, nullptr);
    shell->answer((root / "blech").string());
    shell->answer("Blech");
    QTest::mouseClick(save->getLabelWidget(), Qt::LeftButton);

    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(std::filesystem::exists(root / "blech.kvd"));
    std::ifstream in(root / "platte.rw", std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), "B Breite 40.000000\nH Hoehe B/4\n");
}

} // namespace
