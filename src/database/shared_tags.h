#pragma once

#include "foundation/strings.h"

#include <memory>

// Tag texts that many elements carry, the listing of the world a program placed them in above
// all: each is kept once for the life of the process, and an element holds only its small
// number in bits of its own, with no entry in the table of extras. The numbers are few, so the
// texts the program meets first take them; later texts stay with their elements.
namespace sharedTags {

// The numbers 1 .. lastNumber name texts; 0 names none.
constexpr unsigned lastNumber = 62;

// The number of the text, given it on its first use; 0 when no number is left or the text is
// too long to be kept for the life of the process.
unsigned numberOf(const std::shared_ptr<const C_string> &text);

// The text of a number that numberOf gave.
const C_string &textOf(unsigned number);

} // namespace sharedTags
