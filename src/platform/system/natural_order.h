#pragma once
// The order the file and directory lists show names in, the one a file manager gives: letter
// case ignored in every script, runs of digits compared as numbers (IMG2 before IMG10), every
// other character by its code point, so letters beyond ASCII stand after the ASCII ones
// instead of before them; names equal so far are ordered by their bytes, so the order is
// total and the same every time.

#include <string>
#include <string_view>

namespace pixolo::system {

// A name as the order compares it: its characters case-folded, one code point each. A byte
// that is no part of a UTF-8 character stands for itself as a lone surrogate (U+DC80 to
// U+DCFF), a code point no character has, so a broken name keeps its own place.
std::u32string folded_name(std::string_view name);

// Below zero when `a` comes first, above when `b` does, zero when the two fold alike.
int compare_folded(std::u32string_view a, std::u32string_view b);

// Whether `a` comes before `b`: compare_folded, then the bytes.
bool natural_less(std::string_view a, std::string_view b);

// A name's sort key, made once for a list of many: bytes that compare as compare_folded
// compares the folded names (byte by byte, unsigned, a prefix first), for a name of at most
// 255 bytes, as every file name is.
std::string natural_key(std::string_view name);

}  // namespace pixolo::system
