#pragma once
// A picture as image controls hold it: a kind, a natural size in twips and immutable pixels
// shared between every control that shows it, so copying a picture costs nothing. A loaded
// bitmap is decoded when it is first drawn, and only at the size it is drawn: a cell needs
// it small, and only the clipboard or a natural-size drawing needs every pixel.
//
// A loaded picture never keeps its file open or mapped. What its load had to read whole (any
// small file) it holds in memory of its own until its first drawing; a larger one that its
// headers describe is read from its file only as it is drawn, on the thread that draws it. Once drawn it keeps its drawings, and reads its file again for a size it has not
// kept or to be made whole. A file that changed or vanished since it was loaded is that
// drawing's load failure: the picture never depends on its file staying as it was, and never
// shows another file's pixels.
//
// A page's pictures are drawn on worker threads, so every call is safe from any thread: what
// the picture fills in or lets go as it is drawn is changed under its own lock, and a size is
// drawn once, by whichever thread asks first; another asking for it meanwhile waits for it.

#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/twips.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo {

enum class PictureKind { none, bitmap, metafile, icon };

class Picture {
public:
    // Delivers a decoded picture's rows to a sink; the header has been checked already. False
    // when what it read was not the picture as loaded: its file changed or could not be read.
    using RowSource = std::function<bool(picture::RowSink&)>;
    // Draws a vector picture into an image of the given size.
    using Renderer = std::function<QImage(QSize)>;
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    // Makes a loaded picture again from its file when it holds nothing to draw from (it let
    // its copy go, or never read one): the same picture, or the failure of a file that
    // changed or vanished since it was loaded.
    using Reload = std::function<Result<Picture>()>;

    Picture() = default;  // the empty picture
    // A picture of these pixels, whose natural size is one pixel per 15 twips.
    static Picture from_image(QImage image, PictureKind kind = PictureKind::bitmap);
    // A picture of `pixels` whose rows come from `source` when first needed. With `reload`,
    // `source` is let go once the picture has been drawn.
    static Picture from_rows(QSize pixels, PictureKind kind, RowSource source, Reload reload = {});
    // A vector picture of this natural size in twips, drawn at every size asked for; `file` is
    // the metafile it is drawn from, kept for programs that take the metafile itself. With
    // `reload`, both are let go once the picture has been drawn.
    static Picture from_renderer(Twips width, Twips height, Renderer renderer, Bytes file = {},
                                 Reload reload = {});
    // A picture of this natural size in twips whose headers have been read but nothing it is
    // drawn from: each drawing it has not kept, the first among them, makes it again with
    // `reload`.
    static Picture from_file(Twips width, Twips height, PictureKind kind, Reload reload);

    PictureKind kind() const;
    bool empty() const { return !data_; }
    Twips natural_width() const;
    Twips natural_height() const;
    // The file a vector picture is drawn from, while it holds it (a whole picture always
    // does); null for every other picture.
    Bytes metafile_bytes() const;
    // The pixels at natural size (ARGB32 premultiplied), kept as a drawing; a null image for
    // the empty picture or one that cannot be drawn.
    QImage image() const;
    // Who draws a large bitmap beside the thread asking: the idle workers, a band of its rows
    // each, as a picture drawn alone is; or nobody, as each of a page's pictures is, drawn
    // beside the others.
    enum class Helpers { idle_workers, none };
    // The picture drawn into `size` pixels, as an image that stretches shows it: an
    // area-averaged reduction, a smooth enlargement, or a vector drawing. The last few sizes
    // drawn are kept, so a repaint neither decodes nor rescales and a metafile is drawn once
    // a size. A null image when it cannot be drawn: its file, read again, changed or vanished.
    QImage drawn(QSize size, Helpers helpers = Helpers::idle_workers) const;
    // The drawing at `size` if it costs no decode, render, file read or wait: the one kept
    // from before, or a scale of pixels the picture was made from. A null image otherwise.
    QImage drawn_if_ready(QSize size) const;
    // The picture on its own, needing no file: this picture when it needs none, else one of
    // its pixels at natural size and, for a metafile, the file's bytes, read again if the
    // picture let them go. The load failure (other) when its file changed or vanished since.
    Result<Picture> whole() const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Source;
    struct Data;
    QSize pixel_size() const;
    std::shared_ptr<Data> data_;
};

}  // namespace pixolo
