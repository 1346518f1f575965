#include "platform/picture/pixels/pixel_loops.h"

#include <algorithm>

namespace pixolo::picture {

namespace {

// The four lanes of a pixel or of a sum, in their memory order, as two 32-bit fields of each
// of two words: blue and red, green and alpha. No lane of a row's sums passes 32 bits, so
// a weighted add never carries from one field into the other.
struct Lanes {
    std::uint64_t blue_red = 0, green_alpha = 0;

    static Lanes of(std::uint32_t blue, std::uint32_t green, std::uint32_t red, std::uint32_t alpha)
    {
        return {blue | std::uint64_t(red) << 32, green | std::uint64_t(alpha) << 32};
    }
    static Lanes of(Argb pixel) { return of(pixel & 0xff, pixel >> 8 & 0xff, pixel >> 16 & 0xff, pixel >> 24); }
    static Lanes of(const std::array<std::uint32_t, 4>& lanes) { return of(lanes[0], lanes[1], lanes[2], lanes[3]); }

    void add(const Lanes& other, std::uint32_t weight)
    {
        blue_red += other.blue_red * weight;
        green_alpha += other.green_alpha * weight;
    }
    void add(Argb pixel, std::uint32_t weight) { add(of(pixel), weight); }
    void store(std::uint32_t* out) const
    {
        out[0] = std::uint32_t(blue_red), out[1] = std::uint32_t(green_alpha);
        out[2] = std::uint32_t(blue_red >> 32), out[3] = std::uint32_t(green_alpha >> 32);
    }
};

constexpr Argb opaque_black = 0xff000000;

void argb_from_bgr24(Bytes triplets, Argb* out)
{
    for (std::size_t x = 0; x < triplets.size() / 3; ++x)
        out[x] = opaque_black | Argb(triplets[3 * x + 2]) << 16 | Argb(triplets[3 * x + 1]) << 8 | triplets[3 * x];
}

void argb_from_indexed8(Bytes indices, const PaletteTable& palette, Argb* out)
{
    for (std::size_t x = 0; x < indices.size(); ++x)
        out[x] = palette[indices[x]];
}

bool opaque(const Argb* pixels, std::size_t count)
{
    Argb all = opaque_black;
    for (std::size_t x = 0; x < count; ++x)
        all &= pixels[x];
    return all == opaque_black;
}

// A row summed across, column by column: a narrow column by its taps, any other by its two
// ends and the sum of the whole source columns between them.
template <class PixelAt, class SumBetween>
void sum_columns(const Spans& spans, PixelAt pixel_at, SumBetween sum_between, std::uint32_t* out)
{
    for (const ColumnSpan& column : spans.columns) {
        Lanes sum;
        if (column.window >= 0) {
            for (int k = 0; k < column_taps; ++k)
                sum.add(pixel_at(column.window + k), column.taps[k]);
        } else {
            sum.add(sum_between(column.first + 1, column.last), spans.whole);
            sum.add(pixel_at(column.first), column.first_weight);
            sum.add(pixel_at(column.last), column.last_weight);
        }
        sum.store(out);
        out += 4;
    }
}

// Blue and red, and green and alpha, share a word as two 16-bit fields: up to 257 pixels add
// up without a carry from one field into the next.
constexpr int paired_pixels = 257;

Lanes sum_between(const Argb* pixels, int begin, int end)
{
    Lanes sum;
    for (int x = begin; x < end;) {
        const int stop = std::min(end, x + paired_pixels);
        std::uint32_t blue_red = 0, green_alpha = 0;
        for (; x < stop; ++x) {
            blue_red += pixels[x] & 0x00ff00ff;
            green_alpha += pixels[x] >> 8 & 0x00ff00ff;
        }
        sum.add(Lanes::of(blue_red & 0xffff, green_alpha & 0xffff, blue_red >> 16, green_alpha >> 16), 1);
    }
    return sum;
}

void sum_argb(const Argb* pixels, const Spans& spans, std::uint32_t* out)
{
    sum_columns(
        spans, [pixels](int x) { return pixels[x]; },
        [pixels](int begin, int end) { return sum_between(pixels, begin, end); }, out);
}

Lanes sum_between(Bytes triplets, int begin, int end)
{
    std::uint32_t blue = 0, green = 0, red = 0;
    for (std::size_t at = 3 * std::size_t(begin); at < 3 * std::size_t(end); at += 3) {
        blue += triplets[at];
        green += triplets[at + 1];
        red += triplets[at + 2];
    }
    return Lanes::of(blue, green, red, 255 * std::uint32_t(std::max(0, end - begin)));
}

void sum_bgr24(Bytes triplets, const Spans& spans, std::uint32_t* out)
{
    const auto pixel_at = [triplets](int x) {
        const std::size_t at = 3 * std::size_t(x);
        return opaque_black | Argb(triplets[at]) | Argb(triplets[at + 1]) << 8 | Argb(triplets[at + 2]) << 16;
    };
    sum_columns(spans, pixel_at, [triplets](int begin, int end) { return sum_between(triplets, begin, end); }, out);
}

void sum_indexed8(Bytes indices, const PackedPalette& palette, const Spans& spans, std::uint32_t* out)
{
    const PaletteTable& colours = *palette.colours;
    sum_columns(
        spans, [&](int x) { return colours[indices[std::size_t(x)]]; },
        [&](int begin, int end) { return Lanes::of(palette.sum(indices, begin, end)); }, out);
}

void accumulate(std::span<const std::uint32_t> across, std::uint32_t weight, bool add, std::uint64_t* sums)
{
    for (std::size_t i = 0; i < across.size(); ++i)
        sums[i] = (add ? sums[i] : 0) + std::uint64_t(across[i]) * weight;
}

// The mean is (sum + d / 2) / d in integers, which is floor(sum / d + 1/2). In doubles, the
// sum (below 2^48) is exact, and the product and the addition below carry an error under
// 2^-43.4; the true value lies either on an integer or at least 1/(2d) > 2^-41 below the
// next one (d < 2^40). Adding 2^-42 more lifts the first case clear of the error and keeps
// the second below the next integer, so truncating gives the exact mean.
constexpr double half_and_margin = 0.5 + 0x1p-42;

void means(const std::uint64_t* sums, std::size_t count, const Divisor& divisor, Argb* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        Argb pixel = 0;
        for (int lane = 0; lane < 4; ++lane) {
            const double mean = double(std::int64_t(sums[4 * i + std::size_t(lane)])) * divisor.reciprocal + half_and_margin;
            pixel |= Argb(mean) << (8 * lane);
        }
        out[i] = pixel;
    }
}

// The span's weights as taps over the four source columns that hold it, the window moved
// left at the row's end so that it never reaches past it.
void set_taps(ColumnSpan& span, int width, std::uint32_t whole)
{
    span.window = std::min(span.first, width - column_taps);
    if (span.window < 0 || span.last >= span.window + column_taps) {
        span.window = -1;
        return;
    }
    for (int k = 0; k < column_taps; ++k) {
        const int x = span.window + k;
        span.taps[k] = x == span.first ? span.first_weight
                     : x == span.last  ? span.last_weight
                     : x > span.first && x < span.last ? whole : 0;
    }
}

}  // namespace

