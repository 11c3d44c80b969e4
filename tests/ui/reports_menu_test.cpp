#include "annotation/posnum.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/environment_guard.h"
#include "support/started_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using ReportsMenuTest = StartedProgramTest;

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Through the menu "Bemaßung": the parts list of a drawing with one balloon on a part is
// written, and opened in the text editor of the settings, found along PATH.
TEST_F(ReportsMenuTest, ThePartsListIsWrittenAndOpenedFromTheMenu)
{
    const EnvironmentGuard path({"PATH"});
    const std::filesystem::path bin = root / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$*\" > \"$0.args\"\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    settings().setCoordTableInSpreadsheet(0);

    auto *part = new C_group();
    part->setName("Welle");
    (new CLINE(canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300)))->link(part);
    currentDatabase()->add(part);
    currentDatabase()->add(new C_posnum(canvas()->pixelToWorld(250, 300),
                                        canvas()->pixelToWorld(250, 200), part, 1, 1));

    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 0));
    const std::string list = expandPath("~stueckliste").c_str();
    EXPECT_NE(readFile(list).find("  1 |     1 | Welle "), std::string::npos) << readFile(list);

    ASSERT_TRUE(clickFurtherEntry("bemass", 69, 7));
    const std::string args = (bin / "xdg-open.args").string();
    for (int wait = 0; wait < 500 && readFile(args).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(args), list + "\n");
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
