/*
 * Checks that C_device_stream opens a path for reading and writing, reports the outcome through
 * its error argument, and passes single lines in both directions. Ordinary files show what has
 * reached the device, and a named pipe plays a device that answers. Each test works in a fresh
 * folder that is removed afterwards.
 */
#include "devices/device_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DeviceStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // then holds the real folder name.
        std::string pattern = ::testing::TempDir() + "device-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string contentOf(const fs::path &path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path folder;
};

TEST_F(DeviceStreamTest, TextsAreCutAtTheirLineBreakAndReachTheDeviceAtOnce)
{
    const fs::path device = folder / "digi";
    std::ofstream(device) << "alt";
    {
        // Starts at a value other than success, so the 0 must come from the constructor.
        int error = 1;
        C_device_stream stream(device.c_str(), error);
        ASSERT_EQ(error, 0);
        EXPECT_EQ(stream.writeText("OK\r\nnicht"), 1);
        // Read through a second stream while the first is still open, so text held back in a
        // buffer would be missing. The old "alt" is gone, and "\r\n" has become "\n".
        EXPECT_EQ(contentOf(device), "OK\n");
        EXPECT_EQ(stream.writeText("M2\nweg"), 1);
        EXPECT_EQ(stream.writeChar('X'), 1);
        EXPECT_EQ(contentOf(device), "OK\nM2\nX");
    }
    EXPECT_EQ(contentOf(device), "OK\nM2\nX");
}

TEST_F(DeviceStreamTest, LinesAreReadFromAPipeWhateverTheirEnding)
{
    const fs::path device = folder / "fifo";
    ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
    // The far end of the line, held open for reading and writing so that no open blocks.
    const int far = ::open(device.c_str(), O_RDWR);
    ASSERT_GE(far, 0);
    // One line for each ending. The "\n" after "78\r" must not count as an empty line of its own.
    const std::string sent = "12,34\r56,78\r\n90,12\n";
    ASSERT_EQ(::write(far, sent.data(), sent.size()), ssize_t(sent.size()));
    {
        int error = 1;
        C_device_stream stream(device.c_str(), error);
        ASSERT_EQ(error, 0);
        C_string line;
        for (const char *expected : {"12,34", "56,78", "90,12"}) {
            ASSERT_EQ(stream.readLine(line), 1);
            EXPECT_EQ(line, expected);
        }
        // The text has no line break, so writeText must add one: far keeps the pipe open, and
        // readLine would otherwise wait for an end that never comes.
        EXPECT_EQ(stream.writeText("S"), 1);
        ASSERT_EQ(stream.readLine(line), 1);   // the pipe hands it back to its reader
        EXPECT_EQ(line, "S");
    }
    ::close(far);
}

TEST_F(DeviceStreamTest, APathThatCannotBeOpenedBothWaysIsAnError)
{
    // A folder cannot be opened for writing, and no file can be created below a missing folder.
    for (const fs::path &path : {folder, folder / "fehlt" / "digi"}) {
        int error = 0;
        C_device_stream stream(path.c_str(), error);
        EXPECT_EQ(error, -1) << path;
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DeviceStreamTest, TheEndOfTheInputLeavesTheLineAsItWas)
{
    const fs::path device = folder / "digi";
    std::ofstream(device) << "alt";   // the output part empties it
    int error = 1;
    C_device_stream stream(device.c_str(), error);
    ASSERT_EQ(error, 0);
    C_string line("vorher");
    EXPECT_EQ(stream.readLine(line), 0);
    EXPECT_EQ(line, "vorher");
}

} // namespace
