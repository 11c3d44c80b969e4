#pragma once

#include <memory>
#include <string>
#include <string_view>

// The interpreter's few contacts with the operating system: where its diagnostic texts go, shell
// commands, folder listings and the identification of the system and the computer.

// The message routine: every diagnostic text of the interpreter (allocator complaints, error
// messages) ends here. It goes to standard error, one line per text, until a hook is installed
// (the program's log view, a test).
using aql_message_hook = void (*)(std::string_view text);
void aql_message_routine(std::string_view text);
// Installs the hook (null goes back to standard error) and answers the previous one.
aql_message_hook aql_set_message_hook(aql_message_hook hook);

// The format with its first "%s" replaced by the operand; the format is never used as a printf
// format.
std::string aql_fill_operand(std::string_view format, std::string_view operand);

// The text of a numbered message: "aql error <number>: <text>". In the second form the first
// "%s" of the format stands for the operand; the format is never used as a printf format. The
// location and the severity do not appear in the text.
std::string aql_format_message(const char *location, int number, int severity,
                               std::string_view text);
std::string aql_format_message(const char *location, int number, int severity,
                               std::string_view format, std::string_view operand);

// A numbered diagnostic that touches nothing else: formatted as above and handed to the message
// routine.
void aql_diagnostic(const char *location, int number, int severity, std::string_view text);
void aql_diagnostic(const char *location, int number, int severity, std::string_view format,
                    std::string_view operand);

// Writes the text as it is to standard output (a '%' in it is an ordinary character).
void aql_diagnostic_print(std::string_view text);

// Runs the command with /bin/sh -c and answers what std::system answers.
int aql_shell_command(const char *command);

// One entry of a folder listing with its attribute flags: a folder, the archive flag (never set
// here), hidden (the name begins with '.'), read only (no write permission for this user) and
// the system flag (never set here).
struct aql_dir_entry
{
    std::string name;
    bool is_directory = false;
    bool archive = false;
    bool hidden = false;
    bool read_only = false;
    bool system = false;
};

// Lists every entry of a folder, "." and ".." included, in the order the system gives them.
class aql_directory
{
public:
    // Null when the folder cannot be read.
    static std::unique_ptr<aql_directory> open(const char *folder);
    ~aql_directory();
    aql_directory(const aql_directory &) = delete;
    aql_directory &operator=(const aql_directory &) = delete;

    // The next entry, or null after the last one. The entry stays valid until the next call.
    const aql_dir_entry *next();

private:
    aql_directory(void *stream, std::string folder);
    void *stream;            // the system's folder stream
    std::string folder;      // with a final '/', to look entries up
    aql_dir_entry entry;
};

// The operating system and the computer as uname reports them; "UNKNOWN" for what it cannot tell.
struct aql_system_identity
{
    std::string sysname;
    std::string nodename;
    std::string release;
    std::string version;
    std::string machine;
};
aql_system_identity aql_system_identification();
