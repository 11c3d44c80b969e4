/*
 * Looks up single values by key in the text file "config" and turns the leading letters of a plot
 * type into a plot device. The lookups share one helper that opens and scans the file per call, so
 * they keep no state between them. plotTypeOf only classifies; makePlotDevice runs it, passes on
 * extension and variant, and then constructs the device, which takes its plot file from the same
 * parameters.
 */
#include "devices/plotter_config.h"

#include "devices/ben_plotter.h"
#include "devices/hpgl2_plotter.h"
#include "devices/hpgl_plotter.h"
#include "foundation/streams.h"
#include "settings/paths.h"

#include <initializer_list>
#include <string>

namespace {

// The value of the first line whose first word is the key; empty when there is none. A file
// that cannot be opened reads as an empty one.
C_string configValue(const std::string &key)
{
    C_string path;
    searchPath("config", "~lib,!lib,$lib", path);
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return C_string();
    C_string line;
    while (in.readTextLine(line, 1)) {
        C_token words(line);
        C_string word;
        // Whole words are compared, so "Pplotter1" does not match a line for "Pplotter10"; a line
        // without a word is passed over.
        if (!words.getWord(word) || !(word == key.c_str()))
            continue;
        C_string value;
        // The first matching line ends the search even when it has no value.
        words.getWord(value);
        return value;
    }
    return C_string();
}

// The kept extension: the first letter, or the first letters when the type begins with the
// longer form.
C_string keptExtension(const std::string &type, std::initializer_list<const char *> longer)
{
    // "HRx" keeps "HR", while "Hx" matches no longer form and keeps "H".
    for (const char *form : longer)
        if (type.starts_with(form))
            return form;
    return type.substr(0, 1).c_str();
}

} // namespace

C_string C_plotter_config::getPlotterConfig(short number)
{
    return configValue("Pplotter" + std::to_string(number));
}

C_string C_plotter_config::getHardcopyConfig(short number)
{
    return configValue("Phardcopy" + std::to_string(number));
}

C_string C_digitizer_config::getDevicePath()
{
    const C_string path = configValue("Pdigitizer_device");
    return path.c_str()[0] ? path : C_string("/dev/Tolvixdigi");
}

int C_digitizer_config::getLineSpeed()
{
    return strtolInt(configValue("Pdigitizer_speed").c_str(), 10);
}

C_plot_type plotTypeOf(const C_string &plotType)
{
    const std::string letters = plotType.c_str();
    C_plot_type type;
    if (letters.empty())
        return type;
    switch (letters[0]) {
    case 'B':
        type.device = C_plot_type::benPlotter;
        type.extension = keptExtension(letters, {"BG"});
        break;
    case 'b':
        type.device = C_plot_type::benPlotterPl;
        type.extension = "b";
        break;
    case 'H':
        type.device = C_plot_type::hpgl2Plotter;
        type.extension = keptExtension(letters, {"H2", "HR", "Hf", "Hr"});
        type.hpgl2 = letters.starts_with("H2");
        // "H2" and plain "H" both get variant 0; only the hpgl2 flag tells them apart.
        type.variant = letters.starts_with("Hf") ? 1 : letters.starts_with("Hr") ? 2
                       : letters.starts_with("HR") ? 3 : 0;
        break;
    case 'h':
        type.device = C_plot_type::hpglPlotter;
        type.extension = "h";
        break;
    default:
        // "CGM" keeps its full extension, but the device stays none.
        type.extension = keptExtension(letters, {"CGM"});
        break;
    }
    return type;
}

std::unique_ptr<C_display> makePlotDevice(const C_string &plotType, C_plot_params params,
                                          C_string &extension)
{
    const C_plot_type type = plotTypeOf(plotType);
    extension = type.extension;
    // Must precede the construction: the device reads the variant from this int on entry and
    // reports its open status through it afterwards.
    if (params.status)
        *params.status = type.variant;
    switch (type.device) {
    case C_plot_type::benPlotter:
        return std::make_unique<C_benplotter>(params);
    case C_plot_type::benPlotterPl:
        return std::make_unique<C_benplotter_pl>(params);
    case C_plot_type::hpgl2Plotter:
        // The mode is set outside the parameters, before the constructor runs.
        if (type.hpgl2)
            setHpgl2Mode(1);
        return std::make_unique<C_hpgl2plotter>(params);
    case C_plot_type::hpglPlotter:
        return std::make_unique<C_hpglplotter>(params);
    case C_plot_type::none:
        // The caller gets null here, with extension and status already filled in.
        break;
    }
    return nullptr;
}
