/*
 * Reads the colours file into memory and works out the colours of the window, its drawing surfaces
 * and its menus, with defaults for what the file lacks. loadWindowColours reads the file once into
 * a C_colours_file and passes it to the four loaders, which search its lines by key and turn names
 * into colours through parseColourName. The roles come first, because the background becomes fill
 * colour 0. loadScreenColors has an effect beyond its result: it tells the palette where the list
 * colours stand.
 */
#include "ui/colours_file.h"

#include "foundation/streams.h"
#include "settings/palette.h"
#include "settings/paths.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Stands in front of each role name in a key. With its dot, "brevane.Border:" does not match a
// line for "brevane.InpBorder:".
constexpr const char *keyPrefix = "brevane.";
constexpr const char *screenCountKey = "brevane.ScreenNcolors";
constexpr const char *fillCountKey = "brevane.FillNcolors";
constexpr const char *menuColourKey = "brevane.Menucolor";
// The separators of the count and menu-colour lines.
constexpr std::string_view countSeparators = ": ,\t";

constexpr int defaultFillColourCount = 15;
constexpr int layerColourCount = 16;

// X11 colour names without an SVG keyword of the same name, written as Qt compares keywords:
// lower case without blanks.
struct C_x11_colour
{
    const char *name;
    QRgb rgb;
};

constexpr C_x11_colour x11Colours[] = {
    {"lightgoldenrod", qRgb(238, 221, 130)},
    {"lightslateblue", qRgb(132, 112, 255)},
    {"navyblue", qRgb(0, 0, 128)},
    {"violetred", qRgb(208, 32, 144)},
};

