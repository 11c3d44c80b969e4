#include "dxf_import.h"

#include "aql_host/drawing_program.h"
#include "aql_host/host_runner.h"

#include <algorithm>
#include <string_view>

namespace {

// Runs the statements of the import program, one a line, until one cannot be read.
class C_statement_lines
{
public:
    explicit C_statement_lines(C_group &root) : statements(root) {}

    void run(std::string_view lines)
    {
        while (understood && !lines.empty()) {
            const std::size_t end = std::min(lines.find('\n'), lines.size());
            understood = statements.run(lines.substr(0, end));
            lines.remove_prefix(std::min(end + 1, lines.size()));
        }
    }

    bool understood = true;

private:
    C_host_statements statements;
};

} // namespace

T_dxfin_result writeDxfAsDrawing(std::string_view dxf, const char *target,
                                 const C_dxf_bounds &bounds, long *leftOut)
{
    const T_dxf_form form = dxfForm(dxf);
    if (form == T_dxf_form::binary)
        return T_dxfin_result::binaryDxf;
    // The translator's statements run as it writes them: no program is kept, in text or as a
    // tree, whatever the size of the drawing.
    T_dxf_translation translation = T_dxf_translation::notDxf;
    const int saved = writeNewDrawing(target, [&](C_group &root) -> std::optional<C_box> {
        C_statement_lines lines(root);
        C_dxf_extent extent;
        translation = translateDxf(
            dxf, [&lines](std::string_view statements) { lines.run(statements); }, bounds,
            &extent, leftOut);
        if (!lines.understood || translation == T_dxf_translation::notDxf) {
            translation = T_dxf_translation::notDxf;
            return std::nullopt;
        }
        // The drawing area covers what the drawing holds, so that the whole drawing is shown
        // and printed.
        return extent.known ? C_box(extent.minX, extent.minY, extent.maxX, extent.maxY)
                            : C_box('i');
    });
    if (translation == T_dxf_translation::notDxf)
        return T_dxfin_result::notDxf;
    if (saved != 0)
        return T_dxfin_result::drawingNotSaved;
    if (translation == T_dxf_translation::inPart)
        return T_dxfin_result::boundReached;
    return form == T_dxf_form::cutShort ? T_dxfin_result::writtenInPart
                                        : T_dxfin_result::written;
}
