#include "foundation/lists.h"

#include "foundation/error_hook.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The scratch array of the sorting operations; running out of memory here is an internal error.
std::unique_ptr<void *[]> newEntryArray(int n)
{
    std::unique_ptr<void *[]> entries(new (std::nothrow) void *[n]);
    if (!entries)
        fatalError("C_slist (merge)", 1);
    return entries;
}

} // namespace

void stableSort(void **entries, int n, T_list_compare compare)
{
    std::stable_sort(entries, entries + n,
                     [compare](void *a, void *b) { return compare(&a, &b) < 0; });
}

C_slist::~C_slist()
{
    if (last)
        fatalError("~C_slist", 14);
}

// Puts a new node after the last node, which makes it the first one.
void C_slist::link(Node *node)
{
    if (last) {
        node->next = last->next;
        last->next = node;
    } else {
        node->next = node;
        last = node;
    }
}

void C_slist::insert(void *data)
{
    if (!data)
        fatalError("C_slist (insert)", 39);
    Node *node = new (std::nothrow) Node{nullptr, data};
    if (!node)
        fatalError("C_slist (insert)", 1);
    link(node);
}

void C_slist::append(void *data)
{
    if (!data)
        fatalError("C_slist (append)", 39);
    Node *node = new (std::nothrow) Node{nullptr, data};
    if (!node)
        fatalError("C_slist (append)", 1);
    link(node);
    last = node;
}

void *C_slist::get()
{
    if (!last)
        return nullptr;
    Node *first = last->next;
    void *data = first->data;
    unlink(last, first);
    return data;
}

// Frees node, which follows previous. When node was the last of several, the last-node pointer
// moves on to the old first node.
void C_slist::unlink(Node *previous, Node *node)
{
    if (node == previous) {
        last = nullptr;
    } else {
        previous->next = node->next;
        if (node == last)
            last = node->next;
    }
    delete node;
}

bool C_slist::remove(const void *data)
{
    if (!last)
        return false;
    Node *previous = last;
    do {
        Node *node = previous->next;
        if (node->data == data) {
            unlink(previous, node);
            return true;
        }
        previous = node;
    } while (previous != last);
    return false;
}

void C_slist::removeEach(const C_slist &other)
{
    // The nodes from the first on, each with the index of its neighbours in a ring that keeps
    // the order while nodes leave it.
    std::vector<Node *> nodes;
    std::unordered_map<const void *, std::size_t> at;
    if (last) {
        Node *node = last;
        do {
            node = node->next;
            if (!at.emplace(node->data, nodes.size()).second) {
                // A pointer held twice: which node goes depends on where the list starts then.
                C_slist_iterator removals(other);
                while (void *data = removals.next())
                    remove(data);
                return;
            }
            nodes.push_back(node);
        } while (node != last);
    }
    const std::size_t n = nodes.size();
    if (n == 0)
        return;
    std::vector<std::size_t> before(n), after(n);
    for (std::size_t i = 0; i < n; ++i) {
        before[i] = (i + n - 1) % n;
        after[i] = (i + 1) % n;
    }
    std::vector<bool> gone(n, false);
    std::size_t lastIndex = n - 1, left = n;
    C_slist_iterator removals(other);
    while (void *data = removals.next()) {
        const auto found = at.find(data);
        if (left == 0 || found == at.end() || gone[found->second])
            continue;
        const std::size_t i = found->second;
        gone[i] = true;
        --left;
        // As in unlink: the last node leaving hands its place to the old first node.
        if (i == lastIndex)
            lastIndex = after[i];
        after[before[i]] = after[i];
        before[after[i]] = before[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        if (gone[i])
            delete nodes[i];
    if (left == 0) {
        last = nullptr;
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!gone[i])
            nodes[i]->next = nodes[after[i]];
    last = nodes[lastIndex];
}

int C_slist::count() const
{
    if (!last)
        return 0;
    int n = 0;
    const Node *node = last;
    do {
        ++n;
        node = node->next;
    } while (node != last);
    return n;
}

void C_slist::clear()
{
    while (last)
        get();
}

void C_slist::take(C_slist &other)
{
    if (last)
        fatalError("C_slist::take()", 14);
    last = std::exchange(other.last, nullptr);
}

void C_slist::subtract(const C_slist &other, T_list_compare compare)
{
    C_slist_iterator removals(other);
    while (void *r = removals.next()) {
        C_slist_iterator candidates(*this);
        while (void *s = candidates.next()) {
            if (compare(&r, &s) == 0) {
                remove(s);
                break;
            }
        }
    }
}

// Empties the list into entries, first entry first.
void C_slist::moveInto(void **entries)
{
    while (last)
        *entries++ = get();
}

void C_slist::merge(C_slist &other, T_list_compare compare)
{
    const int ownCount = count();
    const int n = ownCount + other.count();
    if (n == 0)
        return;
    auto entries = newEntryArray(n);
    moveInto(entries.get());
    other.moveInto(entries.get() + ownCount);
    stableSort(entries.get(), n, compare);
    insert(entries[0]);
    for (int i = 1; i < n; ++i)
        if (compare(&entries[i], &last->next->data) != 0)
            insert(entries[i]);
}

// Each run of equal entries in the sorted array is kept only when it has length one. Runs are
// compared from their first entry, so the comparator never sees a null entry.
void C_slist::keepSingles(T_list_compare compare)
{
    const int n = count();
    auto entries = newEntryArray(n);
    moveInto(entries.get());
    stableSort(entries.get(), n, compare);
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && compare(&entries[start], &entries[end]) == 0)
            ++end;
        if (end - start == 1)
            insert(entries[start]);
        start = end;
    }
}

void C_slist::sort(T_list_compare compare)
{
    const int n = count();
    auto entries = newEntryArray(n);
    moveInto(entries.get());
    stableSort(entries.get(), n, compare);
    for (int i = 0; i < n; ++i)
        insert(entries[i]);
}

void *C_slist_iterator::next()
{
    if (!list->last) {
        current = nullptr;
        return nullptr;
    }
    const C_slist::Node *first = list->last->next;
    if (!current) {
        current = first;
    } else {
        current = current->next;
        if (current == first) {
            current = nullptr;
            return nullptr;
        }
    }
    return current->data;
}
