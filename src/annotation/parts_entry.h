#pragma once

#include "database/group.h"
#include "database/type_codes.h"
#include "foundation/strings.h"

#include <cstdint>

class C_address_map;
class C_instream;
class C_outstream;
struct C_legacy_record;

// An entry of the parts list: the part's position text (Nr) centred on a point, with a leader to
// the part, and the data of the part (DB text, ID, quantity, value and four further texts). Its
// drawn form is its members, a text and at most one line, built once when it is made; drawing,
// picking and transforming are the group's.
class C_parts_entry : public C_group
{
public:
    static constexpr int typeCode = typePartsEntry;

    // The reader's entry: empty, value 0.
    C_parts_entry();
    // A new entry with its text centred on textPosition and a leader from leaderPoint when that
    // lies outside the text. The caller's Nr receives a trailing LF, and the settings' current
    // text style takes it as its text.
    C_parts_entry(const C_string &text1, const C_string &text2, const C_string &text3,
                  const C_string &text4, double value, const C_string &db, C_string &nr,
                  const C_point &leaderPoint, const C_point &textPosition);
    // The copies keep every field of the part, so copying loses no data.
    C_parts_entry(const C_parts_entry &other);
    C_parts_entry(C_parts_entry &source, C_address_map &map);

    const C_string &getDb() const { return db; }
    int32_t getId() const { return id; }
    int32_t getQuantity() const { return quantity; }
    double getValue() const { return value; }
    const C_string &getNr() const { return nr; }
    // Text 1 to 4 by index 0 to 3.
    const C_string &getText(int index) const { return texts[index]; }

    // Fills an empty entry from a record of kind 50 or 51 of the oldest drawing format; 0 on
    // success, -1 for another kind or when the stream ends inside the record.
    short convertLegacyRecord(C_instream &in, const C_legacy_record &record);
    // 1 when the DB text equals the text exactly.
    int hasDb(const C_string &text) const;

    // Element interface.
    int type() override { return typeCode; }
    // In the translator file and the curve exports the members' records alone, else the entry's
    // record around its members.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    // A copy when DB, Nr and the four texts are equal and the members are copies.
    bool isaCopyOf(C_geometric *other) override;
    void print() override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // The transforming commands put the transformed copy in the entry's place: it is an entry
    // with the same data around the transformed members.
    C_geometric *transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                   C_element_list &copies) override;
    C_geometric *transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                    C_element_list &copies) override;

private:
    C_parts_entry *entryAround(C_geometric *transformedGroup);
    bool convertLineRecord(C_instream &in, const C_legacy_record &record);
    bool convertDataRecord(C_instream &in, const C_legacy_record &record);

    C_string db;
    int32_t id = 0;
    int32_t quantity = 0;
    double value = 0.0;
    C_string nr;
    C_string texts[4];
};

// Enters the parts-list entry into the element factory.
void registerPartsEntryElement();
