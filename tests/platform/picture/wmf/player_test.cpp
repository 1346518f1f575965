// The metafile player, record family by record family, through the calls it makes on a
// recording canvas.

#include <QGuiApplication>
#include <QStringEncoder>
#include <cstdlib>
#include <gtest/gtest.h>

#include "encode/bmp_encoder.h"
#include "platform/picture/wmf/format.h"
#include "recording_canvas.h"

namespace pixolo::picture {
namespace {

using encode::WmfParams;
using encode::WmfWriter;
using namespace wmf;

// Fonts need a QGuiApplication; gtest_main makes none, so the first test makes one (offscreen,
// so no display is needed) for every test of the program that draws text.
class GuiEnvironment : public ::testing::Environment {
public:
    // The fixture runs ahead of the tests, so the application exists before text or fonts are
    // touched. An application that the program has already made is left alone, since Qt allows one
    // instance at a time; app_ then stays null.
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        // The last argument of 0 means no overwriting, so a platform chosen in the environment
        // wins over offscreen. This has to come before the constructor below, which reads the
        // variable when it loads the platform plugin.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QGuiApplication holds argc by reference and keeps argv for its whole life, so locals of
        // SetUp would dangle once it returns. Static storage outlives the application.
        static int argc = 1;
        static char name[] = "pixolo_unit_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }

private:
    // Owned by the environment rather than by SetUp, so that the application lasts through the
    // tests and goes when gtest deletes the environment.
    std::unique_ptr<QGuiApplication> app_;
};
// The registration happens while the namespace's variables are initialised, before main runs the
// tests. gtest takes ownership of the raw pointer, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const gui_environment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Where a pixel set at a logical point lands on the device.
QPointF pixel_after(WmfWriter writer, QPoint logical)
{
    // Parameters stand in the record last argument first: the colour, then y, then x. The writer
    // came in by value, so the added pixel does not reach the caller's copy.
    writer.record(META_SETPIXEL, WmfParams().colorref(0).word(logical.y()).word(logical.x()));
    const auto pixels = play_recorded(writer).of("set_pixel");
    // Anything but exactly one pixel gives a point far off the device, so the caller's comparison
    // fails with its case name instead of indexing an empty vector.
    return pixels.size() == 1 ? pixels[0].start : QPointF(-1e9, -1e9);
}

// The mapping cannot be read directly, so each case plays its records and then one pixel, and
// takes the pixel's device position as the result. The default frame is 1000 by 1000 units and the
// plain target matches it unit for unit, which is why the expected positions can be worked out by
// hand.
TEST(WmfMapping, WindowViewportAndMappingModesPlaceLogicalPoints)
{
    // Record parameters are in y, x order while the points are x, y. With window extent {500,
    // 2000}, x 1000 gives 1000 / 2000 * 1000 = 500 and y 250 gives 250 / 500 * 1000 = 500. With
    // origin y 1000 and extent y -1000, y 0 gives (0 - 1000) / -1000 * 1000 = 1000. Isotropic mode
    // takes the smaller of the scales 0.5 and 1 for both axes.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint16_t, WmfParams>> records;
        QPoint logical;
        QPointF device;
    } cases[] = {
        {"no mapping records: the frame's units", {}, {100, 200}, {100, 200}},
        {"window origin", {{META_SETWINDOWORG, {100, 100}}}, {150, 150}, {50, 50}},
        {"window extent maps onto the frame", {{META_SETWINDOWEXT, {500, 2000}}}, {1000, 250}, {500, 500}},
        {"viewport origin", {{META_SETVIEWPORTORG, {20, 10}}}, {0, 0}, {10, 20}},
        {"viewport extent", {{META_SETVIEWPORTEXT, {500, 500}}}, {1000, 1000}, {500, 500}},
        {"negative window extent flips y",
         {{META_SETWINDOWORG, {1000, 0}}, {META_SETWINDOWEXT, {-1000, 1000}}}, {0, 0}, {0, 1000}},
        {"offset window origin", {{META_SETWINDOWORG, {0, 100}}, {META_OFFSETWINDOWORG, {20, 50}}}, {150, 20}, {0, 0}},
        {"offset viewport origin", {{META_OFFSETVIEWPORTORG, {5, -10}}}, {0, 0}, {-10, 5}},
        {"scale window extent: yDenom, yNum, xDenom, xNum", {{META_SCALEWINDOWEXT, {1, 1, 1, 2}}}, {1000, 1000}, {500, 1000}},
        {"scale viewport extent", {{META_SCALEVIEWPORTEXT, {2, 1, 1, 1}}}, {1000, 1000}, {1000, 500}},
        {"MM_TEXT ignores extents", {{META_SETMAPMODE, {MM_TEXT}}, {META_SETWINDOWEXT, {2000, 2000}}}, {100, 100}, {100, 100}},
        {"MM_ISOTROPIC keeps units square",
         {{META_SETMAPMODE, {MM_ISOTROPIC}}, {META_SETWINDOWEXT, {1000, 2000}}}, {1000, 1000}, {500, 500}},
        {"MM_ANISOTROPIC stretches",
         {{META_SETMAPMODE, {MM_ANISOTROPIC}}, {META_SETWINDOWEXT, {1000, 2000}}}, {1000, 1000}, {500, 1000}},
        {"MM_TWIPS at 1440 units per inch: one to one, y up", {{META_SETMAPMODE, {MM_TWIPS}}}, {100, -200}, {100, 200}},
        {"MM_LOMETRIC: 254 to the inch", {{META_SETMAPMODE, {MM_LOMETRIC}}}, {254, -254}, {1440, 1440}},
        {"MM_HIMETRIC: 2540 to the inch", {{META_SETMAPMODE, {MM_HIMETRIC}}}, {2540, -2540}, {1440, 1440}},
        {"MM_LOENGLISH: 100 to the inch", {{META_SETMAPMODE, {MM_LOENGLISH}}}, {100, -100}, {1440, 1440}},
        {"MM_HIENGLISH: 1000 to the inch", {{META_SETMAPMODE, {MM_HIENGLISH}}}, {1000, -1000}, {1440, 1440}},
        {"a fixed mode keeps the origins", {{META_SETMAPMODE, {MM_TWIPS}}, {META_SETWINDOWORG, {0, 50}}}, {50, 0}, {0, 0}},
        {"an extent of 0 is ignored", {{META_SETWINDOWEXT, {500, 0}}}, {100, 100}, {100, 100}},
        {"a zero denominator is ignored", {{META_SCALEWINDOWEXT, {0, 2, 0, 2}}}, {100, 100}, {100, 100}},
        {"scaling to 0 is ignored", {{META_SCALEVIEWPORTEXT, {2000, 1, 2000, 1}}}, {100, 100}, {100, 100}},
        {"an unknown mapping mode is ignored",
         {{META_SETMAPMODE, {9}}, {META_SETWINDOWEXT, {2000, 2000}}}, {1000, 1000}, {500, 500}},
    };
    // A fresh writer for each case keeps a mapping from leaking into the next. The ignored cases
    // rely on this: they expect the default mapping, or for mode 9 the extents' effect, to be what
    // is left.
    for (const auto& c : cases) {
        WmfWriter writer;
        for (const auto& [function, params] : c.records)
            writer.record(function, params);
        const QPointF device = pixel_after(writer, c.logical);
        // A tolerance is needed because a scale such as 1440 / 254 has no exact binary form. The
        // case name tells which row of the table failed.
        EXPECT_NEAR(device.x(), c.device.x(), 1e-9) << c.name;
        EXPECT_NEAR(device.y(), c.device.y(), 1e-9) << c.name;
    }
}

// The target here has an offset and a different scale on each axis, which the default target would
// not show: x 1000 lands at 100 + 1000 * 0.5 = 600 and y 1000 at 50 + 1000 * 0.25 = 300, the
// target's far corner.
TEST(WmfMapping, TheFrameFillsTheTarget)
{
    WmfWriter writer;
    writer.box_record(META_RECTANGLE, {0, 0, 1000, 1000});
    const auto rectangles = play_recorded(writer, default_limits, QRectF(100, 50, 500, 250)).of("rectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].box, QRectF(100, 50, 500, 250));
}

// The colour of the pen each rectangle is drawn with.
std::vector<QColor> pen_colours(const RecordingCanvas& canvas)
{
    std::vector<QColor> colours;
    // The canvas stores the style with the call, so this gives the pen in force at the time of
    // each drawing, in drawing order, not the pen left at the end.
    for (const CanvasCall& call : canvas.of("rectangle"))
        colours.push_back(call.style.pen.colour);
    return colours;
}

// A probe for the state of the device context: many tests draw it just to have the current pen,
// brush or modes recorded, so its size does not matter to them.
void rectangle(WmfWriter& writer)
{
    writer.box_record(META_RECTANGLE, {0, 0, 10, 10});
}

// Four slots for three pens leave slot 3 free when the yellow pen is made. It must go into the
// hole at slot 1 and not after the last pen. Selecting 1 then draws yellow, and selecting 2 still
// draws blue, so the later slots have not shifted.
TEST(WmfObjects, ACreatedObjectTakesTheLowestFreeSlot)
{
    WmfWriter writer;
    writer.header.objects = 4;
    writer.create_pen(PS_SOLID, 0, 0xFF0000).create_pen(PS_SOLID, 0, 0x00FF00).create_pen(PS_SOLID, 0, 0x0000FF);
    writer.delete_object(1).create_pen(PS_SOLID, 0, 0xFFFF00);
    writer.select(1);
    rectangle(writer);
    writer.select(2);
    rectangle(writer);
    EXPECT_EQ(pen_colours(play_recorded(writer)), (std::vector<QColor>{QColor(0xFFFF00), QColor(0x0000FF)}));
}

// Selection keeps its own hold on the pen, so freeing the slot does not take the pen from the
// device context. Slot 0 has been emptied, slot 1 was never filled and 500 lies outside the table
// of 2; the second red rectangle shows that none of them falls back to a default pen.
TEST(WmfObjects, SelectionKeepsItsPenThroughEmptySlotsAndDeletion)
{
    WmfWriter writer;
    writer.header.objects = 2;
    writer.create_pen(PS_SOLID, 0, 0xFF0000).select(0).delete_object(0);
    rectangle(writer);  // a deleted pen that was selected stays in use
    writer.select(0).select(1).select(500);
    rectangle(writer);  // selecting free slots and slots past the table changes nothing
    // The slot freed above is used again, and selecting the same number now finds the new pen.
    writer.create_pen(PS_SOLID, 0, 0x00FF00).select(0);
    rectangle(writer);
    EXPECT_EQ(pen_colours(play_recorded(writer)),
              (std::vector<QColor>{QColor(0xFF0000), QColor(0xFF0000), QColor(0x00FF00)}));
}

// The table size is the smaller of the header's count and the limit, so 65535 announced objects
// still give 2 slots. The third pen finds no room and is dropped: selecting slot 2 leaves the
// default black pen, while selecting slot 1 gives green, so the dropped pen has not replaced it
// either.
TEST(WmfObjects, TheTableHoldsNoMoreThanTheHeaderSaysNorThanTheLimits)
{
    Limits limits;
    limits.max_metafile_objects = 2;
    for (const std::uint16_t objects : {std::uint16_t(2), std::uint16_t(65535)}) {
        WmfWriter writer;
        writer.header.objects = objects;
        writer.create_pen(PS_SOLID, 0, 0xFF0000).create_pen(PS_SOLID, 0, 0x00FF00).create_pen(PS_SOLID, 0, 0x0000FF);
        writer.select(2);
        rectangle(writer);
        writer.select(1);
        rectangle(writer);
        EXPECT_EQ(pen_colours(play_recorded(writer, limits)), (std::vector<QColor>{Qt::black, QColor(0x00FF00)}))
            << objects;
    }
}

// Slots are shared by all kinds of object, so the palette and the region must fill 0 and 1 for the
// pen to land in 2. A player that skipped either would number the later objects wrongly and draw
// with the wrong pen.
TEST(WmfObjects, PalettesAndRegionsTakeSlots)
{
    WmfWriter writer;
    writer.header.objects = 3;
    // A palette with the version word 0x0300 and one black entry; it is here to occupy slot 0.
    writer.record(META_CREATEPALETTE, {0x0300, 1, 0, 0});
    // A region of one scan: 10..20 by 30..50, its bounding box first.
    writer.record(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 2, 10, 30, 20, 50, 2, 30, 50, 10, 20, 2});
    // Selecting dispatches on the kind of object in the slot: 2 sets the pen, and 1, selected
    // last, sets the clip without disturbing the pen. The palette in slot 0 causes no clip.
    writer.create_pen(PS_SOLID, 0, 0x00FF00).select(0).select(2).select(1);
    rectangle(writer);
    const RecordingCanvas canvas = play_recorded(writer);
    EXPECT_EQ(pen_colours(canvas), std::vector<QColor>{QColor(0x00FF00)});
    const auto clips = canvas.of("set_clip");
    ASSERT_EQ(clips.size(), 1u);
    // The scan's left 10, right 20, top 30 and bottom 50 become x 10, y 30, width 10 and height
    // 20. The default mapping leaves the numbers unscaled.
    EXPECT_EQ(clips[0].region, std::vector<QRectF>{QRectF(10, 30, 10, 20)});
}

// Clip records must go through the mapping as drawings do. With the scale of a half, the box 100,
// 200, 300, 400 becomes x 50, y 100 and 100 by 100, and the offset record, y 40 before x 20,
// becomes 10 across and 20 down.
TEST(WmfClip, ClipRecordsReachTheCanvasOnTheDevice)
{
    WmfWriter writer;
    writer.header.objects = 2;
    writer.record(META_SETWINDOWEXT, {2000, 2000});  // two logical units a pixel
    writer.box_record(META_INTERSECTCLIPRECT, {100, 200, 300, 400});
    writer.box_record(META_EXCLUDECLIPRECT, {0, 0, 20, 20});
    writer.record(META_OFFSETCLIPRGN, {40, 20});
    writer.record(META_CREATEREGION, {0, 6, 0, 0, 0, 0, 0, 0, 0, 100, 200});  // no scans: its box
    writer.record(META_SELECTCLIPREGION, {0});
    // The pen goes into slot 1 because the region holds slot 0. Asking for it as a clip region
    // must change nothing, hence four calls and not five in the list below.
    writer.create_pen(PS_SOLID, 0, 0).record(META_SELECTCLIPREGION, {1});  // not a region
    const RecordingCanvas canvas = play_recorded(writer);
    const std::vector<std::string> ops = {"intersect_clip", "exclude_clip", "offset_clip", "set_clip"};
    std::vector<std::string> seen;
    // Comparing the whole list of calls, not just the clip calls, also shows that the player adds
    // no save or restore of its own when the metafile saves nothing.
    for (const CanvasCall& call : canvas.calls)
        seen.push_back(call.op);
    EXPECT_EQ(seen, ops);
    EXPECT_EQ(canvas.calls[0].box, QRectF(50, 100, 100, 100));
    EXPECT_EQ(canvas.calls[1].box, QRectF(0, 0, 10, 10));
    EXPECT_EQ(canvas.calls[2].start, QPointF(10, 20));
    EXPECT_EQ(canvas.calls[3].region, std::vector<QRectF>{QRectF(0, 0, 50, 100)});
}

// The pen colours of the rectangles drawn after each step of saving and restoring; the pen of
// step i is colour i.
struct SaveStep {
    std::uint16_t function;  // META_SAVEDC, META_RESTOREDC, or 0: a new pen, then a rectangle
    int saved = 0;           // META_RESTOREDC's nSavedDC
};

// Runs a script of steps as one metafile with a single object slot. A rectangle follows every
// step, so the recorded pens line up one to one with the steps and a wrong state shows at the step
// that caused it.
RecordingCanvas play_steps(const std::vector<SaveStep>& steps, std::size_t max_save_depth = 64)
{
    WmfWriter writer;
    writer.header.objects = 1;
    // Pens are numbered from 1, as the number serves as the RGB value and 0 would look the same as
    // the default black pen.
    int colour = 0;
    for (const SaveStep& step : steps) {
        if (step.function == META_SAVEDC)
            writer.record(META_SAVEDC);
        else if (step.function == META_RESTOREDC)
            writer.record(META_RESTOREDC, {step.saved});
        else
            writer.create_pen(PS_SOLID, 0, QRgb(++colour)).select(0).delete_object(0);
        rectangle(writer);
    }
    // The default depth of 64 is far above the number of saves in the scripts, so the limit
    // matters just to the test that passes a smaller one.
    Limits limits;
    limits.max_save_depth = max_save_depth;
    return play_recorded(writer, limits);
}

std::vector<int> pen_numbers(const RecordingCanvas& canvas)
{
    std::vector<int> numbers;
    // QColor::rgb sets the alpha byte to 0xFF, so the mask is needed to get back the small number
    // the pen was made with.
    for (const QColor& colour : pen_colours(canvas))
        numbers.push_back(int(colour.rgb() & 0xFFFFFF));
    return numbers;
}

int count(const RecordingCanvas& canvas, const std::string& op)
{
    return int(canvas.of(op).size());
}

// The restores the metafile asked for: those before its last drawing.
int restores_before_the_end(const RecordingCanvas& canvas)
{
    // Restores that the player adds to close open saves come after the last rectangle, so the
    // running count is copied at each rectangle and whatever follows the last one is left out.
    // Since play_steps draws after every step, a restore asked for in the final step is still
    // counted. Without a rectangle the result is 0.
    int restores = 0, seen = 0;
    for (const CanvasCall& call : canvas.calls) {
        seen += call.op == "restore";
        if (call.op == "rectangle")
            restores = seen;
    }
    return restores;
}

// Short names that let a script read as a sequence of actions. Function 0 is no record to be
// written: play_steps takes it as the request for a new pen.
constexpr SaveStep pen{0};
constexpr SaveStep save{META_SAVEDC};
// A negative number counts back from the latest save, so -1 is the latest; a positive one names a
// saved state from the first, which is 1.
constexpr SaveStep restore(int saved)
{
    return {META_RESTOREDC, saved};
}

// Going back to a state drops the ones saved after it, and the canvas needs one restore for every
// level left. With three saves open, restore(1) leaves three levels and brings back pen 1; with
// two open, restore(2) leaves one and brings back pen 2.
TEST(WmfSaveDc, RestoreDcGoesBackRelativelyOrToANumberedState)
{
    // In the last row one save is open, so -2 and 2 both point outside the stack and 0 names no
    // state. The pen stays 2 and no restore reaches the canvas before the end.
    const struct {
        const char* name;
        std::vector<SaveStep> steps;
        std::vector<int> pens;  // after each step
        int restores;
    } cases[] = {
        {"relative", {pen, save, pen, restore(-1)}, {1, 1, 2, 1}, 1},
        {"two back", {pen, save, pen, save, pen, restore(-2)}, {1, 1, 2, 2, 3, 1}, 2},
        {"absolute: the first saved", {pen, save, pen, save, pen, save, pen, restore(1)}, {1, 1, 2, 2, 3, 3, 4, 1}, 3},
        {"absolute: the latest", {pen, save, pen, save, pen, restore(2)}, {1, 1, 2, 2, 3, 2}, 1},
        {"without a save", {pen, restore(-1), restore(1)}, {1, 1, 1}, 0},
        {"further back than saved", {pen, save, pen, restore(-2), restore(2), restore(0)}, {1, 1, 2, 2, 2, 2}, 0},
    };
    for (const auto& c : cases) {
        const RecordingCanvas canvas = play_steps(c.steps);
        EXPECT_EQ(pen_numbers(canvas), c.pens) << c.name;
        // Saves and restores must balance even where the script leaves a save open, which is the
        // case in several rows.
        EXPECT_EQ(count(canvas, "restore"), count(canvas, "save")) << c.name << ": the player restores what it saved";
        // The balance above would hold even if the player restored at the wrong moment, so the
        // restores made during the script are checked separately.
        EXPECT_EQ(restores_before_the_end(canvas), c.restores) << c.name;
    }
}

// Saves past the depth limit still have to be counted, or their restores would use up real states
// too early. Two levels are kept here, so the third and fourth saves hold nothing: the first two
// restores leave pen 5, the third goes back to pen 2 and the fourth to pen 1.
TEST(WmfSaveDc, SavesBeyondTheLimitSaveNothingAndTheirRestoresRestoreNothing)
{
    const std::vector<SaveStep> steps = {pen, save, pen, save, pen, save, pen, save, pen,
                                         restore(-1), restore(-1), restore(-1), restore(-1)};
    const RecordingCanvas canvas = play_steps(steps, 2);
    EXPECT_EQ(pen_numbers(canvas), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 2, 1}));
    // The canvas sees just the two saves within the limit, so its own stack is bounded by the same
    // number.
    EXPECT_EQ(count(canvas, "save"), 2);
    EXPECT_EQ(count(canvas, "restore"), 2);
}

