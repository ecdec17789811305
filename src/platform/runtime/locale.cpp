/*
 * Formats amounts, dates and times as a locale's text and reads numbers and dates back from typed
 * text. Both formatCurrency overloads reduce the amount to a whole count of the smallest shown
 * unit and share currencyText, which fits the digits into the pattern QLocale writes for one unit.
 * Dates pass in and out as double serials that OleDate splits and joins. readNumber and readDate
 * do the parsing and answer nullopt for text they reject; the is... methods only test that answer,
 * and the ...Value methods turn a rejection into a type mismatch error. Apart from the held
 * QLocale, the one input from outside is today's year, used for dates typed without a year.
 */
#include "locale.h"

#include "decimal_round.h"
#include "ole_date.h"
#include "runtime_error.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Direction marks that some locales put around numbers and date fields; they carry no value.
bool isDirectionMark(QChar c) {
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

QString withoutDirectionMarks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isDirectionMark(c))
            out += c;
    return out;
}

// Trimmed and without direction marks; QString::trimmed also removes no-break and narrow no-break spaces.
QString normalized(const QString& text) {
    return withoutDirectionMarks(text).trimmed();
}

// The exponent must stay within 0..19, since 10^20 no longer fits in 64 bits. The callers here
// pass 0 to 4.
std::uint64_t powerOfTen(int exponent) {
    std::uint64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Expects 0..99 and splits the century at 30: 29 gives 2029 and 30 gives 1930. Callers decide by
// the count of typed digits whether a year comes here at all.
int twoDigitYear(int value) {
    return value < 30 ? 2000 + value : 1900 + value;
}

} // namespace

Locale::Locale(const QString& name) : m_locale(name) {}
Locale::Locale(const QLocale& locale) : m_locale(locale) {}

Locale Locale::current() {
    return Locale(QLocale());
}

// --- formats ---

int Locale::currencyDecimals() const {
    // QLocale does not expose the currency's digits; find them in what it writes for one unit.
    const QString one = m_locale.toCurrencyString(1.0);
    // Counts down because a shorter form is a prefix of a longer one: "1.00" also contains "1.0",
    // so starting at 1 would answer 1 for a currency with two decimals.
    for (int decimals = 4; decimals > 0; --decimals)
        if (one.contains(m_locale.toString(1.0, 'f', decimals)))
            return decimals;
    return 0;
}

namespace {

// The locale's currency text of `magnitude` units of 10^-decimals, built from the integer digits so that
// amounts beyond a double's precision keep every digit.
QString currencyText(const QLocale& locale, bool negative, std::uint64_t magnitude, int decimals) {
    // For magnitude 123450 and 2 decimals the scale is 100, so the body is built from 1234 and the
    // fraction from 50.
    const std::uint64_t scale = powerOfTen(decimals);
    QString body = locale.toString(static_cast<qulonglong>(magnitude / scale));
    if (decimals > 0) {
        QString fraction = locale.toString(static_cast<qulonglong>(magnitude % scale));
        const QString zero = locale.zeroDigit();
        // A fraction of 5 with 2 decimals must read "05", or 12.05 would show as 12.5. The width
        // is multiplied by the size of the zero digit because some scripts need two QChars for one
        // digit.
        while (fraction.size() < decimals * zero.size())
            fraction.prepend(zero);
        body += withoutDirectionMarks(locale.decimalPoint()) + fraction;
    }
    // The locale's pattern for one unit carries the symbol, its place and the negative form.
    const QString pattern = locale.toCurrencyString(negative ? -1.0 : 1.0, locale.currencySymbol(), decimals);
    const QString one = locale.toString(1.0, 'f', decimals);
    // The text of one unit is located inside the pattern and swapped for the real digits, so
    // whatever surrounds it stays, such as parentheses, a minus sign or the symbol. With "(¥1)"
    // and a body of "1,235" the result is "(¥1,235)".
    const qsizetype at = pattern.indexOf(one);
    // When the number cannot be found in the pattern, QLocale formats the whole amount. That path
    // goes through a double, so very large amounts may lose their last digits.
    if (at < 0)
        return locale.toCurrencyString((negative ? -1.0 : 1.0) * static_cast<double>(magnitude) /
                                           static_cast<double>(scale),
                                       locale.currencySymbol(), decimals);
    QString text = pattern;
    text.replace(at, one.size(), body);
    return text;
}

} // namespace

