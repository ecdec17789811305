#pragma once

#include "currency.h"

#include <QLocale>
#include <QString>
#include <optional>

// Every locale-aware format and reading of the program, on QLocale data.
// Law: whatever the formatters write, the readers read back to the same value.
class Locale {
public:
    explicit Locale(const QString& name); // "en_US", "de_DE", ...
    explicit Locale(const QLocale& locale);

    // The system's locale (QLocale() at the time of the call, so QLocale::setDefault moves it too).
    static Locale current();

    const QLocale& qlocale() const { return m_locale; }
    QString name() const { return m_locale.name(); }

    // --- formats ---
    // Symbol, grouping, the locale's decimals and negative form ("$1,234.50", "-1.234,50 €", "(¥1,235)").
    QString formatCurrency(double value) const;
    QString formatCurrency(Currency value) const;
    int currencyDecimals() const;
    // The short date with the year always in four digits.
    QString shortDate(double serial) const;
    QString shortDatePattern() const; // QLocale pattern used by shortDate
    // Hours and minutes on a 12-hour clock with the locale's AM/PM designators ("02:30 PM").
    QString mediumTime(double serial) const;
    // Short date, then the long time when there is a time part; the time alone when the date part is 0.
    QString generalDate(double serial) const;
    QString longTime(double serial) const;
    QString monthName(int month) const;             // full name, 1..12
    QString weekdayAbbreviation(int weekday) const; // 1 = Sunday .. 7
    QChar decimalSeparator() const;
    QChar groupSeparator() const;
    QString currencySymbol() const;

    // --- readings ---
    // Is a number: what the currency and number formats write, parentheses and the locale's negative
    // forms, grouping, the currency symbol before or after, blanks around, an exponent (1e3), and plain
    // numbers with a point when the decimal sign is a point. Never the empty or blank text.
    bool isNumber(const QString& text) const;
    std::optional<double> readNumber(const QString& text) const;
    // Its value; raises 13 when the text is not a number.
    double numberValue(const QString& text) const;

    // Is a date: the short date's field order first, then the other orders; separators "/", "-", ".",
    // blank; two-digit years 00-29 -> 2000s, 30-99 -> 1900s; day and month without a year -> this year;
    // month names; ISO texts; an optional time part; a time alone -> day 0 with that time.
    bool isDate(const QString& text) const;
    std::optional<double> readDate(const QString& text) const;
    // The date it reads as; raises 13 when the text is not a date.
    double dateValue(const QString& text) const;

    // The order of the short date's fields, "MDY", "DMY" or "YMD".
    QString fieldOrder() const;
    // 1..12 for a full or abbreviated month name of this locale or of English (any case), else 0.
    int monthFromName(const QString& word) const;

private:
    QLocale m_locale;
};
