/*
 * Pins down what the string class, its token readers, the host record and the free functions do by
 * calling them with small inputs and comparing results. Two distinctions run through many of the
 * tests: the null string is not the empty text, and a read that finds nothing reports that in its
 * return value. Inside a token or line-reading test the calls depend on their order, since each
 * read starts where the previous one stopped. File tests work in a folder of their own and look at
 * the disk through plain streams, so saving and loading are judged independently of each other.
 */
#include "foundation/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder for the file tests, removed afterwards.
class TempFolder
{
public:
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal. The pointer it returns points into that string; assigning it to path
    // makes a copy that outlives the constructor.
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tolvix-strings-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string file(const char *name) const { return (path / name).string(); }
    fs::path path;
};

// Binary mode keeps CR LF pairs as they are on disk. A file that cannot be opened also reads as an
// empty string, so check the save result before comparing with "".
std::string fileBytes(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string &name, const std::string &bytes)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are in the file when the caller loads it.
    std::ofstream(name, std::ios::binary) << bytes;
}

// Looks at data() because c_str() answers "" for a null string and would hide the difference.
bool isNull(const C_string &s)
{
    return s.data() == nullptr;
}

} // namespace

// ---- construction, assignment, null and empty ----

TEST(C_string, NullAndEmptyTextAreDistinct)
{
    C_string null;
    C_string fromNull(static_cast<const char *>(nullptr));
    C_string empty("");
    // A repeat count of zero gives the empty text, not the null string.
    C_string repeatedZero('x', 0);

    EXPECT_TRUE(isNull(null));
    EXPECT_TRUE(isNull(fromNull));
    ASSERT_FALSE(isNull(empty));
    ASSERT_FALSE(isNull(repeatedZero));
    EXPECT_STREQ(repeatedZero.data(), "");

    // The null string equals a null pointer and another null string, but not "". Both have length
    // 0, so length() cannot tell them apart.
    EXPECT_TRUE(null == nullptr);
    EXPECT_FALSE(null == "");
    EXPECT_TRUE(null != "");
    EXPECT_TRUE(empty == "");
    EXPECT_FALSE(empty == nullptr);
    EXPECT_TRUE(empty != nullptr);
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null == C_string());
    EXPECT_TRUE(empty == repeatedZero);

    EXPECT_STREQ(null.c_str(), "");
    EXPECT_EQ(null.length(), 0);
    EXPECT_EQ(empty.length(), 0);
}

TEST(C_string, ConstructsCopiesOfText)
{
    const char text[] = "abc";
    C_string s(text);
    EXPECT_NE(s.data(), text);
    EXPECT_STREQ(s.data(), "abc");
    EXPECT_EQ(s.length(), 3);

    C_string dashes('-', 5);
    EXPECT_STREQ(dashes.data(), "-----");
}

TEST(C_string, CopiesOwnTheirTextAndMovesSteal)
{
    C_string a("abc");
    C_string b(a);
    EXPECT_NE(a.data(), b.data());
    EXPECT_TRUE(a == b);

    C_string null;
    C_string copyOfNull(null);
    EXPECT_TRUE(isNull(copyOfNull));

    // The address is noted before the move. Finding the same address in moved and later in target
    // shows that the buffer itself changed hands without a copy, and each source must then read as
    // null.
    const char *buffer = a.data();
    C_string moved(std::move(a));
    EXPECT_EQ(moved.data(), buffer);
    EXPECT_TRUE(isNull(a));

    C_string target("old");
    target = std::move(moved);
    EXPECT_EQ(target.data(), buffer);
    EXPECT_TRUE(isNull(moved));
}

TEST(C_string, AssignmentReplacesTheText)
{
    C_string s("abc");
    s = "defg";
    EXPECT_STREQ(s.data(), "defg");
    s = static_cast<const char *>(nullptr);
    EXPECT_TRUE(isNull(s));

    C_string other("xyz");
    s = other;
    EXPECT_STREQ(s.data(), "xyz");
    EXPECT_NE(s.data(), other.data());
    s = C_string();
    EXPECT_TRUE(isNull(s));
}

TEST(C_string, AssigningItselfOrItsOwnTextKeepsIt)
{
    C_string s("abc");
    // Assigning through the reference makes source and target one object; releasing the old text
    // before copying would lose it.
    C_string &alias = s;
    s = alias;
    EXPECT_STREQ(s.data(), "abc");
    s = s.data();
    EXPECT_STREQ(s.data(), "abc");
    // The source lies inside the string's own buffer: one past the start of "abc" is "bc". The new
    // text has to be copied before the old buffer is released.
    s = s.data() + 1;
    EXPECT_STREQ(s.data(), "bc");
}

