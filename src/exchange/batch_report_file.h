#pragma once

#include "exchange/batch_conversion.h"

#include <string>

// The report of a command-line run as a file that scripts read and merge, one record a line,
// its fields apart by tabs:
//   converted N / skipped N / failed N
//   failure PATH RESULT TEXT     for each file not converted, in the order of the listing
// RESULT is the result code, TEXT its message in UTF-8. A backslash, tab, line feed or carriage
// return in a path or a text is written as \\, \t, \n or \r, so that a record is one line.
std::string batchReportText(const C_batch_report &report);

// Writes the report into the file, replacing a former one whole: false when it could not be
// written (an earlier file then stays as it was).
bool writeBatchReport(const std::string &path, const C_batch_report &report);

// The message of a failure's result code in UTF-8, as the command line says it.
std::string batchFailureUtf8(int result);
