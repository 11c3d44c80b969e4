#include "dimension/param_tables.h"
#include "saving_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string contentOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The rule sets and variable tables of a drawing live in files beside it: a save of the drawing
// writes them there, and once the drawing is opened again its sets are found there by name.
TEST_F(SavingTest, ASavedDrawingKeepsItsRuleSetsBesideItForTheNextOpening)
{
    std::filesystem::create_directories(root / "teile");
    C_param_registry &registry = renewParamRegistry();
    C_rule_set *rules = registry.newRuleSet("platte");
    rules->append("B", "Breite der Platte", 40);
    rules->append("H", "Hoehe", 0).setFormula("B / 4");
    rules->recalculate();
    registry.findOrLoadVarTable("masse")->append("D", "Bohrung", 6.5);

    EXPECT_EQ(saveAs(file("teile/plan")), 0);
    EXPECT_EQ(contentOf(root / "teile/platte.rw"), "B Breite der Platte 40.000000\nH Hoehe B/4\n");
    EXPECT_EQ(contentOf(root / "teile/masse.vt"), "D Bohrung 6.500000\n");

    renewParamRegistry();
    closeDrawing();
    newDrawing();
    fileFolders().drawingPath = file("teile/plan.kvd").c_str();
    ASSERT_EQ(commands.execute(52, ""), 0);
    const C_rule_set *reopened = paramRegistry()->loadRuleSet("platte");
    ASSERT_NE(reopened->findEntry("H"), nullptr);
    EXPECT_EQ(reopened->findEntry("H")->getFormula(), "B/4");
    EXPECT_EQ(reopened->findEntry("H")->getValue(), 10.0);
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
