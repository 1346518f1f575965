// The metafile's face: the probe, the parse with its natural size and its decisions on damaged
// input, the rendering of our encoder's pictures.

#include "platform/picture/wmf/wmf.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "encode/wmf_encoder.h"
#include "inked.h"
#include "platform/picture/wmf/format.h"
#include "recording_canvas.h"

namespace pixolo::picture {
namespace {

using encode::Encoded;
using encode::WmfParams;
using encode::WmfWriter;
using namespace wmf;

// A plain header: type 1, 9 words, version 0x0300, size, no objects, largest record, 0.
constexpr std::uint8_t plain_header[] = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
// Eighteen bytes, which is the 9 words the header itself gives as its size. The cut-short cases
// below drop one or two bytes from the end of this array, so they test a short header only while
// the array is exactly one header long.
static_assert(sizeof(plain_header) == header_bytes);

// Copies the plain header and overwrites it from byte 0, so a case lists bytes only up to the last
// one it changes: {1, 0, 9, 0, 0, 2} turns the version 0x0300 into 0x0200, and {} leaves the
// header as it is. The copy does not grow the vector, so the list must not be longer than the
// header.
Encoded with_header(std::initializer_list<std::uint8_t> changes_at_start)
{
    Encoded bytes(std::begin(plain_header), std::end(plain_header));
    std::copy(changes_at_start.begin(), changes_at_start.end(), bytes.begin());
    return bytes;
}

// The two kinds need different amounts of data. The placeable key is enough by its four bytes
// alone, while a plain header has no key and must be there whole: with one byte off its end it is
// no longer recognised.
TEST(WmfProbe, KnowsPlaceableAndPlainHeaders)
{
    const struct {
        const char* name;
        Encoded bytes;
        bool expected;
    } cases[] = {
        {"the placeable key alone", {0xD7, 0xCD, 0xC6, 0x9A}, true},
        {"a plain header in memory", with_header({}), true},
        {"a plain header on disk, version 1", with_header({2, 0, 9, 0, 0, 1}), true},
        {"type 3", with_header({3}), false},
        {"a header of 10 words", with_header({1, 0, 10}), false},
        {"version 0x0200", with_header({1, 0, 9, 0, 0, 2}), false},
        {"a plain header cut short", Encoded(std::begin(plain_header), std::end(plain_header) - 1), false},
        {"a bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wmf_probe(c.bytes), c.expected) << c.name;
}

// The natural size is the box's extent times 1440 over the units per inch: 300 units at 96 per
// inch are 300 * 1440 / 96 = 4500 twips. A mirrored box keeps its negative extents in the frame,
// so the direction is not lost, while the size in twips is positive. The twips are compared
// exactly, so the expected values multiply before they divide, and a different order in the parser
// could differ in the last bit.
TEST(WmfParse, APlaceableFilesNaturalSizeIsItsBoxAtItsUnitsPerInch)
{
    const struct {
        encode::WmfBox box;
        std::uint16_t inch;
        Twips width, height;
        QRectF frame;
    } cases[] = {
        {{0, 0, 1440, 720}, 1440, 1440, 720, {0, 0, 1440, 720}},
        {{0, 0, 8270, 8806}, 2540, 8270.0 * 1440 / 2540, 8806.0 * 1440 / 2540, {0, 0, 8270, 8806}},
        {{100, 50, 400, 250}, 96, 4500, 3000, {100, 50, 300, 200}},
        {{400, 250, 100, 50}, 96, 4500, 3000, {400, 250, -300, -200}},  // mirrored
        {{-10, -10, 10, 10}, 1, 28800, 28800, {-10, -10, 20, 20}},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        const auto metafile = wmf_parse(writer.placeable(c.box, c.inch), default_limits);
        ASSERT_TRUE(metafile) << c.inch;
        EXPECT_TRUE(metafile->placeable);
        EXPECT_EQ(metafile->width_twips, c.width) << c.inch;
        EXPECT_EQ(metafile->height_twips, c.height) << c.inch;
        EXPECT_EQ(metafile->frame, c.frame) << c.inch;
        EXPECT_EQ(metafile->units_per_inch, c.inch);
    }
}

TEST(WmfParse, TheChecksumIsNotChecked)
{
    Encoded bytes = WmfWriter().placeable({0, 0, 100, 100}, 1440);
    // Byte 20 is the low byte of the checksum, the last field of the placeable header. Flipping
    // all its bits guarantees a wrong sum whatever the encoder wrote.
    bytes[20] ^= 0xFF;
    EXPECT_TRUE(wmf_parse(bytes, default_limits));
}

// The rule for plain metafiles, in metafile.h: the window in force when the drawing starts,
// when there is one; else what the drawing covers; a unit a pixel, or what a fixed mapping
// mode makes it.
TEST(WmfParse, APlainFileIsSizedByItsWindowElseByItsDrawing)
{
    constexpr double twips = 1440, pixels = 96;
    const auto rectangle = [](WmfWriter& w, int left, int top, int right, int bottom) {
        w.box_record(META_RECTANGLE, {left, top, right, bottom});
    };
    // The font goes into slot 0, the first one free, and needs a header that announces one object.
    // A height of -20 asks for an em of 20 units. The frames below follow from it: a cell is 1.2
    // em or 24 units high, a narrow character 0.6 em or 12 wide, a wide one a full em.
    const auto font = [](WmfWriter& w, std::uint16_t align) {
        w.header.objects = 1;
        w.create_font({.height = -20, .charset = SHIFTJIS_CHARSET}).select(0).record(META_SETTEXTALIGN, {align});
    };
    // Record parameters stand in the file's order, which often puts y before x: META_SETWINDOWEXT
    // with {600, 800} is a window 800 wide and 600 high. In the same way META_EXTTEXTOUT starts
    // with y, x, the character count and the options, and only then gives its rectangle as left,
    // top, right, bottom.
    const struct {
        const char* name;
        std::function<void(WmfWriter&)> records;
        QRectF frame;
        double units_per_inch;
    } cases[] = {
        {"the window", [&](WmfWriter& w) { w.window(100, 200, 3000, 2000); rectangle(w, 0, 0, 10, 10); },
         {100, 200, 3000, 2000}, pixels},
        {"an extent without an origin", [](WmfWriter& w) { w.record(META_SETWINDOWEXT, {600, 800}); }, {0, 0, 800, 600},
         pixels},
        {"a window upside down", [](WmfWriter& w) { w.window(0, 1000, 1000, -1000); }, {0, 1000, 1000, -1000}, pixels},
        {"the window in force when the drawing starts",
         [&](WmfWriter& w) {
             // Windows set before anything is drawn replace one another, so the two of 1 by 1
             // leave no trace and the last one sizes the picture.
             w.window(0, 0, 1, 1).window(0, 0, 1, 1).window(0, 0, 14203, 7190);
             rectangle(w, 0, 0, 10, 10);
         },
         {0, 0, 14203, 7190}, pixels},
        {"not a window set once the drawing has started",
         [&](WmfWriter& w) { w.window(0, 0, 300, 200); rectangle(w, 0, 0, 10, 10); w.window(5, 5, 900, 900); },
         {0, 0, 300, 200}, pixels},
        {"MM_ANISOTROPIC's window in pixels",
         [&](WmfWriter& w) {
             w.record(META_SETMAPMODE, {MM_ANISOTROPIC}).window(0, 0, 324, 252);
             rectangle(w, 0, 0, 10, 10);
         },
         {0, 0, 324, 252}, pixels},
        {"MM_ISOTROPIC's window in pixels",
         [&](WmfWriter& w) {
             w.record(META_SETMAPMODE, {MM_ISOTROPIC}).window(0, 0, 500, 400);
             rectangle(w, 0, 0, 10, 10);
         },
         {0, 0, 500, 400}, pixels},
        {"MM_TEXT's window in pixels",
         [&](WmfWriter& w) {
             // The window is larger than the 250 by 250 drawing, so the expected 300 by 300 can
             // only come from the window.
             w.record(META_SETMAPMODE, {MM_TEXT}).window(0, 0, 300, 300);
             rectangle(w, 0, 0, 250, 250);
         },
         {0, 0, 300, 300}, pixels},
        {"the drawing", [&](WmfWriter& w) { rectangle(w, 100, 200, 1100, 700); }, {100, 200, 1000, 500}, pixels},
        {"the drawing's union",
         [&](WmfWriter& w) {
             // Each shape pushes out a different side: the polyline the left to -50, the ellipse
             // the bottom to 300, the text the right to 400 + 0.6 * 16 = 409.6. The width is
             // therefore 409.6 + 50 = 459.6.
             w.poly_record(META_POLYLINE, {-50, 0, 10, 10});
             w.box_record(META_ELLIPSE, {0, 0, 100, 300});
             w.text(400, 20, QStringLiteral("x"), 0);  // the default font, 16 pixels high
         },
         {-50, 0, 459.6, 300}, pixels},
        {"text's cells, from its top left",
         [&](WmfWriter& w) { font(w, TA_TOP | TA_LEFT); w.text_out(100, 100, QStringLiteral("ab"), 0); },
         {100, 100, 24, 24}, pixels},
        {"text's cells, centred on its baseline",
         [&](WmfWriter& w) { font(w, TA_BASELINE | TA_CENTER); w.text(100, 100, QStringLiteral("ab"), 0); },
         {88, 80.8, 24, 24}, pixels},
        {"text's cells, to the left of its bottom right, wide characters a full em",
         [&](WmfWriter& w) {
             // The reference point is the bottom right corner of the text, so the cells reach left
             // and up from it: two wide characters of 20 units start at 100 - 40 = 60, and the 24
             // unit cell at 100 - 24 = 76.
             font(w, TA_BOTTOM | TA_RIGHT);
             w.text(100, 100, QStringLiteral("写真"), SHIFTJIS_CHARSET);
         },
         {60, 76, 40, 24}, pixels},
        {"an ETO_OPAQUE fill without text, its rectangle",
         [](WmfWriter& w) { w.record(META_EXTTEXTOUT, {50, 50, 0, ETO_OPAQUE, 40, 30, 160, 130}); }, {40, 30, 120, 100},
         pixels},
        {"text's cells by its own advances",
         [&](WmfWriter& w) { font(w, TA_TOP); w.text(0, 0, QStringLiteral("ab"), 0, {30, 50}); }, {0, 0, 80, 24}, pixels},
        {"the drawing under a window origin",
         [&](WmfWriter& w) { w.record(META_SETWINDOWORG, {50, 50}); rectangle(w, 100, 100, 300, 200); }, {50, 50, 200, 100},
         pixels},
        {"MM_LOMETRIC's tenths of a millimetre, its window ignored",
         [&](WmfWriter& w) {
             // 254 tenths of a millimetre are one inch, or 1440 twips. In this mode y grows
             // upwards, so the bottom of -127 lies half an inch below the origin and comes out as
             // +720 in the frame. Were the 10 by 10 window not ignored, it would set the frame
             // instead.
             w.record(META_SETMAPMODE, {MM_LOMETRIC}).record(META_SETWINDOWEXT, {10, 10});
             rectangle(w, 0, 0, 254, -127);
         },
         {0, 0, 1440, 720}, twips},
        {"MM_TWIPS", [&](WmfWriter& w) { w.record(META_SETMAPMODE, {MM_TWIPS}); rectangle(w, 0, 0, 1440, -360); },
         {0, 0, 1440, 360}, twips},
    };
    for (const auto& c : cases) {
        WmfWriter writer;
        c.records(writer);
        const auto metafile = wmf_parse(writer.plain(), default_limits);
        // The message is evaluated only when the assertion fails, which is also the only time
        // there is a failure to ask for its reason.
        ASSERT_TRUE(metafile) << c.name << ": " << metafile.failure().reason;
        EXPECT_FALSE(metafile->placeable) << c.name;
        // QRectF compares approximately, which fractional frames such as 459.6 and 80.8 rely on,
        // as their sums need not be exact in binary.
        EXPECT_EQ(metafile->frame, c.frame) << c.name << ": " << metafile->frame.x() << "," << metafile->frame.y() << " "
                                            << metafile->frame.width() << "x" << metafile->frame.height();
        // The frame may have a negative extent, as the window upside down does, but the natural
        // size may not. At 96 units per inch a unit is 15 twips; in the fixed mapping modes the
        // frame is already in twips and the factor is 1.
        EXPECT_DOUBLE_EQ(metafile->width_twips, std::abs(c.frame.width()) * 1440 / c.units_per_inch) << c.name;
        EXPECT_DOUBLE_EQ(metafile->height_twips, std::abs(c.frame.height()) * 1440 / c.units_per_inch) << c.name;
        EXPECT_EQ(metafile->units_per_inch, c.units_per_inch) << c.name;
    }
}

TEST(WmfParse, APlainListingIsAsLargeAsItsText)
{
    const auto metafile = wmf_parse(encode::encode_plain_listing_wmf(22), default_limits);
    ASSERT_TRUE(metafile) << metafile.failure().reason;
    const QSize natural(int(std::lround(twips_to_pixels(metafile->width_twips))),
                        int(std::lround(twips_to_pixels(metafile->height_twips))));
    // 21 steps of 15 pixels make 315, and the last line's own 16 pixels bring it to 331.
    EXPECT_EQ(natural.height(), 331) << "from the first line's top to the last line's bottom, 15 apart";
    EXPECT_GT(natural.width(), 72 + 150) << "the deepest indent and a line's advance";
    EXPECT_LT(natural.width(), 300);
    const QRect text = inked(wmf_render(*metafile, natural));
    EXPECT_GT(text.height(), natural.height() * 9 / 10) << "every line is shown";
    // QRect::right() is the last column inside the rectangle, so this demands that the image's
    // final column stays empty. Ink touching it would suggest a line running on past the edge.
    EXPECT_LT(text.right(), natural.width() - 1) << "no line is cut at the right";
}

// Every pixel of the image from left to right is of this colour, in the middle row.
bool row_is(const QImage& image, QRgb colour)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, image.height() / 2) != colour)
            return false;
    return true;
}

TEST(WmfRender, APlainFilesDrawingFillsTheImage)
{
    WmfWriter writer;
    writer.header.objects = 2;
    // The origin shifts the rectangle to 800..1800 by 400..900, yet it stays 1000 by 500. The 40
    // by 20 image has the same proportions, so the fill must reach its corners; the null pen keeps
    // an outline from colouring them differently.
    writer.record(META_SETWINDOWORG, {-300, -300});  // moves the drawing, not its size
    writer.create_pen(PS_NULL, 0, 0).select(0).create_brush(BS_SOLID, 0xFF0000).select(1);
    writer.box_record(META_RECTANGLE, {500, 100, 1500, 600});
    const auto metafile = wmf_parse(writer.plain(), default_limits);
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->width_twips, 1000 * 15);
    const QImage image = wmf_render(*metafile, QSize(40, 20));
    EXPECT_TRUE(row_is(image, 0xFFFF0000));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(39, 19), 0xFFFF0000u);
}

