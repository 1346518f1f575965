#pragma once
// Our BMP writer: fixtures for the decoder tests, pictures for scenario files and samples.
// Two levels: a file written field by field exactly as described (any header, sound or
// broken), and pictures encoded in one of the kinds a viewer meets.

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "encode/encoded.h"

namespace pixolo::encode {

// A BMP described field by field. write_bmp writes it as given, computing only the sizes.
struct BmpFields {
    std::uint32_t info_header_size = 40;  // 12: BITMAPCOREHEADER; otherwise BITMAPINFOHEADER's
                                          // fields, cut short or followed by zeros
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top-down
    std::uint16_t planes = 1;
    std::uint16_t bit_count = 24;
    std::uint32_t compression = 0;  // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3, BI_ALPHABITFIELDS 6
    std::uint32_t clr_used = 0;
    // Red, green, blue, alpha. A 40-byte header is followed by three of them for compression 3
    // and four for 6; a header of 52 bytes or more holds them from byte 40, as far as it reaches.
    std::array<std::uint32_t, 4> masks{};
    std::vector<std::uint32_t> palette;    // 0xRRGGBB; 3 bytes an entry after a 12-byte header
    std::vector<std::uint8_t> pixel_data;  // written as is
    std::optional<std::uint32_t> pixel_data_offset;  // bfOffBits; by default right after the palette
    // A V4 or V5 header's bV4CSType / bV5CSType (PROFILE_EMBEDDED is 'MBED'), and a colour
    // profile written after the pixel data, where a V5 header's bV5ProfileData points.
    std::uint32_t cs_type = 0;
    std::vector<std::uint8_t> profile;
};

constexpr std::uint32_t profile_embedded = 0x4D424544;  // 'MBED'


Encoded write_bmp(const BmpFields& fields);
// The same without the file header (a packed DIB, as icons hold it); pixel_data_offset is unused.
Encoded write_dib(const BmpFields& fields);

enum class BmpKind { bmp1, bmp4, bmp8, bmp24, bmp32, os2, rle4, rle8, rle24, huffman, bmp64, jpeg, png };

// "bmp1", "bmp4", "bmp8", "bmp24", "bmp32", "os2" (OS/2 1.x, 8 bits), "rle4", "rle8"; the
// OS/2 2.x codings "rle24" and "huffman" (1 bit); "bmp64" (16-bit channels of linear light);
// "bmpjpeg" and "bmppng" (a JPEG or PNG stream in a V5 header).
std::optional<BmpKind> bmp_kind_named(std::string_view name);

struct BmpOptions {
    BmpKind kind = BmpKind::bmp24;
    bool top_down = false;
    // An ICC profile embedded after the pixels (PROFILE_EMBEDDED); the header is then a V5
    // one. Not for OS/2 kinds.
    std::vector<std::uint8_t> icc_profile{};
};

// The picture's colours (alpha is not stored; bmp64 and bmppng keep it) in the given kind.
// Empty when the picture has more colours than the kind's palette holds, or top-down rows are
// asked of a run coding or OS/2 1.x. A JPEG or PNG stream is upright in either row order.
Encoded encode_bmp(const QImage& image, const BmpOptions& options);

struct IconDibOptions {
    int bits_per_pixel = 32;   // 1, 4, 8 (with a palette), 24 or 32
    bool store_alpha = true;   // 32 bits: false writes the fourth byte as zero, as old icons did
};

// An icon's image: the colour bitmap, then the AND mask with 1 where a pixel is fully
// transparent; the header's height counts both. Empty as for encode_bmp.
Encoded encode_icon_dib(const QImage& image, const IconDibOptions& options);

// A colourful pattern, the same for every size: eight colour bars over the top two thirds,
// white on the left to black on the right, and a colour ramp below. It uses only as many
// colours as the kind's palette holds.
QImage bmp_test_pattern(BmpKind kind, int width, int height);

// The pattern at that size in the named kind; empty for an unknown kind or an empty size.
Encoded encode_test_bmp(std::string_view kind, int width, int height);

}  // namespace pixolo::encode
