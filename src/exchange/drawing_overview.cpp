/*
 * Lists a folder as lines of text and prints them on a chosen printer. printOverview settles the
 * folder, overviewLines writes the heading and collects one line per entry from overviewLine, and
 * printLines spreads the result over pages. The folder is held in the static behind overviewFolder
 * in its short form, so it goes through expandPath before the file system sees it.
 */
#include "exchange/drawing_overview.h"

#include "database/drawing_header.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "surfaces/printer.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int messageCannotList = 156;
constexpr int messageFolderQuestion = 157;
constexpr int messageFolder = 254;
constexpr int messageNoHeader = 255;
constexpr int messageColumns = 498;
constexpr size_t lineWidth = 132;
constexpr size_t nameWidth = 30;
// As wide as the columns it replaces: 8 for the date, 6 for the sheet and 8 for the scale, with
// the same gaps, 26 characters in all.
constexpr const char *noDrawing = "-------- ------  -------- ";

std::string catalogueText(int message)
{
    return catalogueEntryText(message);
}

// The first count characters of the text, filled with blanks to count when fill is set.
std::string leading(const C_string &text, size_t count, bool fill)
{
    std::string part = std::string(text.c_str()).substr(0, count);
    if (fill)
        part.resize(count, ' ');
    return part;
}

std::string sheetColumn(const C_drawing_header &header)
{
    const int size = header.getSheetSize();
    // The blanks around the word make it six characters, as long as "DIN A4", so the scale column
    // stays in line.
    if (size < 0)
        return " Frei ";
    char sheet[16];
    std::snprintf(sheet, sizeof sheet, "DIN A%1d", size);
    return sheet;
}

// The columns of a drawing file; false when its header cannot be read.
bool drawingColumns(const std::string &path, bool &opened, std::string &columns)
{
    int status = 0;
    C_instream in(path.c_str(), status);
    // Tells the two failures apart for overviewLine: a file that does not open is left out, one
    // without a readable header is still listed.
    opened = status == 0;
    C_drawing_header header;
    if (!opened || header.retrieve(in, 0) == 0)
        return false;
    columns = leading(header.getDate(), 8, false) + " " + sheetColumn(header) + "  " +
              leading(header.getScaleText(), 8, true) + " " + header.getName().c_str();
    return true;
}

void printLines(const std::vector<std::string> &lines)
{
    C_print_chooser *chooser = printChooser();
    if (!chooser || !chooser->hasDefaultPrinter()) {
        C_message(messageNoPrinter).show();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!chooser->choose(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const int r = printer.resolution();
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(std::max(r / 6, 1));
    painter.setFont(font);
    const int step = std::max(r / 5, 1), margin = 2 * step;
    const int pageHeight = printer.pageLayout().paintRectPixels(r).height();
    int y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            y += step;
            // Breaks before a line that would reach the page end. With a height of 6600 and the
            // sizes for 600 dots per inch, the last line starts at 6480 and a page holds 55 lines.
            if (y + font.pixelSize() >= pageHeight) {
                printer.newPage();
                y = 0;
            }
        }
        // drawText takes the baseline, so the letter height is added to keep the first line below
        // the top edge.
        painter.drawText(margin, y + font.pixelSize(), QString::fromLatin1(lines[i].c_str()));
    }
    painter.end();
}

} // namespace

C_string &overviewFolder()
{
    static C_string folder(".");
    return folder;
}

C_string shortenPath(const char *path)
{
    if (!path)
        return C_string("");
    // The closing slash lets the folder itself match and keeps "/opt/cad2" from passing as part of
    // "/opt/cad".
    const std::string extended = std::string(path) + "/";
    for (const char *prefix : {"$", "!", "~"}) {
        std::string expansion = expandPath(prefix).c_str();
        if (expansion.empty())
            continue;
        if (expansion.back() != '/')
            expansion += "/";
        if (extended == expansion)
            return C_string(prefix);
        // The added slash is dropped again: if "$" stands for "/opt/cad", "/opt/cad/sym" leaves 13
        // - 9 - 1 = 3 characters and becomes "$sym".
        if (extended.starts_with(expansion))
            return C_string(
                (prefix + extended.substr(expansion.size(), extended.size() - expansion.size() - 1))
                    .c_str());
    }
    return C_string(path);
}

bool overviewLine(const std::string &name, const std::string &path, std::string &line)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return false;
    line = name;
    // A longer name is kept whole and pushes its columns to the right.
    if (line.size() < nameWidth)
        line.resize(nameWidth, '.');
    line += " ";
    std::string columns;
    if (fs::is_directory(status)) {
        line += noDrawing + catalogueText(messageFolder);
    } else {
        bool opened = false;
        const bool isDrawing = drawingColumns(path, opened, columns);
        if (!opened)
            return false;
        line += isDrawing ? columns : noDrawing + catalogueText(messageNoHeader);
    }
    if (line.size() > lineWidth)
        line.resize(lineWidth - 1);
    return true;
}

std::vector<std::string> overviewLines(const C_string &folder)
{
    const std::string stars(lineWidth, '*');
    std::vector<std::string> lines = {
        stars, catalogueText(messageFolder) + " : " + folder.c_str(), stars,
        catalogueText(messageColumns), stars};
    const std::string expanded = expandPath(folder.c_str()).c_str();
    std::vector<std::string> names;
    std::error_code error;
    // With the error code a folder that cannot be opened gives no entries, and only the heading
    // remains.
    for (const auto &entry : fs::directory_iterator(expanded.empty() ? "." : expanded, error))
        names.push_back(entry.path().filename().string());
    // The iterator promises no order. The comparison goes by bytes, so capitals come before small
    // letters.
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::string line;
        if (overviewLine(name, expanded.empty() ? name : expanded + "/" + name, line))
            lines.push_back(line);
    }
    return lines;
}

int C_drawing_overview::printOverview()
{
    const C_string &base = fileFolders().baseFolder;
    overviewFolder() = base.length() > 0 ? base : shortenPath(currentFolder().c_str());
    std::error_code error;
    const C_string expanded = expandPath(overviewFolder().c_str());
    // An empty path means the working folder, which has to be named "." because is_directory
    // refuses an empty one.
    if (!fs::is_directory(expanded.length() > 0 ? expanded.c_str() : ".", error)) {
        C_message(messageCannotList).show();
        return 0;
    }
    printLines(overviewLines(overviewFolder()));
    return 0;
}

int C_drawing_overview::chooseOverviewFolder()
{
    C_string answer = shortenPath(currentFolder().c_str());
    // A non-zero result leaves the overview folder as it was.
    if (C_message(messageFolderQuestion).inputText(answer) != 0)
        return 0;
    if (isFolder(expandPath(answer.c_str())))
        overviewFolder() = answer;
    else if (answer.c_str()[0] == '/')
        overviewFolder() = C_string("");
    else
        overviewFolder() = shortenPath(currentFolder().c_str());
    return 0;
}
