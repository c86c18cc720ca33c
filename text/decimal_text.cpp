#include "text/decimal_text.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "core/bits.h"
#include "text/natural.h"

namespace {

// A finite double v > 0 is taken apart as f 2^e with an integer f: the
// significand and the exponent of its BinaryMagnitude (core/bits.h).

// Significant decimal digits d1 d2 ... dn of a value 0.d1d2...dn 10^k.
struct Digits {
    char digit[24];
    int count;
    int k;
};

// v = r / s 10^k scaled so that 1/10 <= r/s < 1, the bounds of the values
// that read back as v being (r - mm)/s and (r + mp)/s at the same scale.
struct Scaled {
    Natural r, s, mp, mm;
    int k;
};

// The largest numbers of the writing: s is at most 2^1076 (2^(2-e) for
// the smallest values) or 4 10^309 (4 10^k for the largest), times 10 where
// the estimate of k was one low; r, mp and mm stay below 10 s, and each
// digit multiplies them by 10 once before the subtractions take r back
// below s: below 100 s, 7 bits more.
constexpr int LARGEST_S_BITS = 4 + (1076 > 2 + naturalBitsOfPowerOfTen(309) ? 1076 : 2 + naturalBitsOfPowerOfTen(309));
static_assert(LARGEST_S_BITS + 7 <= Natural::BITS, "a Natural holds the scaled value of every double and its bounds");

// An estimate of the k with 10^(k-1) <= v < 10^k for v = f 2^e: never
// above it, at most one below.
int estimateDecimalExponent(const BinaryMagnitude& b) {
    const int bits = Natural(b.significand).bitLength();
    const double log10v = (b.exponent + bits - 1) * 0.30102999566398114;  // floor(log2 v) log10(2)
    int k = static_cast<int>(log10v);
    if (k < log10v - 1e-10) ++k;  // the ceiling, erring low
    return k;
}

void scaleByPowerOfTen(Scaled& x) {
    if (x.k >= 0) {
        x.s.multiplyByPowerOfTen(x.k);
    } else {
        x.r.multiplyByPowerOfTen(-x.k);
        x.mp.multiplyByPowerOfTen(-x.k);
        x.mm.multiplyByPowerOfTen(-x.k);
    }
}

// The shortest digits that read back as v, the closest of them to v (the
// free-format algorithm of Steele and White as Burger and Dybvig write it,
// with ties to an even digit). Reading back rounds half to even, so the
// bounds themselves read back as v where f is even.
Digits shortestDigits(const BinaryMagnitude& b) {
    const bool boundsRead = (b.significand & 1u) == 0;
    const bool narrowBelow = b.significand == DOUBLE_HIDDEN_BIT && b.exponent > -1074;  // a power of two: the gap below is half
    Scaled x;
    if (b.exponent >= 0) {
        x.r = Natural(b.significand).shiftLeft(b.exponent + (narrowBelow ? 2 : 1));
        x.s = Natural(narrowBelow ? 4 : 2);
        x.mp = Natural(narrowBelow ? 2 : 1).shiftLeft(b.exponent);
        x.mm = Natural(1).shiftLeft(b.exponent);
    } else {
        x.r = Natural(b.significand).shiftLeft(narrowBelow ? 2 : 1);
        x.s = Natural(1).shiftLeft(-b.exponent + (narrowBelow ? 2 : 1));
        x.mp = Natural(narrowBelow ? 2 : 1);
        x.mm = Natural(1);
    }
    x.k = estimateDecimalExponent(b);
    scaleByPowerOfTen(x);
    // The estimate can lie one low: then the upper bound reaches 1.
    const int top = compareSum(x.r, x.mp, x.s);
    if (boundsRead ? top >= 0 : top > 0) {
        x.s.multiply(10);
        ++x.k;
    }

    Digits d{};
    d.k = x.k;
    for (;;) {
        x.r.multiply(10);
        x.mp.multiply(10);
        x.mm.multiply(10);
        int digit = 0;
        while (compare(x.r, x.s) >= 0) {
            x.r.subtract(x.s);
            ++digit;
        }
        const int low = compare(x.r, x.mm);
        const int high = compareSum(x.r, x.mp, x.s);
        const bool roundDown = boundsRead ? low <= 0 : low < 0;
        const bool roundUp = boundsRead ? high >= 0 : high > 0;
        if (!roundDown && !roundUp) {
            d.digit[d.count++] = static_cast<char>('0' + digit);
            continue;
        }
        if (roundDown && roundUp) {
            // Both the digit and the next one read back: the closer one,
            // and on a tie the even one.
            Natural twice = x.r;
            twice.shiftLeft(1);
            const int half = compare(twice, x.s);
            if (half > 0 || (half == 0 && digit % 2 == 1)) ++digit;
        } else if (roundUp) {
            ++digit;
        }
        d.digit[d.count++] = static_cast<char>('0' + digit);
        return d;
    }
}

// v rounded to `precision` significant digits, half to even.
Digits roundedDigits(const BinaryMagnitude& b, int precision) {
    Scaled x;
    x.r = Natural(b.significand).shiftLeft(b.exponent > 0 ? b.exponent : 0);
    x.s = Natural(1).shiftLeft(b.exponent < 0 ? -b.exponent : 0);
    x.k = estimateDecimalExponent(b);
    scaleByPowerOfTen(x);
    if (compare(x.r, x.s) >= 0) {
        x.s.multiply(10);
        ++x.k;
    }
    Digits d{};
    d.k = x.k;
    for (int i = 0; i < precision; ++i) {
        x.r.multiply(10);
        int digit = 0;
        while (compare(x.r, x.s) >= 0) {
            x.r.subtract(x.s);
            ++digit;
        }
        d.digit[d.count++] = static_cast<char>('0' + digit);
    }
    x.r.shiftLeft(1);
    const int half = compare(x.r, x.s);
    if (half > 0 || (half == 0 && (d.digit[d.count - 1] - '0') % 2 == 1)) {
        int i = d.count - 1;
        for (; i >= 0 && d.digit[i] == '9'; --i) d.digit[i] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else {  // 99...9 became 100...0
            d.digit[0] = '1';
            ++d.k;
        }
    }
    return d;
}

// Appends the decimal exponent as printf writes it: a sign and at least two
// digits.
int writeExponent(int exponent, char* out) {
    int n = 0;
    out[n++] = 'e';
    out[n++] = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) out[n++] = static_cast<char>('0' + magnitude / 100);
    out[n++] = static_cast<char>('0' + magnitude / 10 % 10);
    out[n++] = static_cast<char>('0' + magnitude % 10);
    return n;
}

