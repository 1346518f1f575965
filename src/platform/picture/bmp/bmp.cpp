#include "platform/picture/bmp/bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/picture/bmp/colour_profile.h"
#include "platform/picture/bmp/huffman.h"
#include "platform/picture/bmp/rle.h"
#include "platform/picture/decoder/embedded_stream.h"
#include "platform/picture/decoder/input.h"
#include "platform/picture/pixels/pixel_loops.h"

namespace pixolo::picture {

namespace {

// Sets of bit depths from 0 to 127 as bit masks, for the tables below.
struct NumberSet {
    std::uint64_t low = 0, high = 0;
};

constexpr NumberSet set_of(std::initializer_list<int> numbers)
{
    NumberSet set;
    for (const int n : numbers)
        (n < 64 ? set.low : set.high) |= std::uint64_t{1} << (n % 64);
    return set;
}

constexpr bool contains(NumberSet set, std::uint32_t n)
{
    return n < 128 && ((n < 64 ? set.low : set.high) >> (n % 64) & 1) != 0;
}

// --- Header variants ------------------------------------------------------------------------

struct CompressionForm {
    std::uint32_t code;  // biCompression
    BmpCompression compression;
    NumberSet depths;
    std::size_t masks_after_info_header;  // bit fields follow a 40-byte header
};

constexpr NumberSet os2_depths = set_of({1, 4, 8, 24});
// A JPEG or PNG stream's own header says what it holds; biBitCount may say so too, or be 0.
constexpr NumberSet embedded_depths = set_of({0, 1, 2, 4, 8, 16, 24, 32});

// "biCompression"; 64 bits a pixel are four channels of 16 bits, with no masks.
constexpr CompressionForm windows_compressions[] = {
    {0, BmpCompression::rgb, set_of({1, 2, 4, 8, 16, 24, 32, 64}), 0},
    {1, BmpCompression::rle8, set_of({8}), 0},
    {2, BmpCompression::rle4, set_of({4}), 0},
    {3, BmpCompression::bitfields, set_of({16, 32}), 3},
    {4, BmpCompression::jpeg, embedded_depths, 0},
    {5, BmpCompression::png, embedded_depths, 0},
    {6, BmpCompression::alpha_bitfields, set_of({16, 32}), 4},
};

// OS/2 2.x gives codes 3 and 4 meanings of its own ("BITMAPINFOHEADER2", ulCompression).
constexpr CompressionForm os2_compressions[] = {
    {0, BmpCompression::rgb, os2_depths, 0},
    {1, BmpCompression::rle8, set_of({8}), 0},
    {2, BmpCompression::rle4, set_of({4}), 0},
    {3, BmpCompression::huffman_1d, set_of({1}), 0},
    {4, BmpCompression::rle24, set_of({24}), 0},
};

constexpr CompressionForm uncompressed_only[] = {{0, BmpCompression::rgb, os2_depths, 0}};

struct HeaderForm {
    BmpHeader header;
    std::uint32_t min_size, max_size;
    std::size_t palette_entry_size;  // BGR, plus a reserved byte outside OS/2 1.x
    int masks_in_header;             // V2 stores colour masks in the header, V3 and later alpha too
    NumberSet depths;
    std::span<const CompressionForm> compressions;
};

constexpr NumberSet windows_depths = set_of({0, 1, 2, 4, 8, 16, 24, 32, 64});

constexpr std::uint32_t largest_info_header = 124;

// Info header variants by size ("Bitmap Header Types"). Exact sizes come first: OS/2 2.x
// headers may end after any field from the bit count on, so they take the remaining sizes
// from 16 to 64 bytes.
constexpr HeaderForm header_forms[] = {
    {BmpHeader::os2_core, 12, 12, 3, 0, os2_depths, uncompressed_only},
    {BmpHeader::info, 40, 40, 4, 0, windows_depths, windows_compressions},
    {BmpHeader::v2, 52, 52, 4, 3, windows_depths, windows_compressions},
    {BmpHeader::v3, 56, 56, 4, 4, windows_depths, windows_compressions},
    {BmpHeader::v4, 108, 108, 4, 4, windows_depths, windows_compressions},
    {BmpHeader::v5, largest_info_header, largest_info_header, 4, 4, windows_depths, windows_compressions},
    {BmpHeader::os2_v2, 16, 64, 4, 0, os2_depths, os2_compressions},
};

const HeaderForm* find_header_form(std::uint32_t size)
{
    const auto* form = std::find_if(std::begin(header_forms), std::end(header_forms),
        [size](const HeaderForm& f) { return size >= f.min_size && size <= f.max_size; });
    return form == std::end(header_forms) ? nullptr : form;
}

const CompressionForm* find_compression_form(const HeaderForm& header, std::uint32_t code)
{
    const auto forms = header.compressions;
    const auto form = std::find_if(forms.begin(), forms.end(), [code](const CompressionForm& f) { return f.code == code; });
    return form == forms.end() ? nullptr : &*form;
}

// --- Info header ----------------------------------------------------------------------------

using Masks = std::array<std::uint32_t, 4>;  // red, green, blue, alpha

struct InfoHeader {
    const HeaderForm* form = nullptr;
    std::uint32_t size = 0;
    std::int64_t width = 0, height = 0;
    std::uint16_t planes = 0, bit_count = 0;
    std::uint32_t compression = 0, clr_used = 0;
    Masks masks{};  // as stored in a V2 or later header
    std::uint32_t cs_type = 0;  // V4 and later
    std::uint32_t profile_data = 0, profile_size = 0;  // V5: from the start of the info header
};

// BITMAPCOREHEADER: 16-bit unsigned sizes, no compression, no palette size.
void read_core_fields(Bytes fields, InfoHeader& header)
{
    ByteReader reader(fields);
    header.width = reader.u16();
    header.height = reader.u16();
    header.planes = reader.u16();
    header.bit_count = reader.u16();
}

// BITMAPINFOHEADER and its successors. Fields a short OS/2 2.x header leaves out read as
// zero, which is their meaning there.
void read_info_fields(Bytes fields, InfoHeader& header)
{
    std::array<std::uint8_t, 120> padded{};
    std::copy_n(fields.begin(), std::min(fields.size(), padded.size()), padded.begin());
    ByteReader reader(padded);
    header.width = reader.i32();
    header.height = reader.i32();
    header.planes = reader.u16();
    header.bit_count = reader.u16();
    header.compression = reader.u32();
    reader.skip(12);  // biSizeImage (unreliable: we compute it), biXPelsPerMeter, biYPelsPerMeter
    header.clr_used = reader.u32();
    reader.skip(4);  // biClrImportant
    for (auto& mask : header.masks)
        mask = reader.u32();
    header.cs_type = reader.u32();
    reader.skip(36 + 12 + 4);  // bV4Endpoints, bV4Gamma{Red,Green,Blue}, bV5Intent
    header.profile_data = reader.u32();
    header.profile_size = reader.u32();
}

Decoded<InfoHeader> read_info_header(Bytes dib)
{
    ByteReader reader(dib);
    InfoHeader header;
    header.size = reader.u32();
    if (reader.failed())
        return refused("truncated_info_header");
    header.form = find_header_form(header.size);
    if (!header.form)
        return refused("unknown_info_header_size");
    const Bytes fields = reader.bytes(header.size - 4);
    if (reader.failed())
        return refused("truncated_info_header");
    if (header.form->header == BmpHeader::os2_core)
        read_core_fields(fields, header);
    else
        read_info_fields(fields, header);
    return header;
}

std::optional<DecodeFailure> check_fields(const InfoHeader& header, const CompressionForm* compression)
{
    if (header.width <= 0)
        return refused("width_not_positive");
    if (header.height == 0)
        return refused("zero_height");
    if (header.planes != 1)
        return refused("planes_not_one");
    if (!contains(header.form->depths, header.bit_count))
        return refused("unsupported_bit_depth");
    if (!compression)
        return refused("unsupported_compression");
    if (!contains(compression->depths, header.bit_count))
        return refused("compression_not_for_bit_depth");
    return std::nullopt;
}

bool is_rle(BmpCompression compression)
{
    return compression == BmpCompression::rle8 || compression == BmpCompression::rle4 ||
           compression == BmpCompression::rle24;
}

// Runs of pixels in a stream of codes: the run-length encodings and the fax coding.
bool is_run_coded(BmpCompression compression)
{
    return is_rle(compression) || compression == BmpCompression::huffman_1d;
}

bool is_embedded(BmpCompression compression)
{
    return compression == BmpCompression::jpeg || compression == BmpCompression::png;
}

// The picture the header describes, checked against the limits before anything is allocated.
Decoded<BmpInfo> check_header(const InfoHeader& header, bool icon, const Limits& limits)
{
    const CompressionForm* compression = find_compression_form(*header.form, header.compression);
    if (const auto failure = check_fields(header, compression))
        return *failure;
    const bool top_down = header.height < 0;
    // "Run-length-encoded bitmaps cannot be stored top-down" (biHeight), and an icon's mask
    // could not be found after a stream of unknown length; icons hold PNG streams as entries.
    if (is_run_coded(compression->compression) && (top_down || icon))
        return refused(top_down ? "run_length_encoded_bitmap_stored_top_down" : "run_length_encoded_icon");
    if (is_embedded(compression->compression) && icon)
        return refused("embedded_stream_in_icon");
    std::int64_t rows = top_down ? -header.height : header.height;
    if (icon && rows % 2 != 0)
        return refused("odd_icon_height");
    rows = icon ? rows / 2 : rows;
    if (!fits_limits(header.width, rows, limits))
        return too_large("picture_beyond_limits");
    return BmpInfo{int(header.width), int(rows), top_down, header.bit_count,
        compression->compression, header.form->header, 0};
}

// --- Bit fields -----------------------------------------------------------------------------

// One colour channel of a bit-field pixel, scaled from its width to 8 bits with rounding.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), bits_(std::popcount(mask))
    {
        const std::uint32_t top = bits_ <= 8 ? (1u << bits_) - 1 : 0;
        for (std::uint32_t v = 1; v <= top; ++v)
            narrow_[v] = std::uint8_t((v * 255 + top / 2) / top);
    }

