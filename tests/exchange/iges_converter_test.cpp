#include "exchange/iges_converter.h"

#include "converter_fakes.h"
#include "saving_fixture.h"

#include "exchange/converters.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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
        fs::create_directories(root / "bin");
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        registerIgesConverters();
    }
    void TearDown() override
    {
        setExportWriter(T_export::iges, nullptr);
        registerConverter("igesin", nullptr);
        settings().setOutputMode(1);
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

    EnvironmentGuard environment{"PATH", "ASAN_OPTIONS"};
};

// The converters run in the installation folder with full paths; a failing one fails the save
// (the drawing's name with message 94) or the open (message 93), and no temporary file stays.
TEST_F(IgesConverterTest, TheConvertersRunInTheInstallationFolderAndTheirFailureIsTold)
{
    fakeConverter("igesout", 1);
    fakeConverter("igesin", 1);
    settings().setOutputMode(3);
    EXPECT_EQ(saveAs(file("plan")), 1094);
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

// Saved in the IGES output mode, the drawing opens from the IGES file with its lines.
TEST_F(IgesConverterTest, TheInstalledConvertersTakeADrawingThroughIges)
{
    setenv("PATH", (std::string(TOLVIX_IGES_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
    // OpenCASCADE keeps its table of settings until the converter ends; the leak check of a
    // sanitizer build knows that only from the full stacks.
    const char *options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           ((options ? std::string(options) : "") + ":fast_unwind_on_malloc=0").c_str(), 1);
    settings().setOutputMode(3);
    ASSERT_EQ(saveAs(file("plan")), 0);
    ASSERT_TRUE(fs::exists(file("plan.igs")));
    newDrawing();
    EXPECT_TRUE(open(file("plan.igs")));
    EXPECT_EQ(database->countElements(), 4);
    EXPECT_EQ(leftOver(), 0);
}

} // namespace
