#pragma once

#include "foundation/geometry.h"

// Growable arrays for many entries with indexed access. Entries live in fixed blocks held by a
// ring of nodes whose first node is the list object itself, so an entry never moves while the
// list grows. Indexing walks one node per node capacity; a large block size keeps the walk short.

class C_geometric;

// Element pointers in blocks of a chosen size, 20 blocks per node. Never owns the elements.
class C_mglist
{
public:
    static constexpr int blocksPerNode = 20;
    static constexpr int defaultBlockSize = 100;

    // A block size of 0 means the default.
    explicit C_mglist(int blockSize = 0);
    C_mglist(const C_mglist &other);
    C_mglist &operator=(const C_mglist &other);
    ~C_mglist();

    // Stores the pointer as the next entry; answers the new count.
    int append(C_geometric *entry);
    // Entry i; i outside 0..count-1 is an internal error.
    C_geometric *&operator[](int i);
    C_geometric *const &operator[](int i) const;
    int count() const { return entries; }
    // Keeps only the first block of the first node; count 0.
    void clear();
private:
    struct Node
    {
        Node *next;
        Node *previous;
        C_geometric **blocks[blocksPerNode];
    };

    C_geometric **newBlock() const;
    void addBlock();
    void appendAll(const C_mglist &other);
    C_geometric **slot(int i) const;

    Node first; // first.previous is the last node
    int entries = 0;
    int blockSize;
};

// Copies of points, 16 per node.
class C_mplist
{
public:
    static constexpr int pointsPerNode = 16;

    C_mplist();
    C_mplist(const C_mplist &other);
    C_mplist &operator=(const C_mplist &other);
    ~C_mplist() { clear(); }

    // Stores a copy as the next point; answers the new count.
    int append(const C_point &p);
    // Point n; n outside 0..count-1 is an internal error.
    C_point &operator[](int n);
    const C_point &operator[](int n) const;
    int count() const { return points; }
    // Frees every node after the first; count 0.
    void clear();

private:
    struct Node
    {
        Node *next;
        Node *previous;
        C_point points[pointsPerNode];
    };

    void appendAll(const C_mplist &other);

    Node first; // first.previous is the last node
    int points = 0;
};
