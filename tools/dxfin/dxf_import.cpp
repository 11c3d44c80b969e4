#include "dxf_import.h"

#include "aql_host/drawing_program.h"
#include "aql_host/host_runner.h"

#include "aql_host/host_arguments.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Makes the import program's calls at once, into the drawing: each host function takes its
// arguments as the interpreter hands them over, a point as a reference that carries its
// coordinates. No text is written or read and no point table grows.
class C_host_calls final : public C_import_program
{
public:
    explicit C_host_calls(C_group &root) : statements(root) {}

    void call(const char *name, std::string_view keptAs) override
    {
        function = name;
        kept.assign(keptAs);
        arguments.clear();
    }
    void number(double value) override { next().set_real(programNumber(value)); }
    void integer(int value) override { next().set_integer(value); }
    void string(std::string_view text) override { next().set_string(std::string(text).c_str()); }
    void boolean(bool value) override { next().set_boolean(value); }
    void point(double x, double y) override
    {
        DTReturnPointRef(next(), 0, programNumber(x), programNumber(y));
    }
    void variable(std::string_view name) override
    {
        const aql_value *value = statements.variable(name);
        understood = understood && value;
        next() = value ? *value : aql_value();
    }
    void beginGroup() override { open.emplace_back().set_group(); }
    void endGroup() override
    {
        const aql_value group = open.back();
        open.pop_back();
        next() = group;
    }
    void end() override { understood = statements.call(function, arguments, kept) && understood; }

    // Whether every call named a host function and every variable was kept before.
    bool understood = true;

private:
    C_host_statements statements;
    const char *function = "";
    std::string kept;
    std::vector<aql_value> arguments;
    // The groups being filled, the innermost last.
    std::vector<aql_value> open;

    // The value to set next: a new member of the innermost group, or a new argument.
    aql_value &next()
    {
        if (open.empty())
            return arguments.emplace_back();
        return open.back().group().append(aql_value())->value;
    }
};

} // namespace

T_dxf_translation importDxf(std::string_view dxf, C_group &target, const C_dxf_bounds &bounds,
                            C_dxf_extent *extent, long *leftOut)
{
    C_host_calls calls(target);
    const T_dxf_translation translation = translateDxf(dxf, calls, bounds, extent, leftOut);
    return calls.understood ? translation : T_dxf_translation::notDxf;
}

T_dxfin_result writeDxfAsDrawing(std::string_view dxf, const char *target,
                                 const C_dxf_bounds &bounds, long *leftOut)
{
    const T_dxf_form form = dxfForm(dxf);
    if (form == T_dxf_form::binary)
        return T_dxfin_result::binaryDxf;
    // The translator's calls are made as it reads the file: no program is kept, in text or as
    // a tree, whatever the size of the drawing.
    T_dxf_translation translation = T_dxf_translation::notDxf;
    const int saved = writeNewDrawing(target, [&](C_group &root) -> std::optional<C_box> {
        C_dxf_extent extent;
        translation = importDxf(dxf, root, bounds, &extent, leftOut);
        if (translation == T_dxf_translation::notDxf)
            return std::nullopt;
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
