#include "exchange/iges_converter.h"

#include "converter_fakes.h"
#include "saving_fixture.h"

#include "database/attr_geometric.h"
#include "database/group.h"
#include "exchange/converters.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file commands with the IGES converters installed; the folder bin of the test's root comes
// first on the search path.
class IgesConverterTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        writeLib("messages_qt", (std::string(savingCatalogue) + "1625\tNOTHING\n").c_str());
        fs::create_directories(root / "bin");
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        registerIgesConverters();
    }
    void TearDown() override
    {
        setExportWriter(T_export::iges, nullptr);
        setExportWriter(T_export::igesTranslator, nullptr);
        registerConverter("igesin", nullptr);
        settings().setOutputMode(T_output_mode::drawing);
        SavingTest::TearDown();
    }

    void fakeConverter(const char *name, int exitCode)
    {
        writeFakeConverter(root / "bin" / name, file("run.txt"), exitCode);
    }
    std::vector<std::string> run() const { return recordedRun(file("run.txt")); }
    // The temporary drawing files left behind.
    int leftOver() const { return filesStartingWith(root, "~igs-"); }
    bool open(const std::string &path)
    {
        fileFolders().drawingPath = path.c_str();
        return commands.readDrawing(0) == 0;
    }

    // The converters of the build come first on the search path.
    void useBuiltConverters()
    {
        setenv("PATH", (std::string(TOLVIX_IGES_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
        unwindAllocationsFully();
    }

    EnvironmentGuard environment{"PATH", "ASAN_OPTIONS"};
};

// The converters run in the installation folder with full paths; a failing one fails the save
// (the IGES file's name with message 58, which names igesout) or the open (message 93), and no
// temporary file stays.
TEST_F(IgesConverterTest, TheConvertersRunInTheInstallationFolderAndTheirFailureIsTold)
{
    fakeConverter("igesout", 1);
    fakeConverter("igesin", 1);
    settings().setOutputMode(T_output_mode::iges);
    EXPECT_EQ(saveAs(file("plan")), 6058);
    EXPECT_STREQ(fileFolders().dxfExportPath.c_str(), file("plan.igs").c_str());
    std::vector<std::string> lines = run();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], fs::canonical(root).string());
    EXPECT_TRUE(fs::path(lines[1]).filename().string().starts_with("~igs-")) << lines[1];
    EXPECT_EQ(lines[2], file("plan.igs"));
    EXPECT_EQ(leftOver(), 0);

    std::ofstream(file("teil.igs")) << "IGES\n";
    EXPECT_FALSE(open(file("teil.igs")));
    lines = run();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], file("teil.igs"));
    EXPECT_EQ(database->countElements(), 4);
}

// An IGES file written without entities, as the drawing holds nothing IGES shows, is a save
// that the user is told of with the file's name; in the IGES output mode and through the
// translator alike, every save that wrote the file says so.
TEST_F(IgesConverterTest, AnIgesFileWithoutEntitiesIsSavedAndSaid)
{
    struct Case
    {
        T_output_mode outputMode;
        const char *converter;
        int status, result;
        std::vector<std::string> messages;
    };
    const std::string said = file("plan.igs") + ": NOTHING";
    const std::string written = "WRITTEN " + file("plan.igs");
    for (const Case &c : {
             Case{T_output_mode::iges, "igesout", 4, 0, {said, written}},
             Case{T_output_mode::iges, "igesout", 0, 0, {written}},
             Case{T_output_mode::iges, "igesout", 2, 6058, {}},
             Case{T_output_mode::igesTranslator, "dwgconv", 4, 0, {said, written}},
             Case{T_output_mode::igesTranslator, "dwgconv", 0, 0, {written}},
             Case{T_output_mode::igesTranslator, "dwgconv", 1, 1094, {}},
         }) {
        SCOPED_TRACE(std::string(c.converter) + " " + std::to_string(c.status));
        fakeConverter(c.converter, c.status);
        settings().setOutputMode(c.outputMode);
        shell.messages.clear();
        EXPECT_EQ(saveAs(file("plan")), c.result);
        EXPECT_EQ(shell.messages, c.messages);
    }
}

// The IGES translator mode writes the translator file, which the translator built beside the
// program turns into IGES; the IGES file opens in the IGES output mode with the lines on their
// layers, in their line types.
TEST_F(IgesConverterTest, TheTranslatorWritesIges)
{
    useBuiltConverters();
    C_group_iterator lines(database->getRootGroup());
    int layer = 3;
    while (C_geometric *line = lines.next()) {
        line->setLayer(layer);
        line->setLineType(layer++ - 2);
    }
    settings().setOutputMode(T_output_mode::igesTranslator);
    ASSERT_EQ(saveAs(file("plan")), 0);
    ASSERT_TRUE(fs::exists(file("plan.igs")));
    EXPECT_EQ(filesStartingWith(root, "~dwg-"), 0);
    settings().setOutputMode(T_output_mode::iges);
    newDrawing();
    ASSERT_TRUE(open(file("plan.igs")));
    std::vector<std::pair<int, int>> looks;
    C_group_iterator back(database->getRootGroup());
    while (C_geometric *line = back.next())
        looks.emplace_back(line->getLayer(), dynamic_cast<C_attr_geometric *>(line)->getLineType());
    EXPECT_EQ(looks, (std::vector<std::pair<int, int>>{{3, 1}, {4, 2}, {5, 3}}));
}

// Saved in the IGES output mode, the drawing opens from the IGES file with its lines.
TEST_F(IgesConverterTest, TheInstalledConvertersTakeADrawingThroughIges)
{
    useBuiltConverters();
    settings().setOutputMode(T_output_mode::iges);
    ASSERT_EQ(saveAs(file("plan")), 0);
    ASSERT_TRUE(fs::exists(file("plan.igs")));
    newDrawing();
    EXPECT_TRUE(open(file("plan.igs")));
    EXPECT_EQ(database->countElements(), 4);
    EXPECT_EQ(leftOver(), 0);
}

} // namespace