QString Locale::formatCurrency(double value) const {
    const int decimals = currencyDecimals();
    // Shown amounts round a half away from zero, the way the desktop platform's formats do.
    const auto units = runtime_detail::roundedUnits(value, decimals, runtime_detail::Half::AwayFromZero);
    // Without a rounded count there are no integer digits to build from, so QLocale formats the
    // double directly.
    if (!units)
        return m_locale.toCurrencyString(value, m_locale.currencySymbol(), decimals);
    // The sign is taken after rounding, so -0.001 at 2 decimals becomes 0 units and shows no
    // minus. Below, the negation is done in unsigned arithmetic because the most negative 64-bit
    // value has no positive signed counterpart.
    const bool negative = *units < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(*units) : static_cast<std::uint64_t>(*units);
    return currencyText(m_locale, negative, magnitude, decimals);
}

QString Locale::formatCurrency(Currency value) const {
    const int decimals = currencyDecimals();
    // The units are ten-thousandths, so an amount of 1234.565 arrives as 12345650.
    const std::int64_t units = value.units();
    const bool negative = units < 0;
    std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // Drops the decimals the currency does not show, rounding a half away from zero in integers
    // only. With 2 decimals the step is 100: 12345650 leaves a rest of 50 and a magnitude of
    // 123456, and since 50 * 2 reaches 100 it goes up to 123457, shown as 1234.57.
    if (decimals < 4) {
        const std::uint64_t step = powerOfTen(4 - decimals);
        const std::uint64_t rest = magnitude % step;
        magnitude /= step;
        if (rest * 2 >= step)
            ++magnitude;
    }
    // A negative amount that rounds to nothing loses its sign: -0.004 is -40 units, which becomes
    // 0 at 2 decimals.
    return currencyText(m_locale, negative && magnitude != 0, magnitude, decimals);
}