// Lays out a record by hand: its size in 16-bit words, then its function, both low byte first. The
// size is whatever the caller claims and is not derived from the parameters, which is how the
// cases below make records that lie. An honest size counts the header too, so 3 is the smallest.
Encoded record_bytes(std::uint32_t words, std::uint16_t function, std::initializer_list<std::uint8_t> params = {})
{
    Encoded bytes = {std::uint8_t(words), std::uint8_t(words >> 8), std::uint8_t(words >> 16), std::uint8_t(words >> 24),
                     std::uint8_t(function), std::uint8_t(function >> 8)};
    bytes.insert(bytes.end(), params);
    return bytes;
}

// A placeable file of one META_SETBKMODE, then these bytes where the next record would be.
Encoded after_one_record(const Encoded& bytes)
{
    WmfWriter writer;
    // The good record in front gives the walk something to keep: an expected count of 1 shows that
    // the parser stopped at the bytes after it without losing what it had already read.
    writer.record(META_SETBKMODE, {TRANSPARENT}).raw(bytes);
    return writer.placeable({0, 0, 100, 100}, 1440);
}

// The count must not exceed the size of the bytes, as nothing checks it here.
Encoded first_bytes(const Encoded& bytes, std::size_t count)
{
    return Encoded(bytes.begin(), bytes.begin() + std::ptrdiff_t(count));
}

