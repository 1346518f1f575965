#include "platform/picture/ico/ico.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <span>
#include <gtest/gtest.h>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "platform/picture/pixels/image_sink.h"

namespace pixolo::picture {
namespace {

using encode::IconImage;

TEST(ChooseIconEntry, PrefersThirtyTwoThenTheNearestLargerThenTheLargest)
{
    const struct {
        const char* name;
        std::vector<IconCandidate> candidates;
        std::size_t expected;
    } cases[] = {
        {"32x32 wins over larger and deeper", {{48, 48, 32}, {32, 32, 4}, {16, 16, 32}}, 1},
        {"deepest 32x32", {{32, 32, 4}, {32, 32, 32}, {32, 32, 8}}, 1},
        {"earlier of equals", {{32, 32, 8}, {32, 32, 8}}, 0},
        {"nearest larger", {{256, 256, 32}, {48, 48, 8}, {64, 64, 32}, {16, 16, 32}}, 1},
        {"deeper of the nearest larger", {{48, 48, 4}, {48, 48, 32}}, 1},
        {"largest when all are smaller", {{16, 16, 32}, {24, 24, 4}, {20, 20, 8}}, 1},
        {"a wide one is not 32x32", {{32, 16, 32}, {16, 16, 8}}, 0},
        {"one entry", {{1, 1, 1}}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose_icon_entry(c.candidates), c.expected) << c.name;
    EXPECT_FALSE(choose_icon_entry({}));
}

// Colours every depth can hold: black, white and the primaries, with a masked-out corner.
QImage fixture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const QRgb colours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < 3 && y < 3 ? 0x00000000 : colours[(x / 4 + y / 4) % 4]);
    return image;
}

QImage decode(const encode::Encoded& bytes, IcoInfo* info = nullptr)
{
    ImageSink sink;
    const auto decoded = ico_decode(bytes, default_limits, sink);
    if (!decoded)
        return {};
    if (info)
        *info = *decoded;
    return sink.take();
}

// Masked pixels must be fully transparent; every other pixel exact and opaque.
void expect_same_icon(const QImage& expected, const QImage& actual, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            if (qAlpha(e) == 0)
                ASSERT_EQ(qAlpha(a), 0) << name << " at " << x << "," << y;
            else
                ASSERT_EQ(a, e) << name << " at " << x << "," << y;
        }
}

TEST(IcoDecode, EveryDepthWithItsMaskRoundTrips)
{
    for (const int bits : {1, 4, 8, 24, 32})
        for (const QSize size : {QSize(32, 32), QSize(16, 16), QSize(5, 3), QSize(48, 48)}) {
            const QImage image = bits == 1 ? fixture(size.width(), size.height()).convertToFormat(QImage::Format_Mono)
                                                 .convertToFormat(QImage::Format_ARGB32)
                                           : fixture(size.width(), size.height());
            QImage masked = image;
            for (int y = 0; y < std::min(3, size.height()); ++y)
                for (int x = 0; x < std::min(3, size.width()); ++x)
                    masked.setPixel(x, y, 0);
            IcoInfo info;
            const QImage decoded = decode(encode::encode_icon({{masked, bits}}), &info);
            expect_same_icon(masked, decoded, std::to_string(bits) + " bits " + std::to_string(size.width()));
            EXPECT_EQ(info.bits_per_pixel, bits);
        }
}

TEST(IcoDecode, TakesTheEntryAThirtyTwoCellShowsBest)
{
    const QImage small = fixture(16, 16), big = fixture(48, 48), right = fixture(32, 32);
    IcoInfo info;
    const QImage decoded = decode(encode::encode_icon({{small, 32}, {right, 4}, {right, 32}, {big, 32}}), &info);
    EXPECT_EQ(info.entry, 2u);
    EXPECT_EQ(decoded.size(), QSize(32, 32));
}

