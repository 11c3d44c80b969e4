/*
 * Tests two uses of the nested file menu: placing a symbol delivered in an exchange file, and
 * printing a folder overview to PDF. For the symbol, the test writes the file and publishes its
 * path in an environment variable; one command reads it and places a nested group, and another
 * passes the picked symbol's identifier to a receiver that records it. Placement state and
 * receiver live outside the fixture, which therefore clears them after each test.
 */
#include "modules/velmar/velmar_steps.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/drawing_overview.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/pdf_print_chooser.h"
#include "support/started_program.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The user places the symbol the link delivers from the menu "velmar" (opened from "datei"),
// then hands its identifier to the link with "VELMAR Kennung 1".
class VelmarMenuTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        resetVelmarPlacement();
        setVelmarLinkReceiver([this](const std::string &value) { handed.push_back(value); });
    }
    void TearDown() override
    {
        // The receiver captures this, so it has to go before the fixture is destroyed.
        setVelmarLinkReceiver(nullptr);
        resetVelmarPlacement();
        StartedProgramTest::TearDown();
    }

    static std::string keyLine(const char *keyword, int group, int entity)
    {
        // With a keyword of five characters the fields add up to 46; line break and terminator
        // make 48, which fits.
        char line[64];
        std::snprintf(line, sizeof line, "%-5s%6d%3d%1d%4d%4d%2d%10d%10d%1d\n", keyword, 0, 1, 0,
                      5, 1, 0, group, entity, 0);
        return line;
    }
    // Two groups of a line each, named and tagged as one symbol.
    void deliverSymbol()
    {
        const std::string meta = (root / "symbol").string();
        setenv("VELMAR_META", meta.c_str(), 1);
        // The variable holds the path without the final t: for "symbol" the file written is
        // "symbolt". The temporary stream closes at the end of the statement, so the data is
        // written out before a command reads it.
        std::ofstream(meta + "t") << keyLine("@LINE", 1, 1) << "0 0\n40 0\n"
                                  << keyLine("@LINE", 2, 2) << "0 0\n0 40\n"
                                  << keyLine("@ATTR", 1, 3) << "6\n Ventil\n"
                                  << keyLine("@ATTS", 2, 4) << "2\n 47\n@ENDE\n";
    }
    void clickVelmarEntry(int command)
    {
        openNestedMenu("extra", "datei");
        openFromFurtherMenu("velmar");
        C_picture *entry = furtherEntry(20, command);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
    }

    EnvironmentGuard environment{"VELMAR_META"};
    std::vector<std::string> handed;
};

TEST_F(VelmarMenuTest, ASymbolIsPlacedTurnedAndItsIdentifierHandedToTheLink)
{
    deliverSymbol();
    clickVelmarEntry(253);
    QTest::mouseMove(canvas(), QPoint(300, 300));
    QTest::mouseMove(canvas(), QPoint(310, 300));
    ASSERT_NE(velmarImport(), nullptr) << "the preview read the exchange file";
    moveAndClick(QPoint(300, 300));
    QTest::mouseMove(canvas(), QPoint(300, 200));
    moveAndClick(QPoint(300, 200)); // upwards: a quarter turn
    EXPECT_EQ(velmarImport(), nullptr);

    C_geometric *symbol = C_group_iterator(currentDatabase()->getRootGroup()).next();
    ASSERT_NE(symbol, nullptr);
    EXPECT_STREQ(symbol->getNameText(), "Ventil");
    C_geometric *first = C_group_iterator(static_cast<C_group *>(symbol)).next();
    const C_line_geometry &line =
        static_cast<CLINE *>(C_group_iterator(static_cast<C_group *>(first)).next())->getGeometry();
    // The first line was delivered as (0, 0) to (40, 0). After the quarter turn its x stays
    // constant and its length runs along y, divided by the scale: 20 at a scale of 2.
    EXPECT_NEAR(line.p2.x, line.p1.x, 1e-6);
    EXPECT_NEAR(line.p2.y - line.p1.y, 40.0 / settings().getScale(), 1e-6);

    // Symbols are picked whole once the groups are closed.
    QTest::mouseClick(mainEntry(67, 0)->getLabelWidget(), Qt::LeftButton);
    clickVelmarEntry(258);
    // The midpoint belongs to this line alone, whereas its start is shared with the symbol's other
    // line.
    const QPoint onLine = canvas()->worldToPixel((line.p1 + line.p2) * 0.5);
    clickCanvas(onLine.x(), onLine.y());
    EXPECT_EQ(handed, std::vector<std::string>{"47"});
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace

namespace {

using DrawingOverviewMenuTest = StartedProgramTest;

// "Zeichnungsübersicht drucken" of the menu "datei" prints the list of the base folder.
TEST_F(DrawingOverviewMenuTest, TheOverviewOfTheFolderIsPrintedFromTheFileMenu)
{
    const std::filesystem::path folder = root / "zeichnungen";
    std::filesystem::create_directories(folder / "teile");
    fileFolders().baseFolder = folder.c_str();
    const C_pdf_print_chooser chooser((root / "liste.pdf").string());
    ASSERT_TRUE(clickNestedEntry("extra", "datei", 13, 60));
    EXPECT_STREQ(overviewFolder().c_str(), folder.c_str());
    // file_size throws if no PDF was written, which fails the test as well.
    EXPECT_GT(std::filesystem::file_size(root / "liste.pdf"), 0u);
    EXPECT_TRUE(shell->messages.empty());
}

} // namespace
