/*
 * Carries line input and flushed output over one path through two separately buffered streams.
 */
#include "devices/device_stream.h"

C_device_stream::C_device_stream(const char *path, int &error)
    : input(path, inputStatus), output(path, outputStatus)
{
    error = inputStatus == 0 && outputStatus == 0 ? 0 : -1;
}

int C_device_stream::readLine(C_string &line)
{
    C_string read;
    if (!input.readLine(read, 1))
        return 0;
    line = read;
    return 1;
}

int C_device_stream::writeText(const char *text)
{
    const int written = output.writeLine(text, 0);
    // Flushing comes first in the test, so it runs even when the line write failed.
    return output.flush() && written;
}

int C_device_stream::writeChar(char c)
{
    return output.writeByte(static_cast<unsigned char>(c));
}
