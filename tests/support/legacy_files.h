#pragma once

#include "support/golden_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace legacy_files {

// Drawing files of the old binary format, written piece by piece:
//   2048-byte header block: "xx3.50" puts version 350 at bytes 2..5, byte 60 the DIN digit;
//   origin x, y and scale (doubles); an 8-byte marker, "$$EB" when layer names follow;
//   3 doubles and an int of spare; the layer names (4 bytes, count, then layer, length, name);
//   a table (count, then per entry 2 doubles and 2 ints); the records, each a 60-byte header
//   (poi1, poi2 ints; grp, eb, code, la, sta, col, a1, igr shorts; alg int; d.x, d.y, d.arc,
//   mfak doubles) and the data of its code. Numbers are big-endian.
inline Bytes headerBlock(char dinDigit)
{
    Bytes block(2048, 0);
    std::memcpy(block.data(), "xx3.50", 6);
    block[60] = static_cast<uint8_t>(dinDigit);
    return block;
}

inline Bytes doubles(std::initializer_list<double> values)
{
    Bytes bytes;
    for (double v : values) {
        const Bytes one = float64(v);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

inline Bytes text(const std::string &s, std::size_t size)
{
    Bytes bytes(size, 0);
    std::memcpy(bytes.data(), s.data(), std::min(s.size(), size));
    return bytes;
}

struct C_record
{
    int16_t code;
    Bytes data{};
    int16_t eb = 3;
    int16_t la = 2;
    int16_t sta = 1;
    int16_t col = 6;
    int32_t alg = 0;
    double arc = 0.0;
    int16_t igr = 0;
};

inline Bytes recordBytes(const C_record &r)
{
    return join({int32(0), int32(0), int16(0), int16(r.eb), int16(r.code), int16(r.la),
                 int16(r.sta), int16(r.col), int16(0), int16(r.igr),
                 int32(static_cast<uint32_t>(r.alg)), doubles({0, 0, r.arc, 1.0}), r.data});
}

struct C_old_file
{
    std::vector<C_record> records{};
    Bytes layerNames{}; // with the marker when not empty
    int tableEntries = 0;
    char dinDigit = '2';
};

inline Bytes fileBytes(const C_old_file &f)
{
    Bytes all = join({headerBlock(f.dinDigit), doubles({5, 7, 2}),
                      text(f.layerNames.empty() ? "" : "$$EB", 8), doubles({0, 0, 0}), int32(0),
                      f.layerNames, int32(static_cast<uint32_t>(f.tableEntries))});
    const auto append = [&all](const Bytes &part) {
        all.insert(all.end(), part.begin(), part.end());
    };
    for (int i = 0; i < f.tableEntries; ++i)
        append(join({doubles({1, 2}), int32(3), int32(4)}));
    for (const C_record &r : f.records)
        append(recordBytes(r));
    return all;
}

} // namespace legacy_files
