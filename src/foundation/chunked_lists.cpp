/*
 * Keeps entries in rings of nodes anchored by a node inside the list object, so append reaches the
 * last node through first.previous without a walk. The running count alone decides where the next
 * entry goes and when a block or node is due, so clear() must reset it together with the ring.
 * Copying appends entry by entry into blocks of the copy's own.
 */
#include "foundation/chunked_lists.h"

#include "foundation/error_hook.h"

#include <utility>

C_mglist::C_mglist(int blockSize)
    : first{&first, &first, {}}, blockSize(blockSize > 0 ? blockSize : defaultBlockSize)
{
    // append adds no block while the count is 0, so the first block has to exist from the start.
    first.blocks[0] = newBlock();
}

C_mglist::C_mglist(const C_mglist &other) : C_mglist(other.blockSize)
{
    appendAll(other);
}

// Takes over the other's block size and all its entries.
C_mglist &C_mglist::operator=(const C_mglist &other)
{
    if (this == &other)
        return *this;
    clear();
    blockSize = other.blockSize;
    // clear() leaves this block at its old size; append would write past its end if the new block
    // size were larger.
    delete[] first.blocks[0];
    first.blocks[0] = newBlock();
    appendAll(other);
    return *this;
}

C_mglist::~C_mglist()
{
    clear();
    delete[] first.blocks[0];
}

C_geometric **C_mglist::newBlock() const
{
    return new C_geometric *[blockSize]();
}

// The entry about to be stored starts a block: the next block of the last node, or the first
// block of a new node when the last node is full.
void C_mglist::addBlock()
{
    // With blocks of 100, entry 300 gives 3, the fourth block of the last node; entry 2000 gives 0
    // and so needs a new node.
    const int index = entries / blockSize % blocksPerNode;
    Node *last = first.previous;
    if (index != 0) {
        last->blocks[index] = newBlock();
        return;
    }
    Node *node = new Node{&first, last, {newBlock()}};
    last->next = node;
    first.previous = node;
}

int C_mglist::append(C_geometric *entry)
{
    if (entries != 0 && entries % blockSize == 0)
        addBlock();
    first.previous->blocks[entries / blockSize % blocksPerNode][entries % blockSize] = entry;
    return ++entries;
}

C_geometric **C_mglist::slot(int i) const
{
    if (i < 0 || i >= entries)
        fatalError("C_mglist[]", 37);
    // With blocks of 100 a node holds 2000 entries: entry 2345 is one node on, in block 345 / 100
    // = 3, at place 45.
    const int perNode = blocksPerNode * blockSize;
    const Node *node = &first;
    for (int n = i / perNode; n > 0; --n)
        node = node->next;
    return &node->blocks[i % perNode / blockSize][i % blockSize];
}

C_geometric *&C_mglist::operator[](int i)
{
    return *slot(i);
}

C_geometric *const &C_mglist::operator[](int i) const
{
    return *slot(i);
}

void C_mglist::clear()
{
    // Block 0 stays because the next append writes into it without allocating.
    for (int b = 1; b < blocksPerNode; ++b) {
        delete[] first.blocks[b];
        first.blocks[b] = nullptr;
    }
    for (Node *node = first.next; node != &first;) {
        Node *next = node->next;
        // Blocks not yet reached are null, which delete[] ignores.
        for (C_geometric **block : node->blocks)
            delete[] block;
        delete node;
        node = next;
    }
    first.next = first.previous = &first;
    entries = 0;
}

// Walks the other's nodes along: indexing each entry would walk from the first node every time.
void C_mglist::appendAll(const C_mglist &other)
{
    const int perNode = blocksPerNode * other.blockSize;
    const Node *node = &other.first;
    for (int i = 0; i < other.entries; ++i) {
        // Steps on only when a further entry exists, so a full last node does not lead back round
        // to the first.
        if (i > 0 && i % perNode == 0)
            node = node->next;
        append(node->blocks[i % perNode / other.blockSize][i % other.blockSize]);
    }
}

C_mplist::C_mplist() : first{&first, &first, {}} {}

C_mplist::C_mplist(const C_mplist &other) : C_mplist()
{
    appendAll(other);
}

C_mplist &C_mplist::operator=(const C_mplist &other)
{
    if (this == &other)
        return *this;
    clear();
    appendAll(other);
    return *this;
}

int C_mplist::append(const C_point &p)
{
    // The first node is part of the list, so point 16 is the first to need a new one.
    if (points != 0 && points % pointsPerNode == 0) {
        Node *last = first.previous;
        Node *node = new Node{&first, last, {}};
        last->next = node;
        first.previous = node;
    }
    first.previous->points[points % pointsPerNode] = p;
    return ++points;
}

const C_point &C_mplist::operator[](int n) const
{
    if (n < 0 || n >= points)
        fatalError("C_mplist[]", 37);
    const Node *node = &first;
    for (int k = n / pointsPerNode; k > 0; --k)
        node = node->next;
    return node->points[n % pointsPerNode];
}

C_point &C_mplist::operator[](int n)
{
    // Shares the range check and walk of the const version; the cast only restores the access this
    // non-const list already grants.
    return const_cast<C_point &>(std::as_const(*this)[n]);
}

void C_mplist::clear()
{
    for (Node *node = first.next; node != &first;) {
        Node *next = node->next;
        delete node;
        node = next;
    }
    first.next = first.previous = &first;
    points = 0;
}

void C_mplist::appendAll(const C_mplist &other)
{
    for (int n = 0; n < other.points; ++n)
        append(other[n]);
}
