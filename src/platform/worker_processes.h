#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <string>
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

// How work handed to std::async runs: on a thread of its own while this process has more than one
// processor, else in the thread that waits for it. Threads on a single processor only take turns
// with the thread that waits, and cost their start, their memory and the flushes of the address
// cache on the processors they ran on.
std::launch helperThreadLaunch();
