#pragma once
// A picture as image controls hold it: a kind, a natural size in twips and immutable pixels
// shared between every control that shows it, so copying a picture costs nothing. A loaded
// bitmap is decoded when it is first drawn, and only at the size it is drawn: a cell needs
// it small, and only the clipboard or a natural-size drawing needs every pixel. A page's
// pictures are drawn on worker threads, so every call is safe from any thread: what the
// picture fills in as it is drawn is filled in once, under its own lock.

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/twips.h"
#include "platform/picture/row_sink.h"

namespace pixolo {

enum class PictureKind { none, bitmap, metafile, icon };

class Picture {
public:
    // Delivers a decoded picture's rows to a sink; the header has been checked already.
    using RowSource = std::function<void(picture::RowSink&)>;
    // Draws a vector picture into an image of the given size.
    using Renderer = std::function<QImage(QSize)>;
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    Picture() = default;  // the empty picture
    // A picture of these pixels, whose natural size is one pixel per 15 twips.
    static Picture from_image(QImage image, PictureKind kind = PictureKind::bitmap);
    // A picture of `pixels` whose rows come from `source` when first needed.
    static Picture from_rows(QSize pixels, PictureKind kind, RowSource source);
    // A vector picture of this natural size in twips, drawn afresh at every size asked for;
    // `file` is the metafile it is drawn from, kept for programs that take the metafile itself.
    static Picture from_renderer(Twips width, Twips height, Renderer renderer, Bytes file = {});

    PictureKind kind() const;
    bool empty() const { return !data_; }
    Twips natural_width() const;
    Twips natural_height() const;
    // The file a vector picture was drawn from, as it was read; null for every other picture.
    const Bytes& metafile_bytes() const;
    // The pixels at natural size (ARGB32 premultiplied); a null image for the empty picture.
    const QImage& image() const;
    // The picture drawn into `size` pixels, as an image that stretches shows it: an
    // area-averaged reduction, a smooth enlargement, or a vector drawing. The last size
    // drawn is kept, so a repaint neither decodes nor rescales; a second thread asking for
    // the size being drawn waits for that drawing instead of making its own.
    QImage drawn(QSize size) const;
    // The drawing at `size` if it costs no decode, render or wait: the one kept from before,
    // or a scale of pixels the picture was made from. A null image otherwise.
    QImage drawn_if_ready(QSize size) const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Data;
    QSize pixel_size() const;
    QImage draw(QSize size) const;
    std::shared_ptr<Data> data_;
};

}  // namespace pixolo
