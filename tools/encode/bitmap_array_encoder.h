#pragma once
// Our writer of OS/2 bitmap arrays: BMP files chained one after another, each behind a
// BITMAPARRAYFILEHEADER, their pixel data offsets counted from the start of the array.

#include <span>

#include "encode/encoded.h"

namespace pixolo::encode {

// The bitmaps, each a whole BMP file (or an OS/2 icon or pointer, whose file header has the
// same layout), in the array's order.
Encoded encode_bitmap_array(std::span<const Encoded> bitmaps);

}  // namespace pixolo::encode
