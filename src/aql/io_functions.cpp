/*
 * Gives aql programs binary files through POSIX descriptors. bin_open puts the descriptor into a
 * heap block held by an object value; the other functions get the block back through openHandle,
 * and bin_close stores -1 in it, so later uses of that object are refused. The writers share
 * writeValues and differ in their WriterRules, the readers share readInteger and differ in width
 * and error number. Failures are reported as runtime errors on the context's report state.
 */
#include "aql/io_functions.h"

#include "aql/files.h"
#include "aql/pool.h"
#include "aql/standard_input.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the io functions write numbers in the machine's form, which files hold little-endian");

namespace {

constexpr int closedHandle = -1;

// The release function of the descriptor type: it closes a file the program left open. A block
// holding -1 is only freed, because the system may have given the old number to another file.
void closeOnRelease(void *data)
{
    int *handle = static_cast<int *>(data);
    if (!handle)
        return;
    if (*handle != closedHandle)
        close(*handle);
    mem_free(handle);
}

// The handle block of a descriptor whose file is open; null for any other value.
int *openHandle(const aql_value &value)
{
    void *data = nullptr;
    if (!aql_get_object_data(value, data, &aql_file_descriptor_type()) || !data)
        return nullptr;
    int *handle = static_cast<int *>(data);
    return *handle == closedHandle ? nullptr : handle;
}

// The open() flags of a mode text; false for a text that is no mode.
bool openFlags(const aql_value &mode, int &flags)
{
    static const char *const modes[] = {"output", "append", "input"};
    // Runs parallel to modes: "append" has index 1 and gets the second entry. A new mode needs an
    // entry in both arrays and a higher count in the call below.
    static const int modeFlags[] = {O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_APPEND | O_CREAT,
                                    O_RDONLY};
    std::int32_t index = 0;
    if (!aql_value_choice(mode, index, modes, 3))
        return false;
    // O_CLOEXEC keeps the descriptor from passing to programs started by exec.
    flags = modeFlags[index] | O_CLOEXEC;
    return true;
}

// write may take fewer bytes than asked: of 10 bytes it takes 6, say, and the loop goes on with
// the other 4. A call interrupted by a signal is repeated, and an answer of 0 counts as failure,
// so the loop cannot spin. Size 0, as for an empty string, succeeds without a call.
bool writeAll(int handle, const void *bytes, std::size_t size)
{
    const char *next = static_cast<const char *>(bytes);
    while (size > 0) {
        ssize_t written = write(handle, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads up to size bytes; answers how many arrived before the end of the file or an error.
std::size_t readAll(int handle, void *bytes, std::size_t size)
{
    char *next = static_cast<char *>(bytes);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = read(handle, next + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file and a negative answer an error; the caller sees both only as a
        // short count.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// What a writer does with each kind of value.
struct WriterRules
{
    // How many low bytes of an integer go out; at most 4, since they are taken from a 32-bit
    // variable.
    std::size_t integerBytes;
    bool writesStrings;
    // The error number when the first argument is missing or is no open descriptor.
    int wrongArgument;
    // The error number for a value this writer does not take.
    int wrongType;
};

void writeValues(aql_report_state &state, aql_value *arguments, std::int32_t count,
                 const WriterRules &rules)
{
    int *handle = count >= 1 ? openHandle(arguments[0]) : nullptr;
    if (!handle) {
        aql_runtime_error(state, rules.wrongArgument);
        return;
    }
    // Argument 0 is the descriptor, the rest are written in order; with the descriptor alone
    // nothing is written and no error is raised.
    for (std::int32_t i = 1; i < count; ++i) {
        const aql_value &value = arguments[i];
        bool written = true;
        if (value.is(aql_type::real)) {
            // A real goes out as a whole double, whatever integerBytes says.
            double real = value.real();
            written = writeAll(*handle, &real, sizeof real);
        } else if (value.is(aql_type::integer)) {
            std::int32_t integer = value.integer();
            // In little-endian form the low bytes come first: 300 is 44, 1, 0, 0 in memory, so
            // bin_write_short writes 44 and 1, and bin_write_byte only 44. The higher bytes are
            // dropped without an error.
            written = writeAll(*handle, &integer, rules.integerBytes);
        } else if (value.is(aql_type::string) && rules.writesStrings) {
            // Only the characters go out, with neither length nor terminator, so a reader must
            // know where the string ends.
            written = writeAll(*handle, value.string().text(),
                               static_cast<std::size_t>(value.string().length()));
        } else {
            // The value is skipped and the loop goes on, as it does after a failed write, so later
            // values may still reach the file.
            aql_runtime_error(state, rules.wrongType);
            continue;
        }
        if (!written)
            aql_runtime_error(state, 78);
    }
}

// The type parameter sets both the width and the sign: the byte 200 read as int8_t gives -56.
template <typename Integer>
void readInteger(aql_report_state &state, aql_value *arguments, std::int32_t count,
                 aql_value &result, int wrongArgument)
{
    int *handle = count == 1 ? openHandle(arguments[0]) : nullptr;
    if (!handle) {
        aql_runtime_error(state, wrongArgument);
        return;
    }
    Integer integer = 0;
    // The end of the file is also error 91. With one byte left, a read of a short consumes it,
    // fails and leaves the result as it was.
    if (readAll(*handle, &integer, sizeof integer) != sizeof integer) {
        aql_runtime_error(state, 91);
        return;
    }
    result.set_integer(integer);
}

} // namespace

aql_object_type &aql_file_descriptor_type()
{
    // A single type object for the process, which openHandle compares values against.
    static aql_object_type type("file_descriptor", closeOnRelease);
    return type;
}

void aql_bin_open(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                  aql_value &result)
{
    if (count != 2 || !arguments[0].is(aql_type::string) || !arguments[1].is(aql_type::string)) {
        aql_runtime_error(*context.state, 75);
        return;
    }
    int flags = 0;
    int handle = closedHandle;
    const std::string path = fut_expand_path(aql_value_text(arguments[0]));
    const bool known = openFlags(arguments[1], flags);
    // Asked before open, because O_CREAT and O_TRUNC change the file in the call itself. O_RDONLY
    // has no O_WRONLY bit, so "input" passes without asking.
    if (known && (flags & O_WRONLY) && !aql_may_write(path)) {
        aql_runtime_error_operand(*context.state, 197, aql_value_text(arguments[0]));
        return;
    }
    if (known)
        handle = open(path.c_str(), flags, 0666);
    // An unknown mode leaves the handle at -1, which is also what open answers on failure, so both
    // end in error 74.
    if (handle == closedHandle) {
        aql_runtime_error(*context.state, 74);
        return;
    }
    int *block = static_cast<int *>(mem_alloc(sizeof(int)));
    *block = handle;
    result.set_object(&aql_file_descriptor_type(), block);
    // The block now belongs to the object, whose type brings closeOnRelease.
    result.object()->owns_data = true;
}

void aql_bin_close(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                   aql_value &)
{
    int *handle = count == 1 ? openHandle(arguments[0]) : nullptr;
    if (!handle) {
        // A second bin_close of the same descriptor ends here, since openHandle answers null for a
        // closed one.
        aql_runtime_error(*context.state, 77);
        return;
    }
    // The handle is gone after close() whatever it answers, so the descriptor counts as closed.
    if (close(*handle) != 0)
        aql_runtime_error(*context.state, 76);
    *handle = closedHandle;
}

void aql_bin_write(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                   aql_value &)
{
    writeValues(*context.state, arguments, count, {4, true, 80, 79});
}

void aql_bin_write_short(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                         aql_value &)
{
    writeValues(*context.state, arguments, count, {2, false, 82, 81});
}

void aql_bin_write_byte(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &)
{
    writeValues(*context.state, arguments, count, {1, false, 84, 83});
}

void aql_bin_read_int(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    readInteger<std::int32_t>(*context.state, arguments, count, result, 92);
}

void aql_bin_read_short(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    readInteger<std::int16_t>(*context.state, arguments, count, result, 93);
}

void aql_bin_read_byte(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    readInteger<std::int8_t>(*context.state, arguments, count, result, 94);
}

const aql_function_table &aql_register_io_functions()
{
    // Creates the type at registration and not at the first bin_open.
    aql_file_descriptor_type();
    static const aql_function_row rows[] = {
        {"bin_open", aql_builtin_row<aql_bin_open>},
        {"bin_close", aql_builtin_row<aql_bin_close>},
        {"bin_write", aql_builtin_row<aql_bin_write>},
        {"bin_write_short", aql_builtin_row<aql_bin_write_short>},
        {"bin_write_byte", aql_builtin_row<aql_bin_write_byte>},
        {"parse_string", aql_builtin_row<aql_parse_string>},
        {"read_string", aql_builtin_row<aql_read_string>},
        {"parse_comment", aql_builtin_row<aql_parse_comment>},
        {"bin_read_int", aql_builtin_row<aql_bin_read_int>},
        {"bin_read_short", aql_builtin_row<aql_bin_read_short>},
        {"bin_read_byte", aql_builtin_row<aql_bin_read_byte>},
        {},
    };
    static aql_function_table table("io functions", rows);
    return table;
}
