#include "ui/cursors.h"

#include "devices/bitmap.h"
#include "settings/paths.h"
#include "ui/menu_entry.h"

#include <QBitmap>

#include <filesystem>
#include <system_error>

namespace {

constexpr int cursorSide = 16;

struct C_cursor_file
{
    const char *path;
    int xHot;
    int yHot;
};

// In the order of T_cursor.
constexpr C_cursor_file cursorFiles[cursorCount] = {
    {"$lib/cross.cmb", 7, 7},    {"$lib/cr_h.cmb", 7, 7},     {"$lib/savebusy.cmb", 7, 7},
    {"$lib/busy.cmb", 7, 7},     {"$lib/menu.cmb", 7, 7},     {"$lib/input.cmb", 3, 15},
    {"$lib/std.cmb", 7, 7},      {"$lib/null.cmb", 7, 7},     {"$lib/ul_angle.cmb", 7, 7},
    {"$lib/lr_angle.cmb", 7, 7},
};

// Read by the program's own XBM reader: Qt's image reader looks through every image format
// plugin installed before its first image, which held up the first window.
QBitmap loadBitmap(const char *path)
{
    const C_string file = expandPath(path);
    std::error_code error;
    C_bitmap bitmap;
    if (std::filesystem::is_regular_file(file.c_str(), error) && bitmap.read(file.c_str()) &&
        bitmap.hasRows())
        return iconBitmap(bitmap.rows(), bitmap.getWidth(), bitmap.getHeight());
    QBitmap blank(cursorSide, cursorSide);
    blank.clear();
    return blank;
}

} // namespace

void C_cursor_set::loadCursors()
{
    for (int i = 0; i < cursorCount; ++i) {
        const C_cursor_file &file = cursorFiles[i];
        const QBitmap bitmap = loadBitmap(file.path);
        cursors[i] = QCursor(bitmap, bitmap, file.xHot, file.yHot);
    }
}
