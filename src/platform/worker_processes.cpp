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

// The number of the next job nobody has taken, in memory that the workers share.
class C_shared_counter
{
public:
    C_shared_counter()
        : memory(mmap(nullptr, sizeof(T_job_counter), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0))
    {
        if (memory != MAP_FAILED)
            counter = new (memory) T_job_counter(0);
    }
    ~C_shared_counter()
    {
        if (memory != MAP_FAILED)
            munmap(memory, sizeof(T_job_counter));
    }
    C_shared_counter(const C_shared_counter &) = delete;
    C_shared_counter &operator=(const C_shared_counter &) = delete;

    T_job_counter *get() const { return counter; }

private:
    void *memory;
    T_job_counter *counter = nullptr;
};

// How much the worker has written on standard error so far.
uint64_t errorsWritten()
{
    std::fflush(stderr);
    const off_t offset = lseek(STDERR_FILENO, 0, SEEK_CUR);
    return offset < 0 ? 0 : static_cast<uint64_t>(offset);
}

// The worker's life: its standard error goes to its error file, then it takes job after job and
// records each. Its memory comes from blocks of its own and it starts no threads, since its
// fellow workers keep the other processors busy. It ends with the parent. An exception ends it
// there, as a fault does, so that the parent does the job itself and meets the exception.
[[noreturn]] void work(T_job_counter &next, size_t count, const std::function<int(size_t)> &job,
                       const C_worker &worker, pid_t parent) noexcept
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || dup2(worker.errors, STDERR_FILENO) < 0)
        _exit(1);
    isWorker = true;
    carveOwnHugePageBlocks();
    for (uint64_t taken = next++; taken < count; taken = next++) {
        C_job_record record;
        record.job = taken;
        record.errorsBegin = errorsWritten();
        record.result = job(static_cast<size_t>(taken));
        record.errorsEnd = errorsWritten();
        if (write(worker.records, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
            _exit(1);
    }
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

std::launch helperThreadLaunch()
{
    return usableProcessors() > 1 ? std::launch::async | std::launch::deferred
                                  : std::launch::deferred;
}

std::vector<C_job_report> runInWorkerProcesses(size_t count,
                                               const std::function<int(size_t)> &job)
{
    const size_t workerCount = std::min<size_t>(count, usableProcessors());
    if (workerCount < 2)
        return {};
    std::vector<C_job_report> reports(count);
    const C_shared_counter next;
    if (!next.get())
        return reports;
    std::vector<C_worker> workers(workerCount);
    const pid_t parent = getpid();
    std::fflush(nullptr);
    for (C_worker &worker : workers) {
        if (!worker.hasFiles())
            break;
        worker.pid = fork();
        if (worker.pid == 0)
            work(*next.get(), count, job, worker, parent);
        if (worker.pid < 0)
            break;
    }
    for (const C_worker &worker : workers)
        if (worker.pid > 0) {
            waitForExit(worker.pid);
            collect(worker, reports);
        }
    return reports;
}
