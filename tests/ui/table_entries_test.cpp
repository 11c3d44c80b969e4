#include "annotation/text.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using TableEntriesTest = StartedProgramTest;

// The row texts of the groups in the drawing.
std::vector<std::string> placedRowTexts()
{
    std::vector<std::string> texts;
    C_group_iterator top(currentDatabase()->getRootGroup());
    while (C_geometric *element = top.next()) {
        C_group *group = element->asGroup();
        if (!group)
            continue;
        C_group_iterator members(group);
        while (C_geometric *member = members.next())
            if (auto *text = dynamic_cast<C_text *>(member))
                texts.push_back(text->getText().c_str());
    }
    return texts;
}

// "Datei" in the menu "Extras" opens the file menu; its table entry asks for the table file,
// and the ruled table follows the pointer until a click places it and a second one turns it.
TEST_F(TableEntriesTest, ATableFileChosenFromTheMenuIsPlacedWhereTheUserClicks)
{
    const std::string table = (root / "teile.txt").string();
    std::ofstream(table) << "Pos\tBenennung\n1\tWelle\n2\tLager\n";
    openNestedMenu("extra", "datei");
    C_picture *tableEntry = furtherEntry(13, 85);
    ASSERT_NE(tableEntry, nullptr);
    ASSERT_NE(furtherEntry(13, 32), nullptr);

    C_scripted_selector selector;
    selector.chooseFile(root.string(), table);
    QTest::mouseClick(tableEntry->getLabelWidget(), Qt::LeftButton);
    EXPECT_TRUE(placedRowTexts().empty()) << "the table is not yet in the drawing";

    moveAndClick(QPoint(200, 200));
    moveAndClick(QPoint(300, 200));
    EXPECT_EQ(placedRowTexts(),
              (std::vector<std::string>{"Pos Benennung ", "1   Welle     ", "2   Lager     "}));
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
