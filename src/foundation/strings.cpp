/*
 * Holds a heap-owned text type that tells null from empty, cursor-driven readers that cut text
 * into items, and conversions from text to numbers. A string replaces its text by building a fresh
 * buffer first and handing it to adopt, which frees the old one. The token readers share one
 * scanner: each call moves the cursor to the end of the item it took, so the order of calls
 * decides what is read. Integers read as int are either clamped to its range or rejected outside
 * it, depending on the function. The last part keeps one process-wide host record, filled by
 * splitting a URL.
 */
#include "foundation/strings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh copy of the first n characters of the text, terminated.
char *copyOf(const char *source, size_t n)
{
    // The source must have n readable bytes, since memcpy does not stop at a terminator. The
    // caller owns the result and frees it with delete[].
    char *buffer = new char[n + 1];
    std::memcpy(buffer, source, n);
    buffer[n] = '\0';
    return buffer;
}

// Null stays null instead of becoming empty text, so copies keep that difference.
char *copyOf(const char *source)
{
    return source ? copyOf(source, std::strlen(source)) : nullptr;
}

char *concatenation(const char *first, const char *second)
{
    // Neither text may be null. Either may belong to the string being extended, because its old
    // buffer is freed only after this copy is complete.
    size_t n1 = std::strlen(first);
    size_t n2 = std::strlen(second);
    char *buffer = new char[n1 + n2 + 1];
    std::memcpy(buffer, first, n1);
    // The extra byte takes the terminator of the second text along.
    std::memcpy(buffer + n1, second, n2 + 1);
    return buffer;
}

// Case folding of the ASCII letters only, whatever locale the user interface has set.
int foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Skips the separators under the cursor, then takes the item up to the next separator or the end
// and leaves the cursor there. The cursor never passes the terminator.
template <class IsSeparator>
int scanItem(const char *&cursor, C_string &item, IsSeparator isSeparator)
{
    // The item must not own the text under the cursor: assigning it frees its old buffer and would
    // leave the cursor dangling.
    if (!cursor) {
        item = nullptr;
        return 0;
    }
    // A run of separators counts as one, so empty items are not reported: "a\t\tb" split at tabs
    // gives "a" and then "b".
    while (*cursor && isSeparator(*cursor))
        ++cursor;
    const char *start = cursor;
    while (*cursor && !isSeparator(*cursor))
        ++cursor;
    // Zero can only mean that the end of the text was reached, which is why callers use it as
    // their stop sign.
    int n = static_cast<int>(cursor - start);
    if (n == 0)
        item = nullptr;
    else
        item.assignPart(n, start);
    return n;
}

int scanWord(const char *&cursor, C_string &word)
{
    return scanItem(cursor, word, isBlankOrTab);
}

// Only tabs separate here, so "a b\tc" gives "a b" and then "c".
int scanField(const char *&cursor, C_string &field)
{
    return scanItem(cursor, field, [](char c) { return c == '\t'; });
}

