#include "exchange/dxf_converter.h"

#include "converter_fakes.h"
#include "saving_fixture.h"

#include "platform/folders.h"
#include "support/child_process.h"
#include "support/dxf_audit.h"
#include "support/dxf_lines.h"
#include "support/environment_guard.h"
#include "support/legacy_files.h"
#include "support/output_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file commands with the DXF writers installed; "dxfout" is found first in the folder
// bin of the test's root.
class DxfConverterTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        writeLib("messages_qt", (std::string(savingCatalogue) +
                                 "57\tDXF NOT WRITTEN\n1580\tBINARY\n1581\tIN PART\n"
                                 "1582\tBEYOND\n1616\tLEFT OUT\n")
                                    .c_str());
        fs::create_directories(root / "bin");
        setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        registerDxfConverters();
    }
    void TearDown() override
    {
        setExportWriter(T_export::dxf, nullptr);
        setExportWriter(T_export::dxfCopy, nullptr);
        setExportWriter(T_export::titleBlock, nullptr);
        setExportWriter(T_export::dxfTranslator, nullptr);
        settings().setOutputMode(T_output_mode::drawing);
        SavingTest::TearDown();
    }

    // A "dxfout" that notes its folder and arguments, keeps the drawing it was given and exits
    // with the code.
    void fakeConverter(int exitCode)
    {
        writeFakeConverter(root / "bin" / "dxfout", file("run.txt"), exitCode,
                           "cp \"$1\" " + file("given.kvd") + "\n");
    }
    std::vector<std::string> run() const { return recordedRun(file("run.txt")); }
    // The temporary drawing files left in the user folder.
    int leftOver() const { return filesStartingWith(root, "~dxf-"); }

    EnvironmentGuard path{"PATH"};
};

// The converter runs in the installation folder on a drawing file of the drawing's lines, with
// the full target, the language letter and, with the switch variant, "-sw".
TEST_F(DxfConverterTest, TheDxfSaveAndTheDxfCopyRunTheConverter)
{
    struct Case
    {
        T_output_mode outputMode;
        int dxfCopy, switchVariant;
        const char *target;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {T_output_mode::dxf, 0, 0, "plan.dxf", {"-d"}},
        {T_output_mode::dxf, 0, 1, "plan.dxf", {"-d", "-sw"}},
        {T_output_mode::drawing, 2, 0, "plan.dxf", {"-d"}},
    };
    fakeConverter(0);
    settings().setDxfLanguage("d");
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outputMode) * 10 + c.switchVariant);
        fs::remove(file("run.txt"));
        settings().setOutputMode(c.outputMode);
        settings().setDxfBackupMode(c.dxfCopy);
        settings().setDxfSwitchVariant(c.switchVariant);
        EXPECT_EQ(saveAs(file("plan")), 0);
        const std::vector<std::string> lines = run();
        ASSERT_EQ(lines.size(), 3 + c.options.size());
        EXPECT_EQ(lines[0], fs::canonical(root).string());
        EXPECT_EQ(lines[2], file(c.target));
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.options);
        EXPECT_TRUE(loadsWithLines(file("given.kvd"), 3));
        EXPECT_EQ(leftOver(), 0);
        // Only the drawing file saves the drawing.
        EXPECT_EQ(database->isModified(), c.outputMode != T_output_mode::drawing);
        database->setModified(1);
    }
}

// A converter that fails or is missing fails the save and the copy alike with the DXF file's
// name and the message that names the converter, not with the drawing's name.
TEST_F(DxfConverterTest, AFailedConverterFailsTheSaveOrTheCopyNamingTheDxfFile)
{
    struct Case
    {
        bool installed;
        T_output_mode outputMode;
    };
    for (const Case &c :
         {Case{true, T_output_mode::dxf}, Case{false, T_output_mode::dxf},
          Case{true, T_output_mode::drawing}, Case{false, T_output_mode::drawing}}) {
        SCOPED_TRACE(c.installed * 10 + static_cast<int>(c.outputMode));
        fs::remove(root / "bin" / "dxfout");
        fs::remove(file("teil.kvd"));
        if (c.installed)
            fakeConverter(1);
        settings().setOutputMode(c.outputMode);
        settings().setDxfBackupMode(c.outputMode == T_output_mode::drawing ? 2 : 0);
        fileFolders().dxfExportPath = "";
        EXPECT_EQ(saveAs(file("teil")), messageDxfNotWritten);
        EXPECT_STREQ(fileFolders().dxfExportPath.c_str(), file("teil.dxf").c_str());
        EXPECT_EQ(loadsWithLines(file("teil.kvd"), 3), c.outputMode == T_output_mode::drawing);
        EXPECT_EQ(leftOver(), 0);
    }
}

