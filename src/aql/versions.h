#pragma once

#include <string>

class aql_value;

// The build stamps of the interpreter's source modules. Each module holds one static record,
// which puts itself at the front of the process-wide list while it exists.
class aql_version
{
public:
    // Copies of the module's file name, build date ("Nov  8 1999") and build time ("hh:mm:ss").
    aql_version(const char *file, const char *date, const char *time);
    ~aql_version();
    aql_version(const aql_version &) = delete;
    aql_version &operator=(const aql_version &) = delete;

    const std::string &file() const { return fileName; }
    const std::string &date() const { return buildDate; }
    const std::string &time() const { return buildTime; }
    const aql_version *next() const { return nextVersion; }

private:
    std::string fileName;
    std::string buildDate;
    std::string buildTime;
    aql_version *nextVersion = nullptr;
};

// The first record of the list, the latest registered.
const aql_version *aql_versions();

// A new group with one string "file:date:time" per record, in list order.
void aql_version_list(aql_value &result);
// A new group with one group {date code, file} per record, in list order.
void aql_version_table(aql_value &result);
// "yymmdd" of a date "Nov  8 1999": the year modulo 100, the month's number (00 for a name that
// is no month) and the day; the parts that cannot be read count 0.
std::string aql_version_date_code(const std::string &date);
