#pragma once
// What the metafile player draws on. The player applies the metafile's mapping (window and
// viewport, mapping mode, and the placement of its frame on the target) itself, so every
// coordinate, width and height given here is in device pixels of the target, as fractions:
// a canvas draws them with its own transform and nothing is scaled as a bitmap afterwards.
// Each drawing call carries the style it is drawn in; the clip is the canvas's own state,
// kept by save and restore.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pixolo::picture {

enum class PenStyle { solid, dash, dot, dash_dot, dash_dot_dot, null, inside_frame };
enum class PenCap { round, square, flat };
enum class PenJoin { round, bevel, miter };

struct Pen {
    PenStyle style = PenStyle::solid;
    double width = 0;  // 0: one device pixel whatever the scale
    QColor colour = Qt::black;
    PenCap cap = PenCap::round;
    PenJoin join = PenJoin::round;
};

enum class BrushStyle { solid, null, hatched, pattern };
enum class Hatch { horizontal, vertical, forward_diagonal, backward_diagonal, cross, diagonal_cross };

struct Brush {
    BrushStyle style = BrushStyle::solid;
    QColor colour = Qt::white;  // of a solid brush, and of a hatched brush's lines
    Hatch hatch = Hatch::horizontal;
    QImage pattern;  // a pattern brush's tile, laid from the device origin
};

// How a pen or brush combines with what is already drawn (the window system's binary raster
// operations, R2_BLACK .. R2_WHITE, numbered as they are).
enum class Rop2 : std::uint8_t {
    black = 1, not_merge_pen, mask_not_pen, not_copy_pen, mask_pen_not, invert, xor_pen,
    not_mask_pen, mask_pen, not_xor_pen, nop, merge_not_pen, copy_pen, merge_pen_not,
    merge_pen, white,
};

enum class FillRule { alternate, winding };

struct Style {
    Pen pen;
    Brush brush;
    Rop2 rop2 = Rop2::copy_pen;
    FillRule fill_rule = FillRule::alternate;
    // Whether the gaps of hatched brushes, styled pens and text cells are filled with the
    // background colour.
    bool opaque_background = true;
    QColor background = Qt::white;
};

struct Font {
    QString face;
    double height = 0;         // the em height in pixels; with cell_height, ascent plus descent
    bool cell_height = false;
    int weight = 400;          // 100 .. 900, 400 regular, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    double escapement = 0;     // the baseline's angle, degrees counter-clockwise on the device
};

enum class TextHorizontal { left, centre, right };
enum class TextVertical { top, baseline, bottom };

struct TextRun {
    QPointF origin;
    QString text;
    // The advance after each UTF-16 unit of text along the baseline; empty: the font's own.
    std::vector<double> advances;
    Font font;
    QColor colour = Qt::black;
    TextHorizontal horizontal = TextHorizontal::left;
    TextVertical vertical = TextVertical::top;
    std::optional<QColor> background;  // fills the text's cells first
    std::optional<QRectF> opaque;      // filled with opaque_colour first
    QColor opaque_colour = Qt::white;
    std::optional<QRectF> clip;        // the text is drawn only inside it
};

// The ternary raster operation of a bit-block transfer, by its index: the third byte of its
// code (SRCCOPY is 0xCC, SRCPAINT 0xEE, SRCAND 0x88, PATCOPY 0xF0; format.h names them).
using Rop3 = std::uint8_t;

enum class ArcKind { arc, chord, pie };

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void polyline(std::span<const QPointF> points, const Style& style) = 0;
    // Closed rings filled together by style.fill_rule and outlined by the pen.
    virtual void polygons(std::span<const QPolygonF> rings, const Style& style) = 0;
    virtual void rectangle(const QRectF& box, const Style& style) = 0;
    virtual void round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style) = 0;
    virtual void ellipse(const QRectF& box, const Style& style) = 0;
    // Part of the ellipse in box, counter-clockwise on the device from where the ray from its
    // centre to start meets it to where the ray to end does (the same point: all of it).
    virtual void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end, const Style& style) = 0;
    virtual void set_pixel(QPointF point, const QColor& colour) = 0;
    // Returns the run's advance along its baseline, which moves the current position.
    virtual double text(const TextRun& run) = 0;
    // Draws source (in image pixels) of image into target, which is mirrored when its width
    // or height is negative. Smooth: filtered rather than nearest-pixel scaling.
    virtual void image(const QRectF& target, const QImage& image, const QRectF& source, Rop3 rop,
                       bool smooth) = 0;
    // A bit-block transfer without a source: the brush, black, white or an inversion.
    virtual void fill_rectangle(const QRectF& box, const Brush& brush, Rop3 rop) = 0;

    virtual void intersect_clip(const QRectF& box) = 0;
    virtual void exclude_clip(const QRectF& box) = 0;
    // Replaces the clip with the union of the rectangles (none: nothing is drawn).
    virtual void set_clip(std::span<const QRectF> region) = 0;
    virtual void reset_clip() = 0;
    virtual void offset_clip(QPointF offset) = 0;
    virtual void save() = 0;
    virtual void restore() = 0;

    // Whether it draws nothing more, whatever it is given: the player stops there.
    virtual bool exhausted() const { return false; }
};

}  // namespace pixolo::picture
