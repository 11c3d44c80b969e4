/*
 * Ties the names written in aql programs to the C++ handlers behind them. One constant table
 * serves two readers: registerHostFunctions hands it to the interpreter's registries, and
 * hostFunction searches a hash map built from the same rows, so both know the same set of names.
 * The handlers themselves share one signature and report through their result argument.
 */
#include "aql_host/host_functions.h"

#include "aql/registries.h"
#include "aql/versions.h"
#include "aql_host/host_dimensions.h"
#include "aql_host/host_elements.h"
#include "aql_host/host_points.h"
#include "aql_host/host_spline.h"
#include "aql_host/host_texts.h"

#include <string_view>
#include <unordered_map>

namespace {

// __DATE__ and __TIME__ are fixed when this source file is compiled, so the stamp changes only
// when this file is rebuilt.
const aql_version aqlFunctionsVersion("aqlFunctions", __DATE__, __TIME__);

// The row of nulls ends the table: the loop in hostFunction stops at the first null pattern, so a
// new function must stand before it.
constexpr aql_function_row vrk_functions[] = {
    {"DTCreateLengthAbsolute", DTCreateLengthAbsolute},
    {"DTCreateLengthProd", DTCreateLengthProd},
    {"DTCreateLengthSum", DTCreateLengthSum},
    {"DTCreateAngleAbsolute", DTCreateAngleAbsolute},
    {"DTCreateGroup", DTCreateGroup},
    {"DTCreatePointOrigin", DTCreatePointOrigin},
    {"DTCreatePointRelative", DTCreatePointRelative},
    {"point_relative", point_relative},
    {"DTCreatePointSameX", DTCreatePointSameX},
    {"DTCreatePointSameY", DTCreatePointSameY},
    {"DTCreateLayer", DTCreateLayer},
    {"DTCreateSubLayer", DTCreateSubLayer},
    {"DTSetLineWeight", DTSetLineWeight},
    {"DTCreateLine", DTCreateLine},
    {"DTCreateNamedPoint", DTCreateNamedPoint},
    {"DTCreateArc", DTCreateArc},
    {"DTCreateCircle", DTCreateCircle},
    {"DTCreateContourOfElements", DTCreateContourOfElements},
    {"DTCreateEllipse", DTCreateEllipse},
    {"DTCreateEllipseArc", DTCreateEllipseArc},
    {"DTCreateSpline", DTCreateSpline},
    {"DTCreateLinearDimension", DTCreateLinearDimension},
    {"DTCreateDiameterDimension", DTCreateDiameterDimension},
    {"DTCreateRadiusDimension", DTCreateRadiusDimension},
    {"DTCreateAngularDimension", DTCreateAngularDimension},
    {"DTCreateTextAbsolute", DTCreateTextAbsolute},
    {"DTCreateTextAnglepos", DTCreateTextAnglepos},
    {"DTCreateTextBlock", DTCreateTextBlock},
    {"DTCreateContourUnion", DTCreateContourUnion},
    {"DTCreatePlaneOfContour", DTCreatePlaneOfContour},
    {"DTCreatePlane", DTCreatePlane},
    {"DTCreateWorldFirstRota", DTCreateWorldFirstRota},
    {"DTCreateWorldRotaScale", DTCreateWorldRotaScale},
    {"DTGetWorld", DTGetWorld},
    {"DTSetWorld", DTSetWorld},
    {nullptr, nullptr},
};

} // namespace

aql_function_handler hostFunction(std::string_view name)
{
    // Import programs call a host function for each element: the table is searched by hash.
    static const std::unordered_map<std::string_view, aql_function_handler> byName = [] {
        // Built on the first call and kept afterwards. The keys only point at the names, which
        // works because string literals live as long as the program. If a name stood twice,
        // emplace would keep the first row.
        std::unordered_map<std::string_view, aql_function_handler> handlers;
        for (const aql_function_row *row = vrk_functions; row->pattern; ++row)
            handlers.emplace(row->pattern, row->handler);
        return handlers;
    }();
    // The whole name must match, including upper and lower case.
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

void registerHostFunctions()
{
    aql_register_builtin_tables();
    // Being static, the table object is constructed on the first call only and stays alive until
    // the program ends.
    static const aql_function_table table("vrk_functions", vrk_functions);
}