TEST(C_string, AssignPartTakesTheFirstCharacters)
{
    C_string s;
    // The count is an upper limit. Three of "abcdef" gives "abc", ten of "ab" stops at the
    // terminator, and zero gives the empty text. A null source gives the null string even with a
    // count of 2.
    s.assignPart(3, "abcdef");
    EXPECT_STREQ(s.data(), "abc");
    s.assignPart(10, "ab");
    EXPECT_STREQ(s.data(), "ab");
    s.assignPart(0, "ab");
    EXPECT_STREQ(s.data(), "");
    s.assignPart(2, nullptr);
    EXPECT_TRUE(isNull(s));

    C_string self("abcdef");
    // Source and target overlap again: two characters from offset 3 of "abcdef" are "de".
    self.assignPart(2, self.data() + 3);
    EXPECT_STREQ(self.data(), "de");
}

// ---- concatenation ----

TEST(C_string, AppendingNullTextChangesNothing)
{
    // A null character pointer adds nothing and even leaves a null string null. The next test
    // shows the other rule: appending a null C_string turns a null string into the empty text.
    C_string null;
    null += static_cast<const char *>(nullptr);
    EXPECT_TRUE(isNull(null));

    C_string s("ab");
    s += static_cast<const char *>(nullptr);
    EXPECT_STREQ(s.data(), "ab");
}

TEST(C_string, AppendingNullStringAppendsTheEmptyText)
{
    C_string s;
    s += C_string();
    ASSERT_FALSE(isNull(s));
    EXPECT_TRUE(s == "");
}

TEST(C_string, AppendsAndConcatenates)
{
    C_string s;
    s += "ab";
    EXPECT_STREQ(s.data(), "ab");
    s += C_string("cd");
    EXPECT_STREQ(s.data(), "abcd");
    // The appended text is the buffer that has to grow, so it must still be readable when the
    // second half is copied.
    s += s;
    EXPECT_STREQ(s.data(), "abcdabcd");

    C_string a("x");
    // The sum is a temporary that lives until the comparison is done, so its data() pointer is
    // valid here. The left operand stays as it was.
    EXPECT_STREQ((a + "yz").data(), "xyz");
    EXPECT_STREQ((a + C_string("w")).data(), "xw");
    EXPECT_STREQ(a.data(), "x");

    C_string null;
    // The + operator follows the same split as +=: null plus a null pointer stays null, while null
    // plus a null C_string gives the empty text.
    EXPECT_TRUE(isNull(null + static_cast<const char *>(nullptr)));
    EXPECT_STREQ((a + static_cast<const char *>(nullptr)).data(), "x");
    EXPECT_STREQ((null + "q").data(), "q");
    C_string bothNull = null + C_string();
    ASSERT_FALSE(isNull(bothNull));
    EXPECT_STREQ(bothNull.data(), "");
}

// ---- numbers and comparisons ----

TEST(C_string, ConvertsNumbersFromTheStartOfTheText)
{
    struct Case
    {
        const char *text;
        int asInt;
        double asDouble;
        // Expected from toIntDigitsOnly(), which passes over whatever precedes the first digit,
        // sign included, and reads one run of digits: "M12" gives 12, "a1b2" gives 1 and "-17.5"
        // gives 17.
        int digitsOnly;
    };
    const Case cases[] = {
        {nullptr, 0, 0.0, 0},
        {"", 0, 0.0, 0},
        {"42", 42, 42.0, 42},
        {"  -17.5xyz", -17, -17.5, 17},
        {"12abc", 12, 12.0, 12},
        {"abc", 0, 0.0, 0},
        {"M12", 0, 0.0, 12},
        {"a1b2", 0, 0.0, 1},
        {"2.5e3", 2, 2500.0, 2},
        // Beyond the range of int the integer readers stop at its ends.
        {"99999999999", INT_MAX, 99999999999.0, INT_MAX},
        {"-99999999999", INT_MIN, -99999999999.0, INT_MAX},
    };
    for (const Case &c : cases) {
        C_string s(c.text);
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(s.toInt(), c.asInt);
        EXPECT_DOUBLE_EQ(s.toDouble(), c.asDouble);
        EXPECT_EQ(s.toIntDigitsOnly(), c.digitsOnly);
    }
}

