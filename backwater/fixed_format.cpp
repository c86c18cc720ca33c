#include "backwater/fixed_format.h"

#include <bit>
#include <cstdint>

namespace {

constexpr std::uint64_t POWER_OF_TEN[] = {1, 10, 100, 1000};

// A natural number of up to 1120 bits in 32-bit limbs, least significant
// first: enough for the largest double times 10^17.
struct Natural {
    static constexpr int LIMBS = 35;
    std::uint32_t limb[LIMBS];
    int size;  // limbs in use; no leading zero limb

    explicit Natural(std::uint64_t value) : limb{}, size(0) {
        for (; value != 0; value >>= 32) limb[size++] = static_cast<std::uint32_t>(value);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limb[size++] = static_cast<std::uint32_t>(carry);
    }

    void shiftLeft(int bits) {
        const int whole = bits / 32, part = bits % 32;
        for (int i = size - 1 + whole + 1; i >= 0; --i) {
            const int from = i - whole;
            const std::uint64_t high = from >= 0 && from < size ? limb[from] : 0;
            const std::uint64_t low = from - 1 >= 0 && from - 1 < size ? limb[from - 1] : 0;
            const std::uint64_t merged = (high << 32 | low) << part;
            if (i < LIMBS) limb[i] = static_cast<std::uint32_t>(merged >> 32);
        }
        size += whole + 1;
        if (size > LIMBS) size = LIMBS;
        trim();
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

    void shiftRight(int bits) {
        const int whole = bits / 32, part = bits % 32;
        for (int i = 0; i < size; ++i) {
            const int from = i + whole;
            const std::uint64_t low = from < size ? limb[from] : 0;
            const std::uint64_t high = from + 1 < size ? limb[from + 1] : 0;
            limb[i] = static_cast<std::uint32_t>((high << 32 | low) >> part);
        }
        size -= whole;
        if (size < 0) size = 0;
        trim();
    }

    void addOne() {
        for (int i = 0; i < LIMBS; ++i) {
            if (++limb[i] != 0) {
                if (i >= size) size = i + 1;
                return;
            }
            if (i >= size) size = i + 1;
        }
    }

    // Divides by 10 and answers the remainder.
    int divideByTen() {
        std::uint64_t rest = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t current = rest << 32 | limb[i];
            limb[i] = static_cast<std::uint32_t>(current / 10);
            rest = current % 10;
        }
        trim();
        return static_cast<int>(rest);
    }

    bool odd() const { return size > 0 && (limb[0] & 1u) != 0; }

    void trim() {
        while (size > 0 && limb[size - 1] == 0) --size;
    }
};

// Writes the decimal digits of `units` (the value in units of 10^-precision)
// with the point before the last `precision` of them, after `length`
// characters already in `out`.
int writeUnits(Natural units, int precision, char (&out)[FIXED_TEXT_SIZE], int length) {
    char digits[FIXED_TEXT_SIZE];
    int count = 0;
    while ((units.size > 0 || count <= precision) && count < FIXED_TEXT_SIZE) {
        digits[count++] = static_cast<char>('0' + units.divideByTen());
    }
    for (int i = count - 1; i >= 0 && length < FIXED_TEXT_SIZE - 1; --i) {
        out[length++] = digits[i];
        if (i == precision && precision > 0) out[length++] = '.';
    }
    return length;
}

// The general case, exact for every finite double and precision: the value
// M 2^E times 10^N as a natural number, rounded to an integer half to even.
int formatExactly(std::uint64_t M, int E, int precision, char (&out)[FIXED_TEXT_SIZE], int length) {
    Natural units(M);
    for (int i = 0; i < precision; ++i) units.multiply(10);
    if (E >= 0) {
        units.shiftLeft(E);
    } else {
        const int shift = -E;
        const bool half = units.bit(shift - 1);
        const bool beyondHalf = units.anyBelow(shift - 1);
        units.shiftRight(shift);
        if (half && (beyondHalf || units.odd())) units.addOne();
    }
    return writeUnits(units, precision, out, length);
}

int copy(const char* text, char (&out)[FIXED_TEXT_SIZE], int length) {
    while (*text != '\0') out[length++] = *text++;
    return length;
}

}  // namespace

int formatFixed(double value, int precision, char (&out)[FIXED_TEXT_SIZE]) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;
    if (precision < 0) precision = 0;
    if (precision > FIXED_MAX_PRECISION) precision = FIXED_MAX_PRECISION;

    int length = 0;
    if (bits >> 63) out[length++] = '-';
    // Infinities and NaNs as the C library on Linux writes them: the sign
    // from the sign bit, the same text on every platform.
    if (biased == 0x7FF) return copy(fraction == 0 ? "inf" : "nan", out, length);

    // |value| = M 2^E.
    const std::uint64_t M = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int E = (biased == 0 ? 1 : biased) - 1075;
    if (E >= 0 || precision > 3) return formatExactly(M, E, precision, out, length);

    // The common case, |value| below 2^53 and up to three decimals: the
    // scaled value M 10^N 2^E is found exactly in 64 bits, as M 10^N stays
    // below 2^63.
    const int shift = -E;  // at least 1
    const std::uint64_t scaled = M * POWER_OF_TEN[precision];
    std::uint64_t units = 0;  // the value in units of 10^-N, rounded half to even
    if (shift < 64) {
        units = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        units += (rest > half) | ((rest == half) & (units & 1));
    }  // else below half a unit: 0

    std::uint64_t whole = units / POWER_OF_TEN[precision];
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count > 0) out[length++] = digits[--count];
    if (precision > 0) {
        out[length++] = '.';
        std::uint64_t decimals = units % POWER_OF_TEN[precision];
        for (int i = precision - 1; i >= 0; --i) {
            out[length + i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        length += precision;
    }
    return length;
}
