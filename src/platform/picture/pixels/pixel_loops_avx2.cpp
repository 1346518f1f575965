// The pixel loops for processors with AVX2. Only the loops below are compiled for it, and
// they are called only once the processor has said it has it. Every inline
// function and template of the headers above stays compiled for the baseline, so none of
// them can leak AVX2 code into the portable paths; the same would not hold for a file built
// with -mavx2.

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

#include "platform/picture/pixels/pixel_loops.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// In a namespace of their own, so that a look at the program's code can tell them apart.
namespace pixolo::picture::avx2 {

namespace {

__m128i widen(Argb pixel) { return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(pixel))); }

__m128i weighted(__m128i lanes, std::uint32_t weight) { return _mm_mullo_epi32(lanes, _mm_set1_epi32(int(weight))); }

// Four pixels' lanes summed as 16-bit numbers: 256 rounds of four pixels stay below 2^16.
constexpr int rounds_in_16_bits = 256;

__m128i fold_16_bit_lanes(__m256i lanes)
{
    const __m256i two = _mm256_add_epi32(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(lanes)),
                                         _mm256_cvtepu16_epi32(_mm256_extracti128_si256(lanes, 1)));
    return _mm_add_epi32(_mm256_castsi256_si128(two), _mm256_extracti128_si256(two, 1));
}

// The lanes of pixels [x, end) summed four at a time, as long as `four_at(x)` may read four
// pixels; the rest one at a time.
template <class FourAt, class OneAt, class MayReadFour>
__m128i sum_between(int x, int end, FourAt four_at, OneAt one_at, MayReadFour may_read_four)
{
    __m128i sum = _mm_setzero_si128();
    while (end - x >= 4 && may_read_four(x)) {
        __m256i lanes = _mm256_setzero_si256();
        for (int round = 0; round < rounds_in_16_bits && end - x >= 4 && may_read_four(x); ++round, x += 4)
            lanes = _mm256_add_epi16(lanes, _mm256_cvtepu8_epi16(four_at(x)));
        sum = _mm_add_epi32(sum, fold_16_bit_lanes(lanes));
    }
    for (; x < end; ++x)
        sum = _mm_add_epi32(sum, widen(one_at(x)));
    return sum;
}

// Four pixels' lanes, each pixel weighted by its tap, added up.
__m128i tapped(__m128i four_pixels, const std::uint32_t* taps)
{
    const __m256i weights = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(taps)));
    const __m256i first_two = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(four_pixels),
                                                 _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1)));
    const __m256i last_two = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(four_pixels, 8)),
                                                _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3)));
    const __m256i sum = _mm256_add_epi32(first_two, last_two);
    return _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
}

// A row summed across, column by column: a narrow column by its taps over the four pixels
// `four_from` reads, any other by its two ends and the whole pixels between them.
template <class FourFrom, class OneAt, class SumBetween>
void sum_columns(const Spans& spans, FourFrom four_from, OneAt one_at, SumBetween sum_between, std::uint32_t* out)
{
    for (const ColumnSpan& column : spans.columns) {
        const __m128i sum = column.window >= 0
            ? tapped(four_from(column.window), column.taps)
            : _mm_add_epi32(weighted(sum_between(column.first + 1, column.last), spans.whole),
                            _mm_add_epi32(weighted(widen(one_at(column.first)), column.first_weight),
                                          weighted(widen(one_at(column.last)), column.last_weight)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sum);
        out += 4;
    }
}

void sum_argb(const Argb* pixels, const Spans& spans, std::uint32_t* out)
{
    const auto four_at = [pixels](int x) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)); };
    const auto one_at = [pixels](int x) { return pixels[x]; };
    const auto between = [&](int begin, int end) { return sum_between(begin, end, four_at, one_at, [](int) { return true; }); };
    sum_columns(spans, four_at, one_at, between, out);
}

// A triplet and the byte after it, where there is one; the caller ignores the fourth lane.
Argb bgr_and_next(Bytes triplets, int x)
{
    const std::size_t at = 3 * std::size_t(x);
    if (at + 4 > triplets.size())
        return Argb(triplets[at]) | Argb(triplets[at + 1]) << 8 | Argb(triplets[at + 2]) << 16;
    Argb pixel;
    std::memcpy(&pixel, &triplets[at], 4);
    return pixel;
}

// Not a constant at namespace scope: its initialisation would run before anyone asked the
// processor whether it has AVX2.
__m128i spread_triplets(__m128i bytes)
{
    return _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
}

// Four triplets spread to four pixels with a zero fourth byte, from sixteen bytes...
__m128i four_triplets(const std::uint8_t* bytes)
{
    return spread_triplets(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// ... or from exactly their twelve.
__m128i four_last_triplets(const std::uint8_t* bytes)
{
    std::uint32_t last;
    std::memcpy(&last, bytes + 8, 4);
    const __m128i twelve = _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), int(last), 2);
    return spread_triplets(twelve);
}

