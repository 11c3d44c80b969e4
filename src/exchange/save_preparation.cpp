/*
 * Prepares the open drawing for a write and reports afterwards what the write left out. The
 * path-name text is placed in steps: a marker already in the drawing gives the position, else a
 * line of the position file does, and the text found there is replaced or a new one added. The
 * position file is read whole into memory and parsed as views into that text, so the text must
 * outlive the parsing. The changes go straight into the database and onto the canvas, so they have
 * to be made before the file is written.
 */
#include "exchange/save_preparation.h"

#include "annotation/text.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "devices/display.h"
#include "elements/point_marker.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace {

constexpr int messageNoPathNamePlace = 1205;
constexpr int messageMembersNotSaved = 828;
constexpr char filenamePositionFile[] = "filename_pos.cfg";
constexpr char filenameMarkerName[] = "pos_filename";
// The file is a handful of lines; more than this is not read.
constexpr std::streamsize filenamePositionFileLimit = 1 << 16;
constexpr double markerAngle = 90.0;
constexpr float pathNameHeight = 2.0f;
constexpr int pathNamePen = 1;

// The next blank-separated word of the line, which it leaves behind the word.
std::string_view nextWord(std::string_view &line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // Without a further blank find_first_of gives npos, which the minimum turns into the rest of
    // the line.
    const size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(end);
    return word;
}

bool readNumber(std::string_view &line, double &value)
{
    const std::string_view word = nextWord(line);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number: "12mm" stops before its end and fails, as does a missing
    // word. from_chars accepts "inf" and "nan", so the finite test is needed as well.
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

// "DINA<digit> x y value" for the sheet format.
bool readPositionLine(std::string_view line, int sheetFormat, C_point &position, double &value)
{
    // For sheet format 3 the fifth character must be '3'. The comparison works only for one-digit
    // formats, which readFilenamePosition ensures. A line with leading blanks does not match.
    if (!line.starts_with("DINA") || line.size() < 5 || line[4] != char('0' + sheetFormat))
        return false;
    nextWord(line);
    // The numbers go into locals first, so a line that breaks off after x leaves the caller's
    // values untouched.
    double x = 0.0, y = 0.0, third = 0.0;
    if (!readNumber(line, x) || !readNumber(line, y) || !readNumber(line, third))
        return false;
    position = C_point(x, y);
    value = third;
    return true;
}

std::string fileText(const C_string &path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::string text(size_t(filenamePositionFileLimit), '\0');
    in.read(text.data(), filenamePositionFileLimit);
    // Cuts the buffer to the bytes really read; a file that cannot be opened gives 0 and thus an
    // empty text, in which no line fits.
    text.resize(size_t(in.gcount()));
    return text;
}

// The place from the file-name position file, marked in the drawing so that the next save finds
// the marker.
bool placeFromFile(C_database &database, C_point &position, double &angle)
{
    const std::string text = fileText(userDefaultsFile(filenamePositionFile));
    if (!readFilenamePosition(text, settings().getSheetFormat(), position, angle))
        return false;
    auto *marker = new C_point_marker(position, 0, 0.0, C_string(filenameMarkerName), 0);
    // Layer 0 in the settings leaves the marker on the layer it was made with.
    if (const int layer = settings().getTextLayer())
        marker->setLayer(layer);
    database.add(marker);
    drawOnCanvas(marker);
    return true;
}

void replaceText(C_text *text, const C_string &path)
{
    // This draw needs the old content, so it comes before setText; without a display the content
    // is still replaced.
    if (C_display *display = mainDisplay())
        text->draw(display, 1);
    text->setText(path);
    text->growGroupBox();
    drawOnCanvas(text);
}

void addPathNameText(C_database &database, const C_point &position, double angle,
                     const C_string &path)
{
    // Works on a copy, so the fixed height and the path do not change the user's current text
    // style.
    C_text_params params = *settings().getTextParams();
    params.position = position;
    // The place's angle is in degrees, the text's in radians: 90 becomes about 1.571.
    params.angle = angle * std::numbers::pi / 180.0;
    params.height = pathNameHeight;
    params.text = path;
    // Counts the lines of the text just assigned, so it must follow that assignment.
    params.countLines();
    auto *text = new C_text(params);
    text->setPen(pathNamePen);
    database.add(text);
    drawOnCanvas(text);
}

} // namespace

void eraseExportGroups(C_database &database)
{
    if (settings().getPdmFrameMode() != 0)
        database.getRootGroup()->eraseTitleBlock(database);
    if (settings().getPdmPartsListMode() != 0)
        database.getRootGroup()->eraseProfiles(database);
}

bool readFilenamePosition(std::string_view text, int sheetFormat, C_point &position,
                          double &value)
{
    if (sheetFormat < 0 || sheetFormat > 6)
        return false;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        if (readPositionLine(text.substr(0, end), sheetFormat, position, value))
            return true;
        // Skips the line end too, but never past the text, which remove_prefix does not allow. A
        // CR LF pair yields an empty line in between, which simply does not fit.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return false;
}

void enterPathNameText(C_database &database, const C_string &path)
{
    C_group *root = database.getRootGroup();
    C_point position;
    double angle = markerAngle;
    const bool switchOn = settings().getFilenamePosSwitch() != 0;
    // The order matters: placeFromFile adds a marker to the drawing, so it runs only when none was
    // found and the switch is on.
    if (!root->getPosFilenamePoint(position, angle) &&
        !(switchOn && placeFromFile(database, position, angle))) {
        if (switchOn)
            C_message(messageNoPathNamePlace).show();
        return;
    }
    C_geometric *found = root->findAtPoint(position);
    // The type test makes the cast valid; another kind of element at the place stays and a new
    // text is added.
    if (found && found->type() == C_text::typeCode)
        replaceText(static_cast<C_text *>(found), path);
    else
        addPathNameText(database, position, angle, path);
}

void reportSkippedMembers()
{
    showInvalidMembersLeftOut();
    // The note is read before it is cleared, and cleared even when nothing was skipped, so that it
    // cannot carry over into the next save.
    const bool skipped = skippedMembersOnWrite();
    clearSkippedMembers();
    if (skipped)
        C_message(messageMembersNotSaved).show();
}
