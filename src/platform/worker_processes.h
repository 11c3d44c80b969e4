#pragma once

#include <cstddef>
#include <functional>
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

// The processors this process may run on.
unsigned usableProcessors();