// The digits (value 0.d1...dn 10^k) in fixed notation, all of them.
int writeFixed(const Digits& d, char* out) {
    int n = 0;
    if (d.k <= 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -d.k; ++i) out[n++] = '0';
        for (int i = 0; i < d.count; ++i) out[n++] = d.digit[i];
    } else if (d.k < d.count) {
        for (int i = 0; i < d.count; ++i) {
            if (i == d.k) out[n++] = '.';
            out[n++] = d.digit[i];
        }
    } else {
        for (int i = 0; i < d.count; ++i) out[n++] = d.digit[i];
        for (int i = d.count; i < d.k; ++i) out[n++] = '0';
    }
    return n;
}

// A natural number's decimal digits.
int writeInteger(Natural value, char* out) {
    char reversed[DECIMAL_TEXT_SIZE];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value.divide(10));
    } while (!value.isZero() && count < DECIMAL_TEXT_SIZE - 2);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

// The digits in scientific notation, d.ddd e+XX.
int writeScientific(const Digits& d, char* out) {
    int n = 0;
    out[n++] = d.digit[0];
    if (d.count > 1) {
        out[n++] = '.';
        for (int i = 1; i < d.count; ++i) out[n++] = d.digit[i];
    }
    return n + writeExponent(d.k - 1, out + n);
}

// The digits without trailing zeros (at least one kept).
Digits withoutTrailingZeros(Digits d) {
    while (d.count > 1 && d.digit[d.count - 1] == '0') --d.count;
    return d;
}

// Writes the sign and the text of a value that is not finite or is zero;
// answers 0 where `value` is neither.
int writeSpecial(const DoubleFields& fields, char (&out)[DECIMAL_TEXT_SIZE], int& n) {
    n = 0;
    if (fields.negative) out[n++] = '-';
    const char* text = fields.biased == DOUBLE_SPECIAL ? (fields.mantissa == 0 ? "inf" : "nan")
                       : fields.biased == 0 && fields.mantissa == 0 ? "0"
                                                                     : nullptr;
    if (text == nullptr) return 0;
    for (; *text != '\0'; ++text) out[n++] = *text;
    return n;
}

}  // namespace

