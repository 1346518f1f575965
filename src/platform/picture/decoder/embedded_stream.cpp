#include "platform/picture/decoder/embedded_stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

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

}  // namespace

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
