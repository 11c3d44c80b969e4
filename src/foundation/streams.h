#pragma once

#include "foundation/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ios>
#include <memory>
#include <string>

// The program's own buffered file streams over POSIX file descriptors. The drawing file and most
// text files go through them.
//
// Numbers: every multi-byte number is written and read with the byte-order switch as reverse
// flag, which stores it most significant byte first (big-endian) on this little-endian host.
//
// Write errors: one process-wide sticky flag. The first failed flush sets it; from then on every
// write of every output stream answers 0 without writing, so the caller may check once at the end
// (streamWriteFailed). An output stream closed while the flag is set, or after a failure of its
// own, deletes its file: a file whose writing failed never survives. Opening a stream never
// clears the flag, since another stream's failure must stay visible to the job that checks it;
// each job that writes a file (a save, the module contour file) clears it at its start.

// Passed as the reverse flag by every writer and reader of numbers; always 1.
inline constexpr short byteOrderSwitch = 1;

// True after a failed write, until the error is cleared.
bool streamWriteFailed();
void clearStreamWriteError();

class C_stream
{
public:
    // The buffer of the padded output stream, whose padding is counted in buffers of this size.
    static constexpr int bufferSize = 1024;
    // The buffer of every other stream: a drawing is read and written in few system calls.
    static constexpr int fileBufferSize = 64 * 1024;

    C_stream(const C_stream &) = delete;
    C_stream &operator=(const C_stream &) = delete;
    virtual ~C_stream() = default;

protected:
    explicit C_stream(int size)
        : storage(std::make_unique<unsigned char[]>(static_cast<size_t>(size))),
          buffer(storage.get()), current(buffer), end(buffer)
    {
    }

    // Whether numbers are copied from their last byte to their first.
    static bool isReversed(int reverse) { return (reverse & 0xFFFF) != 0; }
    // Copies count bytes, from the last to the first when reversed; a number of 2, 4 or 8 bytes
    // is swapped whole.
    static void copyBytes(unsigned char *to, const unsigned char *from, int count, int reverse)
    {
        if (!isReversed(reverse))
            std::memcpy(to, from, static_cast<size_t>(count));
        else if (count == 8)
            copySwapped<uint64_t>(to, from);
        else if (count == 4)
            copySwapped<uint32_t>(to, from);
        else if (count == 2)
            copySwapped<uint16_t>(to, from);
        else
            std::reverse_copy(from, from + count, to);
    }
    template <typename T>
    static void copySwapped(unsigned char *to, const unsigned char *from)
    {
        T value;
        std::memcpy(&value, from, sizeof value);
        if constexpr (sizeof value == 8)
            value = __builtin_bswap64(value);
        else if constexpr (sizeof value == 4)
            value = __builtin_bswap32(value);
        else
            value = __builtin_bswap16(value);
        std::memcpy(to, &value, sizeof value);
    }

    int descriptor = -1;                  // -1 when opening failed
    std::unique_ptr<unsigned char[]> storage;
    unsigned char *buffer;
    unsigned char *current;               // next byte to write or to read
    unsigned char *end;                   // output: end of the buffer; input: end of the valid data
};

class C_outstream : public C_stream
{
public:
    // Creates or truncates the file (mode 0666 less the umask); status -1 when that failed, else 0.
    // The path is copied.
    C_outstream(const char *path, int &status);
    // Hands the bytes to the sink instead of writing a file, in pieces of up to a buffer; they
    // are complete once the stream is closed or flushed.
    using T_sink = std::function<void(const char *bytes, size_t count)>;
    explicit C_outstream(T_sink sink);
    // Appends to the bytes in memory.
    explicit C_outstream(std::string &memory);
    // Flushes and closes; deletes the file when the flag is set or this stream failed.
    ~C_outstream() override;

