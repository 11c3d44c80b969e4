// The title-block import (C_filecommands::importTitleBlock): a DXF title block, its texts
// replaced by the lines of a substitution file, converted by "dxfin" and inserted as the group
// "XX_HEAD".

#include "exchange/file_commands.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "devices/display.h"
#include "exchange/converters.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int messageTitleBlockNotFilled = 1090;
constexpr int firstVersionOfTitleHeader = 400;
constexpr std::size_t maxSubstitutions = 100;

using T_substitutions = std::vector<std::pair<std::string, std::string>>;

// A line as read, without the carriage return of a file written on another system.
bool readLine(std::istream &in, std::string &line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// The pairs of text to find and replacement line, tab-separated, at most a hundred. A line with
// a '#' anywhere is a comment; a line without a text to find is no pair (it would match every
// line).
T_substitutions readSubstitutions(std::istream &in)
{
    T_substitutions pairs;
    std::string line;
    while (pairs.size() < maxSubstitutions && readLine(in, line)) {
        if (line.find('#') != std::string::npos)
            continue;
        const C_string text(line.c_str());
        C_tab_token fields(text);
        C_string key, value;
        if (fields.getField(key) == 0)
            continue;
        fields.getField(value);
        pairs.emplace_back(key.c_str(), value.c_str());
    }
    return pairs;
}

// The line, or the replacement of the first text to find that it holds.
const std::string &substituted(const std::string &line, const T_substitutions &pairs)
{
    for (const auto &[key, value] : pairs)
        if (line.find(key) != std::string::npos)
            return value;
    return line;
}

// Copies the DXF file line by line into the file, each line ended by LF, with the lines that
// hold a text to find replaced: false when a write failed.
bool fill(const C_string &path, std::istream &dxf, const T_substitutions &pairs)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    std::string line;
    while (out && readLine(dxf, line))
        out << substituted(line, pairs) << '\n';
    return static_cast<bool>(out.flush());
}

int showNotFilled()
{
    C_message(messageTitleBlockNotFilled).show();
    return 0;
}

// Reads the drawing file that the converter made into a new group named "XX_HEAD" and inserts
// it. The file's header only tells its version: the drawing keeps its own. Answers 0, or 93
// when the layer or element records cannot be read.
int insertTitleBlock(C_database &database, const C_string &converted)
{
    int status = 0;
    C_instream in(converted.c_str(), status);
    if (status != 0)
        return 0;
    C_drawing_header header;
    const int version = header.retrieve(in, 0);
    if (version < firstVersionOfTitleHeader)
        return 0;
    if (!retrieveLayers(settings().getLayerTable(), in))
        return messageLayersDamaged;
    auto group = std::make_unique<C_group>();
    if (!group->readDrawingStream(in, version, C_point(0, 0)))
        return messageLayersDamaged;
    group->setName(C_string("XX_HEAD"));
    C_group *inserted = group.release();
    database.add(inserted);
    if (C_display *display = mainDisplay()) {
        inserted->draw(display, 0);
        display->repaint();
    }
    return 0;
}

} // namespace

int C_filecommands::importTitleBlock(const C_string &dxfPath, const C_string &substitutionPath)
{
    std::ifstream substitutionFile(substitutionPath.c_str(), std::ios::binary);
    if (!substitutionFile)
        return showNotFilled();
    const T_substitutions pairs = readSubstitutions(substitutionFile);
    std::ifstream dxf(dxfPath.c_str(), std::ios::binary);
    if (!dxf)
        return showNotFilled();
    const C_temporary_file filled("~kopf-XXXXXX");
    if (filled.path.empty() || !fill(filled.path.c_str(), dxf, pairs))
        return showNotFilled();
    const C_temporary_file converted("~conv-XXXXXX");
    C_database *database = currentDatabase();
    if (!database || !convertToDrawingFile("dxfin", filled.path.c_str(), converted))
        return 0;
    return insertTitleBlock(*database, converted.path.c_str());
}
