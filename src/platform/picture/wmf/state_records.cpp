// The records that set the playback device context's modes and colours, save and restore
// it, and change the clip (2.3.5).

#include "platform/picture/wmf/player.h"

namespace pixolo::picture::wmf {
namespace {

void play_setbkmode(Player& player, Record& record)
{
    const std::uint16_t mode = record.params.u16();
    // Any other value is ignored, so the mode already set stays in force.
    if (mode == TRANSPARENT || mode == OPAQUE)
        player.dc().background_mode = mode;
}

void play_setbkcolor(Player& player, Record& record)
{
    // show_text paints this behind the text in OPAQUE mode, and fills an ETO_OPAQUE rectangle with
    // it whatever the mode.
    player.dc().background = read_colorref(record.params);
}

void play_settextcolor(Player& player, Record& record)
{
    player.dc().text_colour = read_colorref(record.params);
}

void play_setrop2(Player& player, Record& record)
{
    const std::uint16_t rop = record.params.u16();
    // The codes run without gaps from 1 to 16, so 0 or 17 leaves the current one in place.
    if (rop >= R2_BLACK && rop <= R2_WHITE)
        player.dc().rop2 = rop;
}

void play_setpolyfillmode(Player& player, Record& record)
{
    const std::uint16_t mode = record.params.u16();
    if (mode == ALTERNATE || mode == WINDING)
        player.dc().poly_fill_mode = mode;
}

void play_setstretchbltmode(Player& player, Record& record)
{
    player.dc().stretch_mode = record.params.u16();
}

void play_savedc(Player& player, Record&)
{
    player.save_dc();
}

void play_restoredc(Player& player, Record& record)
{
    // Read as signed, since in GDI a negative number counts back from the latest save (-1 is the
    // latest) and a positive one names a level.
    player.restore_dc(record.params.i16());
}

void play_intersectcliprect(Player& player, Record& record)
{
    player.canvas().intersect_clip(read_device_box(player, record.params));
}

void play_excludecliprect(Player& player, Record& record)
{
    player.canvas().exclude_clip(read_device_box(player, record.params));
}

// The offset is logical; the clip lives on the device.
void play_offsetcliprgn(Player& player, Record& record)
{
    const QTransform t = player.to_device();
    const QPointF offset = read_yx(record.params);
    // Subtracting the mapped origin removes the translation and keeps the scale: at scale 2 with a
    // shift of 100, an offset of 5 maps to 110 and 0 to 100, so the clip moves by 10.
    player.canvas().offset_clip(t.map(offset) - t.map(QPointF(0, 0)));
}

// The number is the bytes of parameters a handler reads: 2 for a word, 4 for a colour or a y, x
// pair, 8 for a box.
constexpr RecordHandler handlers[] = {
    {META_SETBKMODE, 2, play_setbkmode},
    {META_SETBKCOLOR, 4, play_setbkcolor},
    {META_SETTEXTCOLOR, 4, play_settextcolor},
    {META_SETROP2, 2, play_setrop2},
    {META_SETPOLYFILLMODE, 2, play_setpolyfillmode},
    {META_SETSTRETCHBLTMODE, 2, play_setstretchbltmode},
    {META_SAVEDC, 0, play_savedc},
    {META_RESTOREDC, 2, play_restoredc},
    {META_INTERSECTCLIPRECT, 8, play_intersectcliprect},
    {META_EXCLUDECLIPRECT, 8, play_excludecliprect},
    {META_OFFSETCLIPRGN, 4, play_offsetcliprgn},
};

}  // namespace

std::span<const RecordHandler> state_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
