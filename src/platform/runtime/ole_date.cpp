#include "ole_date.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace OleDate {

namespace {

constexpr int SecondsPerDay = 86400;

qint64 epochJulianDay() {
    static const qint64 day = QDate(1899, 12, 30).toJulianDay();
    return day;
}

// The calendar day of a serial and its time of day in whole seconds. Before the epoch the fraction
// still runs forwards from midnight, so only the integer part is signed.
void split(double serial, qint64& day, int& seconds) {
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    day = static_cast<qint64>(whole);
    seconds = static_cast<int>(std::llround(fraction * SecondsPerDay));
    if (seconds >= SecondsPerDay) {
        // Rounded up to midnight: that is the start of the next calendar day, whichever side of the epoch.
        seconds = 0;
        ++day;
    }
}

} // namespace

std::optional<double> fromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < MinYear || year > MaxYear || !QDate::isValid(year, month, day))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const double days = static_cast<double>(QDate(year, month, day).toJulianDay() - epochJulianDay());
    const double time = (hour * 3600.0 + minute * 60.0 + second) / SecondsPerDay;
    return days < 0 ? days - time : days + time;
}

std::optional<double> fromParts(const Parts& parts) {
    return fromParts(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second);
}

Parts toParts(double serial) {
    qint64 day = 0;
    int seconds = 0;
    split(serial, day, seconds);
    const QDate date = QDate::fromJulianDay(epochJulianDay() + day);
    Parts parts;
    parts.year = date.year();
    parts.month = date.month();
    parts.day = date.day();
    parts.hour = seconds / 3600;
    parts.minute = seconds / 60 % 60;
    parts.second = seconds % 60;
    return parts;
}

int weekday(double serial) {
    qint64 day = 0;
    int seconds = 0;
    split(serial, day, seconds);
    // QDate counts Monday = 1 .. Sunday = 7.
    return QDate::fromJulianDay(epochJulianDay() + day).dayOfWeek() % 7 + 1;
}

double datePart(double serial) {
    return std::trunc(serial) + 0.0; // + 0.0 turns -0 into 0
}

double timePart(double serial) {
    return std::fabs(serial - std::trunc(serial));
}

bool hasTime(double serial) {
    qint64 day = 0;
    int seconds = 0;
    split(serial, day, seconds);
    return seconds != 0;
}

QDateTime toQDateTime(double serial) {
    const Parts p = toParts(serial);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

double fromQDateTime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return fromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()).value_or(0.0);
}

double now() {
    return fromQDateTime(QDateTime::currentDateTime());
}

double today() {
    return datePart(now());
}

} // namespace OleDate
