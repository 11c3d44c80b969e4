// Writes the stroke fonts of lib/font from the public-domain Hershey fonts of Debian's
// hershey-fonts-data package (/usr/share/hershey-fonts):
//   std   from futural.jhf (Simplex Roman, single stroke), the default font;
//   DIN1  from rowmans.jhf (Roman Simplex, single stroke), the default text font, with the
//         circumflex of futural.jhf where rowmans.jhf has an arrow;
//   mass  from futural.jhf, the dimension font: '|' degree, '@' gon, '~' plus-minus, '{' square,
//         '}' diameter and 0x7F approximately-equal instead of those ASCII characters.
// Every font holds ASCII 32 to 126 and the Windows-1252 characters of German technical drawings
// (Ä Ö Ü ä ö ü ß ° ± Ø ø µ ² ³), built from the Hershey glyphs plus dots, rings and bars where
// the set has none.
//
// A Hershey glyph is a record "nnnnnCCC" (number, count of coordinate pairs) followed by the
// pairs, each two characters whose codes less 'R' are x and y (y downwards); the first pair is
// the glyph's left and right edge, " R" lifts the pen. The records of these files are the ASCII
// characters 32 to 126 in order. The Simplex capitals stand from y = -12 to the baseline y = 9.
// They are scaled into the font cell: 1000 units for the 21 units of the capital height, the ink
// centred in the cell 700 units wide and at most 620 wide.
//
// Usage: make_stroke_fonts HERSHEY_FOLDER OUTPUT_FOLDER

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point
{
    double x;
    double y;
};

// A stroke in font units: a polyline, or a circular arc (centre, radius, start, span).
struct Stroke
{
    std::vector<Point> line;
    bool isArc = false;
    Point centre{0, 0};
    double radius = 0, start = 0, span = 0;
};

using Glyph = std::vector<Stroke>;
using Font = std::map<int, Glyph>;

constexpr double unitsPerHershey = 1000.0 / 21.0;
constexpr double baselineY = 9.0;
constexpr double cellCentre = 350.0;
constexpr double widestInk = 620.0;
// Glyphs are set a little narrower than they are high, as lettering of drawings is.
constexpr double widthScale = 38.0;
using std::numbers::pi;
constexpr double twoPi = 2 * pi;

// The records of a Hershey file, in order; line breaks inside a record are left out.
std::vector<std::string> readHersheyRecords(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string all, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        all += line;
        all += '\n';
    }
    std::vector<std::string> records;
    size_t at = 0;
    while (at + 8 <= all.size()) {
        if (all[at] == '\n') {
            ++at;
            continue;
        }
        const int pairs = std::stoi(all.substr(at + 5, 3));
        at += 8;
        std::string record;
        while (int(record.size()) < 2 * pairs && at < all.size()) {
            if (all[at] != '\n')
                record += all[at];
            ++at;
        }
        records.push_back(record);
    }
    return records;
}

