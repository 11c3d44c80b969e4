#pragma once

// Formats into the next of 10 buffers of 50000 bytes and returns it. A result stays valid until
// ten further calls; callers that keep it copy it. A longer text is cut to fit.
const char *ringSprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Empties the ring and starts again at the first buffer (for tests).
void resetFormatRing();
