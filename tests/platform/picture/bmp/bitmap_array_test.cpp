// OS/2 bitmap arrays: the choice of the bitmap a cell shows best, the chain of headers our
// writer makes, and the decisions on damaged chains.

#include "platform/picture/bmp/bitmap_array.h"

#include <gtest/gtest.h>

#include <vector>

#include "encode/bitmap_array_encoder.h"
#include "encode/bmp_encoder.h"
#include "platform/picture/load.h"
#include "platform/picture/pixels/image_sink.h"

namespace pixolo::picture {
namespace {

using encode::BmpKind;
using encode::Encoded;

// The expected answers pin down what filling the box means: 160x120, 100x140 and 300x50 all fill
// it while 120x130 does not, so reaching the box along one side is enough. Depth counts only
// between bitmaps of equal size, and the earlier one wins when depth is equal too.
TEST(ChooseArrayBitmap, PrefersTheLeastReducedThatFillsTheCellThenTheLargest)
{
    const struct {
        // Printed when a row fails, since the loop gives all the rows one and the same assertion.
        const char* name;
        std::vector<ArrayCandidate> candidates;
        // An index into `candidates`, counted from 0.
        std::size_t expected;
    } cases[] = {
        {"the smallest that fills the box", {{640, 480, 8}, {160, 120, 8}, {320, 240, 8}, {80, 60, 8}}, 1},
        {"as high as the box, though narrower", {{200, 200, 8}, {100, 140, 8}}, 1},
        {"a wide one fills the box by its width", {{120, 130, 24}, {300, 50, 4}}, 1},
        {"the largest when none fills the box", {{32, 32, 24}, {100, 100, 1}, {64, 64, 24}}, 1},
        {"the deeper of the same size", {{160, 120, 4}, {160, 120, 24}, {160, 120, 8}}, 1},
        {"the earlier of equals", {{320, 240, 8}, {320, 240, 8}}, 0},
        {"one bitmap", {{1, 1, 1}}, 0},
    };
    // The comparison also fails when no bitmap is chosen at all, so each row demands an answer as
    // well as the right one.
    for (const auto& c : cases)
        EXPECT_EQ(choose_array_bitmap(c.candidates), c.expected) << c.name;
    // An empty list has no valid index, not even 0, so the answer must be no choice.
    EXPECT_FALSE(choose_array_bitmap({}));
}

Encoded pattern_bmp(BmpKind kind, int width, int height)
{
    // The pattern is made for the same kind it is encoded as, so its colours fit that kind's
    // palette; the encoder answers with no bytes when they do not.
    return encode::encode_bmp(encode::bmp_test_pattern(kind, width, height), {kind});
}

struct Decoding {
    Decoded<BitmapArrayInfo> result;
    QImage image;
};

Decoding decode(const Encoded& array, const Limits& limits = default_limits)
{
    ImageSink sink;
    // The decode has to finish before `take()` empties the sink, hence the named result rather
    // than two calls in the return.
    auto result = bitmap_array_decode(array, limits, sink);
    return {std::move(result), sink.take()};
}

std::string failure_of(const Decoded<BitmapArrayInfo>& result)
{
    // Success gets a word of its own so that two results can be compared as strings, whether they
    // decoded or not.
    return result ? "decoded" : std::string(result.failure().reason);
}

// Bitmaps for a small, a middling and a large display, as OS/2 writers make arrays of them.
std::vector<Encoded> three_displays_bitmaps()
{
    // The middle bitmap is the one a cell chooses: 64x48 does not fill the box, and of the two
    // that do, 160x120 is reduced less than 320x240. Tests below rely on these sizes and on this
    // order.
    return {pattern_bmp(BmpKind::os2, 64, 48), pattern_bmp(BmpKind::bmp8, 160, 120), pattern_bmp(BmpKind::rle24, 320, 240)};
}

Encoded three_displays()
{
    return encode::encode_bitmap_array(three_displays_bitmaps());
}

TEST(BitmapArray, ShowsTheBitmapChosenWithItsOwnPixels)
{
    const Encoded array = three_displays();
    const auto info = bitmap_array_read_info(array, default_limits);
    ASSERT_TRUE(info) << failure_of(info);
    // Entries count from 0, so this is the second bitmap; width, height and depth must then be
    // that bitmap's own.
    EXPECT_EQ(info->entry, 1u);
    EXPECT_EQ(info->width, 160);
    EXPECT_EQ(info->height, 120);
    EXPECT_EQ(info->bits_per_pixel, 8);
    const Decoding decoding = decode(array);
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    EXPECT_EQ(decoding.image, encode::bmp_test_pattern(BmpKind::bmp8, 160, 120).convertToFormat(QImage::Format_ARGB32));
}

TEST(BitmapArray, IsRecognisedByItsContentAsABitmap)
{
    const Encoded array = three_displays();
    const auto picture = decode_picture(array);
    ASSERT_TRUE(picture) << picture.failure().reason;
    EXPECT_EQ(picture->kind(), PictureKind::bitmap);
    // The natural size has 15 units to a pixel: 160 gives 2400 and 120 gives 1800. The first
    // bitmap would give 960 by 720, so these numbers also tell which one was chosen.
    EXPECT_EQ(picture->natural_width(), 160 * 15);
    EXPECT_EQ(picture->natural_height(), 120 * 15);
}

// An array's bitmap, its file header's type changed to an OS/2 icon's.
Encoded as_colour_icon(Encoded bitmap)
{
    // Only the two type bytes change and the rest stays a readable bitmap, so the type alone can
    // be the reason for passing it over.
    bitmap[0] = 'C';
    bitmap[1] = 'I';
    return bitmap;
}

Encoded with_u32(Encoded bytes, std::size_t at, std::uint32_t value)
{
    // Lowest byte first, as the format stores numbers: 1'000'000 is 0x000F4240 and becomes 40 42
    // 0F 00. The four bytes from `at` must exist already, as nothing is resized.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
    return bytes;
}

// The 2-byte type and the 4-byte size come before it; with the next offset and two 2-byte display
// sizes the header is 14 bytes long, the 14 in the sums below.
constexpr std::size_t off_next = 6;  // in a BITMAPARRAYFILEHEADER

TEST(BitmapArray, DamagedChainsAreReadAsDecided)
{
    const Encoded small = pattern_bmp(BmpKind::bmp4, 40, 30), large = pattern_bmp(BmpKind::bmp24, 200, 150);
    Encoded broken = large;
    // Byte 14 follows the 14-byte file header and is the low byte of the info header's size.
    broken[14] = 66;  // no info header has that size
    const Encoded two = encode::encode_bitmap_array(std::vector<Encoded>{small, large});
    // The third header of three pointing back to the second.
    const auto bitmaps = three_displays_bitmaps();
    // Each array header is followed by its bitmap, so the second header starts 14 bytes plus one
    // bitmap into the array, and the third the same way after the second.
    const std::size_t second = 14 + bitmaps[0].size(), third = second + 14 + bitmaps[1].size();
    // A reader that followed this link would go round between the second and third headers; the
    // expected 160x120 shows that the bitmaps met before the loop still count.
    const Encoded looped = with_u32(three_displays(), third + off_next, std::uint32_t(second));
    const Encoded huge_passed_over = encode::encode_bitmap_array(std::vector<Encoded>{pattern_bmp(BmpKind::bmp1, 1200, 900),
        pattern_bmp(BmpKind::bmp8, 160, 120)});
    Limits one_header;
    // `two` holds two headers, one more than this allows, and the whole array is refused rather
    // than shown from its first bitmap.
    one_header.max_array_entries = 1;
    Limits small_limits;
    small_limits.max_width = small_limits.max_height = 1000;
    // The larger bitmap is the one passed over in several rows, so a reader that wrongly accepted
    // it would show 200x150 and not 40x30. The header cut short keeps 10 of its 14 bytes: its
    // offNext is there, but the header is not whole.
    const struct {
        const char* name;
        Encoded array;
        Limits limits;
        std::string outcome;  // "WxH" shown, or the reason for refusing
    } cases[] = {
        {"icons and pointers are passed over", encode::encode_bitmap_array(std::vector<Encoded>{as_colour_icon(large), small}),
         default_limits, "40x30"},
        {"a bitmap that does not read is passed over", encode::encode_bitmap_array(std::vector<Encoded>{small, broken}),
         default_limits, "40x30"},
        {"the last header's offNext of 0 ends the chain", with_u32(two, off_next, 0), default_limits, "40x30"},
        {"a header pointing back ends the chain", looped, default_limits, "160x120"},
        {"a header cut short ends the chain", Encoded(two.begin(), two.begin() + std::ptrdiff_t(14 + small.size() + 10)),
         default_limits, "40x30"},
        {"a header past the end ends the chain", with_u32(two, off_next, 1'000'000), default_limits, "40x30"},
        {"a bitmap beyond the limits may be passed over", huge_passed_over, small_limits, "160x120"},
        {"but not chosen", encode::encode_bitmap_array(std::vector<Encoded>{pattern_bmp(BmpKind::bmp1, 1200, 900)}), small_limits,
         "array_bitmap_beyond_limits"},
        {"more headers than the limit", two, one_header, "array_longer_than_the_limit"},
        {"no bitmap that reads", encode::encode_bitmap_array(std::vector<Encoded>{broken}), default_limits,
         "no_readable_array_bitmap"},
        {"only the signature", Encoded{'B', 'A'}, default_limits, "no_readable_array_bitmap"},
        {"no signature", small, default_limits, "not_a_bitmap_array"},
    };
    for (const auto& c : cases) {
        const Decoding decoding = decode(c.array, c.limits);
        const std::string outcome = decoding.result ? std::to_string(decoding.image.width()) + "x" +
                                                          std::to_string(decoding.image.height())
                                                    : failure_of(decoding.result);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        // Both calls must choose the same bitmap or give the same reason, so a caller may trust
        // the header parse before it sets up any pixels.
        EXPECT_EQ(failure_of(bitmap_array_read_info(c.array, c.limits)), failure_of(decoding.result))
            << c.name << ": the header parse alone answers the same";
    }
}

}  // namespace
}  // namespace pixolo::picture
