/*
 * Works out which files one command-line conversion takes. parseBatchShare fills the share from
 * the option words, readBatchList turns its list file into checked paths, and listShare answers
 * the files to convert. That order matters: with a list file, listShare uses only share.listed,
 * which readBatchList fills. The jobs of a split need no contact with each other, since each
 * computes the same hash over the output names. Problems come back as German text for the user.
 */
#include "exchange/batch_share.h"

#include "exchange/batch_conversion.h"
#include "foundation/file_text.h"
#include "foundation/streams.h"
#include "platform/folders.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char shardOption[] = "--shard";
constexpr char listOption[] = "--list";
constexpr char reportOption[] = "--report";

// A whole number of digits only, no sign and no blank; false beyond what size_t holds.
bool readCount(std::string_view text, std::size_t &value)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "3x" would read as 3; comparing
    // the end refuses it. A number too large for size_t sets error.
    return error == std::errc() && end == text.data() + text.size();
}

// "I/N" with 1 <= I <= N <= maxShares.
bool readShard(const std::string &text, C_batch_share &share)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    std::size_t index = 0;
    std::size_t count = 0;
    // The text is split at the first slash, so "1/2/3" leaves "2/3" as the count, which readCount
    // refuses.
    if (!readCount(std::string_view(text).substr(0, slash), index) ||
        !readCount(std::string_view(text).substr(slash + 1), count))
        return false;
    // Index at least 1 and at most count also makes count at least 1, which shareOf needs for its
    // remainder. The share is written only after this check.
    if (index < 1 || index > count || count > maxShares)
        return false;
    share.index = index;
    share.count = count;
    return true;
}

std::string inQuotes(const std::string &text)
{
    return "'" + text + "'";
}

// FNV-1a: the same share for a name in every job, whatever machine it runs on.
std::uint64_t nameHash(const std::string &name)
{
    // The unsigned 64-bit product wraps by definition, and the bytes are taken unsigned, so an
    // umlaut hashes alike whether char is signed or not.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string outputName(const C_string &file, const char *extension)
{
    // Only the file name counts, not its folder: "a/platte.kvd" and "b/platte.kvd" both give
    // "platte.pdf" and so fall to the same job.
    return fs::path(outputFileName(file.c_str(), extension)).filename().string();
}

// Works on the text alone, without the disk, so that "out/./a.pdf" and "out/a.pdf" compare equal.
std::string normalPath(const std::string &path)
{
    return fs::path(path).lexically_normal().string();
}

// The outputs the run writes for the listed files.
std::set<std::string> outputsOf(const C_string &folder, const char *extension,
                                const std::vector<C_string> &files)
{
    std::set<std::string> outputs;
    for (const C_string &file : files)
        outputs.insert(normalPath(outputInFolder(folder.c_str(), file.c_str(), extension)));
    return outputs;
}

// A folder's files without the temporaries that saves leave beside the files they write
// ("d012.pdf" of another job, or of a run that was killed): they are no drawings, and a job that
// lists the folder while another one writes must see the same files as the others.
std::vector<C_string> withoutTemporaries(const std::vector<C_string> &files)
{
    std::vector<C_string> kept;
    for (const C_string &file : files)
        if (!isSaveTemporary(file.c_str()))
            kept.push_back(file);
    return kept;
}

// The files of the share: those whose output falls to it, without the outputs themselves.
std::vector<C_string> shareOf(const C_batch_share &share, const C_string &folder,
                              const char *extension, const std::vector<C_string> &files)
{
    // Built from all listed files, not just this share's, so that the outputs of other jobs are
    // passed over as well.
    const std::set<std::string> outputs = outputsOf(folder, extension, files);
    std::vector<C_string> kept;
    for (const C_string &file : files) {
        if (outputs.contains(normalPath(file.c_str())))
            continue;
        // The index counts from 1, the remainder from 0: share 2 of 3 takes the names whose hash
        // leaves 1. Each name leaves exactly one remainder, which keeps the shares disjoint.
        if (nameHash(outputName(file, extension)) % share.count == share.index - 1)
            kept.push_back(file);
    }
    return kept;
}

} // namespace

