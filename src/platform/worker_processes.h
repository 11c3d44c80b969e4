#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// Jobs shared out among copies of this process, one on each processor it may use. Each copy
// starts from the state the process has when the jobs are given out and ends when none is left.

// What a worker reported of one job.
struct C_job_report
{
    // False when no worker finished the job: none could be started, or the one that took it
    // ended before it was done. The caller then does the job itself.
    bool done = false;
    // What the job answered.
    int result = 0;
    // What the job and the programs it started wrote on standard error, in the order written.
    std::string errors;
};

// Runs job(0) .. job(count - 1) in worker processes, each taking the next job nobody has taken,
// and waits for all of them. Answers a report for each job; none at all when one process is
// enough (fewer than two jobs or one processor). Nothing a job changes in its worker's memory
// comes back: only its answer and what it wrote on standard error.
std::vector<C_job_report> runInWorkerProcesses(size_t count, const std::function<int(size_t)> &job);

// The processors this process may run on; one in a worker, since the workers together take every
// processor there is.
unsigned usableProcessors();

// The processors of the whole run: those of this process, or in a worker those its parent
// shared out among the workers.
unsigned processorsOfTheRun();

// In a worker: takes a processor that no worker uses any more (its worker found no job left and
// ended, or the run had more processors than jobs), for a thread of this worker; false when
// none is idle, and always outside a worker. What is taken goes back with returnIdleProcessor.
bool borrowIdleProcessor();
void returnIdleProcessor();

// Runs the task on a thread of its own when the process has a processor to spare for it: one of
// its own, or in a worker one that borrowIdleProcessor gives, which goes back when the task
// ends. Otherwise the task runs in the thread that asks for its result. Threads on a single
// processor would only take turns with the thread that waits, and cost their start, their
// memory and the flushes of the address cache on the processors they ran on.
template <typename T_task>
std::future<std::invoke_result_t<T_task &>> runBeside(T_task task)
{
    if (usableProcessors() > 1)
        return std::async(std::launch::async, std::move(task));
    if (!borrowIdleProcessor())
        return std::async(std::launch::deferred, std::move(task));
    return std::async(std::launch::async, [task = std::move(task)]() mutable {
        struct C_given_back
        {
            ~C_given_back() { returnIdleProcessor(); }
        } givenBack;
        return task();
    });
}

// Tasks run beside the thread that gives them, as runBeside runs them, on at most `most` threads
// that take one task after another: a long series of short tasks starts a few threads, not one
// each, and spares the processors the start, the stack and the flushes of the address cache of
// every other one. A thread starts when more tasks wait than threads are free. The object waits
// for every task given to it before it goes, so a task may use what outlives the object. A task
// may not wait for another task of the same object: all threads could be waiting.
class C_beside_threads
{
public:
    explicit C_beside_threads(unsigned most) : most(most) {}
    ~C_beside_threads();
    C_beside_threads(const C_beside_threads &) = delete;
    C_beside_threads &operator=(const C_beside_threads &) = delete;

    template <typename T_task> std::future<std::invoke_result_t<T_task &>> run(T_task task)
    {
        // One processor (a worker of a folder run): a thread only when one is borrowed.
        if (usableProcessors() < 2 || most < 2)
            return runBeside(std::move(task));
        using T_result = std::invoke_result_t<T_task &>;
        auto job = std::make_shared<std::packaged_task<T_result()>>(std::move(task));
        std::future<T_result> result = job->get_future();
        give([job] { (*job)(); });
        return result;
    }

private:
    void give(std::function<void()> job);
    void serve();

    const unsigned most;
    std::mutex lock;
    std::condition_variable jobReady;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    unsigned free = 0;
    bool ending = false;
};