// Of three saves one is undone by the script, which leaves two for the player to close. The last
// call must then be a restore and not the rectangle drawn after the last step.
TEST(WmfSaveDc, SavesLeftOpenAreRestoredAtTheEnd)
{
    const RecordingCanvas canvas = play_steps({save, save, save, restore(-1)});
    EXPECT_EQ(count(canvas, "save"), 3);
    EXPECT_EQ(count(canvas, "restore"), 3);
    EXPECT_EQ(canvas.calls.back().op, "restore");
}

// One style word carries the line style, cap and join in separate bit fields, so each must be read
// through its own mask. The table combines them to show that a cap or a join does not disturb the
// style, and that a field of 0 means round.
TEST(WmfPens, StyleWidthCapAndJoinComeFromThePenRecord)
{
    // Widths are in logical units at half scale: 4 gives 2 and 30 gives 15. Width 1 would be half
    // a pixel, which is passed on as 0, as is a width of 0. Style number 7 falls back to solid,
    // and a null pen keeps its width and join.
    const struct {
        std::uint16_t style;
        int width;
        PenStyle expected;
        double device_width;
        PenCap cap;
        PenJoin join;
    } cases[] = {
        {PS_SOLID, 0, PenStyle::solid, 0, PenCap::round, PenJoin::round},
        {PS_DASH, 1, PenStyle::dash, 0, PenCap::round, PenJoin::round},
        {PS_DOT, 4, PenStyle::dot, 2, PenCap::round, PenJoin::round},
        {PS_DASHDOT | PS_ENDCAP_SQUARE, 10, PenStyle::dash_dot, 5, PenCap::square, PenJoin::round},
        {PS_DASHDOTDOT | PS_ENDCAP_FLAT | PS_JOIN_MITER, 10, PenStyle::dash_dot_dot, 5, PenCap::flat, PenJoin::miter},
        {PS_NULL | PS_JOIN_BEVEL, 10, PenStyle::null, 5, PenCap::round, PenJoin::bevel},
        {PS_INSIDEFRAME, 30, PenStyle::inside_frame, 15, PenCap::round, PenJoin::round},
        {7, 2, PenStyle::solid, 1, PenCap::round, PenJoin::round},  // PS_USERSTYLE
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        writer.header.objects = 1;
        writer.record(META_SETWINDOWEXT, {2000, 2000}).create_pen(c.style, c.width, 0x123456).select(0);
        rectangle(writer);
        const auto drawn = play_recorded(writer).of("rectangle");
        ASSERT_EQ(drawn.size(), 1u);
        // A reference into the vector of copied calls, valid because drawn outlives it.
        const Pen& pen = drawn[0].style.pen;
        EXPECT_EQ(pen.style, c.expected) << c.style;
        EXPECT_EQ(pen.width, c.device_width) << c.style << ": pens thinner than a pixel are one pixel wide";
        EXPECT_EQ(pen.cap, c.cap) << c.style;
        EXPECT_EQ(pen.join, c.join) << c.style;
        EXPECT_EQ(pen.colour, QColor(0x123456));
    }
}

