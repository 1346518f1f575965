#pragma once
// The BMP decoder: Windows and OS/2 bitmap files, and the headerless bitmaps inside icons.
// Compression codes 3 and 4 are OS/2's Huffman 1D and RLE24 in OS/2 2.x headers (16 to 64
// bytes but 40, 52 and 56), Windows's bit fields and JPEG in the others. 64 bits a pixel are
// four channels of 16 bits (BI_RGB only), shown as 8-bit sRGB.
//
// Decisions on damaged input, made once (each is tested in bmp_test.cpp):
// - Pixel data that ends early shows the rows it holds; the other rows stay transparent. A
//   row counts as held when its pixels are, even without its padding, and in an icon drawn
//   through its mask, when its mask row is too.
// - The pixel data offset (bfOffBits) is honoured. An offset inside the headers (zero, too)
//   or at or past the end of the file is refused: no writer in our corpus needs a guess. One
//   exception: an offset at the bit fields that follow a 40-byte header reads the pixels
//   after them, as other readers do; their writer did not count the masks.
// - The pixel data ends where a V5 header's colour profile begins, when the profile is stored
//   after it: a run-length stream without its end, or a bitmap cut short, shows no profile
//   bytes as pixels.
// - An embedded profile (PROFILE_EMBEDDED) that Qt's colour spaces read converts the pixels to
//   sRGB as they are delivered (colour_profile.h). An sRGB profile, a linked one (a file name),
//   one Qt cannot read, one the data holds only in part or one beyond
//   Limits::max_profile_bytes leaves them as stored.
// - The palette is the one the header declares (biClrUsed, or all 2^depth entries), read no
//   further than Limits::max_palette_entries; indices past it are opaque black. Where the data
//   holds it whole it is read whole even if the pixel data offset points into it (the pixels
//   are still read at the offset), as other readers take it; a palette larger than the data
//   is read no further than the offset.
// - A zero colour mask leaves its channel zero; all three zero is refused.
// - An alpha channel that is zero in every pixel is taken as absent (opaque): writers of
//   32-bit bitmaps, and of icons before alpha existed, leave that byte zero; 64-bit ones too.
// - Runs of RLE data follow the rules in rle.h, the Huffman 1D coding those in huffman.h.
// - A JPEG or PNG stream (BI_JPEG, BI_PNG) whose own header gives another size than the
//   bitmap's, or none, is refused. The stream is upright, as any JPEG or PNG is, whatever the
//   height's sign. A stream that then does not decode shows nothing, as Qt's readers say.

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/input.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

enum class BmpHeader { os2_core, os2_v2, info, v2, v3, v4, v5 };
enum class BmpCompression { rgb, rle8, rle4, bitfields, alpha_bitfields, rle24, huffman_1d, jpeg, png };

struct BmpInfo {
    int width = 0;
    int height = 0;  // of the picture: an icon's header counts its mask too, this does not
    bool top_down = false;
    int bits_per_pixel = 0;
    BmpCompression compression = BmpCompression::rgb;
    BmpHeader header = BmpHeader::info;
    int palette_entries = 0;  // entries read; indices past them are opaque black
};

// Whether the data starts with the BMP file signature "BM".
bool bmp_probe(Bytes data);

// The picture a BMP file holds, from its headers alone. Fails as too large when the picture
// would exceed the limits, and as refused for anything malformed.
Decoded<BmpInfo> bmp_read_info(Bytes data, const Limits& limits);

// Decodes a BMP file: sink.begin(width, height), then its rows with y = 0 at the top, in the
// order the file stores them. On failure the sink has not been begun.
Decoded<BmpInfo> bmp_decode(Bytes data, const Limits& limits, RowSink& sink);

// The same for a bitmap file read from `file`, which reads a file's rows a block at a time.
Decoded<BmpInfo> bmp_read_info(const Input& file, const Limits& limits);
Decoded<BmpInfo> bmp_decode(const Input& file, const Limits& limits, RowSink& sink);

// The same for a bitmap whose file header stands at `at` in a larger file, its pixel data
// offset counted from the start of that file, as in OS/2 bitmap arrays.
Decoded<BmpInfo> bmp_read_info_at(Bytes file, std::size_t at, const Limits& limits);
Decoded<BmpInfo> bmp_decode_at(Bytes file, std::size_t at, const Limits& limits, RowSink& sink);

struct DibOptions {
    // An icon's image: the header's height counts the colour bitmap and, above it in the
    // data, a 1-bit AND mask (rows padded to 4 bytes) whose bits of 1 make pixels fully
    // transparent. A 32-bit icon image carries alpha in its fourth byte; when that is zero
    // everywhere the mask decides instead.
    bool icon = false;
};

// A headerless bitmap (a packed DIB): info header, palette and pixels, no file header. The
// pixels follow the palette directly.
Decoded<BmpInfo> dib_read_info(Bytes dib, const DibOptions& options, const Limits& limits);
Decoded<BmpInfo> dib_decode(Bytes dib, const DibOptions& options, const Limits& limits, RowSink& sink);
// The headers of one read a part at a time, as an icon's entry in its file.
Decoded<BmpInfo> dib_read_info(const Input& dib, const DibOptions& options, const Limits& limits);

}  // namespace pixolo::picture
