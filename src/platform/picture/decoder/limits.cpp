/*
 * Does size arithmetic that reports overflow instead of wrapping, and uses it to hold a picture's
 * sides and decoded bytes to the limits.
 */
#include "platform/picture/decoder/limits.h"

#include <limits>

namespace pixolo::picture {

std::optional<std::size_t> checked_mul(std::size_t a, std::size_t b)
{
    // Dividing the maximum finds an overflow before it happens; a zero `a` must skip the division.
    if (a != 0 && b > std::numeric_limits<std::size_t>::max() / a)
        return std::nullopt;
    return a * b;
}

std::optional<std::size_t> checked_add(std::size_t a, std::size_t b)
{
    if (b > std::numeric_limits<std::size_t>::max() - a)
        return std::nullopt;
    return a + b;
}

bool fits_limits(std::int64_t width, std::int64_t height, const Limits& limits)
{
    if (width <= 0 || height <= 0 || width > limits.max_width || height > limits.max_height)
        return false;
    const auto pixels = checked_mul(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    // By default 20000 by 10000 passes the side limits, yet its 800,000,000 bytes exceed the
    // 536,870,912 allowed.
    const auto bytes = pixels ? checked_mul(*pixels, 4) : std::nullopt;
    return bytes && *bytes <= limits.max_decoded_bytes;
}

Limits sizing_only(Limits limits)
{
    // The other limits, such as max_icon_entries, stay in force.
    limits.max_width = limits.max_height = std::numeric_limits<std::int32_t>::max();
    limits.max_decoded_bytes = std::numeric_limits<std::size_t>::max();
    return limits;
}

}  // namespace pixolo::picture
