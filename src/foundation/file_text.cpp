#include "foundation/file_text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

T_file_text readFileText(const char *path, std::size_t limit, std::string &text)
{
    text.clear();
    // A device or a pipe would give bytes for ever, or block until another program writes.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return T_file_text::unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return T_file_text::unreadable;
    // Read in pieces, so that a file of an absurd size claims no memory before it is refused.
    constexpr std::size_t piece = 64 * 1024;
    while (in) {
        const std::size_t had = text.size();
        text.resize(had + piece);
        in.read(text.data() + had, static_cast<std::streamsize>(piece));
        text.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        if (text.size() > limit) {
            text.clear();
            return T_file_text::tooLarge;
        }
    }
    return in.bad() ? T_file_text::unreadable : T_file_text::read;
}
