#include "platform/worker_processes.h"

#include "platform/huge_pages.h"
#include "platform/programs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Set in a worker once it has started.
bool isWorker = false;

using T_job_counter = std::atomic<uint64_t>;
static_assert(T_job_counter::is_always_lock_free, "the counter is shared between processes");

// What the workers of a run share: the number of the next job nobody has taken, and the
// processors no worker uses any more.
struct C_shared_state
{
    T_job_counter next{0};
    std::atomic<int64_t> idle{0};
};

// In a worker: the state it shares with the others, and the processors of the whole run.
C_shared_state *sharedState = nullptr;
unsigned runProcessors = 0;

// One finished job as its worker writes it: the job, its answer and where the job's writing on
// standard error begins and ends in the worker's error file.
struct C_job_record
{
    uint64_t job = 0;
    int64_t result = 0;
    uint64_t errorsBegin = 0;
    uint64_t errorsEnd = 0;
};

// A worker and the two files it writes: made by the parent before the worker starts, they are
// read once it has ended, whatever way it ended.
class C_worker
{
public:
    C_worker()
        : records(memfd_create("tolvix-job-records", MFD_CLOEXEC)),
          errors(memfd_create("tolvix-job-errors", MFD_CLOEXEC))
    {
    }
    ~C_worker()
    {
        for (const int file : {records, errors})
            if (file >= 0)
                close(file);
    }
    C_worker(const C_worker &) = delete;
    C_worker &operator=(const C_worker &) = delete;

    bool hasFiles() const { return records >= 0 && errors >= 0; }

    pid_t pid = -1;
    const int records;
    const int errors;
};

// The state of the run, in memory that the workers share.
class C_shared_memory
{
public:
    C_shared_memory()
        : memory(mmap(nullptr, sizeof(C_shared_state), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
        if (memory != MAP_FAILED)
            state = new (memory) C_shared_state;
    }
    ~C_shared_memory()
    {
        if (memory != MAP_FAILED)
            munmap(memory, sizeof(C_shared_state));
    }
    C_shared_memory(const C_shared_memory &) = delete;
    C_shared_memory &operator=(const C_shared_memory &) = delete;

    C_shared_state *get() const { return state; }

private:
    void *memory;
    C_shared_state *state = nullptr;
};

// How much the worker has written on standard error so far.
uint64_t errorsWritten()
{
    std::fflush(stderr);
    const off_t offset = lseek(STDERR_FILENO, 0, SEEK_CUR);
    return offset < 0 ? 0 : static_cast<uint64_t>(offset);
}

// The worker's life: its standard error goes to its error file, then it takes job after job and
// records each. Its memory comes from blocks of its own. It starts threads only on processors
// that other workers left idle, since its fellow workers keep the others busy; when no job is
// left, its own processor goes idle for them. It ends with the parent. An exception ends it
// there, as a fault does, so that the parent does the job itself and meets the exception.
[[noreturn]] void work(C_shared_state &shared, size_t count, const std::function<int(size_t)> &job,
                       const C_worker &worker, pid_t parent) noexcept
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || dup2(worker.errors, STDERR_FILENO) < 0)
        _exit(1);
    isWorker = true;
    sharedState = &shared;
    carveOwnHugePageBlocks();
    for (uint64_t taken = shared.next++; taken < count; taken = shared.next++) {
        C_job_record record;
        record.job = taken;
        record.errorsBegin = errorsWritten();
        record.result = job(static_cast<size_t>(taken));
        record.errorsEnd = errorsWritten();
        if (write(worker.records, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
            _exit(1);
    }
    ++shared.idle;
    std::fflush(nullptr);
    _exit(0);
}

std::string fileText(int file)
{
    std::string text;
    char block[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(file, block, sizeof block, offset);
        if (got <= 0)
            return text;
        text.append(block, static_cast<size_t>(got));
        offset += got;
    }
}

// Enters the jobs the worker recorded into their reports; a record cut short by the worker's end
// is left out.
void collect(const C_worker &worker, std::vector<C_job_report> &reports)
{
    const std::string records = fileText(worker.records);
    const std::string errors = fileText(worker.errors);
    for (size_t at = 0; at + sizeof(C_job_record) <= records.size(); at += sizeof(C_job_record)) {
        C_job_record record;
        std::copy_n(records.data() + at, sizeof record, reinterpret_cast<char *>(&record));
        if (record.job >= reports.size() || record.errorsBegin > record.errorsEnd ||
            record.errorsEnd > errors.size())
            continue;
        C_job_report &report = reports[record.job];
        report.done = true;
        report.result = static_cast<int>(record.result);
        report.errors = errors.substr(record.errorsBegin, record.errorsEnd - record.errorsBegin);
    }
}

} // namespace

unsigned usableProcessors()
{
    if (isWorker)
        return 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return static_cast<unsigned>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

unsigned processorsOfTheRun()
{
    return isWorker ? runProcessors : usableProcessors();
}

bool borrowIdleProcessor()
{
    if (!sharedState)
        return false;
    int64_t idle = sharedState->idle.load();
    while (idle > 0)
        if (sharedState->idle.compare_exchange_weak(idle, idle - 1))
            return true;
    return false;
}

void returnIdleProcessor()
{
    if (sharedState)
        ++sharedState->idle;
}

std::vector<C_job_report> runInWorkerProcesses(size_t count,
                                               const std::function<int(size_t)> &job)
{
    const unsigned processors = usableProcessors();
    const size_t workerCount = std::min<size_t>(count, processors);
    if (workerCount < 2)
        return {};
    std::vector<C_job_report> reports(count);
    const C_shared_memory shared;
    if (!shared.get())
        return reports;
    std::vector<C_worker> workers(workerCount);
    const pid_t parent = getpid();
    runProcessors = processors;
    std::fflush(nullptr);
    int64_t started = 0;
    for (C_worker &worker : workers) {
        if (!worker.hasFiles())
            break;
        worker.pid = fork();
        if (worker.pid == 0)
            work(*shared.get(), count, job, worker, parent);
        if (worker.pid < 0)
            break;
        ++started;
    }
    // The processors no worker was started for are idle from the start.
    shared.get()->idle += static_cast<int64_t>(processors) - started;
    for (const C_worker &worker : workers)
        if (worker.pid > 0) {
            waitForExit(worker.pid);
            collect(worker, reports);
        }
    return reports;
}

C_beside_threads::~C_beside_threads()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    jobReady.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

void C_beside_threads::give(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // The thread starts before the task is queued: a thread that cannot start leaves no
        // task behind that nobody would run.
        if (jobs.size() >= free && threads.size() < most)
            threads.emplace_back([this] { serve(); });
        jobs.push_back(std::move(job));
    }
    jobReady.notify_one();
}

// Takes the tasks as they come, until the object goes and none is left.
void C_beside_threads::serve()
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        ++free;
        jobReady.wait(guard, [this] { return ending || !jobs.empty(); });
        --free;
        if (jobs.empty())
            return;
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        guard.unlock();
        job();
        guard.lock();
    }
}
