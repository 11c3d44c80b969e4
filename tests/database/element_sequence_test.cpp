#include "database/element_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

C_geometric *at(uintptr_t address)
{
    return reinterpret_cast<C_geometric *>(address);
}

// Addresses near each other, far apart either way, the same one twice, and the ends of the
// address space, over several thousand elements: each comes back, read from any position on.
TEST(ElementSequenceTest, GivesBackEveryElementFromAnyPositionOn)
{
    std::vector<C_geometric *> elements;
    uintptr_t address = 0x7f0000001000;
    for (int i = 0; i < 10000; ++i) {
        switch (i % 7) {
        case 0: address += 72; break;
        case 1: address -= 104; break;
        case 2: address += uintptr_t{1} << 40; break;
        case 3: address -= uintptr_t{1} << 40; break;
        case 4: break;
        case 5: address = i % 2 ? UINTPTR_MAX - 7 : 8; break;
        default: address = 0x7f0000001000 + static_cast<uintptr_t>(i) * 4096; break;
        }
        elements.push_back(at(address));
    }
    C_element_sequence sequence;
    sequence.reserve(elements.size());
    for (C_geometric *element : elements)
        sequence.push_back(element);
    ASSERT_EQ(sequence.size(), elements.size());
    for (const size_t from : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097},
                              size_t{8191}, size_t{9999}}) {
        C_element_sequence::C_reader reader(sequence, from);
        for (size_t i = from; i < elements.size(); ++i)
            ASSERT_EQ(reader.next(), elements[i]) << "from " << from << " at " << i;
    }
    const C_element_sequence listed{at(16), at(8), at(0x123456789)};
    C_element_sequence::C_reader reader(listed, 1);
    EXPECT_EQ(reader.next(), at(8));
    EXPECT_EQ(reader.next(), at(0x123456789));
}

} // namespace
