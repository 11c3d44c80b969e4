#pragma once

#include "annotation/text.h"

#include <vector>

class C_database;

// A text that stands for one numbered field of the drawing's title block. It keeps the name it
// was made from (for example "nam1") and the field number derived from it; its visible text is
// empty until the title-block functions fill it in. Its box keeps the size of the name's text.
class C_field_text : public C_text
{
public:
    static constexpr int typeCode = typeFieldText;

    // An empty name and field number 0; the drawing reader's form.
    C_field_text() = default;
    // The text's attributes and record; its string becomes the field name and the text empty.
    explicit C_field_text(const C_text &text);
    C_field_text(const C_field_text &other);
    C_field_text(C_field_text &source, C_address_map &map);

    const C_string &getFieldName() const { return fieldName; }
    int16_t getFieldNumber() const { return fieldNumber; }

    void registerField(C_geometric **table, int size) override;
    // Output mode 1 writes the field name and number after the text's record; every other mode
    // writes an ordinary text.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    C_string fieldName;
    int16_t fieldNumber = 0;
};

// The field number of a title-block field name: F1 to F60 give 1 to 60, text1 to text9 give 1
// to 9 and textA on 10 on, indN 30 + N, changeN 40 + N, dateN 50 + N, namN 60 + N, feldA on 19
// on. A name that follows none of these forms gives 0.
int fieldNumberOf(const C_string &name);

// Placeholders of title-block fields among the plain texts. The stored text ends with its line
// end, which the lengths of the title-block forms count: "nam3", "ind4", "date1", "change2",
// "text7", "textB" and "feldA" are placeholders, "date12" is not.
// The field-marker form: "F" and a number 1 to 60.
bool isFieldMarker(const C_string &text);
// The title-block forms: "text" with 1 to 9 or a letter A to F, "ind", "change", "date" and
// "nam" with 1 to 8, "feld" with a letter A to L.
bool isTitleBlockPlaceholder(const C_string &text);

// Replace each plain text below the group (plain groups opened) of the form by a field text made
// from it, in the text's place in its group. Answer how many were replaced.
int convertFieldMarkers(C_group &group);
int convertTitleBlockFields(C_group &group);

// The same over the drawing: the change-block placeholders anywhere in it, the field markers
// only inside its groups (a marker standing alone in the drawing stays a text).
int convertRevisionTexts(C_database &database);
int convertFieldTexts(C_database &database);

// The field texts below the group by field number, size slots (number 0 up to size - 1); a slot
// whose number no field text has stays null. Of two field texts with one number the later one
// counts.
std::vector<C_field_text *> fieldTextsByNumber(C_group &group, int size);

// The field gets the text; its box takes the size of the new text and keeps its upper-left
// corner, and the field's group grows over it. A field that stands in a cell of upright lines of
// its group (a title-block cell) stays inside it, as far from the cell's right side as the field
// starts from its left one: a text longer than the cell is narrowed (its width factor made
// smaller), a box that overruns the cell otherwise is moved into it, and a field narrowed before
// gets its full width back for a text that fits.
void replaceFieldText(C_field_text &field, const C_string &text);
// The same; with centred placement the box keeps its centre instead.
void replaceFieldTextKeepingCentre(C_field_text &field, const C_string &text);
