/*
 * Turns the bitmaps carried by metafile records into QImages. A device-independent bitmap goes
 * through dib_decode into an image sink; a Bitmap16 is unpacked here, row by row. For the latter,
 * read_bitmap16 must consume the header first, leaving the reader at the pixel bytes that
 * decode_bitmap16 takes. The depth then picks one row decoder for the whole image, and input that
 * fails a check gives a null image.
 */
#include "platform/picture/wmf/bitmap.h"

#include "platform/picture/bmp/bmp.h"
#include "platform/picture/pixels/image_sink.h"

namespace pixolo::picture::wmf {

std::optional<Dib> decode_dib(Bytes dib, const Limits& limits)
{
    ImageSink sink;
    const auto info = dib_decode(dib, DibOptions{}, limits, sink);
    if (!info)
        return std::nullopt;
    QImage image = sink.take();
    if (image.isNull())
        return std::nullopt;
    // The stored row order goes along with the image because transfer_dib needs it to convert
    // source rows counted from the bottom.
    return Dib{std::move(image), !info->top_down};
}

Bitmap16 read_bitmap16(ByteReader& reader)
{
    Bitmap16 bitmap;
    reader.skip(2);  // Type
    bitmap.width = reader.i16();
    bitmap.height = reader.i16();
    bitmap.width_bytes = reader.i16();
    bitmap.planes = reader.u8();
    bitmap.bits_pixel = reader.u8();
    return bitmap;
}

namespace {

// The 16 colours of the window system's standard palette, in its order.
constexpr QRgb standard_colours[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

using RowDecoder = void (*)(ByteReader& row, int width, QRgb* out, const QRgb mono[2]);

void mono_row(ByteReader& row, int width, QRgb* out, const QRgb mono[2])
{
    for (int x = 0; x < width; x += 8) {
        const std::uint8_t byte = row.u8();
        // The highest bit is the leftmost pixel. The width test keeps padding bits out of the
        // image: at width 10, the second byte gives only its top two bits.
        for (int bit = 0; bit < 8 && x + bit < width; ++bit)
            out[x + bit] = mono[(byte >> (7 - bit)) & 1];
    }
}

void nibble_row(ByteReader& row, int width, QRgb* out, const QRgb*)
{
    for (int x = 0; x < width; x += 2) {
        const std::uint8_t byte = row.u8();
        out[x] = standard_colours[byte >> 4];
        if (x + 1 < width)
            out[x + 1] = standard_colours[byte & 0x0F];
    }
}

template <int bytes>
void bgr_row(ByteReader& row, int width, QRgb* out, const QRgb*)
{
    for (int x = 0; x < width; ++x) {
        const int blue = row.u8();
        const int green = row.u8();
        const int red = row.u8();
        // Steps over the fourth byte of a 32-bit pixel, and over nothing at 24 bits; qRgb makes
        // every pixel opaque.
        row.skip(bytes - 3);
        out[x] = qRgb(red, green, blue);
    }
}

struct Depth {
    int bits_pixel;
    RowDecoder decode;
};
constexpr Depth depths[] = {{1, mono_row}, {4, nibble_row}, {24, bgr_row<3>}, {32, bgr_row<4>}};

RowDecoder row_decoder(int bits_pixel)
{
    for (const Depth& depth : depths)
        if (depth.bits_pixel == bits_pixel)
            return depth.decode;
    return nullptr;
}

}  // namespace

QImage decode_bitmap16(const Bitmap16& bitmap, Bytes bits, const QColor& zero, const QColor& one,
                       const Limits& limits)
{
    const RowDecoder decode = row_decoder(bitmap.bits_pixel);
    if (!decode || bitmap.planes != 1 || !fits_limits(bitmap.width, bitmap.height, limits))
        return {};
    // Rounds the row up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, (120 + 15) / 16 =
    // 8 words, so 16 bytes.
    const int row_bytes = (bitmap.width * bitmap.bits_pixel + 15) / 16 * 2;
    const auto needed = checked_mul(std::size_t(bitmap.width_bytes), std::size_t(bitmap.height));
    if (bitmap.width_bytes < row_bytes || !needed || *needed > bits.size())
        return {};
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb mono[2] = {zero.rgb(), one.rgb()};
    ByteReader reader(bits);
    for (int y = 0; y < bitmap.height; ++y) {
        // Each row gets its own reader of width_bytes, so padding a decoder leaves unread cannot
        // shift the next row.
        ByteReader row(reader.bytes(std::size_t(bitmap.width_bytes)));
        decode(row, bitmap.width, reinterpret_cast<QRgb*>(image.scanLine(y)), mono);
    }
    return image;
}

}  // namespace pixolo::picture::wmf
