#pragma once

#include "annotation/text.h"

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
