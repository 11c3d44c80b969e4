/*
 * Fills a drawing's title block from the information file that belongs to it. The file is read
 * into one text, its last data line is cut into entries, and a usable entry yields a field number
 * and an unescaped text, which is then set on the drawing's field text of that number. The cutting
 * steps pass views, so the text they point into must outlive them; the finished fields own their
 * strings.
 */
#include "modules/pdm/pdm_info.h"

#include "drafting/title_block/title_block_fields.h"
#include "annotation/field_text.h"
#include "controller/system_function_registry.h"
#include "controller/window_functions.h"
#include "exchange/app_info.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/messages.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>

namespace {

constexpr int messageNoInfoFile = 1279;
constexpr size_t maxEntries = 70;
constexpr int lastField = 69;
// An information file holds a line of a few kilobytes; more than this is not one.
constexpr std::streamsize maxFileBytes = 4 << 20;
constexpr std::string_view dataLineStart = "formatdata=3";

constexpr std::array<std::pair<std::string_view, char>, 4> escapes = {{
    {"\\\\", '\\'}, {"\\{at}", '@'}, {"\\{colon}", ':'}, {"\\{newline}", '\n'}}};

// The pieces between the separators, empty ones left out.
std::vector<std::string_view> piecesOf(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min turns into the text's end; start
        // then passes the size and the loop ends.
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The last line that begins with "formatdata=3"; empty when there is none.
std::string_view lastDataLine(std::string_view text)
{
    std::string_view found;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.starts_with(dataLineStart))
            found = line;
        start = end + 1;
    }
    return found;
}

// The entry's field, when its key names one. The first "::" stands for an empty value, which
// becomes a blank.
bool fieldOfEntry(std::string_view entry, C_pdm_field &field)
{
    std::string text(entry);
    // piecesOf drops empty pieces, so without the blank the key would move into the value's place:
    // "a:b::k" becomes "a:b: :k", whose parts 2 and 3 are the blank and "k".
    if (const size_t empty = text.find("::"); empty != std::string::npos)
        text.insert(empty + 1, " ");
    const std::vector<std::string_view> parts = piecesOf(text, ':');
    if (parts.size() < 4)
        return false;
    field.number = fieldNumberOf(C_string(std::string(parts[3]).c_str()));
    // The value is unescaped only after the cutting, since an escaped '@' or ':' turned back
    // earlier would split it.
    field.text = unescapedPdmValue(parts[2]);
    return field.number >= 1 && field.number <= lastField;
}

// The whole file, up to the most a real one holds; false when it cannot be read.
bool readInfoFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.resize(size_t(maxFileBytes));
    in.read(text.data(), maxFileBytes);
    text.resize(size_t(in.gcount()));
    // A file shorter than the limit sets the eof and fail bits as well, so only bad() tells a real
    // read error.
    return !in.bad();
}

} // namespace

std::string pdmInfoPath(const std::string &drawingPath, bool beside)
{
    return pdmSideFilePath(drawingPath, "pdminfo", beside);
}

std::string unescapedPdmValue(std::string_view value)
{
    std::string text;
    size_t at = 0;
    while (at < value.size()) {
        const auto escape = std::find_if(escapes.begin(), escapes.end(), [&](const auto &e) {
            return value.substr(at).starts_with(e.first);
        });
        if (escape == escapes.end()) {
            text += value[at++];
            continue;
        }
        // The scan goes on behind the whole escape: of \\{at} the first two characters give one
        // backslash, and {at} is then copied as it stands.
        text += escape->second;
        at += escape->first.size();
    }
    return text;
}

std::vector<C_pdm_field> pdmFields(std::string_view fileText)
{
    std::vector<std::string_view> entries = piecesOf(lastDataLine(fileText), '@');
    if (entries.size() > maxEntries)
        entries.resize(maxEntries);
    std::vector<C_pdm_field> fields;
    // One field is reused for all entries: fieldOfEntry sets both members before it answers true,
    // so nothing of a former entry is carried on.
    C_pdm_field field;
    for (std::string_view entry : entries)
        if (fieldOfEntry(entry, field))
            fields.push_back(field);
    return fields;
}

int D_pdm_info::execute(int, const char *)
{
    // Asks for 70 entries, so that a field number up to 69 serves directly as the index.
    const std::vector<C_field_text *> table = titleBlockFields(lastField + 1);
    const bool beside =
        fileCommands() && fileCommands()->batchConversion().isCommandLineConversion();
    const std::string path = pdmInfoPath(fileFolders().drawingPath.c_str(), beside);
    std::string text;
    if (!readInfoFile(path, text)) {
        C_message(2, path.c_str(), 2, ":\n", 1, messageNoInfoFile, 0).show();
        return 0;
    }
    for (const C_pdm_field &field : pdmFields(text)) {
        C_field_text *target = table[size_t(field.number)];
        if (!target)
            continue;
        if (field.text.find('\n') != std::string::npos)
            replaceFieldText(*target, field.text.c_str());
        else
            target->setText(field.text.c_str());
    }
    if (!beside)
        D_redraw::redrawAllViews();
    return 0;
}

void registerPdmInfo(C_system_function_registry &registry)
{
    registry.registerFunction(135, makeSystemFunction<D_pdm_info>);
}
