#pragma once

#include "foundation/strings.h"

#include <cstddef>
#include <string>
#include <vector>

// The part of a folder that one command-line conversion takes. An archive too large for one
// machine is converted by N jobs, each given "--shard I/N": every job lists the same files and
// keeps those of its share, so that the N shares are disjoint and make up the whole. A list file
// ("--list FILE") names the drawings instead of the folder's tree. "--report FILE" asks for the
// report as a file that scripts read and merge.
struct C_batch_share
{
    // Share `index` of `count`, 1 <= index <= count; 1 of 1 is the whole.
    std::size_t index = 1;
    std::size_t count = 1;
    // Empty when the run lists every file below the folder.
    std::string listFile;
    // Empty when no report file is asked for.
    std::string reportFile;
    // The files the list names, once readBatchList has read it.
    std::vector<C_string> listed;
};

// The most shares a run can be split into, and the largest list file read.
inline constexpr std::size_t maxShares = 10000;
inline constexpr std::size_t maxListBytes = 64 * 1024 * 1024;

// Reads the options from word `first` on: "--shard I/N", "--list FILE", "--report FILE", each at
// most once. Answers the empty text, or what is wrong with them.
std::string parseBatchShare(const std::vector<std::string> &words, std::size_t first,
                            C_batch_share &share);

// The path as the folder's own listing spells it ("folder/sub/a.kvd"), for a path relative to
// the folder or an absolute one; empty when it leads out of the folder, by its words or through
// a link on its way.
std::string insideFolder(const std::string &folder, const std::string &path);

// Reads the list file of the share, if it names one, into its listed files: each line a path
// relative to the folder or an absolute one inside it; empty lines are passed over, a file
// listed again is taken once, in the order of its first line. A path that lies outside the
// folder, by ".." or through a link, refuses the whole list, as does a list that cannot be read
// or is larger than maxListBytes. A listed file that is not there stays in the list (the run
// names it as not read). Answers the empty text, or what is wrong.
std::string readBatchList(const std::string &folder, C_batch_share &share);

// The files the run converts, in the order of the listing: the list's, else every file below
// the folder; false when the folder cannot be read. A share of several keeps the files whose
// output file name (the folder, then the name without ".kvd" and the extension) falls to it by a
// hash of that name, so that the files that write one output are converted in one job, where
// the last one listed writes it, and the split does not depend on what the listing holds
// besides. It passes over the files this run writes (the outputs of the listed drawings): the
// jobs that list the folder after another one wrote into it see the same drawings. A folder's
// listing also passes over the temporaries that saves write (isSaveTemporary), whether another job
// is writing them or a killed run left them.
bool listShare(const C_batch_share &share, const C_string &folder, const char *extension,
               std::vector<C_string> &files);