    // Copies count bytes, from the last to the first when the low 16 bits of reverse are
    // non-zero. 0 when refused or when a flush failed, else 1.
    int write(const void *data, int count, int reverse);
    // 2-byte big-endian length, then the bytes, no terminator. A text longer than 32767 bytes
    // is not written and counts as a failed write.
    int writeString(const C_string &s);
    // The text up to its first NUL, LF or CR, then CR LF when crFlag is set, else LF.
    int writeLine(const char *text, int crFlag);
    int writeTextLine(const char *text, int crFlag) { return writeLine(text, crFlag); }
    // Sends the buffered bytes, then this byte by itself.
    int writeByte(unsigned char b);
    // Writes the filled part of the buffer. 0 when refused or when the write failed (which sets
    // the write error, as a failed flush inside the other writes does), else 1.
    int flush();
    // The bytes written so far, those in the buffer included.
    size_t position() const { return handedOn + static_cast<size_t>(current - buffer); }

    int writeInt16(short value) { return writeNumber(value); }
    int writeInt32(int value) { return writeNumber(value); }
    int writeDouble(double value) { return writeNumber(value); }

protected:
    C_outstream(const char *path, int &status, int bufferBytes);
    // A number goes straight into the buffer while it leaves room there: a drawing writes
    // millions of them.
    template <typename T>
    int writeNumber(T value)
    {
        if (end - current <= static_cast<std::ptrdiff_t>(sizeof value) || failed ||
            streamWriteFailed())
            return write(&value, sizeof value, byteOrderSwitch);
        copyBytes(current, reinterpret_cast<const unsigned char *>(&value), sizeof value,
                  byteOrderSwitch);
        current += sizeof value;
        return 1;
    }
    bool writeRefused();
    void markFailed();
    bool writeToFile(const void *data, int count);
    void close();

private:
    C_string path;
    T_sink sink;                          // takes the bytes, when the stream writes no file
    bool failed = false;                  // this stream lost data; survives a cleared flag
    size_t handedOn = 0;                  // bytes written to the file or handed to the sink
};

// An output stream that pads its end for one export format: the current buffer is completed with
// zero bytes, one more buffer of zeros follows, and then the 32-bit value 2048 in the host's own
// byte order.
class C_padded_outstream : public C_outstream
{
public:
    C_padded_outstream(const char *path, int &status) : C_outstream(path, status, bufferSize) {}
    ~C_padded_outstream() override;

private:
    void pad();
};

class C_read_ahead;

class C_instream : public C_stream
{
public:
    // Opens the file for reading; status -1 when that failed, else 0.
    C_instream(const char *path, int &status);
    // Reads size bytes from the source instead of a file: the source copies up to count bytes
    // from the position on and answers how many. They must stay as they are while the stream
    // lives.
    using T_source = std::function<size_t(size_t position, unsigned char *to, size_t count)>;
    C_instream(T_source source, size_t size);
    // Reads the bytes in memory as a file.
    explicit C_instream(const std::string &memory);
    ~C_instream() override;

    // Reads count bytes, stored from the last destination byte to the first when the low 16 bits
    // of reverse are non-zero. 0 when the file ends first (the bytes delivered stay), else 1.
    int read(void *dest, int count, int reverse)
    {
        if (count <= 0 || count > end - current)
            return readAcrossFill(dest, count, reverse);
        copyBytes(static_cast<unsigned char *>(dest), current, count, reverse);
        current += count;
        return 1;
    }
    // 2 when read whole, 1 when the file ends inside the text (or the length is negative), 0 when
    // not even the length could be read. The string is null before the text arrives.
    int readString(C_string &s);
    // One line without its line end (LF or CR LF; with crFlag also a lone CR); at most 2047
    // characters are kept, the rest of the line is dropped. 0 (and a null string) at end of file.
    int readLine(C_string &line, int crFlag);
    int readTextLine(C_string &line, int crFlag) { return readLine(line, crFlag); }
    // Refills the buffer with one read; 0 when nothing was read.
    int fill();
    // From here on the file is read ahead on a thread of its own, a buffer at a time, while the
    // bytes before are taken apart: for a large drawing, where copying the file out of the
    // system's cache is a good part of the read. What the reads answer stays the same. Nothing
    // for a stream that reads no file or a file of one buffer.
    void readAhead();
    // The length of the file in bytes; 0 when it is not known.
    long long fileLength() const;
    // True when no byte is left to read; reads nothing.
    bool atEnd() { return !dataLeft(); }
    // True once a read has found the file ending before the bytes it asked for: a reader of
    // records tells a file cut inside a record from one that ends after its last record.
    bool endedInsideRead() const { return endedShort; }
    // Puts back the last count bytes read, so that a reader can look ahead for an optional block.
    // Inside the buffer the position moves back; when the bytes came with the last refill, the
    // file is positioned before them and the buffer is emptied. False when that is not possible.
    bool stepBack(int count);

