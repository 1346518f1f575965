#include "encode/bmp_encoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

#include "encode/fax_encoder.h"

namespace pixolo::encode {

namespace {

// --- Field by field -------------------------------------------------------------------------

void put_u16(Encoded& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put_u32(Encoded& out, std::uint32_t value)
{
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

constexpr std::uint32_t file_header_size = 14;
constexpr std::uint32_t core_header_size = 12;

std::size_t masks_after_header(const BmpFields& fields)
{
    if (fields.info_header_size != 40)
        return 0;
    return fields.compression == 3 ? 3 : fields.compression == 6 ? 4 : 0;
}

std::size_t palette_entry_size(const BmpFields& fields)
{
    return fields.info_header_size == core_header_size ? 3 : 4;
}

// bV5ProfileData counts from the start of the info header; the profile follows the pixels.
std::size_t profile_offset(const BmpFields& fields)
{
    return fields.info_header_size + masks_after_header(fields) * 4 + fields.palette.size() * palette_entry_size(fields) +
           fields.pixel_data.size();
}

constexpr std::size_t v5_profile_fields = 108;  // bV5Intent's place in BITMAPV5HEADER

void write_core_header(const BmpFields& fields, Encoded& out)
{
    put_u32(out, core_header_size);
    put_u16(out, std::uint32_t(fields.width));
    put_u16(out, std::uint32_t(fields.height));
    put_u16(out, fields.planes);
    put_u16(out, fields.bit_count);
}

void write_info_header(const BmpFields& fields, Encoded& out)
{
    Encoded header;
    put_u32(header, fields.info_header_size);
    put_u32(header, std::uint32_t(fields.width));
    put_u32(header, std::uint32_t(fields.height));
    put_u16(header, fields.planes);
    put_u16(header, fields.bit_count);
    put_u32(header, fields.compression);
    put_u32(header, std::uint32_t(fields.pixel_data.size()));  // biSizeImage
    put_u32(header, 2835);  // biXPelsPerMeter: 72 dpi
    put_u32(header, 2835);
    put_u32(header, fields.clr_used);
    put_u32(header, 0);  // biClrImportant
    for (const std::uint32_t mask : fields.masks)
        put_u32(header, mask);
    put_u32(header, fields.cs_type);  // bV4CSType, then the endpoints and gamma, all zero
    header.resize(v5_profile_fields, 0);
    put_u32(header, 0);  // bV5Intent
    put_u32(header, fields.profile.empty() ? 0 : std::uint32_t(profile_offset(fields)));
    put_u32(header, std::uint32_t(fields.profile.size()));
    header.resize(fields.info_header_size, 0);
    out.insert(out.end(), header.begin(), header.end());
    for (std::size_t i = 0; i < masks_after_header(fields); ++i)
        put_u32(out, fields.masks[i]);
}

void write_palette(const BmpFields& fields, Encoded& out)
{
    for (const std::uint32_t rgb : fields.palette) {
        out.insert(out.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16)});
        if (palette_entry_size(fields) == 4)
            out.push_back(0);
    }
}

// --- Pictures -------------------------------------------------------------------------------

// How the pixels are stored: rows of indices or colours, one of the run codings, or a stream.
enum class Rows { plain, run_length, rle24, huffman, jpeg, png };

struct BitmapForm {
    std::uint16_t bit_count;
    std::uint32_t compression;
    std::uint32_t header_size;
    Rows rows;
};

constexpr std::uint32_t os2_v2_header_size = 64;
constexpr std::uint32_t v5_header_size = 124;

struct KindForm {
    std::string_view name;
    BmpKind kind;
    BitmapForm form;
};

constexpr KindForm kind_forms[] = {
    {"bmp1", BmpKind::bmp1, {1, 0, 40, Rows::plain}},
    {"bmp4", BmpKind::bmp4, {4, 0, 40, Rows::plain}},
    {"bmp8", BmpKind::bmp8, {8, 0, 40, Rows::plain}},
    {"bmp24", BmpKind::bmp24, {24, 0, 40, Rows::plain}},
    {"bmp32", BmpKind::bmp32, {32, 0, 40, Rows::plain}},
    {"os2", BmpKind::os2, {8, 0, core_header_size, Rows::plain}},
    {"rle4", BmpKind::rle4, {4, 2, 40, Rows::run_length}},
    {"rle8", BmpKind::rle8, {8, 1, 40, Rows::run_length}},
    {"rle24", BmpKind::rle24, {24, 4, os2_v2_header_size, Rows::rle24}},
    {"huffman", BmpKind::huffman, {1, 3, os2_v2_header_size, Rows::huffman}},
    {"bmp64", BmpKind::bmp64, {64, 0, v5_header_size, Rows::plain}},
    {"bmpjpeg", BmpKind::jpeg, {0, 4, v5_header_size, Rows::jpeg}},
    {"bmppng", BmpKind::png, {0, 5, v5_header_size, Rows::png}},
};

const BitmapForm& form_of(BmpKind kind)
{
    return std::find_if(std::begin(kind_forms), std::end(kind_forms),
        [kind](const KindForm& k) { return k.kind == kind; })->form;
}

// Picture rows in the order the file stores them.
struct RowOrder {
    int height;
    bool top_down;
    int picture_row(int file_row) const { return top_down ? file_row : height - 1 - file_row; }
};

void pad_row(Encoded& out, std::size_t row_start)
{
    while ((out.size() - row_start) % 4 != 0)
        out.push_back(0);
}

// Indices packed `bits` at a time, the leftmost pixel in the high bits, padded to 4 bytes.
void pack_indices(std::span<const std::uint8_t> indices, int bits, Encoded& out)
{
    const std::size_t start = out.size();
    unsigned pending = 0;
    int pending_bits = 0;
    for (const std::uint8_t index : indices) {
        pending = pending << bits | index;
        pending_bits += bits;
        if (pending_bits == 8) {
            out.push_back(std::uint8_t(pending));
            pending = pending_bits = 0;
        }
    }
    if (pending_bits > 0)
        out.push_back(std::uint8_t(pending << (8 - pending_bits)));
    pad_row(out, start);
}

struct IndexedImage {
    int width = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, in order of first appearance
    std::vector<std::uint8_t> indices;   // rows from the top