TEST(IcoDecode, ReadsPngEntries)
{
    const QImage image = fixture(32, 32);
    IcoInfo info;
    const QImage decoded = decode(encode::encode_icon({{fixture(16, 16), 8}, {image, 32, true}}), &info);
    EXPECT_TRUE(info.png);
    expect_same_icon(image, decoded, "png");
}

encode::Encoded with(encode::Encoded bytes, std::size_t at, std::vector<std::uint8_t> patch)
{
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST(IcoDecode, RefusesDamagedDirectories)
{
    const encode::Encoded good = encode::encode_icon({{fixture(32, 32), 32}});
    const struct {
        const char* name;
        encode::Encoded bytes;
    } cases[] = {
        {"empty", {}},
        {"no entries", with(good, 4, {0, 0})},
        {"cursor type", with(good, 2, {2, 0})},
        {"directory cut short", encode::Encoded(good.begin(), good.begin() + 12)},
        {"entry offset past the end", with(good, 18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"entry size past the end", with(good, 14, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"entry inside the directory", with(good, 18, {2, 0, 0, 0})},
        {"count far beyond the entries", with(good, 4, {0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        ImageSink sink;
        EXPECT_FALSE(ico_decode(c.bytes, default_limits, sink)) << c.name;
    }
}

TEST(IcoDecode, ADamagedEntryIsPassedOverForAReadableOne)
{
    encode::Encoded bytes = encode::encode_icon({{fixture(32, 32), 32}, {fixture(16, 16), 8}});
    bytes = with(bytes, 18, {0xFF, 0xFF, 0xFF, 0x7F});  // the first entry points nowhere
    IcoInfo info;
    EXPECT_EQ(decode(bytes, &info).size(), QSize(16, 16));
    EXPECT_EQ(info.entry, 0u);  // the first readable one
}

TEST(IcoDecode, AnIconBeyondTheLimitsIsTooLargeBeforeDecoding)
{
    Limits small = default_limits;
    small.max_width = small.max_height = 16;
    const auto info = ico_read_info(encode::encode_icon({{fixture(32, 32), 32}}), small);
    ASSERT_FALSE(info);
    EXPECT_TRUE(info.failure().beyond_limits);
}

// --- Entries that do not decode ----------------------------------------------------------

// Bytes of a little-endian field.
std::vector<std::uint8_t> le32(std::uint32_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}

std::uint32_t read_le32(const encode::Encoded& bytes, std::size_t at)
{
    return bytes[at] | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

// The first entry's byte count (dwBytesInRes) made smaller by `fewer`.
encode::Encoded shorter_first_entry(encode::Encoded bytes, std::uint32_t fewer)
{
    return with(bytes, 14, le32(read_le32(bytes, 14) - fewer));
}

// A byte of the first IDAT chunk's data flipped: its checksum no longer holds.
encode::Encoded damaged_idat(encode::Encoded bytes)
{
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(idat), std::end(idat));
    at[6] ^= 0xFF;
    return bytes;
}

struct DamagedPng {
    const char* name;
    std::function<encode::Encoded(encode::Encoded)> damage;
    Limits limits = default_limits;
};

// Each the way a PNG entry fails to decode, made of a 32 x 32 PNG entry, the best one.
std::vector<DamagedPng> damaged_pngs()
{
    Limits sixteen = default_limits;
    sixteen.max_width = sixteen.max_height = 16;
    return {
        {"cut short by its directory's byte count", [](encode::Encoded b) { return shorter_first_entry(b, 40); }},
        {"without its IEND chunk", [](encode::Encoded b) { return shorter_first_entry(b, 12); }},
        {"with a damaged IDAT chunk", damaged_idat},
        {"larger than the limits", [](encode::Encoded b) { return b; }, sixteen},
    };
}

TEST(IcoDecode, AnEntryThatDoesNotDecodeIsPassedOverForTheNextBest)
{
    for (const DamagedPng& c : damaged_pngs()) {
        const QImage next = fixture(16, 16);
        const encode::Encoded bytes = c.damage(encode::encode_icon({{fixture(32, 32), 32, true}, {next, 8}}));
        ImageSink sink;
        const auto decoded = ico_decode(bytes, c.limits, sink);
        ASSERT_TRUE(decoded) << c.name << ": " << decoded.failure().reason;
        EXPECT_FALSE(decoded->png) << c.name;
        EXPECT_EQ(decoded->entry, 1u) << c.name;
        expect_same_icon(next, sink.take(), c.name);
        const auto info = ico_read_info(bytes, c.limits);
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->entry, 1u) << c.name;
    }
}

TEST(IcoDecode, AnIconWithNoEntryThatDecodesFailsAsItsBestEntryDid)
{
    for (const DamagedPng& c : damaged_pngs()) {
        const encode::Encoded bytes = c.damage(encode::encode_icon({{fixture(32, 32), 32, true}}));
        ImageSink sink;
        const auto decoded = ico_decode(bytes, c.limits, sink);
        ASSERT_FALSE(decoded) << c.name;
        EXPECT_EQ(decoded.failure().beyond_limits, c.limits.max_width == 16) << c.name << ": " << decoded.failure().reason;
        EXPECT_FALSE(ico_read_info(bytes, c.limits)) << c.name;
    }
}

// An icon's PNG entries are held to the limits that bound a bitmap's JPEG or PNG stream.
TEST(IcoDecode, PngEntriesDecodeNoMoreThanTheLimitsBetweenThem)
{
    Limits two_entries = default_limits;
    two_entries.max_decoded_bytes = 2 * 32 * 32 * 4;
    const encode::Encoded one_png = encode::encode_icon({{fixture(32, 32), 32, true}});
    // Three PNG entries of equal rank, the first two without their IEND: they fail within the
    // limit, and the third, sound, would go beyond it.
    encode::Encoded damaged = encode::encode_icon(
        {{fixture(32, 32), 32, true}, {fixture(32, 32), 32, true}, {fixture(32, 32), 32, true}, {fixture(16, 16), 4}});
    for (std::size_t entry = 0; entry < 2; ++entry)
        damaged = with(damaged, 14 + 16 * entry, le32(read_le32(damaged, 14 + 16 * entry) - 12));
    ImageSink sink;
    const auto decoded = ico_decode(damaged, two_entries, sink);
    ASSERT_TRUE(decoded) << decoded.failure().reason;
    EXPECT_EQ(decoded->width, 16) << "the bitmap entry after them";
    EXPECT_TRUE(ico_decode(one_png, two_entries, sink));
}

void put_be32(encode::Encoded& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A chunk: its length, its type and data, their checksum.
void put_chunk(encode::Encoded& png, encode::Encoded type_and_data)
{
    put_be32(png, std::uint32_t(type_and_data.size() - 4));
    png.insert(png.end(), type_and_data.begin(), type_and_data.end());
    put_be32(png, crc32(type_and_data));
}

// A PNG stream of 8-bit RGBA at that size whose IDAT chunk is empty: its header reads, its
// pixels do not.
encode::Encoded png_without_pixels(std::uint32_t width, std::uint32_t height)
{
    encode::Encoded png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    encode::Encoded header = {'I', 'H', 'D', 'R'};
    put_be32(header, width);
    put_be32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    put_chunk(png, header);
    put_chunk(png, {'I', 'D', 'A', 'T'});
    put_chunk(png, {'I', 'E', 'N', 'D'});
    return png;
}

// An icon directory over these images, in order.
encode::Encoded icon_of(const std::vector<encode::Encoded>& images)
{
    encode::Encoded icon = {0, 0, 1, 0, std::uint8_t(images.size()), 0};
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (const auto& image : images) {
        icon.insert(icon.end(), {0, 0, 0, 0, 1, 0, 32, 0});
        const auto size = le32(std::uint32_t(image.size())), at = le32(offset);
        icon.insert(icon.end(), size.begin(), size.end());
        icon.insert(icon.end(), at.begin(), at.end());
        offset += std::uint32_t(image.size());
    }
    for (const auto& image : images)
        icon.insert(icon.end(), image.begin(), image.end());
    return icon;
}

// 8000 x 8000 is within the limits but beyond what Qt's PNG reader allocates: as the same
// stream in a bitmap, the entry is too large, and the next best is shown.
TEST(IcoDecode, APngEntryBeyondWhatQtsReaderAllocatesIsPassedOver)
{
    const encode::Encoded huge = png_without_pixels(8000, 8000);
    const QImage next = fixture(16, 16);
    ImageSink sink;
    const auto decoded = ico_decode(icon_of({huge, encode::encode_icon_dib(next, {32, true})}), default_limits, sink);
    ASSERT_TRUE(decoded) << decoded.failure().reason;
    expect_same_icon(next, sink.take(), "the bitmap after it");
    const auto alone = ico_decode(icon_of({huge}), default_limits, sink);
    ASSERT_FALSE(alone);
    EXPECT_TRUE(alone.failure().beyond_limits) << std::string(alone.failure().reason);
}

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Its chunks and their CRCs right but its deflate stream not, a PNG entry is found wanting
// only by inflating it, which the choice does not do: the entry is chosen, and drawn as the
// next best entry, fitted to its size. With none after it, nothing is drawn.
TEST(IcoDecode, APngEntryWhosePixelsDoNotInflateIsDrawnAsTheNextBestAtItsSize)
{
    const QRgb next_colour = 0xFF00C000;
    const encode::Encoded bytes = encode::with_png_pixels_not_inflating(
        encode::encode_icon({{filled(32, 32, 0xFFFF0000), 32, true}, {filled(16, 16, next_colour), 24}}));
    const auto chosen = ico_read_info(bytes, default_limits);
    ASSERT_TRUE(chosen) << chosen.failure().reason;
    EXPECT_TRUE(chosen->png);
    EXPECT_EQ(chosen->entry, 0u);
    IcoInfo info;
    const QImage drawn = decode(bytes, &info);
    EXPECT_EQ(info.entry, 0u);
    expect_same_icon(filled(32, 32, next_colour), drawn, "the bitmap entry after it, fitted");

    const encode::Encoded alone =
        encode::with_png_pixels_not_inflating(encode::encode_icon({{filled(32, 32, 0xFFFF0000), 32, true}}));
    EXPECT_TRUE(ico_read_info(alone, default_limits));
    ImageSink sink;
    EXPECT_FALSE(ico_decode(alone, default_limits, sink));
}

// An ancillary chunk whose CRC is wrong is dropped by the reader, which shows the rest: so is
// the entry shown.
TEST(IcoDecode, APngEntryWithADamagedAncillaryChunkIsShown)
{
    const QImage picture = fixture(32, 32);
    const encode::Encoded icon = encode::encode_icon({{picture, 32, true}});
    encode::Encoded png(icon.begin() + 22, icon.end());  // after the directory of one entry
    const encode::Encoded text = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0, 0, 0, 0};
    png.insert(png.begin() + 8 + 25, text.begin(), text.end());  // after IHDR
    const encode::Encoded damaged = icon_of({png});
    IcoInfo info;
    expect_same_icon(picture, decode(damaged, &info), "the PNG entry");
    EXPECT_TRUE(info.png);
}

TEST(IcoDecode, EveryTruncationIsHandled)
{
    const encode::Encoded good = encode::encode_icon({{fixture(32, 32), 8}, {fixture(16, 16), 32, true}});
    for (std::size_t length = 0; length < good.size(); ++length) {
        ImageSink sink;
        const encode::Encoded cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const auto info = ico_read_info(cut, default_limits);
        const auto decoded = ico_decode(cut, default_limits, sink);
        EXPECT_EQ(bool(info), bool(decoded)) << length;
    }
}

}  // namespace
}  // namespace pixolo::picture