    int readInt16(short &value) { return read(&value, sizeof value, byteOrderSwitch); }
    // One byte, signed or unsigned.
    int readByte(uint8_t &value) { return read(&value, 1, 0); }
    int readByte(int8_t &value) { return read(&value, 1, 0); }
    int readInt32(int &value) { return read(&value, sizeof value, byteOrderSwitch); }
    int readDouble(double &value) { return read(&value, sizeof value, byteOrderSwitch); }

private:
    // The bytes one by one, refilling the buffer on the way.
    int readAcrossFill(void *dest, int count, int reverse);
    bool dataLeft();

    // Ends the reading ahead and places the file after the bytes handed to the buffer.
    void stopReadingAhead();

    T_source source;                      // gives the bytes, when the stream reads no file
    size_t sourceSize = 0;
    size_t sourcePosition = 0;            // of the next fill
    bool endedShort = false;
    std::unique_ptr<C_read_ahead> ahead;
};

// The file a path names through symbolic links: a chain of links is followed to its end (at most
// 40 links, as the system follows them), and a link may name a file that is not there yet. The
// path itself when it is no link.
std::string fileBehindLinks(const char *path);

// Saving a whole file so that a failure never costs the previous one: the writer writes into a
// new file beside the target, which is renamed over the target (with the target's permissions)
// only when every write succeeded and the writer answered true; otherwise it is deleted and the
// target stays as it was. The stream's write error is cleared before and after. The new file is
// synced to the disk before the rename and its folder after it, so that a power loss never
// leaves the target empty. A target that is a symbolic link stands for the file it names
// (fileBehindLinks): the link stays and that file is replaced. A target that is there and is no
// regular file (a folder, a device, a pipe) is refused before anything is written. After a
// failure errno says why: the system's reason, EISDIR or EINVAL for such a target, the
// rename's reason when the new file could not take the target's name.
enum class T_save_result
{
    saved,
    notCreated,     // no file could be made beside the target
    writeFailed,    // a write failed (a full disk)
    beyondSizeLimit, // a write would make the file larger than the process may (ulimit -f)
    refused,        // no regular file, or the writer answered false
    notRenamed,     // the new file was written whole, but the rename over the target failed
};
T_save_result saveReplacing(const char *target, const std::function<bool(C_outstream &)> &write,
                            bool padded = false);

// The same replacement for a writer of its own kind: it writes the file whose path it is given
// and answers saved, writeFailed or refused. Without durable the new file is not synced: for
// outputs made again from the drawing, where a failed write must still keep the old file but a
// power loss may cost the new one.
T_save_result replaceWithWritten(const char *target,
                                 const std::function<T_save_result(const char *path)> &write,
                                 bool durable);

// The mode in which such a writer opens the file it is given with a file stream. The file is
// there and empty, and is not truncated again: ext4 starts writing out the whole of a file that
// was truncated and written anew as it is closed, which for a file of megabytes is a wait of
// milliseconds before the replacement is done.
inline constexpr std::ios::openmode reservedFileMode =
    std::ios::binary | std::ios::in | std::ios::out;

// Whether the file is a temporary of these saves: ".NAME.tolvix-" and six letters or digits,
// beside the target NAME, whose name is cut to its first 240 bytes (at the start of a character)
// when it is longer. A save removes the temporaries of its target that killed saves left: those
// no process holds locked (the saving process locks its own) and that were not written to for
// two minutes; a process looks for them in each folder once, at its first save there.
bool isSaveTemporary(const std::string &path);

// Removes the files of the folder named from the prefix as mkstemp names them (the prefix and
// six letters or digits) that killed processes left: those no process holds locked, as a process
// locks the ones it uses, and that were not written to for two minutes.
void removeStaleTemporaryFiles(const std::string &folder, const std::string &prefix);
