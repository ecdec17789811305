/*
 * Exercises how a Variant converts to numbers, dates, booleans and text, which errors it raises,
 * and when two Variants are equal. The fixture sets en_US as the default locale around each test,
 * because reading and writing texts depends on it. Tests that need German formats nest a second
 * guard, which is undone before the fixture's own, so the locales come back in reverse order.
 */
#include "platform/runtime/ole_date.h"
#include "platform/runtime/runtime_error.h"
#include "platform/runtime/variant.h"
#include "runtime_test_support.h"
#include "support/test_helpers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the locale is set before the body runs
// and put back after it, even when an assertion ends the test early.
class VariantTest : public ::testing::Test {
protected:
    DefaultLocaleGuard locale{"en_US"};
};

TEST_F(VariantTest, WholeNumberTargetsRoundHalfToEven) {
    const struct {
        Variant value;
        int integer;
    } cases[] = {{2.5, 2},   {3.5, 4},       {-2.5, -2},     {"2.5", 2},
                 {"3.5", 4}, {"1e3", 1000},  {2.5f, 2},      {Currency::fromDouble(2.5), 2},
                 {true, -1}, {Variant(), 0}, {"$12.50", 12}, {std::int32_t(-32768), -32768}};
    // Both targets must agree on every row. The text "$12.50" is read as 12.5 and then rounded to
    // the even 12, true counts as -1, and an empty Variant counts as 0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toInteger(), c.integer) << c.value.textOrEmpty().toStdString();
        EXPECT_EQ(c.value.toLong(), c.integer) << c.value.textOrEmpty().toStdString();
    }
}

TEST_F(VariantTest, ConversionErrors) {
    const struct {
        Variant value;
        std::function<void(const Variant&)> convert;
        int error;
    } cases[] = {
        {32767.5, [](const Variant& v) { v.toInteger(); }, Err::Overflow},
        {std::int32_t(40000), [](const Variant& v) { v.toInteger(); }, Err::Overflow},
        {"-32769", [](const Variant& v) { v.toInteger(); }, Err::Overflow},
        {2147483647.5, [](const Variant& v) { v.toLong(); }, Err::Overflow},
        {1e16, [](const Variant& v) { v.toCurrency(); }, Err::Overflow},
        {1e9, [](const Variant& v) { v.toDate(); }, Err::Overflow},
        {"abc", [](const Variant& v) { v.toDouble(); }, Err::TypeMismatch},
        {"", [](const Variant& v) { v.toLong(); }, Err::TypeMismatch},
        {"  ", [](const Variant& v) { v.toCurrency(); }, Err::TypeMismatch},
        {"abc", [](const Variant& v) { v.toBool(); }, Err::TypeMismatch},
        {"31/31/01", [](const Variant& v) { v.toDate(); }, Err::TypeMismatch},
        {Variant::null(), [](const Variant& v) { v.toDouble(); }, Err::InvalidUseOfNull},
        {Variant::null(), [](const Variant& v) { v.toInteger(); }, Err::InvalidUseOfNull},
        {Variant::null(), [](const Variant& v) { v.toCurrency(); }, Err::InvalidUseOfNull},
        {Variant::null(), [](const Variant& v) { v.toDate(); }, Err::InvalidUseOfNull},
        {Variant::null(), [](const Variant& v) { v.toBool(); }, Err::InvalidUseOfNull},
        {Variant::null(), [](const Variant& v) { v.toString(); }, Err::InvalidUseOfNull},
    };
    // The failure message uses textOrEmpty() because toString() itself raises an error on the Null
    // rows.
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf([&] { c.convert(c.value); }), c.error) << c.value.textOrEmpty().toStdString();
}

TEST_F(VariantTest, TextsReadWithTheCurrentLocale) {
    EXPECT_EQ(Variant("$1,234.50").toCurrency(), Currency::fromUnits(12345000));
    // Parentheses around an amount mean a negative number.
    EXPECT_EQ(Variant("($2.50)").toDouble(), -2.5);
    EXPECT_EQ(Variant("2.50005").toCurrency(), Currency::fromUnits(25000));
    // The US order puts the month first, but 13 cannot be a month, so the text is read as 13 May.
    EXPECT_EQ(OleDate::toParts(Variant("13/5/2000").toDate()), (OleDate::Parts{2000, 5, 13}));
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant("0").toBool());

    // From here to the end of the test the comma is the decimal sign and the point groups
    // thousands, so "1.234,50 €" is 1234.5.
    DefaultLocaleGuard german("de_DE");
    EXPECT_EQ(Variant("1.234,50 €").toDouble(), 1234.5);
    EXPECT_EQ(Variant("2,5").toInteger(), 2);
    EXPECT_EQ(OleDate::toParts(Variant("13.5.2000").toDate()), (OleDate::Parts{2000, 5, 13}));
}

TEST_F(VariantTest, TextOfEachType) {
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(), ""},
        {true, "True"},
        {false, "False"},
        {std::int16_t(-12), "-12"},
        {std::int32_t(123456), "123456"},
        {2.5, "2.5"},
        {0.1f, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {1e20, "1E+20"},
        {Currency::fromUnits(-125000), "-12.5"},
        {Variant::date(36526.5), "1/1/2000 12:00:00 PM"},
        {Variant::date(36526), "1/1/2000"},
        {"text", "text"},
    };
    // Doubles show at most 15 significant digits, as in 0.333333333333333. The float 0.1f must
    // give "0.1" and not the longer digits it would show once widened to a double. A date at
    // midnight is written without a time.
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(Variant::null().textOrEmpty(), QString());

    DefaultLocaleGuard german("de_DE");
    EXPECT_EQ(Variant(2.5).toString(), QStringLiteral("2,5"));
    EXPECT_EQ(Variant(Currency::fromUnits(125000)).toString(), QStringLiteral("12,5"));
    EXPECT_EQ(Variant::date(36526).toString(), QStringLiteral("01.01.2000"));
}

TEST_F(VariantTest, EqualityNeedsTheSameTypeAndValue) {
    EXPECT_EQ(Variant(2.5), Variant(2.5));
    // The type is compared along with the value, so a double 1 differs from a 32-bit 1, and the
    // serial 36526 differs from the date with that serial.
    EXPECT_NE(Variant(1.0), Variant(std::int32_t(1)));
    EXPECT_NE(Variant(36526.0), Variant::date(36526));
    EXPECT_EQ(Variant::date(36526), Variant::date(36526));
    // Null equals Null here, unlike in SQL, yet it stays distinct from the empty Variant.
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_NE(Variant::null(), Variant());
    EXPECT_NE(Variant("a"), Variant("A"));
    EXPECT_EQ(Variant::date(1).type(), Variant::Type::Date);
    EXPECT_TRUE(Variant(Currency()).isNumeric());
    // Only the stored type counts: a text is not numeric even when it could be converted to a
    // number.
    EXPECT_FALSE(Variant("1").isNumeric());
}

} // namespace
