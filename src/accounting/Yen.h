#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Money is whole yen in 32 bits. Sums stop at the ends of the range instead of
// wrapping, so absurd unit prices cannot turn a total negative.
namespace Yen {

inline std::int32_t add(std::int32_t a, std::int64_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace Yen
