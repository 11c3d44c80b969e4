#pragma once

#include "aql/tree.h"
#include "aql/values.h"

// The select expression over a group: the where condition filters the elements, the sort keys
// order them (and nest them for a key with "and group"), the select list maps each element.
// Inside these clauses "." is the element being looked at.

// Filters, sorts and maps the source group into the result as the record's clauses say.
void aql_select(const aql_select_record &select, const aql_value &source, aql_value &result);

// A new group of the elements ordered by the keys (the list holds the last key first), stable.
void aql_sort(const aql_value &group, const aql_sort_key *keys, aql_value &result);