    std::span<const std::uint8_t> row(int y) const
    {
        return std::span(indices).subspan(std::size_t(y) * std::size_t(width), std::size_t(width));
    }
};

std::optional<IndexedImage> index_colours(const QImage& image, std::size_t max_colours)
{
    IndexedImage indexed{image.width(), {}, {}};
    std::unordered_map<std::uint32_t, std::uint8_t> index_of;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t rgb = line[x] & 0xffffff;
            const auto [entry, added] = index_of.try_emplace(rgb, std::uint8_t(indexed.palette.size()));
            if (added && indexed.palette.size() == max_colours)
                return std::nullopt;
            if (added)
                indexed.palette.push_back(rgb);
            indexed.indices.push_back(entry->second);
        }
    }
    return indexed;
}

// The length of the run at `x`, at most 255: pixels repeating the first `period` ones (an
// RLE4 run alternates two indices, an RLE8 or RLE24 run repeats one).
template <class Pixel>
std::size_t run_length(std::span<const Pixel> row, std::size_t x, std::size_t period)
{
    std::size_t length = 1;
    while (x + length < row.size() && length < 255 && row[x + length] == row[x + length % period])
        ++length;
    return length;
}

// How BI_RLE4 and BI_RLE8 write runs of indices.
struct IndexRuns {
    int bits;

    std::size_t period() const { return bits == 4 ? 2 : 1; }

    void encoded(std::span<const std::uint8_t> run, Encoded& out) const
    {
        const std::uint8_t second = run.size() > 1 ? run[1] : run[0];
        out.push_back(std::uint8_t(run.size()));
        out.push_back(bits == 4 ? std::uint8_t(run[0] << 4 | second) : run[0]);
    }

