#pragma once
// A budget of drawing work for one drawing of a metafile: a canvas that passes each call on to
// another until the calls have cost what the drawing may spend, and then draws nothing more,
// so that a metafile of a million large shapes is shown as far as it got instead of holding
// its caller for minutes.
//
// Work is counted in pixels filled, because that is what the painter's time follows: a
// shape costs the area of its box on the target, its outline the outline's length times the
// pen's width, text the cells of its characters, an image its target and its source, and every
// call a fixed share for the work that any call costs, however small. What costs the painter
// more than filling does is weighed by what it was measured to cost (budget_canvas.cpp):
// points, lines, glyphs, patterned brushes, the edges of polygons by the rows they span, and
// clips cut into many pieces. The first call that draws is drawn even past the budget, within
// a bound of its own, so that a picture of one large shape is never blank. The count
// depends on the drawing alone: the same metafile at the same size always stops at the same
// call, on any machine, however loaded. Time would not; and a count of records would let one
// record of a self-crossing polygon cost as much as a million dots.

#include <cstdint>
#include <vector>

#include "platform/picture/wmf/canvas.h"

namespace pixolo::picture {

class BudgetCanvas : public Canvas {
public:
    // `target` is where the drawing lands, in device pixels: work outside it is not counted.
    BudgetCanvas(Canvas& canvas, const QRectF& target, std::uint64_t budget);

    // Whether a call has been refused: nothing more is drawn.
    bool exhausted() const override { return exhausted_; }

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
    // Counts the work of a call; false, and nothing more drawn, once it would exceed the budget,
    // or that many budgets.
    bool afford(double work, double budgets = 1);
    // The same for a call that draws; the first of a drawing may go past the budget.
    bool afford_drawing(double work);
    // The pixels of a box on the target.
    double area(const QRectF& box) const;
    double fill(const QRectF& box, const Style& style) const;
    double outline(const QRectF& box, const Style& style) const;
    struct Lines;
    double path(const Lines& lines, bool filled, const Style& style) const;

    Canvas& canvas_;
    QRectF target_;
    std::uint64_t budget_;
    std::uint64_t spent_ = 0;
    bool exhausted_ = false;
    bool drawn_ = false;  // whether a call that draws has come yet
    // Pieces of the clip, as cutting rectangles out of it made them, with those of each save.
    double clip_pieces_ = 1;
    std::vector<double> saved_clip_pieces_;
};

}  // namespace pixolo::picture
