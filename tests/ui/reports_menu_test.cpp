#include "annotation/posnum.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/environment_guard.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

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

// A user takes groups whole, selects a part by a window around it, then writes the quantity list from the menu
// "system" and its spreadsheet copy to a file named in the question.
TEST_F(ReportsMenuTest, TheQuantityListOfASelectedGroupIsWrittenFromTheSystemMenu)
{
    auto *part = new C_group();
    part->setName("Welle");
    part->setTag("ST", "1 1 Rund 40");
    (new CLINE(canvas()->pixelToWorld(200, 200), canvas()->pixelToWorld(260, 220)))->link(part);
    currentDatabase()->add(part);
    QTest::mouseClick(mainEntry(67, 0)->getLabelWidget(), Qt::LeftButton);
    QTest::mouseClick(mainEntry(20, 17)->getLabelWidget(), Qt::LeftButton);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(320, 300));
    ASSERT_EQ(elementsOf(currentDatabase()->getTmpList()), std::vector<C_geometric *>{part});

    openNestedMenu("extra", "datei");
    openFromFurtherMenu("system");
    QTest::mouseClick(furtherEntry(4, 9)->getLabelWidget(), Qt::LeftButton);
    const std::string list = readFile(expandPath("~mengenstueckliste").c_str());
    EXPECT_NE(list.find("\r\n    1 | Welle                | Rund 40 "), std::string::npos) << list;

    const std::string copy = (root / "mengen.txt").string();
    shell->answer(copy);
    QTest::mouseClick(furtherEntry(4, 14)->getLabelWidget(), Qt::LeftButton);
    EXPECT_NE(readFile(copy).find("\n    1\tWelle\tRund 40\t\n"), std::string::npos)
        << readFile(copy);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