// The Hershey record in font units, its ink centred in the cell.
Glyph convertRecord(const std::string &record)
{
    std::vector<std::vector<Point>> polylines(1);
    for (size_t i = 2; i + 1 < record.size(); i += 2) {
        if (record[i] == ' ' && record[i + 1] == 'R') {
            polylines.emplace_back();
            continue;
        }
        polylines.back().push_back({double(record[i] - 'R'), double(record[i + 1] - 'R')});
    }
    double minX = 1e9, maxX = -1e9;
    for (const auto &polyline : polylines)
        for (const Point &p : polyline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    const double ink = maxX - minX;
    const double sx = ink > 0 ? std::min(widthScale, widestInk / ink) : widthScale;
    const double centre = (minX + maxX) / 2;
    Glyph glyph;
    for (const auto &polyline : polylines) {
        if (polyline.size() < 2)
            continue;
        Stroke stroke;
        for (const Point &p : polyline)
            stroke.line.push_back({std::round(cellCentre + (p.x - centre) * sx),
                                   std::round((baselineY - p.y) * unitsPerHershey)});
        glyph.push_back(stroke);
    }
    return glyph;
}

Font readHersheyFont(const std::string &folder, const char *file)
{
    const std::vector<std::string> records = readHersheyRecords(folder + "/" + file);
    Font font;
    for (size_t i = 0; i < records.size() && 32 + i <= 126; ++i)
        font[int(32 + i)] = convertRecord(records[i]);
    return font;
}

Stroke lineStroke(double x1, double y1, double x2, double y2)
{
    Stroke s;
    s.line = {{x1, y1}, {x2, y2}};
    return s;
}

Stroke arcStroke(double cx, double cy, double radius, double start, double span)
{
    Stroke s;
    s.isArc = true;
    s.centre = {cx, cy};
    s.radius = radius;
    s.start = start;
    s.span = span;
    return s;
}

Stroke circle(double cx, double cy, double radius)
{
    return arcStroke(cx, cy, radius, 0.0, twoPi);
}

// The glyph scaled by f about (cx, cy) and moved by (dx, dy).
Glyph scaled(const Glyph &glyph, double f, double cx, double cy, double dx, double dy)
{
    Glyph out = glyph;
    for (Stroke &s : out) {
        for (Point &p : s.line)
            p = {std::round(cx + (p.x - cx) * f + dx), std::round(cy + (p.y - cy) * f + dy)};
        s.centre = {cx + (s.centre.x - cx) * f + dx, cy + (s.centre.y - cy) * f + dy};
        s.radius *= f;
    }
    return out;
}

Glyph joined(Glyph glyph, const Glyph &more)
{
    glyph.insert(glyph.end(), more.begin(), more.end());
    return glyph;
}

double leftmostX(const Glyph &glyph)
{
    double x = 1e9;
    for (const Stroke &s : glyph)
        for (const Point &p : s.line)
            x = std::min(x, p.x);
    return x;
}

// Two dots above a letter whose top lies at y.
Glyph umlaut(const Glyph &base, double y)
{
    return joined(base, {circle(cellCentre - 150, y, 30), circle(cellCentre + 150, y, 30)});
}

Glyph sharpS()
{
    return {lineStroke(180, 0, 180, 780), arcStroke(340, 780, 160, pi, -pi),
            lineStroke(500, 780, 360, 600), arcStroke(360, 300, 300, pi / 2, -pi),
            lineStroke(360, 0, 270, 0)};
}

Glyph plusMinus()
{
    return {lineStroke(350, 320, 350, 900), lineStroke(80, 610, 620, 610),
            lineStroke(80, 120, 620, 120)};
}

Glyph degree()
{
    return {circle(cellCentre, 850, 110)};
}

// A small copy of the character raised to the top of the capitals.
Glyph superscript(const Glyph &base)
{
    return scaled(base, 0.55, cellCentre, 1000, 0, 0);
}

void addGermanCharacters(Font &font)
{
    font[0xC4] = umlaut(font['A'], 1170);
    font[0xD6] = umlaut(font['O'], 1170);
    font[0xDC] = umlaut(font['U'], 1170);
    font[0xE4] = umlaut(font['a'], 860);
    font[0xF6] = umlaut(font['o'], 860);
    font[0xFC] = umlaut(font['u'], 860);
    font[0xDF] = sharpS();
    font[0xB0] = degree();
    font[0xB1] = plusMinus();
    font[0xD8] = joined(font['O'], {lineStroke(80, -60, 620, 1060)});
    font[0xF8] = joined(font['o'], {lineStroke(130, -40, 570, 710)});
    const double stem = leftmostX(font['u']);
    font[0xB5] = joined(font['u'], {lineStroke(stem, 660, stem, -330)});
    font[0xB2] = superscript(font['2']);
    font[0xB3] = superscript(font['3']);
}

// The signs dimension texts store as plain characters.
void addDimensionSigns(Font &font)
{
    const Glyph tilde = font['~'];
    font['|'] = degree();
    font['@'] = scaled(font['g'], 0.5, cellCentre, 1000, 0, 0);
    font['~'] = plusMinus();
    font['{'] = {lineStroke(100, 0, 600, 0), lineStroke(600, 0, 600, 500),
                 lineStroke(600, 500, 100, 500), lineStroke(100, 500, 100, 0)};
    font['}'] = {circle(cellCentre, 400, 280), lineStroke(50, -50, 650, 850)};
    font[0x7F] = joined(scaled(tilde, 1.0, 0, 0, 0, 130), scaled(tilde, 1.0, 0, 0, 0, -130));
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::fabs(v) < 5e-5 ? 0.0 : v);
    return text;
}

void writeFont(const Font &font, const std::string &path, const std::string &source)
{
    std::ofstream out(path, std::ios::binary);
    out << "Tolvix Font\n5.0 A\n32 224\n";
    out << "Converted from the Hershey font " << source
        << ": the Hershey Fonts were originally created by Dr. A. V. Hershey while working at "
           "the U. S. National Bureau of Standards.\n";
    out << "The format of the Font data in that distribution was originally created by James "
           "Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.\n";
    for (const auto &[code, glyph] : font) {
        out << code;
        for (const Stroke &s : glyph) {
            if (s.isArc) {
                out << " c " << number(s.centre.x) << ' ' << number(s.centre.y) << ' '
                    << number(s.start) << ' ' << number(s.span) << ' ' << number(s.radius);
                continue;
            }
            for (size_t i = 0; i + 1 < s.line.size(); ++i)
                out << " l " << number(s.line[i].x) << ' ' << number(s.line[i].y) << ' '
                    << number(s.line[i + 1].x) << ' ' << number(s.line[i + 1].y);
        }
        out << " ;\n";
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_stroke_fonts HERSHEY_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string hershey = argv[1], output = argv[2];
    try {
        Font simplex = readHersheyFont(hershey, "futural.jhf");
        Font roman = readHersheyFont(hershey, "rowmans.jhf");
        // Roman Simplex holds an upward arrow where ASCII has the circumflex.
        roman['^'] = simplex['^'];
        addGermanCharacters(simplex);
        addGermanCharacters(roman);
        writeFont(simplex, output + "/std", "futural (Simplex Roman)");
        writeFont(roman, output + "/DIN1", "rowmans (Roman Simplex)");
        addDimensionSigns(simplex);
        writeFont(simplex, output + "/mass", "futural (Simplex Roman) with dimension signs");
    } catch (const std::exception &error) {
        std::cerr << "make_stroke_fonts: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
