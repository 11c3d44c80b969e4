#include "foundation/streams.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The byte-order switch turns the host's numbers into big-endian ones only on a little-endian host.
static_assert(std::endian::native == std::endian::little);

namespace {

short writeError = 0;
// The failed write would have made its file larger than the process may write (ulimit -f).
bool writeBeyondSizeLimit = false;

constexpr int maxLineLength = 2047;
constexpr int maxStringLength = 32767;

// One read of up to size bytes, made again when a signal broke it off: the bytes read, 0 at the
// end of the file or when the read failed.
size_t readOnce(int descriptor, void *into, size_t size)
{
    ssize_t count;
    do
        count = ::read(descriptor, into, size);
    while (count < 0 && errno == EINTR);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

} // namespace

bool streamWriteFailed()
{
    return writeError != 0;
}

void clearStreamWriteError()
{
    writeError = 0;
    writeBeyondSizeLimit = false;
}

// ---------------------------------------------------------------------------------------------
// Output

C_outstream::C_outstream(const char *fileName, int &status)
    : C_outstream(fileName, status, fileBufferSize)
{
}

C_outstream::C_outstream(const char *fileName, int &status, int bufferBytes)
    : C_stream(bufferBytes), path(fileName)
{
    descriptor = ::open(fileName, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    end = buffer + bufferBytes;
    status = descriptor < 0 ? -1 : 0;
}

C_outstream::C_outstream(T_sink bytesTaker) : C_stream(fileBufferSize), sink(std::move(bytesTaker))
{
    end = buffer + fileBufferSize;
}

C_outstream::C_outstream(std::string &bytes)
    : C_outstream([&bytes](const char *piece, size_t count) { bytes.append(piece, count); })
{
}

C_outstream::~C_outstream()
{
    close();
}

// A refused write loses data, so this stream's file must not survive even when the shared flag
// is cleared before it closes.
bool C_outstream::writeRefused()
{
    if (!streamWriteFailed() && !failed)
        return false;
    failed = true;
    return true;
}

void C_outstream::markFailed()
{
    writeError = 1;
    failed = true;
}

int C_outstream::write(const void *data, int count, int reverse)
{
    if (writeRefused())
        return 0;
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    if (count > 0 && count <= end - current) {
        copyBytes(current, bytes, count, reverse);
        current += count;
        return current < end || flush() ? 1 : 0;
    }
    const bool reversed = isReversed(reverse);
    for (int i = 0; i < count; ++i) {
        *current++ = bytes[reversed ? count - 1 - i : i];
        if (current == end && !flush())
            return 0;
    }
    return 1;
}

int C_outstream::writeString(const C_string &s)
{
    const int length = s.length();
    if (length > maxStringLength) {
        markFailed();
        return 0;
    }
    if (!writeInt16(static_cast<short>(length)))
        return 0;
    return write(s.c_str(), length, 0);
}

int C_outstream::writeLine(const char *text, int crFlag)
{
    if (writeRefused())
        return 0;
    const int length = text ? static_cast<int>(std::strcspn(text, "\r\n")) : 0;
    if (!write(text, length, 0))
        return 0;
    return crFlag ? write("\r\n", 2, 0) : write("\n", 1, 0);
}

int C_outstream::writeByte(unsigned char b)
{
    if (writeRefused() || !flush())
        return 0;
    *current++ = b;
    return flush();
}

int C_outstream::flush()
{
    if (writeRefused())
        return 0;
    const int count = static_cast<int>(current - buffer);
    if (count > 0 && !writeToFile(buffer, count)) {
        markFailed();
        return 0;
    }
    current = buffer;
    return 1;
}

// Writes all bytes, going on after interrupted and partial writes; false on a real error.
bool C_outstream::writeToFile(const void *data, int count)
{
    const char *bytes = static_cast<const char *>(data);
    if (sink) {
        sink(bytes, static_cast<size_t>(count));
        handedOn += static_cast<size_t>(count);
        return true;
    }
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, static_cast<size_t>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            writeBeyondSizeLimit = written < 0 && errno == EFBIG;
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
        handedOn += static_cast<size_t>(written);
    }
    return true;
}

// Runs once: the descriptor is -1 afterwards. A file this stream failed to write is removed.
void C_outstream::close()
{
    if (sink) {
        flush();
        sink = nullptr;
        return;
    }
    if (descriptor < 0)
        return;
    flush();
    if (::close(descriptor) != 0 && errno != EINTR)
        markFailed();
    descriptor = -1;
    if (streamWriteFailed() || failed) {
        std::error_code ignored;
        std::filesystem::remove(path.c_str(), ignored);
    }
}

C_padded_outstream::~C_padded_outstream()
{
    if (descriptor >= 0)
        pad();
    close();
}

// Zero bytes up to the end of the current buffer and one buffer more (the number of buffers
// flushed while padding is even), then 2048 in the host's own order, past the buffer.
void C_padded_outstream::pad()
{
    int blockCount = 0;
    do {
        while (current < end)
            *current++ = 0;
        if (!flush())
            return;
        ++blockCount;
    } while (blockCount % 2 != 0);
    const int trailer = 2048;
    if (!writeToFile(&trailer, sizeof trailer))
        markFailed();
}

// ---------------------------------------------------------------------------------------------
// Input

// A file read on a thread of its own, a buffer at a time, a few buffers ahead of the reader.
class C_read_ahead
{
public:
    C_read_ahead(int descriptor, size_t bufferSize)
        : descriptor(descriptor), bufferSize(bufferSize), thread([this] { readBuffers(); })
    {
    }