bool writeAll(int fd, const char *data, size_t size)
{
    // write may take fewer bytes than offered, so the loop goes on with the rest, and a call
    // interrupted by a signal is repeated. After a false answer some of the bytes may already be
    // in the file.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

int strtolInt(const char *text, int base)
{
    // strtol answers 0 when no number begins the text and saturates at the range of long; the
    // tests below then clamp to int, so "3000000000" in base 10 gives 2147483647.
    long v = std::strtol(text, nullptr, base);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

namespace {

// The decimal integer that begins the text; end points after its digits. False when it lies
// outside the range of int.
bool readDecimalInt(const char *text, long &value, char **end)
{
    // strtol sets errno on overflow but does not reset it on success, so an ERANGE left by an
    // earlier call would reject a good number.
    errno = 0;
    value = std::strtol(text, end, 10);
    return errno != ERANGE && value <= INT_MAX && value >= INT_MIN;
}

} // namespace

// The result is a view into the caller's characters and must not outlive them. For "  ab " the
// first kept position is 2 and the last 3, which gives a length of 2.
std::string_view trimmed(std::string_view text)
{
    constexpr char blanks[] = " \t";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> blankSeparatedWords(std::string_view text)
{
    constexpr char blanks[] = " \t";
    std::vector<std::string_view> words;
    size_t at = text.find_first_not_of(blanks);
    while (at != std::string_view::npos) {
        // The last word has no blank after it; the minimum turns the npos of that search into the
        // end of the text.
        const size_t end = std::min(text.find_first_of(blanks, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(blanks, end);
    }
    return words;
}

bool readField(std::string_view text, size_t &at, std::string_view &field, int size,
               char delimiter)
{
    if (at >= text.size())
        return false;
    // At most size - 1 characters are kept, and a size of 1 or less gives empty fields.
    const size_t keep = size > 1 ? size_t(size - 1) : 0;
    const size_t start = at;
    while (at < text.size() && text[at] != delimiter && at - start < keep)
        ++at;
    field = text.substr(start, at - start);
    // Drops what did not fit, through the delimiter or a line feed, so the next call starts at the
    // next field. With size 4 and delimiter ';', "abcdef;gh" gives "abc" and leaves the position
    // at 7, on the 'g'.
    if (at < text.size()) {
        char c = text[at++];
        while (c != delimiter && c != '\n' && at < text.size())
            c = text[at++];
    }
    return true;
}

bool readIntInRange(const char *text, int &value)
{
    long v = 0;
    // The end of the number is not looked at: "12abc" gives 12, and text without digits gives 0
    // and true. The value is left alone when the number is out of range.
    if (!readDecimalInt(text, v, nullptr))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool readWholeInt(const char *text, int &value)
{
    long v = 0;
    char *end = nullptr;
    // strtol sets end back to the start of the text when it found no digits. Blanks and tabs may
    // follow the number, so "42 " is accepted and "42x" is not.
    if (!readDecimalInt(text, v, &end) || end == text)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = static_cast<int>(v);
    return true;
}

C_string substituteTexts(const char *format, std::initializer_list<const char *> texts)
{
    std::string result;
    const char *const *next = texts.begin();
    for (const char *p = format ? format : ""; *p; ++p) {
        // Texts are used in order and are not searched for further markers. Once they run out, a
        // remaining "%s" is copied as it stands: "%s of %s" with the single text "a" gives "a of
        // %s".
        if (p[0] == '%' && p[1] == 's' && next != texts.end()) {
            result += *next ? *next : "";
            ++next;
            ++p;
        } else {
            result += *p;
        }
    }
    return C_string(result.c_str());
}

// ---- C_string: construction and assignment ----

C_string::C_string(const char *source) : text(copyOf(source)) {}

C_string::C_string(char c, short count)
{
    // A count of zero or less gives empty text, not null.
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    text = new char[n + 1];
    std::memset(text, c, n);
    text[n] = '\0';
}

C_string::C_string(const C_string &other) : text(copyOf(other.text)) {}

C_string::C_string(C_string &&other) noexcept : text(std::exchange(other.text, nullptr)) {}

C_string::~C_string()
{
    delete[] text;
    text = nullptr;
}

// Takes ownership of a buffer made with new[], or of null. Whatever is still needed from the old
// text must be copied before this call.
void C_string::adopt(char *buffer)
{
    delete[] text;
    text = buffer;
}

// The copy is made before the old text is freed, so a string may be assigned a part of itself.
C_string &C_string::operator=(const char *source)
{
    // Assigning the string's own pointer keeps the buffer, so pointers into it stay valid.
    if (source != text)
        adopt(copyOf(source));
    return *this;
}

C_string &C_string::operator=(const C_string &other)
{
    return *this = other.text;
}

C_string &C_string::operator=(C_string &&other) noexcept
{
    if (this != &other)
        adopt(std::exchange(other.text, nullptr));
    return *this;
}

C_string &C_string::assignPart(int n, const char *source)
{
    if (!source) {
        adopt(nullptr);
        return *this;
    }
    // Copies up to n characters but stops at an earlier terminator: 5 characters of "abc" give
    // "abc". An n of zero or less gives empty text, while a null source gives null.
    size_t count = n > 0 ? strnlen(source, static_cast<size_t>(n)) : 0;
    adopt(copyOf(source, count));
    return *this;
}

// ---- C_string: concatenation ----

C_string &C_string::operator+=(const char *other)
{
    if (other)
        adopt(concatenation(c_str(), other));
    return *this;
}

C_string &C_string::operator+=(const C_string &other)
{
    return *this += other.c_str();
}

C_string C_string::operator+(const char *other) const
{
    C_string result(*this);
    result += other;
    return result;
}

C_string C_string::operator+(const C_string &other) const
{
    return *this + other.c_str();
}

// ---- C_string: reading the text ----

int C_string::length() const
{
    // Counts bytes, so a character encoded in several bytes counts several times.
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int C_string::toInt() const
{
    return text ? strtolInt(text, 10) : 0;
}

double C_string::toDouble() const
{
    return text ? std::atof(text) : 0.0;
}

int C_string::toIntDigitsOnly() const
{
    if (!text)
        return 0;
    // With the other characters blanked, strtol skips to the first run of digits and stops after
    // it: "A-12b34" becomes "  12 34" and gives 12. A minus sign is lost in the same way.
    std::string digits(text);
    for (char &c : digits)
        if (c < '0' || c > '9')
            c = ' ';
    return strtolInt(digits.c_str(), 10);
}

bool C_string::operator==(const char *other) const
{
    // Null equals only null, not empty text.
    if (!text || !other)
        return !text && !other;
    return std::strcmp(text, other) == 0;
}

bool C_string::sameText(const C_string &other) const
{
    return std::strcmp(c_str(), other.c_str()) == 0;
}

bool C_string::equalsIgnoreCase(const char *other) const
{
    if (!text || !other)
        return !text && !other;
    const unsigned char *a = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *b = reinterpret_cast<const unsigned char *>(other);
    // If the other text ends first, its terminator differs from the current character and stops
    // the loop. The final comparison is therefore true only when both texts have reached their
    // ends.
    for (; *a && foldAscii(*a) == foldAscii(*b); ++a, ++b) {
    }
    return foldAscii(*a) == foldAscii(*b);
}

bool C_string::startsWith(const char *prefix) const
{
    // The order of these tests matters: a null text starts with nothing, not even with a null
    // prefix.
    if (!text)
        return false;
    if (!prefix)
        return true;
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

C_string C_string::before(const C_string &pattern) const
{
    if (!text)
        return C_string();
    // The first occurrence decides. Without one, before gives the whole text and after a default
    // string; for "a=b" and the pattern "=" they give "a" and "b".
    const char *found = std::strstr(text, pattern.c_str());
    if (!found)
        return *this;
    C_string result;
    result.assignPart(static_cast<int>(found - text), text);
    return result;
}

C_string C_string::after(const C_string &pattern) const
{
    if (!text)
        return C_string();
    const char *found = std::strstr(text, pattern.c_str());
    if (!found)
        return C_string();
    return C_string(found + pattern.length());
}

// ---- C_string: rewriting the text ----

void C_string::expandTabs(int width)
{
    if (!text || width < 1 || !std::strchr(text, '\t'))
        return;
    std::string expanded;
    for (const char *p = text; *p; ++p) {
        if (*p != '\t') {
            expanded += *p;
            continue;
        }
        size_t column = expanded.size();
        // The next multiple of the width beyond the column, so a tab always adds at least one
        // blank. With width 8, "ab\tc" has column 2 and stop 8, which adds six blanks; at column 8
        // the stop is 16.
        size_t nextStop = static_cast<size_t>(width) * (column / static_cast<size_t>(width) + 1);
        expanded.append(nextStop - column, ' ');
    }
    *this = expanded.c_str();
}

void C_string::normaliseLineBreaks()
{
    if (!text)
        return;
    std::string s(text);

    // A carriage return before a line feed or before another carriage return goes; the scan then
    // moves on, so of a run of returns before a line feed exactly one survives.
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\r' && (s[i + 1] == '\n' || s[i + 1] == '\r'))
            s.erase(i, 1);

    // Every empty line gets a single blank.
    std::string result;
    for (size_t i = 0; i < s.size(); ++i) {
        // An empty first line has no line feed before it, so the test below would not find it.
        if (i == 0 && s[0] == '\n')
            result += ' ';
        result += s[i];
        if (s[i] == '\n' && i + 1 < s.size() && s[i + 1] == '\n')
            result += ' ';
    }
    // Unchanged text keeps its buffer.
    if (result != text)
        *this = result.c_str();
}

char *C_string::reserve(int n)
{
    if (n < 1) {
        adopt(nullptr);
        return nullptr;
    }
    // The old text is lost and the new characters are uninitialised, apart from the terminator
    // after the last one. The caller fills the buffer, ending a shorter text itself, and must not
    // free it, as the string owns it.
    char *buffer = new char[static_cast<size_t>(n) + 1];
    buffer[n] = '\0';
    adopt(buffer);
    return text;
}

// ---- C_string: files and streams ----

int C_string::loadFile(const char *fileName)
{
    // The old text goes first, so every failure below leaves the string null.
    adopt(nullptr);
    if (!fileName)
        return 0;
    int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat info;
    // Only a regular file has a size that tells how many bytes to read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    size_t size = static_cast<size_t>(info.st_size);
    char *buffer = new char[size + 1];
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // A read error, or a file that became shorter after its size was taken, counts as a failure
    // rather than giving part of the text. An empty file succeeds with empty text.
    if (got < size) {
        delete[] buffer;
        return 0;
    }
    buffer[size] = '\0';
    adopt(buffer);
    return 1;
}

// The files are read back by programs that expect CR LF line ends, so each line feed is written
// as carriage return and line feed, whatever precedes it.
int C_string::saveFile(const char *fileName) const
{
    if (!fileName)
        return 0;
    int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    std::string bytes;
    for (const char *p = c_str(); *p; ++p) {
        if (*p == '\n')
            bytes += '\r';
        bytes += *p;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    // Some file systems report a failed write only at close, so its answer counts too.
    if (::close(fd) != 0)
        ok = false;
    return ok ? 1 : 0;
}

int C_string::readLine(std::istream &in)
{
    std::string line;
    std::getline(in, line);
    *this = line.c_str();
    // End of file is tested first because getline sets both eof and fail when nothing is left. A
    // last line without a line feed also answers 1, so the caller must use the text before it
    // stops.
    if (in.eof())
        return 1;
    if (in.fail())
        return -1;
    return 0;
}

// ---- C_token ----

int C_token::getWord(C_string &word)
{
    return scanWord(cursor, word);
}

int C_token::getToken(C_string &token, char delimiter)
{
    // The cursor stays on the delimiter it found. Changing the delimiter between calls makes the
    // old one part of the next item: "a;b,c" read with ';' and then ',' gives "a" and ";b".
    return scanItem(cursor, token, [delimiter](char c) { return c == delimiter; });
}

int C_token::getChars(int n, C_string &chars)
{
    if (!cursor) {
        chars = nullptr;
        return 0;
    }
    // Steps over one character, such as the separator where the last scan stopped, and then takes
    // separators like any others. After the word "12" of "12 ab cd", four characters give "ab c".
    if (*cursor)
        ++cursor;
    int taken = n > 0 ? static_cast<int>(strnlen(cursor, static_cast<size_t>(n))) : 0;
    if (taken == 0)
        chars = nullptr;
    else
        chars.assignPart(taken, cursor);
    cursor += taken;
    return taken;
}

int C_token::getInt(int &value)
{
    C_string word;
    // Without a word the value is left as it was. A word that is no number still answers 1, with
    // the value 0.
    if (scanWord(cursor, word) == 0)
        return 0;
    value = strtolInt(word.c_str(), 10);
    return 1;
}

int C_token::getIntBase(int &value, int base)
{
    C_string word;
    if (scanWord(cursor, word) == 0)
        return 0;
    value = strtolInt(word.c_str(), base);
    return 1;
}

int C_token::getDouble(double &value)
{
    C_string word;
    if (scanWord(cursor, word) == 0)
        return 0;
    value = std::atof(word.c_str());
    return 1;
}

// ---- C_tab_token ----

int C_tab_token::getField(C_string &field)
{
    return scanField(cursor, field);
}

int C_tab_token::getInt(int &value)
{
    C_string field;
    if (scanField(cursor, field) == 0) {
        // A missing field sets the value to zero here, whereas getIntOrKeep leaves the caller's
        // value in place.
        value = 0;
        return 0;
    }
    value = strtolInt(field.c_str(), 10);
    return 1;
}

int C_tab_token::getLong(long &value)
{
    C_string field;
    if (scanField(cursor, field) == 0) {
        value = 0;
        return 0;
    }
    value = std::atol(field.c_str());
    return 1;
}

int C_tab_token::getIntOrKeep(int &value)
{
    C_string field;
    if (scanField(cursor, field) == 0)
        return 0;
    value = strtolInt(field.c_str(), 10);
    return 1;
}

int C_tab_token::getDouble(double &value)
{
    C_string field;
    if (scanField(cursor, field) == 0)
        return 0;
    value = std::atof(field.c_str());
    return 1;
}

int C_tab_token::getFloat(float &value)
{
    C_string field;
    if (scanField(cursor, field) == 0)
        return 0;
    value = static_cast<float>(std::atof(field.c_str()));
    return 1;
}

// ---- C_safe_host ----

namespace {

// The longest text kept after the colon of a host value.
constexpr size_t maxRestLength = 255;

} // namespace

void C_safe_host::setFromUrl(const C_string &value)
{
    if (!value.data()) {
        host = "NULL";
        return;
    }
    const char *v = value.data();
    const char *colon = std::strchr(v, ':');
    if (!colon || colon[1] != '/') {
        host = v;
        return;
    }
    const char *afterColon = colon + 1;
    rest.assignPart(static_cast<int>(strnlen(afterColon, maxRestLength)), afterColon);
    host.assignPart(static_cast<int>(colon - v), v);
}

C_safe_host &safeHost()
{
    // Created at the first call and shared by all callers, which receive a reference to the same
    // record.
    static C_safe_host record;
    return record;
}

void resetSafeHost()
{
    // Assigns into the existing record, so references obtained earlier stay valid and see the
    // reset.
    safeHost() = C_safe_host();
}
