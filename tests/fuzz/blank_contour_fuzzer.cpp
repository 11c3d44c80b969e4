// The description of a bent strip, tray or correction, "blech.kontur", read and developed by
// kvd_blech, and the same bytes read as a shop's table of bend factors: any text is refused or
// gives a strip's blank of a finite length whose bend lines lie on it, or a tray's or
// correction's blank of finite points, and a table gives factors within 0 and 1.

#include "blank_contour.h"
#include "blank_development.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void checkBlank(const C_flat_blank &blank, const C_blank_contour &contour)
{
    if (!std::isfinite(blank.length) || blank.length < 0.0)
        fuzz::finding("a blank of no finite length");
    if (blank.bendLines.size() > contour.pieces.size())
        fuzz::finding("more bend lines than pieces");
    for (const double x : blank.bendLines)
        if (!(x >= 0.0 && x <= blank.length))
            fuzz::finding("a bend line off the blank");
}

void checkDrawing(const C_blank_drawing &drawing, const C_blank_contour &contour)
{
    if (drawing.outline.size() > 3 * contour.area.size())
        fuzz::finding("more outline pieces than the bottom and its flaps");
    for (const auto *pieces : {&drawing.outline, &drawing.bendLines})
        for (const C_blank_piece &p : *pieces)
            for (const double v : {p.centre.x, p.centre.y, p.start.x, p.start.y, p.end.x, p.end.y})
                if (!std::isfinite(v))
                    fuzz::finding("a blank with a point that is not finite");
}

void checkFactors(const C_bend_factors &factors)
{
    for (const double r : {0.0, 0.3, 1.0, 2.5, 5.0, 7.0, 1e6})
        if (const double k = factors.factor(r, 1.0); !(k >= 0.0 && k <= 1.0))
            fuzz::finding("a factor outside 0 to 1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::string error;
    C_bend_factors factors;
    if (factors.read(text, error))
        checkFactors(factors);
    else
        factors = {};
    C_blank_contour contour;
    if (!readBlankContour(text, contour, error))
        return 0;
    C_blank_drawing drawing;
    if (contour.art == C_blank_contour::T_art::tray) {
        if (developTray(contour, factors, drawing, error))
            checkDrawing(drawing, contour);
        return 0;
    }
    if (contour.art == C_blank_contour::T_art::correction) {
        if (developCorrection(contour, factors, drawing, error))
            checkDrawing(drawing, contour);
        return 0;
    }
    C_flat_blank blank;
    if (developStrip(contour, factors, blank, error))
        checkBlank(blank, contour);
    return 0;
}
