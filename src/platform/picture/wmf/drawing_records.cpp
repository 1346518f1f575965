// The records that draw lines and shapes (2.3.3).

#include "platform/picture/wmf/player.h"

namespace pixolo::picture::wmf {
namespace {

// 2.2.2.16 PointS: x, then y, each point of a poly record.
QPolygonF read_points(const QTransform& to_device, ByteReader& r, std::size_t count)
{
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i) {
        // Two statements fix the order of the reads; as arguments of one call they could run in
        // either order and swap x with y.
        const double x = r.i16();
        const double y = r.i16();
        points.append(to_device.map(QPointF(x, y)));
    }
    return points;
}

// META_POLYLINE and META_POLYGON: NumberOfPoints, then the points. Nothing when the record
// does not hold as many as it says.
std::optional<QPolygonF> read_poly(const Player& player, ByteReader& r)
{
    const std::int16_t count = r.i16();
    // Each point takes 4 bytes, so a count of 3 needs 12. Checking before read_points keeps a
    // false count from reserving memory or reading past the record. A count of zero passes and
    // gives an empty polygon.
    if (count < 0 || std::size_t(count) * 4 > r.remaining())
        return std::nullopt;
    return read_points(player.to_device(), r, std::size_t(count));
}

void play_moveto(Player& player, Record& record)
{
    // Kept in logical coordinates and mapped only when a line is drawn, so a change of mapping in
    // between moves the line's start as well.
    player.dc().position = read_yx(record.params);
}

void play_lineto(Player& player, Record& record)
{
    DeviceContext& dc = player.dc();
    const QPointF to = read_yx(record.params);
    const QPointF line[] = {player.device_point(dc.position), player.device_point(to)};
    player.canvas().polyline(line, player.style());
    // The next META_LINETO goes on from here; the polyline and polygon records leave the position
    // alone.
    dc.position = to;
}

void play_polyline(Player& player, Record& record)
{
    if (const auto points = read_poly(player, record.params))
        player.canvas().polyline(*points, player.style());
}

void play_polygon(Player& player, Record& record)
{
    if (const auto points = read_poly(player, record.params))
        player.canvas().polygons(std::span(&*points, 1), player.style());
}

// 2.2.2.17 PolyPolygon: NumberOfPolygons, the number of points of each, then all the points.
void play_polypolygon(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const std::uint16_t polygons = r.u16();
    // Two bytes for each count, checked before the vector is sized from the record's own number.
    if (std::size_t(polygons) * 2 > r.remaining())
        return;
    std::vector<std::size_t> counts(polygons);
    std::size_t total = 0;
    for (std::size_t& count : counts) {
        count = r.u16();
        total += count;
    }
    // The sum is checked once for all the rings, since read_points checks nothing itself: counts
    // of 3 and 4 make 7 points, 28 bytes.
    if (total * 4 > r.remaining())
        return;
    const QTransform t = player.to_device();
    std::vector<QPolygonF> rings;
    rings.reserve(polygons);
    for (const std::size_t count : counts)
        rings.push_back(read_points(t, r, count));
    // The rings go in one call because the fill rule works across them: with alternate filling, a
    // ring inside another leaves a hole.
    player.canvas().polygons(rings, player.style());
}

void play_rectangle(Player& player, Record& record)
{
    player.canvas().rectangle(read_device_box(player, record.params), player.style());
}

// META_ROUNDRECT: the corners' ellipse (Height, Width), then the rectangle.
void play_roundrect(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const double height = r.i16();
    const double width = r.i16();
    const QRectF box = read_device_box(player, r);
    // Full diameters, which PainterCanvas halves into radii: a corner of 20 by 10 is rounded by 10
    // and 5.
    const QSizeF corner(player.device_width(width), player.device_height(height));
    player.canvas().round_rectangle(box, corner, player.style());
}

void play_ellipse(Player& player, Record& record)
{
    player.canvas().ellipse(read_device_box(player, record.params), player.style());
}

// META_ARC, META_CHORD and META_PIE: YEndArc, XEndArc, YStartArc, XStartArc, the rectangle.
template <ArcKind kind>
void play_arc(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const QPointF end = read_yx(r);
    const QPointF start = read_yx(r);
    const QRectF box = read_device_box(player, r);
    const QTransform t = player.to_device();
    // The two points need not lie on the ellipse; PainterCanvas uses only their direction from the
    // box's centre. It sweeps counter-clockwise from start to end, so 90 to 0 degrees covers 270,
    // and equal directions give the whole ellipse.
    player.canvas().arc(kind, box, t.map(start), t.map(end), player.style());
}

// META_SETPIXEL: ColorRef, y, x.
void play_setpixel(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const ColorRef colour = read_colorref(r);
    const QPointF at = read_yx(r);
    // No style is passed, so the pen and the raster operation have no effect here.
    player.canvas().set_pixel(player.device_point(at), player.colour(colour));
}

// The number is the bytes of the fixed parameters. For the poly records that is just the leading
// count, so their handlers check the rest themselves.
constexpr RecordHandler handlers[] = {
    {META_MOVETO, 4, play_moveto},
    {META_LINETO, 4, play_lineto},
    {META_POLYLINE, 2, play_polyline},
    {META_POLYGON, 2, play_polygon},
    {META_POLYPOLYGON, 2, play_polypolygon},
    {META_RECTANGLE, 8, play_rectangle},
    {META_ROUNDRECT, 12, play_roundrect},
    {META_ELLIPSE, 8, play_ellipse},
    {META_ARC, 16, play_arc<ArcKind::arc>},
    {META_CHORD, 16, play_arc<ArcKind::chord>},
    {META_PIE, 16, play_arc<ArcKind::pie>},
    {META_SETPIXEL, 8, play_setpixel},
};

}  // namespace

std::span<const RecordHandler> drawing_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
