/*
 * Turns the counts and failures of a finished run into tab-separated text and stores it under a
 * path. batchReportText builds the three count lines and one line per failure, and
 * writeBatchReport hands that finished text to saveReplacing, whose callback writes it in a single
 * call. The text is complete before the file is touched.
 */
#include "exchange/batch_report_file.h"

#include "foundation/streams.h"
#include "surfaces/qt_strings.h"

#include <climits>

namespace {

// The backslash is doubled too, so a reader can undo the escaping without doubt: a path holding a
// backslash and a "t" comes out as "\\t", a real tab as "\t".
std::string escapedField(const std::string &text)
{
    std::string field;
    for (const char c : text) {
        switch (c) {
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c;
        }
    }
    return field;
}

std::string countLine(const char *name, size_t count)
{
    return std::string(name) + "\t" + std::to_string(count) + "\n";
}


} // namespace

std::string batchFailureUtf8(int result)
{
    return fromCp1252(batchFailureText(result)).toUtf8().toStdString();
}

std::string batchReportText(const C_batch_report &report)
{
    std::string text = countLine("converted", static_cast<size_t>(report.converted)) +
                       countLine("skipped", static_cast<size_t>(report.skipped)) +
                       countLine("failed", report.failed.size());
    for (const auto &[path, result] : report.failed)
        text += "failure\t" + escapedField(path.c_str()) + "\t" + std::to_string(result) + "\t" +
                escapedField(batchFailureUtf8(result)) + "\n";
    return text;
}

bool writeBatchReport(const std::string &path, const C_batch_report &report)
{
    const std::string text = batchReportText(report);
    return saveReplacing(path.c_str(), [&text](C_outstream &out) {
               // The stream takes at most INT_MAX bytes at once; no report comes near that.
               return text.size() <= INT_MAX &&
                      out.write(text.data(), static_cast<int>(text.size()), 0) != 0;
           }) == T_save_result::saved;
}