    // Absolute mode: 00 n, then n indices (RLE4: two a byte), padded to a 16-bit boundary.
    void absolute(std::span<const std::uint8_t> run, Encoded& out) const
    {
        out.push_back(0);
        out.push_back(std::uint8_t(run.size()));
        const std::size_t start = out.size();
        for (std::size_t i = 0; i < run.size(); i += 8 / std::size_t(bits)) {
            const std::uint8_t high = run[i];
            const std::uint8_t low = bits == 4 && i + 1 < run.size() ? run[i + 1] : 0;
            out.push_back(bits == 4 ? std::uint8_t(high << 4 | low) : high);
        }
        if ((out.size() - start) % 2 != 0)
            out.push_back(0);
    }
};

void put_bgr(QRgb colour, Encoded& out)
{
    out.insert(out.end(), {std::uint8_t(qBlue(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qRed(colour))});
}

// How OS/2's BCA_RLE24 writes runs of colours: the count, then blue, green and red; absolute
// mode 00 n, then n colours, padded to a 16-bit boundary.
struct ColourRuns {
    std::size_t period() const { return 1; }

    void encoded(std::span<const QRgb> run, Encoded& out) const
    {
        out.push_back(std::uint8_t(run.size()));
        put_bgr(run[0], out);
    }

    void absolute(std::span<const QRgb> run, Encoded& out) const
    {
        out.insert(out.end(), {0, std::uint8_t(run.size())});
        for (const QRgb colour : run)
            put_bgr(colour, out);
        if (run.size() % 2 != 0)
            out.push_back(0);
    }
};

// Stretches without a worthwhile run go out in absolute mode, which needs three pixels; one
// or two left over go out as short encoded runs.
template <class Pixel, class Runs>
void literal_run(std::span<const Pixel> run, const Runs& runs, Encoded& out)
{
    if (run.size() >= 3)
        return runs.absolute(run, out);
    const std::size_t piece = runs.period() == 2 ? run.size() : 1;
    for (std::size_t i = 0; i < run.size(); i += piece)
        runs.encoded(run.subspan(i, piece), out);
}

template <class Pixel, class Runs>
void rle_row(std::span<const Pixel> row, const Runs& runs, Encoded& out)
{
    const std::size_t period = runs.period();
    const std::size_t worthwhile = period + 1;
    std::size_t x = 0;
    while (x < row.size()) {
        const std::size_t run = run_length(row, x, period);
        if (run >= worthwhile) {
            runs.encoded(row.subspan(x, run), out);
            x += run;
            continue;
        }
        std::size_t end = x + 1;
        while (end < row.size() && end - x < 255 && run_length(row, end, period) < worthwhile)
            ++end;
        literal_run(row.subspan(x, end - x), runs, out);
        x = end;
    }
}

void end_rle_row(int file_row, int height, Encoded& out)
{
    out.insert(out.end(), {0, std::uint8_t(file_row + 1 < height ? 0 : 1)});  // end of line, of bitmap
}

Encoded indexed_rows(const IndexedImage& image, const BitmapForm& form, RowOrder order)
{
    Encoded out;
    std::vector<std::vector<std::uint8_t>> lines;
    for (int i = 0; i < order.height; ++i) {
        const auto row = image.row(order.picture_row(i));
        if (form.rows == Rows::huffman) {
            lines.emplace_back(row.begin(), row.end());
        } else if (form.rows == Rows::plain) {
            pack_indices(row, form.bit_count, out);
        } else {
            rle_row(row, IndexRuns{form.bit_count}, out);
            end_rle_row(i, order.height, out);
        }
    }
    return form.rows == Rows::huffman ? encode_t4_lines(lines) : out;
}

Encoded rle24_rows(const QImage& image, RowOrder order)
{
    Encoded out;
    for (int i = 0; i < order.height; ++i) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(order.picture_row(i)));
        std::vector<QRgb> colours(line, line + image.width());
        std::transform(colours.begin(), colours.end(), colours.begin(), [](QRgb c) { return c | 0xff000000; });
        rle_row(std::span<const QRgb>(colours), ColourRuns{}, out);
        end_rle_row(i, order.height, out);
    }
    return out;
}

