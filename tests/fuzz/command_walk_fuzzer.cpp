// The command walk (command_walk.h) of a script given as the input.

#include "command_walk.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    walk::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    walk::run(std::string_view(reinterpret_cast<const char *>(data), size), {200, 4, 5000});
    return 0;
}
