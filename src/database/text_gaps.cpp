#include "database/text_gaps.h"

#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"

#include <algorithm>
#include <limits>

namespace {

constexpr C_type_set textGapTypes(typeDimension, typeVariableDimension, 0);
constexpr C_type_set linesBreakingAtTexts(typeAxisCircle, typeAxisEllipse, 0);
// Into every nested group.
constexpr int everyDepth = 32768;

} // namespace

C_box textGapWithMargin(const C_box &text)
{
    const double margin = (text.max.y - text.min.y) / 4;
    return C_box(text.min - C_point(margin, margin), text.max + C_point(margin, margin));
}

C_box textGapOf(C_geometric &element)
{
    C_box text;
    return element.getTextGap(text) ? textGapWithMargin(text) : C_box('i');
}

C_box linesBreakingIn(C_database &database, const C_box &area)
{
    C_box found('i');
    if (area.isEmpty())
        return found;
    C_group_deep_iterator elements(database.getRootGroup());
    while (C_geometric *element = elements.next()) {
        if (!linesBreakingAtTexts.contains(element->type()) || !element->isDrawable())
            continue;
        C_box drawn;
        element->getDrawnBox(drawn);
        if (drawn.overlaps(area))
            found.extend(drawn);
    }
    return found;
}

std::vector<C_box> C_text_gap_index::meeting(C_database &database, const C_box &area)
{
    if (!built || builtAtChange != elementChangeCount())
        rebuild(database);
    std::vector<C_box> found;
    // Only gaps whose left edge lies within the widest gap's width left of the area can reach it.
    const auto first = std::lower_bound(gaps.begin(), gaps.end(), area.min.x - widest,
                                        [](const C_box &gap, double x) { return gap.min.x < x; });
    for (auto gap = first; gap != gaps.end() && gap->min.x <= area.max.x; ++gap)
        if (gap->max.x >= area.min.x && gap->min.y <= area.max.y && gap->max.y >= area.min.y)
            found.push_back(*gap);
    return found;
}

void C_text_gap_index::rebuild(C_database &database)
{
    gaps.clear();
    widest = 0.0;
    constexpr double far = std::numeric_limits<double>::max();
    C_element_list shown;
    database.selectMeetingWindow(C_box(-far, -far, far, far), shown, everyDepth,
                                 database.getRootGroup(), textGapTypes);
    while (C_geometric *element = shown.get()) {
        const C_box gap = textGapOf(*element);
        // None for an element without a text; a text far off the drawing (a damaged file) would
        // widen every search.
        if (gap.isEmpty() || !(gap.max.x - gap.min.x < 1e6))
            continue;
        widest = std::max(widest, gap.max.x - gap.min.x);
        gaps.push_back(gap);
    }
    std::sort(gaps.begin(), gaps.end(),
              [](const C_box &a, const C_box &b) { return a.min.x < b.min.x; });
    // The count after the walk: the index holds from here.
    builtAtChange = elementChangeCount();
    built = true;
}
