/*
 * Checks how a batch conversion is divided among jobs: which options are taken, which paths a list
 * file may name, and which files one share receives. The option cases hand word vectors straight
 * to parseBatchShare, while the two fixtures build real files and links below root, so each runs
 * the base SetUp before it touches root. Their helpers read() and shareFiles() fill a
 * C_batch_share, call the function under test and return plain strings. A split is judged by
 * asking for each index from 1 to count and joining the answers, which must give the undivided
 * listing again.
 */
#include "exchange/batch_share.h"

#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Order and duplicates are kept, so a comparison of the results also checks both.
std::vector<std::string> texts(const std::vector<C_string> &files)
{
    std::vector<std::string> paths;
    for (const C_string &file : files)
        paths.emplace_back(file.c_str());
    return paths;
}

// An accepted line gives an empty reason; a refused one gives a German text, of which only a
// telling part is compared.
TEST(BatchShareOptions, AreTakenOrRefusedWithTheReason)
{
    struct C_case
    {
        std::vector<std::string> options;
        const char *refusal; // a part of the reason, or empty when taken
        // Compared for accepted options only; the 1, 1 in the refused rows is a filler.
        size_t index;
        size_t count;
    };
    // The index runs from 1 to N and N from 1 to 10000, so 10000/10000 is the largest share taken,
    // while 0/3, 4/3 and 1/10001 each lie just outside. The long row of nines does not fit into 64
    // bits and must be refused rather than wrap to a small number. Signs, blanks and trailing
    // characters are refused too, which a lenient number parser would let pass.
    const C_case cases[] = {
        {{}, "", 1, 1},
        {{"--shard", "2/5"}, "", 2, 5},
        {{"--shard", "10000/10000", "--list", "l.txt", "--report", "r.txt"}, "", 10000, 10000},
        {{"--shard", "1/1"}, "", 1, 1},
        {{"--shard", "0/3"}, "nicht '0/3'", 1, 1},
        {{"--shard", "4/3"}, "nicht '4/3'", 1, 1},
        {{"--shard", "1/0"}, "nicht '1/0'", 1, 1},
        {{"--shard", "1/10001"}, "N <= 10000", 1, 1},
        {{"--shard", "1/99999999999999999999999"}, "nicht", 1, 1},
        {{"--shard", "x/3"}, "nicht 'x/3'", 1, 1},
        {{"--shard", "-1/3"}, "nicht", 1, 1},
        {{"--shard", "+1/3"}, "nicht", 1, 1},
        {{"--shard", " 1/3"}, "nicht", 1, 1},
        {{"--shard", "1/3x"}, "nicht", 1, 1},
        {{"--shard", "13"}, "nicht '13'", 1, 1},
        {{"--shard", "1/3/3"}, "nicht", 1, 1},
        {{"--shard"}, "nach '--shard' fehlt der Wert", 1, 1},
        {{"--list", ""}, "nach '--list' fehlt der Wert", 1, 1},
        {{"--shard", "1/2", "--shard", "2/2"}, "'--shard' ist zweimal angegeben", 1, 1},
        {{"-shard", "1/2"}, "unbekannte Angabe '-shard'", 1, 1},
        {{"extra"}, "unbekannte Angabe 'extra'", 1, 1},
    };
    for (const C_case &c : cases) {
        // Three words precede the options, hence the start index 3 passed to parseBatchShare.
        std::vector<std::string> words = {"tolvix", "-pdf_convert", "/d"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        C_batch_share share;
        const std::string refusal = parseBatchShare(words, 3, share);
        const std::string line = testing::PrintToString(c.options);
        // Acceptance needs a comparison of its own: searching for an empty text succeeds in any
        // string, so find() would pass a refusal as well.
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "") << line;
            EXPECT_EQ(share.index, c.index) << line;
            EXPECT_EQ(share.count, c.count) << line;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << line << ": " << refusal;
        }
    }
    // Without --shard, and with --report before --list, the two paths still reach their own
    // fields.
    C_batch_share share;
    EXPECT_EQ(parseBatchShare({"t", "-p", "/d", "--report", "r", "--list", "l"}, 3, share), "");
    EXPECT_EQ(share.listFile, "l");
    EXPECT_EQ(share.reportFile, "r");
}

