#pragma once
// A row sink that keeps the whole picture as a QImage, for pictures shown at natural size.

#include <QImage>
#include <vector>

#include "platform/picture/pixels/canvas.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class ImageSink : public RowSink {
public:
    // Into a picture of its own, allocated by begin. Decoders call that only once the
    // picture's size has passed the limits; an allocation Qt refuses leaves a null image.
    ImageSink() = default;
    // Into `canvas`, of the picture's size, which other sinks may be filling bands of at once.
    // Its rows are unwritten from the start, so that complete clears them even where no
    // picture began.
    explicit ImageSink(Canvas canvas)
        : canvas_(canvas), own_picture_(false), written_(std::size_t(canvas.size().height()), false)
    {
    }

    void begin(int width, int height) override;
    void row(int y, const Argb* pixels) override;
    // Converted straight into the picture.
    void bgr24_row(int y, Bytes triplets) override;
    void indexed8_row(int y, Bytes indices, const PaletteTable& palette) override;

    // From now on, only these rows.
    void keep_to(RowBand rows) { band_ = rows; }
    RowBand rows_wanted() override { return fits_canvas_ ? band_ : RowBand{0, 0}; }

    // Makes the rows never delivered transparent.
    void complete();
    // Every pixel delivered so far is opaque.
    bool opaque() const { return opaque_; }

    // The picture (Format_ARGB32), complete; the sink is empty afterwards, and a canvas's
    // sink never holds one.
    QImage take();
    // The picture premultiplied, as pictures are drawn. Opaque and fully transparent pixels
    // are the same either way, so a picture with no other pixels is not converted.
    QImage take_premultiplied();

private:
    Argb* line(int y);

    QImage image_;  // the sink's own picture
    Canvas canvas_;
    bool own_picture_ = true;
    bool fits_canvas_ = true;  // the picture is of the canvas's size
    RowBand band_;
    std::vector<bool> written_;  // by row
    bool opaque_ = true;         // every pixel delivered so far
};

// A picture sinks filled (Format_ARGB32) as it is drawn, premultiplied: converted only when
// not every pixel delivered was `opaque`.
QImage premultiplied(QImage picture, bool opaque);

}  // namespace pixolo::picture