TEST(C_string, WholeIntTakesOnlyATextThatIsOneNumber)
{
    struct Case
    {
        const char *text;
        bool taken;
        int value;
    };
    // Blanks around the number and a leading sign are accepted; trailing letters, a fraction or a
    // value beyond int are refused, where toInt() would cut or clamp. In the refused rows 99 means
    // the variable kept its starting value.
    const Case cases[] = {
        {"15", true, 15},     {" -3 ", true, -3},   {"+7\t", true, 7},
        {"", false, 99},      {"  ", false, 99},    {"abc", false, 99},
        {"12abc", false, 99}, {"1.5", false, 99},   {"99999999999", false, 99},
    };
    for (const Case &c : cases) {
        int value = 99;
        EXPECT_EQ(readWholeInt(c.text, value), c.taken) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(C_string, EqualsIgnoreCaseKeepsTheNullRules)
{
    // The whole text must match, so both a shorter and a longer argument fail. Null matches only
    // null, as with ==.
    C_string s("Layer_A");
    EXPECT_TRUE(s.equalsIgnoreCase("LAYER_a"));
    EXPECT_FALSE(s.equalsIgnoreCase("LAYER_"));
    EXPECT_FALSE(s.equalsIgnoreCase("LAYER_AB"));
    EXPECT_FALSE(s.equalsIgnoreCase(nullptr));
    EXPECT_TRUE(C_string().equalsIgnoreCase(nullptr));
    EXPECT_FALSE(C_string().equalsIgnoreCase(""));
    EXPECT_TRUE(C_string("").equalsIgnoreCase(""));
    EXPECT_TRUE(s.equalsIgnoreCase(C_string("layer_a")));
    // Only ASCII letters fold: the Windows-1252 umlauts stay as they are.
    EXPECT_FALSE(C_string("\xe4").equalsIgnoreCase("\xc4"));
}

TEST(C_string, StartsWith)
{
    struct Case
    {
        const char *text;
        const char *prefix;
        bool expected;
    };
    // Every non-null text starts with the empty prefix, but the null string starts with nothing,
    // not even "".
    const Case cases[] = {
        {"abcdef", "abc", true}, {"abcdef", "abd", false}, {"ab", "abc", false},
        {"abc", "", true},       {"", "", true},           {nullptr, "", false},
        {nullptr, "a", false},   {"abc", "abc", true},
    };
    for (const Case &c : cases) {
        // A std::string must not be built from a null pointer, so the null row gets a printable
        // name.
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " / " + c.prefix);
        EXPECT_EQ(C_string(c.text).startsWith(c.prefix), c.expected);
    }
}

TEST(C_string, BeforeAndAfterTheFirstOccurrence)
{
    struct Case
    {
        const char *text;
        const char *pattern;
        const char *before; // null: the null string
        const char *after;
    };
    // Without an occurrence, before() returns the whole text and after() the null string. A
    // pattern at the very end gives "" from after(), so null there tells "not found" from "nothing
    // follows". The whole pattern is skipped: "a::b::c" leaves "b::c".
    const Case cases[] = {
        {"a/b/c", "/", "a", "b/c"},
        {"a/b/c", "x", "a/b/c", nullptr},
        {"a::b::c", "::", "a", "b::c"},
        {"/abc", "/", "", "abc"},
        {"abc/", "/", "abc", ""},
        {nullptr, "/", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " / " + c.pattern);
        C_string s(c.text);
        EXPECT_TRUE(s.before(C_string(c.pattern)) == c.before);
        EXPECT_TRUE(s.after(C_string(c.pattern)) == c.after);
    }
}

// ---- rewriting ----

TEST(C_string, ExpandTabsToTheNextStop)
{
    struct Case
    {
        const char *text;
        int width;
        const char *expected;
    };
    // A tab fills up to the next multiple of the width and gives at least one blank. With width 4,
    // "ab" ends in column 2 and gets two blanks, while "abcd" already stands on a stop and gets
    // four. In "a\t\tb" with width 3 the tabs reach columns 3 and 6, five blanks in all. A width
    // of zero or less leaves the tabs in place.
    const Case cases[] = {
        {"ab\tc", 4, "ab  c"},
        {"\tx", 4, "    x"},
        {"abcd\te", 4, "abcd    e"},
        {"a\tb\tc", 2, "a b c"},
        {"a\t\tb", 3, "a     b"},
        {"ab\tc", 0, "ab\tc"},
        {"ab\tc", -2, "ab\tc"},
        {"abc", 4, "abc"},
        {"\t", 1, " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        C_string s(c.text);
        s.expandTabs(c.width);
        EXPECT_STREQ(s.data(), c.expected);
    }
    C_string null;
    null.expandTabs(4);
    EXPECT_TRUE(isNull(null));
}

TEST(C_string, NormaliseLineBreaks)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // A single CR before a line feed goes, and an empty line receives one blank. Thus "a\r\n\r\nb"
    // ends like "a\n\nb", as "a\n \nb". Two or three CRs before a line feed both leave one, a CR
    // without a line feed stays, and a line feed at the end of "ab\n" adds no blank.
    const Case cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\n\nb", "a\n \nb"},
        {"\nx", " \nx"},
        {"\n\nx", " \n \nx"},
        {"a\n\n\nb", "a\n \n \nb"},
        {"a\r\r\r\nb", "a\r\nb"},
        {"a\r\r\nb", "a\r\nb"},
        {"a\rb", "a\rb"},
        {"a\r\n\r\nb", "a\n \nb"},
        {"ab\n", "ab\n"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        C_string s(c.text);
        s.normaliseLineBreaks();
        EXPECT_STREQ(s.data(), c.expected);
    }
    C_string null;
    null.normaliseLineBreaks();
    EXPECT_TRUE(isNull(null));
}

TEST(C_string, ReserveGivesAFreshTerminatedBuffer)
{
    C_string s("old");
    // The count excludes the terminator: reserve(5) leaves indexes 0 to 4 for text and already
    // holds the zero at index 5. The memcpy below writes no terminator and relies on that one.
    char *buffer = s.reserve(5);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer, s.data());
    EXPECT_EQ(buffer[5], '\0');
    std::memcpy(buffer, "hello", 5);
    EXPECT_STREQ(s.data(), "hello");

    // A size of zero or less drops the old text and leaves the null string; no buffer is handed
    // out.
    EXPECT_EQ(s.reserve(0), nullptr);
    EXPECT_TRUE(isNull(s));
    s = "x";
    EXPECT_EQ(s.reserve(-3), nullptr);
    EXPECT_TRUE(isNull(s));
}

