#pragma once
// Our writer of the one-dimensional modified Huffman coding of ITU-T T.4, as OS/2 2.x stores
// 1-bit bitmaps with it (BCA_HUFFMAN1D): each line an EOL, then its runs, white first, white
// being the pixels of value 0; six EOLs (the RTC) after the last; codes from the high bit of
// each byte down, the last byte filled with zeros.

#include <cstdint>
#include <span>
#include <vector>

#include "encode/encoded.h"

namespace pixolo::encode {

// `lines` in the order they are stored, each a pixel value (0 or 1) a pixel.
Encoded encode_t4_lines(std::span<const std::vector<std::uint8_t>> lines);

}  // namespace pixolo::encode