// A colour channel of 8 bits as a 64-bit bitmap stores it: s2.13 fixed point (8192 is 1.0) of
// linear light, the sRGB transfer function undone. Alpha is linear already.
std::uint16_t linear_word(int channel)
{
    const double encoded = channel / 255.0;
    const double linear = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    return std::uint16_t(std::lround(linear * 8192));
}

void put_wide(QRgb colour, Encoded& out)
{
    for (const int channel : {qBlue(colour), qGreen(colour), qRed(colour)})
        put_u16(out, linear_word(channel));
    put_u16(out, std::uint16_t(std::lround(qAlpha(colour) * 8192 / 255.0)));
}

// The picture as a JPEG or PNG stream, upright whatever the header's height sign: the stream is
// an ordinary picture whose first row is the top.
Encoded embedded_stream(const QImage& image, Rows rows)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = rows == Rows::jpeg;
    QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
    if (jpeg)
        writer.setQuality(95);
    if (!writer.write(jpeg ? image.convertToFormat(QImage::Format_RGB32) : image))
        return {};
    return Encoded(bytes.begin(), bytes.end());
}

Encoded direct_rows(const QImage& image, int bits, bool store_alpha, RowOrder order)
{
    Encoded out;
    for (int i = 0; i < order.height; ++i) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(order.picture_row(i)));
        const std::size_t start = out.size();
        for (int x = 0; x < image.width(); ++x) {
            if (bits == 64) {
                put_wide(line[x], out);
                continue;
            }
            put_bgr(line[x], out);
            if (bits == 32)
                out.push_back(store_alpha ? std::uint8_t(qAlpha(line[x])) : 0);
        }
        pad_row(out, start);
    }
    return out;
}

// The colour bitmap of an ARGB32 image: header fields, palette and rows.
std::optional<BmpFields> bitmap_fields(const QImage& image, const BitmapForm& form, bool top_down, bool store_alpha)
{
    const RowOrder order{image.height(), top_down};
    BmpFields fields{form.header_size, image.width(), top_down ? -image.height() : image.height(), 1,
        form.bit_count, form.compression, 0, {}, {}, {}, std::nullopt, 0, {}};
    if (form.rows == Rows::jpeg || form.rows == Rows::png) {
        fields.pixel_data = embedded_stream(image, form.rows);
        return fields;
    }
    if (form.rows == Rows::rle24) {
        fields.pixel_data = rle24_rows(image, order);
        return fields;
    }
    if (form.bit_count > 8) {
        fields.pixel_data = direct_rows(image, form.bit_count, store_alpha, order);
        return fields;
    }
    const auto indexed = index_colours(image, std::size_t{1} << form.bit_count);
    if (!indexed)
        return std::nullopt;
    fields.palette = indexed->palette;
    // An OS/2 1.x palette has no size field: it always holds every entry the depth indexes.
    if (form.header_size == core_header_size)
        fields.palette.resize(std::size_t{1} << form.bit_count, 0);
    else
        fields.clr_used = std::uint32_t(fields.palette.size());
    fields.pixel_data = indexed_rows(*indexed, form, order);
    return fields;
}

Encoded and_mask_rows(const QImage& image)
{
    Encoded out;
    std::vector<std::uint8_t> bits(std::size_t(image.width()));
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::transform(line, line + image.width(), bits.begin(), [](QRgb p) { return qAlpha(p) == 0 ? 1 : 0; });
        pack_indices(bits, 1, out);
    }
    return out;
}

// --- The test pattern -----------------------------------------------------------------------

constexpr QRgb white = 0xffffffff, black = 0xff000000;

// The sixteen colours of the classic palette.
constexpr QRgb classic_colours[16] = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

QRgb bar_colour(int x, int width, int colours)
{
    // White, yellow, cyan, green, magenta, red, blue, black.
    constexpr int bar_colours[8] = {15, 11, 14, 10, 13, 9, 12, 0};
    const int bar = x * 8 / width;
    if (colours == 2)
        return bar % 2 == 0 ? white : black;
    return classic_colours[bar_colours[bar]];
}

