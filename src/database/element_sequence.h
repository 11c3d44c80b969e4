#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class C_geometric;

// Elements in an order, as a plot walks them: each kept as the difference of its address from
// the one before, in as few bytes as that takes. The elements of a drawing lie close together
// in memory, so the order of half a million takes about a megabyte instead of four. Read front
// to back, from any position.
class C_element_sequence
{
public:
    C_element_sequence() = default;
    C_element_sequence(std::initializer_list<C_geometric *> elements);

    void push_back(C_geometric *element);
    // Room for count elements a few bytes each, so that a long order grows without copies.
    void reserve(size_t count);
    size_t size() const { return count; }

    // Reads the elements one after the other from a position on.
    class C_reader
    {
    public:
        C_reader(const C_element_sequence &sequence, size_t from);
        // The element at the position; the position moves on. Not past the end.
        C_geometric *next();

    private:
        const C_element_sequence &sequence;
        size_t position;
        size_t byte = 0;
        uintptr_t address = 0;
    };

private:
    // Every markEvery-th element is kept whole, with where the bytes of the next one start, so
    // that a reader starts near any position.
    static constexpr size_t markEvery = 4096;
    struct C_mark
    {
        uintptr_t address;
        size_t byte;
    };

    std::vector<uint8_t> bytes;
    std::vector<C_mark> marks;
    uintptr_t last = 0;
    size_t count = 0;
};
