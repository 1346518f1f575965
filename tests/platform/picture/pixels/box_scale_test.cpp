#include "platform/picture/pixels/box_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace pixolo::picture {
namespace {

// The mean over each destination pixel's area, computed the slow, obvious way in doubles.
QImage reference_scale(const QImage& source, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const double sx = double(source.width()) / size.width(), sy = double(source.height()) / size.height();
    for (int dy = 0; dy < size.height(); ++dy)
        for (int dx = 0; dx < size.width(); ++dx) {
            double sum[4] = {};
            for (int y = int(dy * sy); y < source.height() && y < (dy + 1) * sy; ++y)
                for (int x = int(dx * sx); x < source.width() && x < (dx + 1) * sx; ++x) {
                    const double w = (std::min(x + 1.0, (dx + 1) * sx) - std::max(double(x), dx * sx)) *
                                     (std::min(y + 1.0, (dy + 1) * sy) - std::max(double(y), dy * sy));
                    const QRgb p = source.pixel(x, y);
                    const double a = qAlpha(p) / 255.0;
                    sum[0] += w * qRed(p) * a, sum[1] += w * qGreen(p) * a, sum[2] += w * qBlue(p) * a;
                    sum[3] += w * qAlpha(p);
                }
            const double area = sx * sy;
            auto v = [&](double s) { return int(s / area + 0.5); };
            out.setPixel(dx, dy, qRgba(v(sum[0]), v(sum[1]), v(sum[2]), v(sum[3])));
        }
    return out;
}

// The box filter's definition in integers: in units of 1 / (target size) of a source pixel,
// each source pixel premultiplied and weighted by its overlap with the destination pixel,
// the sum divided by the whole area and rounded half up.
QImage exact_scale(const QImage& source, QSize size)
{
    const std::int64_t W = source.width(), H = source.height(), tw = size.width(), th = size.height();
    const std::uint64_t area = std::uint64_t(W * H) * 255;
    auto overlap = [](std::int64_t pixel, std::int64_t pixel_units, std::int64_t cell, std::int64_t cell_units) {
        return std::max<std::int64_t>(0, std::min((pixel + 1) * pixel_units, (cell + 1) * cell_units) -
                                             std::max(pixel * pixel_units, cell * cell_units));
    };
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (std::int64_t dy = 0; dy < th; ++dy)
        for (std::int64_t dx = 0; dx < tw; ++dx) {
            std::uint64_t sum[4] = {};
            for (std::int64_t y = dy * H / th; y <= ((dy + 1) * H - 1) / th; ++y)
                for (std::int64_t x = dx * W / tw; x <= ((dx + 1) * W - 1) / tw; ++x) {
                    const QRgb p = source.pixel(int(x), int(y));
                    const std::uint64_t weight = std::uint64_t(overlap(x, tw, dx, W) * overlap(y, th, dy, H)) * qAlpha(p);
                    sum[0] += weight * qRed(p), sum[1] += weight * qGreen(p), sum[2] += weight * qBlue(p);
                    sum[3] += weight * 255;
                }
            auto mean = [&](std::uint64_t s) { return int((s + area / 2) / area); };
            out.setPixel(int(dx), int(dy), qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])));
        }
    return out;
}

QImage random_image(int width, int height, std::mt19937& random)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random() | (random() % 3 == 0 ? 0x00000000u : 0xFF000000u));
    return image;
}

void expect_close(const QImage& expected, const QImage& actual, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            for (const int shift : {0, 8, 16, 24})
                ASSERT_LE(std::abs(int((e >> shift) & 0xFF) - int((a >> shift) & 0xFF)), 1)
                    << name << " at " << x << "," << y;
        }
}

TEST(BoxScale, AveragesExactlyTheAreaEachPixelCovers)
{
    std::mt19937 random(7);
    const struct {
        QSize from, to;
    } cases[] = {
        {{4, 4}, {2, 2}}, {{3, 3}, {2, 2}}, {{7, 5}, {3, 2}}, {{100, 1}, {7, 1}}, {{1, 100}, {1, 9}},
        {{33, 17}, {33, 17}}, {{640, 480}, {153, 115}}, {{5, 300}, {1, 21}},
    };
    for (const auto& c : cases) {
        const QImage source = random_image(c.from.width(), c.from.height(), random);
        const std::string name = std::to_string(c.from.width()) + "x" + std::to_string(c.from.height());
        expect_close(reference_scale(source, c.to), box_scaled(source, c.to), name);
    }
}

// An opaque picture of palette colours, fed to the sink as stored in each of the three forms.
struct IndexedPicture {
    int width, height;
    PaletteTable palette;
    std::vector<std::uint8_t> indices;

