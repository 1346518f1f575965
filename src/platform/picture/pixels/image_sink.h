#pragma once
// A row sink that keeps the whole picture as a QImage, for pictures shown at natural size.

#include <QImage>

#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class ImageSink : public RowSink {
public:
    // Allocates the picture, fully transparent. Decoders call this only once the picture's
    // size has passed the limits; an allocation Qt refuses leaves a null image.
    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;
    // Converted straight into the picture.
    void bgr24_row(int y, Bytes triplets) override;
    void indexed8_row(int y, Bytes indices, const PaletteTable& palette) override;

    // The picture (Format_ARGB32); the sink is empty afterwards.
    QImage take() { return std::move(image_); }
    // The picture premultiplied, as pictures are drawn. Opaque and fully transparent pixels
    // are the same either way, so a picture with no other pixels is not converted.
    QImage take_premultiplied();

private:
    Argb* line(int y);

    QImage image_;
    bool opaque_ = true;  // every pixel delivered so far
};

}  // namespace pixolo::picture
