#include "platform/picture/wmf/painter_canvas.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

#include "platform/picture/wmf/format.h"

namespace pixolo::picture {
namespace {

using Mode = QPainter::CompositionMode;

// How a binary raster operation is drawn: a composition mode, and for the operations whose
// result does not depend on the pen or brush colour, the colour that stands in for it.
enum class Colour { own, black, white, inverted };
struct Rop2Drawing {
    Mode mode;
    Colour colour;
};
// Indexed by the operation less one; R2_NOP draws nothing and never comes here.
constexpr std::array<Rop2Drawing, 16> rop2_drawings = {{
    {QPainter::CompositionMode_SourceOver, Colour::black},             // R2_BLACK
    {QPainter::RasterOp_NotSourceAndNotDestination, Colour::own},      // R2_NOTMERGEPEN
    {QPainter::RasterOp_NotSourceAndDestination, Colour::own},         // R2_MASKNOTPEN
    {QPainter::CompositionMode_SourceOver, Colour::inverted},          // R2_NOTCOPYPEN
    {QPainter::RasterOp_SourceAndNotDestination, Colour::own},         // R2_MASKPENNOT
    {QPainter::RasterOp_NotDestination, Colour::own},                  // R2_NOT
    {QPainter::RasterOp_SourceXorDestination, Colour::own},            // R2_XORPEN
    {QPainter::RasterOp_NotSourceOrNotDestination, Colour::own},       // R2_NOTMASKPEN
    {QPainter::RasterOp_SourceAndDestination, Colour::own},            // R2_MASKPEN
    {QPainter::RasterOp_NotSourceXorDestination, Colour::own},         // R2_NOTXORPEN
    {QPainter::CompositionMode_SourceOver, Colour::own},               // R2_NOP
    {QPainter::RasterOp_NotSourceOrDestination, Colour::own},          // R2_MERGENOTPEN
    {QPainter::CompositionMode_SourceOver, Colour::own},               // R2_COPYPEN
    {QPainter::RasterOp_SourceOrNotDestination, Colour::own},          // R2_MERGEPENNOT
    {QPainter::RasterOp_SourceOrDestination, Colour::own},             // R2_MERGEPEN
    {QPainter::CompositionMode_SourceOver, Colour::white},             // R2_WHITE
}};

QColor recolour(const QColor& colour, Colour rule)
{
    switch (rule) {
    case Colour::black: return Qt::black;
    case Colour::white: return Qt::white;
    case Colour::inverted: return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
    case Colour::own: return colour;
    }
    return colour;
}

constexpr Qt::PenStyle dash_styles[] = {
    Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine,
};
constexpr Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
constexpr Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};

QPen qt_pen(const Pen& pen, const QColor& colour)
{
    QPen qt(colour, pen.width, dash_styles[int(pen.style)], caps[int(pen.cap)], joins[int(pen.join)]);
    // The window system's default miter limit is 10 line widths; Qt counts half widths.
    qt.setMiterLimit(5);
    return qt;
}

constexpr Qt::BrushStyle hatch_styles[] = {
    Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
};

QBrush qt_brush(const Brush& brush, const QColor& colour)
{
    switch (brush.style) {
    case BrushStyle::null: return Qt::NoBrush;
    case BrushStyle::hatched: return QBrush(colour, hatch_styles[int(brush.hatch)]);
    case BrushStyle::pattern: return QBrush(brush.pattern);
    case BrushStyle::solid: return QBrush(colour);
    }
    return Qt::NoBrush;
}

// A closed figure drawn with PS_INSIDEFRAME keeps its pen inside its box.
QRectF frame_box(const QRectF& box, const Pen& pen)
{
    if (pen.style != PenStyle::inside_frame)
        return box;
    const double half = pen.width / 2;
    return box.adjusted(half, half, -half, -half);
}

// Where the ray from the box's centre towards point meets its ellipse, as the parametric
// angle QPainterPath's arcs take: degrees, counter-clockwise on the device.
double ellipse_angle(const QRectF& box, QPointF point)
{
    const QPointF c = box.center();
    return std::atan2(-(point.y() - c.y()) / box.height(), (point.x() - c.x()) / box.width()) * 180 / std::numbers::pi;
}

bool has_fonts()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Taller text than this is not drawn: no picture needs it, and glyphs that size cost more
// than the whole picture.
constexpr double max_text_height = 16384;

QFont qt_font(const Font& font, QPaintDevice* device)
{
    QFont qt;
    if (!font.face.isEmpty())
        qt.setFamilies({font.face});
    qt.setPointSizeF(font.height * 72 / device->logicalDpiY());
    qt.setWeight(QFont::Weight(std::clamp(font.weight, 1, 1000)));
    qt.setItalic(font.italic);
    qt.setUnderline(font.underline);
    qt.setStrikeOut(font.strikeout);
    if (font.cell_height)
        qt.setPointSizeF(qt.pointSizeF() * font.height / QFontMetricsF(qt, device).height());
    return qt;
}

// The characters one by one, each at the sum of the advances before it.
void draw_spaced(QPainter& painter, const TextRun& run, QPointF at)
{
    const QString& text = run.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        painter.drawText(at, text.mid(i, units));
        for (qsizetype end = i + units; i < end; ++i)
            if (std::size_t(i) < run.advances.size())
                at.rx() += run.advances[std::size_t(i)];
        --i;
    }
}