    IndexedPicture(int width, int height, std::mt19937& random)
        : width(width), height(height), indices(std::size_t(width) * std::size_t(height))
    {
        for (auto& colour : palette)
            colour = 0xff000000 | random();
        for (auto& index : indices)
            index = std::uint8_t(random() % 7 == 0 ? 0 : random());  // runs of one colour now and then
    }

    Bytes row(int y) const { return Bytes(indices).subspan(std::size_t(y) * std::size_t(width), std::size_t(width)); }

    QImage image() const
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, palette[row(y)[std::size_t(x)]]);
        return image;
    }

    std::vector<std::uint8_t> triplets(int y) const
    {
        std::vector<std::uint8_t> bytes;
        for (const std::uint8_t index : row(y))
            bytes.insert(bytes.end(), {std::uint8_t(palette[index]), std::uint8_t(palette[index] >> 8), std::uint8_t(palette[index] >> 16)});
        return bytes;
    }
};

enum class RowForm { argb, bgr24, indexed8 };

QImage scaled_by_rows(const IndexedPicture& picture, QSize size, RowForm form, const PixelLoops& loops)
{
    const QImage image = picture.image();
    BoxScaleSink sink(size, loops);
    sink.begin(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        if (form == RowForm::argb)
            sink.row(y, reinterpret_cast<const Argb*>(image.constScanLine(y)));
        else if (form == RowForm::bgr24)
            sink.bgr24_row(y, picture.triplets(y));
        else
            sink.indexed8_row(y, picture.row(y), picture.palette);
    }
    return sink.take();
}

// Every form of the pixel loops, and rows given in every form, give the exact means: from no
// reduction through the slide show's mild 1.65 to 1 to long spans of whole pixels.
TEST(BoxScale, EveryFormOfTheLoopsGivesTheExactMeans)
{
    std::mt19937 random(13);
    const struct {
        QSize from, to;
    } cases[] = {
        {{231, 173}, {140, 105}}, {{640, 480}, {153, 115}}, {{200, 150}, {70, 52}}, {{9000, 2}, {3, 1}}, {{20000, 1}, {2, 1}},
        {{2000, 3}, {153, 2}}, {{5, 300}, {4, 21}}, {{33, 17}, {33, 17}}, {{3, 3}, {2, 2}}, {{1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        const IndexedPicture picture(c.from.width(), c.from.height(), random);
        const QImage exact = exact_scale(picture.image(), c.to);
        const QImage with_alpha = random_image(c.from.width(), c.from.height(), random);
        const QImage exact_with_alpha = exact_scale(with_alpha, c.to);
        for (const PixelLoops& loops : pixel_loop_variants()) {
            if (!loops.runs_here())
                continue;
            const std::string name = std::string(loops.name) + " " + std::to_string(c.from.width()) + "x" + std::to_string(c.from.height());
            for (const RowForm form : {RowForm::argb, RowForm::bgr24, RowForm::indexed8})
                EXPECT_EQ(scaled_by_rows(picture, c.to, form, loops), exact) << name << " rows in form " << int(form);
            BoxScaleSink sink(c.to, loops);
            sink.begin(with_alpha.width(), with_alpha.height());
            for (int y = 0; y < with_alpha.height(); ++y)
                sink.row(y, reinterpret_cast<const Argb*>(with_alpha.constScanLine(y)));
            EXPECT_EQ(sink.take(), exact_with_alpha) << name << " with alpha";
        }
    }
}

TEST(BoxScale, TransparentPixelsLendNoColour)
{
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, 0xFFFF0000);  // opaque red
    source.setPixel(1, 0, 0x0000FF00);  // transparent "green"
    const QImage scaled = box_scaled(source, QSize(1, 1));
    EXPECT_EQ(scaled.pixel(0, 0), qPremultiply(qRgba(255, 0, 0, 128))) << std::hex << scaled.pixel(0, 0);
}

TEST(BoxScale, RowsMayArriveBottomUp)
{
    std::mt19937 random(11);
    const QImage source = random_image(50, 37, random);
    BoxScaleSink sink(QSize(13, 9));
    sink.begin(source.width(), source.height());
    for (int y = source.height() - 1; y >= 0; --y) {
        const QImage row = source.copy(0, y, source.width(), 1);
        sink.row(y, reinterpret_cast<const Argb*>(row.constScanLine(0)));
    }
    expect_close(box_scaled(source, QSize(13, 9)), sink.take(), "bottom-up");
}

TEST(BoxScale, RowsNeverDeliveredStayTransparent)
{
    BoxScaleSink sink(QSize(2, 2));
    sink.begin(4, 4);
    const Argb white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    sink.row(3, white);
    sink.row(2, white);
    const QImage scaled = sink.take();
    EXPECT_EQ(scaled.pixel(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(scaled.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace pixolo::picture
