// Writes the title block of the installation, which choosing a sheet size puts into the lower-
// right corner of the sheet's frame: the cells of an ISO 7200 title block, 180 wide, its zero
// point at its lower-right corner, each cell a small caption and a text "F<number>" that becomes
// the field of that number of the title-block form.
//
//     make_title_block lib/schriftkopf/schriftkopf.kvd
//
// The settings and the user folder of the run are those of a fresh installation in a temporary
// folder; the save date in the drawing is the time of the run.

#include "annotation/annotation_classes.h"
#include "annotation/text.h"
#include "drawing_generator.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double width = 180.0;
constexpr double captionHeight = 1.8;
constexpr double fieldHeight = 3.5;
constexpr double titleHeight = 5.0;
// A date fills a narrow cell.
constexpr double dateHeight = 2.5;
constexpr double inset = 1.0;
// The cells' rules and texts are narrow lines (pen 1, 0.18 mm); a fresh installation gives new
// elements the wide outline pen.
constexpr uint8_t narrowPen = 1;

// One cell: its box, its caption (Windows-1252) and its field with the field's text height; a
// second field, when given, stands below the first.
struct C_cell
{
    double x0, y0, x1, y1;
    const char *caption;
    int field;
    double height = fieldHeight;
    int second = 0;
};

// Rows from the top; x from -180 at the left to 0 at the right. A text's box is about twice
// its height, which the rows leave room for.
constexpr C_cell cells[] = {
    {-180, 48, -120, 60, "Eigent\xFCmer", 54},
    {-120, 48, -85, 60, "Bearbeitet", 4},
    {-85, 48, -60, 60, "Datum", 3, dateHeight},
    {-60, 48, -25, 60, "Gepr\xFC" "ft", 8},
    {-25, 48, 0, 60, "Datum", 7, dateHeight},
    {-180, 26, -70, 48, "Benennung", 1, titleHeight, 47},
    {-70, 37, 0, 48, "Werkstoff", 9},
    {-70, 26, 0, 37, "Halbzeug", 10},
    {-180, 12, -110, 26, "Zeichnungsnummer", 2, titleHeight},
    {-110, 12, -55, 26, "Sachnummer", 53},
    {-55, 12, -30, 26, "Ma\xDFstab", 50},
    {-30, 12, 0, 26, "Format", 14},
    {-180, 0, -160, 12, "Zust.", 15},
    {-160, 0, -110, 12, "Oberfl\xE4" "che", 48},
    {-110, 0, -85, 12, "Norm", 6},
    {-85, 0, -55, 12, "Datum", 5, dateHeight},
    {-55, 0, -30, 12, "Blatt", 12},
    {-30, 0, 0, 12, "Blattanzahl", 13},
};

void addLine(C_database &drawing, C_point from, C_point to)
{
    drawing.add(new CLINE(from, to));
}

// A text whose box has its upper-left corner at the point.
void addText(C_database &drawing, const std::string &text, double height, C_point upperLeft)
{
    C_text_params params;
    params.height = static_cast<float>(height);
    params.text = text.c_str();
    params.countLines();
    auto *added = new C_text(params);
    added->keepUpperLeftCorner(upperLeft);
    drawing.add(added);
}

void addCell(C_database &drawing, const C_cell &cell)
{
    addLine(drawing, {cell.x0, cell.y0}, {cell.x1, cell.y0});
    addLine(drawing, {cell.x0, cell.y1}, {cell.x1, cell.y1});
    addLine(drawing, {cell.x0, cell.y0}, {cell.x0, cell.y1});
    addLine(drawing, {cell.x1, cell.y0}, {cell.x1, cell.y1});
    double top = cell.y1 - inset;
    if (cell.caption[0] != '\0') {
        addText(drawing, cell.caption, captionHeight, {cell.x0 + inset, top});
        top -= captionHeight + inset;
    }
    addText(drawing, "F" + std::to_string(cell.field), cell.height, {cell.x0 + inset, top});
    if (cell.second != 0)
        addText(drawing, "F" + std::to_string(cell.second), fieldHeight,
                {cell.x0 + inset, top - 2 * cell.height});
}

bool writeTitleBlock(const fs::path &path)
{
    return generator::writeDrawing(path, [](C_database &drawing) {
        settings().setCurrentPen(narrowPen);
        for (const C_cell &cell : cells)
            addCell(drawing, cell);
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <title-block drawing>\n", argv[0]);
        return 2;
    }
    const fs::path path = fs::absolute(argv[1]);
    if (!generator::useTemporaryFolders("tolvix-title-block-XXXXXX")) {
        std::perror("make_title_block: no temporary folder");
        return 1;
    }
    fs::create_directories(path.parent_path());
    registerGeometricElements();
    registerAnnotationElements();
    const bool ok = writeTitleBlock(path);
    resetSettings();
    if (!ok)
        std::fprintf(stderr, "%s: the title block could not be written\n", argv[0]);
    return ok ? 0 : 1;
}