// Each change is an offset from the start of the file and its new byte. Bytes 10 and 11 hold the
// box's right edge, so zeroing them gives a box from 0 to 0; bytes 14 and 15 hold the units per
// inch. The checksum is not recomputed, so these cases test the changed field only because the
// parser ignores the checksum.
Encoded placeable_with(std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes)
{
    Encoded bytes = WmfWriter().placeable({0, 0, 100, 100}, 1440);
    for (const auto& [at, value] : changes)
        bytes[at] = value;
    return bytes;
}

// Damage in the headers, or a picture without a size, refuses the file; damage among the records
// only ends the walk, and the records before it are kept. Exceeding a limit is reported apart from
// both, through the failure's beyond_limits. A record of 0 words would never advance the walk, and
// one of 1 or 2 words cannot hold its own header.
TEST(WmfParse, DamagedInputIsRefusedOrCutShortAsDecided)
{
    Limits three_records;
    three_records.max_metafile_records = 3;
    WmfWriter four;
    for (int i = 0; i < 4; ++i)
        four.record(META_SAVEDC);
    WmfWriter nothing_to_size_by;
    // Neither record draws, and the window is 100 wide but 0 high, so both ways of sizing a plain
    // file come up empty.
    nothing_to_size_by.record(META_SETBKMODE, {TRANSPARENT}).record(META_SETWINDOWEXT, {0, 100});
    enum Outcome { refused, too_large, parsed };
    const struct {
        const char* name;
        Encoded bytes;
        Outcome outcome;
        std::size_t records = 0;
        Limits limits = default_limits;
    } cases[] = {
        {"nothing", {}, refused},
        {"a header cut short", Encoded(std::begin(plain_header), std::end(plain_header) - 2), refused},
        {"a placeable header alone", first_bytes(WmfWriter().placeable({0, 0, 1, 1}, 1440), placeable_header_bytes), refused},
        {"an unknown version", with_header({1, 0, 9, 0, 0, 2}), refused},
        {"no units per inch", placeable_with({{14, 0}, {15, 0}}), refused},
        {"an empty bounding box", placeable_with({{10, 0}, {11, 0}}), refused},
        {"a plain file with nothing to size by", nothing_to_size_by.plain(), refused},
        {"a record of 0 words ends the walk", after_one_record(record_bytes(0, META_SAVEDC)), parsed, 1},
        {"a record of 1 word", after_one_record(record_bytes(1, META_SAVEDC)), parsed, 1},
        {"a record of 2 words", after_one_record(record_bytes(2, META_SAVEDC)), parsed, 1},
        {"a record past the end", after_one_record(record_bytes(100, META_SAVEDC)), parsed, 1},
        {"a record of 2^32 - 1 words", after_one_record(record_bytes(0xFFFFFFFF, META_SAVEDC)), parsed, 1},
        {"half a record header", after_one_record({5, 0, 0}), parsed, 1},
        {"data after META_EOF", after_one_record({3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x02, 0x01, 1, 0}), parsed, 1},
        {"more records than the limit", four.placeable({0, 0, 10, 10}, 1440), too_large, 0, three_records},
        {"a natural size beyond the limits", WmfWriter().placeable({0, 0, 32767, 1}, 1), too_large},
    };
    for (const auto& c : cases) {
        const auto metafile = wmf_parse(c.bytes, c.limits);
        // Three outcomes from one result: the failure is looked at only when there is no metafile,
        // and beyond_limits then tells too large from refused. The last case is too large by its
        // size alone: 32767 units at 1 per inch are 47,184,480 twips, over three million pixels.
        EXPECT_EQ(metafile ? parsed : metafile.failure().beyond_limits ? too_large : refused, c.outcome) << c.name;
        if (metafile) {
            EXPECT_EQ(metafile->records->size(), c.records) << c.name;
        }
    }
}