// A run's place relative to its origin, along its baseline.
struct TextLayout {
    QFont font;
    double width;  // the advance
    QPointF start;  // where the first character's baseline begins
    QRectF cells;  // the characters' cells
};

TextLayout lay_out(const TextRun& run, QPaintDevice* device)
{
    TextLayout layout{qt_font(run.font, device), 0, {}, {}};
    const QFontMetricsF metrics(layout.font, device);
    layout.width = run.advances.empty() ? metrics.horizontalAdvance(run.text)
                                        : std::accumulate(run.advances.begin(), run.advances.end(), 0.0);
    const double x = run.horizontal == TextHorizontal::left    ? 0
                     : run.horizontal == TextHorizontal::right ? -layout.width
                                                               : -layout.width / 2;
    const double baseline = run.vertical == TextVertical::top      ? metrics.ascent()
                            : run.vertical == TextVertical::bottom ? -metrics.descent()
                                                                   : 0;
    layout.start = QPointF(x, baseline);
    layout.cells = QRectF(x, baseline - metrics.ascent(), layout.width, metrics.height());
    return layout;
}

// The bit-block operations with a source, as near as composition modes come on a picture
// whose background is transparent: SRCPAINT (source or destination) leaves the destination
// alone where the source is black and SRCAND (source and destination) where it is white, so
// those pixels are made transparent and the rest lightens or darkens what is there. The
// pairs writers use to draw through a mask then work on any background.
enum class Key { none, black, white };
struct ImageOperation {
    Rop3 rop;
    Mode mode;
    Key key;
};
constexpr ImageOperation image_operations[] = {
    {wmf::SRCPAINT, QPainter::CompositionMode_Lighten, Key::black},
    {wmf::SRCAND, QPainter::CompositionMode_Darken, Key::white},
    {wmf::SRCINVERT, QPainter::RasterOp_SourceXorDestination, Key::none},
    {wmf::SRCERASE, QPainter::RasterOp_SourceAndNotDestination, Key::none},
    {wmf::NOTSRCERASE, QPainter::RasterOp_NotSourceAndNotDestination, Key::none},
    {wmf::MERGEPAINT, QPainter::RasterOp_NotSourceOrDestination, Key::none},
};
constexpr ImageOperation copy_operation{wmf::SRCCOPY, QPainter::CompositionMode_SourceOver, Key::none};

const ImageOperation& image_operation(Rop3 rop)
{
    for (const ImageOperation& operation : image_operations)
        if (operation.rop == rop)
            return operation;
    return copy_operation;
}

QImage prepared_image(const QImage& image, Key key, bool invert)
{
    if (key == Key::none && !invert)
        return image;
    QImage prepared = image.convertToFormat(QImage::Format_ARGB32);
    if (invert)
        prepared.invertPixels(QImage::InvertRgb);
    const QRgb keyed = key == Key::black ? 0xFF000000 : 0xFFFFFFFF;
    for (int y = 0; key != Key::none && y < prepared.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(prepared.scanLine(y));
        for (int x = 0; x < prepared.width(); ++x)
            if (row[x] == keyed)
                row[x] = 0;
    }
    return prepared;
}


// Whether picture is the second half of a transfer through mask.
template <class Transfer>
bool completes_mask(const Transfer& mask, const Transfer& picture)
{
    const bool opposite = (mask.rop == wmf::SRCPAINT && picture.rop == wmf::SRCAND) ||
                          (mask.rop == wmf::SRCAND && picture.rop == wmf::SRCPAINT);
    return opposite && mask.target == picture.target && mask.source == picture.source &&
           mask.image.size() == picture.image.size();
}

