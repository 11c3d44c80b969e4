#include "modules/screws/screw_joint.h"
#include "database/database.h"
#include "database/group.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

class ScrewJointMenuTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        resetScrewLibrary();
        StartedProgramTest::TearDown();
    }

    void openScrewMenu()
    {
        openFurtherMenu("bemass");
        C_picture *screwMenu = furtherEntry(56, 1);
        ASSERT_NE(screwMenu, nullptr);
        QTest::mouseClick(screwMenu->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
    // Clicks the entry (A, B) of the further menu shown now whose text is the given one.
    void clickShownEntry(int module, int command, const char *text = "")
    {
        for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId()))
            if (entry->getModule() == module && entry->getCommand() == command &&
                std::strcmp(entry->getText().c_str() ? entry->getText().c_str() : "", text) == 0) {
                QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
                handleEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << module << " " << command << " " << text;
    }

    std::vector<C_geometric *> membersOf(C_group *group)
    {
        std::vector<C_geometric *> members;
        C_group_iterator walk(group);
        while (C_geometric *member = walk.next())
            members.push_back(member);
        return members;
    }
};

// Every entry of the screw menu has a tooltip of its own, and one that chooses a standard part
// names that part's standard and no other, so that ISO 4014 and ISO 4017 are told apart.
TEST_F(ScrewJointMenuTest, EachEntryOfTheScrewMenuNamesItsOwnPartInItsTooltip)
{
    openScrewMenu();
    const std::regex standard("(ISO|DIN) ?([0-9]+)");
    std::set<std::string> tooltips;
    int parts = 0;
    for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId())) {
        if (entry->getModule() != 55)
            continue;
        const std::string tooltip = entry->getLabelWidget()->toolTip().toStdString();
        EXPECT_TRUE(tooltips.insert(tooltip).second) << "shared: " << tooltip;
        const std::string text = entry->getText().c_str() ? entry->getText().c_str() : "";
        std::smatch chosen;
        if (!std::regex_search(text, chosen, standard))
            continue;
        ++parts;
        const std::string named = chosen[1].str() + " " + chosen[2].str();
        EXPECT_NE(tooltip.find(named), std::string::npos) << tooltip;
        const auto standards = std::distance(
            std::sregex_iterator(tooltip.begin(), tooltip.end(), standard), std::sregex_iterator());
        EXPECT_EQ(standards, 1) << tooltip;
    }
    EXPECT_EQ(parts, 11);
}

