#include "platform/picture/ico/ico.h"

#include <QPainter>
#include <gtest/gtest.h>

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