    std::uint32_t mask() const { return mask_; }

    std::uint32_t value(std::uint32_t pixel) const
    {
        const std::uint32_t v = (pixel & mask_) >> shift_;
        if (bits_ <= 8)
            return narrow_[v];
        const std::uint64_t top = (std::uint64_t{1} << bits_) - 1;
        return std::uint32_t((v * std::uint64_t{255} + top / 2) / top);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::array<std::uint8_t, 256> narrow_{};  // by value, for channels of up to 8 bits
};

struct BitFields {
    Channel red, green, blue, alpha;

    Argb pixel(std::uint32_t value) const
    {
        const std::uint32_t a = alpha.mask() ? alpha.value(value) : 0xff;
        return a << 24 | red.value(value) << 16 | green.value(value) << 8 | blue.value(value);
    }
};

// The masks BI_RGB implies for 16 and 32 bits ("biCompression"): 5-5-5, and whole bytes.
// Only an icon's 32-bit image keeps alpha in its fourth byte. 64 bits are four 16-bit
// channels, blue, green, red and alpha: each mask is of its own channel.
Masks default_masks(int bits_per_pixel, bool icon)
{
    if (bits_per_pixel == 16)
        return {0x7c00, 0x03e0, 0x001f, 0};
    if (bits_per_pixel == 32)
        return {0xff0000, 0x00ff00, 0x0000ff, icon ? 0xff000000 : 0};
    if (bits_per_pixel == 64)
        return {0xffff, 0xffff, 0xffff, 0xffff};
    return {};
}

bool is_contiguous(std::uint32_t mask)
{
    if (mask == 0)
        return true;
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

std::optional<DecodeFailure> check_masks(const Masks& masks, int bits_per_pixel)
{
    if ((masks[0] | masks[1] | masks[2]) == 0)
        return refused("zero_colour_masks");
    std::uint32_t seen = 0;
    for (const std::uint32_t mask : masks) {
        if (!is_contiguous(mask))
            return refused("mask_not_contiguous");
        if (bits_per_pixel == 16 && mask > 0xffff)
            return refused("mask_outside_pixel");
        if ((seen & mask) != 0)
            return refused("masks_overlap");
        seen |= mask;
    }
    return std::nullopt;
}

// Bit fields follow a 40-byte header; later headers hold them.
std::size_t masks_after_header(const InfoHeader& header)
{
    return header.size == 40 ? find_compression_form(*header.form, header.compression)->masks_after_info_header : 0;
}

// The palette follows the headers and any bit fields after them.
std::size_t palette_start(const InfoHeader& header)
{
    return header.size + masks_after_header(header) * 4;
}

Decoded<Masks> stored_masks(Bytes dib, const InfoHeader& header)
{
    Masks masks = header.masks;
    if (header.form->masks_in_header == 3)
        masks[3] = 0;
    if (masks_after_header(header) == 0)
        return masks;
    ByteReader reader(dib);
    reader.seek(header.size);
    masks = {};
    for (std::size_t i = 0; i < masks_after_header(header); ++i)
        masks[i] = reader.u32();
    if (reader.failed())
        return refused("truncated_bit_fields");
    return masks;
}

// --- Layout ---------------------------------------------------------------------------------

enum class PixelPath { indexed, indexed8, bgr24, bgra32, bitfields, bgra64 };

// Everything the pixel paths need, found from the headers.
struct Layout {
    BmpInfo info;
    bool icon = false;
    PaletteTable palette{};
    Masks masks{};
    Input pixels;  // from the pixel data offset to the end of the data
    Input profile{Bytes{}};  // an embedded colour profile, as long as the header says
    std::size_t stride = 0, row_bytes = 0;
    std::size_t mask_offset = 0, mask_stride = 0, mask_row_bytes = 0;  // an icon's AND mask
};

constexpr Argb opaque_black = 0xff000000;

bool is_indexed(int bits_per_pixel)
{
    return bits_per_pixel >= 1 && bits_per_pixel <= 8;
}

// biClrUsed, where zero means every colour the depth can index ("biClrUsed").
std::size_t palette_entries_declared(const InfoHeader& header)
{
    if (header.clr_used == 0)
        return is_indexed(header.bit_count) ? std::size_t{1} << header.bit_count : 0;
    return header.clr_used;
}

// Reads at most `count` entries of `region`; every index past them is opaque black.
int read_palette(Bytes region, std::size_t entry_size, std::size_t count, PaletteTable& table)
{
    table.fill(opaque_black);
    const std::size_t entries = std::min({count, region.size() / entry_size, table.size()});
    ByteReader reader(region);
    for (std::size_t i = 0; i < entries; ++i) {
        const Argb blue = reader.u8(), green = reader.u8(), red = reader.u8();
        reader.skip(entry_size - 3);
        table[i] = opaque_black | red << 16 | green << 8 | blue;
    }
    return int(entries);
}

// Where the pixels start in the DIB: where the file header says, or right after the palette.
// An offset at the bit fields after a 40-byte header is that of a writer that did not count
// them: its pixels follow them.
Decoded<std::size_t> pixel_data_offset(std::size_t dib_size, std::optional<std::size_t> stated,
    const InfoHeader& header, std::size_t palette_bytes)
{
    const std::size_t start = palette_start(header);
    const auto after_palette = checked_add(start, palette_bytes);
    if (!stated && (!after_palette || *after_palette > dib_size))
        return refused("palette_larger_than_file");
    const bool at_the_masks = stated == header.size && masks_after_header(header) != 0;
    const std::size_t offset = !stated ? *after_palette : at_the_masks ? start : *stated;
    if (offset < start)
        return refused("pixel_data_offset_inside_headers");
    if (offset >= dib_size)
        return refused("pixel_data_offset_past_end");
    return offset;
}

constexpr std::uint32_t profile_linked = 0x4C494E4B, profile_embedded = 0x4D424544;  // 'LINK', 'MBED'

// From the pixel data offset to the end of the data, or to a colour profile stored after the
// pixels (bV5ProfileData): a stream that runs on, or rows the file lacks, are not its bytes.
Input pixel_data(const Input& dib, std::size_t offset, const InfoHeader& header)
{
    const bool has_profile = header.form->header == BmpHeader::v5 &&
                             (header.cs_type == profile_embedded || header.cs_type == profile_linked);
    if (has_profile && header.profile_data > offset && header.profile_data < dib.size())
        return dib.slice(offset, header.profile_data - offset);
    return dib.slice(offset);
}

// bV5ProfileData counts from the start of the info header, the DIB's first byte. A profile
// the data holds only in part is not read.
void set_profile(Layout& layout, const Input& dib, const InfoHeader& header)
{
    if (header.form->header != BmpHeader::v5 || header.cs_type != profile_embedded || header.profile_size == 0)
        return;
    const Input profile = dib.slice(header.profile_data, header.profile_size);
    if (profile.size() == header.profile_size)
        layout.profile = profile;
}

std::optional<std::size_t> padded_row_size(std::size_t width, int bits_per_pixel)
{
    const auto bits = checked_mul(width, std::size_t(bits_per_pixel));
    const auto padded = bits ? checked_add(*bits, 31) : std::nullopt;
    return padded ? std::optional(*padded / 32 * 4) : std::nullopt;
}

std::optional<DecodeFailure> set_row_sizes(Layout& layout)
{
    const auto width = std::size_t(layout.info.width);
    const auto stride = padded_row_size(width, layout.info.bits_per_pixel);
    const auto mask_stride = padded_row_size(width, 1);
    const auto mask_offset = stride ? checked_mul(*stride, std::size_t(layout.info.height)) : std::nullopt;
    if (!mask_offset || !mask_stride)
        return too_large("row_size_beyond_limits");
    layout.stride = *stride;
    layout.row_bytes = (width * std::size_t(layout.info.bits_per_pixel) + 7) / 8;
    layout.mask_offset = *mask_offset;
    layout.mask_stride = *mask_stride;
    layout.mask_row_bytes = (width + 7) / 8;
    return std::nullopt;
}

std::optional<DecodeFailure> set_masks(Layout& layout, Bytes dib, const InfoHeader& header)
{
    const BmpCompression compression = layout.info.compression;
    if (compression != BmpCompression::bitfields && compression != BmpCompression::alpha_bitfields) {
        layout.masks = default_masks(layout.info.bits_per_pixel, layout.icon);
        return std::nullopt;
    }
    const auto masks = stored_masks(dib, header);
    if (!masks)
        return masks.failure();
    layout.masks = *masks;
    return check_masks(layout.masks, layout.info.bits_per_pixel);
}

// The palette as declared where the data holds it whole, though the pixel data offset may
// point into it; else up to that offset.
void set_palette(Layout& layout, Input& dib, const InfoHeader& header, std::size_t offset, const Limits& limits)
{
    const std::size_t entry_size = header.form->palette_entry_size;
    const std::size_t start = palette_start(header);
    const std::size_t declared = palette_entries_declared(header);
    const std::size_t indexable = std::size_t{1} << header.bit_count;
    const std::size_t wanted = std::min({declared, indexable, limits.max_palette_entries});
    const auto declared_bytes = checked_mul(declared, entry_size);
    const bool held_whole = declared_bytes && *declared_bytes <= dib.size() - start;
    const Bytes region = dib.read(start, held_whole ? wanted * entry_size : offset - start);
    layout.info.palette_entries = read_palette(region, entry_size, wanted, layout.palette);
}

std::optional<DecodeFailure> set_pixels_and_palette(Layout& layout, Input dib, const InfoHeader& header,
    std::optional<std::size_t> stated_offset, const Limits& limits)
{
    const auto palette_bytes = checked_mul(palette_entries_declared(header), header.form->palette_entry_size);
    const auto offset = pixel_data_offset(dib.size(), stated_offset, header, palette_bytes.value_or(SIZE_MAX));
    if (!offset)
        return offset.failure();
    layout.pixels = pixel_data(dib, *offset, header);
    set_profile(layout, dib, header);
    if (is_indexed(header.bit_count))
        set_palette(layout, dib, header, *offset, limits);
    return std::nullopt;
}

EmbeddedFormat embedded_format(BmpCompression compression)
{
    return compression == BmpCompression::jpeg ? EmbeddedFormat::jpeg : EmbeddedFormat::png;
}

// A JPEG or PNG stream must be the picture the header describes. The stream read here stays
// in the layout's input for the decode.
std::optional<DecodeFailure> check_embedded_stream(Layout& layout, const Limits& limits)
{
    const BmpInfo& info = layout.info;
    if (!is_embedded(info.compression))
        return std::nullopt;
    const auto size = embedded_stream_size(layout.pixels.read_all(), embedded_format(info.compression), limits);
    if (!size)
        return size.failure();
    if (*size != QSize(info.width, info.height))
        return refused("embedded_stream_size_differs_from_header");
    return std::nullopt;
}

Decoded<Layout> parse_dib(const Input& dib, std::optional<std::size_t> stated_offset, bool icon, const Limits& limits)
{
    Input headers = dib;
    const auto header = read_info_header(headers.read(0, largest_info_header));
    if (!header)
        return header.failure();
    const auto info = check_header(*header, icon, limits);
    if (!info)
        return info.failure();
    Layout layout{.info = *info, .icon = icon, .pixels = dib};
    if (auto failure = set_masks(layout, headers.read(0, header->size + sizeof(Masks)), *header))
        return *failure;
    if (auto failure = set_pixels_and_palette(layout, dib, *header, stated_offset, limits))
        return *failure;
    if (auto failure = set_row_sizes(layout))
        return *failure;
    if (auto failure = check_embedded_stream(layout, limits))
        return *failure;
    return layout;
}

constexpr std::size_t file_header_size = 14;

// BITMAPFILEHEADER, at `at` in the file; bfOffBits counts from the file's start. bfSize is not
// read: writers get it wrong, and the data's own end is what bounds every read.
Decoded<Layout> parse_bmp(const Input& file, std::size_t at, const Limits& limits)
{
    const Input data = file.slice(at);
    Input header = data;
    const Bytes fields = header.read(0, file_header_size);
    if (!bmp_probe(fields))
        return refused("not_a_bmp_file");
    ByteReader reader(fields);
    reader.skip(10);  // bfType, bfSize, bfReserved1, bfReserved2
    const std::uint32_t offset = reader.u32();
    if (reader.failed())
        return refused("truncated_file_header");
    if (offset < at + file_header_size)
        return refused("pixel_data_offset_inside_headers");
    return parse_dib(data.slice(file_header_size), offset - at - file_header_size, false, limits);
}

// --- Pixel paths ----------------------------------------------------------------------------
// Each row's bytes come from the reader, which checked them; the loops index them only below
// the row size they were asked for.

// Indices of 1, 2 or 4 bits; 8-bit rows take the pixel loops.
void indexed_row(Bytes bytes, int bits, const PaletteTable& palette, std::span<Argb> out)
{
    const unsigned index_mask = (1u << bits) - 1;
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::size_t bit = x * std::size_t(bits);  // the leftmost pixel is in the high bits
        out[x] = palette[(bytes[bit / 8] >> (8 - std::size_t(bits) - bit % 8)) & index_mask];
    }
}

std::uint32_t pixel_at(Bytes bytes, std::size_t x, std::size_t size)
{
    const std::size_t at = x * size;
    const std::uint32_t low = bytes[at] | std::uint32_t(bytes[at + 1]) << 8;
    return size == 2 ? low : low | std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

// 32-bit pixels whose masks are whole bytes in ARGB order: the stored value is the pixel.
void bgra32_row(Bytes bytes, Argb opaque_bits, std::span<Argb> out)
{
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = pixel_at(bytes, x, 4) | opaque_bits;
}

void bitfields_row(Bytes bytes, std::size_t pixel_size, const BitFields& fields, std::span<Argb> out)
{
    for (std::size_t x = 0; x < out.size(); ++x)
        out[x] = fields.pixel(pixel_at(bytes, x, pixel_size));
}

// 64-bit channels to 8 bits, by their 16-bit value: each an s2.13 fixed-point number (8192 is
// 1.0) of linear light, as the Windows Imaging Component stores them; colours are encoded with
// the sRGB transfer function, alpha is not. Values outside 0 to 1 are clamped.
struct WideChannels {
    std::array<std::uint8_t, 65536> colour, alpha;
};

const WideChannels& wide_channels()
{
    static const WideChannels channels = [] {
        WideChannels table{};
        for (std::uint32_t word = 0; word < 65536; ++word) {
            const double linear = std::clamp(std::int16_t(word) / 8192.0, 0.0, 1.0);
            const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            table.colour[word] = std::uint8_t(std::lround(encoded * 255));
            table.alpha[word] = std::uint8_t(std::lround(linear * 255));
        }
        return table;
    }();
    return channels;
}

std::uint16_t word_at(Bytes bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void bgra64_row(Bytes bytes, bool alpha, std::span<Argb> out)
{
    const WideChannels& wide = wide_channels();
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::size_t at = 8 * x;
        const Argb a = alpha ? wide.alpha[word_at(bytes, at + 6)] : 0xff;
        out[x] = a << 24 | Argb(wide.colour[word_at(bytes, at + 4)]) << 16 | Argb(wide.colour[word_at(bytes, at + 2)]) << 8 |
                 wide.colour[word_at(bytes, at)];
    }
}

// An icon's AND mask: a bit of 1 makes the pixel transparent.
void apply_and_mask(Bytes mask, std::span<Argb> row)
{
    for (std::size_t x = 0; x < row.size(); ++x) {
        if ((mask[x / 8] >> (7 - x % 8) & 1) != 0)
            row[x] = 0;
    }
}

// --- Decoding -------------------------------------------------------------------------------

PixelPath choose_path(const Layout& layout)
{
    const int bits = layout.info.bits_per_pixel;
    if (bits == 8)
        return PixelPath::indexed8;
    if (bits < 8)
        return PixelPath::indexed;
    if (bits == 24)
        return PixelPath::bgr24;
    if (bits == 64)
        return PixelPath::bgra64;
    const Masks& m = layout.masks;
    const bool byte_masks = m[0] == 0xff0000 && m[1] == 0xff00 && m[2] == 0xff && (m[3] == 0 || m[3] == 0xff000000);
    return bits == 32 && byte_masks ? PixelPath::bgra32 : PixelPath::bitfields;
}

// Row i's pixels, counted in the order the data stores them, or nothing when the data ends
// first. A last row without its padding still counts.
Bytes stored_row(Input& data, std::size_t start, std::size_t i, std::size_t stride, std::size_t row_bytes)
{
    const Bytes row = data.read(start + i * stride, row_bytes);
    return row.size() == row_bytes ? row : Bytes();
}

std::uint32_t alpha_bits(Bytes row, std::size_t x, std::size_t pixel_size, const Masks& masks)
{
    if (pixel_size == 8)
        return word_at(row, 8 * x + 6) & masks[3];
    return pixel_at(row, x, pixel_size) & masks[3];
}

// Whether any pixel present has a non-zero alpha: a channel left zero everywhere is absent.
bool alpha_channel_used(const Layout& layout)
{
    const std::size_t pixel_size = std::size_t(layout.info.bits_per_pixel / 8);
    Input pixels = layout.pixels;
    for (std::size_t i = 0; i < std::size_t(layout.info.height); ++i) {
        const Bytes row = stored_row(pixels, 0, i, layout.stride, layout.row_bytes);
        for (std::size_t x = 0; x < row.size() / pixel_size; ++x) {
            if (alpha_bits(row, x, pixel_size, layout.masks) != 0)
                return true;
        }
    }
    return false;
}

class RowDecoder {
public:
    explicit RowDecoder(const Layout& layout)
        : layout_(layout), path_(choose_path(layout)), masked_(layout.icon && layout.masks[3] == 0),
          fields_{Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2]), Channel(layout.masks[3])}
    {
    }

