#include "platform/picture/picture.h"

#include <cmath>

#include "platform/picture/box_scale.h"
#include "platform/picture/image_sink.h"

namespace pixolo {

// Immutable once made, but for the caches, which only ever fill in what the picture is.
struct Picture::Data {
    PictureKind kind;
    Twips width, height;
    RowSource rows;      // a bitmap not yet decoded
    Renderer renderer;   // a vector picture
    Bytes file;          // the metafile the renderer draws
    mutable QImage full;
    mutable QSize drawn_size;
    mutable QImage drawn;
};

Picture Picture::from_image(QImage image, PictureKind kind)
{
    Picture picture;
    const Twips width = pixels_to_twips(image.width());
    const Twips height = pixels_to_twips(image.height());
    picture.data_ = std::make_shared<Data>(Data{kind, width, height, {}, {}, {}, {}, {}, {}});
    picture.data_->full = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

Picture Picture::from_rows(QSize pixels, PictureKind kind, RowSource source)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(Data{kind, pixels_to_twips(pixels.width()), pixels_to_twips(pixels.height()),
                                                std::move(source), {}, {}, {}, {}, {}});
    return picture;
}

Picture Picture::from_renderer(Twips width, Twips height, Renderer renderer, Bytes file)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(
        Data{PictureKind::metafile, width, height, {}, std::move(renderer), std::move(file), {}, {}, {}});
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
    if (d.full.isNull() && d.rows) {
        picture::ImageSink sink;
        d.rows(sink);
        d.full = sink.take().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else if (d.full.isNull() && d.renderer) {
        d.full = d.renderer(pixel_size());
    }
    return d.full;
}

QImage Picture::drawn(QSize size) const
{
    if (!data_ || size.isEmpty())
        return {};
    const Data& d = *data_;
    if (d.drawn_size == size)
        return d.drawn;
    if (d.renderer) {
        d.drawn = d.renderer(size);
    } else if (size == pixel_size()) {
        d.drawn = image();
    } else if (d.full.isNull() && d.rows && size.width() <= pixel_size().width() && size.height() <= pixel_size().height()) {
        picture::BoxScaleSink sink(size);
        d.rows(sink);
        d.drawn = sink.take();
    } else if (size.width() <= image().width() && size.height() <= image().height()) {
        d.drawn = picture::box_scaled(image(), size);
    } else {
        d.drawn = image().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    d.drawn_size = size;
    return d.drawn;
}

}  // namespace pixolo
