#pragma once
// The bitmaps inside metafile records: device-independent bitmaps (2.2.2.9), decoded by the
// BMP decoder, and the older device-dependent Bitmap16 (2.2.2.1).

#include <QColor>
#include <QImage>
#include <optional>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/limits.h"

namespace pixolo::picture::wmf {

struct Dib {
    QImage image;  // Format_ARGB32
    bool bottom_up = true;
};

// A packed DIB: info header, colour table and pixels. Nothing when the BMP decoder refuses it.
// The colour table is read as colours even where the record says it holds palette indices:
// our device has no palette to look them up in.
std::optional<Dib> decode_dib(Bytes dib, const Limits& limits);

struct Bitmap16 {
    int width = 0;
    int height = 0;
    int width_bytes = 0;  // of a row, a whole number of words
    int planes = 0;
    int bits_pixel = 0;
};

// 2.2.2.1: Type, Width, Height, WidthBytes, Planes, BitsPixel; the bits follow.
Bitmap16 read_bitmap16(ByteReader& reader);

// The rows of a Bitmap16, top first: one plane of 1, 4, 24 or 32 bits a pixel (a null image
// for anything else, or for bits that do not hold every row). A 1-bit bitmap is drawn in
// the text colour where its bits are 0 and the background colour where they are 1, as the
// window system draws monochrome bitmaps onto colour; 4 bits index the 16 standard colours.
QImage decode_bitmap16(const Bitmap16& bitmap, Bytes bits, const QColor& zero, const QColor& one,
                       const Limits& limits);

}  // namespace pixolo::picture::wmf
