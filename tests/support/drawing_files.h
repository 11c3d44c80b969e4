#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A file's bytes, read whole.
inline std::string fileText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// A text file's lines, without their line ends; none when it cannot be read.
inline std::vector<std::string> fileLines(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A drawing file with its save and creation dates (header lines 5 and 6) replaced by a mark,
// for comparing files written at different times.
inline std::string withoutDates(std::string file)
{
    std::size_t at = 0;
    for (int line = 0; line < 7 && at < file.size(); ++line) {
        const std::size_t end = file.find('\n', at);
        if (end == std::string::npos)
            break;
        if (line >= 5) {
            file.replace(at, end - at, "#");
            at += 2;
        } else {
            at = end + 1;
        }
    }
    return file;
}