// The fields of text split at any of the separators; empty fields do not count.
std::vector<std::string_view> splitFields(std::string_view text, std::string_view separators,
                                          size_t wanted)
{
    // The fields are views into text, so they hold only as long as the text does. The search stops
    // once the wanted number is found; ": 12, 5" split at the count separators gives "12" and "5".
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (fields.size() < wanted) {
        at = text.find_first_not_of(separators, at);
        if (at == std::string_view::npos)
            break;
        const size_t end = std::min(text.find_first_of(separators, at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end;
    }
    return fields;
}

// The field's leading decimal number ("12abc" is 12, "abc" 0), cut to the range of int.
int leadingNumber(std::string_view field)
{
    return strtolInt(std::string(field).c_str(), 10);
}

// The count given by the first line that holds the key: the first field after the key read as a
// number, withoutField when the line has none there, withoutLine when no line holds the key. A
// negative count counts as none given; a count above most is cut to most.
int countAfterKey(const C_colours_file &file, const char *key, int withoutLine, int withoutField,
                  int most)
{
    const C_string *line = file.findLine(key);
    if (!line)
        return withoutLine;
    std::string_view text = line->c_str();
    // The key is certain to be found, as findLine chose the line by it. "brevane.FillNcolors: 20"
    // leaves ": 20", whose first field is 20.
    text.remove_prefix(text.find(key) + std::strlen(key));
    const std::vector<std::string_view> fields = splitFields(text, countSeparators, 1);
    if (fields.empty())
        return withoutField;
    const int count = leadingNumber(fields[0]);
    // A field that is no number counts as 0, not as missing: "abc" gives a count of 0, "-3" gives
    // withoutLine.
    return count < 0 ? withoutLine : std::min(count, most);
}

// grayN and greyN: N percent of white, N from 0 to 100.
bool parseX11Gray(const std::string &name, QColor &colour)
{
    // At least one character must follow, so plain "gray" is left to Qt's keywords.
    if (name.size() < 5 || (name.compare(0, 4, "gray") != 0 && name.compare(0, 4, "grey") != 0))
        return false;
    const std::string_view digits = std::string_view(name).substr(4);
    int percent = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    // The number must reach the end of the name, which refuses "gray50x"; from_chars accepts a
    // minus sign, hence the test for negative values.
    if (error != std::errc() || end != digits.data() + digits.size() || percent < 0 ||
        percent > 100)
        return false;
    // Rounded to the nearest level: gray38 gives (9690 + 50) / 100 = 97.
    const int level = (percent * 255 + 50) / 100;
    colour = QColor(level, level, level);
    return true;
}

std::string keywordForm(const char *name)
{
    // "Medium Turquoise" becomes "mediumturquoise". The cast is needed because tolower is
    // undefined for negative char values.
    std::string keyword;
    for (const char *c = name; *c; ++c)
        if (*c != ' ')
            keyword += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return keyword;
}

std::string numberedRole(const char *role, int n)
{
    return role + std::to_string(n);
}

} // namespace

QColor parseColourName(const char *name)
{
    // No name, like an unknown one, gives an invalid colour; callers that need a fallback test
    // isValid.
    if (!name)
        return QColor();
    const std::string keyword = keywordForm(name);
    QColor colour;
    if (parseX11Gray(keyword, colour))
        return colour;
    for (const C_x11_colour &x11 : x11Colours)
        if (keyword == x11.name)
            return QColor(x11.rgb);
    return QColor::fromString(QLatin1StringView(keyword.c_str()));
}

C_colours_file::C_colours_file(const char *path)
{
    int status = 0;
    C_instream in(path, status);
    // A file that cannot be opened leaves no lines, so every lookup falls back to its default.
    if (status == -1)
        return;
    C_string line;
    while (static_cast<int>(lines.size()) < maxLines && in.readTextLine(line, 0))
        lines.push_back(line);
}

const C_string *C_colours_file::findLine(const char *key) const
{
    // The key may stand anywhere in the line, and the first line that holds it wins. The pointer
    // refers into lines and lasts no longer than this object.
    for (const C_string &line : lines)
        if (std::strstr(line.c_str(), key))
            return &line;
    return nullptr;
}

std::vector<const C_string *> C_colours_file::findLines(const char *key) const
{
    std::vector<const C_string *> found;
    for (const C_string &line : lines)
        if (std::strstr(line.c_str(), key))
            found.push_back(&line);
    return found;
}

QColor C_colours_file::lookupColor(const char *name, const char *defaultName) const
{
    // The colon ends the key, so that "ScreenColor1:" does not match the line of "ScreenColor10:".
    const std::string key = std::string(keyPrefix) + name + ":";
    if (const C_string *line = findLine(key.c_str())) {
        // Split at tabs alone, because a colour name may hold blanks, as "slate blue" does. A line
        // with no tab between key and name has one field and gives the default.
        const std::vector<std::string_view> fields = splitFields(line->c_str(), "\t", 2);
        if (fields.size() == 2) {
            const QColor colour = parseColourName(std::string(fields[1]).c_str());
            if (colour.isValid())
                return colour;
        }
    }
    // Also reached when the first matching line holds no valid colour; later lines with the same
    // key are not tried.
    return parseColourName(defaultName);
}

C_colour_roles loadColourRoles(const C_colours_file &file)
{
    C_colour_roles roles;
    roles.foreground = file.lookupColor("Foreground", "medium turquoise");
    roles.background = file.lookupColor("Background", "gray38");
    roles.subBackground = file.lookupColor("SubBackground", "black");
    roles.inpBorder = file.lookupColor("InpBorder", "green");
    roles.border = file.lookupColor("Border", "wheat");
    roles.cursor = file.lookupColor("Cursor", "red");
    roles.screenEcho = file.lookupColor("ScreenEcho", "white");
    return roles;
}

std::vector<QColor> loadFillColors(const C_colours_file &file, const QColor &background)
{
    // No count line gives 15 colours besides the background; a count line without a number gives
    // the background alone.
    const int fillCount =
        countAfterKey(file, fillCountKey, defaultFillColourCount, 0, maxFillColours);
    std::vector<QColor> fill{background};
    // Numbered from 1, since entry 0 is the background; the screen and layer colours are numbered
    // from 0.
    for (int k = 1; k <= fillCount; ++k)
        fill.push_back(file.lookupColor(numberedRole("FillColor", k).c_str(), "yellow"));
    return fill;
}

std::vector<QColor> loadScreenColors(const C_colours_file &file, int &fileScreenColourCount)
{
    const int n = countAfterKey(file, screenCountKey, defaultScreenColourCount,
                                defaultScreenColourCount, maxScreenColours);
    fileScreenColourCount = n;
    std::vector<QColor> screen;
    for (int i = 0; i < n; ++i)
        screen.push_back(file.lookupColor(numberedRole("ScreenColor", i).c_str(),
                                          defaultScreenColourName(i)));
    // The three list colours follow the n screen colours at n, n + 1 and n + 2, and the 16 layer
    // colours start at n + 3. Pen records hold these positions, so the order must stay.
    screen.push_back(file.lookupColor("Alist1", "pink"));
    screen.push_back(file.lookupColor("Alist2", "IndianRed"));
    screen.push_back(file.lookupColor("Passiv", "slate blue"));
    // The positions move with the count in the file, so the palette is told anew at each load; the
    // order is that of the three lines above.
    setNamedColours({static_cast<uint8_t>(n), static_cast<uint8_t>(n + 1),
                     static_cast<uint8_t>(n + 2)});
    for (int j = 0; j < layerColourCount; ++j)
        screen.push_back(file.lookupColor(numberedRole("LayerColor", j).c_str(), "aquamarine"));
    return screen;
}

C_menu_colours loadMenuColor(const C_colours_file &file)
{
    C_menu_colours menu;
    // Lines are taken in file order, so a later valid line for the same number replaces an earlier
    // one.
    for (const C_string *line : file.findLines(menuColourKey)) {
        std::string_view text = line->c_str();
        // The number is part of the key: "brevane.Menucolor3: red" leaves "3: red", which gives 3,
        // and the whole line splits into "brevane.Menucolor3" and "red".
        std::string_view afterKey = text.substr(text.find(menuColourKey) + std::strlen(menuColourKey));
        const std::vector<std::string_view> number = splitFields(afterKey, countSeparators, 1);
        if (number.empty())
            continue;
        const int n = leadingNumber(number[0]);
        // Keeps n a valid index into the colours and defined arrays.
        if (n < 0 || n >= C_menu_colours::count)
            continue;
        // A line without a colour, or with a name that is none, defines nothing.
        const std::vector<std::string_view> fields = splitFields(text, countSeparators, 2);
        if (fields.size() < 2)
            continue;
        // A blank separates fields here, unlike in lookupColor, so a menu colour's name must be
        // written in one word, such as "slateblue".
        const QColor colour = parseColourName(std::string(fields[1]).c_str());
        if (!colour.isValid())
            continue;
        menu.colours[n] = colour;
        menu.defined[n] = true;
    }
    return menu;
}

C_window_colours loadWindowColours(const char *path)
{
    const C_colours_file file(path);
    C_window_colours colours;
    colours.roles = loadColourRoles(file);
    colours.fillColours = loadFillColors(file, colours.roles.background);
    colours.screenColours = loadScreenColors(file, colours.fileScreenColourCount);
    colours.menuColours = loadMenuColor(file);
    return colours;
}

C_plot_colours plotColoursOf(const C_window_colours &window)
{
    // Keeps order and length, so that a colour number means the same entry in the plot as on the
    // screen. The alpha value is dropped.
    const auto rgbTable = [](const std::vector<QColor> &colours) {
        std::vector<C_rgb> table;
        for (const QColor &c : colours)
            table.push_back({c.red(), c.green(), c.blue()});
        return table;
    };
    return {rgbTable(window.screenColours), rgbTable(window.fillColours)};
}

C_string coloursFilePath()
{
    return userDefaultsFile("tolvix_colors.cfg");
}
