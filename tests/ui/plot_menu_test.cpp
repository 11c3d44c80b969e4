#include "database/database.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/started_program.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PlotMenuTest : public StartedProgramTest
{
};

// "Plotten" in the main menu writes the drawing area into the current plotter's plot file, named
// by the answer to the question, in the user's plot folder, and says where it went.
TEST_F(PlotMenuTest, ThePlotEntryWritesThePlotFileOfTheCurrentPlotter)
{
    std::filesystem::create_directories(root / "user" / "lib");
    std::ofstream(root / "user" / "lib" / "config") << "Pplotter1 H2\n";
    settings().setPlotterNumber(1);
    currentDatabase()->add(new CLINE(C_line_geometry({10, 10}, {200, 100})));

    C_picture *entry = mainEntry(7, 1);
    ASSERT_NE(entry, nullptr);
    shell->answer("");
    QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);

    const std::filesystem::path file = root / "user" / "plot" / "plot.H2";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(shell->questions.size(), 1u);
    EXPECT_EQ(shell->messages,
              std::vector<std::string>{std::string(C_message(1485).getText()) + " " +
                                       file.string()});
}

// The user picks "Fenster plotten" in the menu "datei", clicks the two corners of a window and
// answers the name question: the plot file of that name is there.
TEST_F(PlotMenuTest, ThePlotWindowEntryPlotsTheClickedWindow)
{
    std::filesystem::create_directories(root / "user" / "lib");
    std::ofstream(root / "user" / "lib" / "config") << "Pplotter1 H2\n";
    settings().setPlotterNumber(1);
    currentDatabase()->add(new CLINE(C_line_geometry(canvas()->pixelToWorld(100, 300),
                                                     canvas()->pixelToWorld(500, 300))));

    ASSERT_TRUE(clickNestedEntry("extra", "datei", 20, 24));
    moveAndClick(QPoint(200, 200));
    shell->answer("fenster");
    moveAndClick(QPoint(400, 400));

    const std::filesystem::path file = root / "user" / "plot" / "fenster.H2";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    ASSERT_EQ(shell->questions.size(), 1u);
    EXPECT_NE(std::find(shell->prompts.begin(), shell->prompts.end(),
                        std::string(C_message(145).getText())),
              shell->prompts.end());
}

} // namespace