std::vector<ColumnSpan> column_spans(int width, int target_width)
{
    const std::int64_t tw = target_width;
    std::vector<ColumnSpan> spans;
    for (std::int64_t c = 0; c < tw; ++c) {
        const std::int64_t start = c * width, end = (c + 1) * width;
        const int first = static_cast<int>(start / tw), last = static_cast<int>((end - 1) / tw);
        const auto first_weight = static_cast<std::uint32_t>(std::min((first + 1) * tw, end) - start);
        const auto last_weight = static_cast<std::uint32_t>(last > first ? end - last * tw : 0);
        ColumnSpan& span = spans.emplace_back(ColumnSpan{first, last, first_weight, last_weight, -1, {}});
        set_taps(span, width, static_cast<std::uint32_t>(tw));
    }
    return spans;
}

const PixelLoops& portable_pixel_loops()
{
    static constexpr PixelLoops loops{
        "portable", [] { return true; }, argb_from_bgr24, argb_from_indexed8, opaque,
        sum_argb, sum_bgr24, sum_indexed8, accumulate, means,
    };
    return loops;
}

PackedPalette packed(const PaletteTable& palette)
{
    PackedPalette result{&palette, {}};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Argb colour = palette[i];
        for (int lane = 0; lane < 3; ++lane)
            result.packed[i] |= std::uint64_t(colour >> (8 * lane) & 0xff) << (PackedPalette::field_bits * lane);
    }
    return result;
}

std::array<std::uint32_t, 4> PackedPalette::sum(Bytes indices, int begin, int end) const
{
    constexpr std::uint64_t field_mask = (std::uint64_t{1} << field_bits) - 1;
    std::array<std::uint32_t, 4> sum{0, 0, 0, 255 * std::uint32_t(std::max(0, end - begin))};
    for (int x = begin; x < end;) {
        const int stop = std::min(end, x + packed_pixels);
        std::uint64_t fields = 0;
        for (; x < stop; ++x)
            fields += packed[indices[std::size_t(x)]];
        for (int lane = 0; lane < 3; ++lane)
            sum[std::size_t(lane)] += std::uint32_t(fields >> (field_bits * lane) & field_mask);
    }
    return sum;
}

std::span<const PixelLoops> pixel_loop_variants()
{
#if defined(__x86_64__)
    static const std::array variants{portable_pixel_loops(), avx2_pixel_loops()};
#else
    static const std::array variants{portable_pixel_loops()};
#endif
    return variants;
}

const PixelLoops& pixel_loops()
{
    static const PixelLoops& chosen = [] () -> const PixelLoops& {
        const auto all = pixel_loop_variants();
        return *std::find_if(all.rbegin(), all.rend(), [](const PixelLoops& form) { return form.runs_here(); });
    }();
    return chosen;
}

}  // namespace pixolo::picture
