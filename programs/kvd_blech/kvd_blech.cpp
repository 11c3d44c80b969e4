// kvd_blech: develops the bent sheet-metal strip, tray or correction described in "blech.kontur"
// of the user folder "~blech" into its flat blank, written as the DXF drawing "blech.dxf" of the
// same folder. The program starts it and reads the blank back; arguments are taken and have no
// effect, but for an option, which ends it with the usage on standard error and status 2. The factors of the neutral fibre are those of DIN 6935 unless the table "kfaktor", in
// "~blech" or else in "$lib/blech", gives a shop's own.
//
// A tray ("ART: WANNE") is its bottom seen from above, the closed chain after "FLAECHE: ", and
// its walls: each "SCHNITT: " begins a cut, whose first piece is the line edge of the bottom that
// the wall stands on (in either direction) and whose further pieces are the wall's profile in
// section, beginning at the bottom's edge. The profile is developed as a strip: a first arc is
// the bend out of the bottom and counts with its neutral fibre, a first line folds sharply at
// the edge. The blank is the bottom with, on each edge with a wall, a flap of the edge's length
// reaching outward by the wall's developed length; the corners between the flaps stay open, as a
// folded tray needs. Each bend of the wall has one bend line across the flap: the edge for a wall
// that folds sharply there, the middle of the bend zone for an arc. Edges without a wall, lines
// or arcs, stay as they are; a tray without cuts is its bottom.
//
// A correction ("ART: KORREKTUR") corrects a flat pattern drawn by hand, the lines and arcs after
// "FLAECHE: ": it was drawn unfolded from "START: x y" towards +x with every piece of the bent
// profile after "SCHNITT: " at its drawn length. Each bend lies at its drawn distance d_i from the
// start, to the middle of its arc, and is corrected by D_i, its neutral fibre less its drawn arc
// length. Every point of the pattern beyond start x + d_i moves along x by the sum of the D_i of
// the bends it lies beyond; a line moves its ends, an arc moves whole with its centre. The blank
// is the corrected pattern with a bend line in the middle of each corrected bend zone over the
// pattern's height.
//
// "MASS: MAXIMAL" draws one face of the sheet: the outer face of each bend that turns as the first
// bend does, the inner face of each bend that turns the other way (the material stays on one
// side of the drawn face).
//
// Exit status 0 when the blank was written, 1 when the description cannot be read or is too
// large, 2 when it is malformed or describes no blank that can be developed, 3 when the DXF
// drawing cannot be written, and 5 for a factor table that is malformed or cannot be read. Each
// refusal names its reason in German on standard error, which the program shows. The program
// ends itself after a bound of processor time.

#include "blank_contour.h"
#include "blank_development.h"
#include "blank_dxf.h"
#include "foundation/file_text.h"
#include "foundation/terminal_text.h"
#include "platform/command_line.h"
#include "platform/programs.h"
#include "settings/paths.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr C_usage usage = {
    "kvd_blech",
    "Usage: kvd_blech\n"
    "       kvd_blech --help|--version\n"
    "Develops the bent sheet-metal part that ~blech/blech.kontur of the user folder describes\n"
    "into its flat blank, the DXF drawing ~blech/blech.dxf. Exit status 0 when it was written, 1\n"
    "when the description cannot be read, 2 when it describes no blank, 3 when the DXF drawing\n"
    "cannot be written, 5 for a malformed factor table.\n"};

// A description or table longer than this is no work of the program.
constexpr std::size_t largestInput = 16 * 1024 * 1024;

// The reason of a refusal on standard error, after the program's name. The texts are
// Windows-1252; a terminal that speaks UTF-8 gets them in UTF-8.
void say(const std::string &reason)
{
    std::fprintf(stderr, "%s\n", terminalText("kvd_blech: " + reason).c_str());
}

// The text of the file; nothing, with the reason said, when it cannot be read or is too large.
std::optional<std::string> readText(const std::string &path)
{
    std::string text;
    const T_file_text read = readFileText(path.c_str(), largestInput, text);
    if (read == T_file_text::tooLarge)
        say(path + " ist zu gro\xdf: mehr als " + std::to_string(largestInput / (1024 * 1024)) +
            " MB");
    else if (read == T_file_text::unreadable)
        say(path + " kann nicht gelesen werden");
    if (read != T_file_text::read)
        return std::nullopt;
    return text;
}

// The shop's table when there is one; false when it is there and cannot be taken.
bool readFactors(C_bend_factors &factors)
{
    C_string path;
    if (!searchPath("kfaktor", "~blech,$lib/blech", path))
        return true;
    const std::optional<std::string> text = readText(path.c_str());
    if (!text)
        return false;
    std::string error;
    if (factors.read(*text, error))
        return true;
    say(std::string(path.c_str()) + ": " + error);
    return false;
}

// The blank of a strip, a tray or a correction, drawn.
bool develop(const C_blank_contour &contour, const C_bend_factors &factors,
             C_blank_drawing &drawing, std::string &error)
{
    if (contour.art == C_blank_contour::T_art::tray)
        return developTray(contour, factors, drawing, error);
    if (contour.art == C_blank_contour::T_art::correction)
        return developCorrection(contour, factors, drawing, error);
    C_flat_blank blank;
    if (!developStrip(contour, factors, blank, error))
        return false;
    drawing = stripDrawing(blank);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = answerOptions(usage, argc, argv); answered >= 0)
        return answered;
    limitProcessorTime(converterSeconds);
    const std::string folder = expandPath("~blech").c_str();
    const std::string description = folder + "/blech.kontur";
    const std::optional<std::string> text = readText(description);
    if (!text)
        return 1;
    C_blank_contour contour;
    std::string error;
    if (!readBlankContour(*text, contour, error)) {
        say(description + ": " + error);
        return 2;
    }
    C_bend_factors factors;
    if (!readFactors(factors))
        return 5;
    C_blank_drawing drawing;
    if (!develop(contour, factors, drawing, error)) {
        say(description + ": " + error);
        return 2;
    }
    const std::string result = folder + "/blech.dxf";
    if (!writeBlankDxf(drawing, result.c_str())) {
        say(result + " kann nicht geschrieben werden");
        return 3;
    }
    return 0;
}
