#include "platform/picture/pixels/image_sink.h"

#include <cstring>

#include "platform/picture/pixels/pixel_loops.h"

namespace pixolo::picture {

void ImageSink::begin(int width, int height)
{
    image_ = QImage(width, height, QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
    opaque_ = true;
}

// Row y of the picture, or null outside it.
Argb* ImageSink::line(int y)
{
    return y < 0 || y >= image_.height() ? nullptr : reinterpret_cast<Argb*>(image_.scanLine(y));
}

void ImageSink::row(int y, const Argb* pixels)
{
    Argb* out = line(y);
    if (!out)
        return;
    const auto width = std::size_t(image_.width());
    std::memcpy(out, pixels, width * sizeof(Argb));
    opaque_ = opaque_ && pixel_loops().opaque(pixels, width);
}

void ImageSink::bgr24_row(int y, Bytes triplets)
{
    if (Argb* out = line(y))
        pixel_loops().argb_from_bgr24(triplets, out);
}

void ImageSink::indexed8_row(int y, Bytes indices, const PaletteTable& palette)
{
    if (Argb* out = line(y))
        pixel_loops().argb_from_indexed8(indices, palette, out);
}

QImage ImageSink::take_premultiplied()
{
    if (!opaque_)
        return take().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image_.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return take();
}

}  // namespace pixolo::picture
