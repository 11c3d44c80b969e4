/*
 * Formats into static buffers handed out in turn, so several results can be in use at once and no
 * caller frees them.
 */
#include "foundation/format_ring.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int ringSize = 10;
constexpr int bufferSize = 50000;

char ring[ringSize][bufferSize];
int nextBuffer = 0;

} // namespace

const char *ringSprintf(const char *format, ...)
{
    if (nextBuffer == ringSize)
        nextBuffer = 0;
    char *buffer = ring[nextBuffer++];
    va_list values;
    va_start(values, format);
    // Keeps at most 49999 characters and the terminator.
    std::vsnprintf(buffer, bufferSize, format, values);
    va_end(values);
    return buffer;
}

void resetFormatRing()
{
    for (char *buffer : ring)
        buffer[0] = '\0';
    nextBuffer = 0;
}
