#include "aql/aql_string.h"

#include "aql/pool.h"
#include "foundation/error_hook.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <new>

// The representation and its buffer are blocks of the interpreter's memory (so they count in
// its memory use): new_buffer, free_buffer, new_representation and destroy are the only places
// that allocate or free them.

namespace {

// A size the 32-bit lengths can hold; a larger text is as fatal as exhausted memory.
int32_t checked_size(int64_t size)
{
    if (size > INT32_MAX)
        fatalError("aql_string", 1);
    return static_cast<int32_t>(std::max<int64_t>(size, 0));
}

using representation = aql_string::representation;

// Buffers start zeroed, so bytes behind the text never read as garbage.
char *new_buffer(int32_t capacity)
{
    return capacity > 0 ? static_cast<char *>(mem_calloc(static_cast<size_t>(capacity), 1)) : nullptr;
}

// A new string's buffer of up to this size lies in the block of its representation, right
// behind it, so that making a short string takes one allocation. A buffer that replaces it is a
// block of its own; the few bytes left behind go with the representation.
constexpr int32_t inline_capacity = 64;

char *inline_buffer(representation *rep)
{
    return reinterpret_cast<char *>(rep + 1);
}

void free_buffer(representation *rep)
{
    if (rep->text != inline_buffer(rep))
        mem_free(rep->text);
}

int32_t text_length(const char *text)
{
    return text ? checked_size(static_cast<int64_t>(std::strlen(text))) : 0;
}

int32_t view_length(std::string_view bytes)
{
    return checked_size(static_cast<int64_t>(bytes.size()));
}

representation *new_representation(int32_t capacity)
{
    const bool inside = capacity > 0 && capacity <= inline_capacity;
    const std::size_t size = sizeof(representation) + (inside ? std::size_t(capacity) : 0);
    auto *rep = new (mem_alloc(size)) representation;
    if (inside)
        rep->text = static_cast<char *>(std::memset(inline_buffer(rep), 0, std::size_t(capacity)));
    else
        rep->text = new_buffer(capacity);
    rep->capacity = capacity;
    return rep;
}

// Replaces an exclusive representation's buffer by one of the given capacity holding its text.
void resize_buffer(representation *rep, int32_t capacity)
{
    char *buffer = new_buffer(capacity);
    if (rep->text)
        std::memcpy(buffer, rep->text, static_cast<size_t>(rep->length));
    buffer[rep->length] = 0;
    free_buffer(rep);
    rep->text = buffer;
    rep->capacity = capacity;
}

// Gives the handle an exclusive buffer of at least the wanted capacity whose text is to be
// overwritten. A shared representation stays alive with its other handles and an own buffer is
// only replaced when too small, so bytes taken from the old text stay readable for the copy.
void take_buffer(representation *&rep, int32_t wanted)
{
    if (rep->references > 1) {
        --rep->references;
        rep = new_representation(wanted);
    } else if (rep->capacity < wanted) {
        free_buffer(rep);
        rep->text = new_buffer(wanted);
        rep->capacity = wanted;
    }
}

void store_bytes(representation *rep, const char *bytes, int32_t n)
{
    if (n > 0)
        std::memmove(rep->text, bytes, static_cast<size_t>(n));
    rep->text[n] = 0;
    rep->length = n;
}

} // namespace

aql_string::aql_string() : rep(new_representation(0)) {}

aql_string::aql_string(const char *text, int32_t min_capacity)
    : aql_string(std::string_view(text ? text : ""), min_capacity)
{
}

aql_string::aql_string(std::string_view bytes, int32_t min_capacity)
{
    const int32_t length = view_length(bytes);
    rep = new_representation(std::max(checked_size(int64_t{length} + 1), min_capacity));
    store_bytes(rep, bytes.data(), length);
}

void aql_string::destroy(representation *rep)
{
    free_buffer(rep);
    rep->~representation();
    mem_free(rep);
}

aql_string &aql_string::operator=(std::string_view bytes)
{
    const int32_t n = view_length(bytes);
    take_buffer(rep, checked_size(int64_t{n} + 1));
    store_bytes(rep, bytes.data(), n);
    return *this;
}

aql_string &aql_string::operator=(const char *text)
{
    return *this = std::string_view(text ? text : "");
}

