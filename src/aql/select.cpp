/*
 * Carries out a select on a group in up to three steps: it filters the elements, sorts them and
 * maps each to new values. The expressions of every step refer to the element at hand through the
 * current element of the interpreter, which is set before each evaluation and put back at the end.
 * Sorting first evaluates all keys into one array, then merges row numbers instead of moving
 * values, and last builds the result, nested where a key asks for grouping. Both entry points need
 * a current interpreter, since they use it without a test.
 */
#include "aql/select.h"

#include "aql/errors.h"
#include "aql/eval.h"
#include "aql/interpreter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Makes each element in turn the current element and puts the previous one back at the end.
class current_element_scope
{
public:
    // Saves the flag as well as the value, so a select inside an expression of another select
    // gives the outer one its element back, also when it is left by an exception.
    explicit current_element_scope(aql_interpreter &interpreter)
        : interpreter(interpreter), saved(interpreter.current_element),
          hadElement(interpreter.has_current_element)
    {
    }
    ~current_element_scope()
    {
        interpreter.current_element = saved;
        interpreter.has_current_element = hadElement;
    }
    current_element_scope(const current_element_scope &) = delete;
    current_element_scope &operator=(const current_element_scope &) = delete;

    void set(const aql_value &element)
    {
        interpreter.current_element = element;
        interpreter.has_current_element = true;
    }

private:
    aql_interpreter &interpreter;
    aql_value saved;
    bool hadElement;
};

// ---- sort

// The elements to sort and the values of their keys, the keys of a row side by side in one
// array, so that a large group takes two allocations rather than one per element.
struct sort_rows
{
    std::size_t key_count = 0;
    // These point into the group being sorted, which must stay alive and unchanged until the rows
    // have been emitted.
    std::vector<const aql_value *> elements;
    std::vector<aql_value> keys;

    // With 2 keys, key 1 of row 3 is at 3 * 2 + 1 = 7.
    const aql_value &key(std::uint32_t row, std::size_t k) const { return keys[row * key_count + k]; }
};

// Row numbers: a group's length is a 32-bit integer.
using row_order_list = std::vector<std::uint32_t>;

// The order of the row being placed against a row placed before it, by one key value: below 0
// when it comes first. Errors are reported only when report is set.
int compareKey(aql_interpreter &interpreter, const aql_value &placed, const aql_value &before,
               bool report)
{
    // Values of different types never count as equal, so by this key their rows never share a
    // nested group.
    if (placed.type() != before.type()) {
        if (report)
            aql_type_error(interpreter.report, 166, placed.type(), before.type());
        return 1;
    }
    switch (placed.type()) {
    case aql_type::real: {
        const double a = placed.real(), b = before.real();
        // Reals count as equal when they differ by less than the tolerance times their sum. With
        // 0.001, 100 and 100.1 are equal (0.2001 > 0.1), while 100 comes before 101 (0.201 < 1).
        // The tiny addend makes two zeros equal under a positive tolerance; without it the test
        // would be 0 > 0.
        if (interpreter.tolerance * std::fabs(a + b + 1e-199) > std::fabs(a - b))
            return 0;
        return a < b ? -1 : 1;
    }
    case aql_type::integer:
        return placed.integer() < before.integer() ? -1 : placed.integer() > before.integer();
    case aql_type::string: {
        const std::string_view a = placed.string().view(), b = before.string().view();
        // The common length is compared first, byte by byte; when it is the same, the shorter
        // string comes first, so "ab" goes before "abc".
        const int bytes = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
        if (bytes != 0)
            return bytes;
        return a.size() < b.size() ? -1 : a.size() > b.size();
    }
    case aql_type::object:
        // Two different objects answer 1 whichever is placed, so this tells equal from unequal but
        // sets no order between them.
        return placed.object() == before.object() ? 0 : 1;
    case aql_type::boolean:
        return int(placed.boolean()) - int(before.boolean());
    default:
        if (report)
            aql_runtime_error(interpreter.report, 167);
        // A type without an order counts as equal, which leaves the decision to the keys that
        // follow.
        return 0;
    }
}

class row_order
{
public:
    row_order(aql_interpreter &interpreter, const std::vector<const aql_sort_key *> &keys)
        : interpreter(interpreter), keys(keys)
    {
    }

    // Keys from the first to the last given one (exclusive); a descending key reverses its order.
    int compare(const sort_rows &rows, std::uint32_t placed, std::uint32_t before,
                std::size_t from, std::size_t to, bool report) const
    {
        // The first key that differs decides; later keys matter only among rows equal so far.
        for (std::size_t k = from; k < to; ++k) {
            int order = compareKey(interpreter, rows.key(placed, k), rows.key(before, k), report);
            if (!(keys[k]->flags & aql_sort_flag::ascending))
                order = -order;
            if (order != 0)
                return order;
        }
        return 0;
    }

