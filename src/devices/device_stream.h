#pragma once

#include "foundation/streams.h"

// A device path opened twice, once for reading and once for writing, so that a serial device (a
// digitizer) is talked to with the program's own buffered streams. Each part keeps its own
// buffer; the output is flushed after every text and every character, so the device gets each
// command at once.
class C_device_stream
{
public:
    // Opens the path for reading, then for writing (created or truncated, mode 0666 less the
    // umask). error is 0 when both opens succeeded, else -1.
    C_device_stream(const char *path, int &error);
    // The output part is closed first (flushing what is left), then the input part.
    ~C_device_stream() = default;

    // One line, ending at LF, CR LF or a lone CR; at most 2047 characters are kept. 0 at the end
    // of the input, and line stays as it was.
    int readLine(C_string &line);
    // The text up to its first CR or LF, ended by LF, then flushed. 0 once a write failed.
    int writeText(const char *text);
    // The pending output, then the character, both flushed at once. 1, or 0 after a write error.
    int writeChar(char c);

private:
    int inputStatus = 0;
    int outputStatus = 0;
    C_instream input;    // declared first, so the output part goes first
    C_outstream output;
};
