#pragma once

#include "foundation/strings.h"

#include <QString>

// Conversion between the program's Windows-1252 texts and Qt's Unicode strings. The five bytes
// without a Windows-1252 character (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the Unicode code point
// of the same value, so every byte survives a round trip.

// A null text gives the empty string.
QString fromCp1252(const char *text);

// A character without a Windows-1252 byte becomes '?'.
C_string toCp1252(const QString &text);

// True when every character of the text has a Windows-1252 byte other than 0, so that the text
// comes through toCp1252 unchanged.
bool fitsCp1252(const QString &text);
