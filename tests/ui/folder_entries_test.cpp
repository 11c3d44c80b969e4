#include "settings/file_folders.h"
#include "support/scripted_selector.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using FolderEntriesTest = StartedProgramTest;

// A folder made through its entry, a drawing put into it and deleted through its entry, then the
// empty folder removed through its entry: each asks the file dialog, the delete also the question.
TEST_F(FolderEntriesTest, TheFolderAndDeleteEntriesMakeDeleteAndRemove)
{
    C_scripted_selector selector;
    const fs::path folder = root / "auftrag";
    selector.confirmFolder(folder.string());
    QTest::mouseClick(mainEntry(13, 5)->getLabelWidget(), Qt::LeftButton);
    ASSERT_TRUE(fs::is_directory(folder));

    const fs::path drawing = folder / "alt.kvd";
    std::ofstream(drawing) << "x";
    selector.chooseFile(folder.string(), drawing.string());
    shell->yes();
    QTest::mouseClick(mainEntry(13, 6)->getLabelWidget(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(drawing));

    selector.confirmFolder(folder.string());
    QTest::mouseClick(mainEntry(13, 4)->getLabelWidget(), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(shell->unanswered(), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