// From the menu "bemass" the screw menu opens; an M8 socket head cap screw with a washer under
// its head, a washer and a nut on the far side is put together there and placed with four
// clicks: the clamp length, the insertion point and the bolt axis pointing down.
TEST_F(ScrewJointMenuTest, AnM8JointIsPutTogetherAndPlacedFromTheMenus)
{
    openScrewMenu();
    clickShownEntry(55, 7);
    clickShownEntry(55, 3, "schraubeISO4762");
    clickShownEntry(55, 2, "1schraubeISO7089");
    clickShownEntry(55, 1, "1schraubeISO7089");
    clickShownEntry(55, 1, "1schraubeISO4032");
    clickShownEntry(55, 4, "AUFRISS");
    clickShownEntry(55, 8);

    const double clamp =
        canvas()->pixelToWorld(400, 300).distance(canvas()->pixelToWorld(400, 340)) *
        settings().getScale();
    ASSERT_GT(clamp, 5.0);
    ASSERT_LT(clamp, 60.0);
    shell->answer("8");  // nominal size
    shell->answer("0");  // no particular length: the shortest that fits
    shell->answer("ja"); // the drawn length differs from the one asked: taken
    moveAndClick(QPoint(400, 300));
    moveAndClick(QPoint(400, 340));
    const C_point insertion = moveAndClick(QPoint(600, 300));
    moveAndClick(QPoint(600, 400));
    handleEvents();

    std::vector<C_geometric *> top = membersOf(currentDatabase()->getRootGroup());
    ASSERT_EQ(top.size(), 1u);
    const std::vector<C_geometric *> parts = membersOf(top[0]->asGroup());
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_STREQ(parts[0]->getNameText(), "Scheibe ISO 7089 - M8");
    EXPECT_STREQ(parts[2]->getNameText(), "Sechskantmutter ISO 4032 - M8");
    const std::string bolt = parts[3]->getNameText();
    EXPECT_EQ(bolt.rfind("Zylinderschraube ISO 4762 - M8 x ", 0), 0u) << bolt;
    C_box washer;
    parts[0]->getBox(washer);
    EXPECT_NEAR(washer.min.y, insertion.y, 1e-6);
    EXPECT_NEAR(washer.max.x - washer.min.x, 16 / settings().getScale(), 1e-6);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// A user who asks a size or a length the bolt does not come in is shown what there is and asks
// again; the refused answers are not offered the next time.
TEST_F(ScrewJointMenuTest, ASizeOrLengthTheBoltDoesNotHaveIsRefusedWithWhatThereIs)
{
    openScrewMenu();
    clickShownEntry(55, 7);
    clickShownEntry(55, 3, "schraubeISO4017");
    clickShownEntry(55, 1, "1schraubeISO4032");
    clickShownEntry(55, 4, "AUFRISS");
    // A refused answer ends the command: each try starts it again from the menu.
    const auto pickClampLength = [this] {
        clickShownEntry(55, 8);
        moveAndClick(QPoint(400, 300));
        moveAndClick(QPoint(400, 340));
        handleEvents();
    };

    shell->answer("9"); // no M9
    pickClampLength();
    ASSERT_EQ(shell->textBoxes.size(), 1u);
    EXPECT_NE(shell->textBoxes[0].text.find("   8.0  10.0"), std::string::npos)
        << shell->textBoxes[0].text;
    shell->answer("8");
    shell->answer("12"); // ISO 4017 M8 begins at 16
    pickClampLength();
    ASSERT_EQ(shell->textBoxes.size(), 2u);
    EXPECT_NE(shell->textBoxes[1].text.find("  16.0  20.0"), std::string::npos)
        << shell->textBoxes[1].text;
    EXPECT_TRUE(membersOf(currentDatabase()->getRootGroup()).empty());

    shell->answer("8");
    shell->answer("80");
    shell->cancel(); // the size and length shown
    pickClampLength();
    moveAndClick(QPoint(600, 300));
    moveAndClick(QPoint(600, 400));
    handleEvents();
    std::vector<C_geometric *> top = membersOf(currentDatabase()->getRootGroup());
    ASSERT_EQ(top.size(), 1u);
    const std::vector<C_geometric *> parts = membersOf(top[0]->asGroup());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_STREQ(parts[1]->getNameText(), "Sechskantschraube ISO 4017 - M8 x 80");
    // Asked: size; size, length; size, length; the joint shown.
    ASSERT_EQ(shell->defaults.size(), 6u);
    EXPECT_EQ(shell->defaults[1], shell->defaults[0]);
    EXPECT_EQ(shell->defaults[4], shell->defaults[2]);
    EXPECT_EQ(shell->unanswered(), 0u);
}

// A joint placed from the menu with neither bolt nor parts chosen asks nothing and says that no
// bolt is chosen and which menu chooses it.
TEST_F(ScrewJointMenuTest, PlacingAJointWithNothingChosenSaysWhereTheBoltIsChosen)
{
    openScrewMenu();
    clickShownEntry(55, 7);
    clickShownEntry(55, 3); // "Ohne Schraube"
    clickShownEntry(55, 4, "GRUNDRISS");
    clickShownEntry(55, 8);
    moveAndClick(QPoint(400, 300));
    handleEvents();

    EXPECT_TRUE(shell->questions.empty());
    ASSERT_EQ(shell->messages.size(), 1u);
    EXPECT_NE(shell->messages[0].find("Keine Schraube"), std::string::npos);
    EXPECT_NE(shell->messages[0].find("Verschraubungen"), std::string::npos);
    EXPECT_TRUE(membersOf(currentDatabase()->getRootGroup()).empty());
}

} // namespace
