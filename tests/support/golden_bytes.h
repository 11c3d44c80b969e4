#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Big-endian pieces for writing expected file bytes by hand in tests.
using Bytes = std::vector<uint8_t>;

inline Bytes int16(int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    return {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

inline Bytes int32(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

inline Bytes float64(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    Bytes bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    return bytes;
}

// A string as the files hold it: a 16-bit length, then the bytes.
inline Bytes text16(const std::string &s)
{
    Bytes bytes = int16(static_cast<int16_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