int writeShortest(double value, char (&out)[DECIMAL_TEXT_SIZE]) {
    const DoubleFields fields = fieldsOf(value);
    int n = 0;
    if (writeSpecial(fields, out, n) > 0) return n;
    const BinaryMagnitude b = magnitudeOf(fields);
    const Digits d = shortestDigits(b);
    // Fixed or scientific, whichever is shorter; fixed on a tie.
    const int fixedLength = d.k <= 0 ? 2 - d.k + d.count : d.k < d.count ? d.count + 1 : d.k;
    const int exponent = d.k - 1 < 0 ? 1 - d.k : d.k - 1;
    const int scientificLength = d.count + (d.count > 1 ? 1 : 0) + 2 + (exponent >= 100 ? 3 : 2);
    if (fixedLength > scientificLength) return n + writeScientific(d, out + n);
    // An integer in fixed notation is written exactly, as "%.0f" writes
    // it, not as its shortest digits followed by zeros.
    if (d.k >= d.count && b.exponent > 0) return n + writeInteger(Natural(b.significand).shiftLeft(b.exponent), out + n);
    return n + writeFixed(d, out + n);
}

int writeGeneral(double value, int precision, char (&out)[DECIMAL_TEXT_SIZE]) {
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    const DoubleFields fields = fieldsOf(value);
    int n = 0;
    if (writeSpecial(fields, out, n) > 0) return n;
    const Digits rounded = roundedDigits(magnitudeOf(fields), precision);
    const int X = rounded.k - 1;  // the decimal exponent of the rounded value
    const Digits d = withoutTrailingZeros(rounded);
    if (X >= -4 && X < precision) return n + writeFixed(d, out + n);
    return n + writeScientific(d, out + n);
}

namespace {

// Most significant digits of a text that are kept exactly: beyond them only
// whether any is nonzero matters, and that only below half a unit in the
// last place of the longest decimal a double can need (767 digits).
constexpr int KEPT_DIGITS = 800;

// The decimal magnitudes read as such: a value of 10^310 or more is
// infinite, one below 10^-325 zero (half the smallest subnormal is
// 2.47e-324).
constexpr int MAX_MAGNITUDE = 310;
constexpr int MIN_MAGNITUDE = -324;

// The largest numbers of the reading, in compareDecimalWithBinary: the
// midpoint M 2^q times 10^-p, M below 2^54, q up to 970 and -p up to
// KEPT_DIGITS - MIN_MAGNITUDE; the text's digits D times 10^p (below
// 10^MAX_MAGNITUDE where p > 0, below 10^KEPT_DIGITS otherwise) times 2^-q,
// -q up to 1076.
static_assert(54 + naturalBitsOfPowerOfTen(KEPT_DIGITS - MIN_MAGNITUDE) + 970 <= Natural::BITS,
              "a Natural holds every midpoint scaled by the power of ten of the longest text");
static_assert(naturalBitsOfPowerOfTen(KEPT_DIGITS > MAX_MAGNITUDE ? KEPT_DIGITS : MAX_MAGNITUDE) + 1076 <= Natural::BITS,
              "a Natural holds the digits of the longest text scaled by the smallest midpoint's power of two");

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1, 0 or 1 as D 10^p (plus a sliver where `sticky`) is below, at or above
// M 2^q.
int compareDecimalWithBinary(const Natural& D, bool sticky, int p, std::uint64_t M, int q) {
    Natural left = D, right(M);
    if (p > 0) left.multiplyByPowerOfTen(p);
    if (p < 0) right.multiplyByPowerOfTen(-p);
    if (q > 0) right.shiftLeft(q);
    if (q < 0) left.shiftLeft(-q);
    const int c = compare(left, right);
    return c == 0 && sticky ? 1 : c;
}

// The double nearest to D 10^p (D > 0, digits beyond it nonzero where
// `sticky`), ties to even, from an estimate near it.
double nearestDouble(const Natural& D, bool sticky, int p, double estimate) {
    constexpr double MAX = std::numeric_limits<double>::max();
    double x = estimate;
    if (!(x <= MAX)) x = MAX;
    if (!(x > 0.0)) x = std::numeric_limits<double>::denorm_min();
    // Walk one double at a time until the value lies between the midpoints
    // to the neighbours of x: below the lower one step down, above the
    // upper one step up.
    for (int step = 0; step < 4096; ++step) {
        const BinaryMagnitude b = magnitudeOf(fieldsOf(x));
        const bool narrowBelow = b.significand == DOUBLE_HIDDEN_BIT && b.exponent > -1074;
        // midpoints as M 2^q: (2f + 1) 2^(e-1) and (2f - 1) 2^(e-1), or
        // (4f - 1) 2^(e-2) below a power of two
        const int upper = compareDecimalWithBinary(D, sticky, p, 2 * b.significand + 1, b.exponent - 1);
        const int lower = narrowBelow ? compareDecimalWithBinary(D, sticky, p, 4 * b.significand - 1, b.exponent - 2)
                                      : compareDecimalWithBinary(D, sticky, p, 2 * b.significand - 1, b.exponent - 1);
        const bool even = (b.significand & 1u) == 0;
        if (upper > 0 || (upper == 0 && !even)) {
            if (x == MAX) return std::numeric_limits<double>::infinity();
            x = bitCast<double>(bitCast<std::uint64_t>(x) + 1);
            continue;
        }
        if (lower < 0 || (lower == 0 && !even)) {
            if (x == std::numeric_limits<double>::denorm_min()) return 0.0;
            x = bitCast<double>(bitCast<std::uint64_t>(x) - 1);
            continue;
        }
        return x;
    }
    return x;
}

// 10^p as a double, near enough for an estimate (p within +-350).
double powerOfTen(int p) {
    double result = 1.0;
    double factor = 10.0;
    for (int m = p < 0 ? -p : p; m > 0; m >>= 1, factor *= factor) {
        if (m & 1) result *= factor;
    }
    return p < 0 ? 1.0 / result : result;
}

}  // namespace

