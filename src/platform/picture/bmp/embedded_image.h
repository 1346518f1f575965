#pragma once
// The JPEG and PNG streams a BMP may carry as its pixel data (BI_JPEG, BI_PNG), read with Qt's
// image readers, from memory.

#include <QImage>
#include <QSize>
#include <optional>

#include "platform/picture/decoder/byte_reader.h"

namespace pixolo::picture {

enum class EmbeddedFormat { jpeg, png };

// The size the stream's own header gives; nothing when it is no stream of that format.
std::optional<QSize> embedded_image_size(Bytes stream, EmbeddedFormat format);

// Whether Qt's readers decode a picture of that size: they refuse one beyond their allocation
// limit.
bool embedded_image_fits_reader(QSize size);

// The stream's picture as it stores it (ARGB32, or RGB32, whose pixels are ARGB32's with an
// alpha of 255; no rotation from its metadata), or a null image when it does not decode.
QImage read_embedded_image(Bytes stream, EmbeddedFormat format);

}  // namespace pixolo::picture
