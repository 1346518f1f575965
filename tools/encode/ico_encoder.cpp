#include "encode/ico_encoder.h"

#include "encode/bmp_encoder.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <zlib.h>

namespace pixolo::encode {

namespace {

void put16(Encoded& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Encoded& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

Encoded png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Encoded(bytes.begin(), bytes.end());
}

std::uint32_t read_be32(const Encoded& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

void write_be32(Encoded& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

}  // namespace

Encoded with_png_pixels_not_inflating(Encoded icon)
{
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    for (auto type = icon.begin(); (type = std::search(type, icon.end(), std::begin(idat), std::end(idat))) != icon.end();) {
        const std::size_t at = std::size_t(type - icon.begin()), length = read_be32(icon, at - 4);
        std::fill_n(type + 4, length, 0xFF);  // a zlib header of 0xFF names no compression method
        write_be32(icon, at + 4 + length, std::uint32_t(crc32(0, &icon[at], uInt(4 + length))));
        type += std::ptrdiff_t(8 + length);
    }
    return icon;
}

Encoded encode_icon(const std::vector<IconImage>& images)
{
    std::vector<Encoded> bodies;
    for (const auto& icon : images)
        bodies.push_back(icon.png ? png(icon.image) : encode_icon_dib(icon.image, {icon.bits_per_pixel, true}));
    Encoded out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<unsigned>(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i].image;
        out.push_back(static_cast<std::uint8_t>(image.width() >= 256 ? 0 : image.width()));  // 0 means 256
        out.push_back(static_cast<std::uint8_t>(image.height() >= 256 ? 0 : image.height()));
        out.push_back(images[i].bits_per_pixel < 8 ? static_cast<std::uint8_t>(1 << images[i].bits_per_pixel) : 0);
        out.push_back(0);
        put16(out, 1);
        put16(out, static_cast<unsigned>(images[i].bits_per_pixel));
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, static_cast<std::uint32_t>(offset));
        offset += bodies[i].size();
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

Encoded encode_test_ico(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(width * 0.1, height * 0.1, width * 0.8, height * 0.8), QColor(0, 120, 215));
    painter.setBrush(QColor(255, 200, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(width * 0.3, height * 0.3, width * 0.4, height * 0.4));
    painter.end();
    return encode_icon({{image, 32}});
}

}  // namespace pixolo::encode
