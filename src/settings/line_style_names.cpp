/*
 * Builds the texts shown for line types and pens: line type words come from the message catalogue,
 * widths from the settings' pen table.
 */
#include "settings/line_style_names.h"

#include "foundation/format_ring.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct C_named_line_type
{
    int lineType;
    int message;
};

constexpr C_named_line_type builtInLineTypes[] = {
    {0, 1690}, {1, 1691}, {2, 1692}, {3, 1693}, {61, 1694}};
constexpr int messageLibraryLineType = 1695;

} // namespace

C_string lineTypeName(int lineType)
{
    for (const C_named_line_type &named : builtInLineTypes)
        if (named.lineType == lineType)
            return catalogueEntryText(named.message);
    return ringSprintf("%s %d", catalogueEntryText(messageLibraryLineType), lineType);
}

C_string penName(int pen)
{
    const double width = settings().getPenWidth(pen);
    if (!std::isfinite(width))
        return "? mm";
    // %.2f writes out every digit before the point, over 300 for the largest doubles; the clamp
    // holds that to seven.
    std::string text = ringSprintf("%.2f mm", std::clamp(width, -1e6, 1e6));
    std::replace(text.begin(), text.end(), '.', ',');
    return text.c_str();
}
