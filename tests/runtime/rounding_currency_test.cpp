/*
 * Pins down half-to-even rounding, the Currency type that counts whole ten-thousandths, and the
 * exceptions thrown by raiseError(). The rounding tables put exact ties next to near misses; the
 * Currency tests carry the same rule to four decimals and then probe both ends of the 64-bit unit
 * range. Where an error is expected from an expression, errorNumberOf() turns it into a number
 * that can be compared with an Err constant.
 */
#include "platform/runtime/currency.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/runtime_error.h"
#include "support/test_helpers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(RoundHalfEven, WholeNumbersTakeTheEvenNeighbourOnAHalf) {
    const struct {
        double value, expected;
    } cases[] = {{2.5, 2},         {3.5, 4},
                 {-2.5, -2},       {-3.5, -4},
                 {0.5, 0},         {1.5, 2},
                 {-0.5, -0},       {2.4999, 2},
                 {2.5000001, 3},   {-2.5000001, -3},
                 {7.0, 7.0},       {1e17, 1e17},
                 {32767.5, 32768}, {4503599627370495.5, 4503599627370496}};
    // 4503599627370495.5 is the largest double that still has a fraction of one half, and its even
    // neighbour is 2 to the power 52. The row for -0.5 accepts a zero of either sign, since the
    // two compare equal.
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
}

TEST(RoundHalfEven, DecimalPlacesTakeTheHalfAsWritten) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.12},     {0.135, 2, 0.14},  {2.675, 2, 2.68}, // 2.675 lies just below the half in binary
        {1.005, 2, 1.0},      {1.015, 2, 1.02},  {-0.125, 2, -0.12}, {2.50005, 4, 2.5},
        {2.50015, 4, 2.5002}, {1.23456, 0, 1.0}, {123.4, 1, 123.4},  {1e-9, 4, 0.0},
    };
    // Ties are judged on the decimal form: 1.005 lies midway between 1.00 and 1.01 and takes the
    // even 1.00, while 1.015 takes 1.02.
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

TEST(Currency, FromDoubleRoundsHalfToEvenAtFourDecimals) {
    const struct {
        double value;
        std::int64_t units;
    } cases[] = {
        {0, 0},
        {2.5, 25000},
        {2.50005, 25000},
        {2.50015, 25002},
        {-2.50005, -25000},
        {0.00005, 0},
        {0.00015, 2},
        {1234.56789, 12345679},
        {0.1 + 0.2, 3000},
        {-0.0001, -1},
        {1e-20, 0},
        {922337203685477.0, 9223372036854770000},
    };
    // One unit is 0.0001, so 2.50015 is 25001.5 units and goes to the even 25002, while 2.50005 is
    // 25000.5 units and goes to 25000.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).units(), c.units) << c.value;
}

TEST(Currency, OutOfRangeRaisesOverflow) {
    // 1e15 would need 1e19 units, above the 64-bit limit of about 9.22e18. NaN compares false with
    // every bound, so it needs its own case.
    for (double value : {1e15, -1e15, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(errorNumberOf([&] { Currency::fromDouble(value); }), Err::Overflow) << value;

    const Currency max = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Currency min = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    const Currency one = Currency::fromUnits(1);
    EXPECT_EQ(errorNumberOf([&] { (void)(max + one); }), Err::Overflow);
    EXPECT_EQ(errorNumberOf([&] { (void)(min - one); }), Err::Overflow);
    // The lowest value has no positive counterpart: its size is one unit more than the maximum.
    EXPECT_EQ(errorNumberOf([&] { (void)(-min); }), Err::Overflow);
    EXPECT_EQ((max - one + one), max);
    EXPECT_EQ((-max).units(), -max.units());
}

TEST(Currency, PlainTextDropsTrailingZeros) {
    const struct {
        std::int64_t units;
        const char* text;
    } cases[] = {{125000, "12.5"},
                 {-30000, "-3"},
                 {1, "0.0001"},
                 {-1, "-0.0001"},
                 {0, "0"},
                 {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
                 {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"}};
    // The lowest amount is listed because its sign cannot be dropped by negating a 64-bit integer.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromUnits(c.units).toPlainString(), QString::fromLatin1(c.text));
}

TEST(RuntimeError, RaiseCarriesNumberAndStandardText) {
    try {
        raiseError(Err::FileNotFound);
        // Reached only if raiseError() returns instead of throwing; FAIL() then ends the test.
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.description, standardErrorText(53));
        EXPECT_FALSE(e.description.isEmpty());
    }
    try {
        // A description passed by the caller takes the place of the standard text, while the
        // number still leads what().
        raiseError(Err::TextTooLong, QStringLiteral("Field 'descr' is too long"), QStringLiteral("Coin"));
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description, QStringLiteral("Field 'descr' is too long"));
        EXPECT_EQ(e.source, QStringLiteral("Coin"));
        EXPECT_STREQ(e.what(), "3163  Field 'descr' is too long");
    }
}

} // namespace
