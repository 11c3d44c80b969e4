#include "annotation/text.h"
#include "controller/label_groups.h"
#include "database/group.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class LabelTest : public StartedProgramTest
{
protected:
    void TearDown() override
    {
        resetLabelGroups();
        StartedProgramTest::TearDown();
    }
    void click(C_picture *entry)
    {
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
};

// The user chooses the right edge as the labels' reference point in the menu "system", starts
// the text label from the dimension menu, types its text and places it with two clicks on the
// same spot: the label stands unturned left of that point.
TEST_F(LabelTest, TheUserPlacesAFramedTextLabelFromTheMenu)
{
    openNestedMenu("extra", "datei");
    openFromFurtherMenu("system");
    click(furtherEntry(104, 2));
    EXPECT_EQ(getLabelAlignment(), 2);

    shell->answer("Teil 1");
    ASSERT_TRUE(clickFurtherEntry("bemass", 20, 111));
    EXPECT_EQ(shell->questions.back(), std::string(C_message(516).getText()) + ":");
    EXPECT_EQ(shell->prompts.back(), C_message(759).getText());
    const C_point at = moveAndClick(QPoint(300, 250));
    moveAndClick(QPoint(300, 250));

    const std::vector<C_group *> groups = drawnOfType<C_group>();
    ASSERT_EQ(groups.size(), 1u);
    double right = -1e300, left = 1e300;
    std::string text;
    C_group_iterator members(groups[0]);
    while (C_geometric *member = members.next()) {
        if (member->type() == CLINE::typeCode) {
            const C_line_geometry &line = static_cast<CLINE *>(member)->getGeometry();
            right = std::max({right, line.p1.x, line.p2.x});
            left = std::min({left, line.p1.x, line.p2.x});
        } else if (member->type() == C_text::typeCode) {
            text = static_cast<C_text *>(member)->getText().c_str();
        }
    }
    EXPECT_EQ(text, "Teil 1\n");
    EXPECT_NEAR(right, at.x, 1e-6);
    EXPECT_LT(left, at.x);
}

} // namespace
