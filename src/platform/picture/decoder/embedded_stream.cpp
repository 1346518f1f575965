#include "platform/picture/decoder/embedded_stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <zlib.h>

namespace pixolo::picture {

namespace {

const char* format_name(EmbeddedFormat format)
{
    return format == EmbeddedFormat::jpeg ? "jpeg" : "png";
}

// A reader of the stream in place, for the one format its container says it is.
template <class Use>
auto with_reader(Bytes stream, EmbeddedFormat format, Use use)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format_name(format));
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    return use(reader);
}

// Qt's readers refuse a picture beyond their allocation limit, in megabytes of 4-byte pixels.
bool fits_reader(QSize size)
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes == 0 || double(size.width()) * size.height() * 4 <= double(megabytes) * 1024 * 1024;
}

// A PNG stream is its signature, then chunks: a big-endian length, a type of four letters, the
// data and a CRC-32 of type and data. IHDR's data is width, height, bit depth, colour type and
// the compression, filter and interlace methods.
constexpr std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t ihdr_bytes = 13;
constexpr std::uint32_t largest_png_number = 0x7FFFFFFF;

std::uint32_t big_endian(Bytes four)
{
    return std::uint32_t(four[0]) << 24 | std::uint32_t(four[1]) << 16 | std::uint32_t(four[2]) << 8 | four[3];
}

constexpr std::uint32_t chunk_type(const char (&name)[5])
{
    return std::uint32_t(name[0]) << 24 | std::uint32_t(name[1]) << 16 | std::uint32_t(name[2]) << 8 | std::uint32_t(name[3]);
}

// A chunk whose type's first letter is lower case may be dropped by a reader that does not
// know it; an upper-case one may not.
bool is_critical(std::uint32_t type) { return (type >> 24 & 0x20) == 0; }

struct PngChunk {
    std::uint32_t type;
    Bytes data;
    bool crc_right;
};

// The chunk at the reader, or nothing where it does not lie whole inside the stream.
std::optional<PngChunk> next_chunk(ByteReader& reader)
{
    const Bytes length_field = reader.bytes(4);
    if (reader.failed())
        return std::nullopt;
    const std::uint32_t length = big_endian(length_field);
    if (length > largest_png_number || std::size_t(length) + 8 > reader.remaining())
        return std::nullopt;
    const Bytes type_and_data = reader.bytes(4 + std::size_t(length));
    const std::uint32_t crc = big_endian(reader.bytes(4));
    const bool crc_right = crc == crc32(0, type_and_data.data(), uInt(type_and_data.size()));
    return PngChunk{big_endian(type_and_data.first(4)), type_and_data.subspan(4), crc_right};
}

bool depth_allowed(int colour_type, int bit_depth)
{
    switch (colour_type) {
    case 0:  // grey
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 || bit_depth == 16;
    case 3:  // palette
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    case 2: case 4: case 6:  // RGB, grey and alpha, RGBA
        return bit_depth == 8 || bit_depth == 16;
    default:
        return false;
    }
}

bool sane_header(const PngChunk& chunk)
{
    if (chunk.type != chunk_type("IHDR") || chunk.data.size() != ihdr_bytes || !chunk.crc_right)
        return false;
    const Bytes fields = chunk.data;
    const std::uint32_t width = big_endian(fields.first(4)), height = big_endian(fields.subspan(4, 4));
    const int bit_depth = fields[8], colour_type = fields[9];
    const int compression = fields[10], filter = fields[11], interlace = fields[12];
    return width > 0 && width <= largest_png_number && height > 0 && height <= largest_png_number &&
           depth_allowed(colour_type, bit_depth) && compression == 0 && filter == 0 && interlace <= 1;
}

}  // namespace

std::optional<DecodeFailure> png_chunks_failure(Bytes stream)
{
    ByteReader reader(stream);
    const Bytes signature = reader.bytes(sizeof png_signature);
    if (reader.failed() || !std::equal(signature.begin(), signature.end(), std::begin(png_signature)))
        return refused("png_signature_missing");
    const auto header = next_chunk(reader);
    if (!header || !sane_header(*header))
        return refused("png_header_unsound");
    bool has_image_data = false;
    while (const auto chunk = next_chunk(reader)) {
        if (!chunk->crc_right && is_critical(chunk->type))
            return refused("png_chunk_damaged");
        if (chunk->type == chunk_type("IEND"))
            return has_image_data ? std::nullopt : std::optional(refused("png_without_image_data"));
        has_image_data = has_image_data || chunk->type == chunk_type("IDAT");
    }
    return refused(reader.remaining() == 0 ? "png_without_end" : "png_chunk_cut_short");
}

Decoded<QSize> embedded_stream_size(Bytes stream, EmbeddedFormat format, const Limits& limits)
{
    const QSize size = with_reader(stream, format, [](QImageReader& reader) {
        return reader.canRead() ? reader.size() : QSize();
    });
    if (!size.isValid() || size.isEmpty())
        return refused("embedded_stream_unreadable");
    if (!fits_limits(size.width(), size.height(), limits))
        return too_large("embedded_stream_beyond_limits");
    if (!fits_reader(size))
        return too_large("embedded_stream_beyond_reader_limit");
    return size;
}

// RGB32's pixels are ARGB32's with an alpha of 255: they are taken as they are.
QImage read_embedded_stream(Bytes stream, EmbeddedFormat format)
{
    return with_reader(stream, format, [](QImageReader& reader) {
        const QImage image = reader.read();
        const bool as_it_is = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32;
        return image.isNull() || as_it_is ? image : image.convertToFormat(QImage::Format_ARGB32);
    });
}

}  // namespace pixolo::picture
