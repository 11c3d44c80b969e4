#include "annotation/posnum.h"
#include "annotation/text.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/messages.h"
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

// A user draws a plate, sets a balloon on its edge and writes the list, which misses the part;
// then follows the message's remedy from the menus with the buttons as they come: the outline
// becomes a group, the group gets its name by a click on the outline, and the list names the
// part in the row of that balloon and of one set on the named group.
TEST_F(ReportsMenuTest, TheRemedyTheListNamesGivesTheBalloonsPartFromTheWindow)
{
    settings().setPickButton(0);
    ASSERT_TRUE(clickMainEntry(20, 4));
    QTest::mouseClick(canvas(), Qt::MiddleButton, {}, QPoint(150, 300));
    QTest::mouseMove(canvas(), QPoint(250, 250));
    QTest::mouseClick(canvas(), Qt::MiddleButton, {}, QPoint(350, 150));
    const auto setBalloon = [this](QPoint edge, QPoint place) {
        ASSERT_TRUE(clickFurtherEntry("bemass", 20, 289));
        QTest::mouseClick(canvas(), Qt::RightButton, {}, edge);
        QTest::mouseMove(canvas(), place);
        QTest::mouseClick(canvas(), Qt::MiddleButton, {}, place);
    };
    setBalloon(QPoint(250, 300), QPoint(300, 380));
    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 0));
    ASSERT_EQ(shell->messages.size(), 1u);
    EXPECT_EQ(shell->messages[0].rfind("Menge und Benennung fehlen bei Position: 1", 0), 0u)
        << shell->messages[0];

    ASSERT_TRUE(clickFurtherEntry("extra", 20, 170));
    clickCanvas(250, 300);
    ASSERT_TRUE(clickFurtherEntry("extra", 20, 193));
    shell->answer("Platte");
    clickCanvas(250, 300);
    EXPECT_EQ(shell->unanswered(), 0u) << "the click on the outline takes its group";
    setBalloon(QPoint(350, 220), QPoint(420, 220));
    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 0));

    const std::string list = expandPath("~stueckliste").c_str();
    EXPECT_NE(readFile(list).find("\r\n  1 |     1 | Platte "), std::string::npos) << readFile(list);
    EXPECT_NE(readFile(list).find("\r\n  2 |     1 | Platte "), std::string::npos) << readFile(list);
    EXPECT_EQ(shell->messages.back(), "Die Datei wurde geschrieben: " + list);
}

// On a sheet with its title block, "Stückliste einfügen" still asks where the list goes: the
// table stands with its upper left corner where the user clicks, each field filled.
TEST_F(ReportsMenuTest, ThePartsListTableOnASheetIsPlacedWhereTheUserClicks)
{
    shell->answer("3");
    ASSERT_TRUE(clickMainEntry(6, 2));
    addBalloonedPart();

    ASSERT_TRUE(clickFurtherEntry("bemass", 124, 3));
    C_element_list found;
    currentDatabase()->getRootGroup()->findNamedGroups("XX_PROFILE_STL", false, found);
    EXPECT_EQ(found.count(), 0) << "nothing placed before the click";
    found.clear();
    ASSERT_FALSE(shell->prompts.empty());
    EXPECT_EQ(shell->prompts.back(), C_message(878).getText());
    const C_point corner = moveAndClick(QPoint(300, 120));
    moveAndClick(QPoint(300, 120));

    currentDatabase()->getRootGroup()->findNamedGroups("XX_PROFILE_STL", false, found);
    ASSERT_EQ(found.count(), 1);
    C_box ruled('i');
    C_group_iterator members(found.get()->asGroup());
    while (C_geometric *member = members.next())
        if (member->type() == CLINE::typeCode) {
            C_box box;
            member->getBox(box);
            ruled.extend(box);
        }
    EXPECT_NEAR(ruled.min.x, corner.x, 1e-6);
    EXPECT_NEAR(ruled.max.y, corner.y, 1e-6);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
