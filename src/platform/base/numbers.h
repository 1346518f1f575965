#pragma once
// The program's numbers: 16-bit integers that fractional values are stored into, and the
// decimal form in which it shows them.

#include <cstdint>
#include <optional>
#include <string>

namespace pixolo {

// Rounds to the nearest integer, halves to the even neighbour, as storing into an integer
// does, but without its range: a picture far taller than wide must fit like any other.
double round_half_even(double value);

// Rounds to the nearest integer, halves to the even neighbour; nothing when the result lies
// outside -32768..32767 (or the value is not a number).
std::optional<std::int16_t> to_int16(double value);

// The shortest plain decimal for a value, at most 15 significant digits: 640, 33.4, 4.372.
std::string format_number(double value);

// A plain decimal number in half-width digits, as a user types seconds or a settings file
// holds an interval: blanks around it allowed, no exponent, nothing when it is none.
std::optional<double> parse_decimal(const std::string& text);

// A decimal integer text in the 16-bit range, as the settings file stores numbers; blanks
// around it are accepted, a fraction is refused.
std::optional<std::int16_t> parse_int16(const std::string& text);

}  // namespace pixolo