// The slot count is the smaller of what the header announces and what the limits allow: 65535
// against 16 gives 16, 5 against 16 gives 5. A header can therefore not make the player set aside
// a table larger than the limit.
TEST(WmfParse, TheObjectTableIsBoundedByTheLimitsNotByTheHeader)
{
    WmfWriter writer;
    writer.header.objects = 65535;
    Limits limits;
    limits.max_metafile_objects = 16;
    EXPECT_EQ(wmf_parse(writer.placeable({0, 0, 10, 10}, 1440), limits)->object_slots, 16u);
    writer.header.objects = 5;
    EXPECT_EQ(wmf_parse(writer.placeable({0, 0, 10, 10}, 1440), limits)->object_slots, 5u);
}

// Records that make no sense, each played onto the recording canvas and into pixels: nothing
// may crash, hang or allocate what the data merely claims.
TEST(WmfPlay, DamagedRecordsAreSurvived)
{
    const std::vector<std::pair<const char*, std::function<void(WmfWriter&)>>> cases = {
        {"selecting and deleting empty slots", [](WmfWriter& w) { w.select(0).select(65535).delete_object(9); }},
        {"RestoreDC without SaveDC", [](WmfWriter& w) { w.record(META_RESTOREDC, {-1}).record(META_RESTOREDC, {32767}); }},
        {"RestoreDC of -32768", [](WmfWriter& w) { w.record(META_SAVEDC).record(META_RESTOREDC, {-32768}); }},
        {"extents of 0", [](WmfWriter& w) { w.window(0, 0, 0, 0).record(META_SETVIEWPORTEXT, {0, 0}); }},
        {"scaling without end",
         [](WmfWriter& w) {
             // Each record multiplies both viewport extents by 32767 / 1. Forty of them come to a
             // factor of about 10^180, far beyond any integer type, before a rectangle of the
             // widest coordinates is mapped through it.
             for (int i = 0; i < 40; ++i)
                 w.record(META_SCALEVIEWPORTEXT, {1, 32767, 1, 32767});
             w.box_record(META_RECTANGLE, {-32768, -32768, 32767, 32767});
         }},
        {"a huge font at a huge scale",
         [](WmfWriter& w) {
             // -32768 is the one 16-bit height whose absolute value does not fit in 16 signed
             // bits, and the window of 1 by 1 stretches it further.
             w.record(META_SETWINDOWEXT, {1, 1}).create_font({.height = -32768}).select(0);
             w.text(0, 0, QStringLiteral("big"), 0);
         }},
        {"a string longer than its record", [](WmfWriter& w) { w.record(META_TEXTOUT, {30000, 0x4141}); }},
        {"a negative string length", [](WmfWriter& w) { w.record(META_EXTTEXTOUT, {0, 0, -5, 0}); }},
        {"an ExtTextOut rectangle cut short", [](WmfWriter& w) { w.record(META_EXTTEXTOUT, {0, 0, 1, ETO_CLIPPED, 0}); }},
        {"a region claiming many scans",
         [](WmfWriter& w) { w.record(META_CREATEREGION, {0, 6, 0, 0, 0, 32767, 0, 0, 0, 9, 9, 2, 0}); }},
        {"a DIB claiming a giant bitmap",
         [](WmfWriter& w) {
             // The source bitmap claims 60000 by 60000 pixels of 32 bits, about 14.4 GB, while the
             // record ends right after the bit count. Memory must not be allocated on the header's
             // word.
             w.record(META_STRETCHDIB, WmfParams().dword(SRCCOPY_CODE).word(0).word(1).word(1).word(0).word(0).word(10)
                                           .word(10).word(0).word(0).dword(40).dword(60000).dword(60000).word(1).word(32));
         }},
        {"a Bitmap16 claiming a giant bitmap",
         [](WmfWriter& w) {
             // 32767 rows of 8192 bytes would be about 268 MB, yet the record carries a single
             // word of bits.
             w.record(META_BITBLT, WmfParams().dword(SRCCOPY_CODE).word(0).word(0).word(1).word(1).word(0).word(0)
                                       .word(0).word(32767).word(32767).word(8192).word(0x0101).word(0));
         }},
        {"a pattern brush of garbage", [](WmfWriter& w) { w.record(META_DIBCREATEPATTERNBRUSH, {5, 0, 40, 0, 1}).select(0); }},
        {"many objects and saves",
         [](WmfWriter& w) {
             // Thirty times more pens than the ten slots the header announces, and 300 saves that
             // the file never restores.
             for (int i = 0; i < 300; ++i)
                 w.create_pen(PS_DASH, i, 0).record(META_SAVEDC);
         }},
        {"a long dashed line", [](WmfWriter& w) {
             w.record(META_SETVIEWPORTEXT, {32767, 32767}).create_pen(PS_DOT, 0, 0).select(0);
             w.poly_record(META_POLYLINE, {-32768, -32768, 32767, 32767});
         }},
    };
    for (const auto& [name, records] : cases) {
        WmfWriter writer;
        writer.header.objects = 10;
        records(writer);
        const auto metafile = wmf_parse(writer.placeable({0, 0, 100, 100}, 1440), default_limits);
        ASSERT_TRUE(metafile) << name;
        RecordingCanvas canvas;
        wmf_play(*metafile, canvas, QRectF(0, 0, 100, 100), default_limits);
        // Holds even for files that save without restoring or restore without saving, so the
        // player has to close what is left open itself and must not pass on a restore that has no
        // save.
        EXPECT_EQ(canvas.of("save").size(), canvas.of("restore").size()) << name;
        EXPECT_EQ(wmf_render(*metafile, QSize(32, 32)).size(), QSize(32, 32)) << name;
    }
}

