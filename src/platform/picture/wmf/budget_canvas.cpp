#include "platform/picture/wmf/budget_canvas.h"

#include <algorithm>
#include <cmath>

namespace pixolo::picture {

namespace {

// What each kind of work costs against a pixel filled with a solid brush, as measured on the
// painter (QPainter on an ARGB32 image, antialiased), so that a unit of work takes at most a
// few nanoseconds whatever asks for it.
// Any call, however little it draws: its path, its pen and brush set up.
constexpr double call_work = 2048;
// A point of a polyline or polygon: a path element made and transformed.
constexpr double point_work = 128;
// A pixel of a line's length times its width: stroking, not filling.
constexpr double stroke_pixel_work = 16;
// A pixel of a hatched or pattern brush: a tile, not a colour.
constexpr double pattern_pixel_work = 4;
// A run of text is laid out in its font, each character found, and each pixel of its cell
// drawn as a glyph, not filled.
constexpr double text_run_work = 8192;
constexpr double character_work = 512;
constexpr double text_pixel_work = 16;
// The painter's antialiasing scan converter works in bands of a few rows and walks every edge
// a band meets along its whole height, once for each band it meets: an edge costs about this
// much for the square of the rows it spans, however often other edges cross those rows. A
// comb of fifty teeth as tall as a screen took a third of a second to fill and a star of a
// thousand long spikes four tenths, where a star of eight thousand short edges, crossing each
// row as often, took a thirtieth and a circle of a thousand points a millisecond.
constexpr double edge_row_work = 4;
// The first thing a drawing draws is drawn past the budget, since a picture of one large
// shape would otherwise be blank, but within this many budgets: a comb of fifty teeth filling
// a screen of 3840 x 2160 asks for 28 and took under three seconds; one of a thousand teeth
// filling 1024 x 768 asks for 70 and took seven.
constexpr double first_drawing_budgets = 32;
// A piece of a clip that rectangles were cut out of: each cut works on every piece before it,
// so that a few thousand cuts took half a minute.
constexpr double clip_piece_work = 8192;

QPointF clamped(QPointF point, const QRectF& box)
{
    return {std::clamp(point.x(), box.left(), box.right()), std::clamp(point.y(), box.top(), box.bottom())};
}

bool has_pen(const Style& style) { return style.pen.style != PenStyle::null; }
double pen_width(const Style& style) { return std::max(1.0, style.pen.width); }

}  // namespace

BudgetCanvas::BudgetCanvas(Canvas& canvas, const QRectF& target, std::uint64_t budget)
    : canvas_(canvas), target_(target.normalized()), budget_(budget)
{
}

bool BudgetCanvas::afford(double work, double budgets)
{
    if (exhausted_)
        return false;
    const double total = double(spent_) + call_work + work;
    if (!(total <= double(budget_) * budgets)) {
        exhausted_ = true;
        return false;
    }
    spent_ = std::uint64_t(total);
    return true;
}

bool BudgetCanvas::afford_drawing(double work)
{
    const bool first = !drawn_;
    drawn_ = true;
    return afford(work, first ? first_drawing_budgets : 1);
}

double BudgetCanvas::area(const QRectF& box) const
{
    const QRectF covered = box.normalized().intersected(target_);
    return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

double BudgetCanvas::fill(const QRectF& box, const Style& style) const
{
    switch (style.brush.style) {
    case BrushStyle::null: return 0;
    case BrushStyle::solid: return area(box);
    default: return area(box) * pattern_pixel_work;
    }
}

double BudgetCanvas::outline(const QRectF& box, const Style& style) const
{
    if (!has_pen(style))
        return 0;
    const QRectF covered = box.normalized().intersected(target_);
    return 2 * (covered.width() + covered.height()) * pen_width(style) * stroke_pixel_work;
}

// The lines of a polyline or of a polygon's rings, as far as they lie on the target: their
// length, the sum of the squares of the rows each edge spans, and the box they span.
struct BudgetCanvas::Lines {
    std::size_t points = 0;
    double length = 0, squared_rows = 0;
    QRectF box;

    void add(std::span<const QPointF> line, bool closed, const QRectF& target)
    {
        points += line.size();
        const std::size_t edges = closed ? line.size() : line.size() - 1;
        for (std::size_t i = 0; i < edges && !line.empty(); ++i) {
            const QPointF from = clamped(line[i], target), to = clamped(line[(i + 1) % line.size()], target);
            length += std::hypot(to.x() - from.x(), to.y() - from.y());
            squared_rows += (to.y() - from.y()) * (to.y() - from.y());
            box |= QRectF(from, to).normalized();
        }
    }
};

// The points, the area the lines enclose and its edges when it is filled, and the lines drawn
// with the pen, whose stroke, for a pen wider than a pixel, is filled as an outline too: an
// edge on either side of each line.
double BudgetCanvas::path(const Lines& lines, bool filled, const Style& style) const
{
    const double edges = lines.squared_rows * edge_row_work;
    double work = double(lines.points) * point_work;
    if (filled)
        work += fill(lines.box, style) + edges;
    if (has_pen(style))
        work += lines.length * pen_width(style) * stroke_pixel_work + (style.pen.width > 1 ? 2 * edges : 0);
    return work;
}

void BudgetCanvas::polyline(std::span<const QPointF> points, const Style& style)
{
    Lines lines;
    lines.add(points, false, target_);
    if (afford_drawing(path(lines, false, style)))
        canvas_.polyline(points, style);
}

// The rings are filled together, as one polygon: every edge of every ring costs its rows.
void BudgetCanvas::polygons(std::span<const QPolygonF> rings, const Style& style)
{
    Lines lines;
    for (const QPolygonF& ring : rings)
        lines.add(ring, true, target_);
    if (afford_drawing(path(lines, style.brush.style != BrushStyle::null, style)))
        canvas_.polygons(rings, style);
}

void BudgetCanvas::rectangle(const QRectF& box, const Style& style)
{
    if (afford_drawing(fill(box, style) + outline(box, style)))
        canvas_.rectangle(box, style);
}

void BudgetCanvas::round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style)
{
    if (afford_drawing(fill(box, style) + outline(box, style)))
        canvas_.round_rectangle(box, corner, style);
}

void BudgetCanvas::ellipse(const QRectF& box, const Style& style)
{
    if (afford_drawing(fill(box, style) + outline(box, style)))
        canvas_.ellipse(box, style);
}

void BudgetCanvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end, const Style& style)
{
    if (afford_drawing((kind == ArcKind::arc ? 0 : fill(box, style)) + outline(box, style)))
        canvas_.arc(kind, box, start, end, style);
}

