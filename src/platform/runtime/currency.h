#pragma once

#include <QString>
#include <compare>
#include <cstdint>

// The currency type: a 64-bit count of ten-thousandths (four decimal places).
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // From a double, rounded half to even at four decimals; raises 6 when out of range.
    static Currency fromDouble(double value);
    static constexpr Currency fromUnits(std::int64_t units) {
        Currency c;
        c.m_units = units;
        return c;
    }

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const;
    // Plain text with a point and no grouping, trailing zeros dropped ("12.5", "-3", "0.0001").
    QString toPlainString() const;

    // Arithmetic raises 6 on overflow.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_units = 0;
};
