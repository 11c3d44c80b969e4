#include "dxf_import.h"
#include "call_pipe.h"

#include "aql_host/drawing_program.h"
#include "aql_host/host_runner.h"

#include "aql_host/host_arguments.h"
#include "database/group.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Makes the import program's calls at once, into the drawing: each host function takes its
// arguments as the interpreter hands them over, a point as a reference that carries its
// coordinates. No text is written or read and no point table grows. The groups that many calls
// take alike (line types, colours) are made once, and the points of a call are written into
// those of the call before once no one else holds them: a million elements do not make and
// free millions of groups.
class C_host_calls final : public C_import_program
{
public:
    explicit C_host_calls(C_group &root) : statements(root) {}

    void call(const char *name, std::string_view keptAs) override
    {
        function = name;
        kept.assign(keptAs);
        arguments.clear();
        pointsOfCall = 0;
    }
    void number(double value) override { next().set_real(programNumber(value)); }
    void integer(int value) override { next().set_integer(value); }
    void string(std::string_view text) override
    {
        textBuffer.assign(text);
        next().set_string(textBuffer.c_str());
    }
    void boolean(bool value) override { next().set_boolean(value); }
    void point(double x, double y) override { next() = pointOfCall(programNumber(x), programNumber(y)); }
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
    void integerGroup(int value) override
    {
        next() = made(integerGroups, value, [&](aql_value &group) {
            group.set_group();
            group.group().append(aql_value())->value.set_integer(value);
        });
    }
    void lineType(int number) override
    {
        next() = made(lineTypes, number, [&](aql_value &group) {
            group.set_group();
            group.group().append(aql_value())->value.set_string(std::to_string(number).c_str());
            group.group().append(aql_value())->value.set_integer(0);
        });
    }
    void end() override { understood = statements.call(function, arguments, kept) && understood; }

    // Whether every call named a host function and every variable was kept before.
    bool understood = true;

private:
    C_host_statements statements;
    const char *function = "";
    std::string kept;
    std::string textBuffer;
    std::vector<aql_value> arguments;
    // The groups being filled, the innermost last.
    std::vector<aql_value> open;
    std::unordered_map<int, aql_value> integerGroups;
    std::unordered_map<int, aql_value> lineTypes;
    // The point references of the calls, the first of a call first.
    std::vector<aql_value> points;
    std::size_t pointsOfCall = 0;

    // The value to set next: a new member of the innermost group, or a new argument.
    aql_value &next()
    {
        if (open.empty())
            return arguments.emplace_back();
        return open.back().group().append(aql_value())->value;
    }

    template <typename T_make>
    static const aql_value &made(std::unordered_map<int, aql_value> &groups, int key,
                                 const T_make &make)
    {
        auto [found, added] = groups.try_emplace(key);
        if (added)
            make(found->second);
        return found->second;
    }

    // The reference to the point, in the place of the same point of the call before when no
    // one holds that any more.
    const aql_value &pointOfCall(double x, double y)
    {
        if (pointsOfCall == points.size())
            points.emplace_back();
        aql_value &reference = points[pointsOfCall++];
        if (reference.is(aql_type::group) && reference.group().references() == 1) {
            aql_element *xMember = reference.group().first()->next->next;
            xMember->value.set_real(x);
            xMember->next->value.set_real(y);
        } else {
            DTReturnPointRef(reference, 0, x, y);
        }
        return reference;
    }
};

// The box with a margin all round of a fiftieth of its longer side, so that the widths of the
// lines and the texts on its border are not cut where the drawing is printed to its area.
C_box withMargin(const C_box &box)
{
    if (box.isEmpty())
        return box;
    const double margin = std::max(box.max.x - box.min.x, box.max.y - box.min.y) / 50;
    return C_box(box.min.x - margin, box.min.y - margin, box.max.x + margin,
                 box.max.y + margin);
}

} // namespace

T_dxf_translation importDxf(std::string_view dxf, C_group &target, const C_dxf_bounds &bounds,
                            C_dxf_extent *extent, long *leftOut, T_missing_characters *missing)
{
    C_host_calls calls(target);
    T_dxf_translation translation = T_dxf_translation::notDxf;
    {
        // The file is read on this thread while another makes the elements.
        C_call_pipe pipe(calls);
        translation = translateDxf(dxf, pipe, bounds, extent, leftOut, missing);
        pipe.finish();
    }
    return calls.understood ? translation : T_dxf_translation::notDxf;
}

T_dxfin_result writeDxfAsDrawing(std::string_view dxf, const char *target,
                                 const C_dxf_bounds &bounds, long *leftOut,
                                 T_missing_characters *missing)
{
    const T_dxf_form form = dxfForm(dxf);
    if (form == T_dxf_form::binary)
        return T_dxfin_result::binaryDxf;
    // The translator's calls are made as it reads the file: no program is kept, in text or as
    // a tree, whatever the size of the drawing.
    T_dxf_translation translation = T_dxf_translation::notDxf;
    const int saved = writeNewDrawing(target, [&](C_group &root) -> std::optional<C_box> {
        C_dxf_extent extent;
        translation = importDxf(dxf, root, bounds, &extent, leftOut, missing);
        if (translation == T_dxf_translation::notDxf)
            return std::nullopt;
        // The drawing area covers what the drawing holds and the extent the file gives, with a
        // margin, so that the whole drawing is shown and printed.
        C_box area;
        root.getBoxForDisplay(area);
        if (extent.known)
            area.extend(C_box(extent.minX, extent.minY, extent.maxX, extent.maxY));
        return withMargin(area);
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
