#pragma once
// The canvas on a QPainter: what the metafile player draws, drawn as vectors with the
// painter's own transform, antialiased. The painter's state is saved when the canvas is made
// and restored, with every save the canvas still holds, when it goes; in between the canvas
// owns the painter's clip.
//
// Text needs the fonts of a QGuiApplication; without one, text is measured as nothing and
// not drawn.
//
// Writers draw a bitmap through a mask as two transfers into one rectangle: the mask with
// SRCPAINT, then the picture with SRCAND (or the mask with SRCAND, then the picture with
// SRCPAINT). On a transparent background no composition mode does what those do on paper, so
// the canvas holds back such a mask until the next call: when that is its picture, the two
// are drawn as one bitmap whose alpha is the mask's grey (or its inverse), which is what
// both give on paper for a two-tone mask and what writers mean by a grey one.

#include <QPainter>
#include <QPainterPath>
#include <optional>

#include "platform/picture/wmf/canvas.h"

namespace pixolo::picture {

class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    void polyline(std::span<const QPointF> points, const Style& style) override;
    void polygons(std::span<const QPolygonF> rings, const Style& style) override;
    void rectangle(const QRectF& box, const Style& style) override;
    void round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style) override;
    void ellipse(const QRectF& box, const Style& style) override;
    void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end, const Style& style) override;
    void set_pixel(QPointF point, const QColor& colour) override;
    double text(const TextRun& run) override;
    void image(const QRectF& target, const QImage& image, const QRectF& source, Rop3 rop, bool smooth) override;
    void fill_rectangle(const QRectF& box, const Brush& brush, Rop3 rop) override;

    void intersect_clip(const QRectF& box) override;
    void exclude_clip(const QRectF& box) override;
    void set_clip(std::span<const QRectF> region) override;
    void reset_clip() override;
    void offset_clip(QPointF offset) override;
    void save() override;
    void restore() override;

private:
    struct Transfer {
        QRectF target;
        QImage image;
        QRectF source;
        Rop3 rop;
        bool smooth;
    };

    // Draws a mask held back for its picture; every call but the picture's comes after it.
    void settle();
    void draw_transfer(const Transfer& transfer);
    // Sets the painter up for the style; false when it would draw nothing.
    bool apply(const Style& style, bool filled);
    void draw_path(const QPainterPath& path, const Style& style, bool filled);
    QPainterPath visible_area() const;

    QPainter& painter_;
    int saves_ = 0;
    std::optional<Transfer> held_mask_;
};

}  // namespace pixolo::picture
