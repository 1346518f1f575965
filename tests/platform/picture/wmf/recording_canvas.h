#pragma once
// A canvas that writes down every call the metafile player makes, for tests to read back, and
// the helpers that play our encoder's metafiles onto it.

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "encode/wmf_encoder.h"
#include "platform/picture/wmf/canvas.h"
#include "platform/picture/wmf/wmf.h"

namespace pixolo::picture {

struct CanvasCall {
    std::string op;               // the Canvas method's name
    std::vector<QPointF> points;  // polyline; polygons, ring after ring
    std::vector<int> ring_sizes;  // polygons
    QRectF box;                   // shapes, images' targets, clips, filled rectangles
    QSizeF corner;
    ArcKind arc_kind = ArcKind::arc;
    QPointF start, end;           // arcs; start is also set_pixel's point and the clip's offset
    Style style;
    TextRun text;
    QImage image;
    QRectF source;
    Rop3 rop = 0;
    bool smooth = false;
    Brush brush;                  // fill_rectangle
    std::vector<QRectF> region;   // set_clip
    QColor colour;                // set_pixel
};

class RecordingCanvas : public Canvas {
public:
    std::vector<CanvasCall> calls;
    // What text() answers for a run without advances: this much for each UTF-16 unit.
    double advance_per_unit = 10;

    // The calls of one method, in order.
    std::vector<CanvasCall> of(const std::string& op) const
    {
        std::vector<CanvasCall> found;
        for (const CanvasCall& call : calls)
            if (call.op == op)
                found.push_back(call);
        return found;
    }

    void polyline(std::span<const QPointF> points, const Style& style) override
    {
        CanvasCall& call = add("polyline", style);
        call.points.assign(points.begin(), points.end());
    }
    void polygons(std::span<const QPolygonF> rings, const Style& style) override
    {
        CanvasCall& call = add("polygons", style);
        for (const QPolygonF& ring : rings) {
            call.points.insert(call.points.end(), ring.begin(), ring.end());
            call.ring_sizes.push_back(int(ring.size()));
        }
    }
    void rectangle(const QRectF& box, const Style& style) override { add("rectangle", style).box = box; }
    void round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style) override
    {
        CanvasCall& call = add("round_rectangle", style);
        call.box = box;
        call.corner = corner;
    }
    void ellipse(const QRectF& box, const Style& style) override { add("ellipse", style).box = box; }
    void arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end, const Style& style) override
    {
        CanvasCall& call = add("arc", style);
        call.arc_kind = kind;
        call.box = box;
        call.start = start;
        call.end = end;
    }
    void set_pixel(QPointF point, const QColor& colour) override
    {
        CanvasCall& call = add("set_pixel");
        call.start = point;
        call.colour = colour;
    }
    double text(const TextRun& run) override
    {
        add("text").text = run;
        double advance = 0;
        for (const double a : run.advances)
            advance += a;
        return run.advances.empty() ? advance_per_unit * double(run.text.size()) : advance;
    }
    void image(const QRectF& target, const QImage& image, const QRectF& source, Rop3 rop, bool smooth) override
    {
        CanvasCall& call = add("image");
        call.box = target;
        call.image = image;
        call.source = source;
        call.rop = rop;
        call.smooth = smooth;
    }
    void fill_rectangle(const QRectF& box, const Brush& brush, Rop3 rop) override
    {
        CanvasCall& call = add("fill_rectangle");
        call.box = box;
        call.brush = brush;
        call.rop = rop;
    }
    void intersect_clip(const QRectF& box) override { add("intersect_clip").box = box; }
    void exclude_clip(const QRectF& box) override { add("exclude_clip").box = box; }
    void set_clip(std::span<const QRectF> region) override
    {
        add("set_clip").region.assign(region.begin(), region.end());
    }
    void reset_clip() override { add("reset_clip"); }
    void offset_clip(QPointF offset) override { add("offset_clip").start = offset; }
    void save() override { add("save"); }
    void restore() override { add("restore"); }

private:
    CanvasCall& add(const char* op, const Style& style = {})
    {
        CanvasCall& call = calls.emplace_back();
        call.op = op;
        call.style = style;
        return call;
    }
};

// A placeable frame of 1000 by 1000 units played onto a target of 1000 by 1000 pixels: until
// a metafile changes its mapping, a logical unit is a device pixel.
inline constexpr encode::WmfBox test_box{0, 0, 1000, 1000};

inline RecordingCanvas play_recorded(const encode::WmfWriter& writer, const Limits& limits = default_limits,
                                     const QRectF& target = QRectF(0, 0, 1000, 1000))
{
    RecordingCanvas canvas;
    const auto metafile = wmf_parse(writer.placeable(test_box, 1440), limits);
    EXPECT_TRUE(metafile) << (metafile ? "" : metafile.failure().reason);
    if (metafile)
        wmf_play(*metafile, canvas, target, limits);
    return canvas;
}

}  // namespace pixolo::picture
