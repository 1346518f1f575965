// Every form of the pixel loops this processor runs against the portable form, bit for bit, on
// rows of many widths and reductions; and the means against integer division.

#include "platform/picture/pixels/pixel_loops.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pixolo::picture {
namespace {

const PixelLoops& portable() { return pixel_loop_variants()[0]; }

// The forms other than the portable one that this processor runs; a test of them is skipped
// on a processor that runs none.
std::vector<const PixelLoops*> wider_forms()
{
    std::vector<const PixelLoops*> forms;
    for (const PixelLoops& loops : pixel_loop_variants().subspan(1))
        if (loops.runs_here())
            forms.push_back(&loops);
    return forms;
}

std::vector<std::uint8_t> random_bytes(std::size_t count, std::mt19937& random)
{
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = std::uint8_t(random());
    return bytes;
}

std::vector<Argb> opaque_pixels(std::size_t count, std::mt19937& random)
{
    std::vector<Argb> pixels(count);
    for (auto& pixel : pixels)
        pixel = 0xff000000 | random();
    return pixels;
}

PaletteTable random_palette(std::mt19937& random)
{
    PaletteTable palette;
    for (auto& colour : palette)
        colour = 0xff000000 | random();
    return palette;
}

// Row widths around every vector width and the end cases of the loops, and rows long enough
// for the wide loops' inner limits (1024 pixels in 16 bits, 8224 in 21).
const int widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 31, 33, 100, 1393, 2304, 9000};

// Reductions from none to a single column, the slide show's 1.65 to 1 among them.
std::vector<int> target_widths(int width)
{
    std::vector<int> targets{width, std::max(1, width * 100 / 165), std::max(1, width / 3), std::max(1, width / 26), 1};
    if (width > 3)
        targets.push_back(width - 1);
    return targets;
}

std::string reduction(int width, int target) { return std::to_string(width) + " to " + std::to_string(target); }

TEST(PixelLoops, ThePortableFormRunsEverywhereAndIsChosenLast)
{
    ASSERT_FALSE(pixel_loop_variants().empty());
    EXPECT_STREQ(portable().name, "portable");
    EXPECT_TRUE(portable().runs_here());
    EXPECT_TRUE(pixel_loops().runs_here());
}

TEST(PixelLoops, ConvertAsThePortableForm)
{
    std::mt19937 random(1);
    if (wider_forms().empty())
        GTEST_SKIP() << "this processor runs only the portable pixel loops";
    for (const PixelLoops* loops : wider_forms()) {
        const PaletteTable palette = random_palette(random);
        for (const int width : widths) {
            const auto w = std::size_t(width);
            const auto triplets = random_bytes(3 * w, random);
            const auto indices = random_bytes(w, random);
            std::vector<Argb> want(w), got(w);
            portable().argb_from_bgr24(triplets, want.data());
            loops->argb_from_bgr24(triplets, got.data());
            EXPECT_EQ(got, want) << loops->name << " bgr24, width " << width;
            portable().argb_from_indexed8(indices, palette, want.data());
            loops->argb_from_indexed8(indices, palette, got.data());
            EXPECT_EQ(got, want) << loops->name << " indexed8, width " << width;
        }
    }
}

TEST(PixelLoops, FindTheOnePixelThatIsNotOpaque)
{
    std::mt19937 random(2);
    for (const PixelLoops& loops : pixel_loop_variants()) {
        if (!loops.runs_here())
            continue;
        for (const int width : widths) {
            auto pixels = opaque_pixels(std::size_t(width), random);
            EXPECT_TRUE(loops.opaque(pixels.data(), pixels.size())) << loops.name << ", width " << width;
            for (const int at : {0, width / 2, width - 1}) {
                const Argb kept = pixels[std::size_t(at)];
                pixels[std::size_t(at)] = 0xfe000000 | (kept & 0x00ffffff);
                EXPECT_FALSE(loops.opaque(pixels.data(), pixels.size())) << loops.name << ", width " << width << " at " << at;
                pixels[std::size_t(at)] = kept;
            }
        }
    }
}

TEST(PixelLoops, SumRowsAcrossAsThePortableForm)
{
    std::mt19937 random(3);
    if (wider_forms().empty())
        GTEST_SKIP() << "this processor runs only the portable pixel loops";
    for (const PixelLoops* loops : wider_forms()) {
        const PaletteTable palette = random_palette(random);
        const PackedPalette packed_palette = packed(palette);
        for (const int width : widths) {
            const auto w = std::size_t(width);
            const auto pixels = opaque_pixels(w, random);
            const auto triplets = random_bytes(3 * w, random);
            const auto indices = random_bytes(w, random);
            for (const int target : target_widths(width)) {
                const auto columns = column_spans(width, target);
                const Spans spans{columns, std::uint32_t(target), std::uint32_t(width)};
                std::vector<std::uint32_t> want(4 * columns.size()), got(want.size());
                portable().sum_argb(pixels.data(), spans, want.data());
                loops->sum_argb(pixels.data(), spans, got.data());
                EXPECT_EQ(got, want) << loops->name << " argb, " << reduction(width, target);
                portable().sum_bgr24(triplets, spans, want.data());
                loops->sum_bgr24(triplets, spans, got.data());
                EXPECT_EQ(got, want) << loops->name << " bgr24, " << reduction(width, target);
                portable().sum_indexed8(indices, packed_palette, spans, want.data());
                loops->sum_indexed8(indices, packed_palette, spans, got.data());
                EXPECT_EQ(got, want) << loops->name << " indexed8, " << reduction(width, target);
            }
        }
    }
}