    // A stable merge sort: a later row goes before an earlier one only when it compares below.
    void sort(row_order_list &order, const sort_rows &rows) const
    {
        row_order_list merged(order.size());
        // Runs of width sorted rows are merged in pairs, then the width doubles: 5 rows take
        // passes of width 1, 2 and 4. The limits are cut to the row count, so in the pass of width
        // 2 the fifth row has no partner and is just copied.
        for (std::size_t width = 1; width < order.size(); width *= 2) {
            for (std::size_t low = 0; low < order.size(); low += 2 * width) {
                const std::size_t middle = std::min(low + width, order.size());
                const std::size_t high = std::min(low + 2 * width, order.size());
                std::size_t a = low, b = middle, out = low;
                while (a < middle && b < high) {
                    // On a tie the row of the left run is taken, which keeps the sort stable.
                    // Errors are reported here, while emit compares silently, so the same pair is
                    // not reported again.
                    if (compare(rows, order[b], order[a], 0, keys.size(), true) < 0)
                        merged[out++] = order[b++];
                    else
                        merged[out++] = order[a++];
                }
                while (a < middle)
                    merged[out++] = order[a++];
                while (b < high)
                    merged[out++] = order[b++];
            }
            // Each pass has filled every place of merged, so after the swap order holds the longer
            // runs and the old array is free for the next pass.
            order.swap(merged);
        }
    }

    // Appends the rows of the range to the group, those sharing the values of the keys up to a
    // grouping key collected into nested groups.
    void emit(const row_order_list &order, const sort_rows &rows, std::size_t low,
              std::size_t high, std::size_t level, aql_group &target) const
    {
        // Finds the next grouping key from level on. When there is none, the rows go flat into the
        // target, which also ends the recursion.
        std::size_t grouping = level;
        while (grouping < keys.size() && !(keys[grouping]->flags & aql_sort_flag::grouping))
            ++grouping;
        if (grouping == keys.size()) {
            for (std::size_t i = low; i < high; ++i)
                target.append(*rows.elements[order[i]]);
            return;
        }
        while (low < high) {
            std::size_t end = low + 1;
            // Sorting has put equal rows side by side, so a run ends at the first row that
            // differs. Rows are compared with the first row of the run, not their neighbour, so
            // small differences within the tolerance cannot add up. Keys before level were already
            // matched by the caller.
            while (end < high &&
                   compare(rows, order[end], order[low], level, grouping + 1, false) == 0)
                ++end;
            aql_value nested;
            // A row that shares its keys with no other still gets a nested group of its own: key
            // values 1, 1, 2 give a group of two elements and a group of one.
            nested.set_group();
            emit(order, rows, low, end, grouping + 1, nested.group());
            target.append(nested);
            low = end;
        }
    }

private:
    aql_interpreter &interpreter;
    const std::vector<const aql_sort_key *> &keys;
};

} // namespace

void aql_sort(const aql_value &group, const aql_sort_key *keyList, aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    std::vector<const aql_sort_key *> keys;
    // Putting each key in front reverses the list, so its last entry becomes keys[0] and weighs
    // most.
    for (const aql_sort_key *key = keyList; key; key = key->next)
        keys.insert(keys.begin(), key);

    sort_rows rows;
    rows.key_count = keys.size();
    const auto count = static_cast<std::size_t>(group.group().length());
    rows.elements.reserve(count);
    rows.keys.reserve(count * keys.size());
    {
        current_element_scope current(interpreter);
        // The key list is visible in the interpreter only while the keys are evaluated; it is null
        // again before any rows are compared.
        interpreter.sort_keys = keyList;
        for (aql_element *element = group.group().first(); element; element = element->next) {
            current.set(element->value);
            const auto row = static_cast<std::uint32_t>(rows.elements.size());
            rows.elements.push_back(&element->value);
            rows.keys.resize(rows.keys.size() + keys.size());
            // Each key is evaluated once per element, not once per comparison. The array grows
            // only between rows, so the place an evaluation writes to does not move meanwhile.
            for (std::size_t k = 0; k < keys.size(); ++k)
                aql_eval(keys[k]->key, rows.keys[row * keys.size() + k]);
        }
        interpreter.sort_keys = nullptr;
    }
    row_order_list order(rows.elements.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const row_order ordering(interpreter, keys);
    ordering.sort(order, rows);
    // The elements of the source group are still read through the stored pointers from here on.
    result.set_group();
    ordering.emit(order, rows, 0, order.size(), 0, result.group());
}

void aql_select(const aql_select_record &select, const aql_value &source, aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    // Without a condition, sort keys or items, the source passes through as it is.
    aql_value selected(source);
    current_element_scope current(interpreter);
    if (select.where) {
        aql_value kept, condition;
        kept.set_group();
        for (aql_element *element = source.group().first(); element; element = element->next) {
            current.set(element->value);
            aql_eval(select.where, condition);
            // A condition that is not a boolean drops the element, just as false does.
            if (condition.is(aql_type::boolean) && condition.boolean())
                kept.group().append(element->value);
        }
        selected = kept;
    }
    if (select.sort_keys) {
        aql_value sorted;
        aql_sort(selected, select.sort_keys, sorted);
        selected = sorted;
    }
    if (!select.items) {
        result = selected;
        return;
    }
    aql_value mapped, item;
    mapped.set_group();
    for (aql_element *element = selected.group().first(); element; element = element->next) {
        current.set(element->value);
        // A single item gives its bare value, several give a group: two items over three elements
        // make a group of three groups of two values.
        if (!select.items->next) {
            aql_eval(select.items->expression, item);
        } else {
            // Started anew for each element, so the values of the one before are not carried over.
            item.set_group();
            aql_value value;
            for (const aql_select_item *entry = select.items; entry; entry = entry->next) {
                aql_eval(entry->expression, value);
                item.group().append(value);
            }
        }
        mapped.group().append(item);
    }
    result = mapped;
}
