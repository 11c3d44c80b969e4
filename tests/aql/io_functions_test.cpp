/*
 * Runs the binary file functions on real files and checks the bytes written, the values read and
 * the numbers of the reports. open() yields a descriptor value that goes first into the argument
 * list of a writer or reader, and the tests close it before they read a written file back. Refused
 * opens and reads give an invalid value and a recorded number instead of stopping. The last test
 * reaches the same functions through the registered table, where the context is an installed one
 * rather than an argument.
 */
#include "aql/io_functions.h"
#include "aql/files.h"
#include "aql/value_makers.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

// A fresh temporary folder as HOME, and a context whose reports are recorded.
class AqlIoFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "aql-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = std::filesystem::canonical(pattern);
        setenv("HOME", root.c_str(), 1);
        fut_reset();
        // The context only points at the state. Both are members of the fixture, and each test
        // gets a new fixture, so the recorded numbers start empty.
        context.state = &reports.state;
    }
    void TearDown() override
    {
        fut_reset();
        std::filesystem::remove_all(root);
    }

    // Each call gets its own vector of arguments. With none, data() may be null and the count is
    // 0, so a handler has to look at the count first.
    aql_value call(aql_builtin_handler handler, std::vector<aql_value> arguments)
    {
        aql_value result;
        handler(context, arguments.data(), static_cast<std::int32_t>(arguments.size()), result);
        return result;
    }
    // The path is absolute, so the file lies in the temporary folder whatever the working folder
    // is.
    aql_value open(const std::string &name, const char *mode)
    {
        return call(aql_bin_open, {text((root / name).string()), text(mode)});
    }
    void writeFile(const std::string &name, const Bytes &bytes) const
    {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as empty, just like an empty one.
    Bytes readFile(const std::string &name) const
    {
        std::ifstream in(root / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
    EnvironmentGuard environment{"HOME"};
    Reports reports;
    aql_builtin_context context;
};

// Copies the real in the byte order of the host, which equals the order in the file on a
// little-endian machine.
Bytes bytesOf(double real)
{
    Bytes bytes(8);
    std::memcpy(bytes.data(), &real, 8);
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST_F(AqlIoFunctions, WritersPutEachValueInItsLittleEndianWidth)
{
    // Integers are cut to the low bytes of the width: 65537 is 0x10001 and leaves 01 00 as a
    // short, 0x1ff leaves ff as a byte. Reals take eight bytes with each writer. Strings go out
    // without a terminator, and a zero byte inside them is kept.
    struct Case {
        aql_builtin_handler writer;
        std::vector<aql_value> values;
        Bytes bytes;
    } cases[] = {
        {aql_bin_write, {integer(1), real(1.0), text("ab")},
         concat({{1, 0, 0, 0}, bytesOf(1.0), {'a', 'b'}})},
        {aql_bin_write, {integer(-2), text(std::string_view("a\0b", 3))}, {0xfe, 0xff, 0xff, 0xff, 'a', 0, 'b'}},
        {aql_bin_write_short, {integer(65537), integer(-1), real(-0.5)},
         concat({{1, 0, 0xff, 0xff}, bytesOf(-0.5)})},
        {aql_bin_write_byte, {integer(0x1ff), integer(128), real(2.0)}, concat({{0xff, 0x80}, bytesOf(2.0)})},
        {aql_bin_write, {}, {}},
    };
    for (Case &c : cases) {
        // Opening for output empties the file, so each row starts from nothing.
        aql_value file = open("out.bin", "output");
        std::vector<aql_value> arguments{file};
        arguments.insert(arguments.end(), c.values.begin(), c.values.end());
        EXPECT_TRUE(call(c.writer, arguments).is(aql_type::invalid));
        call(aql_bin_close, {file});
        EXPECT_EQ(readFile("out.bin"), c.bytes) << c.bytes.size();
    }
    EXPECT_TRUE(reports.numbers.empty());
}

TEST_F(AqlIoFunctions, AValueOfAnotherTypeIsReportedAndTheWriterGoesOn)
{
    struct Case {
        aql_builtin_handler writer;
        int wrongType;
    } cases[] = {{aql_bin_write, 79}, {aql_bin_write_short, 81}, {aql_bin_write_byte, 83}};
    for (const Case &c : cases) {
        // The numbers pile up over calls, so each row clears them before counting its own.
        reports.numbers.clear();
        aql_value file = open("out.bin", "output");
        aql_value group;
        group.set_group();
        call(c.writer, {file, integer(7), boolean(true), group, integer(8)});
        call(aql_bin_close, {file});
        // One report for the boolean and one for the group; the integers around them pass.
        EXPECT_EQ(reports.numbers, (std::vector<int>{c.wrongType, c.wrongType}));
        Bytes written = readFile("out.bin");
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.front(), 7);
        // The two integers have the same width, so the second starts in the middle: at 4 of 8
        // bytes for bin_write, 2 of 4 for shorts and 1 of 2 for bytes.
        EXPECT_EQ(written[written.size() / 2], 8);
    }
    reports.numbers.clear();
    aql_value file = open("out.bin", "output");
    // Only bin_write takes strings. The two narrow writers report them as a wrong type and leave
    // the file empty.
    call(aql_bin_write_short, {file, text("ab")});
    call(aql_bin_write_byte, {file, text("ab")});
    EXPECT_EQ(reports.numbers, (std::vector<int>{81, 83}));
    call(aql_bin_close, {file});
    EXPECT_TRUE(readFile("out.bin").empty());
}

TEST_F(AqlIoFunctions, AWriterWithoutAnOpenDescriptorWritesNothing)
{
    aql_value file = open("out.bin", "output");
    // The refused first arguments are a string, a plain integer, none at all and, after the close,
    // a closed descriptor. Each writer has its own number for this, apart from the one for a wrong
    // value.
    call(aql_bin_write, {text("out.bin"), integer(1)});
    call(aql_bin_write_short, {integer(3), integer(1)});
    call(aql_bin_write_byte, {});
    call(aql_bin_close, {file});
    call(aql_bin_write, {file, integer(1)});
    EXPECT_EQ(reports.numbers, (std::vector<int>{80, 82, 84, 80}));
    EXPECT_TRUE(readFile("out.bin").empty());
}

TEST_F(AqlIoFunctions, ReadersSignExtendAndReportAShortRead)
{
    // Read in order: 04 03 02 81 is 0x81020304, negative as a 32-bit integer; ff ff is -1; 80 is
    // -128; 7f is 127; and 01 remains.
    writeFile("in.bin", {0x04, 0x03, 0x02, 0x81, 0xff, 0xff, 0x80, 0x7f, 0x01});
    aql_value file = open("in.bin", "input");
    EXPECT_EQ(call(aql_bin_read_int, {file}).integer(), static_cast<std::int32_t>(0x81020304));
    EXPECT_EQ(call(aql_bin_read_short, {file}).integer(), -1);
    EXPECT_EQ(call(aql_bin_read_byte, {file}).integer(), -128);
    EXPECT_EQ(call(aql_bin_read_byte, {file}).integer(), 127);
    EXPECT_TRUE(reports.numbers.empty());

    // One byte is left: too few for a short, the byte is still read after it.
    EXPECT_TRUE(call(aql_bin_read_short, {file}).is(aql_type::invalid));
    EXPECT_TRUE(call(aql_bin_read_int, {file}).is(aql_type::invalid));
    // The failed short has used up the last byte, so this reader finds the end of the file too and
    // the same number 91 comes three times.
    EXPECT_TRUE(call(aql_bin_read_byte, {file}).is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, (std::vector<int>{91, 91, 91}));
}

TEST_F(AqlIoFunctions, ReadersRefuseAnythingButOneOpenDescriptor)
{
    writeFile("in.bin", {1, 2, 3, 4});
    aql_value file = open("in.bin", "input");
    // A second descriptor for the same file: closing it leaves the first one open.
    aql_value closed = open("in.bin", "input");
    call(aql_bin_close, {closed});
    struct Case {
        aql_builtin_handler reader;
        int wrongArgument;
    } cases[] = {{aql_bin_read_int, 92}, {aql_bin_read_short, 93}, {aql_bin_read_byte, 94}};
    for (const Case &c : cases) {
        reports.numbers.clear();
        EXPECT_TRUE(call(c.reader, {}).is(aql_type::invalid));
        EXPECT_TRUE(call(c.reader, {file, file}).is(aql_type::invalid));
        // A plain 0 is refused although it could be a handle number: only a descriptor object
        // counts.
        EXPECT_TRUE(call(c.reader, {integer(0)}).is(aql_type::invalid));
        EXPECT_TRUE(call(c.reader, {closed}).is(aql_type::invalid));
        EXPECT_EQ(reports.numbers, std::vector<int>(4, c.wrongArgument));
    }
    // The refused calls with two arguments did not move the position, so the first four bytes are
    // still to be read.
    EXPECT_EQ(call(aql_bin_read_int, {file}).integer(), 0x04030201);
}

TEST_F(AqlIoFunctions, OpenTakesAPathAndOneOfThreeModes)
{
    writeFile("old.bin", {9, 9});
    // The modes are "input", "output" and "append". An unknown mode or a failing open gives 74, a
    // wrong count or type of arguments 75.
    EXPECT_TRUE(open("old.bin", "read").is(aql_type::invalid));
    EXPECT_TRUE(open("missing.bin", "input").is(aql_type::invalid));
    EXPECT_TRUE(open("no/such/folder.bin", "output").is(aql_type::invalid));
    EXPECT_TRUE(call(aql_bin_open, {text("x.bin")}).is(aql_type::invalid));
    EXPECT_TRUE(call(aql_bin_open, {text("x.bin"), integer(1)}).is(aql_type::invalid));
    EXPECT_TRUE(call(aql_bin_open, {text("x.bin"), text("output"), text("x")}).is(aql_type::invalid));
    EXPECT_EQ(reports.numbers, (std::vector<int>{74, 74, 74, 75, 75, 75}));
    EXPECT_FALSE(std::filesystem::exists(root / "x.bin"));

    aql_value file = open("old.bin", "append");
    ASSERT_TRUE(file.is(aql_type::object));
    EXPECT_STREQ(file.object()->type->name, "file_descriptor");
    call(aql_bin_write_byte, {file, integer(1)});
    call(aql_bin_close, {file});
    EXPECT_EQ(readFile("old.bin"), (Bytes{9, 9, 1}));

    // Opening for output is enough to empty an existing file; nothing has to be written.
    file = open("old.bin", "output");
    call(aql_bin_close, {file});
    EXPECT_TRUE(readFile("old.bin").empty());

    // The home prefix is expanded; a created file is not executable.
    mode_t previous = umask(022);
    file = call(aql_bin_open, {text("~new.bin"), text("output")});
    // The mask belongs to the whole process, so it is put back right after the file is created.
    umask(previous);
    call(aql_bin_write_byte, {file, integer(5)});
    call(aql_bin_close, {file});
    EXPECT_EQ(readFile("new.bin"), Bytes{5});
    struct stat info {};
    ASSERT_EQ(stat((root / "new.bin").c_str(), &info), 0);
    // A creation mode of 0666 under the mask 022 comes out as 0644. Execute bits in the mode would
    // show up here.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AqlIoFunctions, CloseRefusesASecondCloseAndTheLastReleaseClosesAnOpenFile)
{
    aql_value file = open("out.bin", "output");
    // The object's data points at the system handle. It is copied out now because fcntl needs the
    // number after the close, when it answers -1 for a handle that is no longer open.
    int handle = *static_cast<int *>(file.object()->data);
    ASSERT_NE(fcntl(handle, F_GETFD), -1);
    // The copy shares the object with file, so closing through one makes the other refuse with 77.
    aql_value copy = file;
    call(aql_bin_close, {file});
    EXPECT_EQ(fcntl(handle, F_GETFD), -1);
    call(aql_bin_close, {copy});
    call(aql_bin_close, {});
    call(aql_bin_close, {text("out.bin")});
    EXPECT_EQ(reports.numbers, (std::vector<int>{77, 77, 77}));

    aql_value other = open("out.bin", "output");
    handle = *static_cast<int *>(other.object()->data);
    // No other value holds this object, so the release is the last one and closes the handle
    // without bin_close.
    other.release();
    EXPECT_EQ(fcntl(handle, F_GETFD), -1);
}

TEST_F(AqlIoFunctions, TheTableAnswersItsRowsWithTheInstalledContext)
{
    // The tables must be registered before the list is walked. The search below ends on null if
    // the name is not there.
    aql_register_builtin_tables();
    const aql_function_table *table = aql_function_tables();
    while (table && std::strcmp(table->name, "io functions") != 0)
        table = table->next;
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    // A row with a null pattern ends the table. The names are compared in order, so moving a row
    // changes the result.
    for (const aql_function_row *row = table->rows; row->pattern; ++row)
        names.emplace_back(row->pattern);
    EXPECT_EQ(names, (std::vector<std::string>{"bin_open", "bin_close", "bin_write", "bin_write_short",
                                               "bin_write_byte", "parse_string", "read_string",
                                               "parse_comment", "bin_read_int", "bin_read_short",
                                               "bin_read_byte"}));

    aql_value function;
    // The lookup gives a function object whose data is its table row.
    aql_function_lookup(*table, "bin_open", function);
    ASSERT_TRUE(function.is(aql_type::object));
    auto *row = static_cast<const aql_function_row *>(function.object()->data);
    // A row's handler gets the function value where the direct calls pass a context, so the
    // context has to be installed beforehand. The previous one is put back because this one ends
    // with the fixture.
    aql_builtin_context *previous = aql_set_builtin_context(&context);
    aql_value arguments[] = {text("x"), text("read")}, result;
    row->handler(function, arguments, 2, result);
    aql_set_builtin_context(previous);
    // The unknown mode "read" was reported into this fixture, which proves that the installed
    // context was used.
    EXPECT_EQ(reports.numbers, std::vector<int>{74});
}
