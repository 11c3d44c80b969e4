#include "foundation/file_text.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file is read whole up to the limit, also across the pieces it is read in; a larger one and a
// missing one are told apart and leave no text.
TEST(FileText, ReadsAFileWithinItsLimitAndRefusesALargerOrMissingOne)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tolvix-file-text-" + std::to_string(getpid()));
    const std::string bytes(100 * 1024, 'x');
    std::ofstream(file, std::ios::binary) << bytes;
    std::string text = "old";

    EXPECT_EQ(readFileText(file.c_str(), bytes.size(), text), T_file_text::read);
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(readFileText(file.c_str(), bytes.size() - 1, text), T_file_text::tooLarge);
    EXPECT_TRUE(text.empty());
    std::filesystem::remove(file);
    EXPECT_EQ(readFileText(file.c_str(), bytes.size(), text), T_file_text::unreadable);
    EXPECT_TRUE(text.empty());
}

// A pipe is no file to read: it would block until another program wrote to it. A child reads it,
// so that a hang ends with the child.
TEST(FileText, APipeOrAFolderIsUnreadable)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tolvix-file-text-" + std::to_string(getpid()));
    std::filesystem::create_directory(folder);
    const std::string pipe = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::string text;
        _exit(readFileText(pipe.c_str(), 100, text) == T_file_text::unreadable ? 0 : 1);
    }
    EXPECT_EQ(exitCodeWithin(child, std::chrono::seconds(10)), 0);
    std::string text = "old";
    EXPECT_EQ(readFileText(folder.c_str(), 100, text), T_file_text::unreadable);
    EXPECT_TRUE(text.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
