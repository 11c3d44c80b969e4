#include "foundation/streams.h"

#include "support/output_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What each fsync of a save saw: the synced path and the watched target's bytes at that moment.
struct C_sync
{
    std::string path;
    std::string targetBytes;
};

struct C_sync_log
{
    std::string target;   // empty: nothing is recorded
    std::vector<C_sync> syncs;
};

C_sync_log syncLog;

// What this program's rename does instead of renaming, while set.
enum class T_rename_fault
{
    none,
    fails,       // fails with EIO, as a failing disk does
    killsUs,     // the process is killed as the rename starts
};
T_rename_fault renameFault = T_rename_fault::none;

std::string bytesOf(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// This program's fsync: records what a save syncs, then syncs.
extern "C" int fsync(int descriptor)
{
    if (!syncLog.target.empty()) {
        std::error_code error;
        const fs::path synced =
            fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
        syncLog.syncs.push_back({synced.string(), bytesOf(syncLog.target)});
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

// This program's rename: the fault set, else the system's rename.
extern "C" int rename(const char *from, const char *to)
{
    if (renameFault == T_rename_fault::fails) {
        errno = EIO;
        return -1;
    }
    if (renameFault == T_rename_fault::killsUs)
        ::kill(::getpid(), SIGKILL);
    return static_cast<int>(syscall(SYS_rename, from, to));
}

namespace {

class StreamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "streams-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    // A failed write stops every later stream until the error is cleared.
    void TearDown() override
    {
        clearStreamWriteError();
        fs::remove_all(dir);
    }

    std::string path(const char *name) const { return (dir / name).string(); }

    static std::string contents(const std::string &file) { return bytesOf(file); }

    static void put(const std::string &file, const std::string &bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    static std::string hex(const std::string &bytes)
    {
        std::string text;
        for (unsigned char b : bytes) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", b);
            text += pair;
        }
        return text;
    }

    fs::path dir;
};

TEST_F(StreamsTest, WritesNumbersBigEndianAndLinesAsGiven)
{
    const struct {
        const char *what;
        std::function<int(C_outstream &)> write;
        const char *bytes;
    } cases[] = {
        {"int 0x77777777", [](C_outstream &o) { return o.writeInt32(0x77777777); }, "77777777"},
        {"int 2048", [](C_outstream &o) { return o.writeInt32(2048); }, "00000800"},
        {"int -2", [](C_outstream &o) { return o.writeInt32(-2); }, "FFFFFFFE"},
        {"short 0x1234", [](C_outstream &o) { return o.writeInt16(0x1234); }, "1234"},
        {"double 1.0", [](C_outstream &o) { return o.writeDouble(1.0); }, "3FF0000000000000"},
        {"double -2.5", [](C_outstream &o) { return o.writeDouble(-2.5); }, "C004000000000000"},
        {"only the low 16 bits of the reverse flag count",
         [](C_outstream &o) { return o.write("\x01\x02", 2, 0x10000); }, "0102"},
        {"string abc", [](C_outstream &o) { return o.writeString("abc"); }, "0003616263"},
        {"empty string", [](C_outstream &o) { return o.writeString(""); }, "0000"},
        {"null string", [](C_outstream &o) { return o.writeString(C_string()); }, "0000"},
        {"line stops at LF", [](C_outstream &o) { return o.writeLine("a\nb", 0); }, "610A"},
        {"line stops at CR", [](C_outstream &o) { return o.writeLine("a\rb", 1); }, "610D0A"},
        {"line with CR LF", [](C_outstream &o) { return o.writeLine("xy", 1); }, "78790D0A"},
        {"null line", [](C_outstream &o) { return o.writeLine(nullptr, 0); }, "0A"},
        {"single byte", [](C_outstream &o) { return o.writeByte('E'); }, "45"},
    };
    const std::string file = path("out");
    for (const auto &c : cases) {
        {
            int status = 1;
            C_outstream out(file.c_str(), status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(c.write(out), 1) << c.what;
        }
        EXPECT_EQ(hex(contents(file)), c.bytes) << c.what;
    }
}

// The values are placed across the boundary of the output buffer and of the input buffer.
TEST_F(StreamsTest, ReadsBackAcrossBufferFills)
{
    const std::string file = path("numbers");
    const std::string longText(3000, 't');
    for (const int boundary : {C_stream::bufferSize, C_stream::fileBufferSize}) {
        SCOPED_TRACE(boundary);
        const std::string prefix(static_cast<size_t>(boundary) - 3, 'p');
        {
            int status = 1;
            C_outstream out(file.c_str(), status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(out.write(prefix.data(), static_cast<int>(prefix.size()), 0), 1);
            EXPECT_EQ(out.writeInt32(0x12345678), 1);
            EXPECT_EQ(out.writeInt16(-300), 1);
            EXPECT_EQ(out.writeDouble(-1e-300), 1);
            EXPECT_EQ(out.writeString(longText.c_str()), 1);
            EXPECT_EQ(out.writeString("abc"), 1);
        }
        int status = 1;
        C_instream in(file.c_str(), status);
        ASSERT_EQ(status, 0);
        std::string readPrefix(prefix.size(), '\0');
        int i = 0;
        short s = 0;
        double d = 0;
        C_string text;
        EXPECT_EQ(in.read(readPrefix.data(), static_cast<int>(readPrefix.size()), 0), 1);
        EXPECT_EQ(readPrefix, prefix);
        EXPECT_EQ(in.readInt32(i), 1);
        EXPECT_EQ(i, 0x12345678);
        EXPECT_EQ(in.readInt16(s), 1);
        EXPECT_EQ(s, -300);
        EXPECT_EQ(in.readDouble(d), 1);
        EXPECT_EQ(d, -1e-300);
        EXPECT_EQ(in.readString(text), 2);
        EXPECT_EQ(text, longText.c_str());
        EXPECT_EQ(in.readString(text), 2);
        EXPECT_EQ(text, "abc");
        EXPECT_EQ(in.readInt32(i), 0);
    }
}

// A file read ahead gives the bytes a plain read gives, to its end and after steps back across a
// refill or inside the buffer; the reading ahead starts after the first bytes were read, as a
// drawing's header is read before it.
TEST_F(StreamsTest, AFileReadAheadGivesTheBytesOfAPlainRead)
{
    const std::string file = path("ahead");
    std::string bytes(5 * static_cast<size_t>(C_stream::fileBufferSize) + 123, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) >> 5);
    put(file, bytes);
    const size_t buffer = C_stream::fileBufferSize;
    // Where the reads stop, each followed by a step back of some bytes, before the rest is read.
    const std::vector<std::vector<std::pair<size_t, int>>> cases = {
        {},
        {{buffer + 2, 10}, {3 * buffer + 1, 5}, {3 * buffer + 100, 20}},
        {{2 * buffer + 500, 100}},
    };
    for (const auto &stepsBack : cases) {
        SCOPED_TRACE(stepsBack.size());
        int status = 1;
        C_instream in(file.c_str(), status);
        ASSERT_EQ(status, 0);
        std::string read(16, '\0');
        ASSERT_EQ(in.read(read.data(), 16, 0), 1);
        in.readAhead();
        size_t at = 16;
        for (const auto &[until, back] : stepsBack) {
            std::string part(until - at, '\0');
            ASSERT_EQ(in.read(part.data(), static_cast<int>(part.size()), 0), 1);
            read += part;
            ASSERT_TRUE(in.stepBack(back)) << until;
            read.resize(read.size() - static_cast<size_t>(back));
            at = until - static_cast<size_t>(back);
        }
        std::string rest(bytes.size() - at, '\0');
        ASSERT_EQ(in.read(rest.data(), static_cast<int>(rest.size()), 0), 1);
        read += rest;
        EXPECT_TRUE(read == bytes);
        unsigned char after = 0;
        EXPECT_EQ(in.readByte(after), 0);
        EXPECT_TRUE(in.atEnd());
    }
}

TEST_F(StreamsTest, ReadStopsAtTheEndOfTheFile)
{
    const std::string file = path("short");
    put(file, "\x01\x02\x03");
    int status = 1;
    C_instream in(file.c_str(), status);
    ASSERT_EQ(status, 0);
    unsigned char dest[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(in.read(dest, 4, byteOrderSwitch), 0);
    EXPECT_EQ(hex(std::string(dest, dest + 4)), "EE030201");
}

TEST_F(StreamsTest, ReadStringAnswersHowFarItGot)
{
    const struct {
        std::string bytes;
        int result;
        const char *text;                 // null: the string is null
    } cases[] = {
        {std::string("\x00\x03" "abc", 5), 2, "abc"},
        {std::string("\x00\x00", 2), 2, nullptr},
        {std::string("\x00\x05" "ab", 4), 1, "ab"},
        {std::string("\xFF\xFE" "ab", 4), 1, nullptr},
        {std::string("\x00", 1), 0, nullptr},
        {"", 0, nullptr},
    };
    const std::string file = path("string");
    for (const auto &c : cases) {
        put(file, c.bytes);
        int status = 1;
        C_instream in(file.c_str(), status);
        ASSERT_EQ(status, 0);
        C_string s = "old";
        EXPECT_EQ(in.readString(s), c.result) << hex(c.bytes);
        EXPECT_EQ(s, c.text) << hex(c.bytes);
    }
}

TEST_F(StreamsTest, ReadLineSplitsAtLineEnds)
{
    const std::string a1023(1023, 'a');
    const struct {
        std::string bytes;
        int crFlag;
        std::vector<std::string> lines;
    } cases[] = {
        {"x\r\ny", 0, {"x", "y"}},
        {"a\rb\n", 1, {"a", "b"}},
        {"a\rb\n", 0, {"a\rb"}},
        {"a\r", 1, {"a"}},
        {"a\r", 0, {"a\r"}},
        {"\n\nz\n", 0, {"", "", "z"}},
        {"", 0, {}},
        // CR LF split between two buffer fills is still one line end.
        {a1023 + "\r\nb", 0, {a1023, "b"}},
        {a1023 + "\r\nb", 1, {a1023, "b"}},
        {a1023 + "\rb", 0, {a1023 + "\rb"}},
        {a1023 + "\rb", 1, {a1023, "b"}},
        {std::string(3000, 'l') + "\nnext", 0, {std::string(2047, 'l'), "next"}},
    };
    const std::string file = path("lines");
    for (const auto &c : cases) {
        const std::string what = c.bytes.substr(0, 20) + " flag " + std::to_string(c.crFlag);
        put(file, c.bytes);
        int status = 1;
        C_instream in(file.c_str(), status);
        ASSERT_EQ(status, 0);
        C_string line;
        for (const std::string &expected : c.lines) {
            ASSERT_EQ(in.readLine(line, c.crFlag), 1) << what;
            EXPECT_EQ(line, expected.c_str()) << what;
        }
        EXPECT_EQ(in.readLine(line, c.crFlag), 0) << what;
        EXPECT_EQ(line, nullptr) << what;
    }
}

TEST_F(StreamsTest, WritesReachTheFileOnlyInWholeBuffersOrByItself)
{
    const std::string file = path("buffered");
    int status = 1;
    C_outstream out(file.c_str(), status);
    ASSERT_EQ(status, 0);
    constexpr int size = C_stream::fileBufferSize;
    const std::string block(size - 1, 'b');
    EXPECT_EQ(out.write(block.data(), size - 1, 0), 1);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(out.write("c", 1, 0), 1);
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_EQ(out.write("def", 3, 0), 1);
    EXPECT_EQ(out.writeByte('E'), 1);
    EXPECT_EQ(fs::file_size(file), size + 4);
    EXPECT_EQ(out.writeLine("gh", 0), 1);
    EXPECT_EQ(out.flush(), 1);
    EXPECT_EQ(contents(file), block + "cdefEgh\n");
}

TEST_F(StreamsTest, PaddedCloseAddsZeroBuffersAndTrailer)
{
    const struct {
        int dataBytes;
        size_t fileSize;
    } cases[] = {
        {5, 1024 + 1024 + 4},
        {0, 1024 + 1024 + 4},
        {1024, 1024 + 2048 + 4},
        {1500, 2048 + 1024 + 4},
    };
    const std::string file = path("padded");
    for (const auto &c : cases) {
        const std::string data(static_cast<size_t>(c.dataBytes), 'd');
        {
            int status = 1;
            C_padded_outstream out(file.c_str(), status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(out.write(data.data(), c.dataBytes, 0), 1);
        }
        const std::string bytes = contents(file);
        ASSERT_EQ(bytes.size(), c.fileSize) << c.dataBytes;
        EXPECT_EQ(bytes.substr(0, data.size()), data) << c.dataBytes;
        EXPECT_EQ(bytes.find_first_not_of('\0', data.size()), c.fileSize - 3) << c.dataBytes;
        EXPECT_EQ(hex(bytes.substr(c.fileSize - 4)), "00080000") << c.dataBytes;
    }
}

TEST_F(StreamsTest, OpenFailureGivesStatusMinusOne)
{
    const std::string missing = path("no-such-folder/file");
    int status = 0;
    C_instream in(missing.c_str(), status);
    EXPECT_EQ(status, -1);
    status = 0;
    C_outstream out(missing.c_str(), status);
    EXPECT_EQ(status, -1);
}

// A flush fails in the middle of a buffer (the limit is not a multiple of it). The error stops
// every output stream, also one opened after the failure, survives the opening of any stream,
// and is cleared only on request; every stream that lost data deletes its file.
TEST_F(StreamsTest, FailedWriteStopsAllOutputAndDeletesTheFiles)
{
    const std::string failing = path("failing"), other = path("other"), later = path("later");
    const int result = runWithFileSizeLimit(1500, [&] {
        int status = 1;
        C_outstream a(failing.c_str(), status);
        C_outstream b(other.c_str(), status);
        if (b.writeLine("before", 0) != 1)
            return 1;
        const std::string big(2 * C_stream::fileBufferSize, 'x');
        if (a.write(big.data(), static_cast<int>(big.size()), 0) != 0 || !streamWriteFailed())
            return 2;
        if (b.writeLine("after", 0) != 0 || a.writeInt32(1) != 0)
            return 3;
        {
            C_instream in(failing.c_str(), status);
            if (status != 0 || !streamWriteFailed())
                return 4;
        }
        {
            C_outstream c(later.c_str(), status);
            if (!streamWriteFailed() || c.writeLine("refused", 0) != 0)
                return 5;
        }
        clearStreamWriteError();
        C_outstream d(later.c_str(), status);
        if (d.writeLine("ok", 0) != 1)
            return 6;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(failing));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(contents(later), "ok\n");
}

TEST_F(StreamsTest, FailedFlushAtCloseDeletesTheFileAndSetsTheError)
{
    const std::string plain = path("plain"), padded = path("padded");
    const int result = runWithFileSizeLimit(1500, [&] {
        int status = 1;
        {
            C_outstream out(plain.c_str(), status);
            const std::string data(2000, 'x');
            if (out.write(data.data(), 2000, 0) != 1)
                return 1;
        }
        if (!streamWriteFailed())
            return 2;
        clearStreamWriteError();
        {
            C_padded_outstream out(padded.c_str(), status);
            if (out.write("12345", 5, 0) != 1)
                return 3;
        }
        return streamWriteFailed() ? 0 : 4;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_FALSE(fs::exists(padded));
}

TEST_F(StreamsTest, StringBeyondTheLengthFieldFailsTheWrite)
{
    const struct {
        size_t length;
        bool fits;
    } cases[] = {{32767, true}, {32768, false}};
    const std::string file = path("string");
    for (const auto &c : cases) {
        clearStreamWriteError();
        const C_string text = std::string(c.length, 's').c_str();
        {
            int status = 1;
            C_outstream out(file.c_str(), status);
            EXPECT_EQ(out.writeString(text), c.fits ? 1 : 0) << c.length;
            EXPECT_EQ(streamWriteFailed(), !c.fits) << c.length;
        }
        EXPECT_EQ(fs::exists(file), c.fits) << c.length;
    }
}

// After a power loss the target is the old file or the whole new one: the new file reaches the
// disk under its temporary name, the folder after the rename.
TEST_F(StreamsTest, ASaveSyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt)
{
    const std::string target = path("drawing");
    put(target, "old");
    syncLog.target = target;
    const T_save_result result = saveReplacing(target.c_str(), [](C_outstream &out) {
        return out.write("new", 3, 0) == 1;
    });
    const std::vector<C_sync> syncs = std::move(syncLog.syncs);
    syncLog = {};
    EXPECT_EQ(result, T_save_result::saved);
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_EQ(fs::path(syncs[0].path).parent_path(), dir);
    EXPECT_NE(syncs[0].path, target);
    EXPECT_EQ(syncs[0].targetBytes, "old");
    EXPECT_EQ(syncs[1].path, dir.string());
    EXPECT_EQ(syncs[1].targetBytes, "new");
    EXPECT_EQ(contents(target), "new");
}

// A save through a symbolic link replaces the file the link names, beside it, and the link
// stays: a link beside the drawing's folder, one in another folder (relative or absolute), a
// chain of links and a link naming a file not yet there.
TEST_F(StreamsTest, ASaveThroughALinkReplacesTheFileTheLinkNames)
{
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "other");
    struct Case
    {
        const char *link;
        fs::path named;
        const char *file;
    };
    const Case cases[] = {
        {"beside", "real/target", "real/target"},
        {"other/relative", "../real/target", "real/target"},
        {"other/absolute", dir / "real/target", "real/target"},
        {"chain", "other/relative", "real/target"},
        {"dangling", "real/new", "real/new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        put(path("real/target"), "old");
        fs::create_symlink(c.named, dir / c.link);
        const T_save_result result = saveReplacing(path(c.link).c_str(), [](C_outstream &out) {
            return out.write("new", 3, 0) == 1;
        });
        EXPECT_EQ(result, T_save_result::saved);
        EXPECT_TRUE(fs::is_symlink(dir / c.link));
        EXPECT_EQ(fs::read_symlink(dir / c.link), c.named);
        EXPECT_EQ(contents(path(c.file)), "new");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 2)
        << "a temporary file is left";
}

// A target that is there and is no regular file is refused before anything is written, and it
// stays as it was, also named through a link: a pipe, a folder, a link to a folder and a loop of
// links.
TEST_F(StreamsTest, ASaveRefusesATargetThatIsNoRegularFile)
{
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("folder", dir / "to-folder");
    fs::create_symlink("pipe", dir / "to-pipe");
    fs::create_symlink("loop", dir / "loop");
    struct Case
    {
        const char *name;
        fs::file_type type;
    };
    const Case cases[] = {
        {"pipe", fs::file_type::fifo},         {"folder", fs::file_type::directory},
        {"to-folder", fs::file_type::symlink}, {"to-pipe", fs::file_type::symlink},
        {"loop", fs::file_type::symlink},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool written = false;
        const T_save_result result = saveReplacing(path(c.name).c_str(), [&written](C_outstream &) {
            written = true;
            return true;
        });
        EXPECT_EQ(result, T_save_result::refused);
        EXPECT_FALSE(written);
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 5);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// The file names a folder takes, up to 255 bytes, save: the temporary beside the target cuts the
// name it carries, never the target's, and keeps whole UTF-8 characters ("ä" is two bytes).
TEST_F(StreamsTest, ANameOfUpTo255BytesSaves)
{
    const std::string umlauts = [] {
        std::string text;
        for (int i = 0; i < 127; ++i)
            text += "\xC3\xA4";
        return text;
    }();
    for (const std::string &name :
         {std::string(244, 'L'), std::string(249, 'L'), std::string(255, 'L'), umlauts,
          "L" + umlauts}) {
        SCOPED_TRACE(name.size());
        const std::string target = path(name.c_str());
        for (const char *bytes : {"old", "new"}) {
            const T_save_result result = saveReplacing(target.c_str(), [bytes](C_outstream &out) {
                return out.write(bytes, 3, 0) == 1;
            });
            EXPECT_EQ(result, T_save_result::saved);
            EXPECT_EQ(contents(target), bytes);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
            << "a temporary file is left";
        fs::remove(target);
    }
}

// A save removes the temporaries of its target that killed saves left: unlocked and untouched
// for minutes. One that another process is writing (locked), one made a moment ago, those of
// other targets and the user's files that only look alike stay.
TEST_F(StreamsTest, ASaveRemovesTheLeftoversOfKilledSavesOfItsTarget)
{
    const auto made = [this](const char *name, bool old) {
        put(path(name), "partly written");
        if (old) {
            const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 600, 0}};
            utimensat(AT_FDCWD, path(name).c_str(), times, 0);
        }
    };
    const char *removed[] = {".plate.kvd.tolvix-Ab12C9", ".plate.kvd.tolvix-000000"};
    const char *kept[] = {".plate.kvd.tolvix-Qw34er", ".plate.kvd.tolvix-young1",
                          ".other.kvd.tolvix-Ab12C9", "plate.kvd.070325",
                          ".plate.kvd.tolvix-Ab-2C9", ".plate.kvd.Ab12C9"};
    for (const char *name : removed)
        made(name, true);
    for (const char *name : kept)
        made(name, std::string(name) != ".plate.kvd.tolvix-young1");
    // The process writing the first of the kept ones holds its lock.
    const int writing = open(path(kept[0]).c_str(), O_RDONLY);
    ASSERT_EQ(flock(writing, LOCK_EX), 0);

    const T_save_result result = saveReplacing(path("plate.kvd").c_str(), [](C_outstream &out) {
        return out.write("new", 3, 0) == 1;
    });
    close(writing);
    EXPECT_EQ(result, T_save_result::saved);
    EXPECT_EQ(contents(path("plate.kvd")), "new");
    for (const char *name : removed)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char *name : kept)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST(SaveTemporaries, AreToldFromOtherFilesByTheirName)
{
    const std::string longest = "/d/." + std::string(240, 'L') + ".tolvix-Ab12C9";
    for (const char *name : {"/d/.a.pdf.tolvix-Ab12C9", ".a.tolvix-000000", longest.c_str()})
        EXPECT_TRUE(isSaveTemporary(name)) << name;
    for (const char *name : {"/d/a.pdf.tolvix-Ab12C9", "/d/.a.pdf.tolvix-Ab12C", "/d/.a.pdf.Ab12C9",
                             "/d/.a.pdf.tolvix-Ab-2C9", "/.d.tolvix-Ab12C9/a.pdf", "a.pdf.cm7eJf"})
        EXPECT_FALSE(isSaveTemporary(name)) << name;
}

// A replacement whose rename fails, or that is killed as it renames, keeps the file it was to
// replace, whole, and leaves no temporary; a failed rename says so, with its reason in errno: for the drawing (synced) and for the outputs made
// again from it (not synced), small, and large enough that its cached pages are let go while
// the new file is written.
TEST_F(StreamsTest, AReplacementKeepsTheOldFileWhenItsRenameFailsOrIsKilled)
{
    const std::string target = path("sheet.pdf");
    const auto writeNew = [](const char *written) {
        std::ofstream(written, std::ios::binary) << "new";
        return T_save_result::saved;
    };
    const std::string large(std::size_t{3} << 20, 'o');
    for (const bool durable : {false, true})
        for (const std::string &old : {std::string("old"), large}) {
            SCOPED_TRACE(std::string(durable ? "durable " : "not durable ") +
                         std::to_string(old.size()));
            put(target, old);
            renameFault = T_rename_fault::fails;
            const T_save_result failed = replaceWithWritten(target.c_str(), writeNew, durable);
            renameFault = T_rename_fault::none;
            EXPECT_EQ(failed, T_save_result::notRenamed);
            EXPECT_EQ(errno, EIO) << "the rename's reason";
            EXPECT_EQ(contents(target), old);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

            const pid_t child = fork();
            if (child == 0) {
                renameFault = T_rename_fault::killsUs;
                replaceWithWritten(target.c_str(), writeNew, durable);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(contents(target), old);
            for (const auto &entry : fs::directory_iterator(dir))
                if (entry.path() != target)
                    fs::remove(entry.path());   // the killed replacement's temporary

            EXPECT_EQ(replaceWithWritten(target.c_str(), writeNew, durable), T_save_result::saved);
            EXPECT_EQ(contents(target), "new");
        }
}

} // namespace
