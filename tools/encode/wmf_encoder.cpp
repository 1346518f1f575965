#include "encode/wmf_encoder.h"

#include <QStringEncoder>
#include <algorithm>
#include <cmath>

#include "platform/picture/wmf/format.h"

namespace pixolo::encode {

using namespace pixolo::picture::wmf;

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

WmfParams::WmfParams(std::initializer_list<int> words)
{
    for (const int value : words)
        word(value);
}

WmfParams& WmfParams::word(int value)
{
    put16(data_, unsigned(value) & 0xFFFF);
    return *this;
}

WmfParams& WmfParams::dword(std::uint32_t value)
{
    put32(data_, value);
    return *this;
}

WmfParams& WmfParams::colorref(QRgb colour)
{
    for (const int channel : {qRed(colour), qGreen(colour), qBlue(colour), 0})
        data_.push_back(std::uint8_t(channel));
    return *this;
}

WmfParams& WmfParams::bytes(std::span<const std::uint8_t> data)
{
    data_.insert(data_.end(), data.begin(), data.end());
    if (data.size() % 2 != 0)
        data_.push_back(0);
    return *this;
}

WmfWriter& WmfWriter::record(std::uint16_t function, const WmfParams& params)
{
    const std::size_t words = record_header_words + params.data().size() / 2;
    largest_record_ = std::max(largest_record_, words);
    put32(records_, std::uint32_t(words));
    put16(records_, function);
    records_.insert(records_.end(), params.data().begin(), params.data().end());
    return *this;
}

WmfWriter& WmfWriter::raw(std::span<const std::uint8_t> bytes)
{
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
}

WmfWriter& WmfWriter::window(int x, int y, int width, int height)
{
    return record(META_SETWINDOWORG, {y, x}).record(META_SETWINDOWEXT, {height, width});
}

WmfWriter& WmfWriter::create_pen(std::uint16_t style, int width, QRgb colour)
{
    return record(META_CREATEPENINDIRECT, WmfParams{style, width, 0}.colorref(colour));
}

WmfWriter& WmfWriter::create_brush(std::uint16_t style, QRgb colour, std::uint16_t hatch)
{
    return record(META_CREATEBRUSHINDIRECT, WmfParams{style}.colorref(colour).word(hatch));
}

WmfWriter& WmfWriter::create_font(const WmfFont& font)
{
    std::vector<std::uint8_t> face = wmf_text_bytes(font.face, font.charset);
    face.resize(std::min<std::size_t>(face.size(), 31));
    face.resize(32, 0);
    WmfParams params{font.height, 0, font.escapement, font.escapement, font.weight};
    params.word(int(font.italic) | int(font.underline) << 8).word(int(font.strikeout) | font.charset << 8);
    params.word(0).word(0).bytes(face);
    return record(META_CREATEFONTINDIRECT, params);
}

WmfWriter& WmfWriter::select(int index)
{
    return record(META_SELECTOBJECT, {index});
}

WmfWriter& WmfWriter::delete_object(int index)
{
    return record(META_DELETEOBJECT, {index});
}

WmfWriter& WmfWriter::box_record(std::uint16_t function, const WmfBox& box)
{
    return record(function, {box.bottom, box.right, box.top, box.left});
}

WmfWriter& WmfWriter::poly_record(std::uint16_t function, std::initializer_list<int> xy)
{
    WmfParams params{int(xy.size() / 2)};
    for (const int value : xy)
        params.word(value);
    return record(function, params);
}

WmfWriter& WmfWriter::text(int x, int y, const QString& text, std::uint8_t charset, const std::vector<int>& dx)
{
    const std::vector<std::uint8_t> bytes = wmf_text_bytes(text, charset);
    WmfParams params{y, x, int(bytes.size()), 0};
    params.bytes(bytes);
    for (const int advance : dx)
        params.word(advance);
    return record(META_EXTTEXTOUT, params);
}

WmfWriter& WmfWriter::text_out(int x, int y, const QString& text, std::uint8_t charset)
{
    const std::vector<std::uint8_t> bytes = wmf_text_bytes(text, charset);
    return record(META_TEXTOUT, WmfParams{int(bytes.size())}.bytes(bytes).word(y).word(x));
}

Encoded WmfWriter::plain() const
{
    Encoded out;
    const std::size_t words = header_words + records_.size() / 2 + record_header_words;
    put16(out, header.type);
    put16(out, header.header_size);
    put16(out, header.version);
    put32(out, std::uint32_t(words));
    put16(out, header.objects);
    put32(out, std::uint32_t(largest_record_));
    put16(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    put32(out, record_header_words);
    put16(out, META_EOF);
    return out;
}

// 2.3.2.3 META_PLACEABLE; its checksum is the exclusive or of its first ten words.
Encoded WmfWriter::placeable(const WmfBox& box, std::uint16_t inch) const
{
    Encoded out;
    put32(out, placeable_key);
    put16(out, 0);
    for (const int value : {box.left, box.top, box.right, box.bottom})
        put16(out, unsigned(value) & 0xFFFF);
    put16(out, inch);
    put32(out, 0);
    unsigned checksum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        checksum ^= unsigned(out[i] | out[i + 1] << 8);
    put16(out, checksum);
    const Encoded body = plain();
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> wmf_text_bytes(const QString& text, std::uint8_t charset)
{
    QStringEncoder encoder(charset == SHIFTJIS_CHARSET ? "CP932" : "windows-1252");
    const QByteArray bytes = encoder.encode(text);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

namespace {

// The test picture, in a box of width by height logical units.
class TestPicture {
public:
    TestPicture(int width, int height) : width_(width), height_(height) {}

    void draw(WmfWriter& w) const
    {
        // Slots: 0 the border pen, 1 the card's brush, 2 each shape's brush, then the dashed
        // pen, then the font, each in the slot the one before it freed.
        w.header.objects = 3;
        w.window(0, 0, width_, height_).record(META_SETMAPMODE, {MM_ANISOTROPIC});
        w.record(META_SETBKMODE, {TRANSPARENT});
        card(w);
        shapes(w);
        zigzag(w);
        caption(w);
    }

private:
    void card(WmfWriter& w) const
    {
        w.create_pen(PS_SOLID, std::max(1, width_ / 60), 0x604020).select(0);
        w.create_brush(BS_SOLID, 0xFFF8D0).select(1);
        w.record(META_ROUNDRECT, {y(0.1), x(0.1), height_ - 1, width_ - 1, 0, 0});
    }

    void shapes(WmfWriter& w) const
    {
        shape(w, BS_SOLID, 0xE03030, 0, [&] { w.box_record(META_ELLIPSE, box(0.06, 0.08, 0.40, 0.50)); });
        shape(w, BS_HATCHED, 0x2040C0, HS_DIAGCROSS,
              [&] { w.box_record(META_RECTANGLE, box(0.46, 0.08, 0.70, 0.50)); });
        shape(w, BS_SOLID, 0x20A040, 0, [&] {
            w.poly_record(META_POLYGON, {x(0.76), y(0.50), x(0.86), y(0.08), x(0.96), y(0.50)});
        });
        shape(w, BS_SOLID, 0xF0C020, 0, [&] {
            // From the upper right, counter-clockwise round to the lower right: a mouth to the right.
            w.record(META_PIE, {y(0.88), x(0.96), y(0.60), x(0.96), y(0.92), x(0.96), y(0.56), x(0.60)});
        });
    }

    void zigzag(WmfWriter& w) const
    {
        w.create_pen(PS_DASH, std::max(1, width_ / 100), 0x8020A0).select(2);
        w.poly_record(META_POLYLINE,
                      {x(0.06), y(0.62), x(0.16), y(0.56), x(0.26), y(0.66), x(0.36), y(0.56), x(0.46), y(0.62)});
        w.select(0).delete_object(2);
    }

    void caption(WmfWriter& w) const
    {
        w.create_font({.height = -y(0.12), .weight = 700, .charset = SHIFTJIS_CHARSET,
                       .face = QStringLiteral("ＭＳ ゴシック")});
        w.select(2).record(META_SETTEXTCOLOR, WmfParams().colorref(0x003080));
        w.record(META_SETTEXTALIGN, {TA_BASELINE});
        w.text(x(0.06), y(0.88), QStringLiteral("写真の一覧"), SHIFTJIS_CHARSET);
    }

    // A filled shape in a brush of its own, which is deleted after.
    template <class Draw>
    void shape(WmfWriter& w, std::uint16_t style, QRgb colour, std::uint16_t hatch, Draw draw) const
    {
        w.create_brush(style, colour, hatch).select(2);
        draw();
        w.select(1).delete_object(2);
    }

    int x(double fraction) const { return int(std::lround(fraction * width_)); }
    int y(double fraction) const { return int(std::lround(fraction * height_)); }
    WmfBox box(double left, double top, double right, double bottom) const
    {
        return {x(left), y(top), x(right), y(bottom)};
    }

    int width_, height_;
};

}  // namespace

Encoded encode_caption_on_gradient_wmf()
{
    WmfWriter writer;
    writer.header.objects = 3;
    writer.record(META_SETMAPMODE, {MM_ANISOTROPIC}).window(0, 0, 2880, 1440);
    writer.create_pen(PS_NULL, 0, 0).select(0);
    for (int band = 0; band < 16; ++band) {
        const int left = band * 180;
        writer.create_brush(BS_SOLID, qRgb(0, band * 17, 255 - band * 17)).select(1);
        writer.poly_record(META_POLYGON, {left, 0, left + 180, 0, left + 180, 1440, left, 1440});
        writer.delete_object(1);
    }
    writer.record(META_SETBKMODE, {TRANSPARENT});
    writer.create_font({.height = -400, .face = QStringLiteral("DejaVu Sans")}).select(1);
    writer.text(150, 500, QStringLiteral("Hello"), ANSI_CHARSET, {500, 500, 500, 500, 500});
    return writer.placeable({0, 0, 2880, 1440}, 1440);
}

Encoded encode_plain_listing_wmf(int lines)
{
    WmfWriter writer;
    writer.header.objects = 1;
    writer.create_font({.height = -13, .face = QStringLiteral("DejaVu Sans")}).select(0);
    for (int line = 0; line < lines; ++line)
        writer.text_out(4 + line % 4 * 24, 2 + line * 15, QStringLiteral("Line %1 of the listing").arg(line + 1, 2),
                        ANSI_CHARSET);
    return writer.plain();
}

Encoded encode_test_wmf(int width_px, int height_px)
{
    constexpr int largest = 32767;
    if (width_px <= 0 || height_px <= 0 || std::max(width_px, height_px) > largest)
        return {};
    // In twips (1440 to the inch) while they fit a 16-bit coordinate, else in pixels (96).
    const bool twips = std::max(width_px, height_px) * 15 <= largest;
    const int per_pixel = twips ? 15 : 1;
    const int width = width_px * per_pixel, height = height_px * per_pixel;
    WmfWriter writer;
    TestPicture(width, height).draw(writer);
    return writer.placeable({0, 0, width, height}, twips ? 1440 : 96);
}

}  // namespace pixolo::encode
