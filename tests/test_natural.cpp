// The natural numbers of the decimal text at the top of their capacity,
// where a carry out of the last limb would be lost: each operation is undone
// by another, which gives back the start only where nothing was lost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "text/natural.h"

namespace {

// 10^n, by n multiplications by 10.
Natural powerOfTenByTens(int n) {
    Natural x(1);
    for (int i = 0; i < n; ++i) x.multiply(10);
    return x;
}

// The largest power of ten within the capacity: 10^1541 has 5120 bits,
// floor(1541 log2 10) + 1, so its top bit is the last bit of the last limb.
constexpr int LARGEST_POWER = 1541;

TEST(Natural, PowersOfTenUpToTheLastBit) {
    const long double log2Of10 = std::log2(10.0L);
    for (int n : {0, 1, 9, 10, 19, 100, 1000, 1540, LARGEST_POWER}) {
        SCOPED_TRACE(testing::Message() << "10^" << n);
        Natural x = powerOfTenByTens(n);
        EXPECT_EQ(x.bitLength(), static_cast<int>(std::floor(n * log2Of10)) + 1);
        // The same number by multiplications by 10^9.
        Natural y(1);
        y.multiplyByPowerOfTen(n);
        EXPECT_EQ(compare(x, y), 0);
        // Divided back to 1 with no remainder, which a lost carry would leave.
        bool exact = true;
        for (int i = 0; i < n; ++i) exact &= x.divide(10) == 0;
        EXPECT_TRUE(exact);
        EXPECT_EQ(compare(x, Natural(1)), 0);
    }
    EXPECT_EQ(powerOfTenByTens(LARGEST_POWER).bitLength(), Natural::BITS);
    EXPECT_EQ(powerOfTenByTens(LARGEST_POWER).size, Natural::LIMBS);
}

// A carry that runs through every limb into the last one, by each way of
// adding, and a shift into the last bit and back.
TEST(Natural, CarriesIntoTheLastLimb) {
    Natural top(1);
    top.shiftLeft(Natural::BITS - 1);  // 2^5119, the last limb's top bit
    ASSERT_EQ(top.size, Natural::LIMBS);
    ASSERT_EQ(top.limb[Natural::LIMBS - 1], 0x80000000u);
    Natural belowTop = top;
    belowTop.subtract(Natural(1));  // 2^5119 - 1: 5119 ones
    ASSERT_EQ(belowTop.bitLength(), Natural::BITS - 1);

    Natural sum = belowTop;
    sum.add(1u);
    EXPECT_EQ(compare(sum, top), 0);
    sum = belowTop;
    sum.add(Natural(1));
    EXPECT_EQ(compare(sum, top), 0);
    Natural product = belowTop;
    product.multiply(2).add(1u);  // 2^5120 - 1, every bit set
    EXPECT_EQ(product.bitLength(), Natural::BITS);
    for (int i = 0; i < Natural::LIMBS; ++i) EXPECT_EQ(product.limb[i], 0xFFFFFFFFu) << "limb " << i;

    const std::uint64_t pattern = 0xF0E1D2C3B4A59687u;
    Natural shifted(pattern);
    shifted.shiftLeft(Natural::BITS - 64);
    EXPECT_EQ(shifted.bitLength(), Natural::BITS);
    shifted.shiftRight(Natural::BITS - 64);
    EXPECT_EQ(compare(shifted, Natural(pattern)), 0);
}

// compareSum forms a + c one limb beyond the capacity, so it compares sums
// that a Natural cannot hold.
TEST(Natural, CompareSumBeyondTheCapacity) {
    Natural top(1);
    top.shiftLeft(Natural::BITS - 1);
    Natural all = top;
    all.subtract(Natural(1)).multiply(2).add(1u);  // 2^5120 - 1
    EXPECT_EQ(compareSum(top, top, all), 1);        // 2^5120 against 2^5120 - 1
    Natural less = top;
    less.subtract(Natural(1));
    EXPECT_EQ(compareSum(top, less, all), 0);       // 2^5120 - 1 both
    EXPECT_EQ(compareSum(less, less, all), -1);     // 2^5120 - 2
}

}  // namespace
