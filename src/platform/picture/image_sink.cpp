#include "platform/picture/image_sink.h"

#include <cstring>

namespace pixolo::picture {

void ImageSink::begin(int width, int height)
{
    image_ = QImage(width, height, QImage::Format_ARGB32);
    image_.fill(Qt::transparent);
}

void ImageSink::row(int y, const Argb* pixels)
{
    if (y < 0 || y >= image_.height())
        return;
    std::memcpy(image_.scanLine(y), pixels, std::size_t(image_.width()) * sizeof(Argb));
}

}  // namespace pixolo::picture
