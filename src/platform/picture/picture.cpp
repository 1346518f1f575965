#include "platform/picture/picture.h"

#include <cmath>
#include <mutex>

#include "platform/picture/box_scale.h"
#include "platform/picture/image_sink.h"

namespace pixolo {

// Immutable once made, but for the caches, which only ever fill in what the picture is.
struct Picture::Data {
    Data(PictureKind kind, Twips width, Twips height) : kind(kind), width(width), height(height) {}

    const PictureKind kind;
    const Twips width, height;
    RowSource rows;      // a bitmap not yet decoded
    Renderer renderer;   // a vector picture
    Bytes file;          // the metafile the renderer draws
    bool from_pixels = false;  // made from an image: drawing it never decodes

    mutable std::once_flag full_once;
    mutable QImage full;
    // Held while a drawing is made, so that one size is drawn once however many threads ask.
    mutable std::mutex drawing_lock;
    mutable QSize drawn_size;
    mutable QImage drawn;
};

Picture Picture::from_image(QImage image, PictureKind kind)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(kind, pixels_to_twips(image.width()), pixels_to_twips(image.height()));
    picture.data_->full = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture.data_->from_pixels = true;
    return picture;
}

Picture Picture::from_rows(QSize pixels, PictureKind kind, RowSource source)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(kind, pixels_to_twips(pixels.width()), pixels_to_twips(pixels.height()));
    picture.data_->rows = std::move(source);
    return picture;
}

Picture Picture::from_renderer(Twips width, Twips height, Renderer renderer, Bytes file)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(PictureKind::metafile, width, height);
    picture.data_->renderer = std::move(renderer);
    picture.data_->file = std::move(file);
    return picture;
}

PictureKind Picture::kind() const { return data_ ? data_->kind : PictureKind::none; }
Twips Picture::natural_width() const { return data_ ? data_->width : 0; }
Twips Picture::natural_height() const { return data_ ? data_->height : 0; }

const Picture::Bytes& Picture::metafile_bytes() const
{
    static const Bytes none;
    return data_ ? data_->file : none;
}

QSize Picture::pixel_size() const
{
    return {static_cast<int>(std::lround(twips_to_pixels(natural_width()))),
            static_cast<int>(std::lround(twips_to_pixels(natural_height())))};
}

const QImage& Picture::image() const
{
    static const QImage none;
    if (!data_)
        return none;
    const Data& d = *data_;
    std::call_once(d.full_once, [&] {
        if (d.rows) {
            picture::ImageSink sink;
            d.rows(sink);
            d.full = sink.take().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } else if (d.renderer) {
            d.full = d.renderer(pixel_size());
        }
    });
    return d.full;
}

QImage Picture::drawn(QSize size) const
{
    if (!data_ || size.isEmpty())
        return {};
    const Data& d = *data_;
    const std::lock_guard lock(d.drawing_lock);
    if (d.drawn_size != size) {
        d.drawn = draw(size);
        d.drawn_size = size;
    }
    return d.drawn;
}

QImage Picture::drawn_if_ready(QSize size) const
{
    if (!data_ || size.isEmpty())
        return {};
    const Data& d = *data_;
    if (d.from_pixels)
        return drawn(size);
    const std::unique_lock lock(d.drawing_lock, std::try_to_lock);
    return lock && d.drawn_size == size ? d.drawn : QImage();
}

// Reduced while it decodes when that is all the size needs, so the whole picture is never held.
QImage Picture::draw(QSize size) const
{
    const Data& d = *data_;
    const QSize natural = pixel_size();
    if (d.renderer)
        return d.renderer(size);
    if (size == natural)
        return image();
    const bool reduced = size.width() <= natural.width() && size.height() <= natural.height();
    if (reduced && d.rows) {
        picture::BoxScaleSink sink(size);
        d.rows(sink);
        return sink.take();
    }
    if (reduced)
        return picture::box_scaled(image(), size);
    return image().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace pixolo
