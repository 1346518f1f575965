/*
 * Collects rows into an ARGB32 image of its own or a canvas shared with other sinks. begin sets
 * the size and forgets earlier rows; each row method then gets its destination from line, which
 * refuses rows outside the band. complete clears what was never marked written, and both take
 * calls run it first.
 */
#include "platform/picture/pixels/image_sink.h"

#include <algorithm>
#include <cstring>

#include "platform/picture/pixels/pixel_loops.h"

namespace pixolo::picture {

void ImageSink::begin(int width, int height)
{
    if (own_picture_) {
        image_ = QImage(width, height, QImage::Format_ARGB32);
        canvas_ = image_.isNull() ? Canvas() : Canvas(image_);
    }
    fits_canvas_ = canvas_.size() == QSize(width, height);
    written_.assign(std::size_t(canvas_.size().height()), false);
    opaque_ = true;
}

// Row y of the picture, to be written now, or null outside it and its band.
Argb* ImageSink::line(int y)
{
    if (!fits_canvas_ || !band_.holds(y) || y < 0 || y >= canvas_.size().height())
        return nullptr;
    // Marked before the caller fills it, so a caller must write the full width: complete skips
    // this row.
    written_[std::size_t(y)] = true;
    return canvas_.line(y);
}

void ImageSink::row(int y, const Argb* pixels)
{
    Argb* out = line(y);
    if (!out)
        return;
    const auto width = std::size_t(canvas_.size().width());
    std::memcpy(out, pixels, width * sizeof(Argb));
    // One translucent pixel settles it until the next begin; later rows are not scanned.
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

void ImageSink::complete()
{
    canvas_.clear_unwritten(band_, written_);
}

QImage ImageSink::take()
{
    complete();
    // The canvas points into the image's memory, so it goes first; a late row then finds no line.
    canvas_ = {};
    return std::move(image_);
}

QImage ImageSink::take_premultiplied()
{
    const bool opaque = opaque_;
    return premultiplied(take(), opaque);
}

QImage premultiplied(QImage picture, bool opaque)
{
    // Half-transparent red 0x80ff0000 becomes 0x80800000.
    if (!opaque)
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

}  // namespace pixolo::picture
