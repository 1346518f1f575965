#include "platform/picture/ico/ico.h"

#include <QImage>
#include <algorithm>
#include <numeric>
#include <tuple>

#include "platform/picture/bmp/bmp.h"
#include "platform/picture/decoder/choice.h"
#include "platform/picture/decoder/embedded_stream.h"
#include "platform/picture/pixels/image_sink.h"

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

// The rank of a candidate: lower is better.
auto icon_rank(const IconCandidate& c)
{
    const bool exact = c.width == 32 && c.height == 32;
    const bool larger = c.width >= 32 && c.height >= 32;
    const int size = std::max(c.width, c.height);
    const int group = exact ? 0 : larger ? 1 : 2;
    const int size_order = group == 1 ? size : -size;  // nearest above, or else largest
    return std::tuple(group, size_order, -c.bits_per_pixel);
}

// The entry as its headers describe it, within the limits; nothing read of its image.
Decoded<IcoEntry> on_its_headers(const Entry& entry, std::size_t index, const Limits& limits)
{
    const IconCandidate& c = entry.candidate;
    if (!fits_limits(c.width, c.height, limits))
        return too_large("icon_beyond_limits");
    return IcoEntry{{c.width, c.height, c.bits_per_pixel, entry.png, index}, {}, {}, 0};
}

// The entry ready to be shown, or why it cannot be. A PNG entry is judged by its chunks; what
// it inflates to is charged to `budget`, the bytes that the entries tried may still decode to.
Decoded<IcoEntry> ready_entry(const Entry& entry, std::size_t index, const Limits& limits, std::size_t& budget)
{
    auto ready = on_its_headers(entry, index, limits);
    if (!ready)
        return ready;
    Input image = entry.image;
    ready->image = image.read_all();
    if (!entry.png)
        return ready;
    const auto size = embedded_stream_size(ready->image, EmbeddedFormat::png, limits);
    if (!size)
        return size.failure();
    const std::size_t bytes = std::size_t(size->width()) * std::size_t(size->height()) * 4;
    if (bytes > budget)
        return too_large("icon_entries_beyond_the_limits_between_them");
    budget -= bytes;
    if (const auto failure = png_chunks_failure(ready->image))
        return *failure;
    return ready;
}

}  // namespace

std::optional<std::size_t> choose_icon_entry(std::span<const IconCandidate> candidates)
{
    return lowest_ranked(candidates, icon_rank);
}

std::vector<std::size_t> icon_entries_by_choice(std::span<const IconCandidate> candidates)
{
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return icon_rank(candidates[a]) < icon_rank(candidates[b]); });
    return order;
}

bool ico_probe(Bytes data)
{
    ByteReader reader(data);
    const auto reserved = reader.u16(), type = reader.u16(), count = reader.u16();
    return !reader.failed() && reserved == 0 && type == 1 && count > 0;
}

