#include "annotation/field_text.h"

#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The names that carry a number after their prefix, and the first field of each.
struct C_numbered_prefix
{
    const char *prefix;
    int base;
};

constexpr C_numbered_prefix numberedPrefixes[] = {
    {"ind", 30}, {"change", 40}, {"date", 50}, {"nam", 60}};

// A letter after "text" or "feld" counts from 'A' on: text fields 10 on, "feld" fields 19 on.
constexpr int textLetterBase = 55;
constexpr int feldLetterBase = 46;

} // namespace

int fieldNumberOf(const C_string &name)
{
    const char *text = name.c_str();
    if (text[0] == 'F')
        return strtolInt(text + 1, 10);
    if (name.startsWith("text")) {
        const int n = strtolInt(text + 4, 10);
        return n >= 1 && n <= 9 ? n : static_cast<unsigned char>(text[4]) - textLetterBase;
    }
    for (const C_numbered_prefix &entry : numberedPrefixes)
        if (name.startsWith(entry.prefix))
            return strtolInt(text + std::strlen(entry.prefix), 10) + entry.base;
    if (name.startsWith("feld"))
        return static_cast<unsigned char>(text[4]) - feldLetterBase;
    return 0;
}

C_field_text::C_field_text(const C_text &text)
    : C_text(text), fieldName(text.getText()),
      fieldNumber(static_cast<int16_t>(fieldNumberOf(text.getText())))
{
    params.text = C_string();
}

C_field_text::C_field_text(const C_field_text &other)
    : C_text(other), fieldName(other.fieldName), fieldNumber(other.fieldNumber)
{
}

C_field_text::C_field_text(C_field_text &source, C_address_map &map)
    : C_text(source, map), fieldName(source.fieldName), fieldNumber(source.fieldNumber)
{
}

void C_field_text::registerField(C_geometric **table, int size)
{
    if (fieldNumber >= 0 && fieldNumber < size)
        table[fieldNumber] = this;
}

void C_field_text::store(C_outstream &out)
{
    if (settings().getOutputMode() != T_output_mode::drawing) {
        C_text::store(out);
        return;
    }
    storeHeader(out, typeCode);
    storePayload(out);
    out.writeString(fieldName);
    out.writeInt16(fieldNumber);
}

bool C_field_text::retrieve(C_instream &in, C_address_map &map)
{
    C_string name;
    int16_t number = 0;
    if (!C_text::retrieve(in, map) || in.readString(name) != 2 || !in.readInt16(number))
        return false;
    fieldName = name;
    fieldNumber = number;
    return true;
}

C_geometric *C_field_text::copy()
{
    return new C_field_text(*this);
}

C_geometric *C_field_text::copyWithMap(C_address_map &map)
{
    return new C_field_text(*this, map);
}

namespace {

// The title-block forms with a number after the prefix: the text's length with its line end and
// the largest number.
struct C_placeholder_form
{
    const char *prefix;
    int length;
    int largest;
};

constexpr C_placeholder_form numberedForms[] = {
    {"ind", 5, 8}, {"change", 8, 8}, {"date", 6, 8}, {"nam", 5, 8}};
constexpr int letterFormLength = 6;

bool numberIn(const char *digits, int smallest, int largest)
{
    const int n = strtolInt(digits, 10);
    return n >= smallest && n <= largest;
}

bool letterIn(char letter, char first, char last)
{
    return letter >= first && letter <= last;
}

template <class Test> int convertTexts(C_group &group, Test isPlaceholder)
{
    std::vector<C_text *> found;
    C_group_deep_iterator below(&group);
    while (C_geometric *element = below.next())
        if (element->type() == C_text::typeCode &&
            isPlaceholder(static_cast<C_text *>(element)->getText()))
            found.push_back(static_cast<C_text *>(element));
    for (C_text *text : found) {
        // The field text takes the text's place in its group, so the drawing order stays.
        auto *field = new C_field_text(*text);
        field->link(text->getGroup());
        text->swapRingPosition(field);
        text->unlink();
        delete text;
    }
    return static_cast<int>(found.size());
}

} // namespace

bool isFieldMarker(const C_string &text)
{
    return text.c_str()[0] == 'F' && numberIn(text.c_str() + 1, 1, 60);
}

bool isTitleBlockPlaceholder(const C_string &text)
{
    const char *s = text.c_str();
    const int length = text.length();
    if (length == letterFormLength && text.startsWith("text"))
        return numberIn(s + 4, 1, 9) || letterIn(s[4], 'A', 'F');
    if (length == letterFormLength && text.startsWith("feld"))
        return letterIn(s[4], 'A', 'L');
    for (const C_placeholder_form &form : numberedForms)
        if (length == form.length && text.startsWith(form.prefix))
            return numberIn(s + std::strlen(form.prefix), 1, form.largest);
    return false;
}

int convertFieldMarkers(C_group &group)
{
    return convertTexts(group, isFieldMarker);
}

int convertTitleBlockFields(C_group &group)
{
    return convertTexts(group, isTitleBlockPlaceholder);
}

int convertRevisionTexts(C_database &database)
{
    return convertTitleBlockFields(*database.getRootGroup());
}

int convertFieldTexts(C_database &database)
{
    int converted = 0;
    C_group_iterator members(database.getRootGroup());
    while (C_geometric *member = members.next())
        if (C_group *group = member->asGroup())
            converted += convertFieldMarkers(*group);
    return converted;
}

std::vector<C_field_text *> fieldTextsByNumber(C_group &group, int size)
{
    std::vector<C_geometric *> table(size_t(size), nullptr);
    group.registerField(table.data(), size);
    std::vector<C_field_text *> fields(table.size(), nullptr);
    for (size_t number = 0; number < table.size(); ++number)
        fields[number] = static_cast<C_field_text *>(table[number]);
    return fields;
}

namespace {

// Where a text may run in its title-block cell, from left to right.
struct C_room
{
    double left;
    double right;
};

bool isUpright(const C_line_geometry &line)
{
    const double along = std::fabs(line.p2.y - line.p1.y);
    return along > 0 && std::fabs(line.p2.x - line.p1.x) <= 1e-9 * along;
}

// The room of the cell the field's box starts in: between the nearest upright lines of the
// field's group left and right of the box's left edge that pass its middle height, less on each
// side the gap the box keeps from the left line. None for a turned text or an open cell.
std::optional<C_room> roomInCell(C_field_text &field)
{
    if (field.getParams().angle != 0.0 || !field.getGroup())
        return std::nullopt;
    const std::array<C_point, 4> box = field.getBoxCorners();
    const double edge = box[1].x;
    const double middle = (box[0].y + box[1].y) / 2;
    double left = -std::numeric_limits<double>::infinity();
    double right = std::numeric_limits<double>::infinity();
    C_group_iterator members(field.getGroup());
    while (C_geometric *member = members.next()) {
        const auto *line = dynamic_cast<CLINE *>(member);
        if (!line || !isUpright(line->getGeometry()))
            continue;
        const C_line_geometry &g = line->getGeometry();
        if (middle < std::min(g.p1.y, g.p2.y) || middle > std::max(g.p1.y, g.p2.y))
            continue;
        if (g.p1.x <= edge)
            left = std::max(left, g.p1.x);
        else
            right = std::min(right, g.p1.x);
    }
    if (!std::isfinite(left) || !std::isfinite(right))
        return std::nullopt;
    const double gap = edge - left;
    return C_room{edge, right - gap};
}

// A field narrowed for an earlier, longer text gets its full width back.
void widenToFullWidth(C_field_text &field)
{
    const float factor = field.getParams().widthFactor;
    if (!(factor > 0.0f && factor < 1.0f))
        return;
    std::array<C_point, 4> box = field.getBoxCorners();
    const double full = (box[3].x - box[0].x) / factor;
    box[2].x = box[1].x + full;
    box[3].x = box[0].x + full;
    field.fitToCorners(box);
}

// A text longer than its room is narrowed to it, as a drafting program fits a long entry into
// its title-block cell, and a box that overruns the room (a centred one) is moved into it.
void keepInRoom(C_field_text &field, const C_room &room)
{
    std::array<C_point, 4> box = field.getBoxCorners();
    const double start = box[0].x;
    const double end = box[3].x;
    if (!(room.right > room.left) || (start >= room.left - 1e-9 && end <= room.right + 1e-9))
        return;
    const double width = std::min(end - start, room.right - room.left);
    const double left = std::clamp(start, room.left, room.right - width);
    box[0].x = box[1].x = left;
    box[2].x = box[3].x = left + width;
    field.fitToCorners(box);
}

// The field gets the text; place puts its box where the old one was. In a cell of the title
// block the text is then kept inside the cell.
template <class T_place>
void replaceInCell(C_field_text &field, const C_string &text, const T_place &place)
{
    const std::optional<C_room> room = roomInCell(field);
    field.setText(text);
    if (room)
        widenToFullWidth(field);
    place();
    if (room)
        keepInRoom(field, *room);
    field.growGroupBox();
}

} // namespace

void replaceFieldText(C_field_text &field, const C_string &text)
{
    const C_point upperLeft = field.getBoxCorners()[1];
    replaceInCell(field, text, [&] { field.keepUpperLeftCorner(upperLeft); });
}

void replaceFieldTextKeepingCentre(C_field_text &field, const C_string &text)
{
    const C_point upperLeft = field.getBoxCorners()[1];
    const C_point centre = field.boxCentre();
    replaceInCell(field, text, [&] { field.keepPlace(upperLeft, centre); });
}
