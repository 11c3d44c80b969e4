#pragma once

#include <cstddef>
#include <string>

// The whole text of a small file, such as a description another program wrote, read without
// trusting its size: a file larger than the limit is not read into memory. Anything that is no
// regular file (a device, a pipe, a folder) is unreadable.
enum class T_file_text { read, unreadable, tooLarge };
T_file_text readFileText(const char *path, std::size_t limit, std::string &text);
