/*
 * Builds text elements from the arguments of script calls. The three entry points at the end
 * differ only in the kind they pass to makeText, which reads the arguments by position and leaves
 * at the first one that fails. It then fills a copy of the current text settings, lets
 * DTSetTextFont choose font and width factor, and only after that measures the block, since the
 * offset of the placement keyword depends on the measured size. The finished parameters go into a
 * new C_text that finishElement receives with colour, hidden flag and result.
 */
#include "aql_host/host_texts.h"

#include "annotation/stroke_font.h"
#include "annotation/text.h"
#include "aql_host/host_arguments.h"
#include "aql_host/host_elements.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

enum class T_text_kind { absolute, anglepos, block };

// The lines of a group of strings joined by newlines, each without its codes; a member that is
// no string ends the lines.
bool readLines(const aql_value &value, std::string &text, const char *name)
{
    // Only a value that is no group is reported and fails; a group whose first member is no string
    // succeeds with an empty text.
    if (!value.is(aql_type::group)) {
        hostReport(reportWrongType, name);
        return false;
    }
    // A flag rather than a test for empty text, so that an empty first string keeps its line: ""
    // and "A" give a newline followed by A.
    bool first = true;
    for (const aql_element *member = value.group().first(); member; member = member->next) {
        if (!member->value.is(aql_type::string))
            break;
        if (!first)
            text += '\n';
        first = false;
        text += DTStripTextCodes(std::string(member->value.string().view()));
    }
    return true;
}

// The words of the placement keywords for the begin, middle and end of a text's base line.
constexpr std::array<const char *, 3> placeWords{"begin", "middle", "end"};

// The place along the base line that the keyword names: the index of its first place word, -1
// for none.
int placeAlong(const std::string &keyword)
{
    // The search is by substring, so a suffix does no harm: "endm" gives 2. The index also serves
    // as the number of half widths in placementOffset.
    for (std::size_t i = 0; i < placeWords.size(); ++i)
        if (keyword.find(placeWords[i]) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

// Every early return comes before finishElement, so no element is made and result is left as it
// came.
void makeText(aql_value *arguments, std::int32_t count, aql_value &result, T_text_kind kind,
              const char *name)
{
    const bool absolute = kind == T_text_kind::absolute;
    if (!enoughArguments(count, absolute ? 12 : 13, name))
        return;
    // The positions after the height move by one for the angle of the turned texts.
    const int shift = absolute ? 0 : 1;
    std::string font;
    std::string ignoredText;
    std::string keyword;
    std::string text;
    double slant = 0.0;
    double widthFactor = 0.0;
    double height = 0.0;
    double angle = 0.0;
    double ignored = 0.0;
    C_point point;
    int hidden = 0;
    int colour = 0;
    // The fourth argument has no effect on the text, but it is still read, and a failed read ends
    // the call.
    if (!__get_string(arguments[0], font) || !__get_real(arguments[1], slant) ||
        !__get_real(arguments[2], widthFactor) || !__get_string(arguments[3], ignoredText) ||
        !__get_string(arguments[4], keyword))
        return;
    if (kind == T_text_kind::block ? !readLines(arguments[5], text, name)
                                   : !__get_string(arguments[5], text))
        return;
    // The lines of a block were stripped one by one in readLines. A second pass could eat real
    // characters: "%%uu" becomes "%u" after one pass and empty after two.
    if (kind != T_text_kind::block)
        text = DTStripTextCodes(text);
    if (!readPoint(arguments[6], point, name) || !__get_real(arguments[7], height) ||
        (!absolute && !__get_real(arguments[8], angle)) ||
        !__get_real(arguments[8 + shift], ignored) ||
        !__get_int(arguments[9 + shift], hidden) || !__get_color(arguments[10 + shift], colour))
        return;

    // Working on a copy leaves the settings alone; fields not set below keep their current values,
    // such as the line advance of an anglepos text.
    C_text_params params = *settings().getTextParams();
    // The height is divided by the world scale: 5 at scale 2 gives 2.5.
    const double h = height / worldState().scale;
    params.slant = static_cast<float>(slant * degrees);
    params.height = static_cast<float>(h);
    params.widthFactor = static_cast<float>(widthFactor);
    params.text = text.c_str();
    params.angle = absolute ? 0.0 : angle * degrees;
    if (absolute)
        params.lineAdvance = 1.0f;
    // This sets the width factor anew for the font, so it has to come before blockWidth is asked.
    DTSetTextFont(params, font, widthFactor);
    params.countLines();
    if (kind == T_text_kind::block) {
        params.lineAdvance = 0.7f;
        // The lines align as the keyword places the block: left from its begin, centred about
        // its middle, right to its end.
        params.option = static_cast<uint8_t>(std::max(placeAlong(keyword), 0));
    }

    const double la = params.lineAdvance;
    // Absolute texts drop by one full height, the others by half a line advance across their own
    // base line: at 90 degrees with advance 0.7 and height 2 the position moves by (0.7, 0).
    params.position = absolute ? C_point(point.x, point.y - h)
                               : point - rotated(params.angle, C_point(0.0, 0.5 * la * h));
    const double w = static_cast<double>(params.blockWidth());
    const double l = absolute ? h : static_cast<double>(params.blockHeight());
    // The offset is turned with the text, so that it runs along the base line and across it.
    params.position = params.position + rotated(params.angle, placementOffset(keyword, w, l));
    finishElement(new C_text(params), colour, hidden, result, name);
}

} // namespace

C_point rotated(double angle, const C_point &v)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

void DTSetTextFont(C_text_params &params, const std::string &importFont, double factor)
{
    const C_host_state &state = hostState();
    // A font of another program's drawing named like one of ours is that font.
    params.font = isStrokeFontName(importFont.c_str()) ? importFont.c_str() : "std";
    params.widthFactor = static_cast<float>(state.othersFactor * factor);
    // The two lists are searched separately and the first match counts in each. A font with a
    // mapping but no factor of its own therefore keeps the others factor: 0.8 with an others
    // factor of 1.5 gives 1.2.
    for (const C_font_pair &pair : state.fontMap)
        if (pair.importName == importFont) {
            params.font = pair.drawingName.c_str();
            break;
        }
    for (const C_font_factor &own : state.fontFactors)
        if (own.importName == importFont) {
            params.widthFactor = static_cast<float>(factor * own.factor);
            break;
        }
}

std::string DTStripTextCodes(const std::string &text)
{
    std::string stripped;
    stripped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bounds test keeps a percent sign at the very end. The extra increment and the loop's
        // own skip both characters of a code.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'o')) {
            ++i;
            continue;
        }
        stripped += text[i];
    }
    return stripped;
}

C_point placementOffset(const std::string &keyword, double w, double l)
{
    const int place = placeAlong(keyword);
    if (place < 0)
        return {0.0, 0.0};
    const std::string word = placeWords[static_cast<std::size_t>(place)];
    // The suffix counts only when it ends the keyword directly after the place word. For w 8 and l
    // 2, "endv" gives (-8, 0), "middlem" (-4, -1) and "begin" (0, -2).
    const double dy = keyword == word + "v" ? 0.0 : keyword == word + "m" ? -l / 2.0 : -l;
    return {-w * place / 2.0, dy};
}

void DTCreateTextAbsolute(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    makeText(arguments, count, result, T_text_kind::absolute, " DTCreateTextAbsolute");
}

void DTCreateTextAnglepos(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    makeText(arguments, count, result, T_text_kind::anglepos, " DTCreateTextAnglepos");
}

void DTCreateTextBlock(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    makeText(arguments, count, result, T_text_kind::block, " DTCreateTextBlock");
}
