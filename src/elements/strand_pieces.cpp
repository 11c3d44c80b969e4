#include "elements/strand_pieces.h"

#include "database/group.h"
#include "database/type_codes.h"
#include "elements/line.h"
#include "settings/messages.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int messageStrandLengths = 918;
// The catalogue text of the sum is cut to this many characters.
constexpr size_t longestSumText = 100;
// Two cap lines are taken as halves of one end cap within these.
constexpr double sameLength = 1e-6;
constexpr double collinearSine = 1e-6;
// Meeting places beyond this many are not recorded.
constexpr size_t mostMeetings = 5;

bool isGroup(C_geometric *element)
{
    return element && element->type() == typeGroup;
}

bool hasTag(C_geometric *element, const char *tagName)
{
    return element->getTag(C_string(tagName)).length() > 0;
}

// Whether the two lines could be the halves of one end cap: of equal length and collinear. A
// line of no length, or of no finite one, never is.
bool areCapHalves(const C_line_geometry &q, const C_line_geometry &r)
{
    const double lengthQ = q.p1.distance(q.p2);
    const double lengthR = r.p1.distance(r.p2);
    if (!(lengthQ > 0.0 && lengthR > 0.0) || !(std::abs(lengthQ - lengthR) <= sameLength))
        return false;
    const C_point dq = q.p2 - q.p1;
    const C_point dr = r.p2 - r.p1;
    const double sine = (dq.x * dr.y - dq.y * dr.x) / (lengthQ * lengthR);
    return std::abs(sine) <= collinearSine;
}

// Where q meets r: q's start when it is one of r's ends, else q's end when it is; false when
// they do not meet.
bool meetingPoint(const C_line_geometry &q, const C_line_geometry &r, C_point &at)
{
    if (q.p1 == r.p1 || q.p1 == r.p2)
        at = q.p1;
    else if (q.p2 == r.p1 || q.p2 == r.p2)
        at = q.p2;
    else
        return false;
    return true;
}

// The meeting places of the cap halves among the lines, each ordered pair once, at most
// mostMeetings of them.
std::vector<C_point> capMeetings(const std::vector<C_line_geometry> &lines)
{
    std::vector<C_point> meetings;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines.size(); ++j) {
            C_point at;
            if (i == j || !areCapHalves(lines[i], lines[j]) ||
                !meetingPoint(lines[i], lines[j], at))
                continue;
            if (meetings.size() == mostMeetings)
                return meetings;
            meetings.push_back(at);
        }
    return meetings;
}

C_string numberText(const char *format, double value)
{
    // Room for every finite double in fixed notation.
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return C_string(text);
}

} // namespace

C_string strandLengthText(double length)
{
    return numberText("%10.2f", length);
}

C_geometric *findStrandPiece(C_geometric *element, const char *tagName)
{
    if (!element || !tagName)
        return nullptr;
    C_geometric *piece = isGroup(element) ? element : element->getGroup();
    return piece && hasTag(piece, tagName) ? piece : nullptr;
}

int getStraightPieceEnds(C_point &nearEnd, C_point &farEnd, C_point reference,
                         C_geometric *piece)
{
    if (!isGroup(piece))
        return 0;
    std::vector<C_line_geometry> lines;
    int others = 0;
    C_group_iterator members(static_cast<C_group *>(piece));
    while (C_geometric *member = members.next()) {
        if (member->type() == typeLine)
            lines.push_back(static_cast<CLINE *>(member)->getGeometry());
        else if (member->type() != typeArc)
            ++others;
    }
    const std::vector<C_point> meetings = capMeetings(lines);
    if (meetings.size() != 4 || others >= 2)
        return 0;
    const C_point first = meetings[0];
    const C_point *other = nullptr;
    for (size_t i = 1; i < meetings.size(); ++i)
        if (!(meetings[i] == first))
            other = &meetings[i];
    if (!other)
        return 0;
    const bool firstIsNear = reference.distance(first) < reference.distance(*other);
    nearEnd = firstIsNear ? first : *other;
    farEnd = firstIsNear ? *other : first;
    return 1;
}

int sumStrandLengths(const C_element_list &list)
{
    double total = 0.0;
    int straight = 0;
    int bends = 0;
    C_tlist_iterator<C_geometric> entries(list);
    while (C_geometric *element = entries.next()) {
        if (!isGroup(element))
            continue;
        C_string length = element->getTag(C_string(straightLengthTag));
        if (length.length() > 0) {
            ++straight;
        } else {
            length = element->getTag(C_string(bendLengthTag));
            if (length.length() == 0)
                continue;
            ++bends;
        }
        total += length.toDouble();
    }
    if (straight == 0 && bends == 0)
        return 1;
    const std::string format =
        std::string(C_message(messageStrandLengths).getText()).substr(0, longestSumText);
    const std::string straightCount = std::to_string(straight);
    const std::string bendCount = std::to_string(bends);
    const C_string totalText = numberText("%.2f", total);
    const C_string shown = substituteTexts(
        format.c_str(), {totalText.c_str(), straightCount.c_str(), bendCount.c_str()});
    C_text_message(shown.c_str()).show();
    return 0;
}