// The hatch number counts for hatched brushes alone: the solid brush carries 6, one past the last
// hatch style, and must come out solid with the default hatch. A pattern style in this record has
// no bitmap to paint with, so it becomes a null brush.
TEST(WmfBrushes, SolidNullAndTheSixHatches)
{
    const struct {
        std::uint16_t style, hatch;
        BrushStyle expected;
        Hatch expected_hatch;
    } cases[] = {
        {BS_SOLID, 6, BrushStyle::solid, Hatch::horizontal},
        {BS_NULL, 0, BrushStyle::null, Hatch::horizontal},
        {BS_HATCHED, HS_HORIZONTAL, BrushStyle::hatched, Hatch::horizontal},
        {BS_HATCHED, HS_VERTICAL, BrushStyle::hatched, Hatch::vertical},
        {BS_HATCHED, HS_FDIAGONAL, BrushStyle::hatched, Hatch::forward_diagonal},
        {BS_HATCHED, HS_BDIAGONAL, BrushStyle::hatched, Hatch::backward_diagonal},
        {BS_HATCHED, HS_CROSS, BrushStyle::hatched, Hatch::cross},
        {BS_HATCHED, HS_DIAGCROSS, BrushStyle::hatched, Hatch::diagonal_cross},
        {BS_PATTERN, 0, BrushStyle::null, Hatch::horizontal},  // a pattern without its bitmap
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        writer.header.objects = 1;
        writer.create_brush(c.style, 0x80FF40, c.hatch).select(0);
        rectangle(writer);
        const auto drawn = play_recorded(writer).of("rectangle");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].style.brush.style, c.expected) << c.style << " " << c.hatch;
        EXPECT_EQ(drawn[0].style.brush.hatch, c.expected_hatch) << c.style << " " << c.hatch;
        // The colour is kept for null brushes as well, though they paint nothing with it.
        EXPECT_EQ(drawn[0].style.brush.colour, QColor(0x80FF40));
    }
}

