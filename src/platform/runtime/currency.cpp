/*
 * Converts and calculates money amounts held as a whole count of units. Results that do not fit in
 * 64 bits raise an error instead of wrapping.
 */
#include "currency.h"

#include "decimal_round.h"
#include "runtime_error.h"

#include <limits>

Currency Currency::fromDouble(double value) {
    const auto units = runtime_detail::roundedUnits(value, 4);
    // Infinities and NaN arrive here too, so they raise Overflow like amounts that are too large.
    if (!units)
        raiseError(Err::Overflow);
    return fromUnits(*units);
}

double Currency::toDouble() const {
    return static_cast<double>(m_units) / static_cast<double>(Scale);
}

QString Currency::toPlainString() const {
    // Work on the magnitude as unsigned so the most negative count has a magnitude too.
    const bool negative = m_units < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(m_units) : static_cast<std::uint64_t>(m_units);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        // Padding to four digits keeps the zeros after the point: 120500 units leave a fraction of
        // 500, which becomes "0500" and, trimmed, gives "12.05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::operator+(Currency other) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        raiseError(Err::Overflow);
    return fromUnits(sum);
}

Currency Currency::operator-(Currency other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &difference))
        raiseError(Err::Overflow);
    return fromUnits(difference);
}

Currency Currency::operator-() const {
    // The smallest 64-bit count has no positive counterpart, so negating it would overflow.
    if (m_units == std::numeric_limits<std::int64_t>::min())
        raiseError(Err::Overflow);
    return fromUnits(-m_units);
}