// The picture with the mask's grey as its alpha: white is opaque in a mask drawn with
// SRCPAINT, black in one drawn with SRCAND.
QImage masked(const QImage& picture, const QImage& mask, bool inverse)
{
    QImage combined = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < combined.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(combined.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < combined.width(); ++x) {
            const int alpha = qGray(in[x]);
            out[x] = qRgba(qRed(out[x]), qGreen(out[x]), qBlue(out[x]), inverse ? 255 - alpha : alpha);
        }
    }
    return combined;
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter)
{
    painter_.save();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

PainterCanvas::~PainterCanvas()
{
    settle();
    for (; saves_ > 0; --saves_)
        painter_.restore();
    painter_.restore();
}

bool PainterCanvas::apply(const Style& style, bool filled)
{
    if (style.rop2 == Rop2::nop)
        return false;
    const Rop2Drawing& drawing = rop2_drawings[std::size_t(style.rop2) - 1];
    painter_.setCompositionMode(drawing.mode);
    painter_.setPen(qt_pen(style.pen, recolour(style.pen.colour, drawing.colour)));
    painter_.setBrush(filled ? qt_brush(style.brush, recolour(style.brush.colour, drawing.colour)) : QBrush());
    painter_.setBackgroundMode(style.opaque_background ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(style.background);
    return true;
}

void PainterCanvas::draw_path(const QPainterPath& path, const Style& style, bool filled)
{
    if (apply(style, filled))
        painter_.drawPath(path);
}

void PainterCanvas::polyline(std::span<const QPointF> points, const Style& style)
{
    settle();
    if (apply(style, false))
        painter_.drawPolyline(points.data(), int(points.size()));
}

void PainterCanvas::polygons(std::span<const QPolygonF> rings, const Style& style)
{
    settle();
    QPainterPath path;
    path.setFillRule(style.fill_rule == FillRule::winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const QPolygonF& ring : rings) {
        path.addPolygon(ring);
        path.closeSubpath();
    }
    draw_path(path, style, true);
}

void PainterCanvas::rectangle(const QRectF& box, const Style& style)
{
    settle();
    QPainterPath path;
    path.addRect(frame_box(box, style.pen));
    draw_path(path, style, true);
}

void PainterCanvas::round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style)
{
    settle();
    QPainterPath path;
    path.addRoundedRect(frame_box(box, style.pen), corner.width() / 2, corner.height() / 2);
    draw_path(path, style, true);
}

void PainterCanvas::ellipse(const QRectF& box, const Style& style)
{
    settle();
    QPainterPath path;
    path.addEllipse(frame_box(box, style.pen));
    draw_path(path, style, true);
}

void PainterCanvas::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end, const Style& style)
{
    settle();
    const QRectF frame = kind == ArcKind::arc ? box : frame_box(box, style.pen);
    if (frame.isEmpty())
        return;
    const double from = ellipse_angle(frame, start);
    double sweep = std::fmod(ellipse_angle(frame, end) - from, 360.0);
    if (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    if (kind == ArcKind::pie)
        path.moveTo(frame.center());
    else
        path.arcMoveTo(frame, from);
    path.arcTo(frame, from, sweep);
    if (kind != ArcKind::arc)
        path.closeSubpath();
    draw_path(path, style, kind != ArcKind::arc);
}

void PainterCanvas::set_pixel(QPointF point, const QColor& colour)
{
    settle();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(QRectF(std::floor(point.x()), std::floor(point.y()), 1, 1), colour);
}

double PainterCanvas::text(const TextRun& run)
{
    settle();
    // The opaque rectangle is filled whatever the text: programs fill rectangles with no text
    // at all, and a font too small or too large to draw leaves its rectangle filled still.
    if (run.opaque) {
        painter_.save();
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_.fillRect(*run.opaque, run.opaque_colour);
        painter_.restore();
    }
    if (!has_fonts() || !(run.font.height > 0.01 && run.font.height <= max_text_height))
        return 0;
    const TextLayout layout = lay_out(run, painter_.device());
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The cells are filled below when the background mode asks for it; a painter left opaque
    // by an earlier figure would fill each glyph's box again, whatever the mode is now.
    painter_.setBackgroundMode(Qt::TransparentMode);
    if (run.clip)
        painter_.setClipRect(*run.clip, Qt::IntersectClip);
    painter_.translate(run.origin);
    painter_.rotate(-run.font.escapement);
    if (run.background)
        painter_.fillRect(layout.cells, *run.background);
    painter_.setFont(layout.font);
    painter_.setPen(run.colour);
    if (run.advances.empty())
        painter_.drawText(layout.start, run.text);
    else
        draw_spaced(painter_, run, layout.start);
    painter_.restore();
    return layout.width;
}

void PainterCanvas::image(const QRectF& target, const QImage& image, const QRectF& source, Rop3 rop, bool smooth)
{
    Transfer transfer{target, image, source, rop, smooth};
    if (held_mask_ && completes_mask(*held_mask_, transfer)) {
        transfer.image = masked(image, held_mask_->image, held_mask_->rop == wmf::SRCAND);
        transfer.rop = wmf::SRCCOPY;
        held_mask_.reset();
        return draw_transfer(transfer);
    }
    settle();
    if (rop == wmf::SRCPAINT || rop == wmf::SRCAND)
        held_mask_ = std::move(transfer);
    else
        draw_transfer(transfer);
}

void PainterCanvas::settle()
{
    if (held_mask_)
        draw_transfer(*std::exchange(held_mask_, std::nullopt));
}

void PainterCanvas::draw_transfer(const Transfer& transfer)
{
    const QRectF& target = transfer.target;
    const QRectF& source = transfer.source;
    if (target.width() == 0 || target.height() == 0 || source.width() == 0 || source.height() == 0)
        return;
    const ImageOperation& operation = image_operation(transfer.rop);
    const QRectF box = target.normalized();
    painter_.save();
    // A negative width or height mirrors, in the target or in the source.
    if ((target.width() < 0) != (source.width() < 0)) {
        painter_.translate(box.left() + box.right(), 0);
        painter_.scale(-1, 1);
    }
    if ((target.height() < 0) != (source.height() < 0)) {
        painter_.translate(0, box.top() + box.bottom());
        painter_.scale(1, -1);
    }
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, transfer.smooth);
    painter_.setCompositionMode(operation.mode);
    painter_.drawImage(box, prepared_image(transfer.image, operation.key, transfer.rop == wmf::NOTSRCCOPY),
                       source.normalized());
    painter_.restore();
}

