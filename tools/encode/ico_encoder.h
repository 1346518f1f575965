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

// A recognisable colourful icon of that size, 32 bits with a transparent corner.
Encoded encode_test_ico(int width, int height);

}  // namespace pixolo::encode
