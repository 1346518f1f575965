#include "encode/bitmap_array_encoder.h"

#include <cstdint>

namespace pixolo::encode {

namespace {

constexpr std::size_t array_header_size = 14;
constexpr std::size_t file_header_size = 14;

std::uint32_t u32_at(const Encoded& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

void put_u32_at(Encoded& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

// BITMAPARRAYFILEHEADER: usType, cbSize (the headers up to the bitmap's info header's size
// field), offNext, cxDisplay and cyDisplay (0: for any display).
void put_array_header(Encoded& out, std::size_t next)
{
    const std::size_t start = out.size();
    out.resize(start + array_header_size, 0);
    out[start] = 'B';
    out[start + 1] = 'A';
    put_u32_at(out, start + 2, std::uint32_t(array_header_size + file_header_size + 4));
    put_u32_at(out, start + 6, std::uint32_t(next));
}

}  // namespace

Encoded encode_bitmap_array(std::span<const Encoded> bitmaps)
{
    Encoded out;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Encoded& bitmap = bitmaps[i];
        const std::size_t next = i + 1 < bitmaps.size() ? out.size() + array_header_size + bitmap.size() : 0;
        put_array_header(out, next);
        const std::size_t bitmap_at = out.size();
        out.insert(out.end(), bitmap.begin(), bitmap.end());
        put_u32_at(out, bitmap_at + 10, std::uint32_t(bitmap_at + u32_at(bitmap, 10)));  // bfOffBits
    }
    return out;
}

}  // namespace pixolo::encode
