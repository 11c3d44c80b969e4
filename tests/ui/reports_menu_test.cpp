#include "annotation/posnum.h"
#include "annotation/text.h"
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
#include <vector>

namespace {

class ReportsMenuTest : public StartedProgramTest
{
protected:
    // The part "Welle", a line along row 300 of the drawing area, with balloon 1 on it.
    void addBalloonedPart()
    {
        auto *part = new C_group();
        part->setName("Welle");
        part->setTag("ST", "1 1 Rund 40");
        (new CLINE(canvas()->pixelToWorld(150, 300), canvas()->pixelToWorld(350, 300)))
            ->link(part);
        currentDatabase()->add(part);
        currentDatabase()->add(new C_posnum(canvas()->pixelToWorld(250, 300),
                                            canvas()->pixelToWorld(250, 200), part, 1, 1));
    }
};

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

    addBalloonedPart();

    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 0));
    const std::string list = expandPath("~stueckliste").c_str();
    EXPECT_NE(readFile(list).find("  1 |     1 | Welle "), std::string::npos) << readFile(list);

    ASSERT_TRUE(clickFurtherEntry("bemass", 69, 7));
    const std::string args = (bin / "xdg-open.args").string();
    for (int wait = 0; wait < 500 && readFile(args).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(args), list + "\n");
    EXPECT_EQ(shell->messages, std::vector<std::string>{"Die Datei wurde geschrieben: " + list});
}

// "Stückliste einfügen" in a drawing without a title block: the list follows the pointer as a
// table, asked for by a prompt of its own, and stands where the user clicks, each field a text.
TEST_F(ReportsMenuTest, ThePartsListTableIsPlacedFromTheMenuWhereTheUserClicks)
{
    addBalloonedPart();

    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 3));
    ASSERT_FALSE(shell->prompts.empty());
    EXPECT_NE(shell->prompts.back().find("der Tabelle"), std::string::npos)
        << shell->prompts.back();
    const C_point corner = moveAndClick(QPoint(400, 100));
    moveAndClick(QPoint(400, 100));

    C_element_list found;
    currentDatabase()->getRootGroup()->findNamedGroups("XX_PROFILE_STL", false, found);
    ASSERT_EQ(found.count(), 1);
    C_group *table = found.get()->asGroup();
    std::vector<std::string> texts;
    C_box ruled('i');
    C_group_iterator members(table);
    while (C_geometric *member = members.next()) {
        C_box box;
        member->getBox(box);
        if (member->type() == C_text::typeCode)
            texts.push_back(static_cast<C_text *>(member)->getText().c_str());
        else
            ruled.extend(box);
    }
    ASSERT_GE(texts.size(), 5u) << "the column titles first";
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.end()),
              (std::vector<std::string>{"1", "1", "Welle", "Rund 40"}));
    EXPECT_NEAR(ruled.min.x, corner.x, 1e-6) << "the ruling's upper left corner is the click";
    EXPECT_NEAR(ruled.max.y, corner.y, 1e-6);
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