QString Locale::shortDatePattern() const {
    // Whatever the locale's year field, the year is always shown in four digits.
    const QString pattern = m_locale.dateFormat(QLocale::ShortFormat);
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        // Quoted literal text is copied together with its quotes, so a y inside it is not taken
        // for a year field. If the closing quote is absent, the rest of the pattern counts as
        // literal.
        if (pattern[i] == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
        } else if (pattern[i] == QLatin1Char('y')) {
            // The whole run of y is consumed and replaced once, so "yy", "y" and "yyyy" all end up
            // as one four-digit field.
            while (i < pattern.size() && pattern[i] == QLatin1Char('y'))
                ++i;
            out += QLatin1String("yyyy");
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

QString Locale::shortDate(double serial) const {
    const OleDate::Parts p = OleDate::toParts(serial);
    return m_locale.toString(QDate(p.year, p.month, p.day), shortDatePattern());
}

QString Locale::mediumTime(double serial) const {
    const OleDate::Parts p = OleDate::toParts(serial);
    // On a 12-hour clock hours 0 and 12 both show as 12: 0:05 gives "12:05" with the AM text,
    // 13:05 gives "01:05" with the PM text.
    const int hour = p.hour % 12 == 0 ? 12 : p.hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(p.minute, 2, 10, QLatin1Char('0'))
        .arg(p.hour < 12 ? m_locale.amText() : m_locale.pmText());
}

QString Locale::longTime(double serial) const {
    // The locale's short time with the seconds added: QLocale's long time carries a time zone and, in
    // some locales, unit words that the desktop platform's long time does not show.
    QString pattern = m_locale.timeFormat(QLocale::ShortFormat);
    // The seconds go right behind the minutes, ahead of any AM/PM field: "h:mm AP" becomes
    // "h:mm:ss AP". A pattern that already contains an s, or has no "mm", is left as it is.
    const qsizetype minutes = pattern.indexOf(QLatin1String("mm"));
    if (minutes >= 0 && !pattern.contains(QLatin1Char('s')))
        pattern.insert(minutes + 2, QLatin1String(":ss"));
    const OleDate::Parts p = OleDate::toParts(serial);
    return m_locale.toString(QTime(p.hour, p.minute, p.second), pattern);
}

// Day 0 stands for "no date", so such a serial shows its time alone, even at midnight. readDate
// follows the same convention for a time typed alone.
QString Locale::generalDate(double serial) const {
    if (OleDate::datePart(serial) == 0)
        return longTime(serial);
    if (OleDate::hasTime(serial))
        return shortDate(serial) + QLatin1Char(' ') + longTime(serial);
    return shortDate(serial);
}

QString Locale::monthName(int month) const {
    return m_locale.monthName(month, QLocale::LongFormat);
}

QString Locale::weekdayAbbreviation(int weekday) const {
    // QLocale counts Monday = 1 .. Sunday = 7.
    return m_locale.dayName(weekday == 1 ? 7 : weekday - 1, QLocale::ShortFormat);
}

// Only the first character of the locale's sign is used, with a point when nothing is left after
// removing the direction marks. readNumber compares single characters against it.
QChar Locale::decimalSeparator() const {
    const QString sign = withoutDirectionMarks(m_locale.decimalPoint());
    return sign.isEmpty() ? QLatin1Char('.') : sign.front();
}

QChar Locale::groupSeparator() const {
    const QString sign = withoutDirectionMarks(m_locale.groupSeparator());
    return sign.isEmpty() ? QLatin1Char(',') : sign.front();
}

QString Locale::currencySymbol() const {
    return m_locale.currencySymbol();
}

// --- number reading ---

std::optional<double> Locale::readNumber(const QString& text) const {
    // The text is reduced in stages: parentheses, then sign and currency symbol at the ends, then
    // the digits, which are copied into a plain ASCII number for from_chars. Each stage removes
    // what it understood, and anything left over makes the text not a number.
    QString s = normalized(text);
    if (s.isEmpty())
        return std::nullopt;

    bool negative = false;
    bool signSeen = false;
    // Parentheses count as the sign, so a second one inside is refused: "(5)" is -5, while "(-5)"
    // is not a number.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        signSeen = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }

    const QString localeMinus = withoutDirectionMarks(m_locale.negativeSign());
    const QString localePlus = withoutDirectionMarks(m_locale.positiveSign());
    const QString symbol = normalized(m_locale.currencySymbol());
    auto isMinus = [&](QChar c) {
        return c == QLatin1Char('-') || c == QChar(0x2212) || (localeMinus.size() == 1 && c == localeMinus.front());
    };
    auto isPlus = [&](QChar c) { return c == QLatin1Char('+') || (localePlus.size() == 1 && c == localePlus.front()); };

    // The sign and the currency symbol may stand on either side of the digits, in either order.
    bool symbolSeen = symbol.isEmpty();
    // Repeats until a pass removes nothing, because taking off the symbol can expose the sign:
    // "$-5" loses the "$" in the first pass and the "-" in the second. The two flags allow one
    // sign and one symbol, so "-5-" keeps its last minus and is rejected later.
    for (bool changed = true; changed && !s.isEmpty();) {
        changed = false;
        if (!signSeen) {
            for (const bool atStart : {true, false}) {
                const QChar c = atStart ? s.front() : s.back();
                if (isMinus(c) || isPlus(c)) {
                    negative = isMinus(c);
                    signSeen = changed = true;
                    s = (atStart ? s.mid(1) : s.chopped(1)).trimmed();
                    break;
                }
            }
        }
        // The sign may have been the last character, so emptiness is tested again before the
        // symbol is looked for.
        if (!symbolSeen && !s.isEmpty()) {
            if (s.startsWith(symbol, Qt::CaseInsensitive)) {
                s = s.mid(symbol.size()).trimmed();
                symbolSeen = changed = true;
            } else if (s.endsWith(symbol, Qt::CaseInsensitive)) {
                s.chop(symbol.size());
                s = s.trimmed();
                symbolSeen = changed = true;
            }
        }
    }
    if (s.isEmpty())
        return std::nullopt;

    const QChar decimal = decimalSeparator();
    const QChar group = groupSeparator();
    // A blank group separator is typed as an ordinary blank as often as the no-break one that is shown.
    auto isGroup = [&](QChar c) {
        if (c == group)
            return true;
        // Accepts any blank when the locale groups with one. The line after this branch lets the
        // straight apostrophe stand for the curly one.
        if (group.isSpace())
            return c.isSpace();
        return group == QChar(0x2019) && c == QLatin1Char('\'');
    };

    // from_chars accepts a leading minus but no leading plus, so a positive number gets no sign.
    std::string ascii = negative ? "-" : "";
    qsizetype i = 0;
    const qsizetype n = s.size();
    int digits = 0;
    int groupLength = -1; // digits since the last group separator; -1 before the first one
    bool grouped = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit()) {
            // digitValue turns digits of other scripts into ASCII ones, which from_chars needs.
            ascii += char('0' + c.digitValue());
            ++digits;
            if (grouped)
                ++groupLength;
        } else if (isGroup(c) && digits > 0 && i + 1 < n && s[i + 1].isDigit()) {
            // Groups between separators hold two or three digits (three everywhere but in Indian grouping).
            if (grouped && groupLength != 2 && groupLength != 3)
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else {
            break;
        }
    }
    // The last group must have exactly three digits, so "12,34,567" is read but "1,5" is refused
    // rather than taken as 15. The length of the first group is not checked.
    if (grouped && groupLength != 3)
        return std::nullopt;
    if (i < n && s[i] == decimal) {
        ascii += '.';
        for (++i; i < n && s[i].isDigit(); ++i) {
            ascii += char('0' + s[i].digitValue());
            ++digits;
        }
    }
    // Digits on either side of the decimal sign are enough, so ".5" and "5." pass, while a lone
    // "." stops here.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (isMinus(s[i]) || isPlus(s[i]))) {
            ascii += isMinus(s[i]) ? '-' : '+';
            ++i;
        }
        int exponentDigits = 0;
        for (; i < n && s[i].isDigit(); ++i, ++exponentDigits)
            ascii += char('0' + s[i].digitValue());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // The whole text must be used up; "12abc" stops at the a and is rejected.
    if (i != n)
        return std::nullopt;

    double value = 0;
    // from_chars ignores the C locale and always expects a point, which is why the text was
    // rebuilt. A value out of range, such as 1e999, comes back as an error and so as not a number.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool Locale::isNumber(const QString& text) const {
    return readNumber(text).has_value();
}

