#pragma once
// The expander of OS/2 2.x's BCA_HUFFMAN1D compression of 1-bit bitmaps: the one-dimensional
// modified Huffman coding of ITU-T T.4 (the codes are in t4_codes.h), as a pure function of
// the coded stream.
//
// Each line of the picture, bottom row first as OS/2 records them (BRA_BOTTOMUP), is a series
// of runs, white first, whose lengths add up to the width. White runs take the first colour of
// the palette and black runs the second, as T.4 codes its white with bit 0. Codes are read from
// the high bit of each byte down, the order of T.4 and of OS/2's own readers; no field of the
// header chooses another.
//
// Edge rules, since files break them:
// - Every string of bits reads: eight zeros or more and a one are an EOL (T.4's has eleven,
//   after fill zeros), and any other bits begin a code, as the tables leave no gap.
// - An EOL before a line's first code is skipped, so streams with and without EOLs, and the
//   RTC at their end, all read; one within a line ends that line there.
// - A run that reaches past the line's end is clipped there, and the line ends.
// - Pixels no run covers stay transparent (alpha 0), as the run-length expander leaves them.
// - The end of the data ends the picture; the line being painted is delivered as it stands,
//   each line at most once.

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

struct HuffmanLayout {
    int width;
    int height;
    Argb white;  // the palette's first colour
    Argb black;  // and its second
};

enum class HuffmanEnd { last_row, out_of_data };

// Expands `stream` into rows of `layout.width` pixels and hands each to `sink` as picture row
// (height - 1 - line). The caller has called sink.begin(). Returns what ended the stream.
HuffmanEnd huffman_expand(Bytes stream, const HuffmanLayout& layout, RowSink& sink);

}  // namespace pixolo::picture
