#pragma once

#include <cstdint>
#include <optional>

namespace runtime_detail {

enum class Half { ToEven, AwayFromZero };

// A double rounded half to even (or away from zero) at `decimals` places, taking the halves from the shortest decimal
// text that reads back as the double (what the user typed), not from its binary expansion: 2.50005 is a half at four
// places although the nearest double lies just below it. The result is the count of 10^-decimals units; nullopt when it
// does not fit in 64 bits or the value is not finite.
std::optional<std::int64_t> roundedUnits(double value, int decimals, Half half = Half::ToEven);

} // namespace runtime_detail