double Locale::numberValue(const QString& text) const {
    if (const auto value = readNumber(text))
        return *value;
    // raiseError must not return, since this function has no value to give after it.
    raiseError(Err::TypeMismatch);
}

// --- date reading ---

namespace {

// The length is the number of digits as typed, leading zeros included. It tells a year written
// "0024" from one written "24", which have the same value.
struct Token {
    enum Kind { Number, Word, Colon, Designator } kind;
    QString text;
    int value = 0; // a number's value; for a designator 1 = PM, 0 = AM
    int length = 0;
};

struct Ymd {
    int year, month, day;
};

// Field orders of a date of three numbers, written as the positions of year, month and day.
enum class Order { MDY, DMY, YMD };

// Reads the three numbers in one given order and answers nullopt when they make no real date in
// the supported years, so the caller can try the next order. With MDY, 3, 4 and 25 give 4 March
// 2025.
std::optional<Ymd> fitOrder(Order order, const std::array<Token, 3>& n) {
    int year = 0, month = 0, day = 0;
    const Token* y = nullptr;
    switch (order) {
    case Order::MDY:
        month = n[0].value, day = n[1].value, y = &n[2];
        break;
    case Order::DMY:
        day = n[0].value, month = n[1].value, y = &n[2];
        break;
    case Order::YMD:
        y = &n[0], month = n[1].value, day = n[2].value;
        break;
    }
    // A one- or two-digit year is in the century window; a year written with more digits stands as written.
    year = y->length <= 2 ? twoDigitYear(y->value) : y->value;
    if (year < OleDate::MinYear || year > OleDate::MaxYear || !QDate::isValid(year, month, day))
        return std::nullopt;
    return Ymd{year, month, day};
}

} // namespace