// Every prefix of a good file: refused while its headers are incomplete, then a metafile of the
// records it holds whole; each one played into pixels.
TEST(WmfParse, EveryTruncationOfAGoodFileIsSurvived)
{
    const Encoded whole = encode::encode_test_wmf(40, 30);
    const std::size_t headers = placeable_header_bytes + header_bytes;
    std::size_t records = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const auto metafile = wmf_parse(Bytes(whole).first(length), default_limits);
        // Checks both directions: a prefix shorter than the two headers must fail, and one that
        // holds them must parse, even with no whole record behind them.
        ASSERT_EQ(bool(metafile), length >= headers) << length;
        if (!metafile)
            continue;
        // A longer prefix may never yield fewer records than a shorter one. The size is known from
        // the placeable header alone, so it is 40 * 15 = 600 twips from the first prefix that
        // parses.
        EXPECT_GE(metafile->records->size(), records) << length;
        records = metafile->records->size();
        EXPECT_EQ(metafile->width_twips, 600) << length;
        wmf_render(*metafile, QSize(20, 15));
    }
    // Keeps the loop from passing on a picture with hardly any records to cut through.
    EXPECT_GT(records, 30u);
}

TEST(WmfEncoder, TheTestPictureHasExactlyTheNaturalSizeAskedFor)
{
    // 2184 is the last width whose twips fit a signed 16-bit coordinate: 2184 * 15 = 32760, but
    // 2185 * 15 = 32775. The 3000 and 32767 beyond it check that the size stays exact where a box
    // in twips would overflow. Sizes outside 1 to 32767 give no bytes at all, as the last two
    // checks show.
    for (const QSize size : {QSize(1, 1), QSize(320, 240), QSize(2184, 7), QSize(3000, 2000), QSize(32767, 5)}) {
        const auto metafile = wmf_parse(encode::encode_test_wmf(size.width(), size.height()), default_limits);
        ASSERT_TRUE(metafile) << size.width();
        EXPECT_EQ(metafile->width_twips, size.width() * 15.0) << size.width();
        EXPECT_EQ(metafile->height_twips, size.height() * 15.0) << size.width();
    }
    EXPECT_TRUE(encode::encode_test_wmf(0, 10).empty());
    EXPECT_TRUE(encode::encode_test_wmf(32768, 10).empty());
}

