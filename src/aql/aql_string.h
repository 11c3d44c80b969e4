#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// The interpreter's string: a handle to a shared, reference-counted representation with copy on
// write, so that strings pass between variables, groups and arguments without being copied.
//
// The text carries its length, so a zero byte may sit inside it (a decoded "a@0b" has length 3);
// whenever a buffer exists a terminating zero stands at the length. A handle without a buffer
// (the default one) reads as the empty text "". A shared representation is never written
// through: every changing operation first makes this handle's representation its own.
class aql_string
{
public:
    // No buffer: the absent text, length 0, capacity 0.
    aql_string();
    // A copy of the text up to its first zero byte (a null text is ""), in a buffer of at least
    // min_capacity bytes and always room for the text and its terminator.
    aql_string(const char *text, int32_t min_capacity = 0);
    // A copy of exactly these bytes, zero bytes included.
    aql_string(std::string_view bytes, int32_t min_capacity = 0);
    // Shares other's representation. Values copy strings all the time, so sharing and letting
    // go are inline.
    aql_string(const aql_string &other) : rep(other.rep) { ++rep->references; }
    ~aql_string() { release(rep); }

    // Shares other's representation; assigning a string to itself keeps it.
    aql_string &operator=(const aql_string &other)
    {
        ++other.rep->references;
        release(rep);
        rep = other.rep;
        return *this;
    }
    // Stores a copy of the bytes, in this handle's own buffer when it has one big enough.
    aql_string &operator=(std::string_view bytes);
    aql_string &operator=(const char *text);   // up to its first zero byte; null stores ""

    // Copies other's bytes into this handle's own buffer, and does nothing when both already hold
    // the same bytes (so two handles keep their separate representations).
    void assign_contents(const aql_string &other);
    void assign_contents(const char *text);
    // Copies at most n bytes over the start of this text, with a zero behind them when fewer than
    // n were there; the length becomes the count copied when truncate is set, else it only grows.
    void assign_contents(const aql_string &other, int32_t n, bool truncate);
    void assign_contents(const char *text, int32_t n, bool truncate);

    // Makes the representation this handle's own with a buffer of at least min bytes (and always
    // room for the text), keeping the text; answers the writable buffer.
    char *make_exclusive(int32_t min);
    // The same for a text about to be rewritten: nothing is copied and the text becomes empty.
    // min 0 keeps the current capacity.
    char *clear_for_write(int32_t min);
    // Resizes an exclusive buffer to n bytes when n exceeds the length; answers the capacity.
    int32_t reserve(int32_t n);

    void append(const aql_string &other);
    void append(const aql_string &other, int32_t n);   // at most n bytes of other
    void append(std::string_view bytes);
    void append(const char *text);                     // up to its first zero byte
    void append(const char *text, int32_t n);          // up to its first zero byte or n bytes
    // One byte; the buffer grows with five spare bytes so that building a text byte by byte
    // does not reallocate each time.
    void append(char c);

    // Cuts the text to n bytes; nothing when n < 0 or n >= length.
    void truncate(int32_t n);
    // Fills with fill bytes up to length n; nothing when the text is already that long. A zero
    // fill clears the bytes but keeps the length.
    void pad(int32_t n, char fill);
    // Records the length of bytes written into the buffer: n, or up to the first zero byte when
    // n < 1; never beyond the buffer.
    void set_length(int32_t n);

    const char *text() const;   // never null; "" for the absent text
    int32_t length() const;
    int32_t capacity() const;
    std::string_view view() const { return {text(), static_cast<size_t>(length())}; }
    // Whether both handles refer to one representation.
    bool shares(const aql_string &other) const { return rep == other.rep; }

    // The index of the first c; the zero byte is found at the terminator when the text holds
    // none; -1 when c does not occur.
    int32_t find(char c) const;
    // The index of the last c before the length; -1 when absent. The empty text finds only the
    // zero byte, at 0.
    int32_t find_last(char c) const;
    // The index of the first byte that belongs to the set; -1 when none does.
    int32_t find_any(const char *set) const;
    // The text and its terminator, copied into a buffer of at least length + 1 bytes.
    char *copy_out(char *buffer) const;
    std::unique_ptr<char[]> copy_out() const;

    // A tokenizer with one remembered string and position for the whole process: a string other
    // than the remembered one starts at its beginning; leading separators are skipped and the text
    // up to the next separator is answered, the position moving past that separator. After the
    // last token the answer is the empty text.
    static aql_string next_token(const aql_string &string, const char *separators);

    // Its fields are read outside aql_string.cpp only to share and release it.
    struct representation
    {
        char *text = nullptr;     // null: the absent text, read as ""
        int32_t length = 0;       // bytes in use, not counting the terminator
        int32_t capacity = 0;     // size of the buffer
        int32_t references = 1;   // handles sharing this representation
    };

private:
    representation *rep;

    // Drops one handle; the last one frees the buffer and the representation.
    static void release(representation *rep)
    {
        if (--rep->references == 0)
            destroy(rep);
    }
    static void destroy(representation *rep);

    void append_bytes(const char *bytes, int32_t n);
    void copy_bounded(const char *bytes, int32_t available, int32_t n, bool truncate);
};

// New strings built from old ones, each in a buffer sized for the result.
aql_string aql_string_concat(const aql_string &string, char c);   // with ten bytes to spare
aql_string aql_string_concat(const aql_string &string, const char *text);
aql_string aql_string_concat(const aql_string &first, const aql_string &second);
// A copy with its own buffer of at least min_capacity bytes.
aql_string aql_string_copy(const aql_string &string, int32_t min_capacity);
