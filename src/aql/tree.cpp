/*
 * Copies text into the tree's pool with a closing zero byte for C-style readers.
 */
#include "aql/tree.h"

#include <cstring>

std::string_view aql_statement_tree::copy(std::string_view text)
{
    char *stored = static_cast<char *>(pool.carve(text.size() + 1));
    std::memcpy(stored, text.data(), text.size());
    stored[text.size()] = 0;
    return {stored, text.size()};
}
