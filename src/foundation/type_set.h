#pragma once

#include <concepts>
#include <cstdint>

// A set of element type codes 0 to 63, used as a pick filter. Each code has a bit of its own, so
// a set of codes 32 to 36 never takes an element of code 0 to 4; codes outside 0 to 63 are never
// members.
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
    // Bit c of the mask holds code c.
    constexpr void set(std::uint64_t newMask) { mask = newMask; }

private:
    static constexpr std::uint64_t bit(int code)
    {
        return code >= 0 && code < 64 ? std::uint64_t{1} << code : 0;
    }

    std::uint64_t mask;
};
