#pragma once

#include <cstdio>
#include <string>

// What ezdxf, another program's DXF reader, had to repair or found wrong when it read the file,
// one line each: empty for a file other programs open as it is. The test program names the
// Python with ezdxf and the audit script (tests/data/dxf/audit.py) at build time.
inline std::string dxfAuditFindings(const std::string &dxf)
{
    const std::string command =
        std::string(TOLVIX_PYTHON3) + " " + TOLVIX_DXF_AUDIT + " '" + dxf + "' 2>&1";
    std::FILE *audit = popen(command.c_str(), "r");
    if (!audit)
        return "the audit could not be started";
    std::string findings;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, audit))
        findings += buffer;
    const int status = pclose(audit);
    return status == 0 || !findings.empty() ? findings : "the audit failed without a word";
}
