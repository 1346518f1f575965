#pragma once
// The pixel as the decoders, the sinks and the pixel loops pass it.

#include <array>
#include <cstdint>

namespace pixolo::picture {

// Pixels are 0xAARRGGBB, not premultiplied (QImage::Format_ARGB32).
using Argb = std::uint32_t;

// A palette as the pixel paths use it: every possible 8-bit index has a colour.
using PaletteTable = std::array<Argb, 256>;

}  // namespace pixolo::picture