// Compares channel by channel, with the tolerance included, and demands a fully opaque pixel. The
// alpha of the expected colour is ignored, so callers can write plain 0xRRGGBB.
bool near(QRgb actual, QRgb expected, int tolerance = 24)
{
    const auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(qRed(actual), qRed(expected)) && close(qGreen(actual), qGreen(expected)) &&
           close(qBlue(actual), qBlue(expected)) && qAlpha(actual) == 255;
}

// The tolerance of 60 is wider than the default so that partly blended pixels of thin lines and
// letters count too. QRect's bottom and right are inside the rectangle, hence the <=. The area
// must lie within the image.
int pixels_near(const QImage& image, QRect area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), colour, 60);
    return count;
}

// Where encode_test_wmf puts its shapes, as fractions of the picture.
TEST(WmfRender, TheTestPictureShowsItsShapesOnATransparentBackground)
{
    const QImage image = wmf_render(*wmf_parse(encode::encode_test_wmf(320, 240), default_limits), QSize(320, 240));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // Turns fractions of the picture into a pixel, rounding down: (0.5, 0.53) is pixel (160, 127).
    // Both fractions must stay below 1.
    const auto at = [&](double x, double y) { return image.pixel(int(x * 320), int(y * 240)); };
    EXPECT_EQ(qAlpha(at(0, 0)), 0) << "outside the card's rounded corner";
    EXPECT_TRUE(near(at(0.5, 0.53), 0xFFF8D0)) << "the card";
    EXPECT_TRUE(near(at(0.23, 0.29), 0xE03030)) << "the disc";
    EXPECT_TRUE(near(at(0.86, 0.40), 0x20A040)) << "the triangle";
    EXPECT_TRUE(near(at(0.70, 0.74), 0xF0C020)) << "the pie";
    EXPECT_TRUE(near(at(0.94, 0.74), 0xFFF8D0)) << "the pie's mouth";
    // 60 by 80 pixels inside the hatched shape. Asking for more than 200 pixels of each colour
    // rules out both a solid fill and a hatch whose gaps were painted with some background colour.
    const QRect hatched(int(0.48 * 320), int(0.10 * 240), 60, 80);
    EXPECT_GT(pixels_near(image, hatched, 0x2040C0), 200) << "the hatch lines";
    EXPECT_GT(pixels_near(image, hatched, 0xFFF8D0), 200) << "between them, in transparent mode, the card";
    EXPECT_GT(pixels_near(image, QRect(int(0.06 * 320), int(0.76 * 240), 140, 40), 0x003080), 100) << "the text";
}

