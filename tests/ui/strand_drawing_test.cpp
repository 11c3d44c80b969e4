#include "modules/strands/profile.h"
#include "database/database.h"
#include "database/group.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The profile object lives for the whole run: each test starts it anew and gives it back so.
class StrandDrawingTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        profile().reset();
        StartedProgramTest::SetUp();
    }
    void TearDown() override
    {
        StartedProgramTest::TearDown();
        profile().reset();
    }

    void clickStrandEntry(int module, int command)
    {
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr) << module << " " << command;
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }

    // The strand pieces at the top level of the drawing, oldest first: "straight" or "bend" with
    // the length its tag gives.
    static std::vector<std::string> pieces()
    {
        std::vector<std::string> found;
        C_group_iterator members(currentDatabase()->getRootGroup());
        while (C_geometric *element = members.next()) {
            if (!element->asGroup())
                continue;
            const C_string straight = element->getTag("ST.LAENGE");
            found.push_back(straight.length() > 0
                                ? "straight"
                                : "bend " + std::string(element->getTag("ST").c_str()));
        }
        return found;
    }
};

// From the strand menu of the system menu a user loads the flat-steel library and draws a strand
// with a tangent bend: a straight piece, then a bend toward the third point; starting the next
// command ends the strand. The strand selected, the menu sums the lengths of its pieces.
TEST_F(StrandDrawingTest, TheStrandMenuLoadsTheFlatSteelAndDrawsAStrandWithABend)
{
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("system");
    openFromFurtherMenu("strang");
    clickStrandEntry(95, 250);
    EXPECT_STREQ(profile().getStraightRecord().name.c_str(), "FLACHSTAHL");
    clickStrandEntry(95, 6);
    EXPECT_EQ(profile().getProfileSize(), 100);

    clickStrandEntry(20, 176);
    moveAndClick(QPoint(100, 400));
    moveAndClick(QPoint(400, 400));
    EXPECT_EQ(pieces(), std::vector<std::string>{"straight"});
    moveAndClick(QPoint(400, 100));
    clickStrandEntry(20, 174);
    EXPECT_EQ(pieces(), (std::vector<std::string>{"straight", "bend 1 1 Biegung 90 - Flachstahl 100x10"}));
    EXPECT_TRUE(shell->messages.empty()) << shell->messages.front();

    // The strand selected, the menu sums its lengths.
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        currentDatabase()->addToTmpList(element);
    clickStrandEntry(95, 601);
    ASSERT_EQ(shell->messages.size(), 1u);
    const std::string sum = shell->messages.front();
    EXPECT_EQ(sum.rfind("Gesamtl\xe4nge ", 0), 0u) << sum;
    EXPECT_NE(sum.find("(gerade St\xfc" "cke: 1, Biegungen: 1)"), std::string::npos) << sum;
}

} // namespace