// The three forms of a row are the same pixels, so they sum the same; and a lane sums to what
// its pixels weigh.
TEST(PixelLoops, EveryFormOfARowSumsTheSame)
{
    std::mt19937 random(4);
    const PaletteTable palette = random_palette(random);
    for (const PixelLoops& loops : pixel_loop_variants()) {
        if (!loops.runs_here())
            continue;
        for (const int width : widths) {
            const auto indices = random_bytes(std::size_t(width), random);
            std::vector<Argb> pixels(indices.size());
            std::vector<std::uint8_t> triplets;
            for (std::size_t x = 0; x < indices.size(); ++x) {
                pixels[x] = palette[indices[x]];
                triplets.insert(triplets.end(), {std::uint8_t(pixels[x]), std::uint8_t(pixels[x] >> 8), std::uint8_t(pixels[x] >> 16)});
            }
            for (const int target : target_widths(width)) {
                const auto columns = column_spans(width, target);
                const Spans spans{columns, std::uint32_t(target), std::uint32_t(width)};
                std::vector<std::uint32_t> argb(4 * columns.size()), bgr24(argb.size()), indexed8(argb.size());
                loops.sum_argb(pixels.data(), spans, argb.data());
                loops.sum_bgr24(triplets, spans, bgr24.data());
                loops.sum_indexed8(indices, packed(palette), spans, indexed8.data());
                EXPECT_EQ(bgr24, argb) << loops.name << ", " << reduction(width, target);
                EXPECT_EQ(indexed8, argb) << loops.name << ", " << reduction(width, target);
                for (std::size_t c = 0; c < columns.size(); ++c)
                    ASSERT_EQ(argb[4 * c + 3], 255u * std::uint32_t(width)) << loops.name << ", " << reduction(width, target);
            }
        }
    }
}

TEST(PixelLoops, AccumulateAsThePortableForm)
{
    std::mt19937 random(5);
    if (wider_forms().empty())
        GTEST_SKIP() << "this processor runs only the portable pixel loops";
    for (const PixelLoops* loops : wider_forms()) {
        for (const int width : widths) {
            std::vector<std::uint32_t> across(4 * std::size_t(width));
            for (auto& lane : across)
                lane = random();  // up to the full 32 bits, as an alpha row's lanes may be
            const std::uint32_t weight = random() % (255 * 65535 + 1);
            std::vector<std::uint64_t> want(across.size()), got(across.size());
            for (const bool add : {false, true}) {
                portable().accumulate(across, weight, add, want.data());
                loops->accumulate(across, weight, add, got.data());
                EXPECT_EQ(got, want) << loops->name << ", width " << width << (add ? ", added" : "");
            }
        }
    }
}

// A sum as the box filter rounds it: (sum + divisor / 2) / divisor, in integers.
std::uint32_t rounded_mean(std::uint64_t sum, std::uint64_t divisor) { return std::uint32_t((sum + divisor / 2) / divisor); }

// The sums where rounding could go either way: each side of every half, and the extremes.
std::vector<std::uint64_t> sums_near_halves(std::uint64_t divisor)
{
    std::vector<std::uint64_t> sums{0, 1, 255 * divisor};
    for (std::uint64_t mean = 1; mean <= 255; ++mean) {
        const std::uint64_t half = mean * divisor - (divisor + 1) / 2;
        for (const std::uint64_t sum : {half - 1, half, half + 1})
            sums.push_back(sum);
    }
    return sums;
}

TEST(PixelLoops, MeansAreExactlyTheIntegerDivisionsRounded)
{
    // Areas of small pictures, odd and even, the slide show's, two where adding a plain half
    // before truncating rounds some means down, and the largest a source of 65535 x 65535
    // pixels gives.
    const std::uint64_t divisors[] = {255, 2 * 255, 3 * 255, 2304ull * 1728 * 255, 4000ull * 3000 * 255,
                                      5932ull * 9085 * 255, 64220ull * 52668 * 255,
                                      65535ull * 65535 * 255, 65535ull * 65534 * 255, 65533ull * 65519 * 255};
    for (const PixelLoops& loops : pixel_loop_variants()) {
        if (!loops.runs_here())
            continue;
        for (const std::uint64_t divisor : divisors) {
            const std::vector<std::uint64_t> sums = sums_near_halves(divisor);
            std::vector<Argb> means(sums.size() / 4);
            loops.means(sums.data(), means.size(), Divisor(divisor), means.data());
            for (std::size_t i = 0; i < 4 * means.size(); ++i)
                ASSERT_EQ(means[i / 4] >> (8 * (i % 4)) & 0xff, rounded_mean(sums[i], divisor))
                    << loops.name << ": " << sums[i] << " / " << divisor;
        }
    }
}

}  // namespace
}  // namespace pixolo::picture