TEST(WmfRender, AnEmptyOrHugeSizeGivesNoImage)
{
    const auto metafile = wmf_parse(encode::encode_test_wmf(10, 10), default_limits);
    EXPECT_TRUE(wmf_render(*metafile, QSize(0, 10)).isNull());
    // At four bytes a pixel this would take 40 GB, so the renderer has to answer with a null
    // image.
    EXPECT_TRUE(wmf_render(*metafile, QSize(100000, 100000)).isNull());
    // A Metafile that no parse has filled still gives an image of the size asked for, not a null
    // one.
    EXPECT_TRUE(wmf_render(Metafile{}, QSize(10, 10)).size() == QSize(10, 10));
}

// A cosmetic vertical line and a black triangle with a diagonal edge, in a box of 100 units.
QImage line_and_triangle(int size)
{
    WmfWriter writer;
    // Objects take slots in the order they are created: the black pen 0, the null pen 1, the brush
    // 2.
    writer.header.objects = 3;
    writer.create_pen(PS_SOLID, 0, 0).select(0);
    writer.poly_record(META_POLYLINE, {25, 0, 25, 100});
    // Without an outline the triangle's diagonal is the edge of the fill alone, so the test below
    // measures that edge and not a pen over it. It runs from (50, 0) to (100, 50), one unit across
    // for each unit down at every size.
    writer.create_pen(PS_NULL, 0, 0).select(1).create_brush(BS_SOLID, 0).select(2);
    writer.poly_record(META_POLYGON, {50, 0, 100, 0, 100, 50});
    return wmf_render(*wmf_parse(writer.placeable({0, 0, 100, 100}, 1440), default_limits), QSize(size, size));
}

