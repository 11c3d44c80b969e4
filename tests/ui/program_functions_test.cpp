/*
 * Starts the outside programs of the system functions in a temporary installation and checks their
 * return codes and the arguments they pass on. The fixture puts an own folder first on PATH and
 * fills it with small scripts that record their arguments. The functions may return before such a
 * script has finished, so a test reads the record through a helper that waits for it.
 */
#include "settings/paths.h"
#include "support/temp_installation.h"
#include "ui/program_functions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Fake outside programs first on PATH; each writes its arguments into "<root>/<name>.args".
class ProgramFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        initUserFolder();
        fs::create_directories(root / "bin");
        // The system folders stay on PATH behind the fakes, since the fake scripts themselves call
        // mv.
        setenv("PATH", ((root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }

    void installFake(const char *name) const
    {
        const fs::path program = root / "bin" / name;
        // The arguments go to a ".part" file that is renamed when complete. The waiting side looks
        // only for the final name, so it cannot read a half-written record.
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"" << argumentsFile(name)
                               << ".part\"\nmv \"" << argumentsFile(name) << ".part\" \""
                               << argumentsFile(name) << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    std::string argumentsFile(const char *name) const { return (root / name).string() + ".args"; }
    // What the fake program was given, once it has run (waiting up to five seconds).
    std::string argumentsOf(const char *name) const
    {
        for (int tries = 0; tries < 500 && !fs::exists(argumentsFile(name)); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // After a timeout the file does not open and the result is an empty line, the same as for
        // a program started without arguments. A test that expects "" must also check that the
        // file exists.
        std::ifstream in(argumentsFile(name));
        std::string line;
        std::getline(in, line);
        return line;
    }

    EnvironmentGuard path{"PATH"};
};

TEST_F(ProgramFunctionsTest, ShellCommandsAnswerByTheirExitStatus)
{
    D_system system(nullptr);
    struct Case
    {
        std::string command;
        int answer;
    };
    const std::string word(50000, 'a');
    // Any non-zero exit gives 148, also the 127 with which the shell reports an unknown command.
    // "$$" is the shell's own process number, so that case ends by a signal instead of an exit and
    // gives 381. The long command has 5 + 50001 + 3 + 50001 = 100010 characters.
    const Case cases[] = {
        {"true", 0},
        {"exit 1", 148},
        {"exit 3", 148},
        {"no_such_program_here", 148},
        {"kill -9 $$", 381},
        // Longer than any formatting buffer: the shell gets the whole text.
        {"test " + word + "b = " + word + "b", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(system.execute(0, c.command.c_str()), c.answer) << c.command.substr(0, 40);

    testing::internal::CaptureStdout();
    EXPECT_EQ(system.execute(0, ""), 0);
    EXPECT_EQ(system.execute(0, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "an empty text runs nothing";
}

TEST_F(ProgramFunctionsTest, TheLineTypeFileOpensInTheTextEditor)
{
    installFake("xdg-open");
    D_line_style_file lineStyle(nullptr);
    EXPECT_EQ(lineStyle.execute(3, "ignored"), 0);
    EXPECT_EQ(argumentsOf("xdg-open"), expandPath("~/lib/linestyles/3").c_str());

    // This folder does not exist, so the fake installed above is no longer found.
    setenv("PATH", (root / "bin" / "empty").c_str(), 1);
    EXPECT_EQ(lineStyle.execute(4, ""), 0) << "without an editor too";
}

TEST_F(ProgramFunctionsTest, TheEditorsStartWithoutArguments)
{
    D_font_editor fontEditor(nullptr);
    D_menu_editor menuEditor(nullptr);
    // These two calls must come before the fakes are installed.
    EXPECT_EQ(fontEditor.execute(0, "x"), 0) << "not installed";
    EXPECT_EQ(menuEditor.execute(0, "x"), 0) << "not installed";

    installFake("fontedit");
    installFake("menuedit");
    EXPECT_EQ(fontEditor.execute(5, "x"), 0);
    EXPECT_EQ(menuEditor.execute(5, "x"), 0);
    EXPECT_EQ(argumentsOf("fontedit"), "");
    EXPECT_EQ(argumentsOf("menuedit"), "");
    EXPECT_TRUE(fs::exists(argumentsFile("fontedit")));
    EXPECT_TRUE(fs::exists(argumentsFile("menuedit")));
}

} // namespace