// The folder "archive" with a.kvd, sub/b.kvd and sub/deep/c.kvd; "outside" beside it with
// x.kvd, a link in the archive to it and one to its folder.
class BatchListTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        folder = root / "archive";
        fs::create_directories(folder / "sub" / "deep");
        fs::create_directories(root / "outside");
        for (const fs::path &file :
             {folder / "a.kvd", folder / "sub" / "b.kvd", folder / "sub" / "deep" / "c.kvd",
              root / "outside" / "x.kvd"})
            std::ofstream(file) << "drawing";
        // By their names both links lie inside the folder; only resolving them shows that they
        // lead out of it.
        fs::create_symlink(root / "outside" / "x.kvd", folder / "link.kvd");
        fs::create_symlink(root / "outside", folder / "away");
        // The list lies beside the folder, not in it, and each read() overwrites it.
        list = root / "list.txt";
    }

    // What the list of these lines gives: the listed files, or the reason it is refused.
    std::string read(const std::string &lines, std::vector<std::string> &files)
    {
        // Binary mode leaves "\r\n" and embedded null bytes as the test gives them. The stream is
        // a temporary, so the file is flushed and closed before readBatchList opens it.
        std::ofstream(list, std::ios::binary) << lines;
        C_batch_share share;
        share.listFile = list.string();
        const std::string refusal = readBatchList(folder.string(), share);
        // Taken over on a refusal as well, so that a test can check that nothing was listed.
        files = texts(share.listed);
        return refusal;
    }
    std::string in(const char *relative) const { return (folder / relative).string(); }

    fs::path folder;
    fs::path list;
};

// Relative lines count from the folder and absolute ones are taken if they lead into it. Carriage
// returns and empty lines are dropped, and the last line needs no line end.
TEST_F(BatchListTest, NamesFilesInsideTheFolderOnceInItsOrder)
{
    std::vector<std::string> files;
    const std::string lines = "sub/b.kvd\r\n\n" + in("a.kvd") + "\n./sub/deep/../b.kvd\n" +
                              "sub/deep/c.kvd\ngone.kvd\nsub\n" + root.string() +
                              "/archive/sub/../a.kvd";
    EXPECT_EQ(read(lines, files), "");
    // Eight lines, one of them empty, give five files: "./sub/deep/../b.kvd" is sub/b.kvd again
    // and the last line is a.kvd again, and a repeated file keeps its first place. The missing
    // gone.kvd and the folder sub are kept, since reading the list does not sort out what cannot
    // be converted.
    EXPECT_EQ(files, (std::vector<std::string>{in("sub/b.kvd"), in("a.kvd"), in("sub/deep/c.kvd"),
                                               in("gone.kvd"), in("sub")}));
    // An empty list is valid and names no files; it is not a refusal.
    EXPECT_EQ(read("", files), "");
    EXPECT_TRUE(files.empty());
}

TEST_F(BatchListTest, APathOutsideTheFolderRefusesTheWholeList)
{
    // Paths that climb out, absolute paths elsewhere, links that lead out, and the folder itself.
    // The last entry gives its length of 10 (5 + 1 + 4 characters) because a string built without
    // it would end at the null byte and leave the permitted "a.kvd".
    const std::string refusals[] = {
        "../outside/x.kvd",
        "sub/../../outside/x.kvd",
        (root / "outside" / "x.kvd").string(),
        "/etc/passwd",
        "link.kvd",
        "away/x.kvd",
        ".",
        folder.string(),
        std::string("a.kvd\0../x", 10),
    };
    for (const std::string &line : refusals) {
        std::vector<std::string> files;
        // The permitted first line shows that one bad line discards the good ones too, and that
        // the reason counts lines from 1.
        const std::string refusal = read("a.kvd\n" + line + "\n", files);
        EXPECT_NE(refusal.find("Zeile 2 der Liste"), std::string::npos) << line << ": " << refusal;
        EXPECT_NE(refusal.find("nicht im Ordner"), std::string::npos) << line;
        EXPECT_TRUE(files.empty()) << line;
    }
}

