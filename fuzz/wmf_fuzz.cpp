// libFuzzer target for the metafile parser and player: each input parsed with small limits,
// played onto a canvas that aborts when the player breaks a promise of canvas.h, and played
// into a small picture through the painter canvas, text and all.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "harness.h"
#include "platform/picture/wmf/painter_canvas.h"
#include "platform/picture/wmf/wmf.h"

namespace {

using namespace pixolo::picture;

// Every coordinate finite, every run's advances one for each unit of its text, never a
// restore without its save, and every save restored by the end.
class CheckingCanvas : public Canvas {
public:
    ~CheckingCanvas() override
    {
        if (saves_ != 0)
            std::abort();
    }

    void polyline(std::span<const QPointF> points, const Style& style) override
    {
        check(points);
        check(style);
    }
    void polygons(std::span<const QPolygonF> rings, const Style& style) override
    {
        for (const QPolygonF& ring : rings)
            check(ring);
        check(style);
    }
    void rectangle(const QRectF& box, const Style& style) override
    {
        check(box);
        check(style);
    }
    void round_rectangle(const QRectF& box, const QSizeF& corner, const Style& style) override
    {
        check(box);
        check(QRectF(QPointF(), corner));
        check(style);
    }
    void ellipse(const QRectF& box, const Style& style) override
    {
        check(box);
        check(style);
    }
    void arc(ArcKind, const QRectF& box, QPointF start, QPointF end, const Style& style) override
    {
        check(box);
        check(QRectF(start, end));
        check(style);
    }
    void set_pixel(QPointF point, const QColor&) override
    {
        check(QRectF(point, point));
    }
    double text(const TextRun& run) override
    {
        check(QRectF(run.origin, run.origin));
        const bool advances_fit = run.advances.empty() || run.advances.size() == std::size_t(run.text.size());
        if (!std::isfinite(run.font.height) || !advances_fit)
            std::abort();
        return 10;
    }
    void image(const QRectF& target, const QImage& image, const QRectF& source, Rop3, bool) override
    {
        check(target);
        check(source);
        if (image.isNull())
            std::abort();
    }
    void fill_rectangle(const QRectF& box, const Brush&, Rop3) override
    {
        check(box);
    }
    void intersect_clip(const QRectF& box) override
    {
        check(box);
    }
    void exclude_clip(const QRectF& box) override
    {
        check(box);
    }
    void set_clip(std::span<const QRectF> region) override
    {
        for (const QRectF& rect : region)
            check(rect);
    }
    void reset_clip() override {}
    void offset_clip(QPointF offset) override
    {
        check(QRectF(offset, offset));
    }
    void save() override { ++saves_; }
    void restore() override
    {
        if (--saves_ < 0)
            std::abort();
    }

private:
    static void check(std::span<const QPointF> points)
    {
        for (const QPointF& point : points)
            check(QRectF(point, point));
    }
    static void check(const QRectF& rect)
    {
        if (!std::isfinite(rect.left()) || !std::isfinite(rect.top()) || !std::isfinite(rect.right()) ||
            !std::isfinite(rect.bottom()))
            std::abort();
    }
    static void check(const Style& style)
    {
        if (!std::isfinite(style.pen.width) || style.pen.width < 0)
            std::abort();
    }

    int saves_ = 0;
};

Limits metafile_limits()
{
    Limits limits = fuzz::fuzz_limits();
    limits.max_metafile_records = 1u << 14;
    limits.max_metafile_objects = 64;
    limits.max_save_depth = 16;
    return limits;
}

}  // namespace

// Fontconfig keeps every font it has looked up for the life of the process, where the leak
// checker cannot see it: a face name met for the first time is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer's own main makes no application; the replaying main does. Text needs one.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "wmf_fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    static const Limits limits = metafile_limits();
    const auto metafile = wmf_parse(Bytes(data, size), limits);
    if (!metafile)
        return 0;
    if (metafile->width_twips <= 0 || metafile->height_twips <= 0 || !std::isfinite(metafile->width_twips))
        std::abort();
    {
        CheckingCanvas canvas;
        wmf_play(*metafile, canvas, QRectF(0, 0, 64, 48), limits);
    }
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    wmf_play(*metafile, canvas, QRectF(0, 0, 64, 48), limits);
    return 0;
}
