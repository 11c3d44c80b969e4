#include "controller/program_start.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// Function 17 in a controller whose launcher records what it is asked to start; every message
// shows as "m<number>".
class ProgramStartTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "49\tm49\n915\tm915\n1359\tm1359\n");
        C_recording_launcher::asked.clear();
        registry.registerFunction(20, makeLauncher);
        registerProgramStart(registry);
        controller = std::make_unique<C_function_table>(registry);
        ASSERT_NE(programStartFunction(), nullptr);
    }
    void TearDown() override
    {
        controller.reset();
        TempInstallation::TearDown();
    }
    // The words the call built; code 99 runs nothing (message 49).
    Words wordsOf(int code, const std::string &text)
    {
        controller->call(17, code, text.c_str());
        return programStartFunction()->getWords();
    }
    std::string home() const { return (root / "home").string(); }

    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    C_scripted_shell shell;
};

TEST_F(ProgramStartTest, WordsStandForTheHomeAndInstallationFolders)
{
    EXPECT_EQ(wordsOf(99, "tool ~/Tolvix/bin/tool\t~/bin/tool  $lib/x plain~"),
              (Words{"tool", home() + "/bin/tool", home() + "/bin/tool", root.string() + "/lib/x",
                     "plain~"}));
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"m49"}));
    EXPECT_TRUE(wordsOf(99, " \t ").empty());
    EXPECT_EQ(shell.messages.size(), 1u); // no words: nothing happens
}

TEST_F(ProgramStartTest, APositionWordBecomesAGeometryArgument)
{
    // The second-window modes other than 3 keep the size word's own position.
    EXPECT_EQ(wordsOf(99 + 1, "xterm %POS% 80x24+10+10 -e top"),
              (Words{"xterm", "-geometry", "80x24+10+10", "-e", "top"}));
    // Mode 3: the user picks the place (command 62), whose step hands the position in.
    settings().setSecondWindowMode(3);
    const struct
    {
        const char *text;
        Words words;
    } cases[] = {
        {"xterm %POS% 80x24+10+10", {"xterm", "-geometry", "80x24+300+200"}},
        {"xterm %POS% +10+10", {"xterm", "-geometry", "+300+200"}},
        {"xterm %POS% 80x24-5", {"xterm", "-geometry", "80x24+300+200"}},
    };
    for (const auto &c : cases) {
        wordsOf(99 + 1, c.text);
        EXPECT_EQ(C_recording_launcher::asked.back(), (std::pair<int, std::string>(62, "arg")));
        programStartFunction()->startSecondDisplay(nullptr, "+300+200", 0);
        EXPECT_EQ(programStartFunction()->getWords(), c.words) << c.text;
    }
    // Without a word after it, or with a code up to 10, "%POS%" is an ordinary argument.
    EXPECT_EQ(wordsOf(99 + 1, "tool %POS%"), (Words{"tool", "%POS%"}));
    EXPECT_EQ(wordsOf(9, "tool %POS% 80x24"), (Words{"tool", "%POS%", "80x24"}));
    EXPECT_EQ(C_recording_launcher::asked.size(), std::size(cases));
}

TEST_F(ProgramStartTest, ALineBeyondTheWordBufferIsRefusedWhole)
{
    std::string ninety, ninetyOne;
    for (int i = 0; i < 90; ++i)
        ninety += "w ";
    ninetyOne = ninety + "w";
    EXPECT_EQ(wordsOf(99, ninety).size(), 90u);
    EXPECT_TRUE(wordsOf(99, ninetyOne).empty());
    // 512 bytes with each word's closing zero: 511 characters fit, 512 do not.
    EXPECT_EQ(wordsOf(99, std::string(511, 'a')).size(), 1u);
    EXPECT_TRUE(wordsOf(99, std::string(512, 'a')).empty());
    // A home folder that makes the expanded word too long counts as well.
    EXPECT_TRUE(wordsOf(99, "~" + std::string(512 - home().size(), 'a')).empty());
    // A position that makes the geometry word longer than 51 characters.
    settings().setSecondWindowMode(3);
    wordsOf(14, "xterm %POS% 80x24");
    programStartFunction()->startSecondDisplay(nullptr, ("+" + std::string(60, '1')).c_str(), 0);
    EXPECT_EQ(programStartFunction()->getWords()[1], "%POS%");
    EXPECT_EQ(std::count(shell.messages.begin(), shell.messages.end(), "m1359"), 4);
}

TEST_F(ProgramStartTest, TheProgramGetsEachWordAsOneArgument)
{
    const EnvironmentGuard path({"PATH"});
    fs::create_directories(root / "bin");
    const fs::path recorder = root / "bin" / "recorder";
    std::ofstream(recorder) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \""
                            << (root / "args").string() << "\"\n";
    fs::permissions(recorder, fs::perms::owner_all);
    setenv("PATH", ((root / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    ASSERT_EQ(controller->call(17, 3, "recorder a;touch`id` |x $HOME"), 0);
    std::ifstream in(root / "args");
    const std::string args((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(args, "a;touch`id`\n|x\n" + root.string() + "/HOME\n");
    EXPECT_TRUE(shell.messages.empty());
    // Code 15 tells first that the program starts.
    controller->call(17, 15, "true");
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"m915"}));
}

} // namespace
