// The records of the window, the viewport and the mapping mode (2.3.5).

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/picture/wmf/player.h"

namespace pixolo::picture::wmf {
namespace {

// Extents are whole numbers, as the window system keeps them. One of zero would divide by
// zero when mapping and is refused, as the window system refuses it; so is one beyond 32
// bits, which only repeated scaling makes. The mapping then stays as it was.
void set_extent(QPointF& extent, std::int64_t x, std::int64_t y)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    if (x != 0 && y != 0 && std::abs(x) <= largest && std::abs(y) <= largest)
        extent = QPointF(double(x), double(y));
}

void set_extent(QPointF& extent, QPointF value)
{
    set_extent(extent, std::int64_t(value.x()), std::int64_t(value.y()));
}

// META_SCALEWINDOWEXT and META_SCALEVIEWPORTEXT: yDenom, yNum, xDenom, xNum; the new extent
// is the old one times the numerator, divided by the denominator, in whole numbers.
void scale_extent(QPointF& extent, ByteReader& reader)
{
    const std::int64_t y_denom = reader.i16();
    const std::int64_t y_num = reader.i16();
    const std::int64_t x_denom = reader.i16();
    const std::int64_t x_num = reader.i16();
    if (x_denom != 0 && y_denom != 0)
        set_extent(extent, std::int64_t(extent.x()) * x_num / x_denom, std::int64_t(extent.y()) * y_num / y_denom);
}

Mapping& mapping(Player& player)
{
    return player.dc().mapping;
}

void play_setwindoworg(Player& player, Record& record)
{
    mapping(player).window_org = read_yx(record.params);
}

void play_setwindowext(Player& player, Record& record)
{
    set_extent(mapping(player).window_ext, read_yx(record.params));
}

void play_setviewportorg(Player& player, Record& record)
{
    mapping(player).viewport_org = read_yx(record.params);
}

void play_setviewportext(Player& player, Record& record)
{
    set_extent(mapping(player).viewport_ext, read_yx(record.params));
}

void play_offsetwindoworg(Player& player, Record& record)
{
    mapping(player).window_org += read_yx(record.params);
}

void play_offsetviewportorg(Player& player, Record& record)
{
    mapping(player).viewport_org += read_yx(record.params);
}

void play_scalewindowext(Player& player, Record& record)
{
    scale_extent(mapping(player).window_ext, record.params);
}

void play_scaleviewportext(Player& player, Record& record)
{
    scale_extent(mapping(player).viewport_ext, record.params);
}

void play_setmapmode(Player& player, Record& record)
{
    const std::uint16_t mode = record.params.u16();
    if (mode >= MM_TEXT && mode <= MM_ANISOTROPIC)
        mapping(player).mode = mode;
}

constexpr RecordHandler handlers[] = {
    {META_SETWINDOWORG, 4, play_setwindoworg},
    {META_SETWINDOWEXT, 4, play_setwindowext},
    {META_SETVIEWPORTORG, 4, play_setviewportorg},
    {META_SETVIEWPORTEXT, 4, play_setviewportext},
    {META_OFFSETWINDOWORG, 4, play_offsetwindoworg},
    {META_OFFSETVIEWPORTORG, 4, play_offsetviewportorg},
    {META_SCALEWINDOWEXT, 8, play_scalewindowext},
    {META_SCALEVIEWPORTEXT, 8, play_scaleviewportext},
    {META_SETMAPMODE, 2, play_setmapmode},
};

}  // namespace

std::span<const RecordHandler> mapping_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