// ---- files ----

TEST(C_string, SaveWritesCarriageReturnLineFeeds)
{
    TempFolder folder;
    std::string name = folder.file("out.txt");
    // The mode of a new file depends on the process's umask. An inherited mask such as 077 would
    // take away the read bits expected below. The setting stays in force for the process after
    // this test.
    umask(022);
    ASSERT_EQ(C_string("one\ntwo\n").saveFile(name.c_str()), 1);
    EXPECT_EQ(fileBytes(name), "one\r\ntwo\r\n");

    struct stat info;
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    // st_mode also carries the file type, so only the permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    // An existing file is truncated; a null string writes an empty file.
    ASSERT_EQ(C_string().saveFile(name.c_str()), 1);
    EXPECT_EQ(fileBytes(name), "");
}

TEST(C_string, SaveAndLoadRoundTripThroughNormalise)
{
    TempFolder folder;
    std::string name = folder.file("round.txt");
    // The trip does not give back the same text. Saving writes CR LF, loading keeps it, and
    // normalising removes the CRs but puts a blank into the empty line, so "\n\n" comes back as
    // "\n \n".
    C_string original("line 1\nline 2\n\nend");
    ASSERT_EQ(original.saveFile(name.c_str()), 1);

    C_string loaded;
    ASSERT_EQ(loaded.loadFile(name.c_str()), 1);
    EXPECT_STREQ(loaded.data(), "line 1\r\nline 2\r\n\r\nend");
    loaded.normaliseLineBreaks();
    EXPECT_STREQ(loaded.data(), "line 1\nline 2\n \nend");
}

TEST(C_string, LoadReadsBytesUnchanged)
{
    TempFolder folder;
    std::string name = folder.file("bytes.bin");
    writeBytes(name, "a\r\nb\xe4\n");
    C_string s("old");
    ASSERT_EQ(s.loadFile(name.c_str()), 1);
    EXPECT_STREQ(s.data(), "a\r\nb\xe4\n");

    // The length is given because a string built from the literal alone would end at the zero
    // byte. Read as C text, the loaded string ends there too, at "ab".
    writeBytes(name, std::string("ab\0cd", 5));
    ASSERT_EQ(s.loadFile(name.c_str()), 1);
    EXPECT_STREQ(s.data(), "ab");

    // An empty file is a successful load: the result is 1 and the text is empty, not null.
    writeBytes(name, "");
    ASSERT_EQ(s.loadFile(name.c_str()), 1);
    ASSERT_FALSE(isNull(s));
    EXPECT_STREQ(s.data(), "");
}

