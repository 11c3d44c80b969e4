#pragma once

#include <concepts>
#include <cstdint>

// A set of element type codes, used as a pick filter. Code c is held in bit c mod 32, so the
// codes 32 to 36 share their bits with 0 to 4 (which no element uses).
class C_type_set
{
public:
    // The first code and the further codes up to a terminating 0: C_type_set(11, 12, 0). The first
    // code is taken even when it is 0; codes after the terminating 0 are ignored.
    template <std::convertible_to<int>... Codes>
    constexpr explicit C_type_set(int firstCode, Codes... furtherCodes) : mask(bit(firstCode))
    {
        const int codes[] = {static_cast<int>(furtherCodes)..., 0};
        for (int i = 0; codes[i] != 0; ++i)
            mask |= bit(codes[i]);
    }

    constexpr bool contains(int code) const { return (mask & bit(code)) != 0; }
    constexpr C_type_set operator|(const C_type_set &other) const
    {
        C_type_set united = *this;
        united.set(mask | other.mask);
        return united;
    }
    constexpr bool operator==(const C_type_set &other) const = default;
    constexpr void set(std::uint32_t newMask) { mask = newMask; }

private:
    static constexpr std::uint32_t bit(int code)
    {
        return 1u << (static_cast<unsigned>(code) % 32);
    }

    std::uint32_t mask;
};
