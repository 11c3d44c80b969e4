// kvd_blech: develops the bent sheet-metal strip described in "blech.kontur" of the user folder
// "~blech" into its flat blank, written as the DXF drawing "blech.dxf" of the same folder. The
// program starts it and reads the blank back; arguments are taken and have no effect. The factors
// of the neutral fibre are those of DIN 6935 unless the table "kfaktor", in "~blech" or else in
// "$lib/blech", gives a shop's own. Exit status 0 when the blank was written, 1 when the
// description cannot be read, 2 when it is malformed or describes no strip that can be developed,
// 3 when the DXF drawing cannot be written, 4 for a tray or correction blank, which is not
// developed, and 5 for a malformed factor table. The program ends itself after a bound of
// processor time.

#include "blank_contour.h"
#include "blank_development.h"
#include "blank_dxf.h"
#include "platform/programs.h"
#include "settings/paths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// A description or table longer than this is no work of the program.
constexpr std::size_t largestInput = 16 * 1024 * 1024;

std::optional<std::string> readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(largestInput + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || in.gcount() > static_cast<std::streamsize>(largestInput))
        return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The shop's table when there is one; false when it is there and cannot be taken.
bool readFactors(C_bend_factors &factors)
{
    C_string path;
    if (!searchPath("kfaktor", "~blech,$lib/blech", path))
        return true;
    const std::optional<std::string> text = readText(path.c_str());
    std::string error = "it cannot be read";
    if (text && factors.read(*text, error))
        return true;
    std::fprintf(stderr, "kvd_blech: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

} // namespace

int main()
{
    limitProcessorTime(converterSeconds);
    const std::string folder = expandPath("~blech").c_str();
    const std::string description = folder + "/blech.kontur";
    const std::optional<std::string> text = readText(description);
    if (!text) {
        std::fprintf(stderr, "kvd_blech: cannot read %s\n", description.c_str());
        return 1;
    }
    C_blank_contour contour;
    std::string error;
    if (!readBlankContour(*text, contour, error)) {
        std::fprintf(stderr, "kvd_blech: %s: %s\n", description.c_str(), error.c_str());
        return 2;
    }
    if (contour.art != C_blank_contour::T_art::strip) {
        std::fprintf(stderr,
                     "kvd_blech: %s: only a strip (\"ART: STREIFEN\") is developed; trays and "
                     "corrections are not\n",
                     description.c_str());
        return 4;
    }
    C_bend_factors factors;
    if (!readFactors(factors))
        return 5;
    C_flat_blank blank;
    if (!developStrip(contour, factors, blank, error)) {
        std::fprintf(stderr, "kvd_blech: %s: %s\n", description.c_str(), error.c_str());
        return 2;
    }
    const std::string result = folder + "/blech.dxf";
    if (!writeBlankDxf(blank, result.c_str())) {
        std::fprintf(stderr, "kvd_blech: cannot write %s\n", result.c_str());
        return 3;
    }
    return 0;
}
