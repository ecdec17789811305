#pragma once

#include <QDateTime>
#include <optional>

// OLE Automation dates: days since 30 December 1899, the time of day as the fraction. Before the epoch
// the integer part counts days backwards while the fraction still counts the time forwards
// (-1.25 is 29 December 1899, 06:00).
namespace OleDate {

struct Parts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const Parts&) const = default;
};

constexpr int MinYear = 100;
constexpr int MaxYear = 9999;

// Serial of a calendar date and time; nullopt when the date is not valid or outside years 100..9999.
std::optional<double> fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
std::optional<double> fromParts(const Parts& parts);
// Calendar parts of a serial (seconds rounded to the nearest second).
Parts toParts(double serial);
// 1 = Sunday .. 7 = Saturday.
int weekday(double serial);
// The day part and the time part of a serial (time as a fraction of a day in [0, 1)).
double datePart(double serial);
double timePart(double serial);
bool hasTime(double serial);

QDateTime toQDateTime(double serial);
double fromQDateTime(const QDateTime& value);
// The current date and time, and the current date.
double now();
double today();

} // namespace OleDate
