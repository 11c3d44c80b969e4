#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Converter programs in place of the real ones, for the tests of the exchange.

// Writes the script of a converter that notes its working folder and then its arguments, a line
// each, in the record file, runs the further shell lines and exits with the code.
inline void writeFakeConverter(const std::filesystem::path &script, const std::string &record,
                               int exitCode, const std::string &furtherLines = "")
{
    std::ofstream(script) << "#!/bin/sh\npwd -P > " << record << "\nfor a; do echo \"$a\" >> "
                          << record << "; done\n"
                          << furtherLines << "exit " << exitCode << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// The lines of the record file: the working folder, then the arguments.
inline std::vector<std::string> recordedRun(const std::string &record)
{
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// How many files below the folder have names that begin with the prefix.
inline int filesStartingWith(const std::filesystem::path &folder, const char *prefix)
{
    int count = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.path().filename().string().starts_with(prefix);
    return count;
}
