#include "platform/picture/box_scale.h"

#include <gtest/gtest.h>
#include <random>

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
