/*
 * Resolves file names written with a one-character folder prefix, and searches, lists and copies
 * files in the folders meant. The other lookups build on expandPath: its first call fixes the
 * installation and administrator folders, and a '~' path finds and creates the user folder if that
 * has not happened yet. The folders are then kept in module variables until resetFolders clears
 * them.
 */
#include "settings/paths.h"

#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "platform/folders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

C_string userFolderPath;
bool userFolderSet = false;

// Fixed by the first expansion.
C_string installationFolder;
C_string administratorFolder;
bool installationKnown = false;

// TOLVIX names the installation; when it is unset, the folder found is put there so that the
// programs started later see the same installation.
void findInstallationFolders()
{
    if (const char *installation = environmentValue("TOLVIX")) {
        installationFolder = installation;
    } else {
        installationFolder = installationFolderLocation();
        setenv("TOLVIX", installationFolder.c_str(), 1);
    }
    const char *site = environmentValue("ZIDUVI_HOME");
    // Without a site folder '!' and '$' name the same folder; otherwise "/srv" and "/srv/" both
    // give "/srv/Tolvix".
    if (!site)
        administratorFolder = installationFolder;
    else if (site[std::strlen(site) - 1] == '/')
        administratorFolder = C_string(site) + "Tolvix";
    else
        administratorFolder = C_string(site) + "/Tolvix";
    installationKnown = true;
}

// Answers null for a path without a prefix. '$' and '!' hand out what findInstallationFolders
// stored, so expandPath runs that first.
const C_string *prefixFolder(char prefix)
{
    switch (prefix) {
    case '~':
        // Before the user folder is known a '~' path would point into the root folder.
        if (!userFolderSet)
            initUserFolder();
        return &userFolderPath;
    case '$':
        return &installationFolder;
    case '!':
        return &administratorFolder;
    default:
        return nullptr;
    }
}

bool exists(const char *path)
{
    return access(path, F_OK) == 0;
}

} // namespace

// A failure to create the folder is not reported: the path is stored and the flag set all the
// same.
void initUserFolder()
{
    C_string folder = userFolderLocation();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.c_str()) / "defaults", error);
    userFolderPath = folder;
    // Programs started later find the user folder here; HOME stays the user's own.
    setenv("TOLVIX_HOME", folder.c_str(), 1);
    userFolderSet = true;
}

bool isUserFolderSet()
{
    return userFolderSet;
}

const C_string &userFolder()
{
    return userFolderPath;
}

// With "/opt/t" as the installation folder, "$" gives "/opt/t", while "$/lib" and "$lib" both give
// "/opt/t/lib". An empty path has no prefix and comes back empty.
C_string expandPath(const char *path)
{
    if (!installationKnown)
        findInstallationFolders();
    const C_string *folder = prefixFolder(path[0]);
    if (!folder)
        return C_string(path);
    const char *rest = path + 1;
    if (*rest == '\0')
        return *folder;
    if (*rest == '/')
        return *folder + rest;
    return *folder + "/" + rest;
}

int searchPath(const char *name, const char *list, C_string &found)
{
    found = expandPath(name);
    // A name that expands to an absolute path counts as found without a look at the disk.
    if (found.startsWith("/"))
        return 1;
    for (const char *element = list; element && *element;) {
        const char *comma = std::strchr(element, ',');
        C_string folder;
        folder.assignPart(comma ? int(comma - element) : int(std::strlen(element)), element);
        found = expandPath(folder.c_str()) + "/" + name;
        if (exists(found.c_str()))
            return 1;
        element = comma ? comma + 1 : "";
    }
    return 0;
}

int findInFolders(const char *folder, const char *name, C_string &found)
{
    // An empty folder has no placeholder to skip; the pointer then stays on the terminator and the
    // three folders themselves are searched.
    const char *rest = *folder ? folder + 1 : folder;
    for (char prefix : {'~', '$', '!'}) {
        C_string placed = C_string(prefix, 1) + rest;
        if (searchPath(name, expandPath(placed.c_str()).c_str(), found))
            return 1;
    }
    return 0;
}

namespace {

std::string lowerCase(std::string text)
{
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 in a signed
    // char must be cast first.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Names that differ only in case keep the order of their bytes.
bool beforeWithoutCase(const std::string &a, const std::string &b)
{
    const std::string lowerA = lowerCase(a);
    const std::string lowerB = lowerCase(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

std::vector<std::string> fileNamesIn(const C_string &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets error and gives an empty range, so it adds no names.
    for (const auto &entry : std::filesystem::directory_iterator(folder.c_str(), error))
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), beforeWithoutCase);
    return names;
}

} // namespace

void listFilesInFolders(const char *folder, const char *listPath)
{
    std::vector<C_string> prefixes = {C_string("~") + folder, C_string("$") + folder};
    // Without the variable '!' is the installation folder, whose files would then be listed twice.
    if (environmentValue("ZIDUVI_HOME"))
        prefixes.insert(prefixes.begin() + 1, C_string("!") + folder);
    saveReplacing(listPath, [&prefixes](C_outstream &out) {
        for (const C_string &prefix : prefixes)
            for (const std::string &name : fileNamesIn(expandPath(prefix.c_str())))
                out.writeLine((prefix + "/" + name.c_str()).c_str(), 0);
        return true;
    });
}

C_string userDefaultsFile(const char *name, const char *installed)
{
    C_string path = expandPath((C_string("~/defaults/") + name).c_str());
    std::error_code error;
    if (!std::filesystem::exists(path.c_str(), error)) {
        const C_string source =
            expandPath(installed ? installed : (C_string("$lib/") + name).c_str());
        // The copy takes the file's name once it is whole: the workers of a folder's conversion
        // look for the file at the same time, and none may read a copy still being written.
        const std::string copy = std::string(path.c_str()) + "." + std::to_string(getpid());
        if (std::filesystem::copy_file(source.c_str(), copy,
                                       std::filesystem::copy_options::overwrite_existing, error))
            std::filesystem::rename(copy, path.c_str(), error);
        // After the rename nothing is left under this name; after a failure this clears away a
        // partial copy.
        std::filesystem::remove(copy, error);
    }
    return path;
}

// TOLVIX and TOLVIX_HOME stay in the environment, so the next search for the installation takes
// the TOLVIX set before.
void resetFolders()
{
    userFolderPath = C_string();
    userFolderSet = false;
    installationFolder = C_string();
    administratorFolder = C_string();
    installationKnown = false;
    resetFormatRing();
}