// Works in three passes: the text becomes tokens, the time is lifted out of them, and the
// remaining numbers and words are fitted to a date. Separators produce no token, so the date part
// is judged by its numbers alone: "5.3.2024" and "5/3/2024" read alike.
std::optional<double> Locale::readDate(const QString& text) const {
    const QString s = normalized(text);
    if (s.isEmpty())
        return std::nullopt;

    // Designators to look for, longest first so that "AM" is not taken for "A".
    std::vector<std::pair<QString, int>> designators = {
        {normalized(m_locale.amText()), 0}, {normalized(m_locale.pmText()), 1}, {QStringLiteral("AM"), 0},
        {QStringLiteral("PM"), 1},          {QStringLiteral("A"), 0},           {QStringLiteral("P"), 1}};
    // The sort is stable so that, among designators of equal length, the locale's own come before
    // the built-in English ones.
    std::stable_sort(designators.begin(), designators.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });

    std::vector<Token> tokens;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
            c == QLatin1Char(',')) {
            ++i;
        } else if (c == QLatin1Char(':')) {
            tokens.push_back({Token::Colon, QString(c)});
            ++i;
        } else if (c.isDigit()) {
            Token t{Token::Number, {}};
            for (; i < s.size() && s[i].isDigit(); ++i) {
                // At most nine digits keep the value within an int.
                if (++t.length > 9)
                    return std::nullopt;
                t.value = t.value * 10 + s[i].digitValue();
            }
            tokens.push_back(t);
        } else if (c.isLetter()) {
            bool matched = false;
            for (const auto& [designator, pm] : designators) {
                if (designator.isEmpty() || s.mid(i, designator.size()).compare(designator, Qt::CaseInsensitive) != 0)
                    continue;
                const qsizetype after = i + designator.size();
                // A designator must not run on into another letter, otherwise the "A" of "April"
                // would be taken for AM.
                if (after < s.size() && s[after].isLetter())
                    continue;
                tokens.push_back({Token::Designator, designator, pm});
                i = after;
                matched = true;
                break;
            }
            if (!matched) {
                Token t{Token::Word, {}};
                // Combining marks belong to the word, since month names in some scripts contain
                // them.
                for (; i < s.size() && (s[i].isLetter() || s[i].isMark()); ++i)
                    t.text += s[i];
                tokens.push_back(t);
            }
        } else {
            return std::nullopt;
        }
    }

    // The time part: h:mm, h:mm:ss, or an hour with a designator, wherever it stands.
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    std::vector<Token> dateTokens;
    for (std::size_t i = 0; i < tokens.size();) {
        // Past the end this answers Word, which none of the look-ahead tests below asks for, so
        // they need no bounds check of their own.
        const auto kindAt = [&](std::size_t k) { return k < tokens.size() ? tokens[k].kind : Token::Word; };
        if (tokens[i].kind == Token::Number && (kindAt(i + 1) == Token::Colon || kindAt(i + 1) == Token::Designator)) {
            // A second time in the same text makes it unreadable.
            if (hasTime)
                return std::nullopt;
            hasTime = true;
            hour = tokens[i].value;
            std::size_t k = i + 1;
            bool minutesGiven = false;
            if (kindAt(k) == Token::Colon) {
                if (kindAt(k + 1) != Token::Number)
                    return std::nullopt;
                minute = tokens[k + 1].value;
                minutesGiven = true;
                k += 2;
                if (kindAt(k) == Token::Colon) {
                    if (kindAt(k + 1) != Token::Number)
                        return std::nullopt;
                    second = tokens[k + 1].value;
                    k += 2;
                }
            }
            if (kindAt(k) == Token::Designator) {
                if (hour < 0 || hour > 12)
                    return std::nullopt;
                // The remainder maps 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM
                // gives 12 and 2 PM gives 14.
                hour = hour % 12 + (tokens[k].value == 1 ? 12 : 0);
                ++k;
            } else if (!minutesGiven) {
                return std::nullopt;
            }
            if (hour > 23 || minute > 59 || second > 59)
                return std::nullopt;
            // Skips the tokens of the time so that its minutes and seconds are not collected as
            // date numbers.
            i = k;
        } else if (tokens[i].kind == Token::Number || tokens[i].kind == Token::Word) {
            dateTokens.push_back(tokens[i]);
            ++i;
        } else {
            return std::nullopt;
        }
    }

    if (dateTokens.empty()) {
        if (!hasTime)
            return std::nullopt;
        // A time alone is a fraction of day 0: 14:30 is 52200 seconds of 86400, about 0.604.
        return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    }

    std::optional<Ymd> date;
    std::vector<Token> numbers;
    int namedMonth = 0;
    for (const Token& t : dateTokens) {
        if (t.kind == Token::Number) {
            numbers.push_back(t);
            continue;
        }
        // Every word has to be a month name and only one is allowed, so a weekday name makes the
        // text unreadable.
        const int month = monthFromName(t.text);
        if (month == 0 || namedMonth != 0)
            return std::nullopt;
        namedMonth = month;
    }
    const int thisYear = QDate::currentDate().year();
    auto yearOf = [](const Token& t) { return t.length <= 2 ? twoDigitYear(t.value) : t.value; };
    auto check = [](int year, int month, int day) -> std::optional<Ymd> {
        if (year < OleDate::MinYear || year > OleDate::MaxYear || !QDate::isValid(year, month, day))
            return std::nullopt;
        return Ymd{year, month, day};
    };

    const QString order = fieldOrder();
    if (namedMonth != 0) {
        if (numbers.size() == 1) {
            const Token& only = numbers[0];
            // A single number beside a month name is a year when typed with three or more digits,
            // else a day: "March 2024" is 1 March 2024, "5 March" is that day of this year.
            date = only.length >= 3 ? check(only.value, namedMonth, 1) : check(thisYear, namedMonth, only.value);
        } else if (numbers.size() == 2) {
            // The day comes first unless the first number cannot be one: "5 March 24" is in 2024,
            // while "45 March 5" is 5 March 1945.
            const bool yearFirst = numbers[0].length >= 3 || numbers[0].value > 31;
            const Token& day = numbers[yearFirst ? 1 : 0];
            const Token& year = numbers[yearFirst ? 0 : 1];
            date = check(yearOf(year), namedMonth, day.value);
        }
    } else if (numbers.size() == 3) {
        // The locale's order is tried first, so a date valid in it is never read another way. The
        // others only rescue what fails: where the day comes first, "03/25/2024" has no month 25
        // and is then read as 25 March.
        std::vector<Order> orders;
        const Order own = order.startsWith(QLatin1Char('Y'))   ? Order::YMD
                          : order.startsWith(QLatin1Char('D')) ? Order::DMY
                                                               : Order::MDY;
        orders.push_back(own);
        for (Order o : {Order::MDY, Order::DMY, Order::YMD})
            if (o != own)
                orders.push_back(o);
        const std::array<Token, 3> n{numbers[0], numbers[1], numbers[2]};
        for (Order o : orders)
            if ((date = fitOrder(o, n)))
                break;
    } else if (numbers.size() == 2) {
        const Token& a = numbers[0];
        const Token& b = numbers[1];
        // A number of three or more digits is the year and the other the month, giving the first
        // of that month: "3/2024" is 1 March 2024. Two short numbers are day and month of this
        // year in the locale's order, swapped if that fails.
        if (a.length >= 3)
            date = check(a.value, b.value, 1);
        else if (b.length >= 3)
            date = check(b.value, a.value, 1);
        else {
            const bool monthFirst = order.indexOf(QLatin1Char('M')) < order.indexOf(QLatin1Char('D'));
            date = monthFirst ? check(thisYear, a.value, b.value) : check(thisYear, b.value, a.value);
            if (!date)
                date = monthFirst ? check(thisYear, b.value, a.value) : check(thisYear, a.value, b.value);
        }
    }
    // Also catches combinations no branch above accepts, such as a lone number or a month name
    // without one.
    if (!date)
        return std::nullopt;
    return OleDate::fromParts(date->year, date->month, date->day, hour, minute, second);
}

