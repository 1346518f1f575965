// A picture drawn in bands of its rows, each decoded on its own from the row it starts at and
// joined in one canvas, is the picture drawn in one pass, to the byte: reduced at any ratio,
// with band edges inside a destination pixel's box or on its border, and at natural size. A
// decoder that cannot start at a row gives every row to the first band.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "encode/bmp_encoder.h"
#include "platform/picture/bmp/bmp.h"
#include "platform/picture/load.h"
#include "platform/picture/pixels/box_scale.h"
#include "platform/picture/pixels/image_sink.h"

namespace pixolo::picture {
namespace {

// Noise in at most 256 colours, so that every kind stores it as it is.
QImage noise(QSize size, std::mt19937& random)
{
    std::vector<QRgb> colours(256);
    for (QRgb& colour : colours)
        colour = 0xFF000000 | random();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colours[random() % colours.size()]);
    return image;
}

RowBand band(int rows, int bands, int i) { return {rows * i / bands, rows * (i + 1) / bands}; }

// The file decoded into `canvas` by one sink a band, each band's decode on its own.
template <class Sink>
void decode_in_bands(const encode::Encoded& file, QImage& canvas, int bands)
{
    for (int i = 0; i < bands; ++i) {
        Sink sink{Canvas(canvas)};
        sink.keep_to(band(canvas.height(), bands, i));
        ASSERT_TRUE(bmp_decode(file, default_limits, sink));
        sink.complete();
    }
}

struct Reduction {
    QSize from, to;
    int bands;
};

TEST(Bands, BandsReducedApartJoinAsOnePass)
{
    // Band edges fall inside a box (100 rows to 7: a source row is split between two
    // destination rows) and on its border (90 to 9), bands hold one row or many, and the
    // source is no taller than the drawing.
    const Reduction reductions[] = {
        {{64, 100}, {9, 7}, 3},  {{64, 100}, {9, 7}, 7},  {{50, 90}, {20, 9}, 3},   {{231, 173}, {140, 105}, 4},
        {{300, 301}, {153, 140}, 9}, {{40, 33}, {40, 33}, 5}, {{17, 1000}, {3, 999}, 6}, {{500, 20}, {7, 2}, 2},
    };
    std::mt19937 random(7);
    for (const encode::BmpKind kind : {encode::BmpKind::bmp8, encode::BmpKind::bmp24, encode::BmpKind::bmp32})
        for (const bool top_down : {false, true})
            for (const Reduction& r : reductions) {
                SCOPED_TRACE(std::to_string(int(kind)) + (top_down ? " top-down " : " ") + std::to_string(r.from.height()) +
                             " rows to " + std::to_string(r.to.height()) + " in " + std::to_string(r.bands));
                const encode::Encoded file = encode::encode_bmp(noise(r.from, random), {kind, top_down});
                BoxScaleSink one_pass(r.to);
                ASSERT_TRUE(bmp_decode(file, default_limits, one_pass));
                QImage joined(r.to, QImage::Format_ARGB32_Premultiplied);
                joined.fill(0xFF00FF00);  // a band left unwritten shows
                decode_in_bands<BoxScaleSink>(file, joined, r.bands);
                EXPECT_EQ(joined, one_pass.take());
            }
}

TEST(Bands, BandsAtNaturalSizeJoinAsOnePass)
{
    std::mt19937 random(3);
    for (const int bands : {1, 2, 5, 33}) {
        const encode::Encoded file = encode::encode_bmp(noise({45, 33}, random), {encode::BmpKind::bmp8});
        ImageSink one_pass;
        ASSERT_TRUE(bmp_decode(file, default_limits, one_pass));
        QImage joined(45, 33, QImage::Format_ARGB32);
        joined.fill(0xFF00FF00);
        decode_in_bands<ImageSink>(file, joined, bands);
        EXPECT_EQ(joined, one_pass.take()) << bands << " bands";
    }
}

// A stream of runs is read from its start: asked for a band, its decoder delivers every row,
// and a sink keeping to a band writes only its own.
TEST(Bands, ARunCodedBitmapIsDecodedWholeAndEachBandKeepsToItsRows)
{
    std::mt19937 random(5);
    const encode::Encoded file = encode::encode_bmp(noise({30, 40}, random), {encode::BmpKind::rle8});
    ImageSink one_pass;
    ASSERT_TRUE(bmp_decode(file, default_limits, one_pass));
    QImage joined(30, 40, QImage::Format_ARGB32);
    decode_in_bands<ImageSink>(file, joined, 3);
    EXPECT_EQ(joined, one_pass.take());
}

// Through the picture, from its file, as the slide show, a cell and the clipboard draw it: a
// picture large enough to share among workers draws the same bytes as with no helper.
TEST(Bands, APictureDrawnAloneIsThePictureDrawnByOneThread)
{
    QTemporaryDir dir;
    std::mt19937 random(11);
    const QImage pixels = noise({1900, 1700}, random);
    const QSize sizes[] = {{153, 137}, {1393, 1246}, {1900, 1700}, {1901, 1700}};
    for (const encode::BmpKind kind : {encode::BmpKind::bmp8, encode::BmpKind::bmp24, encode::BmpKind::rle8}) {
        const std::string path = dir.filePath(QString::number(int(kind))).toStdString();
        const encode::Encoded bytes = encode::encode_bmp(pixels, {kind});
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        for (const QSize size : sizes) {
            SCOPED_TRACE(std::to_string(int(kind)) + " at " + std::to_string(size.width()));
            const auto alone = read_picture(path), by_one = read_picture(path);
            ASSERT_TRUE(alone && by_one);
            const QImage drawn = alone->drawn(size);
            ASSERT_EQ(drawn.size(), size);
            EXPECT_EQ(drawn, by_one->drawn(size, Picture::Helpers::none));
        }
    }
}

}  // namespace
}  // namespace pixolo::picture
