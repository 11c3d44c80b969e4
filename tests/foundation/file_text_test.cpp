#include "foundation/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace
