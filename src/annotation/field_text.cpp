#include "annotation/field_text.h"

#include "foundation/streams.h"
#include "settings/settings.h"

#include <cstring>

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
    if (settings().getOutputMode() != 1) {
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
