#pragma once
// An icon writer for fixtures: each entry a headerless bitmap with its AND mask, or a PNG.

#include <QImage>
#include <string_view>
#include <vector>

#include "encode/encoded.h"

namespace pixolo::encode {

struct IconImage {
    QImage image;           // pixels with alpha; alpha below 128 is masked out
    int bits_per_pixel;     // 1, 4, 8 (palette of the image's own colours), 24 or 32
    bool png = false;       // stored as a PNG stream instead of a bitmap
};

Encoded encode_icon(const std::vector<IconImage>& images);

// The icon with the pixels of its PNG entries made such that only inflating them finds the
// fault: each IDAT chunk's data made no deflate stream, its CRC made right again.
Encoded with_png_pixels_not_inflating(Encoded icon);

// A recognisable colourful icon of that size, 32 bits with a transparent corner.
Encoded encode_test_ico(int width, int height);

}  // namespace pixolo::encode