    bool masked() const { return masked_; }

    // Row y to the sink: as stored, where the sink can read that, else converted in `row`.
    void deliver(int y, Bytes bytes, Bytes mask_bits, std::span<Argb> row, RowSink& sink) const
    {
        if (!masked_ && path_ == PixelPath::bgr24)
            return sink.bgr24_row(y, bytes);
        if (!masked_ && path_ == PixelPath::indexed8)
            return sink.indexed8_row(y, bytes, layout_.palette);
        decode(bytes, row);
        if (masked_)
            apply_and_mask(mask_bits, row);
        sink.row(y, row.data());
    }

private:
    void decode(Bytes bytes, std::span<Argb> out) const
    {
        switch (path_) {
        case PixelPath::indexed: return indexed_row(bytes, layout_.info.bits_per_pixel, layout_.palette, out);
        case PixelPath::indexed8: return loops_.argb_from_indexed8(bytes, layout_.palette, out.data());
        case PixelPath::bgr24: return loops_.argb_from_bgr24(bytes, out.data());
        case PixelPath::bgra32: return bgra32_row(bytes, layout_.masks[3] ? 0 : opaque_black, out);
        case PixelPath::bitfields: return bitfields_row(bytes, std::size_t(layout_.info.bits_per_pixel / 8), fields_, out);
        case PixelPath::bgra64: return bgra64_row(bytes, layout_.masks[3] != 0, out);
        }
    }

