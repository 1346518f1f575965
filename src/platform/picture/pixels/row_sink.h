#pragma once
// Where a bitmap decoder delivers its pixels: row by row, in the order the file stores them,
// so a consumer can keep the whole picture or scale it down as the rows arrive.

#include <climits>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/pixels/argb.h"

namespace pixolo::picture {

// Rows [first, end) of a picture, 0 at the top.
struct RowBand {
    int first = 0, end = INT_MAX;

    bool holds(int y) const { return y >= first && y < end; }
    friend bool operator==(const RowBand&, const RowBand&) = default;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    // Called once, before any row. Rows the decoder never delivers stay fully transparent.
    virtual void begin(int width, int height) = 0;
    // Row y (0 = top) of `width` pixels; each row is delivered at most once.
    virtual void row(int y, const Argb* pixels) = 0;

    // Asked after begin, before any row, by a decoder that can start at any row (one whose
    // rows have one size and known offsets): the rows it is to deliver. A sink may want a band
    // of them only, while other decodes deliver the rest elsewhere at the same time; by default
    // it wants every row. A decoder that cannot start at a row never asks, and delivers all.
    virtual RowBand rows_wanted() { return {}; }

    // Row y as the two commonest bitmaps store it, every pixel opaque: `width` blue, green,
    // red triplets, or `width` indices into a palette of opaque colours (the same palette for
    // every row of a picture). A sink that reads these bytes as they are saves converting
    // them; by default they are converted and go to row().
    virtual void bgr24_row(int y, Bytes triplets);
    virtual void indexed8_row(int y, Bytes indices, const PaletteTable& palette);

private:
    std::vector<Argb> converted_;
};

}  // namespace pixolo::picture