int scale_to(int value, int extent, int top)
{
    return extent > 1 ? value * top / (extent - 1) : 0;
}

QRgb ramp_colour(int x, int y, int width, int height, int colours)
{
    switch (colours) {
    case 2:
        return (x / 2 + y / 2) % 2 == 0 ? white : black;
    case 16:
        return classic_colours[(x * 16 / width + y) % 16];
    case 256:  // the 6x6x6 colour cube
        return qRgb(x * 6 / width * 51, y * 6 / height * 51, (x + y) % 6 * 51);
    default:
        return qRgb(scale_to(x, width, 255), scale_to(y, height, 255), 255 - scale_to(x, width, 255));
    }
}

}  // namespace

Encoded write_dib(const BmpFields& fields)
{
    Encoded out;
    if (fields.info_header_size == core_header_size)
        write_core_header(fields, out);
    else
        write_info_header(fields, out);
    write_palette(fields, out);
    out.insert(out.end(), fields.pixel_data.begin(), fields.pixel_data.end());
    out.insert(out.end(), fields.profile.begin(), fields.profile.end());
    return out;
}

Encoded write_bmp(const BmpFields& fields)
{
    const Encoded dib = write_dib(fields);
    const std::size_t headers = dib.size() - fields.pixel_data.size() - fields.profile.size();
    Encoded out{'B', 'M'};
    put_u32(out, std::uint32_t(file_header_size + dib.size()));  // bfSize
    put_u32(out, 0);                                              // bfReserved1, bfReserved2
    put_u32(out, fields.pixel_data_offset.value_or(std::uint32_t(file_header_size + headers)));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

std::optional<BmpKind> bmp_kind_named(std::string_view name)
{
    const auto* kind = std::find_if(std::begin(kind_forms), std::end(kind_forms),
        [name](const KindForm& k) { return k.name == name; });
    return kind == std::end(kind_forms) ? std::nullopt : std::optional(kind->kind);
}

Encoded encode_bmp(const QImage& image, const BmpOptions& options)
{
    const BitmapForm& form = form_of(options.kind);
    // Run-length-encoded bitmaps cannot be stored top-down, and BITMAPCOREHEADER's height is
    // unsigned.
    const bool run_coded = form.rows == Rows::run_length || form.rows == Rows::rle24 || form.rows == Rows::huffman;
    const bool bottom_up_only = run_coded || form.header_size == core_header_size;
    if (image.isNull() || (bottom_up_only && options.top_down))
        return {};
    auto fields = bitmap_fields(image.convertToFormat(QImage::Format_ARGB32), form, options.top_down, false);
    if (!fields)
        return {};
    if (!options.icc_profile.empty()) {
        fields->info_header_size = v5_header_size;
        fields->cs_type = profile_embedded;
        fields->profile = options.icc_profile;
    }
    return write_bmp(*fields);
}

Encoded encode_icon_dib(const QImage& source, const IconDibOptions& options)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const BitmapForm form{std::uint16_t(options.bits_per_pixel), 0, 40, Rows::plain};
    auto fields = bitmap_fields(image, form, false, options.store_alpha);
    if (!fields)
        return {};
    fields->height *= 2;
    const Encoded mask = and_mask_rows(image);
    fields->pixel_data.insert(fields->pixel_data.end(), mask.begin(), mask.end());
    return write_dib(*fields);
}

QImage bmp_test_pattern(BmpKind kind, int width, int height)
{
    const int bits = form_of(kind).bit_count;
    const int colours = bits >= 1 && bits <= 8 ? 1 << bits : 0;
    const int bars_height = (height * 2 + 2) / 3;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = y < bars_height ? bar_colour(x, width, colours)
                                      : ramp_colour(x, y - bars_height, width, height - bars_height, colours);
    }
    return image;
}

Encoded encode_test_bmp(std::string_view kind, int width, int height)
{
    const auto known = bmp_kind_named(kind);
    if (!known || width <= 0 || height <= 0)
        return {};
    return encode_bmp(bmp_test_pattern(*known, width, height), {*known, false});
}

}  // namespace pixolo::encode