    const Layout& layout_;
    const PixelLoops& loops_ = pixel_loops();
    PixelPath path_;
    bool masked_;
    BitFields fields_;
};

// The rows of `band` as the data stores them, counted from its first stored row.
std::pair<std::size_t, std::size_t> stored_rows(const BmpInfo& info, RowBand band)
{
    const int first = std::clamp(band.first, 0, info.height), end = std::clamp(band.end, first, info.height);
    if (info.top_down)
        return {std::size_t(first), std::size_t(end)};
    return {std::size_t(info.height - end), std::size_t(info.height - first)};
}

// Rows of one size at known offsets: a decode may start at any of them, when the sink wants
// a band of the rows only.
void decode_rows(const Layout& layout, RowSink& sink, bool may_start_at_a_row)
{
    const BmpInfo& info = layout.info;
    const RowDecoder decoder(layout);
    Input colours = layout.pixels, mask = layout.pixels;  // each reads on its own
    std::vector<Argb> row(std::size_t(info.width));
    const auto [first, end] = stored_rows(info, may_start_at_a_row ? sink.rows_wanted() : RowBand{});
    for (std::size_t i = first; i < end; ++i) {
        const Bytes bytes = stored_row(colours, 0, i, layout.stride, layout.row_bytes);
        const Bytes mask_bits =
            decoder.masked() ? stored_row(mask, layout.mask_offset, i, layout.mask_stride, layout.mask_row_bytes) : bytes;
        if (bytes.empty() || mask_bits.empty())
            return;
        const int y = int(i);
        decoder.deliver(info.top_down ? y : info.height - 1 - y, bytes, mask_bits, row, sink);
    }
}

// The header has promised the size; a stream that then breaks shows nothing, as a truncated
// bitmap shows only the rows it holds. The stream's first row is the top, whatever the
// height's sign ("biHeight": these compressions want it positive for that reason).
void decode_embedded(Layout& layout, RowSink& sink)
{
    const BmpInfo& info = layout.info;
    const QImage image = read_embedded_stream(layout.pixels.read_all(), embedded_format(info.compression));
    if (image.size() != QSize(info.width, info.height))
        return;
    for (int y = 0; y < info.height; ++y)
        sink.row(y, reinterpret_cast<const Argb*>(image.constScanLine(y)));
}

// How far each run reaches is known only by reading the codes before it: they are read whole.
void decode_runs(const Layout& layout, RowSink& sink)
{
    const BmpInfo& info = layout.info;
    Input stream = layout.pixels;
    const Bytes codes = stream.read_all();
    if (is_rle(info.compression))
        rle_expand(codes, {info.width, info.height, info.bits_per_pixel}, layout.palette, sink);
    else
        huffman_expand(codes, {info.width, info.height, layout.palette[0], layout.palette[1]}, sink);
}

void decode_pixels(Layout& layout, RowSink& sink, bool may_start_at_a_row)
{
    const BmpInfo& info = layout.info;
    if (is_run_coded(info.compression))
        decode_runs(layout, sink);
    else if (is_embedded(info.compression))
        decode_embedded(layout, sink);
    else
        decode_rows(layout, sink, may_start_at_a_row);
}

// A decode that looked through every row for alpha reads them again in one pass: bands, each
// looking again, would read the picture once a band.
// The conversion an embedded colour profile asks for, read as the pixels are: a load that
// reads the headers alone needs none.
std::optional<QColorTransform> profile_conversion(Layout& layout, const Limits& limits)
{
    if (layout.profile.size() == 0 || layout.profile.size() > limits.max_profile_bytes)
        return std::nullopt;
    return conversion_to_srgb(layout.profile.read_all());
}

Decoded<BmpInfo> decode(Decoded<Layout> layout, const Limits& limits, RowSink& sink)
{
    if (!layout)
        return layout.failure();
    const bool alpha_looked_for = layout->masks[3] != 0;
    if (alpha_looked_for && !alpha_channel_used(*layout))
        layout->masks[3] = 0;
    const auto to_srgb = profile_conversion(*layout, limits);
    std::optional<SrgbSink> srgb;
    RowSink& target = to_srgb ? srgb.emplace(sink, *to_srgb) : sink;
    target.begin(layout->info.width, layout->info.height);
    decode_pixels(*layout, target, !alpha_looked_for);
    return layout->info;
}

Decoded<BmpInfo> info_of(const Decoded<Layout>& layout)
{
    if (!layout)
        return layout.failure();
    return layout->info;
}

}  // namespace

