/*
 * Keeps a process-wide linked list of build stamps and turns it into interpreter values. A record
 * links itself in when constructed and out when destroyed; both group builders walk what is linked
 * at that moment, newest first.
 */
#include "aql/versions.h"

#include "aql/values.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Constant-initialised, so it is null before a static record's constructor runs, whatever order
// the modules are initialised in.
aql_version *versionList = nullptr;

int monthNumber(const char *name)
{
    static constexpr std::array<const char *, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < months.size(); ++i)
        if (std::strcmp(name, months[i]) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

aql_version::aql_version(const char *file, const char *date, const char *time)
    : fileName(file), buildDate(date), buildTime(time), nextVersion(versionList)
{
    versionList = this;
}

aql_version::~aql_version()
{
    // Walks the links, not the records, so the head and an inner record are unlinked by the same
    // assignment.
    for (aql_version **link = &versionList; *link; link = &(*link)->nextVersion)
        if (*link == this) {
            *link = nextVersion;
            return;
        }
}

const aql_version *aql_versions()
{
    return versionList;
}

std::string aql_version_date_code(const std::string &date)
{
    char month[16] = "";
    int day = 0;
    int year = 0;
    // The width 15 leaves room for the terminator. "Nov  8 1999" reads as Nov, 8, 1999 and gives
    // "991108".
    std::sscanf(date.c_str(), "%15s%d%d", month, &day, &year);
    char code[40];
    std::snprintf(code, sizeof code, "%.2d%.2d%.2d", year % 100, monthNumber(month), day);
    return code;
}

void aql_version_list(aql_value &result)
{
    result.set_group();
    aql_value line;
    for (const aql_version *version = aql_versions(); version; version = version->next()) {
        line.set_string((version->file() + ":" + version->date() + ":" + version->time()).c_str());
        result.group().append(line);
    }
}

void aql_version_table(aql_value &result)
{
    result.set_group();
    aql_value entry, text;
    for (const aql_version *version = aql_versions(); version; version = version->next()) {
        // A new group for each record, or the pairs would pile up in one.
        entry.set_group();
        text.set_string(aql_version_date_code(version->date()).c_str());
        entry.group().append(text);
        text.set_string(version->file().c_str());
        entry.group().append(text);
        result.group().append(entry);
    }
}
