#pragma once
// The run-length expander of BMP's BI_RLE8 and BI_RLE4 compressions ("Bitmap Compression" in
// the Windows bitmap documentation) and of OS/2 2.x's BCA_RLE24 ("BITMAPINFOHEADER2",
// ulCompression), as a pure function of the compressed stream.
//
// The stream is a sequence of two-byte groups. A first byte n > 0 is an encoded run: n pixels
// of the second byte's index (RLE4: its two nibbles, high first, alternating; RLE24: the
// second byte and the two after it are the run's blue, green and red). A first byte 0 is an
// escape: 00 00 ends the line, 00 01 ends the bitmap, 00 02 dx dy moves dx pixels right and dy
// rows up, and 00 n (n >= 3) is an absolute run of n indices (RLE4: nibbles, high first;
// RLE24: n pixels of blue, green and red), padded to a 16-bit boundary.
//
// Edge rules, since files break them:
// - A run that reaches past the row's end is clipped there; the rest of it is dropped, not
//   wrapped onto the next row, and so are later pixels of that row until the next line move.
// - Pixels the stream never paints stay transparent (alpha 0).
// - A line end or delta that moves past the last row ends the picture, as does the end of
//   the data; an absolute run cut short by the end of the data is dropped whole.
// - Rows reach the sink as the stream leaves them, bottom row first, each at most once; the
//   row being painted when the stream ends is delivered as it stands.

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

struct RleLayout {
    int width;
    int height;
    int bits_per_pixel;  // 8 for BI_RLE8, 4 for BI_RLE4, 24 for BCA_RLE24 (no palette)
};

enum class RleEnd { end_of_bitmap, past_last_row, out_of_data };

// Expands `stream` into rows of `layout.width` pixels and hands each finished row to `sink`
// as picture row (height - 1 - file row): the stream starts at the bottom. The caller has
// called sink.begin(). Returns what ended the stream.
RleEnd rle_expand(Bytes stream, const RleLayout& layout, const PaletteTable& palette, RowSink& sink);

}  // namespace pixolo::picture
