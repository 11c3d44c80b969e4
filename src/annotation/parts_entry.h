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
// drawn form is its members, a text and at most one line, built once when it is made.
class C_parts_entry : public C_group
{
public:
    static constexpr int typeCode = typePartsEntry;

    // The reader's entry: empty, value 0.
    C_parts_entry();
    // A new entry with its text centred on textPosition and a leader from leaderPoint when that
    // lies outside the text. The caller's Nr receives a trailing LF.
    C_parts_entry(const C_string &text1, const C_string &text2, const C_string &text3,
                  const C_string &text4, double value, const C_string &db, C_string &nr,
                  const C_point &leaderPoint, const C_point &textPosition);

    // Fills an empty entry from a record of kind 50 or 51 of the oldest drawing format; 0 on
    // success, -1 for another kind or when the stream ends inside the record.
    short convertLegacyRecord(C_instream &in, const C_legacy_record &record);
    // 1 when the DB text equals the text exactly.
    int hasDb(const C_string &text) const;
};

// Enters the parts-list entry into the element factory.
void registerPartsEntryElement();
