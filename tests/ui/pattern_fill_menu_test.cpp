#include "inputs/pattern_fill.h"
#include "annotation/pattern_hatch.h"
#include "database/database.h"
#include "elements/line.h"
#include "support/drawn_lines.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PatternFillMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The pattern file the menu entry names, in the user folder.
        const std::filesystem::path folder = root / "user" / "muster";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(TOLVIX_TEST_DATA "/symbol-lines.kvd", folder / "muster.kvd");
    }
    void TearDown() override
    {
        resetPatternGroup();
        StartedProgramTest::TearDown();
    }
    // A square contour of the drawing, selected.
    void selectSquare(double size)
    {
        const C_point corners[] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
        C_database *database = currentDatabase();
        for (int i = 0; i < 4; ++i) {
            auto *side = new CLINE(corners[i], corners[(i + 1) % 4]);
            database->add(side);
            database->addToTmpList(side);
        }
    }
    void clickSystemEntry(int module, int command)
    {
        openNestedMenu("extra", "datei");
        openFromFurtherMenu("system");
        C_picture *entry = furtherEntry(module, command);
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
        handleEvents();
    }
};

// The user fills a selected square from the menu "system" with the pattern file of the user
// folder, then a second square with the same pattern through the plain fill entry.
TEST_F(PatternFillMenuTest, TheUserFillsSelectedContoursWithAPatternFromTheMenu)
{
    selectSquare(100);
    clickSystemEntry(88, 1);
    ASSERT_NE(patternGroup(), nullptr);
    EXPECT_EQ(drawnOfType<C_shatch>().size(), 1u);
    EXPECT_TRUE(currentDatabase()->getTmpList().isEmpty());

    selectSquare(50);
    clickSystemEntry(88, 0);
    EXPECT_EQ(drawnOfType<C_shatch>().size(), 2u);
    EXPECT_TRUE(currentDatabase()->getTmpList().isEmpty());
}

} // namespace
