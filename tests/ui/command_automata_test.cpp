#include "inputs/command_registry.h"
#include "controller/automaton.h"
#include "database/database.h"
#include "settings/paths.h"
#include "support/program_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The automata of the whole program's commands, the modules' among them.

namespace {

// The replace flag (R replaces, S suspends) and the state count of every command's automaton,
// by rows of ten; "a/b" where the factory chooses between two automata, "none" where it never
// starts one.
const char *const commandTable[] = {
    "R1 R3 R2 R2 R2 R2/3 R3/3 R3/3 R3/3 R3",
    "R1 R1 S2/3 R1 R3 R3 R2 R2 R2 R1",
    "R3 S1 R1 R1 S2 R2 R1 R2 R2 R1",
    "R2/2 R2 S4 R1 R4 R4 R1 R2 R1 S1",
    "R3 R3 S1 R1 R2 R1 R1 S1 R2 R3",
    "R3 R3 R3 S1 R4 R2 R2 R6 R4 R1",
    "R2 R2 S1 R1 R4 R4 R4 R2 R3 R2",
    "R1 S1 S1 R2 S2 S3 S2 S1 S1 S1",
    "R2 R2 R2 R1 S1 R1 R1 S4 R2 R1",
    "R1 R1 R2 S1 S3 S3 R4 R4 R1 S3",
    "S1/2 R1 R2 R2 R4 S1 R2 R1 R3 R1",
    "R3 R2 R2 R2 R2 R2 R1 R1 R2 R3",
    "R2 R1 R1 R1 R1 R1 R1 R1 S1 R1",
    "R3 R1 R2 R3 S1 R3 R3 R3 R3 R3",
    "R3 R1 R1 R1 R1 R1 R1 R1 R2 R1",
    "S1 R1 R1 none S1 none none none S1 R1",
    "S1 R1 R2 R1 R1 S2 R1 R1 R1 R3",
    "R1 S1 R3 R1 R2 R3 R3 R2 R3 R2",
    "R1 R1 S3 R2 R1 R1 R1 R4 S1 R3",
    "R3 R1 S2 R1 R1 R4 S1 R2 S1 R1",
    "S1 S2 R1 R1 R2 S1 R1 R2 R2 R1",
    "R1 R1 R1 R1 R1 R1 S1 R2 R2 R1",
    "R1 S2 S5 S2 S5 S4 S7 S7 R1 none",
    "R3 R2 R3 R3 R1 R4 R4 R1 R1 R1",
    "R2 R2 R1 R1 R1 R1 R1 R1 R2 R1",
    "S1 R1 R1 S2 R2 S2 S1 S1 S1 S1",
    "S2 S1 R2 R1 S1 R1 R1 S1 S2 S2",
    "R3 S4 R1 S2 S1 R1 R1 S1 R2 R1",
    "R2 R1 R1 R2 R1 R1 R3 R5 R2 R2",
    "R2 S1 R1 R1 S1 R1 S2 S1 S2 S1",
    "S2 S2 S2 R2 R2 S1 R1 S2 R4",
};

std::vector<std::string> commandCells()
{
    std::vector<std::string> cells;
    for (const char *row : commandTable) {
        std::istringstream words(row);
        for (std::string cell; words >> cell;)
            cells.push_back(cell);
    }
    return cells;
}

bool matchesCell(const std::string &cell, const c_asm &automaton)
{
    const char flag = automaton.getReplaceFlag() ? 'R' : 'S';
    const std::string states = std::to_string(automaton.getStateCount());
    return cell == flag + states || cell.rfind(flag + states + "/", 0) == 0 ||
           (cell[0] == flag && cell.size() > 2 && cell.substr(cell.find('/') + 1) == states);
}

// The commands run with the installed catalogue (beside the test program).
class CommandTableTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        unsetenv("TOLVIX");
        resetFolders();
        registerProgramTables();
    }
};

// The commands that start no automaton in this program though they have one: without a further
// view the window commands change the canvas at once (78, 79), and without a symbol drawing the
// symbol labels (112, 113) start nothing.
const int commandsStartingNothingHere[] = {78, 79, 112, 113};

// Every factory of the program makes the automaton the command table gives, or none where the
// table has none.
TEST_F(CommandTableTest, EveryCommandsAutomatonHasItsReplaceFlagAndStateCount)
{
    C_scripted_shell shell;
    // The commands that ask as they start: the fillet radius (22, 26, 55, 184, 286 and 306),
    // the chamfer's length and angle (25), the offset distance (70 and 109), the file of a new
    // NC path (128), the cross angle and grid spacing (131), the nominal pipe width (132, 133,
    // 135 and 136) and the texts of the framed labels (111 one, 112 one, 113 two; the symbol
    // labels then find no symbol drawing and start nothing).
    for (int question = 0; question < 21; ++question)
        shell.answer("5");
    C_database database;
    setCurrentDatabase(&database);
    const std::vector<std::string> cells = commandCells();
    ASSERT_EQ(cells.size(), static_cast<size_t>(commandCount));
    for (int number = 0; number < commandCount; ++number) {
        std::unique_ptr<c_asm> automaton(commandRegistry().create(number));
        const std::string &cell = cells[static_cast<size_t>(number)];
        if (cell == "none" || std::ranges::count(commandsStartingNothingHere, number) != 0) {
            EXPECT_EQ(automaton, nullptr) << number;
        } else if (!automaton) {
            ADD_FAILURE() << "command " << number << ": " << cell << " expected, made none";
        } else {
            EXPECT_TRUE(matchesCell(cell, *automaton))
                << "command " << number << ": " << cell << " expected, made "
                << (automaton->getReplaceFlag() ? 'R' : 'S') << automaton->getStateCount();
        }
    }
    EXPECT_EQ(shell.unanswered(), 0u);
    setCurrentDatabase(nullptr);
}

// Each command number has one factory: a second registration of a number would be refused and
// leave that command as the first one made it.
TEST_F(CommandTableTest, NoCommandNumberIsRegisteredTwice)
{
    EXPECT_EQ(commandRegistry().getNumbersRegisteredTwice(), std::vector<int>{});
}

} // namespace
