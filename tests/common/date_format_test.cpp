/*
 * Checks that the separator and part order which ChkDateFmt derives from the default QLocale fit
 * eight real locales, and that FormatDate then writes text which the same locale reads back as the
 * same date. The detected order reaches FormatDate through the global gDateOrder, not as an
 * argument, so the fixture resets the program state and restores the default locale around each
 * test.
 */
#include "common/date_format.h"
#include "common/program_state.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/ole_date.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override {
        QLocale::setDefault(saved);
        resetProgramState();
    }
    // A default-constructed QLocale takes the default in force when the fixture is built, before a
    // test changes it, so TearDown can put that one back.
    QLocale saved;
};

TEST_F(DateFormatTest, ChkDateFmtFindsSeparatorAndOrderAndFormatDateReadsBack) {
    struct Case {
        const char* locale;
        const char* sep;
        const char* order;
    };
    const Case cases[] = {
        {"en_US", "/", "mdy"}, {"en_GB", "/", "dmy"}, {"de_DE", ".", "dmy"}, {"fr_FR", "/", "dmy"},
        {"ja_JP", "/", "ymd"}, {"sv_SE", "-", "ymd"}, {"nl_NL", "-", "dmy"}, {"hu_HU", ".", "ymd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromUtf8(c.locale)));
        gDateOrder = "xyz"; // replaced, not appended to
        ChkDateFmt();
        EXPECT_EQ(gDateSep, c.sep) << Locale::current().shortDate(*OleDate::fromParts(1998, 5, 30)).toStdString();
        EXPECT_EQ(gDateOrder, c.order);

        // Callers read the text back with the locale's date reading; day 3 of month 4 cannot be read in
        // the wrong order without showing it.
        for (const auto& [month, day, year] : {std::tuple{5, 30, 1998}, std::tuple{4, 3, 2001}}) {
            const QString text = FormatDate(std::int16_t(month), std::int16_t(day), std::int16_t(year));
            const std::optional<double> read = Locale::current().readDate(text);
            ASSERT_TRUE(read.has_value()) << text.toStdString();
            EXPECT_EQ(*read, *OleDate::fromParts(year, month, day)) << text.toStdString();
        }
    }
}

TEST_F(DateFormatTest, FormatDateOrdersByTheDetectedOrder) {
    struct Case {
        const char* order;
        int month, day, year;
        const char* expected;
    };
    // With the state just reset, the parts come out joined by a space. The empty order and the
    // unlisted "dym" both fall back to month, day, year, and year 99 is written as it stands, with
    // no century added.
    const Case cases[] = {
        {"dmy", 5, 30, 1998, "30 5 1998"}, {"ymd", 5, 30, 1998, "1998 5 30"}, {"ydm", 5, 30, 1998, "1998 30 5"},
        {"mdy", 5, 30, 1998, "5 30 1998"}, {"", 5, 30, 1998, "5 30 1998"},    {"dym", 5, 30, 1998, "5 30 1998"},
        {"dmy", 1, 2, 2003, "2 1 2003"},   {"ymd", 12, 31, 99, "99 12 31"},
    };
    for (const Case& c : cases) {
        gDateOrder = c.order;
        EXPECT_EQ(FormatDate(std::int16_t(c.month), std::int16_t(c.day), std::int16_t(c.year)), c.expected) << c.order;
    }
}

} // namespace