void PainterCanvas::fill_rectangle(const QRectF& box, const Brush& brush, Rop3 rop)
{
    settle();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    switch (rop) {
    case wmf::DSTCOPY:
        return;
    case wmf::BLACKNESS:
        return painter_.fillRect(box, Qt::black);
    case wmf::WHITENESS:
        return painter_.fillRect(box, Qt::white);
    case wmf::DSTINVERT:
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        return painter_.fillRect(box, Qt::white);
    case wmf::PATINVERT:
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        return painter_.fillRect(box, qt_brush(brush, brush.colour));
    default:
        return painter_.fillRect(box, qt_brush(brush, brush.colour));
    }
}

QPainterPath PainterCanvas::visible_area() const
{
    if (painter_.hasClipping())
        return painter_.clipPath();
    QPainterPath all;
    const QRectF device(0, 0, painter_.device()->width(), painter_.device()->height());
    all.addRect(painter_.transform().inverted().mapRect(device));
    return all;
}

void PainterCanvas::intersect_clip(const QRectF& box)
{
    settle();
    painter_.setClipRect(box, Qt::IntersectClip);
}

void PainterCanvas::exclude_clip(const QRectF& box)
{
    settle();
    QPainterPath excluded;
    excluded.addRect(box);
    painter_.setClipPath(visible_area().subtracted(excluded));
}

void PainterCanvas::set_clip(std::span<const QRectF> region)
{
    settle();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& rect : region)
        path.addRect(rect);
    painter_.setClipPath(path);
}

void PainterCanvas::reset_clip()
{
    settle();
    painter_.setClipping(false);
}

void PainterCanvas::offset_clip(QPointF offset)
{
    settle();
    if (painter_.hasClipping())
        painter_.setClipPath(painter_.clipPath().translated(offset));
}

void PainterCanvas::save()
{
    settle();
    painter_.save();
    ++saves_;
}

void PainterCanvas::restore()
{
    settle();
    if (saves_ == 0)
        return;
    painter_.restore();
    --saves_;
}

}  // namespace pixolo::picture