bool bmp_probe(Bytes data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

Decoded<BmpInfo> bmp_read_info(Bytes data, const Limits& limits)
{
    return bmp_read_info(Input(data), limits);
}

Decoded<BmpInfo> bmp_decode(Bytes data, const Limits& limits, RowSink& sink)
{
    return bmp_decode(Input(data), limits, sink);
}

Decoded<BmpInfo> bmp_read_info(const Input& file, const Limits& limits)
{
    return info_of(parse_bmp(file, 0, limits));
}

Decoded<BmpInfo> bmp_decode(const Input& file, const Limits& limits, RowSink& sink)
{
    return decode(parse_bmp(file, 0, limits), limits, sink);
}

Decoded<BmpInfo> bmp_read_info_at(Bytes file, std::size_t at, const Limits& limits)
{
    return info_of(parse_bmp(Input(file), at, limits));
}

Decoded<BmpInfo> bmp_decode_at(Bytes file, std::size_t at, const Limits& limits, RowSink& sink)
{
    return decode(parse_bmp(Input(file), at, limits), limits, sink);
}

Decoded<BmpInfo> dib_read_info(Bytes dib, const DibOptions& options, const Limits& limits)
{
    return dib_read_info(Input(dib), options, limits);
}

Decoded<BmpInfo> dib_read_info(const Input& dib, const DibOptions& options, const Limits& limits)
{
    return info_of(parse_dib(dib, std::nullopt, options.icon, limits));
}

Decoded<BmpInfo> dib_decode(Bytes dib, const DibOptions& options, const Limits& limits, RowSink& sink)
{
    return decode(parse_dib(Input(dib), std::nullopt, options.icon, limits), limits, sink);
}

}  // namespace pixolo::picture