    ~C_read_ahead() { finish(); }

    C_read_ahead(const C_read_ahead &) = delete;
    C_read_ahead &operator=(const C_read_ahead &) = delete;

    // Hands over the next buffer read in place of the one given, which is read into again;
    // answers the bytes in it, 0 at the end of the file or after a failed read.
    size_t take(std::unique_ptr<unsigned char[]> &given)
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return !ready.empty() || ended; });
        if (ready.empty())
            return 0;
        C_read_buffer next = std::move(ready.front());
        ready.pop_front();
        spare.push_back(std::move(given));
        given = std::move(next.bytes);
        // The reading thread goes on once half of its buffers are taken.
        if (ready.size() == mostWaiting / 2)
            changed.notify_all();
        return next.count;
    }

    // Ends the reading; answers the bytes read from the file and not handed over.
    size_t finish()
    {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
        size_t count = 0;
        for (const C_read_buffer &waiting : ready)
            count += waiting.count;
        return count;
    }

private:
    struct C_read_buffer
    {
        std::unique_ptr<unsigned char[]> bytes;
        size_t count;
    };

    static constexpr size_t mostWaiting = 8;

    void readBuffers()
    {
        for (;;) {
            std::unique_ptr<unsigned char[]> bytes;
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [this] { return stopping || ready.size() < mostWaiting; });
                if (stopping)
                    return;
                if (spare.empty()) {
                    bytes = std::make_unique<unsigned char[]>(bufferSize);
                } else {
                    bytes = std::move(spare.back());
                    spare.pop_back();
                }
            }
            const size_t count = readOnce(descriptor, bytes.get(), bufferSize);
            {
                const std::lock_guard<std::mutex> guard(lock);
                if (count > 0)
                    ready.push_back({std::move(bytes), count});
                else
                    ended = true;
            }
            changed.notify_all();
            if (count == 0)
                return;
        }
    }

    const int descriptor;
    const size_t bufferSize;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<C_read_buffer> ready;
    std::vector<std::unique_ptr<unsigned char[]>> spare;
    bool stopping = false;
    bool ended = false;
    std::thread thread;
};

C_instream::C_instream(const char *path, int &status) : C_stream(fileBufferSize)
{
    descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    status = descriptor < 0 ? -1 : 0;
}

C_instream::C_instream(T_source bytesGiver, size_t size)
    : C_stream(fileBufferSize), source(std::move(bytesGiver)), sourceSize(size)
{
}

C_instream::C_instream(const std::string &bytes)
    : C_instream(
          [&bytes](size_t position, unsigned char *to, size_t count) {
              const size_t available = std::min(bytes.size() - position, count);
              std::memcpy(to, bytes.data() + position, available);
              return available;
          },
          bytes.size())
{
}

C_instream::~C_instream()
{
    ahead.reset();
    if (descriptor >= 0)
        ::close(descriptor);
}

void C_instream::readAhead()
{
    if (ahead || source || descriptor < 0 || fileLength() <= fileBufferSize)
        return;
    try {
        ahead = std::make_unique<C_read_ahead>(descriptor, static_cast<size_t>(fileBufferSize));
    } catch (const std::system_error &) {
        // No thread to spare: the file is read as it is taken apart.
    }
}

