#pragma once
// The inner loops of the pixel paths and of the box filter, in a portable form and, on
// x86-64, in a form for AVX2. A build cannot assume more than its architecture's baseline,
// so which form runs is chosen once, from what the processor has. Every form gives the same
// result to the bit: the tests hold each against the portable one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/pixels/argb.h"

namespace pixolo::picture {

// The source columns a destination column of the box filter covers: `first` and `last` in
// part, by these many units, and every column between them whole. A column that fits in
// four source columns has its weights also as four taps from `window` on, so that a loop
// can take it without a branch on its width; any other has a window of -1.
struct ColumnSpan {
    int first, last;
    std::uint32_t first_weight, last_weight;
    int window;
    std::uint32_t taps[4];
};
constexpr int column_taps = 4;

// The spans of a row of `width` pixels reduced to `target_width`, which is no wider: source
// column x spans [x * target_width, (x + 1) * target_width) and destination column c spans
// [c * width, (c + 1) * width), so that every overlap is a whole number of units.
std::vector<ColumnSpan> column_spans(int width, int target_width);

// How a row is summed across: the spans of each destination column, the units a whole
// source column counts for, and the row's width in pixels, which is also every destination
// column's width in units.
struct Spans {
    std::span<const ColumnSpan> columns;
    std::uint32_t whole;
    std::uint32_t width;
};

// A palette ready for summing: each colour's blue, green and red in fields of 21 bits of one
// word, so that up to `packed_pixels` colours add up without a carry from field to field.
struct PackedPalette {
    static constexpr int field_bits = 21;
    static constexpr int packed_pixels = (1 << field_bits) / 255;
    const PaletteTable* colours;
    std::array<std::uint64_t, 256> packed;

    // The blue, green, red and alpha sums of the colours of indices [begin, end).
    std::array<std::uint32_t, 4> sum(Bytes indices, int begin, int end) const;
};
PackedPalette packed(const PaletteTable& palette);

// The divisor of the box filter's means: every destination pixel's lane sums are at most 255
// times it, and it is below 2^40 (a source of at most 65535 x 65535 pixels).
struct Divisor {
    explicit Divisor(std::uint64_t value) : value(value), reciprocal(1.0 / double(value)) {}
    std::uint64_t value;
    double reciprocal;
};

// Row sums have four lanes a destination column, in the order of a pixel's bytes in memory:
// blue, green, red, alpha. The sum loops are for opaque rows: each source pixel counts by its
// overlap with the column alone, so that each lane is at most 255 times the row's width.
struct PixelLoops {
    const char* name;
    bool (*runs_here)();

    void (*argb_from_bgr24)(Bytes triplets, Argb* out);
    void (*argb_from_indexed8)(Bytes indices, const PaletteTable& palette, Argb* out);
    bool (*opaque)(const Argb* pixels, std::size_t count);

    void (*sum_argb)(const Argb* pixels, const Spans& spans, std::uint32_t* out);
    void (*sum_bgr24)(Bytes triplets, const Spans& spans, std::uint32_t* out);
    void (*sum_indexed8)(Bytes indices, const PackedPalette& palette, const Spans& spans, std::uint32_t* out);
    // sums[i] = across[i] * weight, or sums[i] += across[i] * weight when `add`.
    void (*accumulate)(std::span<const std::uint32_t> across, std::uint32_t weight, bool add, std::uint64_t* sums);
    // Each pixel's four lane sums divided by the divisor, rounded half up, as one pixel.
    void (*means)(const std::uint64_t* sums, std::size_t count, const Divisor& divisor, Argb* out);
};

// Every form built into the program, the portable one first, whether this processor runs
// it or not.
std::span<const PixelLoops> pixel_loop_variants();
// The fastest form this processor runs.
const PixelLoops& pixel_loops();

// The forms, for the table: each form for wider units starts from the portable one and
// replaces the loops it does better.
const PixelLoops& portable_pixel_loops();
#if defined(__x86_64__)
const PixelLoops& avx2_pixel_loops();
#endif

}  // namespace pixolo::picture