void aql_string::assign_contents(const aql_string &other)
{
    if (rep == other.rep || (rep->text && rep->text == other.rep->text) || view() == other.view())
        return;
    const int32_t n = other.length();
    clear_for_write(checked_size(int64_t{n} + 1));
    store_bytes(rep, other.text(), n);
}

void aql_string::assign_contents(const char *text)
{
    const std::string_view bytes(text ? text : "");
    if ((rep->text && rep->text == text) || view() == bytes)
        return;
    const int32_t n = view_length(bytes);
    // A text inside this buffer starts behind its first byte, the only one clearing writes.
    clear_for_write(checked_size(int64_t{n} + 1));
    store_bytes(rep, bytes.data(), n);
}

void aql_string::assign_contents(const aql_string &other, int32_t n, bool truncate)
{
    // Taken after the buffer is made exclusive: other may be this very handle.
    const aql_string source(other);
    copy_bounded(source.text(), source.length(), n, truncate);
}

void aql_string::assign_contents(const char *text, int32_t n, bool truncate)
{
    const int32_t available = text ? static_cast<int32_t>(strnlen(text, static_cast<size_t>(std::max(n, 0)))) : 0;
    if (text && text >= rep->text && rep->text && text < rep->text + rep->capacity) {
        const aql_string source(std::string_view(text, static_cast<size_t>(available)));
        copy_bounded(source.text(), available, n, truncate);
        return;
    }
    copy_bounded(text, available, n, truncate);
}

// Copies min(n, available) bytes over the start of the text from a source that make_exclusive
// cannot free (callers hold a handle on it or it lies outside this representation).
void aql_string::copy_bounded(const char *bytes, int32_t available, int32_t n, bool truncate)
{
    const int32_t copied = std::clamp(available, 0, std::max(n, 0));
    char *buffer = make_exclusive(checked_size(int64_t{copied} + 1));
    if (copied > 0)
        std::memmove(buffer, bytes, static_cast<size_t>(copied));
    if (copied < n)
        buffer[copied] = 0;
    rep->length = truncate ? copied : std::max(rep->length, copied);
    buffer[rep->length] = 0;
}

char *aql_string::make_exclusive(int32_t min)
{
    const int32_t wanted = rep->length >= min ? checked_size(int64_t{rep->length} + 1) : min;
    if (rep->references > 1) {
        representation *own = new_representation(wanted);
        store_bytes(own, rep->text ? rep->text : "", rep->length);
        --rep->references;
        rep = own;
    } else if (rep->capacity < wanted) {
        resize_buffer(rep, wanted);
    }
    return rep->text;
}

char *aql_string::clear_for_write(int32_t min)
{
    // An empty text still needs room for its terminator.
    take_buffer(rep, std::max(min == 0 ? rep->capacity : min, 1));
    rep->text[0] = 0;
    rep->length = 0;
    return rep->text;
}

int32_t aql_string::reserve(int32_t n)
{
    if (rep->references == 1 && n != rep->capacity && n > rep->length)
        resize_buffer(rep, n);
    return rep->capacity;
}

void aql_string::append(const aql_string &other)
{
    append(other, other.length());
}

void aql_string::append(const aql_string &other, int32_t n)
{
    // A handle of its own keeps other's bytes alive while this buffer grows (other may be *this).
    const aql_string source(other);
    append_bytes(source.text(), std::clamp(n, 0, source.length()));
}

void aql_string::append(std::string_view bytes)
{
    append_bytes(bytes.data(), view_length(bytes));
}

void aql_string::append(const char *text)
{
    append_bytes(text, text_length(text));
}

void aql_string::append(const char *text, int32_t n)
{
    append_bytes(text, text ? static_cast<int32_t>(strnlen(text, static_cast<size_t>(std::max(n, 0)))) : 0);
}

void aql_string::append(char c)
{
    if (rep->references > 1 || rep->capacity < int64_t{rep->length} + 2)
        make_exclusive(checked_size(int64_t{rep->length} + 6));
    rep->text[rep->length++] = c;
    rep->text[rep->length] = 0;
}

