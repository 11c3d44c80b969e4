#include "ui/fatal_signals.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "settings/paths.h"
#include "support/child_process.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto childTimeLimit = std::chrono::seconds(3 * rescueTimeLimit);

// Deep enough to overflow any stack: every frame keeps a page.
int overflowStack(int depth)
{
    volatile char page[4096];
    page[0] = static_cast<char>(depth);
    return depth > 1000000000 ? page[0] : overflowStack(depth + 1) + page[0];
}

void throwOutOfMemory()
{
    throw std::bad_alloc();
}

void throwRuntimeError()
{
    throw std::runtime_error("kaputt");
}

// An exception leaving this function ends the program.
void callWithoutExceptions(void (*thrower)()) noexcept
{
    thrower();
}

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
                                "482\tKEINE SICHERUNG\n483\tGESICHERT IN\n"
                                "1664\tZU GROSS\n1665\t%s %s: AUF ANFORDERUNG BEENDET\n");
    }
    void TearDown() override
    {
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Runs the body in a child with an application, the user folder and the handlers; the child
    // ends by what the body does, or with the main loop's code. A child that has not ended after
    // childTimeLimit is killed and answers the code -1.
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
            _exit(runMainLoop());
        }
        C_end end;
        end.pid = child;
        end.code = exitCodeWithin(child, childTimeLimit);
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

// A request to end (a logout, a shutdown) is no program error, and the rescue says so.
TEST_F(RescueTest, TerminationSavesAChangedDrawingFromTheEventLoop)
{
    for (const int request : {SIGTERM, SIGHUP}) {
        const C_end end =
            runChild([request] { QTimer::singleShot(0, [request] { std::raise(request); }); }, true);
        EXPECT_EQ(end.code, exitRescued) << end.said;
        expectRescuedLine(rescueFile(end.pid));
        const std::string name = "'" + rescueFile(end.pid).string() + "'";
        EXPECT_EQ(end.said, "... Signal " + std::to_string(request) + "\n" + std::string(49, '*') +
                                "\nTolvix 2013: AUF ANFORDERUNG BEENDET\nGESICHERT IN\n\t" + name +
                                "\n" + std::string(49, '*') + "\n");
    }
}

// A save beyond the file-size limit (ulimit -f) fails with its reason, and the program goes on:
// the limit is no fault that ends it through the rescue.
TEST_F(RescueTest, ASaveBeyondTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    const std::string target = (root / "plate.kvd").string();
    const C_end end = runChild(
        [this, &target] {
            for (int i = 0; i < 200; ++i)
                database->add(new CLINE(C_point(0, i), C_point(100, i)));
            const rlimit fileSize{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            _exit(saveDrawing(target.c_str(), T_output_mode::drawing, 1, 0) ==
                          messageBeyondSizeLimit
                      ? 7
                      : 8);
        },
        true);
    EXPECT_EQ(end.code, 7) << end.said;
    EXPECT_FALSE(std::filesystem::exists(rescueFile(end.pid)));
    EXPECT_FALSE(std::filesystem::exists(target));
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

TEST_F(RescueTest, AStackOverflowSavesAChangedDrawing)
{
    const C_end end = runChild([] { overflowStack(0); }, true);
    EXPECT_EQ(end.code, exitRescued) << end.said;
    EXPECT_EQ(end.said.rfind("... Signal 11\n", 0), 0u) << end.said;
    expectRescuedLine(rescueFile(end.pid));
}

// A fault while another thread holds the error stream's lock: the report does not wait for it.
TEST_F(RescueTest, AFaultWhileTheErrorStreamIsLockedSavesTheDrawing)
{
    const C_end end = runChild(
        [] {
            std::atomic<bool> locked = false;
            std::thread([&locked] {
                flockfile(stderr);
                locked = true;
                pause();
            }).detach();
            while (!locked)
                std::this_thread::yield();
            std::raise(SIGSEGV);
        },
        true);
    EXPECT_EQ(end.code, exitRescued) << end.said;
    expectRescuedLine(rescueFile(end.pid));
}

// The rescue waits for ever on an error stream that nobody reads (as it would on malloc's lock
// after a fault inside malloc): the alarm ends it within the limit.
TEST_F(RescueTest, ARescueThatCannotGoOnIsEndedByTheAlarm)
{
    const auto started = std::chrono::steady_clock::now();
    const C_end end = runChild(
        [] {
            int full[2];
            if (pipe2(full, O_NONBLOCK) != 0)
                _exit(100);
            const char block[4096] = {};
            while (write(full[1], block, sizeof block) > 0) {
            }
            fcntl(full[1], F_SETFL, 0);
            dup2(full[1], STDERR_FILENO);
            std::raise(SIGSEGV);
        },
        true);
    EXPECT_EQ(end.code, 128 + SIGALRM);
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(rescueTimeLimit + 5));
}

// Requests to end from outside save a changed drawing, while the main loop runs (from the loop)
// as well as before it or without one (a batch run: in the handler).
TEST_F(RescueTest, EveryRequestToEndSavesWithAndWithoutTheMainLoop)
{
    const int requests[] = {SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGTERM, SIGIO, SIGPWR};
    for (const int request : requests) {
        for (const bool inLoop : {true, false}) {
            SCOPED_TRACE(std::to_string(request) + (inLoop ? " in the loop" : " without loop"));
            const C_end end = runChild(
                [request, inLoop] {
                    if (inLoop) {
                        QTimer::singleShot(0, [request] { std::raise(request); });
                        return;
                    }
                    std::raise(request);
                    _exit(42);
                },
                true);
            EXPECT_EQ(end.code, exitRescued) << end.said;
            EXPECT_EQ(end.said.rfind("... Signal " + std::to_string(request) + "\n", 0), 0u)
                << end.said;
            expectRescuedLine(rescueFile(end.pid));
        }
    }
}

TEST_F(RescueTest, AnUncaughtExceptionSavesAChangedDrawing)
{
    const struct {
        void (*thrower)();
        bool outOfMemory;
    } cases[] = {{throwOutOfMemory, true}, {throwRuntimeError, false}};
    for (const auto &c : cases) {
        const C_end end = runChild([&c] { callWithoutExceptions(c.thrower); }, true);
        EXPECT_EQ(end.code, exitRescued) << end.said;
        EXPECT_EQ(end.said.find("!!!! no more memory for 'new' object available !!!!") !=
                      std::string::npos,
                  c.outOfMemory)
            << end.said;
        expectRescuedLine(rescueFile(end.pid));
    }
}

} // namespace
