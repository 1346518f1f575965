#include "platform/system/natural_order.h"

#include <QChar>
#include <algorithm>

namespace pixolo::system {

namespace {

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// How many bytes the UTF-8 character led by `lead` takes; 0 for a byte that leads none (a
// continuation byte, the lead of an overlong pair, a value past U+10FFFF).
std::size_t utf8_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// The code point of the UTF-8 character at name[i], moving i past it; a byte that starts no
// well-formed character is taken alone.
char32_t next_code_point(std::string_view name, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[k]); };
    const unsigned char lead = byte(i);
    const std::size_t length = utf8_length(lead);
    bool well_formed = length != 0 && i + length <= name.size();
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; well_formed && k < length; ++k) {
        well_formed = (byte(i + k) & 0xC0) == 0x80;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters either.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!well_formed || c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xDC00 + lead;
    }
    i += length;
    return c;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves past them.
int compare_numbers(std::u32string_view a, std::size_t& i, std::u32string_view b, std::size_t& j)
{
    const auto run = [](std::u32string_view s, std::size_t& k) {
        while (k < s.size() && s[k] == U'0')
            ++k;
        const std::size_t start = k;
        while (k < s.size() && is_digit(s[k]))
            ++k;
        return s.substr(start, k - start);
    };
    const auto digits_a = run(a, i), digits_b = run(b, j);
    if (digits_a.size() != digits_b.size())
        return digits_a.size() < digits_b.size() ? -1 : 1;
    return digits_a.compare(digits_b);
}

// UTF-8 orders code points as their values do, whichever the byte lengths; lone surrogates
// are written as any other value of three bytes.
void append_utf8(std::string& out, char32_t c)
{
    const auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u32string folded_name(std::string_view name)
{
    std::u32string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size();)
        folded += QChar::toCaseFolded(next_code_point(name, i));
    return folded;
}

int compare_folded(std::u32string_view a, std::u32string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            if (const int order = compare_numbers(a, i, b, j))
                return order;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

bool natural_less(std::string_view a, std::string_view b)
{
    const int order = compare_folded(folded_name(a), folded_name(b));
    return order != 0 ? order < 0 : a < b;
}

namespace {

// The key of a name folded into `folded`, one code point an element: the folded characters in
// UTF-8, and each run of digits as "0", the count of its digits without leading zeros in one
// byte, then those digits. A run meets another run at the same place of both keys, where the
// count compares the values' lengths and then the digits their values; it meets any other
// character by the "0", which orders as any of its digits would, since no character lies
// between the digits.
template <class Folded>
std::string key_of_folded(const Folded& folded)
{
    std::string key;
    key.reserve(folded.size() + 2);
    for (std::size_t i = 0; i < folded.size();) {
        if (!is_digit(char32_t(folded[i]))) {
            append_utf8(key, char32_t(folded[i++]));
            continue;
        }
        while (i < folded.size() && folded[i] == '0')
            ++i;
        const std::size_t start = i;
        while (i < folded.size() && is_digit(char32_t(folded[i])))
            ++i;
        key += '0';
        key += static_cast<char>(i - start);
        for (std::size_t k = start; k < i; ++k)
            key += static_cast<char>(folded[k]);
    }
    return key;
}

}  // namespace

// Most names are ASCII, where case folding maps A to Z alone: they fold byte by byte.
std::string natural_key(std::string_view name)
{
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return key_of_folded(folded_name(name));
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key_of_folded(folded);
}

}  // namespace pixolo::system