TEST_F(BatchListTest, AListThatCannotBeReadOrIsTooLargeIsRefused)
{
    C_batch_share share;
    share.listFile = (root / "missing.txt").string();
    EXPECT_NE(readBatchList(folder.string(), share).find("kann nicht gelesen werden"),
              std::string::npos);
    // A folder exists as a path but has no lines to read; it gets the same reason as a missing
    // file.
    share.listFile = folder.string();
    EXPECT_NE(readBatchList(folder.string(), share).find("kann nicht gelesen werden"),
              std::string::npos);
    // A sparse file: its size, not its content, refuses it.
    std::ofstream(list) << "a.kvd\n";
    // One byte above the limit, the smallest size that must be refused.
    fs::resize_file(list, maxListBytes + 1);
    share.listFile = list.string();
    EXPECT_NE(readBatchList(folder.string(), share).find("mehr als 64 MB"), std::string::npos);
    // The same share went through all three refusals, so none of them may have left a file in it.
    EXPECT_TRUE(share.listed.empty());
}

// The folder "many": twenty drawings, a drawing in sub/ and another in sub/more/ that write the
// same output as d3.kvd, and a note.
class BatchShareSplitTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        folder = root / "many";
        fs::create_directories(folder / "sub" / "more");
        for (int i = 0; i < 20; ++i)
            std::ofstream(folder / ("d" + std::to_string(i) + ".kvd")) << "drawing";
        // The upper-case ending checks that d3.KVD and d3.kvd are seen to write the same output.
        std::ofstream(folder / "sub" / "d3.KVD") << "drawing";
        std::ofstream(folder / "sub" / "more" / "d3.kvd") << "drawing";
        std::ofstream(folder / "notes.txt") << "note";
    }

    // The given share is copied, so a test can pass one with a list and ask for several indexes of
    // it. The ".pdf" is the ending of the outputs, by which files with the same output are
    // recognised.
    std::vector<std::string> shareFiles(size_t index, size_t count, const C_batch_share &given = {})
    {
        C_batch_share share = given;
        share.index = index;
        share.count = count;
        std::vector<C_string> files;
        EXPECT_TRUE(listShare(share, folder.c_str(), ".pdf", files));
        return texts(files);
    }

    fs::path folder;
};

// Each share keeps its files in the order of the listing; the shares are disjoint, make up the
// whole, and the three files that write d3.pdf fall to one of them. The outputs that earlier
// jobs wrote into the folder change no share.
TEST_F(BatchShareSplitTest, SharesAreDisjointAndMakeUpTheWhole)
{
    const std::vector<std::string> whole = shareFiles(1, 1);
    // Twenty drawings, the two in the subfolders and notes.txt: the listing does not choose by the
    // ending .kvd.
    ASSERT_EQ(whole.size(), 23u);
    // Forty shares exceed the files: the three d3 files stay together, so there are at most 21
    // separate pieces and at least 19 shares are empty, which must still succeed.
    for (const size_t count : {2u, 3u, 7u, 40u}) {
        std::vector<std::string> joined;
        std::vector<std::vector<std::string>> shares;
        for (size_t index = 1; index <= count; ++index) {
            shares.push_back(shareFiles(index, count));
            EXPECT_TRUE(std::is_sorted(shares.back().begin(), shares.back().end()));
            joined.insert(joined.end(), shares.back().begin(), shares.back().end());
            // The stem leaves out folder and ending, so d3.kvd, sub/d3.KVD and sub/more/d3.kvd all
            // count.
            const size_t d3 = std::count_if(
                shares.back().begin(), shares.back().end(),
                [](const std::string &file) { return fs::path(file).stem() == "d3"; });
            EXPECT_TRUE(d3 == 0 || d3 == 3) << index << "/" << count;
        }
        // After sorting, the joined shares equal the whole only if no file is missing and none
        // fell to two shares.
        std::sort(joined.begin(), joined.end());
        EXPECT_EQ(joined, whole) << count;
        // The jobs of a batch may start at different times, so a late one finds outputs already
        // there and must still arrive at the same split. One count is enough to show it, and the
        // outputs are removed before the next.
        if (count == 3) {
            for (int i = 0; i < 20; ++i)
                std::ofstream(folder / ("d" + std::to_string(i) + ".pdf")) << "output";
            for (size_t index = 1; index <= count; ++index)
                EXPECT_EQ(shareFiles(index, count), shares[index - 1]) << index;
            for (int i = 0; i < 20; ++i)
                fs::remove(folder / ("d" + std::to_string(i) + ".pdf"));
        }
    }
    // Between 2 and 19 of the twenty-three files in each of three shares.
    for (size_t index = 1; index <= 3; ++index) {
        // An even split would give 7 or 8; the wide bounds only rule out a share that is almost
        // empty or takes almost everything.
        const size_t size = shareFiles(index, 3).size();
        EXPECT_TRUE(size >= 2 && size <= 19) << index << ": " << size;
    }
}

