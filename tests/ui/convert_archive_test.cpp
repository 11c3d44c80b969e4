// scripts/cluster/convert_archive with an sbatch of the test's own first on PATH, which runs the
// array's tasks here one after the other (leaving out those in FAKE_SBATCH_SKIP) and notes the
// words it was given.

#include "elements/line.h"
#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char fakeSbatch[] = R"(#!/bin/sh
echo "$@" >"$FAKE_SBATCH_LOG"
for word; do
    case $word in --array=1-*) count=${word#--array=1-} ;; esac
    task=$word
done
status=0
i=1
while [ "$i" -le "$count" ]; do
    case " $FAKE_SBATCH_SKIP " in
    *" $i "*) ;;
    *) SLURM_ARRAY_TASK_ID=$i "$task" || status=$? ;;
    esac
    i=$((i + 1))
done
exit "$status"
)";

// The folder "archive": eight drawings of 1 to 8 lines, one of 20 lines in sub/ that writes the
// PDF of plan3.kvd (the folder "twenty" has it alone), four cut short and a note.
class ConvertArchive : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        archive = root / "archive";
        fs::create_directories(archive / "sub");
        for (int i = 0; i < 8; ++i)
            writeDrawing(archive / ("plan" + std::to_string(i) + ".kvd"), i + 1);
        writeDrawing(archive / "sub" / "plan3.kvd", 20);
        fs::create_directories(root / "twenty");
        writeDrawing(root / "twenty" / "twenty.kvd", 20);
        for (const char *cut : {"sub/cut.kvd", "broken.kvd", "torn.kvd", "sub/zz.kvd"})
            std::ofstream(archive / cut) << "Tolvix Drawing 9\n";
        std::ofstream(archive / "notes.txt") << "no drawing\n";
        fs::create_directories(root / "bin");
        std::ofstream(root / "bin" / "sbatch") << fakeSbatch;
        fs::permissions(root / "bin" / "sbatch", fs::perms::owner_all);
    }

    void writeDrawing(const fs::path &path, int lines)
    {
        newDrawing();
        for (int i = 0; i < lines; ++i)
            database->add(new CLINE(C_point(0, i), C_point(10, i)));
        ASSERT_EQ(saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0), 0);
    }

    // The exit code of the words run with the test's sbatch first on PATH; their standard
    // error goes into errors.txt.
    int run(std::vector<std::string> words, const std::string &skip = "")
    {
        const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");
        std::vector<std::string> command = {
            "sh", "-c", "\"$@\" 2>>\"$0\"", (root / "errors.txt").string(), "env", "-u",
            "DISPLAY", "-u", "WAYLAND_DISPLAY", "PATH=" + path,
            "FAKE_SBATCH_LOG=" + (root / "sbatch.log").string(), "FAKE_SBATCH_SKIP=" + skip};
        command.insert(command.end(), words.begin(), words.end());
        return exitCodeWithin(startProgram(command), std::chrono::seconds(120));
    }
    int convertInShards(const std::vector<std::string> &options, const std::string &skip = "")
    {
        std::vector<std::string> words = {
            std::string(TOLVIX_TEST_SOURCE_DIR) + "/scripts/cluster/convert_archive", "-n", "3",
            "-t", TOLVIX_PROGRAM, "-w", (root / "work").string(), "-r",
            (root / "merged.report").string()};
        words.insert(words.end(), options.begin(), options.end());
        return run(words, skip);
    }
    // The PDFs in the folder with their bytes; they are taken away.
    std::map<std::string, std::string> takePdfs() const
    {
        std::map<std::string, std::string> pdfs;
        for (const auto &entry : fs::directory_iterator(archive))
            if (entry.path().extension() == ".pdf") {
                pdfs[entry.path().filename().string()] = fileText(entry.path());
                fs::remove(entry.path());
            }
        return pdfs;
    }

    fs::path archive;
};

// The shards write the PDFs one run writes, and their merged report is that run's report.
TEST_F(ConvertArchive, TheShardsGiveWhatOneRunGives)
{
    ASSERT_EQ(run({TOLVIX_PROGRAM, "-pdf_convert", archive.string(), "--report",
                   (root / "single.report").string()}),
              1)
        << fileText(root / "errors.txt");
    const std::map<std::string, std::string> single = takePdfs();
    ASSERT_EQ(single.size(), 8u);
    ASSERT_EQ(run({TOLVIX_PROGRAM, "-pdf_convert", (root / "twenty").string()}), 0);
    EXPECT_EQ(single.at("plan3.pdf"), fileText(root / "twenty" / "twenty.pdf"));

    EXPECT_EQ(convertInShards({archive.string(), "--", "--partition=drafts"}), 1)
        << fileText(root / "errors.txt");

    EXPECT_EQ(takePdfs(), single);
    EXPECT_EQ(fileText(root / "merged.report"), fileText(root / "single.report"));
    const std::string sbatch = fileText(root / "sbatch.log");
    EXPECT_NE(sbatch.find("--wait --array=1-3 "), std::string::npos) << sbatch;
    EXPECT_NE(sbatch.find(" --partition=drafts "), std::string::npos) << sbatch;
}

// The status of the whole is the highest of the shards': 3 for a shard that never ran, whose
// drawings the merged report then does not count; 2 for shards that refused their list.
TEST_F(ConvertArchive, TheWorstShardGivesTheStatus)
{
    EXPECT_EQ(convertInShards({archive.string()}, "2"), 3);
    int counted = 0;
    for (const std::string &line : fileLines(root / "merged.report"))
        if (line.find("failure") != 0)
            counted += std::stoi(line.substr(line.find('\t') + 1));
    // A single run counts the thirteen drawings and the note.
    EXPECT_LT(counted, 14);
    takePdfs();

    std::ofstream(root / "list.txt") << "plan1.kvd\n../escape.kvd\n";
    EXPECT_EQ(convertInShards({"-l", (root / "list.txt").string(), archive.string()}), 2);
    EXPECT_TRUE(takePdfs().empty());

    EXPECT_EQ(convertInShards({"-n", "0", archive.string()}), 2);
    EXPECT_EQ(convertInShards({(root / "gone").string()}), 2);
}

} // namespace
