/*
 * Packs element pointers into a byte stream of address differences and unpacks them in order,
 * without ever following a pointer. push_back and C_reader::next must agree on the byte format and
 * on the marks. At each multiple of markEvery the address goes whole into marks, adds nothing to
 * bytes, and decoding restarts there.
 */
#include "database/element_sequence.h"

namespace {

// A difference as an unsigned number, small for small steps either way.
uint64_t zigzag(uintptr_t from, uintptr_t to)
{
    const auto step = static_cast<int64_t>(to - from);
    // Folds the sign into bit 0: a step of 8 gives 16 and a step of -8 gives 15, so both fit one
    // byte.
    return (static_cast<uint64_t>(step) << 1) ^ static_cast<uint64_t>(step >> 63);
}

uintptr_t unzigzag(uintptr_t from, uint64_t value)
{
    const uint64_t step = (value >> 1) ^ (0 - (value & 1));
    return from + static_cast<uintptr_t>(step);
}

} // namespace

C_element_sequence::C_element_sequence(std::initializer_list<C_geometric *> elements)
{
    for (C_geometric *element : elements)
        push_back(element);
}

void C_element_sequence::push_back(C_geometric *element)
{
    const auto address = reinterpret_cast<uintptr_t>(element);
    if (count % markEvery == 0) {
        marks.push_back({address, bytes.size()});
    } else {
        // Seven bits a byte, the high bit set on all but the last.
        for (uint64_t value = zigzag(last, address);; value >>= 7) {
            if (value < 0x80) {
                bytes.push_back(static_cast<uint8_t>(value));
                break;
            }
            bytes.push_back(static_cast<uint8_t>(value | 0x80));
        }
    }
    // Set after a mark too, since the next element is stored relative to it.
    last = address;
    ++count;
}

void C_element_sequence::reserve(size_t elements)
{
    bytes.reserve(elements * 2);
    marks.reserve(elements / markEvery + 1);
}

C_element_sequence::C_reader::C_reader(const C_element_sequence &sequence, size_t from)
    : sequence(sequence), position(from / markEvery * markEvery)
{
    // Differences need their predecessors: a start at 5000 begins at mark 4096 and decodes 904
    // elements first.
    while (position < from)
        next();
}

C_geometric *C_element_sequence::C_reader::next()
{
    if (position % markEvery == 0) {
        const C_mark &mark = sequence.marks[position / markEvery];
        address = mark.address;
        byte = mark.byte;
    } else {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = sequence.bytes[byte++];
            value |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (b < 0x80)
                break;
        }
        address = unzigzag(address, value);
    }
    ++position;
    return reinterpret_cast<C_geometric *>(address);
}