void aql_string::append_bytes(const char *bytes, int32_t n)
{
    if (n <= 0)
        return;
    // Bytes from this very buffer are found again at their offset after it has grown.
    const char *old = rep->text;
    const std::less<const char *> before;
    const bool inside = old && !before(bytes, old) && before(bytes, old + rep->capacity);
    const ptrdiff_t offset = inside ? bytes - old : 0;
    char *buffer = make_exclusive(checked_size(int64_t{rep->length} + n + 1));
    if (inside)
        bytes = buffer + offset;
    std::memmove(buffer + rep->length, bytes, static_cast<size_t>(n));
    rep->length += n;
    buffer[rep->length] = 0;
}

void aql_string::truncate(int32_t n)
{
    if (n < 0 || n >= rep->length)
        return;
    make_exclusive(0)[n] = 0;
    rep->length = n;
}

void aql_string::pad(int32_t n, char fill)
{
    if (rep->length >= n)
        return;
    char *buffer = make_exclusive(checked_size(int64_t{n} + 1));
    std::memset(buffer + rep->length, fill, static_cast<size_t>(n - rep->length));
    if (fill != 0)
        rep->length = n;
    buffer[n] = 0;
}

void aql_string::set_length(int32_t n)
{
    const char *buffer = make_exclusive(0);
    const int32_t room = rep->capacity - 1;
    rep->length = n < 1 ? static_cast<int32_t>(strnlen(buffer, static_cast<size_t>(room))) : std::min(n, room);
    rep->text[rep->length] = 0;
}

const char *aql_string::text() const
{
    return rep->text ? rep->text : "";
}

int32_t aql_string::length() const
{
    return rep->length;
}

int32_t aql_string::capacity() const
{
    return rep->capacity;
}

int32_t aql_string::find(char c) const
{
    const char *found = static_cast<const char *>(std::memchr(text(), c, static_cast<size_t>(length()) + 1));
    return found ? static_cast<int32_t>(found - text()) : -1;
}

int32_t aql_string::find_last(char c) const
{
    if (length() == 0)
        return c == 0 ? 0 : -1;
    for (int32_t i = length() - 1; i >= 0; --i)
        if (text()[i] == c)
            return i;
    return -1;
}

int32_t aql_string::find_any(const char *set) const
{
    if (!set)
        return -1;
    for (int32_t i = 0; i < length(); ++i)
        if (text()[i] != 0 && std::strchr(set, text()[i]))
            return i;
    return -1;
}

char *aql_string::copy_out(char *buffer) const
{
    std::memcpy(buffer, text(), static_cast<size_t>(length()) + 1);
    return buffer;
}

std::unique_ptr<char[]> aql_string::copy_out() const
{
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(length()) + 1);
    copy_out(buffer.get());
    return buffer;
}

aql_string aql_string::next_token(const aql_string &string, const char *separators)
{
    // The handle keeps the remembered representation alive, so a changed string (which gets a
    // representation of its own) is never mistaken for it.
    static aql_string remembered;
    static int32_t position = 0;
    if (!remembered.shares(string)) {
        remembered = string;
        position = 0;
    }
    const auto is_separator = [separators](char c) { return c != 0 && separators && std::strchr(separators, c); };
    const std::string_view text = remembered.view();
    while (position < remembered.length() && is_separator(text[position]))
        ++position;
    const int32_t start = position;
    while (position < remembered.length() && !is_separator(text[position]))
        ++position;
    aql_string token(text.substr(start, position - start));
    if (position < remembered.length())
        ++position;
    return token;
}

aql_string aql_string_concat(const aql_string &string, char c)
{
    aql_string result(string.view(), checked_size(int64_t{string.length()} + 10));
    result.append(c);
    return result;
}

aql_string aql_string_concat(const aql_string &string, const char *text)
{
    aql_string result(string.view(), checked_size(int64_t{string.length()} + text_length(text) + 1));
    result.append(text);
    return result;
}

aql_string aql_string_concat(const aql_string &first, const aql_string &second)
{
    aql_string result(first.view(), checked_size(int64_t{first.length()} + second.length() + 1));
    result.append(second);
    return result;
}

aql_string aql_string_copy(const aql_string &string, int32_t min_capacity)
{
    return aql_string(string.view(), min_capacity);
}