// --- Palettes -------------------------------------------------------------------------------

// A Palette object (2.2.1.3) from its start: entries as the window system writes them, red,
// green, blue and flags.
WmfParams palette_params(int start, std::initializer_list<std::pair<QRgb, int>> entries)
{
    // The first word is the version in a create record and the index of the first entry to change
    // in the set and animate records; the entry count follows.
    WmfParams params{start, int(entries.size())};
    // Words are stored low byte first, so red goes into the low half. Entry 0x123456 with flags 1
    // gives the words 0x3412 and 0x0156, and so the bytes 12, 34, 56, 01.
    for (const auto& [rgb, flags] : entries)
        params.word(qGreen(rgb) << 8 | qRed(rgb)).word(flags << 8 | qBlue(rgb));
    return params;
}

// A ColorRef in its PALETTEINDEX form (0x01) and in its PALETTERGB form (0x02).
WmfParams palette_index(int index) { return WmfParams().word(index).word(0x0100); }
// The high byte of the second word tells the forms apart. Index 2 gives the words 0x0002 and
// 0x0100, while the colour 0x123456 gives 0x3412 and 0x0256.
WmfParams palette_rgb(QRgb rgb) { return WmfParams().word(qGreen(rgb) << 8 | qRed(rgb)).word(0x0200 | qBlue(rgb)); }

// The entry flag that lets ANIMATEPALETTE change an entry. Entries without it keep their colours
// through that record.
constexpr int PC_RESERVED = 1;

// A palette of red, green (for animation) and blue, made in the slot given and selected.
void select_red_green_blue(WmfWriter& writer, int slot = 0)
{
    // The record cannot choose its slot: the palette takes the lowest free one. The slot passed in
    // must therefore be the one it will get, given the objects made before.
    writer.record(META_CREATEPALETTE, palette_params(0x0300, {{0xFF0000, 0}, {0x00FF00, PC_RESERVED}, {0x0000FF, 0}}));
    writer.record(META_SELECTPALETTE, {slot}).record(META_REALIZEPALETTE);
}

// A palette index is a reference and not a colour, so the result depends on the palette selected
// at the time of drawing. Each case makes the same brush, then changes palettes in its own way and
// reads back the colour the rectangle was drawn with.
TEST(WmfPalettes, PaletteIndicesAreTheSelectedPalettesEntriesWhenDrawn)
{
    // The brush takes slot 0, the palette slot 1.
    const auto red_green_blue = [](WmfWriter& w) { select_red_green_blue(w, 1); };
    // The changes start at entry 1, so their second colour belongs to entry 2. Set entries turns
    // index 2 grey, while animation turns the flagged entry 1 yellow and leaves entry 2 blue.
    // After resizing to 5, index 4 is black; were it still past the end it would take entry 0 and
    // be red.
    const struct {
        const char* name;
        std::function<void(WmfWriter&)> palette;
        WmfParams colour;
        QColor expected;
    } cases[] = {
        {"an entry of the selected palette", red_green_blue, palette_index(2), QColor(0x0000FF)},
        {"PALETTERGB is its colour", red_green_blue, palette_rgb(0x123456), QColor(0x123456)},
        {"the default palette's twenty colours while none is selected", [](WmfWriter&) {}, palette_index(13),
         QColor(0xFF0000)},
        {"an index past the palette takes its first entry", red_green_blue, palette_index(7), QColor(0xFF0000)},
        {"SETPALENTRIES changes entries from its start",
         [&](WmfWriter& w) {
             // The palette has to be selected before the change, as the set and animate records
             // name no slot and act on the current palette.
             red_green_blue(w);
             w.record(META_SETPALENTRIES, palette_params(1, {{0xFFFFFF, 0}, {0x808080, 0}}));
         },
         palette_index(2), QColor(0x808080)},
        {"ANIMATEPALETTE changes entries made for animation",
         [&](WmfWriter& w) {
             red_green_blue(w);
             w.record(META_ANIMATEPALETTE, palette_params(1, {{0xFFFF00, 0}, {0xFFFF00, 0}}));
         },
         palette_index(1), QColor(0xFFFF00)},
        {"and no other",
         [&](WmfWriter& w) {
             red_green_blue(w);
             w.record(META_ANIMATEPALETTE, palette_params(1, {{0xFFFF00, 0}, {0xFFFF00, 0}}));
         },
         palette_index(2), QColor(0x0000FF)},
        {"RESIZEPALETTE adds black entries",
         [&](WmfWriter& w) { red_green_blue(w); w.record(META_RESIZEPALETTE, {5}); }, palette_index(4),
         QColor(Qt::black)},
        {"the default palette is not changed",
         [](WmfWriter& w) { w.record(META_SETPALENTRIES, palette_params(13, {{0x00FF00, 0}})); }, palette_index(13),
         QColor(0xFF0000)},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        // One slot for the brush and one for the palette. In the cases that make no palette the
        // second slot stays empty.
        writer.header.objects = 2;
        // The brush is made before the palette: its index is looked up as it draws.
        writer.record(META_CREATEBRUSHINDIRECT, WmfParams{BS_SOLID}.bytes(c.colour.data()).word(0));
        // The palette steps run between making the brush and drawing with it. A player that turned
        // the index into a colour on creation would use the default palette and fail here.
        c.palette(writer);
        writer.select(0);
        rectangle(writer);
        const auto drawn = play_recorded(writer).of("rectangle");
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        EXPECT_EQ(drawn[0].style.brush.colour, c.expected) << c.name;
    }
}

