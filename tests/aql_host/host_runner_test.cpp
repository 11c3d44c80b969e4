/*
 * Checks three ways of running a program: inside the test process, through the separate
 * command-line binary, and statement by statement. Runs in the process leave their error numbers
 * in errors(), which keeps growing over the runs of one test. The command-line tests write the
 * program to a file, start the binary through the shell and judge it by its exit status, its
 * standard error and the file it saves. To look at a saved drawing they close the current one,
 * make an empty one and load the file, so that shapes() shows what came from disk.
 */
#include "host_fixture.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "support/legacy_files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HostRunner : public HostProgramTest
{
protected:
    // The flag turns the restriction on; the path names the one folder in which the program may
    // still open files for writing. The fixture's own "out" file lies there, so output() works for
    // restricted runs too.
    C_host_run_options restricted() const { return {true, (root / "scratch").string()}; }

};

// Each of the nine calls is refused with error 196 without stopping the program: the text after
// them is still written, and only the return code of -1 tells that something failed.
TEST_F(HostRunner, ARestrictedRunRefusesEveryWayOutOfTheProgram)
{
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "x";
    const std::string v = victim.string();
    EXPECT_EQ(run("system(\"touch " + (root / "shell").string() + "\")\n"
                  "exec(\"touch\", \"" + (root / "exec").string() + "\")\n"
                  "load_library(\"libm.so.6\")\n"
                  "putenv(\"TOLVIX_RESTRICTED=1\")\n"
                  "fremove(\"" + v + "\")\n"
                  "rmdir(\"" + root.string() + "\")\n"
                  "mkdir(\"" + (root / "made").string() + "\")\n"
                  "fcopy(\"" + v + "\", \"" + (root / "copy").string() + "\")\n"
                  "cd(\"/\")\n"
                  "`after`\n",
                  restricted()),
              -1);
    EXPECT_EQ(errors(), std::vector<int>(9, 196));
    // The program runs in this very process, so a putenv that got through would show up here.
    EXPECT_EQ(std::getenv("TOLVIX_RESTRICTED"), nullptr);
    for (const char *name : {"shell", "exec", "made", "copy"})
        EXPECT_FALSE(fs::exists(root / name)) << name;
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(output(), "after");
}

// The folder is judged by where a path leads, not by how it begins: scratch/../outside starts with
// the allowed folder and is refused all the same. Three opens lead outside and give 197 each, for
// text files and for bin_open alike. Switching to <screen> ends the writing to "inside", which
// must then hold exactly "kept".
TEST_F(HostRunner, ARestrictedRunWritesFilesOnlyInsideItsScratchFolder)
{
    const std::string scratch = (root / "scratch").string();
    EXPECT_EQ(run("file \"" + scratch + "/inside\" `kept` file <screen>\n"
                  "file \"" + scratch + "/../outside\"\n"
                  "file \"/tmp/../" + root.string() + "/outside2\"\n"
                  "d = bin_open(\"" + scratch + "/data\", \"output\")\n"
                  "e = bin_open(\"" + root.string() + "/data\", \"append\")\n"
                  "f = bin_open(\"" + scratch + "/inside\", \"input\")\n",
                  {true, scratch}),
              -1);
    EXPECT_EQ(errors(), std::vector<int>({197, 197, 197}));
    std::ifstream in(root / "scratch" / "inside");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    EXPECT_TRUE(fs::exists(root / "scratch" / "data"));
    for (const char *name : {"outside", "outside2", "data"})
        EXPECT_FALSE(fs::exists(root / name)) << name;
}

// Making a folder is refused even inside the scratch folder; the exception made there is for
// writing files. The second run uses the default options, and as errors() is not cleared between
// runs, the single 196 shows that it added none.
TEST_F(HostRunner, TheRestrictionEndsWithItsRun)
{
    EXPECT_EQ(run("mkdir(\"" + (root / "scratch" / "a").string() + "\")\n", restricted()), -1);
    EXPECT_EQ(run("mkdir(\"" + (root / "b").string() + "\")\n"
                  "file \"" + (root / "c").string() + "\" `c`\n"),
              0);
    EXPECT_EQ(errors(), std::vector<int>({196}));
    EXPECT_TRUE(fs::exists(root / "b"));
    EXPECT_TRUE(fs::exists(root / "c"));
}