const char* readDecimal(const char* begin, const char* end, double& value) {
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;

    // The digits, the point's place among them and the exponent.
    Natural D;
    int kept = 0;          // significant digits kept in D
    int dropped = 0;       // significant digits beyond them, before the point
    int afterPoint = 0;    // kept digits after the point
    bool sticky = false;   // a nonzero digit among those not kept
    int digits = 0;
    std::uint64_t leading = 0;  // the first 19 significant digits, for the estimate
    auto take = [&](char c, bool fraction) {
        ++digits;
        if (kept == 0 && c == '0') {
            if (fraction) ++afterPoint;  // a leading zero after the point scales the value
            return;
        }
        if (kept < KEPT_DIGITS) {
            D.multiply(10).add(static_cast<std::uint32_t>(c - '0'));
            if (kept < 19) leading = leading * 10 + static_cast<std::uint64_t>(c - '0');
            ++kept;
            if (fraction) ++afterPoint;
        } else {
            sticky |= c != '0';
            if (!fraction) ++dropped;
        }
    };
    for (; p != end && isDigit(*p); ++p) take(*p, false);
    if (p != end && *p == '.') {
        ++p;
        for (; p != end && isDigit(*p); ++p) take(*p, true);
    }
    if (digits == 0) return begin;

    long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool exponentNegative = false;
        if (q != end && (*q == '+' || *q == '-')) {
            exponentNegative = *q == '-';
            ++q;
        }
        if (q != end && isDigit(*q)) {
            for (; q != end && isDigit(*q); ++q) {
                if (exponent < 100000) exponent = exponent * 10 + (*q - '0');  // beyond, the value is out of range anyway
            }
            if (exponentNegative) exponent = -exponent;
            p = q;
        }
    }

    // The value is D 10^(exponent + dropped - afterPoint).
    const long p10 = exponent + dropped - afterPoint;
    double result = 0.0;
    if (!D.isZero()) {
        const long magnitude = p10 + kept;  // the value lies in [10^(magnitude-1), 10^magnitude)
        if (magnitude > MAX_MAGNITUDE) {
            result = std::numeric_limits<double>::infinity();
        } else if (magnitude < MIN_MAGNITUDE) {
            result = 0.0;
        } else {
            const int scale = static_cast<int>(p10) + (kept > 19 ? kept - 19 : 0);
            const double estimate = static_cast<double>(leading) * powerOfTen(scale / 2) * powerOfTen(scale - scale / 2);
            result = nearestDouble(D, sticky, static_cast<int>(p10), estimate);
        }
    }
    value = negative ? -result : result;
    return p;
}