void BudgetCanvas::set_pixel(QPointF point, const QColor& colour)
{
    if (afford_drawing(0))
        canvas_.set_pixel(point, colour);
}

double BudgetCanvas::text(const TextRun& run)
{
    const double characters = double(run.text.size());
    const double cells = characters * run.font.height * run.font.height;
    if (!afford_drawing(text_run_work + characters * character_work + cells * text_pixel_work +
                (run.opaque ? area(*run.opaque) : 0)))
        return 0;
    return canvas_.text(run);
}

void BudgetCanvas::image(const QRectF& target, const QImage& image, const QRectF& source, Rop3 rop, bool smooth)
{
    if (afford_drawing(area(target) + std::abs(source.width() * source.height())))
        canvas_.image(target, image, source, rop, smooth);
}

void BudgetCanvas::fill_rectangle(const QRectF& box, const Brush& brush, Rop3 rop)
{
    if (afford_drawing(area(box) * (brush.style == BrushStyle::solid ? 1 : pattern_pixel_work)))
        canvas_.fill_rectangle(box, brush, rop);
}

void BudgetCanvas::intersect_clip(const QRectF& box)
{
    if (afford(clip_pieces_ * clip_piece_work))
        canvas_.intersect_clip(box);
}

void BudgetCanvas::exclude_clip(const QRectF& box)
{
    if (afford(clip_pieces_ * clip_piece_work)) {
        canvas_.exclude_clip(box);
        ++clip_pieces_;
    }
}

void BudgetCanvas::set_clip(std::span<const QRectF> region)
{
    if (afford(double(region.size()) * clip_piece_work)) {
        canvas_.set_clip(region);
        clip_pieces_ = double(std::max<std::size_t>(1, region.size()));
    }
}

void BudgetCanvas::reset_clip()
{
    if (afford(0)) {
        canvas_.reset_clip();
        clip_pieces_ = 1;
    }
}

void BudgetCanvas::offset_clip(QPointF offset)
{
    if (afford(clip_pieces_ * clip_piece_work))
        canvas_.offset_clip(offset);
}

// Saves and restores are passed on even past the budget, so that the canvas is left in the
// state it was given.
void BudgetCanvas::save()
{
    afford(0);
    canvas_.save();
    saved_clip_pieces_.push_back(clip_pieces_);
}

void BudgetCanvas::restore()
{
    afford(0);
    canvas_.restore();
    if (!saved_clip_pieces_.empty()) {
        clip_pieces_ = saved_clip_pieces_.back();
        saved_clip_pieces_.pop_back();
    }
}

}  // namespace pixolo::picture