std::string insideFolder(const std::string &folder, const std::string &path)
{
    // The path is later handed on through c_str(), which would end at an embedded zero byte and so
    // name another file than the one checked here.
    if (path.find('\0') != std::string::npos)
        return "";
    const fs::path given(path);
    const fs::path normal =
        (given.is_absolute() ? given : fs::path(folder) / given).lexically_normal();
    const fs::path relative = normal.lexically_relative(fs::path(folder).lexically_normal());
    // Compares the first path element, not the first characters: "../b.kvd" is refused, a file
    // named "..b.kvd" is not. "." is the folder itself.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return "";
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists, so a file that is not
    // there still passes. If it fails, real is empty and the check of realRelative refuses the
    // path, even when the next call succeeds and clears error.
    const fs::path real = fs::weakly_canonical(normal, error);
    const fs::path realFolder = fs::canonical(folder, error);
    if (error)
        return "";
    const fs::path realRelative = real.lexically_relative(realFolder);
    if (realRelative.empty() || realRelative == "." || *realRelative.begin() == "..")
        return "";
    // Answers the spelling by words, not the resolved one, so a link inside the folder keeps the
    // name it was listed under.
    return (fs::path(folder) / relative).string();
}

std::string parseBatchShare(const std::vector<std::string> &words, std::size_t first,
                            C_batch_share &share)
{
    std::set<std::string> given;
    // Options and values come in pairs. Values are stored as they are read, so after an error text
    // the share may be partly filled.
    for (std::size_t word = first; word < words.size(); word += 2) {
        const std::string &option = words[word];
        if (option != shardOption && option != listOption && option != reportOption)
            return "unbekannte Angabe " + inQuotes(option);
        if (!given.insert(option).second)
            return inQuotes(option) + " ist zweimal angegeben";
        if (word + 1 == words.size() || words[word + 1].empty())
            return "nach " + inQuotes(option) + " fehlt der Wert";
        const std::string &value = words[word + 1];
        if (option == shardOption && !readShard(value, share))
            return inQuotes(option) + " erwartet I/N mit 1 <= I <= N <= " +
                   std::to_string(maxShares) + ", nicht " + inQuotes(value);
        if (option == listOption)
            share.listFile = value;
        if (option == reportOption)
            share.reportFile = value;
    }
    return "";
}

std::string readBatchList(const std::string &folder, C_batch_share &share)
{
    // Emptied first, so that a repeated read does not append to the former list.
    share.listed.clear();
    if (share.listFile.empty())
        return "";
    std::string text;
    const T_file_text read = isFolder(share.listFile.c_str())
                                 ? T_file_text::unreadable
                                 : readFileText(share.listFile.c_str(), maxListBytes, text);
    if (read == T_file_text::unreadable)
        return "die Liste " + inQuotes(share.listFile) + " kann nicht gelesen werden";
    if (read == T_file_text::tooLarge)
        return "die Liste " + inQuotes(share.listFile) + " ist mehr als " +
               std::to_string(maxListBytes / (1024 * 1024)) + " MB lang";
    std::set<std::string> seen;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without a line feed ends at the end of the text; at then lies beyond it and
        // the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Empty lines count too, so the number in the message matches the one an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string file = insideFolder(folder, line);
        if (file.empty()) {
            // Drops the lines accepted so far, so a refused list leaves no partial selection
            // behind.
            share.listed.clear();
            return "Zeile " + std::to_string(number) + " der Liste " + inQuotes(share.listFile) +
                   " nennt " + inQuotes(line) + ", das nicht im Ordner " + inQuotes(folder) +
                   " liegt";
        }
        // Compares the spelling insideFolder gave, so "a.kvd" and "./a.kvd" count as one file.
        if (seen.insert(file).second)
            share.listed.emplace_back(file.c_str());
    }
    return "";
}

bool listShare(const C_batch_share &share, const C_string &folder, const char *extension,
               std::vector<C_string> &files)
{
    if (!extension)
        extension = "";
    bool listed = true;
    // Temporaries are dropped from the folder's listing only; a list's files are taken as named.
    if (share.listFile.empty()) {
        listed = filesBelow(folder, files);
        files = withoutTemporaries(files);
    } else {
        files = share.listed;
    }
    // An unsplit run skips shareOf, so outputs already in the folder stay among its files.
    if (share.count > 1)
        files = shareOf(share, folder, extension, files);
    return listed;
}
