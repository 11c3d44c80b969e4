// The list of drawings a command-line conversion is given, read against the folder "archive"
// (a.kvd, sub/b.kvd, a link to a file outside it and one to a folder outside it). A list that is
// taken names only files inside the folder, each once; a refused one names none. The shares of
// what it names are disjoint and make up the whole.

#include "exchange/batch_share.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace {

fuzz::fs::path archive;
fuzz::fs::path list;

void checkShares(const C_batch_share &taken)
{
    std::multiset<std::string> joined;
    for (size_t index = 1; index <= 3; ++index) {
        C_batch_share share = taken;
        share.index = index;
        share.count = 3;
        std::vector<C_string> files;
        listShare(share, archive.c_str(), ".pdf", files);
        for (const C_string &file : files)
            joined.insert(file.c_str());
    }
    std::multiset<std::string> listed;
    for (const C_string &file : taken.listed)
        listed.insert(file.c_str());
    if (joined != listed)
        fuzz::finding("the shares of the list are not the list");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    const fuzz::fs::path &root = fuzz::runFolder();
    archive = root / "archive";
    list = root / "list.txt";
    fuzz::fs::create_directories(archive / "sub");
    fuzz::fs::create_directories(root / "outside");
    for (const fuzz::fs::path &file : {archive / "a.kvd", archive / "sub" / "b.kvd",
                                       root / "outside" / "x.kvd"})
        std::ofstream(file) << "drawing";
    fuzz::fs::create_symlink(root / "outside" / "x.kvd", archive / "link.kvd");
    fuzz::fs::create_symlink(root / "outside", archive / "away");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(list, data, size);
    C_batch_share share;
    share.listFile = list.string();
    const std::string refusal = readBatchList(archive.string(), share);
    if (!refusal.empty() && !share.listed.empty())
        fuzz::finding("a refused list names files");
    const std::string inside = archive.string() + "/";
    std::set<std::string> seen;
    for (const C_string &file : share.listed) {
        const std::string path = file.c_str();
        if (path.rfind(inside, 0) != 0 || path.find("/../") != std::string::npos)
            fuzz::finding("a listed file outside the folder");
        if (path == inside + "link.kvd" || path == inside + "away" ||
            path.rfind(inside + "away/", 0) == 0)
            fuzz::finding("a listed file behind a link out of the folder");
        if (!seen.insert(path).second)
            fuzz::finding("a file listed twice");
    }
    checkShares(share);
    return 0;
}
