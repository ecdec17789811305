#include "rounding.h"

#include "decimal_round.h"

#include <charconv>
#include <cmath>
#include <string>

namespace runtime_detail {

namespace {

// Sign, digits and decimal exponent of the shortest text of `value`: value = 0.d1d2... * 10^(exponent + 1).
struct DecimalText {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

DecimalText shortestText(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    DecimalText out;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        out.negative = true;
        ++pos;
    }
    const std::size_t e = text.find('e');
    for (std::size_t i = pos; i < e; ++i)
        if (text[i] != '.')
            out.digits += text[i];
    out.exponent = std::stoi(text.substr(e + 1));
    return out;
}

} // namespace

std::optional<std::int64_t> roundedUnits(double value, int decimals, Half half) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0;
    const DecimalText text = shortestText(value);
    // Number of leading digits that fall on or before the last kept decimal place.
    const int kept = text.exponent + 1 + decimals;
    if (kept < 0)
        return 0;

    std::int64_t units = 0;
    const int available = static_cast<int>(text.digits.size());
    for (int i = 0; i < kept; ++i) {
        const int digit = i < available ? text.digits[static_cast<std::size_t>(i)] - '0' : 0;
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, digit, &units))
            return std::nullopt;
    }
    if (kept < available) {
        const char first = text.digits[static_cast<std::size_t>(kept)];
        bool up = first > '5';
        if (first == '5') {
            const bool moreAfter =
                text.digits.find_first_not_of('0', static_cast<std::size_t>(kept) + 1) != std::string::npos;
            up = moreAfter || half == Half::AwayFromZero || (units % 2 != 0);
        }
        if (up && __builtin_add_overflow(units, 1, &units))
            return std::nullopt;
    }
    return text.negative ? -units : units;
}

} // namespace runtime_detail

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double roundHalfEven(double value, int decimals) {
    if (decimals <= 0)
        return roundHalfEven(value);
    const auto units = runtime_detail::roundedUnits(value, decimals);
    if (!units)
        return value; // too large to carry a fraction at that precision, or not finite
    // The decimal text "<units>e-<decimals>" reads back as the double nearest to the rounded value.
    const std::string text = std::to_string(*units) + "e-" + std::to_string(decimals);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    if (result == 0 && std::signbit(value))
        return -0.0;
    return result;
}
