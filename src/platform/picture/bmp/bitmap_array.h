#pragma once
// OS/2 bitmap arrays ("BA" files, BITMAPARRAYFILEHEADER): a chain of headers, each followed by
// a bitmap's own file header, info header and palette, the versions of one picture for
// displays of different sizes. One bitmap is shown: the one a picture cell shows best.
//
// Decisions on damaged input, made once (each is tested in bitmap_array_test.cpp):
// - The chain is followed while each header's offNext moves forward to another "BA" header
//   inside the file; a header cut short, or one that points back, ends it. An array of more
//   headers than Limits::max_array_entries is refused.
// - Entries that are not bitmaps (OS/2 icons and pointers: "IC", "CI", "PT", "CP") and bitmaps
//   whose headers the BMP decoder refuses are passed over; the others still show.
// - The limits apply to the bitmap chosen; a larger one passed over is not a failure.

#include <optional>
#include <span>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

// A bitmap of the array as the choice sees it.
struct ArrayCandidate {
    int width;
    int height;
    int bits_per_pixel;
};

// The box a picture cell shows a picture in, in pixels: 2300 x 2100 twips.
inline constexpr int cell_box_width = 153;
inline constexpr int cell_box_height = 140;

// The bitmap to show. A cell shows a bitmap at least as wide or as high as its box reduced to
// touch the box's sides, and a smaller one at its own size. So: of the bitmaps that fill the
// box, the one reduced least (the nearest size above, as icons choose); when none fills it, the
// largest. Ties go to the deeper bitmap, then the earlier one. Nothing when empty.
std::optional<std::size_t> choose_array_bitmap(std::span<const ArrayCandidate> candidates);

struct BitmapArrayInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::size_t entry = 0;  // which header of the chain holds the bitmap shown, from 0
};

// Whether the data starts with the bitmap array signature "BA".
bool bitmap_array_probe(Bytes data);

// The bitmap that would be shown and its size, from the headers alone.
Decoded<BitmapArrayInfo> bitmap_array_read_info(Bytes data, const Limits& limits);

// Decodes the chosen bitmap: sink.begin(width, height), then its rows.
Decoded<BitmapArrayInfo> bitmap_array_decode(Bytes data, const Limits& limits, RowSink& sink);

}  // namespace pixolo::picture
