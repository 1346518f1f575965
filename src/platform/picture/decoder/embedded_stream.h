#pragma once
// The JPEG and PNG streams other formats carry, read with Qt's image readers from memory: a
// BMP's pixel data (BI_JPEG, BI_PNG) and an icon's PNG entries. One reader, so that both are
// held to the same limits.

#include <QImage>
#include <QSize>
#include <optional>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/limits.h"

namespace pixolo::picture {

enum class EmbeddedFormat { jpeg, png };

// The size the stream's own header gives: refused when it is no stream of that format, too
// large beyond the limits or beyond what Qt's readers allocate (they refuse such a picture).
Decoded<QSize> embedded_stream_size(Bytes stream, EmbeddedFormat format, const Limits& limits);

// Whether a PNG stream is whole and undamaged as far as its chunks tell, without inflating its
// pixels: IHDR first and sane, every chunk inside the stream, every critical chunk's CRC-32
// right (an ancillary chunk's is not, as the reader drops such a chunk and shows the rest),
// an IDAT at least, then IEND. What only inflating finds, a bad deflate stream or filter, is
// left to read_embedded_stream.
std::optional<DecodeFailure> png_chunks_failure(Bytes stream);

// The stream's picture as it stores it (ARGB32, or RGB32, whose pixels are ARGB32's with an
// alpha of 255; no rotation from its metadata), or a null image when it does not decode.
QImage read_embedded_stream(Bytes stream, EmbeddedFormat format);

}  // namespace pixolo::picture