// The temporaries that saves write beside the drawings and their outputs (another job writing
// "d4.pdf", a killed run's "d5.kvd", one of a name too long to carry whole) are no drawings:
// every share lists as if they were not there. Names that only look alike stay, such as a
// user's dated copy "d5.kvd.Ab12C9".
TEST_F(BatchShareSplitTest, TemporariesOfTheRunsFilesAreNotListed)
{
    std::vector<std::vector<std::string>> before;
    for (size_t index = 1; index <= 3; ++index)
        before.push_back(shareFiles(index, 3));
    const std::vector<std::string> whole = shareFiles(1, 1);
    // 1 + 240 + 14 = 255 characters, the usual limit for a file name on Linux. The drawing's
    // ending is cut off here, so only the mark at the end identifies the temporary.
    const std::string shortened = "." + std::string(240, 'L') + ".tolvix-Ab12C9";
    // The c_str() keeps the braces a list of one type; a std::string among the literals would not
    // compile.
    for (const std::string name : {".d4.pdf.tolvix-cm7eJf", ".d5.kvd.tolvix-Ab12C9",
                                   "sub/.d3.KVD.tolvix-QQQQQQ", shortened.c_str()})
        std::ofstream(folder / name) << "partly written";
    EXPECT_EQ(shareFiles(1, 1), whole);
    for (size_t index = 1; index <= 3; ++index)
        EXPECT_EQ(shareFiles(index, 3), before[index - 1]) << index;

    // Each name misses one part of the pattern: the first two have no ".tolvix-", the third has no
    // leading dot, and the fourth has a "-" among the six closing characters.
    const char *users[] = {"d6.pdf.old", "d5.kvd.Ab12C9", "d7.kvd.tolvix-Ab12C9",
                           ".d7.kvd.tolvix-Ab-2C9"};
    for (const char *name : users)
        std::ofstream(folder / name) << "a file of the user's";
    const std::vector<std::string> listed = shareFiles(1, 1);
    EXPECT_EQ(listed.size(), whole.size() + std::size(users));
    for (const char *name : users)
        EXPECT_NE(std::find(listed.begin(), listed.end(), (folder / name).string()), listed.end())
            << name;
}

TEST_F(BatchShareSplitTest, AListIsSplitAsTheFolderIs)
{
    // The files are entered by hand below without readBatchList, so no file called "list" has to
    // exist.
    C_batch_share listed;
    listed.listFile = "list";
    // Deliberately unsorted, and with a file that does not exist: the split must keep the list's
    // order and pass on gone.kvd like the others.
    for (const char *name : {"d5.kvd", "sub/d3.KVD", "d3.kvd", "d1.kvd", "gone.kvd"})
        listed.listed.emplace_back((folder / name).c_str());
    EXPECT_EQ(shareFiles(1, 1, listed), texts(listed.listed));
    // A multiset ignores which share a file came from but counts repeats, so a file given to both
    // shares fails the comparison.
    std::multiset<std::string> joined;
    for (size_t index = 1; index <= 2; ++index) {
        const std::vector<std::string> share = shareFiles(index, 2, listed);
        joined.insert(share.begin(), share.end());
        // Both files write d3.pdf, so they share a fate, and sub/d3.KVD stays first as in the
        // list; sorted by path, d3.kvd would come first.
        const auto first = std::find(share.begin(), share.end(), (folder / "sub/d3.KVD").string());
        if (first != share.end()) {
            EXPECT_EQ(*(first + 1), (folder / "d3.kvd").string());
        }
    }
    const std::vector<std::string> all = texts(listed.listed);
    EXPECT_EQ(joined, std::multiset<std::string>(all.begin(), all.end()));
}

} // namespace
