// One drawing of a metafile is bounded in work, not only in records: past the budget nothing
// more reaches the canvas, and the picture shows what came before. What a call costs follows
// what it paints, so a record that asks for much is refused where a cheap one is drawn.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/picture/wmf/format.h"
#include "recording_canvas.h"

namespace pixolo::picture {
namespace {

using encode::WmfBox;
using encode::WmfParams;
using encode::WmfWriter;
using namespace wmf;

const QRectF cell(0, 0, 153, 102);
const QRectF screen(0, 0, 1393, 929);

// Counts the ellipses instead of writing each down: a million calls would not fit.
struct EllipseCount : RecordingCanvas {
    std::size_t ellipses = 0;
    void ellipse(const QRectF&, const Style&) override { ++ellipses; }
};

// The file that held the window for half a minute: 14 MB of Ellipse records filling the
// frame, just under the record cap.
TEST(MetafileBudget, AMillionLargeEllipsesStopAtTheBudget)
{
    WmfWriter writer;
    const std::size_t records = default_limits.max_metafile_records - 16;
    for (std::size_t i = 0; i < records; ++i)
        writer.box_record(META_ELLIPSE, test_box);
    const auto metafile = wmf_parse(writer.placeable(test_box, 1440), default_limits);
    ASSERT_TRUE(metafile);
    std::size_t drawn_at[2] = {};
    for (const int i : {0, 1}) {
        EllipseCount canvas;
        wmf_play(*metafile, canvas, i == 0 ? cell : screen, default_limits);
        drawn_at[i] = canvas.ellipses;
        EllipseCount again;
        wmf_play(*metafile, again, i == 0 ? cell : screen, default_limits);
        EXPECT_EQ(again.ellipses, canvas.ellipses) << "a drawing stops where it stopped before";
    }
    EXPECT_GT(drawn_at[1], 0u);
    EXPECT_LT(drawn_at[0], records / 100);
    EXPECT_LT(drawn_at[1] * 20, drawn_at[0]) << "ellipses eighty times the area cost many times more";
}

// A polygon of this many points around the frame, once round (a circle) or folding over
// itself (a star of long spikes crossing each other).
WmfParams polygon(int points, bool folded)
{
    WmfParams params;
    params.word(points);
    for (int i = 0; i < points; ++i) {
        const double angle = (folded ? 0.45 * 6.2832 * 360 : 6.2832) * i / points;
        params.word(int(500 + 480 * std::cos(angle))).word(int(500 + 480 * std::sin(angle)));
    }
    return params;
}

// A thousand slivers from the top of the frame to its bottom, laid over one another.
WmfParams slivers()
{
    WmfParams params;
    params.word(1000);
    for (int i = 0; i < 1000; ++i)
        params.word(3);
    for (int i = 0; i < 1000; ++i)
        params.word(i).word(0).word(i + 300).word(1000).word(i + 1).word(1000);
    return params;
}

TEST(MetafileBudget, WhatIsRefusedEndsTheDrawingThereAndSavesAreClosedAll)
{
    const struct {
        const char* name;
        void (*costly)(WmfWriter&);
        std::size_t calls;  // the costly record's calls that reach the canvas
    } cases[] = {
        {"a circle of a thousand points is drawn",
         [](WmfWriter& w) { w.record(META_POLYGON, polygon(1000, false)); }, 1},
        {"a polygon of as many folding over itself is not",
         [](WmfWriter& w) { w.record(META_POLYGON, polygon(1000, true)); }, 0},
        {"but one of eight thousand short edges is, however often they cross one row",
         [](WmfWriter& w) { w.record(META_POLYGON, polygon(8000, true)); }, 1},
        {"nor a thousand rings laid over one another",
         [](WmfWriter& w) { w.record(META_POLYPOLYGON, slivers()); }, 0},
        {"a clip cut by thousands of rectangles is cut some hundred times",
         [](WmfWriter& w) {
             for (int i = 0; i < 5000; ++i)
                 w.record(META_EXCLUDECLIPRECT, {i % 997 + 2, i % 991 + 2, i % 997, i % 991});
         },
         SIZE_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WmfWriter writer;
        writer.record(META_SAVEDC).record(META_SAVEDC);
        writer.box_record(META_RECTANGLE, {0, 0, 100, 100});
        c.costly(writer);
        writer.record(META_SAVEDC).box_record(META_ELLIPSE, {0, 0, 100, 100});
        const RecordingCanvas canvas = play_recorded(writer, default_limits, screen);
        const std::size_t costly = canvas.of(c.calls == SIZE_MAX ? "exclude_clip" : "polygons").size();
        if (c.calls == SIZE_MAX) {
            EXPECT_GT(costly, 50u);
            EXPECT_LT(costly, 500u);
        } else {
            EXPECT_EQ(costly, c.calls);
        }
        const bool finished = c.calls == 1;
        EXPECT_EQ(canvas.of("rectangle").size(), 1u) << "what came before is drawn";
        EXPECT_EQ(canvas.of("ellipse").size(), finished ? 1u : 0u) << "nothing after what was refused";
        EXPECT_EQ(canvas.of("save").size(), finished ? 3u : 2u);
        EXPECT_EQ(canvas.of("restore").size(), canvas.of("save").size());
    }
}

// A comb of fifty teeth as tall as its frame of 983 x 737 pixels: one polygon of 202 points
// that never crosses itself, though its edges cross each row a hundred times.
WmfWriter comb()
{
    WmfParams params;
    params.word(202);
    for (int tooth = 0; tooth < 50; ++tooth) {
        const int x = tooth * 983 / 50;
        params.word(x).word(737).word(x + 5).word(0).word(x + 10).word(0).word(x + 15).word(737);
    }
    params.word(983).word(737).word(0).word(737);
    WmfWriter writer;
    writer.record(META_POLYGON, params);
    return writer;
}

WmfWriter self_crossing(int points)
{
    WmfWriter writer;
    writer.record(META_POLYGON, polygon(points, true));
    return writer;
}

std::size_t polygons_drawn(const WmfWriter& writer, const WmfBox& frame, QSizeF size)
{
    RecordingCanvas canvas;
    const auto metafile = wmf_parse(writer.placeable(frame, 96), default_limits);
    EXPECT_TRUE(metafile);
    if (metafile)
        wmf_play(*metafile, canvas, QRectF(QPointF(0, 0), size), default_limits);
    return canvas.of("polygons").size();
}

// A picture of one shape is never blank, however much the shape costs: it is drawn at every
// size a picture is shown at, from a cell to its natural size and a screen of 3840 x 2160 at
// twice the scale. What comes after the first shape stays within the budget.
TEST(MetafileBudget, TheFirstShapeIsDrawnAtEverySizeAndTheBudgetBoundsTheRest)
{
    const struct {
        const char* name;
        WmfWriter writer;
        WmfBox frame;
    } pictures[] = {
        {"a comb", comb(), {0, 0, 983, 737}},
        {"a polygon of a hundred points crossing itself", self_crossing(100), test_box},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        for (const QSizeF size : {QSizeF(153, 115), QSizeF(640, 480), QSizeF(983, 737), QSizeF(1024, 768),
                                  QSizeF(1920, 1440), QSizeF(2880, 2160)})
            EXPECT_EQ(polygons_drawn(picture.writer, picture.frame, size), 1u) << size.width() << "x" << size.height();
    }
    WmfWriter twice = comb();
    twice.record(META_POLYGON, polygon(4, false));
    EXPECT_EQ(polygons_drawn(twice, {0, 0, 983, 737}, {153, 115}), 2u) << "both are cheap in a cell";
    EXPECT_EQ(polygons_drawn(twice, {0, 0, 983, 737}, {1024, 768}), 1u) << "the first has spent the budget";
}

}  // namespace
}  // namespace pixolo::picture
