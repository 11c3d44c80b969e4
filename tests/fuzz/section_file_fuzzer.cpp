// The contour file of the section-property program, "~Modul_in.math": any text is read or
// refused with a reason; what is read is computed or refused with a reason; a computed section
// has a positive area, finite values and I1 >= I2, and gives the lines of every task.

#include "fuzz_support.h"
#include "section_properties.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void checkProperties(const C_section_properties &p)
{
    const double values[] = {p.area, p.perimeter, p.centroid.x, p.centroid.y, p.ix, p.iy, p.ixy,
                             p.i1, p.i2, p.angle1, p.wx, p.wy, p.w1, p.w2, p.iReference,
                             p.referenceDistance};
    for (double value : values)
        if (!std::isfinite(value))
            fuzz::finding("a property that is not finite");
    if (!(p.area > 0.0))
        fuzz::finding("a computed section without area");
    if (p.i1 < p.i2)
        fuzz::finding("I1 below I2");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    C_section_file file;
    C_section_properties properties;
    std::string error;
    if (!readSectionFile(input, file, error) || !computeSection(file, properties, error)) {
        if (error.empty())
            fuzz::finding("a refusal without a reason");
        return 0;
    }
    checkProperties(properties);
    const C_result_labels labels{"Schwerpunkt", "Flaeche", "Umfang", "Traegheitsmoment",
                                 "Widerstandsmoment"};
    for (char task : std::string_view("fbsglrwa")) {
        std::string lines;
        if (!writeResultLines(task, properties, labels, lines, error) && task != 'r')
            fuzz::finding("a task that writes nothing");
    }
    return 0;
}