// What a failed converter says of its reason (a full disk, a folder of the target's name) is
// shown beside the prompt; a converter that succeeds is not heard.
TEST_F(DxfConverterTest, AFailedConverterSaysItsReasonBesideThePrompt)
{
    const std::string reason = "dxfout: cannot write teil.dxf: No space left on device";
    settings().setOutputMode(T_output_mode::dxf);
    for (const int exitCode : {2, 0}) {
        SCOPED_TRACE(exitCode);
        writeFakeConverter(root / "bin" / "dxfout", file("run.txt"), exitCode,
                           "echo '" + reason + "' >&2\n");
        shell.messages.clear();
        EXPECT_EQ(saveAs(file("teil")), exitCode == 0 ? 0 : messageDxfNotWritten);
        const bool said = std::find(shell.messages.begin(), shell.messages.end(), reason) !=
                          shell.messages.end();
        EXPECT_EQ(said, exitCode != 0);
    }
}

// The import tells the user, with the file's name, that "dxfin" refused a binary DXF file or
// read one in part, cut short, cut at a bound or without elements the program cannot make; the
// part read is the converted drawing.
TEST_F(DxfConverterTest, TheImportNamesABinaryDxfFileAndOneReadInPart)
{
    const struct
    {
        int status;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {4, 4, {"plan.dxf: BINARY"}},
        {5, 0, {"plan.dxf: IN PART"}},
        {6, 0, {"plan.dxf: BEYOND"}},
        {7, 0, {"plan.dxf: LEFT OUT"}},
        {0, 0, {}},
        {1, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        shell.messages.clear();
        writeFakeConverter(root / "bin" / "dxfin", file("run.txt"), c.status);
        EXPECT_EQ(runConverter("dxfin", "plan.dxf", file("plan.kvd").c_str()), c.result);
        EXPECT_EQ(shell.messages, c.messages);
    }
}

// The title block goes through the outside program "kopfout", started in the working folder with
// the drawing written as for DXF, under the name typed for it, the target and the language
// letter, each one argument however it is spelt; a failing or missing program fails the save with
// the drawing's name and leaves the drawing's own name as it was.
TEST_F(DxfConverterTest, TheTitleBlockSaveRunsKopfoutOnTheDrawingWrittenForDxf)
{
    struct Case
    {
        bool installed;
        int exitCode, result;
    };
    settings().setDxfLanguage("e");
    settings().setOutputMode(T_output_mode::titleBlock);
    const std::string target = file("kopf; rm -rf x $(id)");
    for (const Case &c : {Case{true, 0, 0}, Case{true, 3, 1094}, Case{false, 0, 1094}}) {
        SCOPED_TRACE(c.installed * 10 + c.exitCode);
        fs::remove(file("run.txt"));
        fs::remove(file("given.kvd"));
        fs::remove(root / "bin" / "kopfout");
        if (c.installed)
            writeFakeConverter(root / "bin" / "kopfout", file("run.txt"), c.exitCode,
                               "cp \"$1\" " + file("given.kvd") + "\n");
        database->getHeader().setName("alt");
        EXPECT_EQ(saveAs(target, "Kopfblatt"), c.result);
        EXPECT_EQ(database->getHeader().getName(), c.result == 0 ? "Kopfblatt" : "alt");
        EXPECT_EQ(leftOver(), 0);
        if (!c.installed)
            continue;
        const std::vector<std::string> lines = run();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], fs::canonical(fs::current_path()).string());
        EXPECT_EQ(lines[2], target + ".kvd");
        EXPECT_EQ(lines[3], "-e");
        EXPECT_TRUE(loadsWithLines(file("given.kvd"), 3));
        C_database *drawing = currentDatabase();
        C_database given;
        setCurrentDatabase(&given);
        ASSERT_EQ(loadDrawing(file("given.kvd").c_str(), nullptr), 0);
        EXPECT_EQ(given.getHeader().getName(), "Kopfblatt");
        setCurrentDatabase(drawing);
    }
}

