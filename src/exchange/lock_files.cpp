#include "exchange/lock_files.h"

#include "foundation/streams.h"
#include "platform/programs.h"

#include <fstream>
#include <string>

#include <fcntl.h>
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
    // A link under the lock's name, even one that names no file yet, would have the lock
    // written wherever it points, out of the drawing's folder perhaps: it is not followed.
    const int descriptor =
        ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    const std::string text = std::string(lockLine) + '\n' + hostName().c_str() + ' ' +
                             std::to_string(getpid()) + '\n';
    const bool written =
        ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(descriptor) == 0 && written;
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
