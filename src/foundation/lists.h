#pragma once

// The general list of the system: a ring of untyped pointers, with typed wrappers. The lists
// never own what their entries point to; they own only their nodes.

// Compares two entries as for a standard sort: each argument points to an entry pointer; the
// result is negative, 0 or positive.
using T_list_compare = int (*)(const void *a, const void *b);

// Sorts n pointers ascending in O(n log n); entries that compare equal keep their order.
void stableSort(void **entries, int n, T_list_compare compare);

// A circular singly linked ring reached through its last node, whose next is the first node, so
// both ends are reached in one step. Entries are never null. A list must be empty when it is
// destroyed: its owner empties it with clear, get or take.
class C_slist
{
public:
    C_slist() = default;
    ~C_slist();
    C_slist(const C_slist &) = delete;
    C_slist &operator=(const C_slist &) = delete;

    bool isEmpty() const { return last == nullptr; }
    // Adds at the front.
    void insert(void *data);
    // Adds at the back.
    void append(void *data);
    // Takes out the first entry; null when the list is empty.
    void *get();
    // Takes out the first node holding this very pointer. Removing the last node of several
    // makes the old first entry the last one (a, b, c without c gives b, a); callers rely on it.
    bool remove(const void *data);
    // The same as remove for each entry of other in order, in time linear in both lists when
    // this list holds each pointer once (a selection does).
    void removeEach(const C_slist &other);
    int count() const;
    // Frees the nodes, never the data.
    void clear();
    // Takes over all nodes of other, which ends empty; this list must be empty.
    void take(C_slist &other);

    // For each entry of other, in order, removes the first entry of this list comparing equal.
    void subtract(const C_slist &other, T_list_compare compare);
    // Moves the entries of both lists into this one, largest first, equal neighbours kept once.
    void merge(C_slist &other, T_list_compare compare);
    // Keeps only the entries that occur once, largest first.
    void keepSingles(T_list_compare compare);
    // Sorts the entries, largest first.
    void sort(T_list_compare compare);

private:
    friend class C_slist_iterator;

    struct Node
    {
        Node *next;
        void *data;
    };

    void link(Node *node);
    void unlink(Node *previous, Node *node);
    void moveInto(void **entries);

    Node *last = nullptr;
};

// Walks a list from the first entry. After the end it answers null once and then starts again at
// the first entry.
class C_slist_iterator
{
public:
    explicit C_slist_iterator(const C_slist &list) : list(&list) {}

    void *next();

private:
    const C_slist::Node *current = nullptr;
    const C_slist *list;
};

template <class T> class C_tlist_iterator;

// A C_slist of T pointers: every operation forwards and only casts.
template <class T> class C_tlist
{
public:
    bool isEmpty() const { return list.isEmpty(); }
    void insert(T *data) { list.insert(data); }
    void append(T *data) { list.append(data); }
    T *get() { return static_cast<T *>(list.get()); }
    bool remove(const T *data) { return list.remove(data); }
    void removeEach(const C_tlist &other) { list.removeEach(other.list); }
    int count() const { return list.count(); }
    void clear() { list.clear(); }
    void take(C_tlist &other) { list.take(other.list); }
    void subtract(const C_tlist &other, T_list_compare compare)
    {
        list.subtract(other.list, compare);
    }
    void merge(C_tlist &other, T_list_compare compare) { list.merge(other.list, compare); }
    void keepSingles(T_list_compare compare) { list.keepSingles(compare); }
    void sort(T_list_compare compare) { list.sort(compare); }

    // For lists of heap objects: takes every entry out and deletes it.
    void deleteAll()
    {
        while (T *entry = get())
            delete entry;
    }

private:
    friend class C_tlist_iterator<T>;

    C_slist list;
};

template <class T> class C_tlist_iterator
{
public:
    explicit C_tlist_iterator(const C_tlist<T> &list) : iterator(list.list) {}

    T *next() { return static_cast<T *>(iterator.next()); }

private:
    C_slist_iterator iterator;
};
