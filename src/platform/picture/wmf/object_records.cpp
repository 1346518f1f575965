// The records that create, select and delete objects (2.3.4), and the clip region's selection.

#include "platform/picture/wmf/bitmap.h"
#include "platform/picture/wmf/player.h"
#include "platform/picture/wmf/text.h"

namespace pixolo::picture::wmf {
namespace {

// 2.2.1.4 Pen: PenStyle, Width (a PointS whose y is unused), ColorRef.
void play_createpenindirect(Player& player, Record& record)
{
    ByteReader& r = record.params;
    LogPen pen;
    pen.style = r.u16();
    pen.width = r.i16();
    r.skip(2);
    pen.colour = read_colorref(r);
    player.objects().add(pen);
}

// 2.2.2.10 LogBrush: BrushStyle, ColorRef, BrushHatch.
void play_createbrushindirect(Player& player, Record& record)
{
    ByteReader& r = record.params;
    LogBrush brush;
    brush.style = r.u16();
    brush.colour = read_colorref(r);
    brush.hatch = r.u16();
    player.objects().add(brush);
}

// 2.2.1.2 Font: Height, Width, Escapement, Orientation, Weight, Italic, Underline, StrikeOut,
// CharSet, four bytes of precision, quality and pitch, then a face name of up to 32 bytes,
// which writers often cut short.
void play_createfontindirect(Player& player, Record& record)
{
    ByteReader& r = record.params;
    LogFont font;
    font.height = r.i16();
    r.skip(2);
    font.escapement = r.i16();
    r.skip(2);
    font.weight = r.i16();
    font.italic = r.u8() != 0;
    font.underline = r.u8() != 0;
    font.strikeout = r.u8() != 0;
    font.charset = r.u8();
    r.skip(4);
    font.face = decode_face_name(r.bytes(std::min<std::size_t>(r.remaining(), 32)), font.charset);
    player.objects().add(font);
}

// 2.2.2.21 Scan: Count, Top, Bottom, Count / 2 pairs of Left and Right, Count2.
bool read_scan(ByteReader& r, std::vector<QRect>& rects)
{
    const std::uint16_t count = r.u16();
    const int top = r.i16();
    const int bottom = r.i16();
    if (count % 2 != 0 || std::size_t(count) * 2 > r.remaining())
        return false;
    for (std::uint16_t i = 0; i < count / 2; ++i) {
        const int left = r.i16();
        const int right = r.i16();
        rects.push_back(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    return r.u16() == count && !r.failed();
}

// 2.2.1.5 Region: nextInChain, ObjectType, ObjectCount, RegionSize, ScanCount, maxScan,
// BoundingRectangle (left, top, right, bottom), then the scans. A region whose scans are
// missing or do not parse is taken as its bounding rectangle.
void play_createregion(Player& player, Record& record)
{
    ByteReader& r = record.params;
    r.skip(2 + 2 + 4 + 2);
    const std::int16_t scan_count = r.i16();
    r.skip(2);
    const int left = r.i16();
    const int top = r.i16();
    const int right = r.i16();
    const int bottom = r.i16();
    Region region;
    for (int i = 0; i < scan_count; ++i)
        if (!read_scan(r, region.rects)) {
            region.rects.clear();
            break;
        }
    const QRect bounds(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (region.rects.empty() && !bounds.isEmpty())
        region.rects.push_back(bounds);
    player.objects().add(std::move(region));
}

// A pattern brush whose bitmap does not decode still takes its slot, so that the indices of
// later objects stay as the writer counted them; it paints nothing.
void add_pattern_brush(Player& player, QImage pattern)
{
    LogBrush brush;
    brush.style = BS_PATTERN;
    brush.pattern = std::move(pattern);
    player.objects().add(std::move(brush));
}

// 2.3.4.8: Style, ColorUsage, a DIB.
void play_dibcreatepatternbrush(Player& player, Record& record)
{
    ByteReader& r = record.params;
    r.skip(4);
    const auto dib = decode_dib(r.bytes(r.remaining()), player.limits());
    add_pattern_brush(player, dib ? dib->image : QImage());
}

// 2.3.4.4: a Bitmap16 header with its unused Bits pointer, 18 reserved bytes, the bits.
void play_createpatternbrush(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const Bitmap16 bitmap = read_bitmap16(r);
    r.skip(4 + 18);
    const DeviceContext& dc = player.dc();
    add_pattern_brush(player, decode_bitmap16(bitmap, r.bytes(r.remaining()), player.colour(dc.text_colour), player.colour(dc.background),
                                              player.limits()));
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;  // clang 14 does not deduce aggregates yet


void play_selectobject(Player& player, Record& record)
{
    const Object* object = player.objects().find(record.params.u16());
    if (!object)
        return;
    DeviceContext& dc = player.dc();
    std::visit(Overloaded{
                   [&](const LogPen& pen) { dc.pen = pen; },
                   [&](const LogBrush& brush) { dc.brush = brush; },
                   [&](const LogFont& font) { dc.font = font; },
                   [&](const Region& region) { player.select_clip_region(region); },
                   [](const auto&) {},
               },
               *object);
}

void play_selectclipregion(Player& player, Record& record)
{
    const Object* object = player.objects().find(record.params.u16());
    if (const auto* region = object ? std::get_if<Region>(object) : nullptr)
        player.select_clip_region(*region);
}

void play_deleteobject(Player& player, Record& record)
{
    player.objects().remove(record.params.u16());
}

constexpr RecordHandler handlers[] = {
    {META_CREATEPENINDIRECT, 10, play_createpenindirect},
    {META_CREATEBRUSHINDIRECT, 8, play_createbrushindirect},
    {META_CREATEFONTINDIRECT, 18, play_createfontindirect},
    {META_CREATEREGION, 22, play_createregion},
    {META_DIBCREATEPATTERNBRUSH, 4, play_dibcreatepatternbrush},
    {META_CREATEPATTERNBRUSH, 32, play_createpatternbrush},
    {META_SELECTOBJECT, 2, play_selectobject},
    {META_SELECTCLIPREGION, 2, play_selectclipregion},
    {META_DELETEOBJECT, 2, play_deleteobject},
};

}  // namespace

std::span<const RecordHandler> object_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
