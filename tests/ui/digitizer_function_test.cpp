/*
 * Tests system function 63, which connects a digitizer over a serial device, by calling its codes
 * through a function table. The fixture opens a pseudo-terminal: the function gets the device path
 * through the written config file, while the test keeps the other end to read what was sent. Code
 * 0 connects, code 1 closes, and the remaining codes used act on the open connection or start
 * commands. The connection outlives a single call and is reached through openDigitizer(), so
 * teardown must close it before the next test.
 */
#include "ui/digitizer_function.h"

#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "devices/digitizer.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using Asked = std::vector<std::pair<int, std::string>>;

// System function 63 with a pseudo-terminal standing for the tablet's serial device; the
// launcher notes the commands it is asked to start. Messages show as "m<number>".
class DigitizerFunctionTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "41\tm41\n493\tm493\n597\tm597\n622\tm622\n");
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        // The device end can be opened only after grantpt and unlockpt have both succeeded on this
        // descriptor.
        ASSERT_EQ(grantpt(terminal), 0);
        ASSERT_EQ(unlockpt(terminal), 0);
        // ptsname returns a buffer that a later call may overwrite, so the path is kept as a
        // string.
        device = ptsname(terminal);
        // The list is static and would otherwise carry commands over from an earlier test.
        C_recording_launcher::asked.clear();
        registry.registerFunction(20, makeLauncher);
        registry.registerFunction(63, makeSystemFunction<D_digitizer>);
        controller = std::make_unique<C_function_table>(registry);
    }
    void TearDown() override
    {
        // The connection goes first, while the table and the terminal behind it still exist.
        closeDigitizer();
        controller.reset();
        close(terminal);
        TempInstallation::TearDown();
    }

    void configure(const std::string &path, const char *speed)
    {
        const std::filesystem::path config = expandPath("~lib/config").c_str();
        std::filesystem::create_directories(config.parent_path());
        // Opening the stream truncates the file, so each call replaces the earlier settings; a
        // null speed leaves out the speed line altogether.
        std::ofstream(config) << "Pplotter1 H2\nPdigitizer_device " << path << "\n"
                              << (speed ? std::string("Pdigitizer_speed ") + speed + "\n" : "");
    }
    void provideKeyFile() { std::ofstream(root / "menu" / "DIGITALTASTEN") << "\n"; }
    int call(int code) { return controller->call(63, code, ""); }

    int terminal = -1;
    std::string device;
    C_scripted_shell shell;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
};

TEST_F(DigitizerFunctionTest, EachMissingPieceOfTheConnectionIsShownAndNothingIsOpened)
{
    std::filesystem::create_directories(root / "menu");
    const std::string missing = (root / "tablett").string();
    struct Case
    {
        std::string path;
        bool keyFile;
        const char *speed;
        // Each case spoils one piece and keeps the others right, so the message can come only from
        // that piece; a wrong speed and an absent one both give m622.
        std::string message;
    } cases[] = {
        {missing, true, "9600", "m493 : " + missing},
        {device, false, "9600", "m41 : DIGITALTASTEN"},
        {device, true, "4800", "m622"},
        {device, true, nullptr, "m622"},
    };
    for (const Case &c : cases) {
        // Removing a file that is not there is no error, so the first case passes here too.
        std::filesystem::remove(root / "menu" / "DIGITALTASTEN");
        if (c.keyFile)
            provideKeyFile();
        configure(c.path, c.speed);
        shell.messages.clear();
        EXPECT_EQ(call(0), 0);
        EXPECT_EQ(shell.messages, Texts{c.message}) << c.message;
        EXPECT_EQ(openDigitizer(), nullptr) << c.message;
    }
}

TEST_F(DigitizerFunctionTest, AConnectionOnTheSerialDeviceTakesTheCodesUntilItIsClosed)
{
    std::filesystem::create_directories(root / "menu");
    provideKeyFile();
    configure(device, "9600");
    // Starting from 7 shows that the 16 expected below was set by connecting.
    settings().setDigitizerCursorType(7);
    ASSERT_EQ(call(0), 0);
    C_digitizer *digitizer = openDigitizer();
    ASSERT_NE(digitizer, nullptr);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(settings().getDigitizerCursorType(), 16);
    EXPECT_EQ(digitizer->writeText("PING"), 1);
    // The zeroed array is longer than the four bytes read, which leaves the text terminated.
    char answer[8] = {};
    EXPECT_EQ(read(terminal, answer, 4), 4);
    EXPECT_EQ(std::string(answer), "PING");
    call(0);
    EXPECT_EQ(openDigitizer(), digitizer) << "a second connect keeps the open connection";

    call(2);
    call(3);
    EXPECT_EQ(digitizer->mark, 1);
    EXPECT_EQ(C_recording_launcher::asked, (Asked{{95, "arg"}, {94, "arg"}}));
    // The button codes fall as the function codes rise: 4 gives 1003, 6 gives 1001.
    for (const auto &[code, button] : {std::pair{4, 1003}, std::pair{5, 1002}, std::pair{6, 1001}}) {
        call(code);
        EXPECT_EQ(digitizer->buttonCode, button);
    }
    call(1);
    EXPECT_EQ(openDigitizer(), nullptr);

    // Without a connection only the commands start.
    for (int code : {1, 4, 2})
        EXPECT_EQ(call(code), 0);
    // Two commands came from codes 2 and 3 above and the third from code 2 in this loop; codes 1
    // and 4 add none.
    EXPECT_EQ(C_recording_launcher::asked.size(), 3u);
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
