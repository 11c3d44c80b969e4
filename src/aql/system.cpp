/*
 * Connects the interpreter to its process and to the POSIX calls beneath it. A numbered diagnostic
 * is first built into one text and then passes through the message routine, which gives it to the
 * installed hook or, without one, to standard error. A folder listing keeps a directory stream
 * open for its lifetime and refills a single entry record at each step.
 */
#include "aql/system.h"

#include "foundation/terminal_text.h"

#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

void writeToStandardError(std::string_view message)
{
    const std::string text = terminalText(message);
    std::fwrite(text.data(), 1, text.size(), stderr);
    // The empty test comes first because back() needs at least one character; an empty text still
    // prints a line end.
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

// One hook serves the whole process, not one per interpreter.
aql_message_hook messageHook = nullptr;

} // namespace

void aql_message_routine(std::string_view text)
{
    if (messageHook)
        messageHook(text);
    else
        writeToStandardError(text);
}

aql_message_hook aql_set_message_hook(aql_message_hook hook)
{
    aql_message_hook previous = messageHook;
    messageHook = hook;
    return previous;
}

std::string aql_format_message(const char *, int number, int, std::string_view text)
{
    return "aql error " + std::to_string(number) + ": " + std::string(text);
}

std::string aql_fill_operand(std::string_view format, std::string_view operand)
{
    std::string text(format);
    std::string::size_type at = text.find("%s");
    // Without a "%s" the operand is dropped. Only the first one is replaced: "%s or %s" with "x"
    // gives "x or %s".
    if (at != std::string::npos)
        text.replace(at, 2, operand);
    return text;
}

std::string aql_format_message(const char *location, int number, int severity,
                               std::string_view format, std::string_view operand)
{
    return aql_format_message(location, number, severity, aql_fill_operand(format, operand));
}

void aql_diagnostic(const char *location, int number, int severity, std::string_view text)
{
    aql_message_routine(aql_format_message(location, number, severity, text));
}

void aql_diagnostic(const char *location, int number, int severity, std::string_view format,
                    std::string_view operand)
{
    aql_message_routine(aql_format_message(location, number, severity, format, operand));
}

void aql_diagnostic_print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

int aql_shell_command(const char *command)
{
    return std::system(command);
}

std::unique_ptr<aql_directory> aql_directory::open(const char *folder)
{
    DIR *stream = opendir(folder);
    if (!stream)
        return nullptr;
    std::string prefix(folder);
    // next() joins folder and name directly, so "/tmp" becomes "/tmp/" while "/" stays as it is.
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return std::unique_ptr<aql_directory>(new aql_directory(stream, prefix));
}

aql_directory::aql_directory(void *stream, std::string folder)
    : stream(stream), folder(std::move(folder))
{
}

aql_directory::~aql_directory()
{
    closedir(static_cast<DIR *>(stream));
}

const aql_dir_entry *aql_directory::next()
{
    const dirent *found = readdir(static_cast<DIR *>(stream));
    if (!found)
        return nullptr;
    // Resets every flag, so nothing carries over from the entry before.
    entry = aql_dir_entry{};
    entry.name = found->d_name;
    const std::string path = folder + entry.name;
    struct stat status {};
    // stat follows symbolic links, so a link to a folder counts as a folder, while a dangling link
    // fails the lookup and does not.
    entry.is_directory = stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    entry.hidden = entry.name.front() == '.';
    entry.read_only = access(path.c_str(), W_OK) != 0;
    return &entry;
}

aql_system_identity aql_system_identification()
{
    utsname names{};
    if (uname(&names) != 0)
        return {"UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN", "UNKNOWN"};
    return {names.sysname, names.nodename, names.release, names.version, names.machine};
}
