#pragma once

#include "foundation/strings.h"

#include <QString>

// Conversion between the program's Windows-1252 texts (settings/cp1252.h) and Qt's Unicode
// strings, at the widgets, the file dialogs and the printer.

// A null text gives the empty string.
QString fromCp1252(const char *text);

// A character without a Windows-1252 byte becomes '?'.
C_string toCp1252(const QString &text);

// True when every character of the text has a Windows-1252 byte other than 0, so that the text
// comes through toCp1252 unchanged.
bool fitsCp1252(const QString &text);
