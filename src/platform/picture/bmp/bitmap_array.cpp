#include "platform/picture/bmp/bitmap_array.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/picture/bmp/bmp.h"
#include "platform/picture/decoder/choice.h"

namespace pixolo::picture {

namespace {

// BITMAPARRAYFILEHEADER: usType "BA", cbSize, offNext (from the start of the file, 0 for the
// last), cxDisplay, cyDisplay; the bitmap's BITMAPFILEHEADER follows.
constexpr std::size_t array_header_size = 14;

struct Entry {
    std::size_t header;     // its place in the chain
    std::size_t bitmap_at;  // of the bitmap's file header
    BmpInfo info;
};

// The header at `at`: where the next one is. Nothing when it is cut short or not an array's.
std::optional<std::size_t> next_header(Bytes data, std::size_t at)
{
    ByteReader reader(data);
    reader.seek(at);
    const std::uint8_t b = reader.u8(), a = reader.u8();
    reader.skip(4);  // cbSize
    const std::size_t next = reader.u32();
    reader.skip(4);  // cxDisplay, cyDisplay
    if (reader.failed() || b != 'B' || a != 'A')
        return std::nullopt;
    return next;
}

// The bitmaps along the chain whose headers read, each sized but not yet limited.
Decoded<std::vector<Entry>> read_entries(Bytes data, const Limits& limits)
{
    std::vector<Entry> entries;
    std::size_t at = 0;
    for (std::size_t header = 0;; ++header) {
        if (header == limits.max_array_entries)
            return refused("array_longer_than_the_limit");
        const auto next = next_header(data, at);
        if (!next)
            break;
        const std::size_t bitmap_at = at + array_header_size;
        if (const auto info = bmp_read_info_at(data, bitmap_at, sizing_only(limits)))
            entries.push_back({header, bitmap_at, *info});
        if (*next <= at)  // the last header, or one pointing back: the chain ends
            break;
        at = *next;
    }
    if (entries.empty())
        return refused("no_readable_array_bitmap");
    return entries;
}

Decoded<BitmapArrayInfo> chosen_entry(Bytes data, const Limits& limits, std::size_t& bitmap_at)
{
    const auto entries = read_entries(data, limits);
    if (!entries)
        return entries.failure();
    std::vector<ArrayCandidate> candidates;
    for (const Entry& entry : *entries)
        candidates.push_back({entry.info.width, entry.info.height, entry.info.bits_per_pixel});
    const Entry& entry = (*entries)[*choose_array_bitmap(candidates)];
    if (!fits_limits(entry.info.width, entry.info.height, limits))
        return too_large("array_bitmap_beyond_limits");
    bitmap_at = entry.bitmap_at;
    return BitmapArrayInfo{entry.info.width, entry.info.height, entry.info.bits_per_pixel, entry.header};
}

}  // namespace

std::optional<std::size_t> choose_array_bitmap(std::span<const ArrayCandidate> candidates)
{
    // How much a cell reduces the bitmap, as a multiple of the box's area: the larger of its
    // width and height against the box's, cross-multiplied to stay exact.
    constexpr std::int64_t box = std::int64_t{cell_box_width} * cell_box_height;
    auto rank = [](const ArrayCandidate& c) {
        const std::int64_t reduction = std::max(std::int64_t{c.width} * cell_box_height, std::int64_t{c.height} * cell_box_width);
        const bool fills = reduction >= box;
        return std::tuple(!fills, fills ? reduction : -reduction, -c.bits_per_pixel);
    };
    return lowest_ranked(candidates, rank);
}

bool bitmap_array_probe(Bytes data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'A';
}

Decoded<BitmapArrayInfo> bitmap_array_read_info(Bytes data, const Limits& limits)
{
    if (!bitmap_array_probe(data))
        return refused("not_a_bitmap_array");
    std::size_t bitmap_at = 0;
    return chosen_entry(data, limits, bitmap_at);
}

Decoded<BitmapArrayInfo> bitmap_array_decode(Bytes data, const Limits& limits, RowSink& sink)
{
    if (!bitmap_array_probe(data))
        return refused("not_a_bitmap_array");
    std::size_t bitmap_at = 0;
    const auto info = chosen_entry(data, limits, bitmap_at);
    if (!info)
        return info;
    const auto decoded = bmp_decode_at(data, bitmap_at, limits, sink);
    if (!decoded)
        return decoded.failure();
    return info;
}

}  // namespace pixolo::picture