// The command-line runner opens a drawing, runs the program against it and saves it; the saved
// drawing holds the drawing's elements and those the program made. A refused call is a warning
// with its line on standard error: the program goes on and ends without error.
TEST_F(HostRunner, TheCommandLineRunsAProgramAgainstADrawingAndSavesIt)
{
    database->add(new CLINE(C_point(0, 0), C_point(0, 7)));
    const std::string in = (root / "in.kvd").string();
    const std::string out = (root / "out.kvd").string();
    ASSERT_EQ(saveDrawing(in.c_str(), T_output_mode::drawing, 1, 0), 0);
    const std::string program = (root / "lines.aql").string();
    // The loop makes two lines. The call on the fifth line of the program passes the integer 5
    // where a point reference belongs and is refused, and the last call shows that the program
    // went on.
    std::ofstream(program) << "p = DTCreatePointOrigin()\n"
                              "for x in {1, 2} do\n"
                              "  DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, x, 0, "
                              "0, 0, 0), 0, {3}, 0)\n"
                              "end\n"
                              "DTCreateLine(0.0, {\"0\", 0}, p, 5, 0, {3}, 0)\n"
                              "DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 0, 3, "
                              "0, 0, 0), 0, {3}, 0)\n";
    const std::string command = std::string(TOLVIX_AQL) + " --drawing '" + in + "' --save '" +
                                out + "' '" + program + "' 2>'" + (root / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream messages(root / "stderr");
    const std::string shown(std::istreambuf_iterator<char>(messages), {});
    // The whole of standard error is compared, so any further message would fail the test.
    EXPECT_EQ(shown, "*** " + program +
                         " --- line 5 : warning 1092: argument of the wrong type : __get_type_nr\n");

    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(out.c_str(), nullptr), 0);
    EXPECT_EQ(shapes(), std::vector<std::string>(
                            {"line 0 0 0 7", "line 0 0 1 0", "line 0 0 2 0", "line 0 0 0 3"}));
    // The first element is the line that was in the drawing before; this is the first one the
    // program made, with the 3 of its {3} as the pen.
    EXPECT_EQ(look(elements()[1]), "layer 1 pen 3 colour 2 type 0 scale 1");

    // A drawing that cannot be opened ends the command with a status of its own, 3, apart from the
    // 4 of a failed save.
    const std::string missing = std::string(TOLVIX_AQL) + " --drawing '" +
                                (root / "none.kvd").string() + "' '" + program + "' 2>/dev/null";
    const int refused = std::system(missing.c_str());
    EXPECT_EQ(WEXITSTATUS(refused), 3);
}

