#include "annotation/parts_entry.h"

C_parts_entry::C_parts_entry() = default;

C_parts_entry::C_parts_entry(const C_string &, const C_string &, const C_string &,
                             const C_string &, double, const C_string &, C_string &,
                             const C_point &, const C_point &)
{
}

short C_parts_entry::convertLegacyRecord(C_instream &, const C_legacy_record &) { return -1; }

int C_parts_entry::hasDb(const C_string &) const { return 0; }

void registerPartsEntryElement() {}