void C_instream::stopReadingAhead()
{
    const size_t notHandedOver = ahead->finish();
    ahead.reset();
    ::lseek(descriptor, -static_cast<off_t>(notHandedOver), SEEK_CUR);
}

// The bytes after the valid data are zero, so that no byte of an earlier fill is seen there.
int C_instream::fill()
{
    size_t count = 0;
    if (source) {
        count = sourcePosition < sourceSize
                    ? source(sourcePosition, buffer, static_cast<size_t>(fileBufferSize))
                    : 0;
        sourcePosition += count;
    } else if (ahead) {
        count = ahead->take(storage);
        buffer = storage.get();
    } else {
        count = readOnce(descriptor, buffer, static_cast<size_t>(fileBufferSize));
    }
    std::memset(buffer + count, 0, fileBufferSize - count);
    current = buffer;
    end = buffer + count;
    return count > 0 ? 1 : 0;
}

long long C_instream::fileLength() const
{
    if (source)
        return static_cast<long long>(sourceSize);
    struct stat status{};
    return ::fstat(descriptor, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

// True when a byte is waiting in the buffer, refilling it first when it is exhausted.
bool C_instream::dataLeft()
{
    return current < end || fill();
}

int C_instream::readAcrossFill(void *dest, int count, int reverse)
{
    unsigned char *bytes = static_cast<unsigned char *>(dest);
    const bool reversed = isReversed(reverse);
    for (int i = 0; i < count; ++i) {
        if (!dataLeft()) {
            endedShort = true;
            return 0;
        }
        bytes[reversed ? count - 1 - i : i] = *current++;
    }
    return 1;
}

int C_instream::readString(C_string &s)
{
    s = C_string();
    short length = 0;
    if (!readInt16(length))
        return 0;
    if (length == 0)
        return 2;
    if (length < 0)
        return 1;
    char *text = s.reserve(length);
    std::memset(text, 0, static_cast<size_t>(length));
    return 1 + read(text, length, 0);
}

int C_instream::readLine(C_string &line, int crFlag)
{
    line = C_string();
    if (!dataLeft())
        return 0;
    char text[maxLineLength + 1];
    int length = 0;
    while (dataLeft()) {
        const char c = static_cast<char>(*current++);
        if (c == '\n')
            break;
        if (c == '\r') {
            // CR LF ends the line even when the LF arrives with the next fill.
            if (dataLeft() && *current == '\n') {
                ++current;
                break;
            }
            if (crFlag)
                break;
        }
        if (length < maxLineLength)
            text[length++] = c;
    }
    text[length] = '\0';
    line = text;
    return 1;
}

bool C_instream::stepBack(int count)
{
    if (current - buffer >= count) {
        current -= count;
        return true;
    }
    if (source) {
        const size_t readPosition = sourcePosition - static_cast<size_t>(end - current);
        if (readPosition < static_cast<size_t>(count))
            return false;
        sourcePosition = readPosition - static_cast<size_t>(count);
        current = end = buffer;
        return true;
    }
    if (ahead)
        stopReadingAhead();
    const off_t filePosition = ::lseek(descriptor, 0, SEEK_CUR);
    if (filePosition < 0)
        return false;
    const off_t readPosition = filePosition - (end - current);
    if (readPosition < count || ::lseek(descriptor, readPosition - count, SEEK_SET) < 0)
        return false;
    current = end = buffer;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Saving through a file beside the target

namespace {

constexpr int maxLinksFollowed = 40;

// A path that names nothing yet, or a regular file.
bool isReplaceable(const std::string &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

// A temporary is named ".NAME.tolvix-XXXXXX" beside its target: the point hides it from file
// selectors, and the mark tells it from any file of the user's ("plan.kvd.070325").
constexpr char temporaryMark[] = ".tolvix-";
constexpr size_t temporaryLetters = 6;
// The longest file name the file systems take.
constexpr size_t longestFileName = 255;
// The longest part of the target's name a temporary keeps: a name of up to 255 bytes saves.
constexpr size_t longestKeptName = longestFileName - 1 - (sizeof temporaryMark - 1) - temporaryLetters;
// A temporary nobody holds locked is a killed save's leftover once nothing was written to it for
// this long; a younger one may have been made an instant ago and not locked yet.
constexpr time_t staleSeconds = 120;

// The target's path up to the random letters of its temporaries: its name cut to what a
// temporary keeps, at the start of a character, so that the name stays UTF-8.
std::string temporaryPrefix(const std::string &target)
{
    const size_t separator = target.rfind('/');
    const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    size_t kept = std::min(target.size() - nameStart, longestKeptName);
    while (kept > 0 && nameStart + kept < target.size() &&
           (static_cast<unsigned char>(target[nameStart + kept]) & 0xC0) == 0x80)
        --kept;
    return target.substr(0, nameStart) + "." + target.substr(nameStart, kept) + temporaryMark;
}

bool isRandomLetter(char c)
{
    return ('0' <= c && c <= '9') || ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z');
}

// Removes the temporary when it is a killed process's leftover. The lock is taken on the file
// that was opened, and the name is removed only while it still names that file.
void removeIfStale(const std::string &path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat opened{};
    struct stat named{};
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::time(nullptr) - opened.st_mtime > staleSeconds &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
        ::unlink(path.c_str());
    ::close(descriptor);
}

// The leftovers among the files of the folder named by the prefix and six random letters.
void removeStaleNamed(const std::filesystem::path &folder, const std::string &prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string found = entry->path().filename().string();
        if (found.size() == prefix.size() + temporaryLetters && found.starts_with(prefix) &&
            std::all_of(found.end() - temporaryLetters, found.end(), isRandomLetter))
            removeIfStale(entry->path().string());
    }
}

// The leftovers of killed saves of the target. A process looks into each folder once, at its
// first save there: a batch writes many thousands of files into one folder.
void removeStaleTemporaries(const std::string &target)
{
    namespace fs = std::filesystem;
    const std::string prefix = temporaryPrefix(target);
    const fs::path folder = fs::path(prefix).parent_path();
    static std::set<std::string> looked;
    if (looked.insert(folder.string()).second)
        removeStaleNamed(folder, fs::path(prefix).filename().string());
}

// A new, empty file beside the target with a name of its own, locked while this process writes
// it: another process's save of the same target never takes it for a leftover.
class C_reserved_temporary
{
public:
    explicit C_reserved_temporary(const char *target)
    {
        removeStaleTemporaries(target);
        std::string name = temporaryPrefix(target) + std::string(temporaryLetters, 'X');
        openDescriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (openDescriptor >= 0 && ::flock(openDescriptor, LOCK_EX | LOCK_NB) == 0)
            path = name;
        else if (openDescriptor >= 0)
            ::unlink(name.c_str());
    }
    ~C_reserved_temporary()
    {
        if (openDescriptor >= 0)
            ::close(openDescriptor);
    }
    C_reserved_temporary(const C_reserved_temporary &) = delete;
    C_reserved_temporary &operator=(const C_reserved_temporary &) = delete;

    // The temporary, open for reading and writing; -1 when none could be made.
    int descriptor() const { return path.empty() ? -1 : openDescriptor; }

    std::string path; // empty when none could be made

private:
    int openDescriptor = -1;
};

// While a large file is replaced, a thread of its own lets the old file's pages in the system's
// cache go and starts writing the new file out as it grows. The rename over the old file would
// otherwise do both itself, at the end of the save: drop the old pages, and (ext4 does so when a
// rename replaces a file) start writing out all of the new one, a wait of some milliseconds for
// every ten megabytes. The old file stays as it is and is read from the disk again should the
// save fail.
class C_replacement_beside
{
public:
    C_replacement_beside(const char *target, int temporary)
    {
        // Not blocking: a target that is a pipe must not hold up the save here.
        const int old = ::open(target, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (old < 0)
            return;
        struct stat file{};
        if (::fstat(old, &file) == 0 && S_ISREG(file.st_mode) && file.st_size >= largeFile) {
            try {
                helper = std::thread([this, old, temporary] { serve(old, temporary); });
                return;
            } catch (const std::system_error &) {
            }
        }
        ::close(old);
    }
    ~C_replacement_beside() { finish(); }
    C_replacement_beside(const C_replacement_beside &) = delete;
    C_replacement_beside &operator=(const C_replacement_beside &) = delete;

    // The new file is written: the thread ends.
    void finish()
    {
        if (!helper.joinable())
            return;
        {
            const std::lock_guard<std::mutex> guard(lock);
            written = true;
        }
        changed.notify_all();
        helper.join();
    }

private:
    static constexpr off_t largeFile = off_t{1} << 20;
    static constexpr std::chrono::milliseconds writeOutPause{10};

    void serve(int old, int temporary)
    {
        ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
        ::close(old);
        std::unique_lock<std::mutex> guard(lock);
        while (!changed.wait_for(guard, writeOutPause, [this] { return written; })) {
            guard.unlock();
            ::sync_file_range(temporary, 0, 0, SYNC_FILE_RANGE_WRITE);
            guard.lock();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    bool written = false;
    std::thread helper;
};

// The saved file gets the permissions of the file it replaces, or those of a new file.
void givePermissions(const std::string &temporary, const char *target)
{
    struct stat existing{};
    mode_t mode;
    if (::stat(target, &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(temporary.c_str(), mode);
}

void removeFile(const std::string &path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Waits until the file (or folder) has reached the disk.
bool syncToDisk(const char *path, int flags)
{
    const int descriptor = ::open(path, flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// The new name reaches the disk with the folder's entry. A folder that cannot be synced (some
// file systems refuse it) leaves the rename done as it is.
void syncFolderOf(const char *target)
{
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    syncToDisk(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
}

} // namespace

std::string fileBehindLinks(const char *path)
{
    namespace fs = std::filesystem;
    fs::path file(path);
    std::error_code error;
    for (int followed = 0; followed < maxLinksFollowed; ++followed) {
        if (!fs::is_symlink(fs::symlink_status(file, error)))
            break;
        const fs::path named = fs::read_symlink(file, error);
        if (error)
            break;
        // A relative link is read from the link's folder; an absolute one replaces the path.
        file = file.parent_path() / named;
    }
    return file.string();
}

T_save_result replaceWithWritten(const char *given,
                                 const std::function<T_save_result(const char *path)> &write,
                                 bool durable)
{
    const std::string file = fileBehindLinks(given);
    if (!isReplaceable(file)) {
        std::error_code ignored;   // a loop of links is no folder either
        errno = std::filesystem::is_directory(file, ignored) ? EISDIR : EINVAL;
        return T_save_result::refused;
    }
    const char *target = file.c_str();
    const C_reserved_temporary reserved(target);
    const std::string &temporary = reserved.path;
    if (temporary.empty())
        return T_save_result::notCreated;
    C_replacement_beside beside(target, reserved.descriptor());
    T_save_result result = write(temporary.c_str());
    beside.finish();
    // The data must be on the disk before the name points at them: after a power loss the
    // target is then either the old file or the whole new one, never an empty one.
    if (result == T_save_result::saved && durable && !syncToDisk(temporary.c_str(), O_RDONLY))
        result = T_save_result::writeFailed;
    if (result == T_save_result::saved) {
        givePermissions(temporary, target);
        // The rename replaces the old file in one step, so a failed rename or a kill keeps it.
        // Removing the old file first would spare ext4 writing the new one out at the rename,
        // but a rename that then fails, or a kill between the two, would cost both files.
        if (std::rename(temporary.c_str(), target) != 0)
            result = T_save_result::notRenamed;
    }
    if (result != T_save_result::saved) {
        const int reason = errno;   // the failure's, not the clean-up's
        removeFile(temporary);
        errno = reason;
        return result;
    }
    if (durable)
        syncFolderOf(target);
    return T_save_result::saved;
}

T_save_result saveReplacing(const char *given, const std::function<bool(C_outstream &)> &write,
                            bool padded)
{
    return replaceWithWritten(
        given,
        [&](const char *path) {
            clearStreamWriteError();
            bool complete = false;
            {
                int status = 0;
                std::unique_ptr<C_outstream> out;
                if (padded)
                    out = std::make_unique<C_padded_outstream>(path, status);
                else
                    out = std::make_unique<C_outstream>(path, status);
                if (status == 0)
                    complete = write(*out);
            }
            if (streamWriteFailed()) {
                const bool beyondLimit = writeBeyondSizeLimit;
                clearStreamWriteError();
                return beyondLimit ? T_save_result::beyondSizeLimit : T_save_result::writeFailed;
            }
            return complete ? T_save_result::saved : T_save_result::refused;
        },
        true);
}

void removeStaleTemporaryFiles(const std::string &folder, const std::string &prefix)
{
    removeStaleNamed(folder, prefix);
}

bool isSaveTemporary(const std::string &path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t mark = sizeof temporaryMark - 1;
    if (!name.starts_with('.') || name.size() < 1 + mark + temporaryLetters)
        return false;
    const size_t letters = name.size() - temporaryLetters;
    return name.compare(letters - mark, mark, temporaryMark) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(letters), name.end(),
                       isRandomLetter);
}
