/*
 * Pins down how amounts, numbers, dates and times are written and read under several locales, with
 * the expected texts spelled out. Locales are built by name, so the results do not hang on the
 * machine's setting; only the last test changes the default. readNumber and readDate give an empty
 * optional for text they refuse, while numberValue and dateValue raise TypeMismatch. The
 * round-trip tests feed formatted text back to the readers, so a change to one side must be
 * matched on the other. Dates are OLE serials: whole days from 30 December 1899, with the time of
 * day as the fraction.
 */
#include "platform/runtime/locale.h"
#include "platform/runtime/ole_date.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/runtime_error.h"
#include "runtime_test_support.h"
#include "support/test_helpers.h"

#include <QDate>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The round-trip tests run through this list. It mixes symbols before and after the amount, point
// and comma decimals, a currency without decimals and the three orders of day, month and year; a
// locale added here has to pass all of those tests.
const char* const Locales[] = {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "sv_SE"};

// Without a time the result is a whole number, midnight. Day zero is 30 December 1899, so noon on
// that day is 0.5 and earlier dates are negative.
double serialOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return OleDate::fromParts(year, month, day, hour, minute, second).value();
}

// Needed for texts with signs outside ASCII, such as £ or €, which have to be decoded as UTF-8.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

TEST(LocaleCurrency, WritesTheLocalesSymbolGroupingDecimalsAndNegativeForm) {
    const struct {
        const char* locale;
        double value;
        const char* text;
    } cases[] = {
        {"en_US", 1234.5, "$1,234.50"},
        {"en_US", -1234.5, "($1,234.50)"},
        {"en_US", 0.005, "$0.01"}, // shown amounts round a half away from zero
        {"en_US", -0.004, "$0.00"},
        {"en_GB", 2.5, "£2.50"},
        {"de_DE", 1234.5, "1.234,50\u00a0€"},
        {"de_DE", -1234.5, "-1.234,50\u00a0€"},
        {"fr_FR", 1234567.891, "1\u202f234\u202f567,89\u00a0€"},
        {"ja_JP", 1234.5, "￥1,235"},
        {"ja_JP", 2.5, "￥3"},
        {"sv_SE", -1234.5, "\u22121\u00a0234,50\u00a0kr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Locale(QString::fromLatin1(c.locale)).formatCurrency(c.value), u(c.text))
            << c.locale << " " << c.value;
}

TEST(LocaleCurrency, KeepsEveryDigitOfLargeAmounts) {
    const Locale us("en_US");
    // A Currency is a 64-bit count of ten-thousandths, so the largest is 922,337,203,685,477.5807,
    // shown as .58. A double cannot hold that many digits exactly, so the text must be made from
    // the integer.
    EXPECT_EQ(us.formatCurrency(Currency::fromUnits(std::numeric_limits<std::int64_t>::max())),
              QStringLiteral("$922,337,203,685,477.58"));
    // The smallest 64-bit integer has no positive counterpart, so simply negating it to print the
    // digits would overflow.
    EXPECT_EQ(us.formatCurrency(Currency::fromUnits(std::numeric_limits<std::int64_t>::min())),
              QStringLiteral("($922,337,203,685,477.58)"));
    // ja_JP shows no decimals; the amount itself keeps them.
    EXPECT_EQ(Locale("ja_JP").formatCurrency(Currency::fromUnits(12345000)), u("￥1,235"));
    EXPECT_EQ(Locale("ja_JP").currencyDecimals(), 0);
    EXPECT_EQ(Locale("de_DE").currencyDecimals(), 2);
}

// Whatever the currency format writes reads back as the value rounded to the shown decimals.
TEST(LocaleCurrency, CurrencyTextReadsBackAsItsShownValue) {
    // The last two columns are what must be read back with two decimals and with none. 99999.995
    // carries through all its digits to 100000, and 2.5 stays 2.5 or becomes 3.
    const struct {
        double value, twoDecimals, noDecimals;
    } values[] = {
        {0, 0, 0},      {2.5, 2.5, 3},   {-1234.5, -1234.5, -1235},   {1234567.891, 1234567.89, 1234568},
        {0.0001, 0, 0}, {-0.0001, 0, 0}, {99999.995, 100000, 100000}, {922337203685.47, 922337203685.47, 922337203685},
    };
    for (const char* name : Locales) {
        const Locale locale{QString::fromLatin1(name)};
        for (const auto& v : values) {
            const QString text = locale.formatCurrency(v.value);
            const auto read = locale.readNumber(text);
            ASSERT_TRUE(read.has_value()) << name << " " << text.toStdString();
            EXPECT_EQ(*read, locale.currencyDecimals() == 0 ? v.noDecimals : v.twoDecimals)
                << name << " " << text.toStdString();
            // The double and the Currency overloads must write the same text, so rounding to
            // ten-thousandths on the way may not change the shown value.
            EXPECT_EQ(locale.formatCurrency(Currency::fromDouble(v.value)), text) << name << " " << v.value;
        }
    }
}

TEST(LocaleNumber, ReadsWhatTheUserTypes) {
    // A sign may stand before or after the symbol or behind the number, and parentheses also mean
    // minus. French accepts an ordinary space as well as both no-break spaces between thousands,
    // since users type what the keyboard offers.
    const struct {
        const char* locale;
        const char* text;
        double value;
    } accepted[] = {
        {"en_US", "12", 12},
        {"en_US", "  12.5  ", 12.5},
        {"en_US", "1,234.5", 1234.5},
        {"en_US", "1,234,567", 1234567},
        {"en_US", "$1,234.50", 1234.5},
        {"en_US", "($5.00)", -5},
        {"en_US", "-$5", -5},
        {"en_US", "$-5", -5},
        {"en_US", "5-", -5},
        {"en_US", "+7", 7},
        {"en_US", ".5", 0.5},
        {"en_US", "5.", 5},
        {"en_US", "1e3", 1000},
        {"en_US", "1.5E-2", 0.015},
        {"en_US", "2.50005", 2.50005},
        {"de_DE", "2,5", 2.5},
        {"de_DE", "1.234,50 €", 1234.5},
        {"de_DE", "1.234,50\u00a0€", 1234.5},
        {"de_DE", "-1.234,50 €", -1234.5},
        {"de_DE", "€ 3", 3},
        {"fr_FR", "1 234,50", 1234.5},
        {"fr_FR", "1\u202f234,50", 1234.5},
        {"fr_FR", "1\u00a0234,50 €", 1234.5},
        {"sv_SE", "\u22121\u00a0234,50\u00a0kr", -1234.5},
        {"sv_SE", "-1 234,50 kr", -1234.5},
        {"ja_JP", "￥1,235", 1235},
        {"ja_JP", "12.5", 12.5},
        {"en_GB", "£0.01", 0.01},
    };
    for (const auto& c : accepted) {
        const auto value = Locale(QString::fromLatin1(c.locale)).readNumber(u(c.text));
        // Stops here on an empty optional, which must not be dereferenced in the next line.
        ASSERT_TRUE(value.has_value()) << c.locale << " [" << c.text << "]";
        EXPECT_DOUBLE_EQ(*value, c.value) << c.locale << " [" << c.text << "]";
    }

    // Group separators must split off full groups of three, so 1,2 and 12,34 fail, and so does 1 2
    // in French. Other rows have an unclosed parenthesis, a doubled sign or symbol, a symbol
    // foreign to the locale, or, with 1e999, a value beyond the range of a double.
    const struct {
        const char* locale;
        const char* text;
    } refused[] = {
        {"en_US", ""},         {"en_US", "   "},   {"en_US", "abc"},   {"en_US", "1.2.3"},  {"en_US", "1,2"},
        {"en_US", ",123"},     {"en_US", "12,34"}, {"en_US", "1e"},    {"en_US", "$"},      {"en_US", "--5"},
        {"en_US", "(5"},       {"en_US", "$5$"},   {"en_US", "1e999"}, {"en_US", "5 6"},    {"en_US", "12abc"},
        {"de_DE", "2.5"}, // the point groups thousands here; 2.5 is no grouping
        {"de_DE", "1,234.50"}, {"de_DE", "$5"},    {"fr_FR", "1 2"},   {"en_US", "\u00a0"},
    };
    for (const auto& c : refused) {
        const Locale locale{QString::fromLatin1(c.locale)};
        EXPECT_FALSE(locale.isNumber(u(c.text))) << c.locale << " [" << c.text << "]";
    }
    // The same kind of refusal seen from numberValue, which has no empty result to return and
    // raises instead.
    EXPECT_EQ(errorNumberOf([] { Locale("en_US").numberValue(QStringLiteral("x")); }), Err::TypeMismatch);
}

TEST(LocaleDate, ShortDateAlwaysShowsFourDigitYears) {
    // The time must be dropped without shifting the day. This serial is -5411.75: before day zero
    // the fraction still counts forward from midnight, so rounding down to -5412 would wrongly
    // give 6 March.
    const double serial = serialOf(1885, 3, 7, 18, 0, 0);
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {{"en_US", "3/7/1885"},   {"en_GB", "07/03/1885"}, {"de_DE", "07.03.1885"},
                 {"fr_FR", "07/03/1885"}, {"ja_JP", "1885/03/07"}, {"sv_SE", "1885-03-07"}};
    for (const auto& c : cases)
        EXPECT_EQ(Locale(QString::fromLatin1(c.locale)).shortDate(serial), u(c.text)) << c.locale;
}

TEST(LocaleDate, ShortDatesReadBackOverTheWholeRange) {
    for (const char* name : Locales) {
        const Locale locale{QString::fromLatin1(name)};
        // The remainders keep the month within 1 to 12 and the day within 1 to 28, so the date
        // exists in any month; year 100 gives 17 May. As 13 shares no factor with 12 or 28, the
        // steps pass through every month and every such day.
        for (int year = OleDate::MinYear; year <= OleDate::MaxYear; year += 13) {
            const double serial = serialOf(year, year % 12 + 1, year % 28 + 1);
            const QString text = locale.shortDate(serial);
            EXPECT_EQ(locale.readDate(text), serial) << name << " " << text.toStdString();
        }
    }
}

TEST(LocaleDate, GeneralDateReadsBack) {
    for (const char* name : Locales) {
        const Locale locale{QString::fromLatin1(name)};
        // Covers a time on day zero, a negative serial with a time, a date without a time and one
        // second past midnight on a leap day. The comparison is exact, so reading has to arrive at
        // the same double.
        for (double serial :
             {serialOf(2000, 5, 13, 14, 30, 15), serialOf(1899, 12, 30, 9, 5, 0), serialOf(1776, 7, 4, 23, 59, 59),
              serialOf(1999, 12, 31), serialOf(2024, 2, 29, 0, 0, 1)}) {
            const QString text = locale.generalDate(serial);
            EXPECT_EQ(locale.readDate(text), serial) << name << " " << text.toStdString();
        }
    }
}

TEST(LocaleDate, ReadsTheUsualWaysOfTypingADate) {
    // A date typed without a year gets the current one, so the expectation has to come from the
    // clock.
    const int thisYear = QDate::currentDate().year();
    // The locale decides the order first: 5/6/2000 is 6 May in en_US and 5 June in en_GB.
    // Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s, while 100 is taken as
    // it stands. A month with a year means its first day, and a time alone belongs to day zero.
    // English month names also work in de_DE.
    const struct {
        const char* locale;
        const char* text;
        // A row without a time expects midnight.
        OleDate::Parts date;
    } accepted[] = {
        {"en_US", "5/13/2000", {2000, 5, 13}},
        {"en_US", "13/5/2000", {2000, 5, 13}}, // no month 13: the day comes first after all
        {"en_US", "5/6/2000", {2000, 5, 6}},
        {"en_GB", "5/6/2000", {2000, 6, 5}},
        {"en_US", "2000/5/13", {2000, 5, 13}},
        {"en_US", "1998-05-30", {1998, 5, 30}},
        {"de_DE", "1998-05-30", {1998, 5, 30}},
        {"en_GB", "1998-05-30", {1998, 5, 30}},
        {"en_US", "5-13-2000", {2000, 5, 13}},
        {"en_US", "5.13.2000", {2000, 5, 13}},
        {"en_US", "5 13 2000", {2000, 5, 13}},
        {"en_US", "1/2/00", {2000, 1, 2}},
        {"en_US", "1/2/29", {2029, 1, 2}},
        {"en_US", "1/2/30", {1930, 1, 2}},
        {"en_US", "1/2/99", {1999, 1, 2}},
        {"en_US", "1/2/100", {100, 1, 2}},
        {"en_US", "1/2/0100", {100, 1, 2}},
        {"en_US", "12/31/9999", {9999, 12, 31}},
        {"en_US", "5/13", {thisYear, 5, 13}},
        {"de_DE", "13.5.", {thisYear, 5, 13}},
        {"en_US", "May 13, 2000", {2000, 5, 13}},
        {"en_US", "13 May 2000", {2000, 5, 13}},
        {"en_US", "13-may-00", {2000, 5, 13}},
        {"en_US", "sep 3 1885", {1885, 9, 3}},
        {"en_US", "May 2000", {2000, 5, 1}},
        {"de_DE", "3. Mai 2000", {2000, 5, 3}},
        {"de_DE", "3. May 2000", {2000, 5, 3}},
        {"fr_FR", "3 février 1900", {1900, 2, 3}},
        {"fr_FR", "3 févr. 1900", {1900, 2, 3}},
        {"de_DE", "13.05.2000", {2000, 5, 13}},
        {"ja_JP", "2000/05/13", {2000, 5, 13}},
        {"sv_SE", "2000-05-13", {2000, 5, 13}},
        {"en_US", "5/13/2000 2:30 PM", {2000, 5, 13, 14, 30, 0}},
        {"en_US", "5/13/2000 2:30:15 am", {2000, 5, 13, 2, 30, 15}},
        {"en_US", "5/13/2000 12:00 AM", {2000, 5, 13, 0, 0, 0}},
        {"en_US", "5/13/2000 14:30", {2000, 5, 13, 14, 30, 0}},
        {"en_US", "14:30 5/13/2000", {2000, 5, 13, 14, 30, 0}},
        {"de_DE", "13.05.2000 14:30:05", {2000, 5, 13, 14, 30, 5}},
        {"en_US", "2:30 PM", {1899, 12, 30, 14, 30, 0}},
        {"en_US", "3 PM", {1899, 12, 30, 15, 0, 0}},
        {"en_US", "0:00", {1899, 12, 30, 0, 0, 0}},
    };
    for (const auto& c : accepted) {
        const auto serial = Locale(QString::fromLatin1(c.locale)).readDate(u(c.text));
        ASSERT_TRUE(serial.has_value()) << c.locale << " [" << c.text << "]";
        EXPECT_EQ(OleDate::toParts(*serial), c.date) << c.locale << " [" << c.text << "]";
    }

    // A year written with four digits is taken literally, so 0099 is out of range although 99
    // means 1999. A lone number is no date, an AM or PM needs a time that fits it, and a second
    // time is refused. German month names do not work in en_US, though the reverse does in de_DE.
    const struct {
        const char* locale;
        const char* text;
    } refused[] = {
        {"en_US", ""},
        {"en_US", "  "},
        {"en_US", "31/31/01"},
        {"en_US", "2/30/2000"},
        {"en_US", "abc"},
        {"en_US", "13"},
        {"en_US", "2000"},
        {"en_US", "1/2/3/4"},
        {"en_US", "1/2/99999"},
        {"en_US", "1/2/0099"},
        {"en_US", "12/31/10000"},
        {"en_US", "May June 2000"},
        {"en_US", "Mai 3 2000"},
        {"en_US", "25:00"},
        {"en_US", "13:00 PM"},
        {"en_US", "1:60"},
        {"en_US", "5/13/2000 2:30 PM 3:00"},
        {"en_US", "5/13/2000 PM"},
        {"en_US", "1:"},
        {"en_US", "5/13/2000 #"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(Locale(QString::fromLatin1(c.locale)).isDate(u(c.text))) << c.locale << " [" << c.text << "]";
    EXPECT_EQ(errorNumberOf([] { Locale("en_US").dateValue(QStringLiteral("31/31/01")); }), Err::TypeMismatch);
}

TEST(LocaleTime, MediumGeneralAndLongTime) {
    const Locale us("en_US");
    // The medium form has no seconds and a two-digit hour on the 12-hour clock, so 0:05 becomes
    // 12:05 AM and noon 12:00 PM. The marker is the locale's own, as the Japanese and British
    // lines show.
    EXPECT_EQ(us.mediumTime(serialOf(2000, 1, 1, 14, 30)), QStringLiteral("02:30 PM"));
    EXPECT_EQ(us.mediumTime(serialOf(2000, 1, 1, 0, 5)), QStringLiteral("12:05 AM"));
    EXPECT_EQ(us.mediumTime(serialOf(2000, 1, 1, 12, 0)), QStringLiteral("12:00 PM"));
    EXPECT_EQ(Locale("ja_JP").mediumTime(serialOf(2000, 1, 1, 14, 30)), u("02:30 午後"));
    EXPECT_EQ(Locale("en_GB").mediumTime(serialOf(2000, 1, 1, 9, 30)), u("09:30 am"));

    EXPECT_EQ(us.generalDate(serialOf(2000, 1, 1, 14, 30, 5)), QStringLiteral("1/1/2000 2:30:05 PM"));
    // Midnight leaves the time out, and day zero leaves the date out, as the next line shows.
    EXPECT_EQ(us.generalDate(serialOf(2000, 1, 1)), QStringLiteral("1/1/2000"));
    EXPECT_EQ(us.generalDate(0.5), QStringLiteral("12:00:00 PM"));
    // The whole part is zero and the fraction counts forward even under a minus sign, so -0.5 is
    // noon of day zero just like 0.5, not noon of the day before.
    EXPECT_EQ(us.generalDate(-0.5), QStringLiteral("12:00:00 PM"));
    EXPECT_EQ(Locale("de_DE").generalDate(serialOf(2000, 1, 1, 14, 30, 5)), QStringLiteral("01.01.2000 14:30:05"));
    EXPECT_EQ(Locale("ja_JP").longTime(serialOf(2000, 1, 1, 9, 3, 5)), QStringLiteral("9:03:05"));
}

TEST(LocaleNames, MonthsWeekdaysAndSigns) {
    const Locale us("en_US");
    const Locale de("de_DE");
    EXPECT_EQ(us.monthName(5), QStringLiteral("May"));
    EXPECT_EQ(de.monthName(3), u("März"));
    // Weekdays run from 1 for Sunday to 7 for Saturday, whereas Qt counts from 1 for Monday. A
    // number taken from QDate needs converting first.
    EXPECT_EQ(us.weekdayAbbreviation(1), QStringLiteral("Sun"));
    EXPECT_EQ(us.weekdayAbbreviation(7), QStringLiteral("Sat"));
    EXPECT_EQ(de.decimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(de.groupSeparator(), QLatin1Char('.'));
    EXPECT_EQ(de.currencySymbol(), u("€"));
    // The letters give the order in which the locale writes day, month and year; the short dates
    // tested above follow the same order.
    EXPECT_EQ(us.fieldOrder(), QStringLiteral("MDY"));
    EXPECT_EQ(de.fieldOrder(), QStringLiteral("DMY"));
    EXPECT_EQ(Locale("ja_JP").fieldOrder(), QStringLiteral("YMD"));
}

TEST(LocaleCurrent, FollowsTheSystemDefault) {
    DefaultLocaleGuard german("de_DE");
    EXPECT_EQ(Locale::current().name(), QStringLiteral("de_DE"));
    EXPECT_TRUE(Locale::current().isNumber(QStringLiteral("2,5")));
    // The second guard takes effect while the first still exists, so current() must look up the
    // default on each call and not keep an earlier answer. Being locals, the guards end in reverse
    // order, us before german.
    DefaultLocaleGuard us("en_US");
    EXPECT_EQ(Locale::current().name(), QStringLiteral("en_US"));
}

} // namespace
