// A library as an outside author writes it for dllcall: each function takes the result record,
// the number of argument records and the argument records, and answers non-zero when it wrote a
// result. Records are 16 bytes: a type word (1 real, 2 integer, 4 text, 64 boolean, 0 other),
// four unused bytes and the payload.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Record
{
    std::int32_t type;
    std::int32_t unused;
    union {
        double real;
        std::int32_t integer;
        const char *text;
        unsigned char boolean;
    } payload;
};
static_assert(sizeof(Record) == 16);

char *mallocCopy(const std::string &text)
{
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

// A text naming each argument: "r2.5", "i7", "sabc", "b1", "o" for another type, blank-separated,
// or "none" when the argument block is null.
unsigned char describe_arguments(Record *result, std::int32_t count, const Record *arguments)
{
    std::string text = arguments ? "" : "none";
    for (std::int32_t i = 0; i < count; ++i) {
        char item[64];
        const Record &argument = arguments[i];
        if (argument.type == 1)
            std::snprintf(item, sizeof item, "r%g", argument.payload.real);
        else if (argument.type == 2)
            std::snprintf(item, sizeof item, "i%d", argument.payload.integer);
        else if (argument.type == 4)
            std::snprintf(item, sizeof item, "s%s", argument.payload.text);
        else if (argument.type == 64)
            std::snprintf(item, sizeof item, "b%d", argument.payload.boolean);
        else
            std::snprintf(item, sizeof item, "o");
        text += (i ? " " : "") + std::string(item);
    }
    result->type = 4;
    result->payload.text = mallocCopy(text);
    return 1;
}

// The first argument's payload handed back under the type given by the second (an integer).
unsigned char answer_as(Record *result, std::int32_t count, const Record *arguments)
{
    if (count != 2)
        return 0;
    *result = arguments[0];
    result->type = arguments[1].payload.integer;
    if (result->type == 4)
        result->payload.text = arguments[0].payload.text ? mallocCopy(arguments[0].payload.text)
                                                         : nullptr;
    return 1;
}

// Writes an integer result but answers 0.
unsigned char answer_zero(Record *result, std::int32_t, const Record *)
{
    result->type = 2;
    result->payload.integer = 5;
    return 0;
}

} // extern "C"
