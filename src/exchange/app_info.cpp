/*
 * Writes a small text file about a drawing by copying a template line by line through a rule that
 * may change or drop each line. writePdmAppInfo supplies the drawing's name and a rule bound to
 * its sheet size; writeAppInfoFile finds the target with pdmSideFilePath and does the copying.
 * pdmDocumentOf and appInfoDocumentLine form another such rule, which fills in the document's
 * number and index.
 */
#include "exchange/app_info.h"

#include "database/database.h"
#include "database/drawing_header.h"
#include "foundation/streams.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr int messageTemplateMissing = 1286;
constexpr int messageInfoNotCreated = 1281;
constexpr int messageNoDrawingName = 1289;
constexpr int messageInfoWritten = 1290;
constexpr const char *ownerTemplate = "$lib/cdb_or.appinfo";

bool endsWith(std::string_view text, std::string_view end)
{
    // The length is tested first because the unsigned subtraction would wrap for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string pdmSideFilePath(const std::string &drawingPath, std::string_view kind, bool beside)
{
    // The folder keeps its slash, so "/d/a.kvd" with the kind "appinfo" gives
    // "/d/.wsm/.info/a.kvd.appinfo", and "/d/a" gives "/d/.wsm/.info/a.kvd.appinfo" too.
    const size_t slash = drawingPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : drawingPath.substr(0, slash + 1);
    const std::string name = drawingPath.substr(folder.size());
    const bool drawingName = endsWith(name, ".kvd") || endsWith(name, ".KVD");
    return folder + (beside ? "" : ".wsm/.info/") + name + (drawingName ? "." : ".kvd.") +
           std::string(kind);
}

bool appInfoSheetLine(std::string &line, int sheetSize)
{
    const size_t at = line.find("A3");
    if (at == std::string::npos)
        return true;
    if (sheetSize < 0 || sheetSize > 6)
        return false;
    line.replace(at, 2, "A" + std::to_string(sheetSize));
    return true;
}

C_pdm_document pdmDocumentOf(const std::string &drawingPath)
{
    const size_t slash = drawingPath.rfind('/');
    std::string name = slash == std::string::npos ? drawingPath : drawingPath.substr(slash + 1);
    // The extension goes before the split, or it would end up in the index. Only the first "_"
    // splits: "4711_B_2.kvd" gives 4711 and "B_2".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    const size_t join = name.find('_');
    if (join == std::string::npos)
        return {name, ""};
    return {name.substr(0, join), name.substr(join + 1)};
}

void appInfoDocumentLine(std::string &line, const C_pdm_document &document)
{
    const std::string_view contact = pdmContactWord;
    // The contact word itself contains "A3", so it has to be looked for first. For 4711 and B it
    // becomes "4711@B", without an index "4711@".
    if (const size_t at = line.find(contact); at != std::string::npos) {
        line.replace(at, contact.size(), document.number + "@" + document.index);
        return;
    }
    if (const size_t at = line.find("A3"); at != std::string::npos)
        line.replace(at, 2, document.number.substr(0, 2));
}

std::string writeAppInfoFile(const std::string &drawingPath, const char *templatePath,
                             int templateMissing,
                             const std::function<bool(std::string &)> &lineRule)
{
    const std::string target = pdmSideFilePath(drawingPath, "appinfo", false);
    std::error_code ignored;
    // A failure here is not reported on its own; it shows when the target cannot be opened below.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
    int status = 0;
    // The template is opened before the target, so a missing template does not empty a file
    // written earlier.
    C_instream in(expandPath(templatePath).c_str(), status);
    if (status != 0) {
        C_message(templateMissing).show();
        return "";
    }
    std::ofstream out(target, std::ios::binary);
    if (!out) {
        C_message(messageInfoNotCreated).show();
        return "";
    }
    C_string line;
    while (in.readTextLine(line, 1)) {
        std::string text = line.c_str() ? line.c_str() : "";
        if (lineRule(text))
            out << text << '\n';
    }
    // Closing flushes the last buffered lines, so the test after it also catches a write that
    // fails only then.
    out.close();
    if (!out) {
        C_message(messageInfoNotCreated).show();
        return "";
    }
    return target;
}

int writePdmAppInfo()
{
    const std::string drawing = fileFolders().quickSaveName.c_str();
    if (drawing.empty()) {
        C_message(messageNoDrawingName).show();
        return 0;
    }
    // Without a database the size is -1, as for a free format, and lines with "A3" are dropped.
    const int sheetSize = currentDatabase() ? currentDatabase()->getHeader().getSheetSize() : -1;
    const std::string written =
        writeAppInfoFile(drawing, ownerTemplate, messageTemplateMissing,
                         [sheetSize](std::string &line) { return appInfoSheetLine(line, sheetSize); });
    if (!written.empty())
        C_message(1, messageInfoWritten, 2, "\n", 2, written.c_str(), 0).showLong();
    return 0;
}