TEST_F(DxfConverterTest, TheInstalledConverterWritesTheDxfFile)
{
    setenv("PATH", (std::string(TOLVIX_DXFOUT_FOLDER) + ":" + std::getenv("PATH")).c_str(), 1);
    settings().setOutputMode(T_output_mode::dxf);
    EXPECT_EQ(saveAs(file("plan")), 0);
    C_dxf_lines dxf;
    DL_Dxf reader;
    ASSERT_TRUE(reader.in(file("plan.dxf"), &dxf));
    EXPECT_EQ(dxf.lines.size(), 3u);
    EXPECT_EQ(dxfAuditFindings(file("plan.dxf")), "");
}

// Under a file-size limit the installed converters end with the system's reason and status 2,
// where the limit's signal ended them without a word, and leave neither a temporary beside the
// target nor their copy of the drawing in the temporary folder.
TEST_F(DxfConverterTest, TheInstalledConvertersSayWhyTheyStopAtTheFileSizeLimit)
{
    for (int i = 3; i < 3000; ++i)
        addLine(i);
    const std::string drawing = file("gross.kvd");
    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::drawing, 1, 0), 0);
    const std::string said = file("said.txt");
    for (const std::string &program : {std::string(TOLVIX_DXFOUT_FOLDER) + "/dxfout",
                                       std::string(TOLVIX_IGES_FOLDER) + "/igesout"}) {
        SCOPED_TRACE(program);
        const int status = runWithFileSizeLimit(fs::file_size(drawing) / 2, [&] {
            std::signal(SIGXFSZ, SIG_DFL);
            if (!std::freopen(said.c_str(), "w", stderr))
                return 100;
            return exitCodeWithin(startProgram({program, drawing, file("ziel")}),
                                  std::chrono::seconds(60));
        });
        EXPECT_EQ(status, 2);
        EXPECT_NE(fileText(said).find(std::strerror(EFBIG)), std::string::npos) << fileText(said);
        for (const fs::path &folder : {root, fs::path(tempFolder().c_str())})
            for (const auto &entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name.find(".tolvix-") == std::string::npos &&
                            !name.starts_with("export-"))
                    << entry.path();
            }
        EXPECT_FALSE(fs::exists(file("ziel")));
    }
}

// A drawing of the old binary format goes through the converter as the program opens it.
TEST_F(DxfConverterTest, TheInstalledConverterWritesADrawingOfTheOldFormat)
{
    using namespace legacy_files;
    const Bytes old = fileBytes(
        {{C_record{1, doubles({0, 0, 0, 7})}, C_record{1, doubles({1, 2, 30, 2})}}});
    std::ofstream(file("old.kvd"), std::ios::binary)
        .write(reinterpret_cast<const char *>(old.data()), static_cast<std::streamsize>(old.size()));
    const std::string command = std::string(TOLVIX_DXFOUT_FOLDER) + "/dxfout '" +
                                file("old.kvd") + "' '" + file("old.dxf") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    C_dxf_lines dxf;
    DL_Dxf reader;
    ASSERT_TRUE(reader.in(file("old.dxf"), &dxf));
    ASSERT_EQ(dxf.lines.size(), 2u);
    const double expected[2][4] = {{0, 0, 0, 7}, {1, 2, 30, 2}};
    for (int i = 0; i < 2; ++i) {
        const DL_LineData &line = dxf.lines[i];
        EXPECT_EQ(std::vector<double>({line.x1, line.y1, line.x2, line.y2}),
                  std::vector<double>(expected[i], expected[i] + 4))
            << "line " << i;
    }
}

} // namespace
