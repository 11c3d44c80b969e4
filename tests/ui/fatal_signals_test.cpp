#include "ui/fatal_signals.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program's end in a child process: the child builds a drawing, installs the handlers as the
// program does and is ended by a signal; the test reads its exit code, its standard error and the
// rescue file it left.
class RescueTest : public TempInstallation, protected C_test_drawing
{
protected:
    struct C_end
    {
        int code = -1;
        int pid = 0;
        std::string said;
    };

    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "481\t%s %s: schwerer Programmfehler %d\n"
                                "482\tKEINE SICHERUNG\n483\tGESICHERT IN\n");
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Runs the body in a child with an application, the user folder and the handlers; the child
    // ends by what the body does, or with the event loop's code.
    C_end runChild(const std::function<void()> &body, bool modified)
    {
        const std::filesystem::path errors = root / "stderr.txt";
        const pid_t child = fork();
        if (child == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDERR_FILENO);
            int argc = 1;
            char name[] = "tolvix";
            char *argv[] = {name, nullptr};
            QCoreApplication application(argc, argv);
            initUserFolder();
            newDrawing();
            if (modified)
                database->add(new CLINE(C_point(0, 0), C_point(100, 50)));
            database->setModified(modified ? 1 : 0);
            installFatalSignalHandlers();
            body();
            _exit(QCoreApplication::exec());
        }
        C_end end;
        end.pid = child;
        int status = 0;
        waitpid(child, &status, 0);
        end.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        end.said = text.str();
        return end;
    }

    std::filesystem::path rescueFile(int pid) const
    {
        return root / "user" / rescueFileName(pid).c_str();
    }

    // The rescue file holds the drawing's line.
    void expectRescuedLine(const std::filesystem::path &file)
    {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        newDrawing();
        EXPECT_EQ(loadDrawing(file.c_str(), nullptr), 0);
        EXPECT_EQ(database->countElements(), 2);
        EXPECT_STREQ(database->getHeader().getName().c_str(), "Tolvixsave");
    }
};

TEST_F(RescueTest, TerminationSavesAChangedDrawingFromTheEventLoop)
{
    const C_end end = runChild([] { QTimer::singleShot(0, [] { std::raise(SIGTERM); }); }, true);
    EXPECT_EQ(end.code, exitRescued) << end.said;
    expectRescuedLine(rescueFile(end.pid));
    const std::string name = "'" + rescueFile(end.pid).string() + "'";
    EXPECT_EQ(end.said, "... Signal 15\n" + std::string(49, '*') +
                            "\nTolvix 2013: schwerer Programmfehler %d\nGESICHERT IN\n\t" + name +
                            "\n" + std::string(49, '*') + "\n");
}

TEST_F(RescueTest, ASegmentationFaultSavesAChangedDrawing)
{
    const C_end end = runChild([] { std::raise(SIGSEGV); }, true);
    EXPECT_EQ(end.code, exitRescued) << end.said;
    EXPECT_EQ(end.said.rfind("... Signal 11\n", 0), 0u) << end.said;
    expectRescuedLine(rescueFile(end.pid));
}

TEST_F(RescueTest, WithoutChangesOnlyTheSignalIsNamed)
{
    const C_end end = runChild([] { std::raise(SIGSEGV); }, false);
    EXPECT_EQ(end.code, exitRescued);
    EXPECT_EQ(end.said, "... Signal 11\n");
    EXPECT_FALSE(std::filesystem::exists(rescueFile(end.pid)));
}

// A user folder that cannot take the file leaves it to the temp folder; with neither the rescue
// fails.
TEST_F(RescueTest, TheTempFolderIsTheSecondPlaceAndThereIsNoThird)
{
    std::ofstream(root / "not-a-folder") << "x";
    setenv("KVD_USERDIR", (root / "not-a-folder").c_str(), 1);
    const C_end inTemp = runChild([] { std::raise(SIGBUS); }, true);
    EXPECT_EQ(inTemp.code, exitRescued) << inTemp.said;
    expectRescuedLine(root / ("tolvix-" + std::to_string(getuid())) /
                      rescueFileName(inTemp.pid).c_str());

    setenv("TMPDIR", (root / "not-a-folder").c_str(), 1);
    const C_end nowhere = runChild([] { std::raise(SIGSEGV); }, true);
    EXPECT_EQ(nowhere.code, exitRescueFailed);
    EXPECT_EQ(nowhere.said,
              "... Signal 11\nTolvix 2013: schwerer Programmfehler %d\nKEINE SICHERUNG\n");
}

TEST_F(RescueTest, AFaultDuringTheRescueEndsAtOnce)
{
    const C_end end = runChild(
        [] {
            rescueDrawing(0);
            std::raise(SIGSEGV);
        },
        false);
    EXPECT_EQ(end.code, exitRescueInterrupted);
    EXPECT_EQ(end.said, "... Signal 11\nTolvix 2013: schwerer Programmfehler %d\n");
}

TEST_F(RescueTest, ABrokenPipeDoesNotEndTheProgram)
{
    const C_end end = runChild(
        [] {
            std::raise(SIGPIPE);
            QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
        },
        true);
    EXPECT_EQ(end.code, 7);
    EXPECT_EQ(end.said, "");
}

} // namespace