// Here the palette is made first and takes slot 0, so the pen goes to slot 1. The three entries
// are spread over the uses, green for the pen, blue for text and pixel and red for the background,
// so that a mix-up between them shows.
TEST(WmfPalettes, PensTextBackgroundsAndPixelsTakePaletteIndicesToo)
{
    WmfWriter writer;
    writer.header.objects = 2;
    select_red_green_blue(writer);
    // The pen record has two words of width, x and y, before its colour; the ColorRef is appended
    // as raw bytes to keep its index form.
    writer.record(META_CREATEPENINDIRECT, WmfParams{PS_SOLID, 0, 0}.bytes(palette_index(1).data())).select(1);
    writer.record(META_SETTEXTCOLOR, palette_index(2)).record(META_SETBKCOLOR, palette_index(0));
    rectangle(writer);
    writer.text(0, 0, QStringLiteral("x"), 0);
    writer.record(META_SETPIXEL, WmfParams().bytes(palette_index(2).data()).word(5).word(5));
    const RecordingCanvas canvas = play_recorded(writer);
    EXPECT_EQ(pen_colours(canvas), std::vector<QColor>{QColor(0x00FF00)});
    EXPECT_EQ(canvas.of("rectangle")[0].style.background, QColor(0xFF0000));
    ASSERT_EQ(canvas.of("text").size(), 1u);
    EXPECT_EQ(canvas.of("text")[0].text.colour, QColor(0x0000FF));
    // No background mode is set, so the default opaque mode applies and the text carries a
    // background colour.
    EXPECT_EQ(canvas.of("text")[0].text.background, QColor(0xFF0000));
    EXPECT_EQ(canvas.of("set_pixel")[0].colour, QColor(0x0000FF));
}

// A palette changed after a SaveDC is the saved state's no more: RestoreDC brings the old one.
TEST(WmfPalettes, ASavedStateKeepsItsPalette)
{
    // Both rectangles use the same brush with index 0, so a difference in colour can come from the
    // palette alone. Changing an entry must not reach the palette held by the saved state: the
    // first rectangle is white, the one after the restore red again.
    WmfWriter writer;
    writer.header.objects = 2;
    select_red_green_blue(writer);
    writer.record(META_CREATEBRUSHINDIRECT, WmfParams{BS_SOLID}.bytes(palette_index(0).data()).word(0)).select(1);
    writer.record(META_SAVEDC).record(META_SETPALENTRIES, palette_params(0, {{0xFFFFFF, 0}}));
    rectangle(writer);
    writer.record(META_RESTOREDC, {-1});
    rectangle(writer);
    const auto drawn = play_recorded(writer).of("rectangle");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].style.brush.colour, QColor(0xFFFFFF));
    EXPECT_EQ(drawn[1].style.brush.colour, QColor(0xFF0000));
}

// Modes belong to the device context and are recorded with each drawing. Nine rectangles are
// drawn: one with the defaults, one after changing the modes, one after the invalid values and six
// with further raster operations.
TEST(WmfModes, Rop2FillModeAndBackgroundGoWithEachDrawing)
{
    WmfWriter writer;
    rectangle(writer);
    writer.record(META_SETROP2, {R2_XORPEN}).record(META_SETPOLYFILLMODE, {WINDING});
    writer.record(META_SETBKMODE, {TRANSPARENT}).record(META_SETBKCOLOR, WmfParams().colorref(0x102030));
    rectangle(writer);
    // Raster operations run from 1 to 16 and background modes are 1 and 2, so 0, 17 and 3 lie just
    // outside. The rectangle that follows must look like the one before.
    writer.record(META_SETROP2, {0}).record(META_SETROP2, {17}).record(META_SETBKMODE, {3});  // ignored
    rectangle(writer);
    // A sample of the sixteen operations that takes in both ends of the range, so that an offset
    // by one in the translation would show.
    for (const std::uint16_t rop : {R2_BLACK, R2_NOT, R2_MASKPEN, R2_MERGEPEN, R2_NOP, R2_WHITE}) {
        writer.record(META_SETROP2, {rop});
        rectangle(writer);
    }
    const auto drawn = play_recorded(writer).of("rectangle");
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0].style.rop2, Rop2::copy_pen);
    EXPECT_EQ(drawn[0].style.fill_rule, FillRule::alternate);
    EXPECT_TRUE(drawn[0].style.opaque_background);
    EXPECT_EQ(drawn[0].style.background, QColor(Qt::white));
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(drawn[i].style.rop2, Rop2::xor_pen);
        EXPECT_EQ(drawn[i].style.fill_rule, FillRule::winding);
        EXPECT_FALSE(drawn[i].style.opaque_background);
        EXPECT_EQ(drawn[i].style.background, QColor(0x102030));
    }
    const Rop2 rops[] = {Rop2::black, Rop2::invert, Rop2::mask_pen, Rop2::merge_pen, Rop2::nop, Rop2::white};
    // The first three rectangles belong to the checks above, so operation i is found at 3 + i.
    for (std::size_t i = 0; i < std::size(rops); ++i)
        EXPECT_EQ(drawn[3 + i].style.rop2, rops[i]);
}

// The calls are checked by position, so the order of the records matters. There are eleven calls
// for twelve drawing records because MOVETO just sets the current position and draws nothing. With
// the half scale, every expected number is half the logical one.
TEST(WmfShapes, EachDrawingRecordGivesItsShapeOnTheDevice)
{
    WmfWriter writer;
    writer.record(META_SETWINDOWEXT, {2000, 2000});  // two logical units a pixel
    writer.box_record(META_RECTANGLE, {20, 40, 60, 100});
    // In reverse order: corner height 10, corner width 20, bottom 100, right 60, top 40, left 20.
    // The canvas gets the full corner width and height, halved by the mapping to 10 by 5, and not
    // the radii.
    writer.record(META_ROUNDRECT, {10, 20, 100, 60, 40, 20});
    writer.box_record(META_ELLIPSE, {60, 40, 20, 100});  // corners in any order
    // The same words serve pie, chord and arc: end y and x, start y and x, then bottom, right, top
    // and left. The start is thus (0, 100) and the end (100, 0), which swapped pairs would turn
    // round.
    writer.record(META_PIE, {0, 100, 100, 0, 200, 200, 0, 0});
    writer.record(META_CHORD, {0, 100, 100, 0, 200, 200, 0, 0});
    writer.record(META_ARC, {0, 100, 100, 0, 200, 200, 0, 0});
    writer.poly_record(META_POLYLINE, {0, 0, 20, 0, 20, 20});
    writer.poly_record(META_POLYGON, {0, 0, 20, 0, 20, 20});
    // Two rings of 3 and 4 points, the sizes standing before the coordinates. The points of both
    // rings reach the canvas in one list, so index 3 is the first point of the second ring, (10,
    // 10), which lands at (5, 5).
    writer.record(META_POLYPOLYGON, {2, 3, 4, 0, 0, 2, 0, 2, 2, 10, 10, 12, 10, 12, 12, 10, 12});
    // These records hold y before x, unlike the poly records: the line runs from (20, 10) to (40,
    // 30), on the device from (10, 5) to (20, 15).
    writer.record(META_MOVETO, {10, 20}).record(META_LINETO, {30, 40});
    writer.record(META_SETPIXEL, WmfParams().colorref(0xFF8000).word(6).word(4));
    const RecordingCanvas canvas = play_recorded(writer);
    ASSERT_EQ(canvas.calls.size(), 11u);
    EXPECT_EQ(canvas.calls[0].box, QRectF(10, 20, 20, 30));
    EXPECT_EQ(canvas.calls[1].box, QRectF(10, 20, 20, 30));
    EXPECT_EQ(canvas.calls[1].corner, QSizeF(10, 5));
    EXPECT_EQ(canvas.calls[2].op, "ellipse");
    EXPECT_EQ(canvas.calls[2].box, QRectF(10, 20, 20, 30));
    const ArcKind kinds[] = {ArcKind::pie, ArcKind::chord, ArcKind::arc};
    for (int i = 0; i < 3; ++i) {
        const CanvasCall& arc = canvas.calls[std::size_t(3 + i)];
        EXPECT_EQ(arc.arc_kind, kinds[i]);
        EXPECT_EQ(arc.box, QRectF(0, 0, 100, 100));
        EXPECT_EQ(arc.start, QPointF(0, 50));
        EXPECT_EQ(arc.end, QPointF(50, 0));
    }
    EXPECT_EQ(canvas.calls[6].points, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}}));
    // A polygon goes through the same canvas call as a polypolygon, as a list of one ring.
    EXPECT_EQ(canvas.calls[7].op, "polygons");
    EXPECT_EQ(canvas.calls[7].ring_sizes, std::vector<int>{3});
    EXPECT_EQ(canvas.calls[8].ring_sizes, (std::vector<int>{3, 4}));
    EXPECT_EQ(canvas.calls[8].points[3], QPointF(5, 5));
    EXPECT_EQ(canvas.calls[9].points, (std::vector<QPointF>{{10, 5}, {20, 15}}));
    EXPECT_EQ(canvas.calls[10].op, "set_pixel");
    EXPECT_EQ(canvas.calls[10].start, QPointF(2, 3));
    EXPECT_EQ(canvas.calls[10].colour, QColor(0xFF8000));
}

