#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace platform {

// A float cut toward zero to an integer type, held to that type's range. A plain cast of NaN,
// an infinity or a value beyond the range is undefined; here NaN gives 0 and anything beyond
// the range the nearest end of it.
template<std::integral Int, std::floating_point Float>
constexpr Int truncateToward0(Float value)
{
    if (std::isnan(value))
        return 0;
    // Both ends are powers of two (or one less), so they compare exactly or round up to the
    // first value outside the range.
    if (value >= static_cast<Float>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (value <= static_cast<Float>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

}
