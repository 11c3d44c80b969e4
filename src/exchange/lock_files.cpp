#include "exchange/lock_files.h"

#include "foundation/streams.h"
#include "platform/programs.h"

#include <fstream>
#include <string>

#include <unistd.h>

namespace {

constexpr char lockLine[] = "temporaere Tolvix-Datei";

// The host and the process the lock's second line names; false when it names none.
bool readHolder(const C_string &lockFile, std::string &host, long &pid)
{
    std::ifstream in(lockFile.c_str());
    std::string first;
    return std::getline(in, first) && (in >> host >> pid) && pid > 0;
}

} // namespace

C_string lockFileOf(const C_string &drawing)
{
    return C_string(fileBehindLinks(drawing.c_str()).c_str()) + ".$$$";
}

bool writeLockFile(const C_string &lockFile)
{
    std::ofstream out(lockFile.c_str(), std::ios::binary | std::ios::trunc);
    out << lockLine << '\n' << hostName().c_str() << ' ' << getpid() << '\n';
    out.close();
    return static_cast<bool>(out);
}

bool isStaleLock(const C_string &lockFile)
{
    std::string host;
    long pid = 0;
    return readHolder(lockFile, host, pid) && host == hostName() && !isProcessRunning(pid);
}

bool isHeldByThisProcess(const C_string &lockFile)
{
    std::string host;
    long pid = 0;
    return readHolder(lockFile, host, pid) && host == hostName() &&
           pid == static_cast<long>(getpid());
}