TEST(C_string, LoadFailureLeavesANullString)
{
    TempFolder folder;
    C_string s("old");
    // A folder can often be opened for reading and fails only when read, so this reaches a
    // different step than the missing file below.
    EXPECT_EQ(s.loadFile(folder.path.string().c_str()), 0);
    EXPECT_TRUE(isNull(s));

    // Set again before each attempt, so that the null string found afterwards comes from that
    // failed load.
    s = "old";
    EXPECT_EQ(s.loadFile(folder.file("missing").c_str()), 0);
    EXPECT_TRUE(isNull(s));

    s = "old";
    EXPECT_EQ(s.loadFile(nullptr), 0);
    EXPECT_TRUE(isNull(s));
}

TEST(C_string, SaveFailsWhenTheFileCannotBeOpened)
{
    TempFolder folder;
    // Missing parent folders are not created; the save reports 0.
    EXPECT_EQ(C_string("x").saveFile(folder.file("no/such/folder/f").c_str()), 0);
    EXPECT_EQ(C_string("x").saveFile(folder.path.string().c_str()), 0);
}

TEST(C_string, SaveFailsWhenTheWriteFails)
{
    TempFolder folder;
    std::string name = folder.file("full.txt");
    // The size limit applies to a whole process and, once the hard limit is lowered, an ordinary
    // process cannot raise it again. A child takes the limit so that later tests can still write
    // files.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A file-size limit stands in for a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // The save needs 1000 bytes and gets 100. With SIGXFSZ ignored, the write returns an error
        // instead of ending the child, and saveFile() has to notice it.
        struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        int result = C_string(std::string(1000, 'x').c_str()).saveFile(name.c_str());
        // _exit runs no destructors and no exit handlers, so the child neither removes the folder
        // the parent still uses nor runs the remaining tests. Status 0 means that saveFile()
        // reported the failure.
        _exit(result == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to read, so this is settled before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- line reading ----

TEST(C_string, ReadLineReadsLongLinesWhole)
{
    std::string longLine(3000, 'q');
    // One different character in the middle makes a lost or shifted piece visible; a line of equal
    // characters would only show a wrong length.
    longLine[1500] = 'm';
    std::istringstream in(longLine + "\nnext\n");
    C_string s;
    EXPECT_EQ(s.readLine(in), 0);
    EXPECT_EQ(s.length(), 3000);
    EXPECT_EQ(std::string(s.data()), longLine);
    EXPECT_EQ(s.readLine(in), 0);
    EXPECT_STREQ(s.data(), "next");
}

TEST(C_string, ReadLineReportsTheEndOfTheFile)
{
    // The result is 0 when a line feed ended the line and 1 when the text ended first. The last
    // line "x" arrives together with 1, so a caller must use the text before it stops. Only the
    // line feed is removed; the CR stays.
    std::istringstream in("first\r\n\nx");
    C_string s;
    EXPECT_EQ(s.readLine(in), 0);
    EXPECT_STREQ(s.data(), "first\r");
    EXPECT_EQ(s.readLine(in), 0);
    ASSERT_FALSE(isNull(s));
    EXPECT_STREQ(s.data(), "");
    EXPECT_EQ(s.readLine(in), 1);
    EXPECT_STREQ(s.data(), "x");
    EXPECT_EQ(s.readLine(in), 1);
    ASSERT_FALSE(isNull(s));
    EXPECT_STREQ(s.data(), "");
}

TEST(C_string, ReadLineAfterTheLastLineFeedIsTheEnd)
{
    // A final line feed opens no further line, but it takes one more call, giving 1 and an empty
    // text, to learn that.
    std::istringstream in("only\n");
    C_string s;
    EXPECT_EQ(s.readLine(in), 0);
    EXPECT_STREQ(s.data(), "only");
    EXPECT_EQ(s.readLine(in), 1);
    EXPECT_STREQ(s.data(), "");
}

TEST(C_string, ReadLineFromAFailedStream)
{
    std::istringstream in("abc\n");
    // The stream has failed before the first read. That is -1, distinct from the end of the text,
    // and the old content is replaced by the empty text.
    in.setstate(std::ios::failbit);
    C_string s("old");
    EXPECT_EQ(s.readLine(in), -1);
    EXPECT_STREQ(s.data(), "");
}

// ---- C_token ----

TEST(C_token, ReadsNumbersAndWords)
{
    C_string line("  12  abc");
    C_token t(line);
    int n = -1;
    C_string word;
    // Number readers return 1 for a word read, while getWord() returns its length. At the end both
    // kinds return 0, and getWord() also makes its output null.
    EXPECT_EQ(t.getInt(n), 1);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(t.getWord(word), 3);
    EXPECT_STREQ(word.data(), "abc");
    EXPECT_EQ(t.getWord(word), 0);
    EXPECT_TRUE(isNull(word));
    EXPECT_EQ(t.getWord(word), 0);
}

TEST(C_token, NumbersComeFromTheStartOfTheWord)
{
    C_string line("12abc\tabc 0x1F 7.25e1 -3");
    C_token t(line);
    int n = -1;
    EXPECT_EQ(t.getInt(n), 1);
    EXPECT_EQ(n, 12);
    // The result 1 means that a word was there, not that it was a number: "abc" stores 0. Starting
    // from -1 shows that the 0 was really written.
    n = -1;
    EXPECT_EQ(t.getInt(n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(t.getIntBase(n, 16), 1);
    EXPECT_EQ(n, 31);
    double d = 0;
    EXPECT_EQ(t.getDouble(d), 1);
    EXPECT_DOUBLE_EQ(d, 72.5);
    EXPECT_EQ(t.getIntBase(n, 10), 1);
    EXPECT_EQ(n, -3);

    // With no word left the number readers return 0 and leave their variables alone.
    n = 99;
    d = 9.5;
    EXPECT_EQ(t.getInt(n), 0);
    EXPECT_EQ(t.getIntBase(n, 16), 0);
    EXPECT_EQ(t.getDouble(d), 0);
    EXPECT_EQ(n, 99);
    EXPECT_DOUBLE_EQ(d, 9.5);
}

TEST(C_token, IntBaseSticksAtTheIntLimits)
{
    // Both words lie outside int. The stored value stops at the limit while the result is still 1,
    // so the caller cannot tell a clamped value from an exact one.
    C_string line("ffffffffff -99999999999");
    C_token t(line);
    int n = 0;
    EXPECT_EQ(t.getIntBase(n, 16), 1);
    EXPECT_EQ(n, INT_MAX);
    EXPECT_EQ(t.getIntBase(n, 10), 1);
    EXPECT_EQ(n, INT_MIN);
}

TEST(C_token, GetTokenSkipsARunOfTheDelimiter)
{
    // Delimiters before a token are skipped as one run, so empty fields are never reported and the
    // final ';' yields no extra token. Blanks are ordinary characters here.
    C_string line(";;a b;c;;;d;");
    C_token t(line);
    C_string token;
    EXPECT_EQ(t.getToken(token, ';'), 3);
    EXPECT_STREQ(token.data(), "a b");
    EXPECT_EQ(t.getToken(token, ';'), 1);
    EXPECT_STREQ(token.data(), "c");
    EXPECT_EQ(t.getToken(token, ';'), 1);
    EXPECT_STREQ(token.data(), "d");
    EXPECT_EQ(t.getToken(token, ';'), 0);
    EXPECT_TRUE(isNull(token));
}

TEST(C_token, GetTokenWithTheTerminatorAsDelimiterTakesTheRest)
{
    C_string line("a b");
    C_token t(line);
    C_string token;
    // With the zero byte as delimiter the token is the whole rest. The second call must stay at
    // the terminator and not step over it.
    EXPECT_EQ(t.getToken(token, '\0'), 3);
    EXPECT_STREQ(token.data(), "a b");
    EXPECT_EQ(t.getToken(token, '\0'), 0);
}

TEST(C_token, GetCharsSkipsTheCharacterUnderTheCursor)
{
    C_string line("key ABCDEFG");
    C_token t(line);
    C_string word, chars;
    t.getWord(word);
    // One character is dropped before copying, which suits a cursor left on a separator. The blank
    // goes and "ABC" is taken; then D goes and "EF" is taken; then G goes and nothing is left.
    // From the start of "ab" the a is lost, and ten requested characters yield only "b".
    EXPECT_EQ(t.getChars(3, chars), 3);
    EXPECT_STREQ(chars.data(), "ABC");
    EXPECT_EQ(t.getChars(2, chars), 2);
    EXPECT_STREQ(chars.data(), "EF");
    EXPECT_EQ(t.getChars(5, chars), 0);
    EXPECT_TRUE(isNull(chars));
    EXPECT_EQ(t.getChars(5, chars), 0);

    C_string atEnd("ab");
    C_token u(atEnd);
    EXPECT_EQ(u.getChars(10, chars), 1);
    EXPECT_STREQ(chars.data(), "b");
}

TEST(C_token, ANullStringYieldsNothing)
{
    C_string null;
    C_token t(null);
    C_string out("old");
    int n = 7;
    double d = 1.5;
    // Reading from a null string acts like reading at the end: text outputs become null, numbers
    // keep their values.
    EXPECT_EQ(t.getWord(out), 0);
    EXPECT_TRUE(isNull(out));
    EXPECT_EQ(t.getToken(out, ','), 0);
    EXPECT_EQ(t.getChars(3, out), 0);
    EXPECT_EQ(t.getInt(n), 0);
    EXPECT_EQ(t.getIntBase(n, 16), 0);
    EXPECT_EQ(t.getDouble(d), 0);
    EXPECT_EQ(n, 7);
    EXPECT_DOUBLE_EQ(d, 1.5);
}

// ---- C_tab_token ----

TEST(C_tab_token, ARunOfTabsIsOneSeparator)
{
    // An empty column between two tabs is not reported, so the fields after it move up by one.
    // Blanks belong to the field.
    C_string line("5\t\ttext with blanks");
    C_tab_token t(line);
    int n = 0;
    C_string field;
    EXPECT_EQ(t.getInt(n), 1);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(t.getField(field), 16);
    EXPECT_STREQ(field.data(), "text with blanks");
    EXPECT_EQ(t.getField(field), 0);
    EXPECT_TRUE(isNull(field));
}

TEST(C_tab_token, NumbersAndTheValueWhenNoFieldIsLeft)
{
    C_string line("\t12abc\tabc\t-70000\t2.5\t0.25\t");
    C_tab_token t(line);
    int i = -1;
    long l = -1;
    double d = 0;
    float f = 0;
    EXPECT_EQ(t.getIntOrKeep(i), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(t.getInt(i), 1);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(t.getLong(l), 1);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(t.getDouble(d), 1);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(t.getFloat(f), 1);
    EXPECT_FLOAT_EQ(f, 0.25f);

    // With no field left the readers differ: getIntOrKeep(), getDouble() and getFloat() keep the
    // variable, while getInt() and getLong() store 0. All of them return 0.
    i = 5;
    EXPECT_EQ(t.getIntOrKeep(i), 0);
    EXPECT_EQ(i, 5);
    d = 3.5;
    f = 4.5f;
    EXPECT_EQ(t.getDouble(d), 0);
    EXPECT_EQ(t.getFloat(f), 0);
    EXPECT_DOUBLE_EQ(d, 3.5);
    EXPECT_FLOAT_EQ(f, 4.5f);
    EXPECT_EQ(t.getInt(i), 0);
    EXPECT_EQ(i, 0);
    l = 9;
    EXPECT_EQ(t.getLong(l), 0);
    EXPECT_EQ(l, 0);
}

TEST(C_tab_token, ANullStringYieldsNothing)
{
    C_string null;
    C_tab_token t(null);
    C_string field("old");
    int i = 3;
    EXPECT_EQ(t.getField(field), 0);
    EXPECT_TRUE(isNull(field));
    EXPECT_EQ(t.getIntOrKeep(i), 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(t.getInt(i), 0);
    EXPECT_EQ(i, 0);
}

// ---- C_safe_host ----

TEST(C_safe_host, StartsWithTheNullHost)
{
    C_safe_host h;
    // The unset host is the four-letter text "NULL", not a null string; the rest, in contrast, is
    // null.
    EXPECT_STREQ(h.getHost().data(), "NULL");
    EXPECT_TRUE(isNull(h.getRest()));
    EXPECT_EQ(h.getPort(), 0);
    EXPECT_EQ(h.close(), 0);
}

TEST(C_safe_host, SplitsAtAColonBeforeASlash)
{
    C_safe_host h;
    C_string value("srv://data");
    // The split is at the first colon directly followed by a slash. The colon is dropped and the
    // slash stays with the rest, so "a:/b:/c" becomes "a" and "/b:/c".
    h.setFromUrl(value);
    EXPECT_STREQ(h.getHost().data(), "srv");
    EXPECT_STREQ(h.getRest().data(), "//data");
    EXPECT_STREQ(value.data(), "srv://data");

    h.setFromUrl(C_string("a:/b:/c"));
    EXPECT_STREQ(h.getHost().data(), "a");
    EXPECT_STREQ(h.getRest().data(), "/b:/c");
}

TEST(C_safe_host, AnyOtherValueIsTheWholeHost)
{
    C_safe_host h;
    // Gives the record a rest first. The values below have no colon before a slash and replace
    // only the host, so "//data" from this call remains throughout.
    h.setFromUrl(C_string("srv://data"));

    h.setFromUrl(C_string("host:8080"));
    EXPECT_STREQ(h.getHost().data(), "host:8080");
    EXPECT_STREQ(h.getRest().data(), "//data");

    h.setFromUrl(C_string("plain"));
    EXPECT_STREQ(h.getHost().data(), "plain");
    EXPECT_STREQ(h.getRest().data(), "//data");

    h.setFromUrl(C_string(""));
    EXPECT_STREQ(h.getHost().data(), "");

    // A null value puts the text "NULL" back as host, whereas an empty one is stored as an empty
    // host.
    h.setFromUrl(C_string());
    EXPECT_STREQ(h.getHost().data(), "NULL");
    EXPECT_STREQ(h.getRest().data(), "//data");
}

TEST(C_safe_host, TheRestIsLimitedTo255Characters)
{
    C_safe_host h;
    // The rest is 301 characters long, a slash and 300 letters; the slash and 254 letters remain.
    std::string rest = "/" + std::string(300, 'r');
    h.setFromUrl(C_string(("srv:" + rest).c_str()));
    EXPECT_STREQ(h.getHost().data(), "srv");
    EXPECT_EQ(std::string(h.getRest().data()), rest.substr(0, 255));
}

TEST(C_safe_host, TheProcessWideRecordCanBeReset)
{
    safeHost().setFromUrl(C_string("srv://data"));
    safeHost().setPort(4711);
    // Each call returns the same object, so what one caller sets stays for all others in the
    // process until resetSafeHost(). Ending with the reset keeps these values out of other tests.
    EXPECT_EQ(&safeHost(), &safeHost());
    EXPECT_EQ(safeHost().getPort(), 4711);
    EXPECT_STREQ(safeHost().getHost().data(), "srv");

    resetSafeHost();
    EXPECT_STREQ(safeHost().getHost().data(), "NULL");
    EXPECT_TRUE(isNull(safeHost().getRest()));
    EXPECT_EQ(safeHost().getPort(), 0);
}

TEST(SubstituteTexts, FillsTheStringPlacesAndLeavesEveryOtherPercentAlone)
{
    EXPECT_STREQ(substituteTexts("%s %s: Fehler", {"Tolvix", "2013"}).c_str(),
                 "Tolvix 2013: Fehler");
    // More places than texts, and conversions that printf would read arguments for.
    EXPECT_STREQ(substituteTexts("%s %s %s", {"a", "b"}).c_str(), "a b %s");
    // Only %s takes a text, so "x" goes to the third conversion. Unlike in printf, "%%" stays two
    // characters.
    EXPECT_STREQ(substituteTexts("%d %n %s %%", {"x"}).c_str(), "%d %n x %%");
    // A null text fills its place with nothing, and a null format gives an empty result.
    EXPECT_STREQ(substituteTexts("%s", {nullptr}).c_str(), "");
    EXPECT_STREQ(substituteTexts(nullptr, {"a"}).c_str(), "");
    EXPECT_STREQ(substituteTexts("50%", {"a"}).c_str(), "50%");
}

// Each case reads one field and tells what was stored and where the next read starts.
TEST(readField, StoresTheFieldAndSkipsTheRestOfTheLine)
{
    struct Case
    {
        const char *text;
        // Counts the room as for a C buffer with its terminator: size 4 keeps three characters.
        int size;
        char delimiter;
        const char *field;
        // Offset after the delimiter or line feed that ended the skipping: "abcdef\tgh" has six
        // characters and a tab, so the next read starts at 7, although only "abc" was kept.
        size_t next;
    };
    const Case cases[] = {
        {"abcdef\tgh", 4, '\t', "abc", 7},       // a long field loses its tail and the delimiter
        {"ab\tcd", 4, '\t', "ab", 3},            // a short field is stored whole
        {"abcdef\nxy\tz", 4, '\t', "abc", 7},    // an over-long field stops at the line end
        {"\tx", 4, '\t', "", 1},                 // an empty field skips only its delimiter
        {"abc", 10, '\t', "abc", 3},             // the end of the text ends the field
        {"abc\r\nd", 10, '\n', "abc\r", 5},      // the CR of a CR LF belongs to the field
        {"abc", 0, '\t', "", 3},                 // no room keeps nothing and skips the line
    };
    for (const Case &c : cases) {
        size_t at = 0;
        std::string_view field;
        EXPECT_TRUE(readField(c.text, at, field, c.size, c.delimiter)) << c.text;
        EXPECT_EQ(field, c.field) << c.text;
        EXPECT_EQ(at, c.next) << c.text;
    }
    // At the end of the text the call returns false and changes neither the position nor the
    // field, which lets a loop stop on the result alone.
    size_t end = 3;
    std::string_view untouched = "kept";
    EXPECT_FALSE(readField("abc", end, untouched, 4, '\t'));
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(end, 3u);
}
