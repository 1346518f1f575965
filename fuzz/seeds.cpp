// pixolo-fuzz-seeds FOLDER: writes the fuzz targets' seeds into FOLDER/bmp, FOLDER/ico and
// FOLDER/wmf, each made by our own encoders as described beside it: a small picture of every
// kind a decoder reads, and the damaged files whose handling is a decision, so that fuzzing
// starts on every path. The build runs it; the seeds are never edited by hand.

#include <QColorSpace>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "encode/bitmap_array_encoder.h"
#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "platform/picture/wmf/format.h"

namespace {

using namespace pixolo::encode;
using namespace pixolo::picture::wmf;

class SeedFolder {
public:
    explicit SeedFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
    }

    void add(const std::string& name, const Encoded& bytes) const
    {
        std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (bytes.empty() || !out)
            throw std::runtime_error("cannot write the seed " + (folder_ / name).string());
    }

private:
    std::filesystem::path folder_;
};

std::string size_name(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

BmpKind kind_of_depth(int bits)
{
    switch (bits) {
    case 1: return BmpKind::bmp1;
    case 4: return BmpKind::bmp4;
    case 8: return BmpKind::bmp8;
    default: return BmpKind::bmp32;
    }
}

// The test pattern in as few colours as that many bits hold, its top left pixel transparent.
QImage icon_picture(int bits, int size)
{
    QImage image = bmp_test_pattern(kind_of_depth(bits), size, size);
    image.setPixel(0, 0, image.pixel(0, 0) & 0x00FFFFFF);
    return image;
}

// A file header whose pixel offset is 0, before an icon's image: the file is refused, and the
// target reads the image behind the header as an icon's.
Encoded behind_file_header(const Encoded& dib)
{
    Encoded file = {'B', 'M'};
    const auto size = std::uint32_t(14 + dib.size());
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(std::uint8_t(size >> shift));
    file.resize(14, 0);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

BmpFields bit_fields(std::uint32_t header_size, std::uint16_t bits, std::array<std::uint32_t, 4> masks)
{
    BmpFields fields;
    fields.info_header_size = header_size;
    fields.width = 3;
    fields.height = 2;
    fields.bit_count = bits;
    fields.compression = 3;
    fields.masks = masks;
    fields.pixel_data.resize(std::size_t(fields.height) * ((fields.width * bits / 8 + 3) / 4 * 4));
    for (std::size_t i = 0; i < fields.pixel_data.size(); ++i)
        fields.pixel_data[i] = std::uint8_t(i * 37);
    return fields;
}

// A V5 header whose embedded colour profile follows a run-length stream that stops without
// its end of bitmap: the profile's bytes are not pixels.
Encoded v5_profile_after_pixels()
{
    BmpFields fields;
    fields.info_header_size = 124;
    fields.width = 5;
    fields.height = 4;
    fields.bit_count = 8;
    fields.compression = 1;
    fields.clr_used = 2;
    fields.palette = {0xFF0000, 0x00FF00};
    fields.pixel_data = {0x05, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
    fields.cs_type = profile_embedded;
    fields.profile = {0x00, 0x00, 0x0C, 0x48, 'L', 'i', 'n', 'o', 0x02, 0x10, 0x00, 0x00, 'm', 'n', 't', 'r'};
    return write_bmp(fields);
}

// A 4-bit bitmap whose pixel data offset points into its 16-entry palette: the palette is
// read whole, the pixels at the offset.
Encoded offset_inside_palette()
{
    BmpFields fields;
    fields.width = 4;
    fields.height = 2;
    fields.bit_count = 4;
    for (std::uint32_t i = 0; i < 16; ++i)
        fields.palette.push_back(i * 0x0F0F0F);
    fields.pixel_data = {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0};
    fields.pixel_data_offset = 14 + 40 + 12 * 4;
    return write_bmp(fields);
}

void bitmap_seeds(const SeedFolder& bmp)
{
    // Each kind our encoder writes, at widths whose rows end in padding.
    const struct {
        const char* kind;
        int width, height;
    } kinds[] = {{"bmp1", 8, 4},    {"bmp4", 5, 3},    {"bmp8", 7, 5},    {"bmp24", 3, 3},   {"bmp32", 4, 2},
                 {"os2", 5, 5},     {"rle4", 9, 4},    {"rle8", 9, 4},    {"rle24", 9, 4},   {"huffman", 70, 4},
                 {"bmp64", 3, 2},   {"bmpjpeg", 9, 5}, {"bmppng", 9, 5}};
    for (const auto& k : kinds)
        bmp.add(std::string(k.kind) + "_" + size_name(k.width, k.height) + ".bmp",
                encode_test_bmp(k.kind, k.width, k.height));
    bmp.add("bmp8_top_down_6x3.bmp", encode_bmp(bmp_test_pattern(BmpKind::bmp8, 6, 3), {BmpKind::bmp8, true}));
    bmp.add("rgb565_3x2.bmp", write_bmp(bit_fields(40, 16, {0xF800, 0x07E0, 0x001F, 0})));
    bmp.add("v4_alpha_3x2.bmp", write_bmp(bit_fields(108, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})));
    // The pixel data offset points at the masks after the 40-byte header: pixels follow them.
    BmpFields offset_at_masks = bit_fields(40, 16, {0xF800, 0x07E0, 0x001F, 0});
    offset_at_masks.pixel_data_offset = 14 + 40;
    bmp.add("rgb565_offset_at_the_masks_3x2.bmp", write_bmp(offset_at_masks));
    bmp.add("bmp4_offset_inside_the_palette_4x2.bmp", offset_inside_palette());
    for (const int bits : {4, 32})
        bmp.add("icon" + std::to_string(bits) + "_4x4.bmp",
                behind_file_header(encode_icon_dib(icon_picture(bits, 4), {bits, true})));
    bmp.add("v5_profile_after_rle8_5x4.bmp", v5_profile_after_pixels());
    // An embedded profile Qt reads, of Adobe RGB's primaries and a plain gamma: converted.
    const QByteArray adobe = QColorSpace(QColorSpace::Primaries::AdobeRgb, 2.2f).iccProfile();
    bmp.add("v5_adobe_rgb_profile_9x5.bmp",
            encode_bmp(bmp_test_pattern(BmpKind::bmp24, 9, 5), {BmpKind::bmp24, false, {adobe.begin(), adobe.end()}}));
    bmp.add("bitmap_array_3.bmp", encode_bitmap_array(std::vector<Encoded>{
        encode_test_bmp("os2", 6, 4), encode_test_bmp("bmp8", 9, 7), encode_test_bmp("rle24", 12, 9)}));
}

// The first entry's byte count (dwBytesInRes) made smaller by `fewer`.
Encoded first_entry_shortened(Encoded icon, std::uint32_t fewer)
{
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = count << 8 | icon[14 + std::size_t(i)];
    count -= fewer;
    for (std::size_t i = 0; i < 4; ++i)
        icon[14 + i] = std::uint8_t(count >> (8 * i));
    return icon;
}

// A byte of the first IDAT chunk's data flipped, against its checksum.
Encoded idat_damaged(Encoded icon)
{
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    std::search(icon.begin(), icon.end(), std::begin(idat), std::end(idat))[6] ^= 0xFF;
    return icon;
}

// PNG entries that do not decode: each is passed over for the bitmap entry after it, at load
// or, where only inflating its pixels finds the fault, when drawn.
void damaged_icon_seeds(const SeedFolder& ico)
{
    const Encoded png_then_bitmap = encode_icon({{icon_picture(32, 32), 32, true}, {icon_picture(8, 16), 8}});
    ico.add("png_entry_without_iend_then_bitmap.ico", first_entry_shortened(png_then_bitmap, 12));
    ico.add("png_entry_cut_short_then_bitmap.ico", first_entry_shortened(png_then_bitmap, 40));
    ico.add("png_entry_damaged_idat_then_bitmap.ico", idat_damaged(png_then_bitmap));
    ico.add("png_entry_not_inflating_then_bitmap.ico", with_png_pixels_not_inflating(png_then_bitmap));
}

void icon_seeds(const SeedFolder& ico)
{
    for (const auto& [bits, size] : {std::pair{1, 8}, {4, 8}, {8, 6}, {24, 5}, {32, 4}})
        ico.add("bits" + std::to_string(bits) + "_" + size_name(size, size) + ".ico",
                encode_icon({{icon_picture(bits, size), bits}}));
    ico.add("png_8x8.ico", encode_icon({{icon_picture(32, 8), 32, true}}));
    ico.add("three_entries.ico",
            encode_icon({{icon_picture(8, 4), 8}, {icon_picture(32, 6), 32}, {icon_picture(32, 8), 32, true}}));
    damaged_icon_seeds(ico);
}

// Without a placeable header: sized by its window.
Encoded plain_window()
{
    WmfWriter w;
    w.header.objects = 1;
    w.window(10, 20, 300, 200).create_brush(BS_HATCHED, 0x0000FF, HS_CROSS).select(0);
    w.box_record(META_RECTANGLE, {10, 20, 310, 220});
    w.record(META_ARC, {20, 310, 120, 310, 220, 310, 20, 10});
    return w.plain();
}

// Without a placeable header, in MM_ANISOTROPIC: a placeholder window of one unit, then the
// picture's; sized by the window in force when the drawing starts, in pixels.
Encoded plain_window_set_twice()
{
    WmfWriter w;
    w.record(META_SETMAPMODE, {MM_ANISOTROPIC}).window(0, 0, 1, 1).window(0, 0, 324, 252);
    w.box_record(META_ELLIPSE, {0, 0, 324, 252});
    w.window(0, 0, 2, 2).box_record(META_RECTANGLE, {0, 0, 1, 1});
    return w.plain();
}

// Without a placeable header or window, in a fixed mapping mode: sized by its drawing.
Encoded plain_bounds_lometric()
{
    WmfWriter w;
    w.record(META_SETMAPMODE, {MM_LOMETRIC});
    w.poly_record(META_POLYGON, {0, 0, 254, -127, 127, -254});
    w.record(META_MOVETO, {0, 0}).record(META_LINETO, {-100, 200});
    return w.plain();
}

// Each mapping record in turn, a pixel set after each.
Encoded mapping()
{
    WmfWriter w;
    const std::pair<std::uint16_t, WmfParams> records[] = {
        {META_SETMAPMODE, {MM_ANISOTROPIC}}, {META_SETWINDOWORG, {0, 0}},           {META_SETWINDOWEXT, {200, 400}},
        {META_SETVIEWPORTEXT, {100, 100}},   {META_SCALEWINDOWEXT, {1, 2, 3, 4}},   {META_OFFSETVIEWPORTORG, {1, 1}},
        {META_OFFSETWINDOWORG, {-5, 5}},     {META_SCALEVIEWPORTEXT, {2, 1, 1, 2}}, {META_SETMAPMODE, {MM_LOENGLISH}},
    };
    for (const auto& [function, params] : records)
        w.record(function, params).record(META_SETPIXEL, WmfParams().colorref(0xFF0000).word(5).word(5));
    w.box_record(META_ELLIPSE, {0, 0, 300, -300});
    return w.placeable({0, 0, 400, 200}, 1440);
}

// A region made and selected, clip rectangles and an offset, saved and restored.
Encoded clip_save()
{
    WmfWriter w;
    w.header.objects = 2;
    w.record(META_CREATEREGION, {0, 6, 0, 0, 0, 1, 2, 10, 30, 90, 80, 2, 30, 80, 10, 90, 2});
    w.record(META_SELECTCLIPREGION, {0}).record(META_SAVEDC);
    w.box_record(META_INTERSECTCLIPRECT, {0, 0, 150, 150}).box_record(META_EXCLUDECLIPRECT, {20, 20, 40, 40});
    w.record(META_OFFSETCLIPRGN, {5, 5}).create_brush(BS_SOLID, 0x00A000).select(1);
    w.box_record(META_RECTANGLE, {0, 0, 100, 100}).record(META_RESTOREDC, {-1});
    w.record(META_ROUNDRECT, {20, 20, 180, 180, 10, 10});
    return w.placeable({0, 0, 200, 200}, 1440);
}

// A 2 by 2 bitmap of two colours: its left column the first, its right column the second.
Encoded two_colour_dib(QRgb first, QRgb second)
{
    BmpFields fields;
    fields.width = fields.height = 2;
    fields.bit_count = 8;
    fields.clr_used = 2;
    fields.palette = {first, second};
    fields.pixel_data = {0, 1, 0, 0, 0, 1, 0, 0};
    return write_dib(fields);
}

// A picture drawn through its mask, as writers draw transparent bitmaps, and the other
// bit-block records.
Encoded bitmaps()
{
    WmfWriter w;
    w.header.objects = 1;
    const Encoded mask = two_colour_dib(0xFFFFFF, 0), picture = two_colour_dib(0xFF0000, 0xFFFFFF);
    // rop, ColorUsage, SrcHeight, SrcWidth, YSrc, XSrc, DestHeight, DestWidth, yDst, xDst
    const WmfParams stretch = WmfParams().word(0).word(2).word(2).word(0).word(0).word(100).word(100).word(0).word(0);
    w.record(META_STRETCHDIB, WmfParams().dword(0x00EE0086).bytes(stretch.data()).bytes(mask));
    w.record(META_STRETCHDIB, WmfParams().dword(0x008800C6).bytes(stretch.data()).bytes(picture));
    // rop, YSrc, XSrc, Height, Width, YDest, XDest
    w.record(META_DIBBITBLT, WmfParams().dword(SRCCOPY_CODE).word(0).word(0).word(2).word(2).word(150).word(150).bytes(picture));
    w.record(META_DIBCREATEPATTERNBRUSH, WmfParams{BS_DIBPATTERNPT, 0}.bytes(picture)).select(0);
    w.record(META_PATBLT, WmfParams().dword(PATCOPY_CODE).word(50).word(50).word(120).word(10));
    return w.placeable({0, 0, 200, 200}, 1440);
}

// Text in a Shift-JIS font: plain, with its advances, and moving the current position.
Encoded text()
{
    WmfWriter w;
    w.header.objects = 1;
    w.create_font({.height = -300, .escapement = 150, .weight = 700, .italic = true, .underline = true,
                   .charset = SHIFTJIS_CHARSET, .face = QStringLiteral("ＭＳ 明朝")});
    w.select(0).record(META_SETTEXTALIGN, {TA_UPDATECP | TA_BASELINE}).record(META_MOVETO, {300, 50});
    const auto bytes = wmf_text_bytes(QStringLiteral("写真A"), SHIFTJIS_CHARSET);
    w.record(META_TEXTOUT, WmfParams{int(bytes.size())}.bytes(bytes).word(0).word(0));
    w.record(META_SETTEXTALIGN, {TA_BASELINE});
    // Y, X, its length, ETO_OPAQUE with its rectangle (left, top, right, bottom), the text, an
    // advance for each of its bytes.
    w.record(META_EXTTEXTOUT, WmfParams{900, 50, int(bytes.size()), ETO_OPAQUE}.word(0).word(600).word(1000).word(950)
                                  .bytes(bytes).word(300).word(0).word(300).word(0).word(200));
    return w.placeable({0, 0, 1000, 1000}, 1440);
}

// A palette made, selected, realized, changed, animated and resized, and colours given as its
// indices and as PALETTERGB; an ETO_OPAQUE fill without text.
Encoded palette()
{
    WmfWriter w;
    w.header.objects = 2;
    // Start, count, then red, green, blue and flags for each entry.
    w.record(META_CREATEPALETTE, {0x0300, 3, 0x0000FF, 0x0100, 0xFF00, 0x0100, 0x0000, 0x01FF});
    w.record(META_SELECTPALETTE, {0}).record(META_REALIZEPALETTE);
    w.record(META_SETPALENTRIES, {1, 1, 0x8080, 0x0180}).record(META_ANIMATEPALETTE, {0, 2, 0xFFFF, 0x0000, 0x00FF, 0x0000});
    w.record(META_RESIZEPALETTE, {5});
    w.record(META_CREATEBRUSHINDIRECT, {BS_SOLID, 2, 0x0100, 0}).select(1);
    w.record(META_SETBKCOLOR, {0x5634, 0x0212}).record(META_SETTEXTCOLOR, {4, 0x0100});
    w.box_record(META_RECTANGLE, {10, 10, 190, 190});
    // Y, X, no text, ETO_OPAQUE with its rectangle (left, top, right, bottom).
    w.record(META_EXTTEXTOUT, {50, 50, 0, ETO_OPAQUE, 40, 40, 160, 160});
    return w.placeable({0, 0, 200, 200}, 1440);
}

// Damaged: the header cut short, an object table as large as the header can ask, a record
// of size 0, and a RestoreDC with nothing saved.
void damaged_metafile_seeds(const SeedFolder& wmf)
{
    WmfWriter empty;
    const Encoded header = empty.plain();
    wmf.add("header_cut_short.wmf", Encoded(header.begin(), header.begin() + 13));

    WmfWriter objects;
    objects.header.objects = 65535;
    objects.select(0).select(65535).box_record(META_RECTANGLE, {0, 0, 10, 10});
    wmf.add("objects_65535.wmf", objects.plain());

    WmfWriter size_0;
    size_0.record(META_SETBKMODE, {OPAQUE}).raw(std::vector<std::uint8_t>{0, 0, 0, 0, 0x1B, 0x04});
    wmf.add("record_size_0.wmf", size_0.plain());

    WmfWriter restore;
    restore.record(META_RESTOREDC, {-1}).record(META_SETWINDOWEXT, {0, 0}).box_record(META_ELLIPSE, {0, 0, 10, 10});
    wmf.add("restoredc_alone.wmf", restore.plain());
}

void metafile_seeds(const SeedFolder& wmf)
{
    for (const auto& [width, height] : {std::pair{16, 12}, {3, 2}})
        wmf.add("test_" + size_name(width, height) + ".wmf", encode_test_wmf(width, height));
    wmf.add("plain_window.wmf", plain_window());
    wmf.add("plain_window_set_twice.wmf", plain_window_set_twice());
    wmf.add("plain_bounds_lometric.wmf", plain_bounds_lometric());
    wmf.add("mapping.wmf", mapping());
    wmf.add("clip_save.wmf", clip_save());
    wmf.add("bitmaps.wmf", bitmaps());
    wmf.add("text.wmf", text());
    wmf.add("palette.wmf", palette());
    wmf.add("caption_on_gradient.wmf", encode_caption_on_gradient_wmf());
    wmf.add("plain_listing.wmf", encode_plain_listing_wmf(5));
    damaged_metafile_seeds(wmf);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pixolo-fuzz-seeds FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        bitmap_seeds(SeedFolder(folder / "bmp"));
        icon_seeds(SeedFolder(folder / "ico"));
        metafile_seeds(SeedFolder(folder / "wmf"));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "pixolo-fuzz-seeds: %s\n", failure.what());
        return 1;
    }
    return 0;
}
