/*
 * Checks the conversions between OLE serial dates, which count days from 30 December 1899, and
 * calendar parts in both directions. The whole part of a serial picks the day and the size of its
 * fraction picks the time, so negative serials need cases of their own. The other tests cover
 * rounding at midnight, refused dates, weekdays, a sweep over the years and the Qt conversion.
 */
#include "platform/runtime/ole_date.h"

#include <gtest/gtest.h>

namespace {

using OleDate::Parts;

TEST(OleDate, SerialsAndCalendarParts) {
    const struct {
        double serial;
        Parts parts;
    } cases[] = {
        {0, {1899, 12, 30, 0, 0, 0}},
        {1, {1899, 12, 31, 0, 0, 0}},
        {2.5, {1900, 1, 1, 12, 0, 0}},
        {-1, {1899, 12, 29, 0, 0, 0}},
        {-1.25, {1899, 12, 29, 6, 0, 0}},
        {-2.75, {1899, 12, 28, 18, 0, 0}},
        {36526, {2000, 1, 1, 0, 0, 0}},
        {36585, {2000, 2, 29, 0, 0, 0}},
        {-657434, {100, 1, 1, 0, 0, 0}},
        {2958465, {9999, 12, 31, 0, 0, 0}},
        {36526 + 52245.0 / 86400, {2000, 1, 1, 14, 30, 45}},
    };
    // Every row is checked both ways. For -1.25 the day is -1, 29 December 1899, and 0.25 is
    // counted forwards from its midnight, giving 06:00 on that day rather than 18:00 on the day
    // before.
    for (const auto& c : cases) {
        EXPECT_EQ(OleDate::toParts(c.serial), c.parts) << c.serial;
        EXPECT_DOUBLE_EQ(OleDate::fromParts(c.parts).value(), c.serial) << c.serial;
    }
}

TEST(OleDate, NegativeHalfDayIsNoonOfTheEpoch) {
    EXPECT_EQ(OleDate::toParts(-0.5), (Parts{1899, 12, 30, 12, 0, 0}));
    EXPECT_EQ(OleDate::datePart(-0.5), 0.0);
    EXPECT_EQ(OleDate::timePart(-1.25), 0.25);
    EXPECT_EQ(OleDate::datePart(-1.25), -1.0);
}

TEST(OleDate, TimeRoundedToMidnightMovesToTheNextDay) {
    // The serial is about 86 microseconds short of midnight, so rounding to whole seconds fills
    // the day and has to carry into 2 January.
    EXPECT_EQ(OleDate::toParts(36526.999999999), (Parts{2000, 1, 2, 0, 0, 0}));
    // Before the epoch the time still runs forwards, so the next day is one closer to the epoch.
    EXPECT_EQ(OleDate::toParts(-1.999999999), (Parts{1899, 12, 30, 0, 0, 0}));
    EXPECT_FALSE(OleDate::hasTime(36526.999999999));
    EXPECT_TRUE(OleDate::hasTime(36526.5));
}

TEST(OleDate, InvalidDatesAndYearsOutsideTheRangeAreRefused) {
    const Parts cases[] = {{99, 12, 31},           {10000, 1, 1},          {2001, 2, 29},
                           {2000, 13, 1},          {2000, 4, 31},          {2000, 1, 0},
                           {2000, 1, 1, 24, 0, 0}, {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, 60}};
    for (const auto& p : cases)
        EXPECT_FALSE(OleDate::fromParts(p).has_value()) << p.year << "-" << p.month << "-" << p.day;
}

TEST(OleDate, WeekdayCountsFromSunday) {
    const struct {
        double serial;
        int weekday;
    } cases[] = {{0, 7}, {1, 1}, {-1.25, 6}, {36526, 7}, {36527.75, 1}, {-657434, 6}, {2958465, 6}};
    // A fraction must not shift the day: -1.25 belongs to day -1, a Friday, hence 6.
    for (const auto& c : cases)
        EXPECT_EQ(OleDate::weekday(c.serial), c.weekday) << c.serial;
}

TEST(OleDate, EveryYearRoundTripsThroughItsParts) {
    for (int year = OleDate::MinYear; year <= OleDate::MaxYear; year += 7) {
        // The remainders keep each part in range, and a day from 1 to 28 exists in every month, so
        // fromParts() has no reason to refuse.
        const Parts p{year, year % 12 + 1, year % 28 + 1, year % 24, year % 60, (year * 7) % 60};
        const auto serial = OleDate::fromParts(p);
        ASSERT_TRUE(serial.has_value()) << year;
        EXPECT_EQ(OleDate::toParts(*serial), p) << year;
    }
}

TEST(OleDate, QDateTimeConversionKeepsTheSeconds) {
    const QDateTime value(QDate(1885, 7, 4), QTime(9, 15, 30));
    EXPECT_EQ(OleDate::toQDateTime(OleDate::fromQDateTime(value)), value);
    EXPECT_EQ(OleDate::today(), OleDate::datePart(OleDate::now()));
}

} // namespace
