#include "dxf_import.h"

#include "aql_host/drawing_program.h"
#include "dxf_translation.h"
#include "platform/folders.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// The import program for the time of one run, in the program's temporary folder.
class C_program_file
{
public:
    explicit C_program_file(const std::string &text)
    {
        const C_string folder = tempFolder();
        if (folder.length() == 0)
            return;
        std::string pattern = std::string(folder.c_str()) + "/dxfin-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            return;
        close(descriptor);
        path = pattern;
        std::ofstream out(path, std::ios::binary);
        written = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
    }
    ~C_program_file()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    C_program_file(const C_program_file &) = delete;
    C_program_file &operator=(const C_program_file &) = delete;

    std::string path;
    bool written = false;
};

// The program's return codes of a program that could not be parsed or read.
bool wasNotRun(int code)
{
    return code == -2 || code == -3;
}

} // namespace

T_dxfin_result writeDxfAsDrawing(std::string_view dxf, const char *target,
                                 const C_dxf_bounds &bounds)
{
    const T_dxf_form form = dxfForm(dxf);
    if (form == T_dxf_form::binary)
        return T_dxfin_result::binaryDxf;
    C_dxf_extent extent;
    const std::optional<std::string> program = translateDxf(dxf, bounds, &extent);
    if (!program)
        return T_dxfin_result::notDxf;
    const C_program_file file(*program);
    if (!file.written)
        return T_dxfin_result::drawingNotSaved;
    C_drawing_program run;
    run.program = file.path.c_str();
    run.save = target;
    // The drawing area covers what the drawing holds, so that the whole drawing is shown and
    // printed.
    const C_box area = extent.known ? C_box(extent.minX, extent.minY, extent.maxX, extent.maxY)
                                    : C_box('i');
    run.area = &area;
    run.options.restricted = true;
    const char *const words[] = {run.program};
    int code = 0;
    if (runProgramOnDrawing(run, 1, words, code) != 0)
        return T_dxfin_result::drawingNotSaved;
    if (wasNotRun(code)) {
        // The drawing saved is an empty one, not the DXF drawing.
        std::remove(target);
        return T_dxfin_result::notDxf;
    }
    return form == T_dxf_form::cutShort ? T_dxfin_result::writtenInPart
                                        : T_dxfin_result::written;
}