namespace {

// The entry shown. PNG entries are judged by their chunks, or else taken on their headers,
// for a load that reads no more than those.
enum class PngEntries { judged_by_their_chunks, taken_on_their_headers };

// The best entry after `passed_over` (the entry that did not draw, if any) in the order of
// choice, charged to `budget`.
Decoded<IcoEntry> choose_entry(const Input& file, const Limits& limits, PngEntries png_entries, std::size_t& budget,
                               std::optional<std::size_t> passed_over = std::nullopt)
{
    Input directory = file;
    if (!ico_probe(directory.read(0, icondir_size)))
        return refused("not_an_icon");
    const auto entries = read_entries(file, limits);
    if (!entries)
        return entries.failure();
    std::vector<IconCandidate> candidates;
    for (const auto& entry : *entries)
        candidates.push_back(entry.candidate);
    const std::vector<std::size_t> order = icon_entries_by_choice(candidates);
    auto next = order.begin();
    if (passed_over)
        next = std::next(std::find(order.begin(), order.end(), *passed_over));
    std::optional<DecodeFailure> best_failure;
    for (; next != order.end(); ++next) {
        const Entry& entry = (*entries)[*next];
        auto ready = entry.png && png_entries == PngEntries::taken_on_their_headers
                         ? on_its_headers(entry, *next, limits)
                         : ready_entry(entry, *next, limits, budget);
        if (ready) {
            ready->budget = budget;
            return ready;
        }
        best_failure = best_failure.value_or(ready.failure());
    }
    return best_failure.value_or(refused("no_entry_after_those_that_do_not_draw"));
}

// The entry chosen from an icon in memory, which it keeps for the entries after it.
Decoded<IcoEntry> chosen_in(Bytes icon, const Limits& limits, std::size_t& budget,
                            std::optional<std::size_t> passed_over = std::nullopt)
{
    auto entry = choose_entry(Input(icon), limits, PngEntries::judged_by_their_chunks, budget, passed_over);
    if (entry)
        entry->icon = icon;
    return entry;
}

QSize size_of(const IcoInfo& info) { return {info.width, info.height}; }

// The entry's pixels at its own size, or a null image where they do not decode: a PNG entry
// whose chunks are sound can still hold a deflate stream or filters that are not.
QImage pixels_of(const IcoEntry& entry, const Limits& limits)
{
    if (entry.info.png) {
        const QImage image = read_embedded_stream(entry.image, EmbeddedFormat::png);
        return image.size() == size_of(entry.info) ? image : QImage();
    }
    ImageSink sink;
    dib_decode(entry.image, DibOptions{.icon = true}, limits, sink);
    sink.complete();
    return sink.take();
}

// The chosen entry's pixels, or where they do not decode, those of the next best entry that
// does, fitted to the chosen entry's size: the icon's entries are one picture at several
// sizes, and the size its load gave stays the picture's. Null when no entry is left.
QImage drawable_pixels(IcoEntry entry, const Limits& limits)
{
    for (;;) {
        if (QImage pixels = pixels_of(entry, limits); !pixels.isNull())
            return pixels;
        auto next = chosen_in(entry.icon, limits, entry.budget, entry.info.entry);
        if (!next)
            return {};
        entry = *next;
    }
}

QImage fitted(const QImage& image, QSize size)
{
    if (image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

Decoded<IcoEntry> ico_choose_entry(Bytes data, const Limits& limits)
{
    std::size_t budget = limits.max_decoded_bytes;
    return chosen_in(data, limits, budget);
}

bool ico_deliver(const IcoEntry& entry, const Limits& limits, RowSink& sink)
{
    if (!entry.info.png) {
        dib_decode(entry.image, DibOptions{.icon = true}, limits, sink);
        return true;
    }
    const QImage pixels = drawable_pixels(entry, limits);
    if (pixels.isNull())
        return false;
    const QImage rows = fitted(pixels, size_of(entry.info));
    sink.begin(rows.width(), rows.height());
    for (int y = 0; y < rows.height(); ++y)
        sink.row(y, reinterpret_cast<const Argb*>(rows.constScanLine(y)));
    return true;
}

Decoded<IcoInfo> ico_read_info(Bytes data, const Limits& limits)
{
    const auto entry = ico_choose_entry(data, limits);
    if (!entry)
        return entry.failure();
    return entry->info;
}

Decoded<IcoInfo> ico_read_info(const Input& file, const Limits& limits)
{
    std::size_t budget = limits.max_decoded_bytes;
    const auto entry = choose_entry(file, limits, PngEntries::taken_on_their_headers, budget);
    if (!entry)
        return entry.failure();
    return entry->info;
}

Decoded<IcoInfo> ico_decode(Bytes data, const Limits& limits, RowSink& sink)
{
    const auto entry = ico_choose_entry(data, limits);
    if (!entry)
        return entry.failure();
    if (!ico_deliver(*entry, limits, sink))
        return refused("no_entry_draws");
    return entry->info;
}

}  // namespace pixolo::picture