// A count is checked against the words the record really holds before points are read. A polyline
// claiming 3 points has 2, the two rings need 6 points and find 3, and 40000 rings have no sizes
// at all. Such a record is dropped whole, with no partial shape.
TEST(WmfShapes, PolyRecordsHoldingFewerPointsThanTheySayAreSkipped)
{
    WmfWriter writer;
    writer.record(META_POLYLINE, {3, 0, 0, 1, 1});
    writer.record(META_POLYGON, {-1, 0, 0});
    writer.record(META_POLYPOLYGON, {2, 3, 3, 0, 0, 1, 1, 2, 2});
    writer.record(META_POLYPOLYGON, {40000});
    writer.record(META_RECTANGLE, {1, 2, 3});  // too short for its rectangle
    // A sound record at the end shows that playing goes on past the bad ones; its line is the
    // single call expected.
    writer.poly_record(META_POLYLINE, {5, 5, 6, 6});
    const RecordingCanvas canvas = play_recorded(writer);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].points, (std::vector<QPointF>{{5, 5}, {6, 6}}));
}

// Skipping a record means stepping over its parameters too, or the next record would be read from
// the wrong place. The rectangle after the four records proves that it is found. Flood fill is a
// drawing record, yet it makes no call on the canvas.
TEST(WmfRecords, EscapesAndUnknownRecordsAreSkipped)
{
    WmfWriter writer;
    // The escape's number, then a count of 4 bytes, which are the two words after it.
    writer.record(META_ESCAPE, {15, 4, 0x4D57, 0x4346});
    writer.record(0x0999, {1, 2, 3});
    writer.record(META_SETRELABS, {1});
    writer.record(META_FLOODFILL, WmfParams().colorref(0).word(1).word(1));
    rectangle(writer);
    const RecordingCanvas canvas = play_recorded(writer);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].op, "rectangle");
}

// Text in the font's character set.
std::vector<std::uint8_t> cp932(const QString& text)
{
    return encode::wmf_text_bytes(text, SHIFTJIS_CHARSET);
}

TextRun text_run(WmfWriter writer)
{
    const auto texts = play_recorded(writer).of("text");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The empty run keeps a failed test from reading past the vector.
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? TextRun{} : texts[0].text;
}

// The bytes of a text record have no encoding of their own; the selected font's character set
// supplies it. The same byte 0xE9 reads as é in the windows-1252 rows, whereas bytes above 0x80
// can be the first half of a pair in the East Asian sets.
TEST(WmfText, TheFontsCharacterSetDecodesTheText)
{
    // The second row tells CP932 from plain Shift-JIS: 0x87 0x40 is ①, 0x81 0x60 is the fullwidth
    // tilde and not the wave dash, and 0x5C is a backslash and not a yen sign. In the last row
    // 0x88 starts a pair that never ends, and the text before it survives.
    const struct {
        const char* name;
        std::uint8_t charset;
        std::vector<std::uint8_t> bytes;
        QString text;
    } cases[] = {
        {"Shift-JIS as CP932", SHIFTJIS_CHARSET, cp932(QStringLiteral("写真の一覧 ｶﾞｿﾞｳ")),
         QStringLiteral("写真の一覧 ｶﾞｿﾞｳ")},
        {"CP932's own rows", SHIFTJIS_CHARSET, {0x87, 0x40, 0x81, 0x60, 0x5C}, QStringLiteral("①～\\")},
        {"ANSI as windows-1252", ANSI_CHARSET, {'c', 'a', 'f', 0xE9, 0x80}, QStringLiteral("café€")},
        {"GB2312 as GBK", GB2312_CHARSET, {0xD0, 0xB4, 0xD5, 0xE6}, QStringLiteral("写真")},
        {"an unknown set as windows-1252", 99, {0xE9}, QStringLiteral("é")},
        {"a lead byte cut short is dropped", SHIFTJIS_CHARSET, {'a', 0x88}, QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        writer.header.objects = 1;
        writer.create_font({.height = -20, .charset = c.charset, .face = QStringLiteral("x")}).select(0);
        // The count is in bytes and not characters, so the four bytes of 写真 are counted as 4. The
        // string comes next, then y and x.
        writer.record(META_TEXTOUT, WmfParams{int(c.bytes.size())}.bytes(c.bytes).word(0).word(0));
        EXPECT_EQ(text_run(writer).text, c.text) << c.name;
    }
}

// The sign of the height tells what it measures: -60 is a character height and gives 30 pixels
// with cell_height false, 40 is a cell height and gives 20 with it true. The escapement is in
// tenths of a degree, so 900 becomes 90.
TEST(WmfText, TheFontRecordGivesTheDeviceFont)
{
    WmfWriter writer;
    writer.header.objects = 2;
    writer.record(META_SETWINDOWEXT, {2000, 2000});
    writer.create_font({.height = -60, .escapement = 900, .weight = 700, .italic = true, .underline = true,
                        .strikeout = true, .charset = SHIFTJIS_CHARSET, .face = QStringLiteral("ＭＳ 明朝")});
    writer.create_font({.height = 40, .face = QStringLiteral("Arial")});
    // The two fonts fill slots 0 and 1, and each text must keep the font that was selected when it
    // was drawn.
    writer.select(0).text(0, 0, QStringLiteral("a"), 0).select(1).text(0, 0, QStringLiteral("a"), 0);
    const auto texts = play_recorded(writer).of("text");
    ASSERT_EQ(texts.size(), 2u);
    const Font& first = texts[0].text.font;
    EXPECT_EQ(first.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(first.height, 30);
    EXPECT_FALSE(first.cell_height);
    EXPECT_EQ(first.escapement, 90);
    EXPECT_EQ(first.weight, 700);
    EXPECT_TRUE(first.italic && first.underline && first.strikeout);
    const Font& second = texts[1].text.font;
    EXPECT_EQ(second.face, QStringLiteral("Arial"));
    EXPECT_EQ(second.height, 20);
    EXPECT_TRUE(second.cell_height);
    // The second font's record names just a height and a face; its weight must come out as the
    // normal 400.
    EXPECT_EQ(second.weight, 400);
}

// The flags are values of bit fields and not single bits: TA_CENTER contains the bit of TA_RIGHT,
// and TA_BASELINE that of TA_BOTTOM. Testing bits one by one would take centred text for
// right-aligned, so the rows include both values of each pair.
TEST(WmfText, AlignmentFlagsPlaceTheText)
{
    const struct {
        std::uint16_t align;
        TextHorizontal horizontal;
        TextVertical vertical;
    } cases[] = {
        {TA_LEFT | TA_TOP, TextHorizontal::left, TextVertical::top},
        {TA_RIGHT, TextHorizontal::right, TextVertical::top},
        {TA_CENTER, TextHorizontal::centre, TextVertical::top},
        {TA_BOTTOM, TextHorizontal::left, TextVertical::bottom},
        {TA_BASELINE, TextHorizontal::left, TextVertical::baseline},
        {TA_CENTER | TA_BASELINE, TextHorizontal::centre, TextVertical::baseline},
        {TA_RIGHT | TA_BOTTOM, TextHorizontal::right, TextVertical::bottom},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        writer.record(META_SETTEXTALIGN, {c.align}).text(30, 40, QStringLiteral("ab"), 0);
        const TextRun run = text_run(writer);
        EXPECT_EQ(run.horizontal, c.horizontal) << c.align;
        EXPECT_EQ(run.vertical, c.vertical) << c.align;
        // The origin stays the point named in the record whatever the alignment; the shift by the
        // text's size is left to the canvas, which knows the font.
        EXPECT_EQ(run.origin, QPointF(30, 40)) << c.align;
    }
}

// The recording canvas reports 10 pixels a character. From x 100, "ab" moves the position to 120
// and "c" to 130. Right-aligned "de" ends at 130 and moves it back to 110. Centred text does not
// move it, so "f" and "g" share 110. The coordinates in those records are ignored.
TEST(WmfText, UpdateCpDrawsAtTheCurrentPositionAndMovesIt)
{
    WmfWriter writer;
    writer.record(META_SETWINDOWEXT, {2000, 2000});  // the recording canvas's 10 pixels are 20 units
    writer.record(META_SETTEXTALIGN, {TA_UPDATECP}).record(META_MOVETO, {100, 200});
    writer.text(0, 0, QStringLiteral("ab"), 0).text(0, 0, QStringLiteral("c"), 0);
    writer.record(META_SETTEXTALIGN, {TA_UPDATECP | TA_RIGHT}).text(0, 0, QStringLiteral("de"), 0);
    writer.record(META_SETTEXTALIGN, {TA_UPDATECP | TA_CENTER}).text(0, 0, QStringLiteral("f"), 0);
    writer.text(0, 0, QStringLiteral("g"), 0);
    // Without TA_UPDATECP the text goes to its own point (8, 6), on the device (4, 3), and the
    // current position is neither used nor changed. The line that follows starts from it and so
    // makes it visible.
    writer.record(META_SETTEXTALIGN, {TA_NOUPDATECP}).text(8, 6, QStringLiteral("h"), 0);
    writer.record(META_LINETO, {0, 0});
    const RecordingCanvas canvas = play_recorded(writer);
    const auto texts = canvas.of("text");
    ASSERT_EQ(texts.size(), 6u);
    const QPointF expected[] = {{100, 50}, {120, 50}, {130, 50}, {110, 50}, {110, 50}, {4, 3}};
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].text.origin, expected[i]) << i;
    EXPECT_EQ(canvas.of("polyline")[0].points[0], QPointF(110, 50)) << "text without TA_UPDATECP leaves it";
}