TEST(WmfRender, EdgesStaySharpWhenDrawnLarge)
{
    // The same picture at one pixel a unit and at eight. Had it been drawn small and scaled up,
    // the line would be about eight pixels wide at 800 and the diagonal blurred over several.
    for (const int size : {100, 800}) {
        const QImage image = line_and_triangle(size);
        // The one-pixel pen stays about one pixel wide.
        int line = 0;
        // Three quarters down, the row is below the triangle, which ends at half the height, and
        // the left half holds the line at a quarter of the width: column 200 of 800.
        for (int x = 0; x < size / 2; ++x)
            line += qAlpha(image.pixel(x, size * 3 / 4)) > 0;
        EXPECT_LE(line, 2) << size;
        EXPECT_GE(line, 1) << size;
        // The diagonal edge moves one pixel a row, with at most two pixels between inside and out.
        int previous = -1;
        // Stops a row early, because the triangle narrows to a point at the right edge and its
        // last row may have no pixel that counts as inside.
        for (int y = 0; y < size / 2 - 1; ++y) {
            int first_inside = -1, partial = 0;
            for (int x = size / 2; x < size; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // Alpha within 8 of fully clear or fully opaque counts as clear or opaque, so only
                // real blending is counted as partial.
                partial += alpha > 8 && alpha < 247;
                if (first_inside < 0 && alpha >= 128)
                    first_inside = x;
            }
            EXPECT_LE(partial, 2) << size << " row " << y;
            if (previous >= 0) {
                // The edge should move right by exactly one pixel a row; the difference from that
                // may be one either way, for an edge that falls on the boundary between two
                // pixels.
                EXPECT_LE(std::abs(first_inside - previous - 1), 1) << size << " row " << y;
            }
            previous = first_inside;
        }
    }
}

}  // namespace
}  // namespace pixolo::picture