bool Locale::isDate(const QString& text) const {
    return readDate(text).has_value();
}

double Locale::dateValue(const QString& text) const {
    if (const auto serial = readDate(text))
        return *serial;
    raiseError(Err::TypeMismatch);
}

QString Locale::fieldOrder() const {
    const QString pattern = shortDatePattern();
    std::vector<std::pair<qsizetype, QChar>> fields;
    for (const char field : {'d', 'M', 'y'}) {
        const qsizetype at = pattern.indexOf(QLatin1Char(field));
        // A field absent from the pattern is placed at its end, so the result still has all three
        // letters. For "M/d/yyyy" the positions 0, 2 and 4 sort to "MDY".
        fields.push_back({at < 0 ? pattern.size() : at, QChar(QLatin1Char(field)).toUpper()});
    }
    std::sort(fields.begin(), fields.end());
    QString order;
    for (const auto& field : fields)
        order += field.second;
    return order;
}

int Locale::monthFromName(const QString& word) const {
    // The locale's names, full and abbreviated, then the English ones.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Standalone names are compared too because some languages inflect a month's name inside a
    // date. The locale comes first, so its meaning wins where a word is also an English month.
    for (const QLocale* locale : {&m_locale, &english}) {
        for (int month = 1; month <= 12; ++month) {
            for (const QString& name :
                 {locale->monthName(month, QLocale::LongFormat), locale->monthName(month, QLocale::ShortFormat),
                  locale->standaloneMonthName(month, QLocale::LongFormat),
                  locale->standaloneMonthName(month, QLocale::ShortFormat)}) {
                QString bare = name;
                // readDate drops points while splitting the text, so a word arrives without the
                // one that ends an abbreviation; the locale's name has to lose it as well to
                // match.
                while (bare.endsWith(QLatin1Char('.')))
                    bare.chop(1);
                if (!bare.isEmpty() && bare.compare(word, Qt::CaseInsensitive) == 0)
                    return month;
            }
        }
    }
    return 0;
}