// The record has one advance for each byte, while the run has one for each character, so the
// advances of a double-byte character must be added up. 写 has 20 + 6 = 26 units, which is 13
// pixels, and A has 30 units, which is 15.
TEST(WmfText, ExtTextOutGivesEachCharacterTheAdvancesOfItsBytes)
{
    WmfWriter writer;
    writer.header.objects = 1;
    writer.record(META_SETWINDOWEXT, {2000, 2000});
    writer.create_font({.height = -20, .charset = SHIFTJIS_CHARSET}).select(0);
    const std::vector<std::uint8_t> bytes = cp932(QStringLiteral("写A"));
    writer.record(META_EXTTEXTOUT, WmfParams{10, 20, 3, 0}.bytes(bytes).word(20).word(6).word(30));
    // The advances are optional. Their absence must give an empty list and not zeros, which would
    // pile the characters on one spot.
    writer.record(META_EXTTEXTOUT, WmfParams{10, 20, 3, 0}.bytes(bytes));  // no dx
    const auto texts = play_recorded(writer).of("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.text, QStringLiteral("写A"));
    EXPECT_EQ(texts[0].text.advances, (std::vector<double>{13, 15}));
    EXPECT_EQ(texts[0].text.origin, QPointF(10, 5));
    EXPECT_TRUE(texts[1].text.advances.empty());
}

// Clipping and filling are separate flags that share one rectangle. The fill takes the background
// colour even though the background mode is transparent: that mode governs the cells behind the
// characters and not this rectangle.
TEST(WmfText, ExtTextOutClipsAndFillsItsRectangle)
{
    const struct {
        std::uint16_t options;
        bool clipped, opaque;
    } cases[] = {
        {0, false, false}, {ETO_CLIPPED, true, false}, {ETO_OPAQUE, false, true}, {ETO_CLIPPED | ETO_OPAQUE, true, true},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        writer.record(META_SETBKCOLOR, WmfParams().colorref(0x00FFFF)).record(META_SETBKMODE, {TRANSPARENT});
        WmfParams params{5, 6, 1, c.options};
        // The rectangle is present in the record just when a flag asks for it. Writing it for
        // options 0 would make the player read its words as the string and the advances.
        if (c.options)
            params.word(10).word(20).word(110).word(70);  // left, top, right, bottom
        writer.record(META_EXTTEXTOUT, params.bytes(std::vector<std::uint8_t>{'x'}).word(7));
        const TextRun run = text_run(writer);
        EXPECT_EQ(run.text, QStringLiteral("x")) << c.options;
        EXPECT_EQ(run.advances, std::vector<double>{7}) << c.options;
        EXPECT_EQ(run.clip.has_value(), c.clipped) << c.options;
        EXPECT_EQ(run.opaque.has_value(), c.opaque) << c.options;
        // The optional is tested before it is dereferenced; the expectation above reports a
        // missing rectangle without ending the test.
        if (run.clip) {
            EXPECT_EQ(*run.clip, QRectF(10, 20, 100, 50));
        }
        if (run.opaque) {
            EXPECT_EQ(*run.opaque, QRectF(10, 20, 100, 50));
            EXPECT_EQ(run.opaque_colour, QColor(0x00FFFF));
        }
        EXPECT_FALSE(run.background) << "transparent background mode";
    }
}

// No background mode is recorded, so this relies on opaque being the default. Text and background
// have different colours to show that they are not exchanged.
TEST(WmfText, OpaqueBackgroundModeFillsTheCellsInTheBackgroundColour)
{
    WmfWriter writer;
    writer.record(META_SETTEXTCOLOR, WmfParams().colorref(0x0000FF)).record(META_SETBKCOLOR, WmfParams().colorref(0xFFFF00));
    writer.text(0, 0, QStringLiteral("x"), 0);
    const TextRun run = text_run(writer);
    EXPECT_EQ(run.colour, QColor(0x0000FF));
    ASSERT_TRUE(run.background);
    EXPECT_EQ(*run.background, QColor(0xFFFF00));
}

// Bitmaps: a 2 by 2 DIB whose rows are red above green (stored bottom-up).
std::vector<std::uint8_t> two_by_two_dib()
{
    encode::BmpFields fields;
    fields.width = 2;
    fields.height = 2;
    fields.bit_count = 24;
    // Pixels are blue, green, red, and two bytes pad each row of 6 to a multiple of 4. The first 8
    // bytes are thus the green bottom row and the last 8 the red top row.
    fields.pixel_data = {0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    return encode::write_dib(fields);
}

// Each record kind lays out its words in its own order, and they differ in where source rows are
// counted from. The source height is 1 of the 2 rows in three of the records, so that a wrong
// origin picks the wrong row.
TEST(WmfBitmaps, DibRecordsDrawTheirBitmapIntoTheDestination)
{
    const std::vector<std::uint8_t> dib = two_by_two_dib();
    WmfWriter writer;
    writer.record(META_SETWINDOWEXT, {2000, 2000}).record(META_SETSTRETCHBLTMODE, {HALFTONE});
    // rop, ColorUsage, SrcHeight, SrcWidth, YSrc, XSrc, DestHeight, DestWidth, yDst, xDst
    writer.record(META_STRETCHDIB, WmfParams().dword(SRCCOPY_CODE).word(0).word(1).word(2).word(0).word(0)
                                       .word(40).word(80).word(20).word(10).bytes(dib));
    // The stretch mode applies to the transfers after it, so the first image is smooth and the
    // second is not.
    writer.record(META_SETSTRETCHBLTMODE, {COLORONCOLOR});
    // rop, SrcHeight, SrcWidth, YSrc, XSrc, DestHeight, DestWidth, YDest, XDest
    writer.record(META_DIBSTRETCHBLT, WmfParams().dword(0x00EE0086).word(1).word(2).word(0).word(0)
                                          .word(-40).word(80).word(60).word(10).bytes(dib));
    // rop, YSrc, XSrc, Height, Width, YDest, XDest
    writer.record(META_DIBBITBLT, WmfParams().dword(0x008800C6).word(1).word(1).word(2).word(2).word(4).word(6).bytes(dib));
    // ColorUsage, ScanCount, StartScan, yDib, xDib, Height, Width, yDest, xDest
    writer.record(META_SETDIBTODEV, WmfParams{0, 2, 0, 0, 0, 1, 2, 8, 6}.bytes(dib));
    const auto images = play_recorded(writer).of("image");
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].box, QRectF(5, 10, 40, 20));
    // Source y 0 with height 1 is the bottom row; counted from the top, as the canvas wants it,
    // that is 2 - 0 - 1 = 1.
    EXPECT_EQ(images[0].source, QRectF(0, 1, 2, 1)) << "StretchDIBits counts a bottom-up bitmap's rows from the bottom";
    EXPECT_EQ(images[0].rop, SRCCOPY);
    EXPECT_TRUE(images[0].smooth);
    EXPECT_EQ(images[0].image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(images[0].image.pixel(0, 1), qRgb(0, 255, 0));
    // The destination starts at y 60, on the device 30, and a height of -40 takes it up to 10. The
    // rectangle keeps its negative height, which tells the canvas to mirror.
    EXPECT_EQ(images[1].box, QRectF(QPointF(5, 30), QPointF(45, 10))) << "a negative height mirrors";
    EXPECT_EQ(images[1].source, QRectF(0, 0, 2, 1)) << "a memory bitmap counts from the top";
    EXPECT_EQ(images[1].rop, SRCPAINT);
    EXPECT_FALSE(images[1].smooth);
    EXPECT_EQ(images[2].box, QRectF(3, 2, 1, 1));
    // A source of 2 by 2 starting at (1, 1) reaches past the 2 by 2 bitmap. The player passes it
    // on uncut, with the destination at its full size.
    EXPECT_EQ(images[2].source, QRectF(1, 1, 2, 2));
    EXPECT_EQ(images[2].rop, SRCAND);
    EXPECT_EQ(images[3].box, QRectF(3, 4, 1, 0.5));
    // SetDIBitsToDevice also counts from the bottom, so its y 0 gives row 1 here.
    EXPECT_EQ(images[3].source, QRectF(0, 1, 2, 1));
}

// Whether a transfer needs a source is decided by its raster operation. These five need none, so
// they must arrive as fills with the current brush and not as images, whichever record carries
// them.
TEST(WmfBitmaps, TransfersWithoutASourceFillWithTheBrush)
{
    WmfWriter writer;
    writer.header.objects = 1;
    writer.create_brush(BS_SOLID, 0x00FF00).select(0);
    // Height 10, width 20, y 30 and x 40, which is the box at (40, 30) of 20 by 10.
    writer.record(META_PATBLT, WmfParams().dword(PATCOPY_CODE).word(10).word(20).word(30).word(40));
    // The forms without a bitmap carry a reserved word.
    writer.record(META_DIBBITBLT, WmfParams().dword(0x00000042).word(0).word(0).word(0).word(5).word(6).word(7).word(8));
    writer.record(META_BITBLT, WmfParams().dword(0x00FF0062).word(0).word(0).word(0).word(5).word(6).word(7).word(8));
    writer.record(META_DIBSTRETCHBLT, WmfParams().dword(0x00550009).word(1).word(1).word(0).word(0).word(0)
                                          .word(5).word(6).word(7).word(8));
    // A source-free operation ignores the bitmap a record holds.
    writer.record(META_STRETCHDIB, WmfParams().dword(0x005A0049).word(0).word(1).word(2).word(0).word(0)
                                       .word(5).word(6).word(7).word(8).bytes(two_by_two_dib()));
    const auto fills = play_recorded(writer).of("fill_rectangle");
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[0].box, QRectF(40, 30, 20, 10));
    EXPECT_EQ(fills[0].rop, PATCOPY);
    EXPECT_EQ(fills[0].brush.colour, QColor(0x00FF00));
    // In the order of the records after the first: black, white, inverted destination and inverted
    // pattern. They share one destination, so the shifted word of the forms without a bitmap would
    // show as a wrong box.
    const Rop3 rops[] = {BLACKNESS, WHITENESS, DSTINVERT, PATINVERT};
    for (std::size_t i = 1; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i].box, QRectF(8, 7, 6, 5)) << i;
        EXPECT_EQ(fills[i].rop, rops[i - 1]) << i;
    }
}

