// The painter canvas, through the pixels of small metafiles drawn one logical unit a pixel.

#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "encode/bmp_encoder.h"
#include "encode/wmf_encoder.h"
#include "inked.h"
#include "platform/picture/wmf/format.h"
#include "platform/picture/wmf/wmf.h"

namespace pixolo::picture {
namespace {

using encode::WmfParams;
using encode::WmfWriter;
using namespace wmf;

// The box of 100 units goes onto 100 pixels, so a test can name pixels by the coordinates it wrote
// in its records. A metafile that does not parse gives a null image, whose inked bounds are empty.
QImage render(const WmfWriter& writer)
{
    const auto metafile = wmf_parse(writer.placeable({0, 0, 100, 100}, 1440), default_limits);
    return metafile ? wmf_render(*metafile, QSize(100, 100)) : QImage();
}

// Slot 0 a pen that draws nothing; then a brush of this colour in slot 1.
void no_pen_and_brush(WmfWriter& writer, QRgb colour)
{
    // One slot more than is filled here: the tests that paint a second colour create another
    // brush, which takes the lowest free slot, 2.
    writer.header.objects = 3;
    // Objects are selected by slot number, so the order of creation matters: the pen must come
    // first to be 0 and the brush second to be 1.
    writer.create_pen(PS_NULL, 0, 0).select(0).create_brush(BS_SOLID, colour).select(1);
}

void fill(WmfWriter& writer, int left, int top, int right, int bottom)
{
    writer.box_record(META_RECTANGLE, {left, top, right, bottom});
}

TEST(WmfPainter, BinaryRasterOperationsCombineThePenWithWhatIsThere)
{
    // Worked per channel on the colour bits: R2_NOT inverts the blue beneath, 0000FF to FFFF00,
    // and R2_NOTCOPYPEN inverts the red, FF0000 to 00FFFF. Red and blue share no bits, so
    // R2_MASKPEN leaves black, while R2_XORPEN and R2_MERGEPEN both give FF00FF. The result stays
    // opaque in each case.
    const struct {
        std::uint16_t rop;
        QRgb expected;  // red drawn over blue
    } cases[] = {
        {R2_COPYPEN, 0xFFFF0000}, {R2_NOP, 0xFF0000FF},   {R2_BLACK, 0xFF000000},   {R2_WHITE, 0xFFFFFFFF},
        {R2_NOT, 0xFFFFFF00},     {R2_XORPEN, 0xFFFF00FF}, {R2_MASKPEN, 0xFF000000}, {R2_MERGEPEN, 0xFFFF00FF},
        {R2_NOTCOPYPEN, 0xFF00FFFF},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        no_pen_and_brush(writer, 0x0000FF);
        fill(writer, 0, 0, 100, 100);
        // The operation is set after the blue is laid down, so that the blue is painted in the
        // default mode and only the red is combined with it.
        writer.create_brush(BS_SOLID, 0xFF0000).select(2).record(META_SETROP2, {c.rop});
        fill(writer, 20, 20, 80, 80);
        EXPECT_EQ(render(writer).pixel(50, 50), c.expected) << c.rop;
    }
}

// A mask whose left column is white and right column black, then a picture whose left column
// is red and right column white: the classic transparent transfer.
WmfParams stretch_dib(std::uint32_t rop, const std::vector<std::uint32_t>& palette)
{
    encode::BmpFields fields;
    fields.width = 2;
    fields.height = 1;
    fields.bit_count = 8;
    fields.clr_used = 2;
    fields.palette = palette;
    // One row of two palette indices, padded to the four bytes a DIB row is aligned to.
    fields.pixel_data = {0, 1, 0, 0};
    // After the operation and the colour usage come the source's height 1, width 2, y and x, then
    // the same four for the target, heights first. Stretched to 100 x 100, each source pixel
    // covers 50 columns, which is why the tests look at x = 25 and x = 75.
    return WmfParams().dword(rop).word(0).word(1).word(2).word(0).word(0).word(100).word(100).word(0).word(0)
        .bytes(encode::write_dib(fields));
}

TEST(WmfPainter, AMaskAndItsPictureDrawThePictureThroughTheMask)
{
    // On the left, or with white gives white, and white and red gives red. On the right, or with
    // black and then and with white both keep what was there, which is nothing.
    WmfWriter through_mask;
    through_mask.record(META_STRETCHDIB, stretch_dib(0x00EE0086, {0xFFFFFF, 0x000000}));  // SRCPAINT
    through_mask.record(META_STRETCHDIB, stretch_dib(0x008800C6, {0xFF0000, 0xFFFFFF}));  // SRCAND
    // The opposite order of operations: and with black clears the left to black, and or with red
    // makes it red. On the right, and with white and or with black change nothing.
    WmfWriter inverse_mask;
    inverse_mask.record(META_STRETCHDIB, stretch_dib(0x008800C6, {0x000000, 0xFFFFFF}));  // SRCAND
    inverse_mask.record(META_STRETCHDIB, stretch_dib(0x00EE0086, {0xFF0000, 0x000000}));  // SRCPAINT
    for (const WmfWriter* writer : {&through_mask, &inverse_mask}) {
        const QImage image = render(*writer);
        EXPECT_EQ(image.pixel(25, 50), 0xFFFF0000u);
        EXPECT_EQ(qAlpha(image.pixel(75, 50)), 0) << "the background shows where the mask is clear";
    }
}

TEST(WmfPainter, ALoneMaskLeavesTheBackgroundWhereItChangesNothing)
{
    WmfWriter writer;
    writer.record(META_STRETCHDIB, stretch_dib(0x00EE0086, {0xFFFFFF, 0x000000}));  // black ors nothing
    // The rectangle lies wholly outside the 100 x 100 picture, so it adds no pixel of its own to
    // those checked below.
    writer.box_record(META_RECTANGLE, {200, 200, 300, 300});  // any other call draws the mask
    const QImage image = render(writer);
    EXPECT_EQ(image.pixel(25, 50), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(image.pixel(75, 50)), 0);
}

TEST(WmfPainter, ClipRecordsLimitTheDrawingUntilRestored)
{
    WmfWriter writer;
    no_pen_and_brush(writer, 0x00FF00);
    // Saved before either clip record, so that RestoreDC with -1, the latest save, brings back the
    // unclipped state.
    writer.record(META_SAVEDC);
    writer.box_record(META_INTERSECTCLIPRECT, {10, 10, 90, 90});
    writer.box_record(META_EXCLUDECLIPRECT, {40, 40, 60, 60});
    fill(writer, 0, 0, 100, 100);
    writer.record(META_RESTOREDC, {-1});
    writer.create_brush(BS_SOLID, 0xFF0000).select(2);
    // This corner lies outside the 10..90 clip, so red can appear here only once the clip is
    // lifted. It stops at 5 to leave the pixel checked at x = 7 untouched.
    fill(writer, 0, 0, 5, 5);
    const QImage image = render(writer);
    EXPECT_EQ(qAlpha(image.pixel(7, 50)), 0) << "outside the intersected rectangle";
    EXPECT_EQ(image.pixel(20, 50), 0xFF00FF00u);
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0) << "inside the excluded one";
    EXPECT_EQ(image.pixel(2, 2), 0xFFFF0000u) << "after RestoreDC the clip is gone";
}

QImage text_at_centre(std::uint16_t align, int escapement)
{
    WmfWriter writer;
    writer.header.objects = 1;
    writer.create_font({.height = -20, .escapement = escapement, .face = QStringLiteral("DejaVu Sans")}).select(0);
    // With an opaque background the cell behind the letters would count as ink, and the bounds
    // would measure the cell instead of the glyphs.
    writer.record(META_SETBKMODE, {TRANSPARENT}).record(META_SETTEXTALIGN, {align});
    writer.text(50, 50, QStringLiteral("HHH"), 0);
    return render(writer);
}

// The reference point is (50, 50), and escapement counts tenths of a degree, so 900 is a quarter
// turn that runs the text upwards. H has no descender, so the ink ends at the baseline. QRect's
// right and bottom are the last pixel inside, hence right() < 50 for text that ends at x = 50.
TEST(WmfPainter, TextIsAlignedAndTurnedAsItsRecordsSay)
{
    const struct {
        const char* name;
        std::uint16_t align;
        int escapement;
        std::function<bool(const QRect&)> placed;
    } cases[] = {
        {"left, top", TA_LEFT | TA_TOP, 0, [](const QRect& r) { return r.left() >= 50 && r.top() >= 50; }},
        {"right, bottom", TA_RIGHT | TA_BOTTOM, 0, [](const QRect& r) { return r.right() < 50 && r.bottom() < 50; }},
        {"centre, baseline", TA_CENTER | TA_BASELINE, 0,
         [](const QRect& r) { return r.left() < 45 && r.right() > 55 && r.bottom() < 51 && r.top() < 40; }},
        {"turned a quarter, counter-clockwise", TA_LEFT | TA_BASELINE, 900,
         [](const QRect& r) { return r.bottom() < 51 && r.top() < 30 && r.width() < r.height(); }},
    };
    for (const auto& c : cases) {
        const QRect bounds = inked(text_at_centre(c.align, c.escapement));
        // Needed beside the placement check: an empty QRect has right and bottom of -1 and would
        // pass as "right, bottom".
        EXPECT_FALSE(bounds.isEmpty()) << c.name;
        EXPECT_TRUE(c.placed(bounds)) << c.name << ": drawn in " << bounds.x() << "," << bounds.y() << " "
                                      << bounds.width() << "x" << bounds.height();
    }
}

TEST(WmfPainter, TransparentTextLetsWhatIsBeneathShowBetweenItsLetters)
{
    const auto metafile = wmf_parse(encode::encode_caption_on_gradient_wmf(), default_limits);
    ASSERT_TRUE(metafile);
    const QImage image = wmf_render(*metafile, QSize(192, 96));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // An assertion rather than an expectation, so that a white cell is reported once and
            // not for each of its pixels.
            ASSERT_FALSE(qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
                << "a white cell behind the text at " << x << "," << y;
            // Adds one for each pixel dark in both green and blue. The local count hides the
            // function inked within this test.
            inked += qGreen(pixel) < 40 && qBlue(pixel) < 40;
        }
    EXPECT_GT(inked, 50) << "the letters are drawn";
}

// EXTTEXTOUT with ETO_OPAQUE fills its rectangle in the background colour, with text or
// without (programs fill rectangles so), whatever the background mode, and however small its
// font: a logical unit here is a hundredth of a pixel, and a font of 1 too small to draw.
TEST(WmfPainter, ExtTextOutOpaqueFillsItsRectangleWithOrWithoutText)
{
    for (const int font_height : {-1000, -1}) {
        for (const std::string text : {"", "x"}) {
            WmfWriter writer;
            writer.header.objects = 1;
            writer.record(META_SETWINDOWEXT, {10000, 10000}).create_font({.height = std::int16_t(font_height)}).select(0);
            writer.record(META_SETBKCOLOR, WmfParams().colorref(0x00FFFF)).record(META_SETBKMODE, {TRANSPARENT});
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            // The text starts at y 2200, x 1200, and the rectangle follows as left, top, right,
            // bottom. At 100 units a pixel it runs from 10 to 60 across and from 20 to 70 down,
            // the 50 x 50 bounds expected below.
            writer.record(META_EXTTEXTOUT, WmfParams{2200, 1200, int(bytes.size()), ETO_OPAQUE}
                                               .word(1000).word(2000).word(6000).word(7000).bytes(bytes));
            const QImage image = render(writer);
            const std::string name = '"' + text + "\" in a font of " + std::to_string(font_height);
            // Far from the text's start at pixel (12, 22), so the fill shows here even when a
            // letter is drawn.
            EXPECT_EQ(image.pixel(50, 60), 0xFF00FFFFu) << name;
            EXPECT_EQ(inked(image), QRect(10, 20, 50, 50)) << name;
        }
    }
}

TEST(WmfPainter, ExtTextOutClippedDrawsItsTextInsideItsRectangleOnly)
{
    WmfWriter writer;
    writer.header.objects = 1;
    writer.create_font({.height = -60}).select(0);
    const std::vector<std::uint8_t> text = {'W', 'W', 'W'};
    // Three letters this large, starting at x = 10, would run well past the rectangle's right edge
    // at 40 if they were not clipped.
    writer.record(META_EXTTEXTOUT, WmfParams{20, 10, 3, ETO_CLIPPED}.word(0).word(0).word(40).word(100).bytes(text));
    const QRect ink = inked(render(writer));
    // Without this, a drawing with no text at all would pass, since an empty rectangle's right is
    // -1.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), 40);
}

TEST(WmfPainter, ArcsRunCounterClockwiseFromStartToEnd)
{
    WmfWriter writer;
    no_pen_and_brush(writer, 0xFF0000);
    // A pie in the box 0..100 from the ray to the right round to the ray upwards.
    writer.record(META_PIE, {0, 50, 50, 100, 100, 100, 0, 0});
    const QImage image = render(writer);
    EXPECT_EQ(image.pixel(75, 25), 0xFFFF0000u) << "upper right";
    // The middles of the other three quarters, about 35 pixels from the centre and so well within
    // the radius of 50: a clockwise sweep would fill them and leave the upper right empty.
    for (const QPoint outside : {QPoint(25, 25), QPoint(25, 75), QPoint(75, 75)})
        EXPECT_EQ(qAlpha(image.pixel(outside)), 0) << outside.x() << "," << outside.y();
}

}  // namespace
}  // namespace pixolo::picture
