#include "platform/picture/ico/ico.h"

#include <QImage>
#include <algorithm>
#include <tuple>

#include "platform/picture/bmp/bmp.h"
#include "platform/picture/decoder/choice.h"

namespace pixolo::picture {

namespace {

// ICONDIR is 6 bytes; entries of 16 bytes follow it.
constexpr std::size_t icondir_size = 6;
constexpr std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Entry {
    Input image{Bytes{}};
    IconCandidate candidate;
    bool png;
};

bool is_png(Input image)
{
    const Bytes start = image.read(0, sizeof png_signature);
    return start.size() == sizeof png_signature && std::equal(std::begin(png_signature), std::end(png_signature), start.begin());
}

// A PNG's size and depth are in its IHDR chunk, which must come first.
std::optional<IconCandidate> png_candidate(Input image)
{
    constexpr std::size_t through_ihdr_depths = sizeof png_signature + 8 + 10;
    ByteReader reader(image.read(0, through_ihdr_depths));
    reader.skip(sizeof png_signature + 8);  // chunk length and type "IHDR"
    auto big_endian = [&] {
        const std::uint32_t v = reader.u32();
        return static_cast<int>(__builtin_bswap32(v) & 0x7FFFFFFF);
    };
    const int width = big_endian(), height = big_endian();
    const int bit_depth = reader.u8(), colour_type = reader.u8();
    if (reader.failed())
        return std::nullopt;
    const int channels = colour_type == 2 ? 3 : colour_type == 4 ? 2 : colour_type == 6 ? 4 : 1;
    return IconCandidate{width, height, bit_depth * channels};
}

std::optional<IconCandidate> dib_candidate(const Input& image, const Limits& limits)
{
    const auto info = dib_read_info(image, DibOptions{.icon = true}, sizing_only(limits));
    if (!info)
        return std::nullopt;
    return IconCandidate{info->width, info->height, info->bits_per_pixel};
}

// The entries whose image lies inside the file and has a readable header; a damaged entry
// is passed over, since another may still show.
Decoded<std::vector<Entry>> read_entries(Input data, const Limits& limits)
{
    ByteReader count_reader(data.read(4, 2));  // after idReserved, idType
    const std::size_t count = count_reader.u16();
    if (count > limits.max_icon_entries)
        return refused("icon_directory_too_long");
    ByteReader reader(data.read(icondir_size, count * 16));
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        reader.skip(8);  // bWidth, bHeight, bColorCount, bReserved, wPlanes, wBitCount
        const std::size_t size = reader.u32(), offset = reader.u32();
        if (reader.failed())
            return refused("truncated_icon_directory");
        const auto end = checked_add(offset, size);
        if (offset < icondir_size || !end || *end > data.size())
            continue;
        const Input image = data.slice(offset, size);
        const bool png = is_png(image);
        const auto candidate = png ? png_candidate(image) : dib_candidate(image, limits);
        if (candidate)
            entries.push_back({image, *candidate, png});
    }
    if (entries.empty())
        return refused("no_readable_icon_entry");
    return entries;
}

Decoded<IcoInfo> chosen_entry(const Input& data, const Limits& limits, Entry* chosen)
{
    const auto entries = read_entries(data, limits);
    if (!entries)
        return entries.failure();
    std::vector<IconCandidate> candidates;
    for (const auto& entry : *entries)
        candidates.push_back(entry.candidate);
    const std::size_t index = *choose_icon_entry(candidates);
    const Entry& entry = (*entries)[index];
    if (!fits_limits(entry.candidate.width, entry.candidate.height, limits))
        return too_large("icon_beyond_limits");
    *chosen = entry;
    return IcoInfo{entry.candidate.width, entry.candidate.height, entry.candidate.bits_per_pixel, entry.png, index};
}

// The header has promised the size; a stream that then breaks shows nothing rather than
// failing late, as a truncated bitmap shows only the rows it holds.
Decoded<IcoInfo> decode_png(Bytes image, const IcoInfo& info, RowSink& sink)
{
    sink.begin(info.width, info.height);
    QImage png = QImage::fromData(image.data(), static_cast<int>(image.size()), "PNG");
    if (png.width() != info.width || png.height() != info.height)
        return info;
    png = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < png.height(); ++y)
        sink.row(y, reinterpret_cast<const Argb*>(png.constScanLine(y)));
    return info;
}

}  // namespace

std::optional<std::size_t> choose_icon_entry(std::span<const IconCandidate> candidates)
{
    // The rank of a candidate: lower is better.
    auto rank = [](const IconCandidate& c) {
        const bool exact = c.width == 32 && c.height == 32;
        const bool larger = c.width >= 32 && c.height >= 32;
        const int size = std::max(c.width, c.height);
        const int group = exact ? 0 : larger ? 1 : 2;
        const int size_order = group == 1 ? size : -size;  // nearest above, or else largest
        return std::tuple(group, size_order, -c.bits_per_pixel);
    };
    return lowest_ranked(candidates, rank);
}

bool ico_probe(Bytes data)
{
    ByteReader reader(data);
    const auto reserved = reader.u16(), type = reader.u16(), count = reader.u16();
    return !reader.failed() && reserved == 0 && type == 1 && count > 0;
}

Decoded<IcoInfo> ico_read_info(Bytes data, const Limits& limits) { return ico_read_info(Input(data), limits); }

Decoded<IcoInfo> ico_read_info(const Input& file, const Limits& limits)
{
    Input directory = file;
    if (!ico_probe(directory.read(0, icondir_size)))
        return refused("not_an_icon");
    Entry chosen{};
    return chosen_entry(file, limits, &chosen);
}

Decoded<IcoInfo> ico_decode(Bytes data, const Limits& limits, RowSink& sink)
{
    if (!ico_probe(data))
        return refused("not_an_icon");
    Entry chosen{};
    const auto info = chosen_entry(Input(data), limits, &chosen);
    if (!info)
        return info;
    const Bytes image = chosen.image.read_all();
    if (chosen.png)
        return decode_png(image, *info, sink);
    const auto decoded = dib_decode(image, DibOptions{.icon = true}, limits, sink);
    if (!decoded)
        return decoded.failure();
    return info;
}

}  // namespace pixolo::picture
