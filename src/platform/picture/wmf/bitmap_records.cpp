// The bit-block transfer records (2.3.1) and META_PATBLT.

#include "platform/picture/wmf/bitmap.h"
#include "platform/picture/wmf/player.h"

namespace pixolo::picture::wmf {
namespace {

struct Blit {
    Rop3 rop = SRCCOPY;
    QRectF source;  // bitmap pixels
    QRectF dest;    // logical; its width or height may be negative
    Bytes bitmap;   // empty when the record holds none
};

// 2.1.1.31: the operation's index is the third byte of its code.
Rop3 rop_index(std::uint32_t code)
{
    return Rop3(code >> 16);
}

// An operation reads the source when its result changes with it: bits 0-1 and 4-5 of the
// index are its results for a source of 0, bits 2-3 and 6-7 for a source of 1.
bool uses_source(Rop3 rop)
{
    return ((rop >> 2) ^ rop) & 0x33;
}

// 2.3.1.1: a bit-block record holds no bitmap when its size is the high byte of its function
// plus the three words of the record's header.
bool holds_bitmap(const Record& record)
{
    return record.params.remaining() != std::size_t(record.function >> 8) * 2;
}

QRectF rect_at(QPointF origin, QPointF size)
{
    return QRectF(origin, QSizeF(size.x(), size.y()));
}

// META_BITBLT and META_DIBBITBLT: RasterOperation, YSrc, XSrc, a reserved word when there is
// no bitmap, Height, Width, YDest, XDest, the bitmap.
Blit read_bitblt(Record& record)
{
    const bool bitmap = holds_bitmap(record);
    ByteReader& r = record.params;
    Blit blit;
    blit.rop = rop_index(r.u32());
    const QPointF source = read_yx(r);
    if (!bitmap)
        r.skip(2);
    const QPointF size = read_yx(r);
    blit.dest = rect_at(read_yx(r), size);
    blit.source = rect_at(source, size);
    if (bitmap)
        blit.bitmap = r.bytes(r.remaining());
    return blit;
}

// META_STRETCHBLT, META_DIBSTRETCHBLT and, after its ColorUsage word, META_STRETCHDIB:
// RasterOperation, SrcHeight, SrcWidth, YSrc, XSrc, a reserved word when there is no bitmap,
// DestHeight, DestWidth, YDest, XDest, the bitmap.
Blit read_stretchblt(ByteReader& r, bool bitmap, bool color_usage)
{
    Blit blit;
    blit.rop = rop_index(r.u32());
    if (color_usage)
        r.skip(2);
    const QPointF source_size = read_yx(r);
    blit.source = rect_at(read_yx(r), source_size);
    if (!bitmap)
        r.skip(2);
    const QPointF dest_size = read_yx(r);
    blit.dest = rect_at(read_yx(r), dest_size);
    if (bitmap)
        blit.bitmap = r.bytes(r.remaining());
    return blit;
}

QRectF device_target(const Player& player, const QRectF& dest)
{
    const QTransform t = player.to_device();
    return QRectF(t.map(dest.topLeft()), t.map(dest.bottomRight()));
}

void fill(Player& player, const Blit& blit)
{
    const Brush brush = player.device_brush(player.dc().brush);
    player.canvas().fill_rectangle(device_target(player, blit.dest).normalized(), brush, blit.rop);
}

void draw(Player& player, const Blit& blit, const QImage& image)
{
    if (!image.isNull())
        player.canvas().image(device_target(player, blit.dest), image, blit.source, blit.rop,
                              player.dc().stretch_mode == HALFTONE);
}

// StretchDIBits and SetDIBitsToDevice count a bottom-up bitmap's source rows from its bottom.
void transfer_dib(Player& player, Blit blit, bool source_from_bottom)
{
    if (!uses_source(blit.rop))
        return fill(player, blit);
    const auto dib = decode_dib(blit.bitmap, player.limits());
    if (!dib)
        return;
    if (source_from_bottom && dib->bottom_up)
        blit.source.moveTop(dib->image.height() - blit.source.top() - blit.source.height());
    draw(player, blit, dib->image);
}

void transfer_bitmap16(Player& player, const Blit& blit)
{
    if (!uses_source(blit.rop))
        return fill(player, blit);
    ByteReader r(blit.bitmap);
    const Bitmap16 bitmap = read_bitmap16(r);
    const DeviceContext& dc = player.dc();
    draw(player, blit, decode_bitmap16(bitmap, r.bytes(r.remaining()), player.colour(dc.text_colour), player.colour(dc.background), player.limits()));
}

void play_stretchdib(Player& player, Record& record)
{
    transfer_dib(player, read_stretchblt(record.params, true, true), true);
}

void play_dibstretchblt(Player& player, Record& record)
{
    const bool bitmap = holds_bitmap(record);
    transfer_dib(player, read_stretchblt(record.params, bitmap, false), false);
}

void play_dibbitblt(Player& player, Record& record)
{
    transfer_dib(player, read_bitblt(record), false);
}

// META_SETDIBTODEV: ColorUsage, ScanCount, StartScan, yDib, xDib, Height, Width, yDest,
// xDest, the DIB. The scans it holds are taken to be the whole bitmap.
void play_setdibtodev(Player& player, Record& record)
{
    ByteReader& r = record.params;
    r.skip(6);
    Blit blit;
    const QPointF source = read_yx(r);
    const QPointF size = read_yx(r);
    blit.source = rect_at(source, size);
    blit.dest = rect_at(read_yx(r), size);
    blit.bitmap = r.bytes(r.remaining());
    transfer_dib(player, blit, true);
}

void play_bitblt(Player& player, Record& record)
{
    transfer_bitmap16(player, read_bitblt(record));
}

void play_stretchblt(Player& player, Record& record)
{
    const bool bitmap = holds_bitmap(record);
    transfer_bitmap16(player, read_stretchblt(record.params, bitmap, false));
}

// META_PATBLT: RasterOperation, Height, Width, YLeft, XLeft.
void play_patblt(Player& player, Record& record)
{
    ByteReader& r = record.params;
    Blit blit;
    blit.rop = rop_index(r.u32());
    const QPointF size = read_yx(r);
    blit.dest = rect_at(read_yx(r), size);
    fill(player, blit);
}

constexpr RecordHandler handlers[] = {
    {META_STRETCHDIB, 22, play_stretchdib},
    {META_DIBSTRETCHBLT, 20, play_dibstretchblt},
    {META_DIBBITBLT, 16, play_dibbitblt},
    {META_SETDIBTODEV, 18, play_setdibtodev},
    {META_BITBLT, 16, play_bitblt},
    {META_STRETCHBLT, 20, play_stretchblt},
    {META_PATBLT, 12, play_patblt},
};

}  // namespace

std::span<const RecordHandler> bitmap_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