// A monochrome bitmap has no colours of its own: a bit of 1 takes the background colour and a bit
// of 0 the text colour. The first row, 10, is blue then red, and the second, 01, is red then blue.
TEST(WmfBitmaps, MonochromeBitmap16TakesTheTextAndBackgroundColours)
{
    WmfWriter writer;
    writer.record(META_SETTEXTCOLOR, WmfParams().colorref(0xFF0000)).record(META_SETBKCOLOR, WmfParams().colorref(0x0000FF));
    // rop, YSrc, XSrc, Height, Width, YDest, XDest; Bitmap16: Type, Width, Height, WidthBytes,
    // Planes and BitsPixel, then two rows of a word: 10......, 01......
    writer.record(META_BITBLT, WmfParams().dword(SRCCOPY_CODE).word(0).word(0).word(2).word(2).word(0).word(0)
                                   .word(0).word(2).word(2).word(2).word(0x0101).word(0x0080).word(0x0040));
    const auto images = play_recorded(writer).of("image");
    ASSERT_EQ(images.size(), 1u);
    const QImage& image = images[0].image;
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
}

// Three brushes from two bitmap formats and one broken record, each drawn with in turn. The bitmap
// is decoded into the brush and travels with the style of the drawing.
TEST(WmfBitmaps, PatternBrushesHoldTheirBitmaps)
{
    WmfWriter writer;
    writer.header.objects = 3;
    writer.record(META_DIBCREATEPATTERNBRUSH, WmfParams{BS_DIBPATTERNPT, DIB_RGB_COLORS}.bytes(two_by_two_dib()));
    // Bitmap16 (Type, Width, Height, WidthBytes, Planes and BitsPixel, Bits), 18 reserved bytes,
    // the 24-bit rows of one pixel each: blue, then white.
    WmfParams bitmap16{0, 1, 2, 4, 0x1801, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The low byte comes first, so 0x00FF and 0 are the bytes FF 00 00 00: one blue pixel and a
    // byte of padding, as the row takes 4 bytes. The second row is FF FF FF 00, a white pixel.
    bitmap16.word(0x00FF).word(0).word(0xFFFF).word(0x00FF);
    writer.record(META_CREATEPATTERNBRUSH, bitmap16);
    // The brush still has to take slot 2 although its bitmap is unusable. If it took none,
    // selecting 2 would change nothing and the last rectangle would be painted with the pattern of
    // slot 1.
    writer.record(META_DIBCREATEPATTERNBRUSH, WmfParams{BS_DIBPATTERNPT, DIB_RGB_COLORS, 1, 2, 3});  // no DIB
    for (const int slot : {0, 1, 2}) {
        writer.select(slot);
        rectangle(writer);
    }
    const auto drawn = play_recorded(writer).of("rectangle");
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].style.brush.style, BrushStyle::pattern);
    EXPECT_EQ(drawn[0].style.brush.pattern.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(drawn[1].style.brush.style, BrushStyle::pattern);
    ASSERT_EQ(drawn[1].style.brush.pattern.size(), QSize(1, 2));
    EXPECT_EQ(drawn[1].style.brush.pattern.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(drawn[1].style.brush.pattern.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(drawn[2].style.brush.style, BrushStyle::null) << "a pattern that does not decode paints nothing";
}

}  // namespace
}  // namespace pixolo::picture
