#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string_view>
#include <vector>

// The one string type of the program and the read cursors that split its text into words,
// fields and numbers.
//
// A C_string holds a single pointer to its own heap copy of NUL-terminated 8-bit text (Windows-1252
// bytes; no encoding is applied). The null pointer is "the empty string"; a string can also hold a
// non-null empty text "", and the comparisons tell the two apart. Every change allocates exactly
// strlen + 1 bytes; there is no sharing and no spare capacity.

class C_string
{
public:
    C_string() = default;
    C_string(const char *text);               // null gives a null string
    C_string(char c, short count);            // count copies of c; 0 gives the empty text
    C_string(const C_string &other);
    C_string(C_string &&other) noexcept;
    ~C_string();

    C_string &operator=(const char *text);    // null gives a null string
    C_string &operator=(const C_string &other);
    C_string &operator=(C_string &&other) noexcept;

    // The first n characters of the text (fewer when the text is shorter); null text gives null.
    C_string &assignPart(int n, const char *text);

    // A null text appends nothing; a null C_string appends the empty text.
    C_string &operator+=(const char *text);
    C_string &operator+=(const C_string &other);
    C_string operator+(const char *text) const;
    C_string operator+(const C_string &other) const;

    const char *c_str() const { return text ? text : ""; }
    char *data() { return text; }
    const char *data() const { return text; }
    int length() const;

    // The number that begins the text (integers cut to the range of int); 0 when none does.
    int toInt() const;
    double toDouble() const;
    int toIntDigitsOnly() const;

    // Equal when both are null, or both are non-null with the same text.
    bool operator==(const char *other) const;
    bool operator==(const C_string &other) const { return *this == other.text; }
    bool equalsIgnoreCase(const char *other) const;        // ASCII letters only
    bool equalsIgnoreCase(const C_string &other) const { return equalsIgnoreCase(other.text); }
    // The same text, a null string counting as the empty text.
    bool sameText(const C_string &other) const;

    // False for a null string; a null or empty prefix matches every non-null string.
    bool startsWith(const char *prefix) const;

    // The part before / after the first occurrence of the pattern. When the pattern does not
    // occur, before gives the whole string and after the null string. A null pattern is the
    // empty text.
    C_string before(const C_string &pattern) const;
    C_string after(const C_string &pattern) const;

    void expandTabs(int width);
    void normaliseLineBreaks();

    // A fresh buffer of n characters (contents unset) with a terminator at n; n < 1 gives a null
    // string and a null result.
    char *reserve(int n);

    int loadFile(const char *fileName);        // 1, or 0 with a null string
    int saveFile(const char *fileName) const;  // 1, or 0; line feeds are written as CR LF
    int readLine(std::istream &in);            // 1 at end of file, -1 on a failed stream, else 0

private:
    void adopt(char *buffer);                  // frees the old text and takes the buffer

    char *text = nullptr;
};

// strtol cut to the range of int: leading blanks, a sign and the base's digits ("0x" and a leading
// 0 with base 0); 0 when no number begins the text.
int strtolInt(const char *text, int base);
// The decimal integer that begins the text, read as strtolInt reads it; false, with the value
// unchanged, when it lies outside the range of int.
bool readIntInRange(const char *text, int &value);
// As readIntInRange, but the whole text must be the number, blanks around it allowed: false for
// an empty text or one with anything else in it, and the value stays.
bool readWholeInt(const char *text, int &value);

// The text without the blanks and TABs at its two ends.
std::string_view trimmed(std::string_view text);
// The words of the text, separated by blanks and TABs; views into the text.
std::vector<std::string_view> blankSeparatedWords(std::string_view text);

// One delimited field of a text held in memory, read from position at: at most size - 1
// characters up to the delimiter are the field; then the rest of the line is skipped up to and
// including the next delimiter or line end, so an over-long field loses its tail. False, with
// the field and at unchanged, when at is at the end of the text.
bool readField(std::string_view text, size_t &at, std::string_view &field, int size,
               char delimiter);

// A message text with "%s" places filled in order by the texts given; a place beyond the texts,
// and every other '%', stays as it stands. Texts from the catalogue are used this way instead of
// as a printf format, so a stray "%d" or "%n" in them can do no harm.
C_string substituteTexts(const char *format, std::initializer_list<const char *> texts);

// A read cursor over the text of a C_string, with blanks and tabs as word separators. It does not
// own the text: the string must outlive the cursor and stay unchanged while it is used. Every read
// that finds nothing gives the null string (and a length of 0).
class C_token
{
public:
    explicit C_token(const C_string &s) : cursor(s.data()) {}
    C_token(const C_string &&) = delete;       // a temporary would leave the cursor dangling

    int getWord(C_string &word);
    int getToken(C_string &token, char delimiter);
    int getChars(int n, C_string &chars);
    int getInt(int &value);
    int getIntBase(int &value, int base);
    int getDouble(double &value);

private:
    const char *cursor;
};

// The same cursor with tab-separated fields; a field may contain blanks.
class C_tab_token
{
public:
    explicit C_tab_token(const C_string &s) : cursor(s.data()) {}
    C_tab_token(const C_string &&) = delete;

    int getField(C_string &field);
    int getInt(int &value);                    // 0 and value 0 when no field is left
    int getLong(long &value);                  // 0 and value 0 when no field is left
    int getIntOrKeep(int &value);              // value unchanged when no field is left
    int getDouble(double &value);              // value unchanged when no field is left
    int getFloat(float &value);                // value unchanged when no field is left

private:
    const char *cursor;
};

// The record of the remote host setting (defaults settings 57 and 58). No connection is ever
// opened.
class C_safe_host
{
public:
    // "name:/rest" sets host to name and rest to "/rest"; any other value becomes the host whole.
    void setFromUrl(const C_string &value);
    void setPort(int p) { port = p; }
    int getPort() const { return port; }
    C_string getHost() const { return host; }
    const C_string &getRest() const { return rest; }
    int close() { return 0; }

private:
    C_string host = "NULL";
    C_string rest;
    int port = 0;
};

// The process-wide host record, and its return to the start-up state (for tests).
C_safe_host &safeHost();
void resetSafeHost();
