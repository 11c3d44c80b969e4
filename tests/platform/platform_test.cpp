#include "platform/folders.h"
#include "platform/heap.h"
#include "platform/huge_pages.h"
#include "platform/programs.h"
#include "platform/worker_processes.h"
#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test; TMPDIR points at it.
class PlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TempDir follows TMPDIR, which the tests change: take it before the first change.
        static const std::string base = ::testing::TempDir();
        std::string pattern = base + "tolvix-platform-XXXXXX";
        root = mkdtemp(pattern.data());
        setenv("TMPDIR", root.c_str(), 1);
        setenv("HOME", root.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string at(const std::string &name) const { return (root / name).string(); }

    fs::path root;
    EnvironmentGuard environment{"TMPDIR", "HOME", "KVD_USERDIR", "PATH", "ARGS_FILE"};
};

TEST_F(PlatformTest, TempFolderIsPrivateAndReused)
{
    const std::string expected = at("tolvix-" + std::to_string(getuid()));
    C_string folder = tempFolder();
    EXPECT_EQ(folder, expected.c_str());
    struct stat status;
    ASSERT_EQ(stat(expected.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(tempFolder(), expected.c_str());
}

TEST_F(PlatformTest, TempFolderRefusesAStrangerUnderItsName)
{
    const std::string name = at("tolvix-" + std::to_string(getuid()));
    fs::create_directory(at("elsewhere"));
    std::ofstream(name) << "x";
    EXPECT_EQ(tempFolder().data(), nullptr) << "regular file";
    fs::remove(name);
    fs::create_directory_symlink(at("elsewhere"), name);
    EXPECT_EQ(tempFolder().data(), nullptr) << "symbolic link";
}

TEST_F(PlatformTest, TempFolderFailsWhenItCannotBeCreated)
{
    setenv("TMPDIR", at("missing/deeper").c_str(), 1);
    EXPECT_EQ(tempFolder().data(), nullptr);
}

TEST_F(PlatformTest, UserFolderLocationPrefersKvdUserdir)
{
    unsetenv("KVD_USERDIR");
    EXPECT_EQ(userFolderLocation(), at("Tolvix").c_str());
    setenv("KVD_USERDIR", at("mine").c_str(), 1);
    EXPECT_EQ(userFolderLocation(), at("mine").c_str());
}

// Fake programs in a folder put first on PATH.
class ProgramsTest : public PlatformTest
{
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        bin = at("bin");
        fs::create_directory(bin);
        // Writes its arguments one per line into the file named by $ARGS_FILE.
        script("recorder", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_FILE\"\n");
        script("xterm", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ARGS_FILE\"\n");
        script("exits", "exit \"$1\"\n");
        script("counts", "exit $#\n");
        script("killed", "kill -9 $$\n");
        static const std::string systemPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (bin + ":" + systemPath).c_str(), 1);
        setenv("ARGS_FILE", at("args").c_str(), 1);
    }

    void script(const std::string &name, const std::string &body) const
    {
        const std::string file = bin + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
    }

    std::vector<std::string> recordedArguments() const
    {
        std::vector<std::string> lines;
        std::ifstream in(at("args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string bin;
};

TEST_F(ProgramsTest, WaitReturnsTheExitCode)
{
    struct Case
    {
        const char *program;
        std::vector<std::string> arguments;
        int expected;
    };
    const Case cases[] = {
        {"exits", {"0"}, 0},
        {"exits", {"3"}, 3},
        {"exits", {"255"}, 255},
        {"killed", {}, -1},
        {"no-such-program-tolvix", {}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(runProgramWait(c.program, c.arguments), c.expected) << c.program;
}

TEST_F(ProgramsTest, ArgumentsReachTheProgramUnchanged)
{
    const std::vector<std::string> arguments = {"a b", "$HOME", "*", "; rm -rf x", "", "'q'"};
    ASSERT_EQ(runProgramWait("recorder", arguments), 0);
    EXPECT_EQ(recordedArguments(), arguments);
}

// A quoted text is one word of a command line, whatever it holds; the line's exit code comes back.
TEST_F(ProgramsTest, QuotedTextsReachTheProgramOfACommandLineUnchanged)
{
    const std::string pwned = at("pwned");
    const std::vector<std::string> arguments = {"a b", "$HOME", "*", "it's; touch " + pwned, "",
                                                "`touch " + pwned + "`"};
    std::string line = "recorder";
    for (const std::string &argument : arguments)
        line += " " + shellQuoted(argument);
    ASSERT_EQ(runCommandLine(line + "\n"), 0);
    EXPECT_EQ(recordedArguments(), arguments);
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_EQ(runCommandLine("exits 3"), 3);
    EXPECT_EQ(runCommandLine("no-such-program-tolvix"), 127);
}

TEST_F(ProgramsTest, LongArgumentListsAreNotCut)
{
    std::vector<std::string> arguments(150, "x");
    EXPECT_EQ(runProgramWait("counts", arguments), 150);
}

TEST_F(ProgramsTest, NoWaitReturnsTheProcess)
{
    int child = runProgramNoWait("exits", {"7"});
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(runProgramNoWait("no-such-program-tolvix"), -1);
}

TEST_F(ProgramsTest, SpawnProgramStartsTheFirstEntry)
{
    EXPECT_EQ(spawnProgram({"exits", "4"}, 0), 4);
    int child = spawnProgram({"exits", "5"}, 1);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(spawnProgram({}, 0), -1);
}

// The reason a program gives on standard error comes back with its exit code, bounded: a program
// that writes far more than a pipe holds still runs to its end.
TEST_F(ProgramsTest, CollectingErrorsGivesBackTheExitCodeAndTheBeginningOfStandardError)
{
    script("refuses", "echo \"$1\" >&2\nexit 3\n");
    script("chatters", "i=0\nwhile [ $i -lt 8000 ]; do printf 0123456789 >&2; i=$((i+1)); done\n"
                       "exit 4\n");
    const C_program_run refused = runProgramCollectingErrors("refuses", {"Stück 2: Lücke"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.errors, "Stück 2: Lücke\n");
    const C_program_run chattered = runProgramCollectingErrors("chatters");
    EXPECT_EQ(chattered.exitCode, 4);
    ASSERT_EQ(chattered.errors.size(), programErrorsKept);
    EXPECT_EQ(chattered.errors.substr(0, 12), "012345678901");
    const C_program_run missing = runProgramCollectingErrors("no-such-program-tolvix");
    EXPECT_EQ(missing.exitCode, -1);
    EXPECT_EQ(missing.errors, "");
    EXPECT_EQ(runProgramCollectingErrors("killed").exitCode, -1);
}

TEST_F(ProgramsTest, TerminalGetsItsCommandLine)
{
    ASSERT_EQ(runInTerminal({"vi", "my file.txt"}, true), 0);
    const std::vector<std::string> expected = {"-fn", "9x15", "-g", "=80x24-50-100", "-e", "vi",
                                               "my file.txt"};
    EXPECT_EQ(recordedArguments(), expected);
}

// A program placed beside the running one (here the test program) is found by its name.
TEST_F(ProgramsTest, ProgramsBesideThisOneAreStartedByName)
{
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "tolvix-beside-test";
    std::ofstream(beside) << "#!/bin/sh\nexit 6\n";
    fs::permissions(beside, fs::perms::owner_all);
    EXPECT_EQ(runProgramWait("tolvix-beside-test"), -1);
    searchProgramsBesideThisOne();
    EXPECT_EQ(runProgramWait("tolvix-beside-test"), 6);
    EXPECT_EQ(runProgramWait("exits", {"2"}), 2) << "the search path keeps its folders first";
    fs::remove(beside);
}

TEST_F(ProgramsTest, MissingTerminalGivesMinusOneSilently)
{
    fs::remove(bin + "/xterm");
    setenv("PATH", bin.c_str(), 1);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(runInTerminal({"vi"}, true), -1);
    EXPECT_EQ(runInTerminal({"vi"}, false), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The kernel's flags of the mapping that holds the address, as /proc/self/smaps lists them.
std::string mappingFlags(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2)
            inside = from <= at && at < to;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return "";
}

TEST(HugePages, PiecesLieOnHugePagesAndAGivenBackPieceServesTheNextOfItsSize)
{
    if (!fs::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    for (const std::size_t size : {1, 16, 24, 200, 512}) {
        void *first = allocateOnHugePages(size);
        void *second = allocateOnHugePages(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 8, 0u) << size;
        EXPECT_GE(std::abs(static_cast<char *>(second) - static_cast<char *>(first)),
                  static_cast<std::ptrdiff_t>(size))
            << size;
        EXPECT_NE(mappingFlags(first).find(" hg"), std::string::npos) << mappingFlags(first);
        releaseOnHugePages(first, size);
        EXPECT_EQ(allocateOnHugePages(size), first) << size;
        releaseOnHugePages(first, size);
        releaseOnHugePages(second, size);
    }
}

// Pieces of a size that is a multiple of 8 follow each other without a gap: an element of 88
// bytes takes 88.
TEST(HugePages, PiecesOfAFreshBlockFollowEachOtherWithoutAGap)
{
    std::thread([] {
        for (const std::size_t size : {8, 88, 120}) {
            char *first = static_cast<char *>(allocateOnHugePages(size));
            char *second = static_cast<char *>(allocateOnHugePages(size));
            EXPECT_EQ(second - first, static_cast<std::ptrdiff_t>(size)) << size;
            releaseOnHugePages(first, size);
            releaseOnHugePages(second, size);
        }
    }).join();
}

// Whether the page of memory that holds the address is in memory.
bool resident(const void *address)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char state = 0;
    return mincore(reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1)),
                   page, &state) == 0 &&
           (state & 1) != 0;
}

// A read carves some huge pages while the next ones are made ready: what it carved keeps what was
// written into it, and the page made ready after it goes back when the read ends.
TEST(HugePages, PiecesCarvedAheadOfPreparedPagesKeepTheirContentsAndTheRestGoesBack)
{
    if (!fs::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    std::thread([] {
        constexpr std::size_t size = 512;
        constexpr std::size_t count = (5u << 20) / size;
        std::vector<char *> pieces;
        {
            const C_pages_prepared_ahead read;
            for (std::size_t i = 0; i < count; ++i) {
                pieces.push_back(static_cast<char *>(allocateOnHugePages(size)));
                pieces.back()[0] = static_cast<char>(i);
                pieces.back()[size - 1] = static_cast<char>(i + 1);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(pieces[i][0], static_cast<char>(i)) << i;
            ASSERT_EQ(pieces[i][size - 1], static_cast<char>(i + 1)) << i;
        }
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(pieces.back() + size);
        const std::uintptr_t nextPage = (end + (2 << 20) - 1) & ~std::uintptr_t{(2 << 20) - 1};
        EXPECT_FALSE(resident(reinterpret_cast<void *>(nextPage)));
        for (char *piece : pieces)
            releaseOnHugePages(piece, size);
    }).join();
}

// Pages made ready beside the thread that will write them come into memory and keep what they
// held: private memory and memory shared with another process, as a window's pixels are shared
// with the display server, each with a range that starts and ends inside a page.
TEST(HugePages, PagesPreparedBesideComeIntoMemoryAndKeepTheirContents)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor prepares no pages beside";
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = 64 * page;
    const int shared = memfd_create("prepared", 0);
    ASSERT_GE(shared, 0);
    ASSERT_EQ(ftruncate(shared, static_cast<off_t>(size)), 0);
    const std::vector<std::pair<const char *, void *>> cases = {
        {"private", mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)},
        {"shared", mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, shared, 0)},
    };
    for (const auto &[name, mapped] : cases) {
        ASSERT_NE(mapped, MAP_FAILED) << name;
        auto *memory = static_cast<char *>(mapped);
        memory[page + 5] = 42;
        ASSERT_FALSE(resident(memory + size - 1)) << name;
        preparePagesBeside(memory + 100, size - 200);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!resident(memory + size - 1) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (std::size_t at = 0; at < size; at += page)
            EXPECT_TRUE(resident(memory + at)) << name << " page " << at / page;
        EXPECT_EQ(memory[page + 5], 42) << name;
        EXPECT_EQ(memory[size - 1], 0) << name;
        munmap(memory, size);
    }
    close(shared);
}

TEST(HugePages, BlocksOfHugePagesSizeAreMappedOnHugePages)
{
    if (!fs::exists("/sys/kernel/mm/transparent_hugepage"))
        GTEST_SKIP() << "the kernel has no transparent huge pages";
    const std::size_t size = 3 << 20;
    auto *block = static_cast<char *>(allocateLargeOnHugePages(size));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 << 20), 0u);
    EXPECT_NE(mappingFlags(block + size - 1).find(" hg"), std::string::npos);
    block[size - 1] = 1;
    releaseLargeOnHugePages(block, size);
}

// A worker counts one processor, so it starts no workers of its own, knows the processors of
// the whole run, and its pieces come from blocks of its own, not from pieces its parent gave
// back.
TEST(WorkerProcesses, AWorkerHasOneProcessorAndCarvesBlocksOfItsOwn)
{
    const unsigned processors = usableProcessors();
    if (processors < 2)
        GTEST_SKIP() << "one processor needs no workers";
    constexpr std::size_t size = 40;
    void *givenBack = allocateOnHugePages(size);
    releaseOnHugePages(givenBack, size);
    const std::vector<std::pair<std::string, std::function<bool()>>> inAWorker = {
        {"one processor", [] { return usableProcessors() == 1; }},
        {"the run's processors", [=] { return processorsOfTheRun() == processors; }},
        {"blocks of its own", [=] { return allocateOnHugePages(size) != givenBack; }},
    };
    const std::vector<C_job_report> reports =
        runInWorkerProcesses(inAWorker.size(), [&](size_t job) { return inAWorker[job].second(); });
    ASSERT_EQ(reports.size(), inAWorker.size());
    for (size_t job = 0; job < reports.size(); ++job) {
        EXPECT_TRUE(reports[job].done) << inAWorker[job].first;
        EXPECT_EQ(reports[job].result, 1) << inAWorker[job].first;
    }
    EXPECT_FALSE(borrowIdleProcessor()) << "outside a worker";
    EXPECT_EQ(allocateOnHugePages(size), givenBack);
    releaseOnHugePages(givenBack, size);
}

// A big job among small ones: once the workers of the small ones have ended, the worker of the
// big one may borrow each of their processors, and not one more.
TEST(WorkerProcesses, AWorkerBorrowsTheProcessorsOfTheWorkersThatEnded)
{
    const unsigned processors = usableProcessors();
    if (processors < 2)
        GTEST_SKIP() << "one processor needs no workers";
    const auto bigJob = [processors] {
        unsigned borrowed = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (borrowed < processors - 1 && std::chrono::steady_clock::now() < until) {
            if (borrowIdleProcessor())
                ++borrowed;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool oneMore = borrowIdleProcessor();
        for (unsigned i = 0; i < borrowed + (oneMore ? 1 : 0); ++i)
            returnIdleProcessor();
        // A task run beside this one on a borrowed processor runs on a thread of its own.
        const bool threadBeside =
            runBeside([] { return std::this_thread::get_id(); }).get() != std::this_thread::get_id();
        return static_cast<int>(borrowed) + (oneMore ? 1000 : 0) + (threadBeside ? 0 : 100);
    };
    const std::vector<C_job_report> reports = runInWorkerProcesses(
        processors, [&](size_t job) { return job == 0 ? bigJob() : 0; });
    ASSERT_EQ(reports.size(), processors);
    EXPECT_TRUE(reports[0].done);
    EXPECT_EQ(reports[0].result, static_cast<int>(processors) - 1);
}

// A long series of tasks runs on at most the threads asked for, never on the thread that gives
// them, and each answer (or failure) comes back through its own future; the object goes only
// once every task has ended, so a task may use what the giver holds.
TEST(BesideThreads, TasksShareAFewThreadsAndEndBeforeTheObject)
{
    if (usableProcessors() < 2)
        GTEST_SKIP() << "one processor runs the tasks in the thread that waits";
    constexpr unsigned most = 3;
    constexpr int tasks = 60;
    std::mutex seenLock;
    std::set<std::thread::id> seen;
    int ended = 0;
    {
        C_beside_threads threads(most);
        std::vector<std::future<int>> answers;
        for (int i = 0; i < tasks; ++i)
            answers.push_back(threads.run([&, i] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                const std::lock_guard<std::mutex> guard(seenLock);
                seen.insert(std::this_thread::get_id());
                ++ended;
                return i * i;
            }));
        for (int i = 0; i < tasks; ++i)
            EXPECT_EQ(answers[static_cast<size_t>(i)].get(), i * i);
        std::future<int> failing = threads.run([]() -> int { throw std::runtime_error("no"); });
        EXPECT_THROW(failing.get(), std::runtime_error);
        // Left running when the object goes.
        for (int i = 0; i < 2 * static_cast<int>(most); ++i)
            threads.run([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const std::lock_guard<std::mutex> guard(seenLock);
                ++ended;
            });
    }
    EXPECT_EQ(ended, tasks + 2 * static_cast<int>(most));
    EXPECT_LE(seen.size(), most);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0U);
}

// The pages of the blocks freed stay with the process: taking as much again costs no page faults.
// In a child process, since the heap's setting holds for the rest of the process.
TEST(Heap, FreedMemoryIsKeptForTheNextRound)
{
    if (addressSanitized)
        GTEST_SKIP() << "the sanitizer keeps a heap of its own";
    // The page faults of taking count blocks of the size, writing them and freeing them.
    const auto faultsOfARound = [](std::size_t count, std::size_t size) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        // Written through volatile pointers, so that the compiler keeps the blocks.
        std::vector<volatile char *> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            blocks.push_back(static_cast<char *>(std::malloc(size)));
            for (std::size_t at = 0; at < size; at += 4096)
                blocks.back()[at] = 1;
        }
        for (volatile char *block : blocks)
            std::free(const_cast<char *>(block));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        return after.ru_minflt - before.ru_minflt;
    };
    const pid_t child = fork();
    if (child == 0) {
        keepFreedMemory();
        faultsOfARound(16, 512 << 10);
        _exit(faultsOfARound(16, 512 << 10) < 64 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