// The command line keeps the file to save when the program ended with an error (unless asked to
// save the half-made drawing), when the file is read-only, and when the drawing would pass the
// file-size limit: then it says why, with status 4, and leaves no temporary behind.
TEST_F(HostRunner, TheCommandLineSavesNoHalfMadeDrawingAndKeepsAReadOnlyFile)
{
    const std::string out = (root / "out.kvd").string();
    const std::string good = (root / "good.aql").string();
    const std::string failing = (root / "failing.aql").string();
    const std::string line = "DTCreateLine(0.0, {\"0\", 0}, DTCreatePointOrigin(), "
                             "DTCreatePointRelative(DTCreatePointOrigin(), 2, 0, 0, 0, 0), 0, "
                             "{3}, 0)\n";
    // The line is made before the unknown function ends the program, so there is a half-made
    // drawing to keep or to drop.
    std::ofstream(failing) << line << "no_such_function(1)\n";
    // Many lines: a drawing larger than the file-size limit below.
    std::ofstream program(good);
    for (int i = 0; i < 200; ++i)
        program << line;
    program.close();
    // Hides the fixture's run(): this one starts the command-line binary. The limit is set in the
    // same inner shell that starts the binary, so it holds for that process and not for the test.
    // A death by signal n is given as 128 + n and cannot pass for one of the expected statuses.
    const auto run = [&](const std::string &limit, const std::string &options,
                         const std::string &program) {
        const std::string command = limit + std::string(TOLVIX_AQL) + " --save '" + out + "' " +
                                    options + " '" + program + "' 2>'" +
                                    (root / "stderr").string() + "'";
        const int status = std::system(("sh -c \"" + command + "\"").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    const auto bytes = [](const fs::path &file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto files = [this] {
        return std::distance(fs::directory_iterator(root), fs::directory_iterator());
    };
    std::ofstream(out) << "the earlier file";

    // 255 is -1 in the eight bits of an exit status. The option --save-after-error changes what
    // happens to the file, not the status.
    EXPECT_EQ(run("", "", failing), 255);
    EXPECT_EQ(bytes(out), "the earlier file");
    EXPECT_NE(bytes(root / "stderr").find("--save-after-error"), std::string::npos);
    EXPECT_EQ(run("", "--save-after-error", failing), 255);
    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(out.c_str(), nullptr), 0);
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 2 0"}));

    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The file now holds the half-made drawing saved above, no longer the earlier text, so its
    // content is read again for the comparison.
    const std::string readOnly = bytes(out);
    EXPECT_EQ(run("", "", good), 4);
    EXPECT_EQ(bytes(out), readOnly);
    EXPECT_NE(bytes(root / "stderr").find("read-only"), std::string::npos);

    // With the read-only file gone, a status of 4 can only come from the size limit. The count is
    // taken after the removal, and the file "stderr" already exists from the earlier calls, so
    // neither disturbs the comparison.
    fs::remove(out);
    const auto before = files();
    // Writing past the limit raises SIGXFSZ, which kills a process by default. A status of 4
    // therefore shows that the program met the failed write itself and ended in the ordinary way.
    EXPECT_EQ(run("ulimit -f 1; ", "", good), 4) << bytes(root / "stderr");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(files(), before) << "a temporary is left";
}

// A drawing of the old binary format is opened as the program opens it, and saved in the
// current format.
TEST_F(HostRunner, TheCommandLineOpensADrawingOfTheOldFormat)
{
    using namespace legacy_files;
    // One record of kind 1 with the four coordinates of a line from 0, 0 to 0, 7. It must come
    // back as the first element, before the line the program adds.
    const Bytes old = fileBytes({{C_record{1, doubles({0, 0, 0, 7})}}});
    const std::string in = (root / "old.kvd").string();
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char *>(old.data()), static_cast<std::streamsize>(old.size()));
    const std::string out = (root / "out.kvd").string();
    const std::string program = (root / "line.aql").string();
    std::ofstream(program) << "p = DTCreatePointOrigin()\n"
                              "DTCreateLine(0.0, {\"0\", 0}, p, DTCreatePointRelative(p, 2, 0, 0, "
                              "0, 0), 0, {3}, 0)\n";
    const std::string command = std::string(TOLVIX_AQL) + " --drawing '" + in + "' --save '" +
                                out + "' '" + program + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    closeDrawing();
    newDrawing();
    ASSERT_EQ(loadDrawing(out.c_str(), nullptr), 0);
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 0 7", "line 0 0 2 0"}));
}

// Statements run one at a time call host functions and nothing else; a variable keeps a result
// for the statements after it.
TEST_F(HostRunner, StatementsRunOneByOneCallOnlyHostFunctions)
{
    const std::string touched = (root / "touched").string();
    // One object serves all the statements, since it keeps the variables: the second statement
    // uses the o that the first one set.
    C_host_statements statements(*database->getRootGroup());
    const struct
    {
        std::string statement;
        bool runs;
    } cases[] = {
        {"o = DTCreatePointOrigin()", true},
        {"DTCreateLine(0.0, {\"0\", 0}, DTCreatePointRelative(o, 0, 0, 0, 0, 0), "
         "DTCreatePointRelative(o, 10, 0, 0, 0, 0), 0, {7}, 0)",
         true},
        {"system(\"touch " + touched + "\")", false},
        {"DTCreateLine(0.0, {\"0\", 0}, p, p, 0, {7}, 0)", false},
        {"DTCreateLine(0.0, {\"0\", 0}", false},
        {"o = DTCreatePointOrigin() o", false},
    };
    // Besides the call of system, three statements are refused: one uses p, which no statement has
    // set, one lacks its closing parenthesis, and one has something left over after a complete
    // call. None of them may add an element, so the drawing holds the one line of the second
    // statement.
    for (const auto &c : cases)
        EXPECT_EQ(statements.run(c.statement), c.runs) << c.statement;
    EXPECT_FALSE(std::filesystem::exists(touched));
    EXPECT_EQ(shapes(), std::vector<std::string>({"line 0 0 10 0"}));
}

} // namespace