void sum_bgr24(Bytes triplets, const Spans& spans, std::uint32_t* out)
{
    const auto twelve_from = [triplets](int x) { return four_last_triplets(&triplets[3 * std::size_t(x)]); };
    const auto sixteen_from = [triplets](int x) { return four_triplets(&triplets[3 * std::size_t(x)]); };
    const auto one_at = [triplets](int x) { return bgr_and_next(triplets, x); };
    const auto sixteen_bytes_left = [triplets](int x) { return 3 * std::size_t(x) + 16 <= triplets.size(); };
    const auto between = [&](int begin, int end) { return sum_between(begin, end, sixteen_from, one_at, sixteen_bytes_left); };
    sum_columns(spans, twelve_from, one_at, between, out);
    // The fourth lanes, left out above, are the same for every column of an opaque row.
    for (std::size_t i = 3; i < 4 * spans.columns.size(); i += 4)
        out[i] = 255 * spans.width;
}

void sum_indexed8(Bytes indices, const PackedPalette& palette, const Spans& spans, std::uint32_t* out)
{
    const PaletteTable& colours = *palette.colours;
    const auto one_at = [&](int x) { return colours[indices[std::size_t(x)]]; };
    const auto four_from = [&](int x) { return _mm_setr_epi32(int(one_at(x)), int(one_at(x + 1)), int(one_at(x + 2)), int(one_at(x + 3))); };
    const auto between = [&](int begin, int end) {
        const auto sum = palette.sum(indices, begin, end);
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum.data()));
    };
    sum_columns(spans, four_from, one_at, between, out);
}

void argb_from_bgr24(Bytes triplets, Argb* out)
{
    const std::size_t count = triplets.size() / 3;
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000));
    std::size_t x = 0;
    for (; 3 * x + 28 <= triplets.size(); x += 8) {
        const __m256i eight = _mm256_setr_m128i(four_triplets(&triplets[3 * x]), four_triplets(&triplets[3 * x + 12]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(eight, alpha));
    }
    for (; x < count; ++x)
        out[x] = 0xff000000 | Argb(triplets[3 * x + 2]) << 16 | Argb(triplets[3 * x + 1]) << 8 | triplets[3 * x];
}

bool opaque(const Argb* pixels, std::size_t count)
{
    __m256i all = _mm256_set1_epi32(-1);
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8)
        all = _mm256_and_si256(all, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x)));
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000));
    bool result = _mm256_testc_si256(all, alpha);
    for (; x < count; ++x)
        result = result && (pixels[x] >> 24) == 0xff;
    return result;
}

void accumulate(std::span<const std::uint32_t> across, std::uint32_t weight, bool add, std::uint64_t* sums)
{
    const __m256i by = _mm256_set1_epi64x(weight);
    for (std::size_t i = 0; i < across.size(); i += 4) {
        const __m256i lanes = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&across[i])));
        __m256i sum = _mm256_mul_epu32(lanes, by);
        auto* at = reinterpret_cast<__m256i*>(sums + i);
        if (add)
            sum = _mm256_add_epi64(sum, _mm256_loadu_si256(at));
        _mm256_storeu_si256(at, sum);
    }
}

// As the portable form: sums below 2^52 become doubles exactly through their bit pattern.
void means(const std::uint64_t* sums, std::size_t count, const Divisor& divisor, Argb* out)
{
    const __m256i exponent = _mm256_set1_epi64x(0x4330000000000000);  // 2^52
    const __m256d two_to_52 = _mm256_set1_pd(0x1p52);
    const __m256d reciprocal = _mm256_set1_pd(divisor.reciprocal);
    const __m256d half_and_margin = _mm256_set1_pd(0.5 + 0x1p-42);
    for (std::size_t i = 0; i < count; ++i) {
        const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 4 * i));
        const __m256d exact = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(lanes, exponent)), two_to_52);
        const __m128i mean = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(exact, reciprocal), half_and_margin));
        const __m128i words = _mm_packus_epi32(mean, mean);
        out[i] = Argb(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
}

}  // namespace

}  // namespace pixolo::picture::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace pixolo::picture {

// Built for the baseline, like its question to the processor: both run on any processor.
const PixelLoops& avx2_pixel_loops()
{
    static const PixelLoops loops = [] {
        PixelLoops form = portable_pixel_loops();
        form.name = "avx2";
        form.runs_here = [] { return __builtin_cpu_supports("avx2") != 0; };
        form.argb_from_bgr24 = avx2::argb_from_bgr24;
        form.opaque = avx2::opaque;
        form.sum_argb = avx2::sum_argb;
        form.sum_bgr24 = avx2::sum_bgr24;
        form.sum_indexed8 = avx2::sum_indexed8;
        form.accumulate = avx2::accumulate;
        form.means = avx2::means;
        return form;
    }();
    return loops;
}

}  // namespace pixolo::picture

#endif
