// Every program of the installation answers "--help", "--version" and an option it does not know
// the same way, on the terminal alone: started without a display and without a Qt platform.

#include "support/child_process.h"
#include "support/drawing_files.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const char *const programs[] = {"tolvix",  "tolvix-aql", "dxfin",     "dxfout",   "igesin",
                                "igesout", "kvd_blech",  "mathmodul", "datatrans"};

struct C_run
{
    int status;
    std::string out;
    std::string err;
};

class ProgramOptions : public TempInstallation
{
protected:
    // The program of the build, run in the root with the arguments.
    C_run run(const std::string &program, const std::vector<std::string> &arguments)
    {
        std::vector<std::string> words = {
            "sh", "-c",
            "cd \"$0\" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \"$@\" "
            ">out.txt 2>err.txt",
            root.string(), std::string(TOLVIX_PROGRAMS_DIR) + "/" + program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const int status = exitCodeWithin(startProgram(words), std::chrono::seconds(60));
        return {status, fileText(root / "out.txt"), fileText(root / "err.txt")};
    }
};

TEST_F(ProgramOptions, HelpAndVersionGoToStandardOutputAnUnknownOptionIsRefused)
{
    for (const std::string program : programs) {
        const std::string usage = "Usage: " + program;
        const C_run help = run(program, {"--help"});
        EXPECT_EQ(help.status, 0) << program << help.err;
        EXPECT_EQ(help.out.rfind(usage, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "");

        const C_run version = run(program, {"--version"});
        EXPECT_EQ(version.status, 0) << program << version.err;
        EXPECT_EQ(version.out, program + " (Tolvix) " TOLVIX_VERSION "\n");

        const C_run unknown = run(program, {"-x"});
        EXPECT_EQ(unknown.status, 2) << program;
        EXPECT_EQ(unknown.out, "") << program;
        EXPECT_NE(unknown.err.find(program + ": unknown option '-x'\n" + usage),
                  std::string::npos)
            << unknown.err;
    }
}

// Options are what a program reads as options, where it reads them; a file name in an option's
// place is a wrong command line, and the words a program hands on are not looked at.
TEST_F(ProgramOptions, EachProgramRefusesTheOptionsItDoesNotTakeWhereItReadsThem)
{
    const struct
    {
        const char *program;
        std::vector<std::string> arguments;
        int status;
        bool usage;
    } cases[] = {
        {"tolvix", {"-pdf_convert", ".", "--sort"}, 2, true},
        {"tolvix-aql", {"--drawing", "in.kvd", "-x", "program.aql"}, 2, true},
        // Unreadable program, -3; the "-x" is its argument.
        {"tolvix-aql", {"missing.aql", "-x"}, 253, false},
        {"tolvix-aql", {"--drawing", "in.kvd"}, 2, true},
        {"dxfin", {"a.dxf", "b.kvd", "-sw", "-q"}, 2, true},
        {"dxfin", {"a.dxf", "b.kvd", "-sw", "-Z"}, 1, false},
        {"dxfin", {"a.dxf", "b.kvd", "c.kvd"}, 3, true},
        {"dxfout", {"-sw", "a.kvd", "b.dxf"}, 2, true},
        {"dxfout", {"a.kvd", "b.dxf", "-D", "-q"}, 2, true},
        // Whatever language the program names.
        {"dxfout", {"a.kvd", "b.dxf", "-Deutsch", "-sw"}, 1, false},
        {"igesin", {"a.igs"}, 3, true},
        {"igesout", {"a.kvd", "b.igs", "c"}, 3, true},
        {"kvd_blech", {"any"}, 1, false},
        {"mathmodul", {"ff"}, 1, true},
        {"datatrans", {"-dxfin"}, 2, true},
    };
    for (const auto &c : cases) {
        const std::string line = c.program + (" " + testing::PrintToString(c.arguments));
        const C_run ran = run(c.program, c.arguments);
        EXPECT_EQ(ran.status, c.status) << line << "\n" << ran.err;
        EXPECT_EQ(ran.out, "") << line;
        EXPECT_EQ(ran.err.find("Usage: " + std::string(c.program)) != std::string::npos,
                  c.usage)
            << line << "\n" << ran.err;
    }
}

} // namespace
