// Natural numbers of up to 5120 bits in 32-bit limbs, least significant
// first: the exact arithmetic behind the decimal text of a double. No
// allocation: the limbs live in the number itself.
//
// Capacity: every number formed must stay below 2^BITS. The operations do
// not check it as they run: a carry out of the last limb (multiply, add,
// shiftLeft) would be lost, and the number silently wrong. So each user
// bounds the largest number it forms from its own constants and checks the
// bound against BITS where the code is compiled, with a static_assert next
// to the code that forms it: writing a double out to its last digit needs
// some 1,100 bits (2^1076, or 10^310, times a digit), 17 decimals of the
// largest double some 1,080, and reading 800 digits near the smallest
// subnormal some 4,800 (2^54 10^1124 2^971 at worst).
#pragma once

#include <cstdint>

// An upper bound of the bits of 10^n (n >= 0): n log2(10) + 1, with log2(10)
// = 3.32193 taken as 3.322.
constexpr int naturalBitsOfPowerOfTen(int n) {
    return (n * 3322 + 999) / 1000 + 1;
}

struct Natural {
    static constexpr int LIMBS = 160;
    static constexpr int BITS = 32 * LIMBS;
    std::uint32_t limb[LIMBS];
    int size;  // limbs in use; no leading zero limb, 0 for zero

    Natural() : size(0) {}
    explicit Natural(std::uint64_t value) : size(0) {
        for (; value != 0; value >>= 32) limb[size++] = static_cast<std::uint32_t>(value);
    }
    // Copies only the limbs in use: most numbers here are a few limbs long.
    Natural(const Natural& other) : size(other.size) {
        for (int i = 0; i < size; ++i) limb[i] = other.limb[i];
    }
    Natural& operator=(const Natural& other) {
        size = other.size;
        for (int i = 0; i < size; ++i) limb[i] = other.limb[i];
        return *this;
    }

    bool isZero() const { return size == 0; }
    bool odd() const { return size > 0 && (limb[0] & 1u) != 0; }

    // The number of significant bits.
    int bitLength() const {
        if (size == 0) return 0;
        int bits = 32 * (size - 1);
        for (std::uint32_t top = limb[size - 1]; top != 0; top >>= 1) ++bits;
        return bits;
    }

    bool bit(int index) const {
        const int i = index / 32;
        return i < size && ((limb[i] >> (index % 32)) & 1u) != 0;
    }

    // Whether any of the bits below `index` is set.
    bool anyBelow(int index) const {
        for (int i = 0; i < size && i * 32 < index; ++i) {
            const int bits = index - i * 32;
            const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
            if ((limb[i] & mask) != 0) return true;
        }
        return false;
    }

    // The bits from `index` on, at most 64 of them, as an integer.
    std::uint64_t bitsFrom(int index) const {
        std::uint64_t value = 0;
        for (int b = 63; b >= 0; --b) value = value << 1 | (bit(index + b) ? 1u : 0u);
        return value;
    }

    Natural& multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0 && size < LIMBS) limb[size++] = static_cast<std::uint32_t>(carry);
        if (factor == 0) size = 0;
        return *this;
    }

    Natural& add(std::uint32_t value) {
        std::uint64_t carry = value;
        for (int i = 0; i < size && carry != 0; ++i) {
            const std::uint64_t sum = std::uint64_t{limb[i]} + carry;
            limb[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        if (carry != 0 && size < LIMBS) limb[size++] = static_cast<std::uint32_t>(carry);
        return *this;
    }

    Natural& add(const Natural& other) {
        std::uint64_t carry = 0;
        const int n = size > other.size ? size : other.size;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t sum = std::uint64_t{i < size ? limb[i] : 0u} + (i < other.size ? other.limb[i] : 0u) + carry;
            limb[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        size = n;
        if (carry != 0 && size < LIMBS) limb[size++] = static_cast<std::uint32_t>(carry);
        return *this;
    }

    // this - other, for this >= other.
    Natural& subtract(const Natural& other) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size; ++i) {
            std::int64_t difference = std::int64_t{limb[i]} - (i < other.size ? other.limb[i] : 0u) - borrow;
            borrow = difference < 0;
            limb[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        trim();
        return *this;
    }

    Natural& shiftLeft(int bits) {
        if (size == 0 || bits == 0) return *this;
        const int whole = bits / 32, part = bits % 32;
        const int newSize = size + whole + 1 <= LIMBS ? size + whole + 1 : LIMBS;
        for (int i = newSize - 1; i >= 0; --i) {
            const int from = i - whole;
            const std::uint64_t high = from >= 0 && from < size ? limb[from] : 0;
            const std::uint64_t low = from - 1 >= 0 && from - 1 < size ? limb[from - 1] : 0;
            limb[i] = static_cast<std::uint32_t>(((high << 32 | low) << part) >> 32);
        }
        size = newSize;
        trim();
        return *this;
    }

    Natural& shiftRight(int bits) {
        const int whole = bits / 32, part = bits % 32;
        for (int i = 0; i < size; ++i) {
            const int from = i + whole;
            const std::uint64_t low = from < size ? limb[from] : 0;
            const std::uint64_t high = from + 1 < size ? limb[from + 1] : 0;
            limb[i] = static_cast<std::uint32_t>((high << 32 | low) >> part);
        }
        size = whole >= size ? 0 : size - whole;
        trim();
        return *this;
    }

    // Times 10^exponent.
    Natural& multiplyByPowerOfTen(int exponent) {
        for (; exponent >= 9; exponent -= 9) multiply(1000000000u);
        static constexpr std::uint32_t POWERS[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        return multiply(POWERS[exponent]);
    }

    // Divides by `divisor` (not 0) and answers the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t current = rest << 32 | limb[i];
            limb[i] = static_cast<std::uint32_t>(current / divisor);
            rest = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(rest);
    }

    void trim() {
        while (size > 0 && limb[size - 1] == 0) --size;
    }
};

// -1, 0 or 1 as a is below, equal to or above b.
inline int compare(const Natural& a, const Natural& b) {
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// The same for a + c against b, without forming the sum as a Natural.
inline int compareSum(const Natural& a, const Natural& c, const Natural& b) {
    const int n = a.size > c.size ? a.size : c.size;
    if (n + 1 < b.size) return -1;
    std::uint32_t sum[Natural::LIMBS + 1];
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t s = std::uint64_t{i < a.size ? a.limb[i] : 0u} + (i < c.size ? c.limb[i] : 0u) + carry;
        sum[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    int size = n;
    if (carry != 0) sum[size++] = static_cast<std::uint32_t>(carry);
    while (size > 0 && sum[size - 1] == 0) --size;
    if (size != b.size) return size < b.size ? -1 : 1;
    for (int i = size - 1; i >= 0; --i) {
        if (sum[i] != b.limb[i]) return sum[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}
