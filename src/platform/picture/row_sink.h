#pragma once
// Where a bitmap decoder delivers its pixels: row by row, in the order the file stores them,
// so a consumer can keep the whole picture or scale it down as the rows arrive.

#include <cstdint>

namespace pixolo::picture {

// Pixels are 0xAARRGGBB, not premultiplied (QImage::Format_ARGB32).
using Argb = std::uint32_t;

class RowSink {
public:
    virtual ~RowSink() = default;
    // Called once, before any row. Rows the decoder never delivers stay fully transparent.
    virtual void begin(int width, int height) = 0;
    // Row y (0 = top) of `width` pixels; each row is delivered at most once.
    virtual void row(int y, const Argb* pixels) = 0;
};

}  // namespace pixolo::picture
