// mathmodul TASK: the section properties of the contours that the program marked, read from the
// user folder's "~Modul_in.math" and written to its "~Modul_out.math" for the program to show.
// Outer contours are material, holes take theirs away; lines and arcs are taken exactly. The
// task letter says what is written:
//   f  Flaeche: perimeter and area
//   s  Schwerpunkt: area and centroid, with a point marker at the centroid
//   b  Biegung: the second moments Ix, Iy and the product moment Ixy about the centroid
//   g  Gyrationsradius: area, Ix and Iy with their radii of gyration
//   l  Lage der Hauptachsen: the principal moments I1, I2 and the angles of their axes
//   w  Widerstandsmoment: section moduli about the centroid axes and the principal axes
//   r  Referenz: area, centroid and the moment about the marked reference line
//   a  alles: all of these, the reference moment when a reference line is marked
// Lengths are in the drawing's millimetres; the lines begin with the texts of the message
// catalogue that the program recognises them by. Exit status 0 when the results are written,
// 1 with a German sentence on standard error (one line, plain ASCII) for a wrong task, a
// missing, too large or bad contour file, contours that do not make one section (a contour
// that crosses itself, contours that cross or lie in one another as they may not, a hole
// outside the material), a section without area or a result file that cannot be written. An
// option ends it with the usage on standard error and status 2.

#include "section_properties.h"
#include "foundation/file_text.h"
#include "platform/command_line.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr C_usage usage = {
    "mathmodul",
    "Usage: mathmodul f|s|b|g|l|w|r|a\n"
    "       mathmodul --help|--version\n"
    "Writes the section properties of the contours in ~Modul_in.math of the user folder to\n"
    "~Modul_out.math: f perimeter and area, s centroid, b second moments, g radii of gyration,\n"
    "l principal axes, w section moduli, r moment about the reference line, a all of these.\n"
    "Exit status 0 when the results were written, 1 when they were not.\n"};

// The program writes some hundred lines for at most a hundred contours; more is no contour file.
constexpr std::size_t maxInputSize = 64 * 1024 * 1024;

bool readInput(const char *path, std::string &text, std::string &error)
{
    const T_file_text read = readFileText(path, maxInputSize, text);
    if (read == T_file_text::unreadable)
        error = std::string(path) + " kann nicht gelesen werden";
    else if (read == T_file_text::tooLarge)
        error = std::string(path) + " ist mit mehr als 64 MB zu gross fuer eine Konturdatei";
    return read == T_file_text::read;
}

bool labelOf(int message, std::string &label, std::string &error)
{
    const char *text = C_message(message).getText();
    label = text ? text : "";
    if (label.empty())
        error = "der Meldungskatalog hat keinen Text " + std::to_string(message);
    return !label.empty();
}

bool readLabels(C_result_labels &labels, std::string &error)
{
    return labelOf(599, labels.centroid, error) && labelOf(600, labels.area, error) &&
           labelOf(601, labels.perimeter, error) && labelOf(602, labels.moment, error) &&
           labelOf(880, labels.modulus, error);
}

// Written beside the target and renamed over it, so the program never reads half a file.
bool writeOutput(const char *path, const std::string &lines, std::string &error)
{
    const std::string partial = std::string(path) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << lines;
        if (!out.flush()) {
            error = std::string(path) + " kann nicht geschrieben werden";
            std::filesystem::remove(partial);
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    if (failed)
        error = std::string(path) + " kann nicht geschrieben werden";
    return !failed;
}

bool run(char task, std::string &error)
{
    C_result_labels labels;
    std::string text;
    C_section_file file;
    C_section_properties properties;
    std::string lines;
    return readLabels(labels, error) &&
           readInput(expandPath("~Modul_in.math").c_str(), text, error) &&
           readSectionFile(text, file, error) && computeSection(file, properties, error) &&
           writeResultLines(task, properties, labels, lines, error) &&
           writeOutput(expandPath("~Modul_out.math").c_str(), lines, error);
}

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = answerOptions(usage, argc, argv); answered >= 0)
        return answered;
    if (argc != 2 || std::string(argv[1]).size() != 1) {
        printUsageError(usage);
        return 1;
    }
    limitProcessorTime(converterSeconds);
    std::string error;
    if (!run(argv[1][0], error)) {
        std::fprintf(stderr, "mathmodul: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
