#include "platform/picture/wmf/wmf.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "platform/picture/wmf/budget_canvas.h"
#include "platform/picture/wmf/painter_canvas.h"
#include "platform/picture/wmf/player.h"

namespace pixolo::picture {
namespace {

using namespace wmf;

// 2.3.2.2 META_HEADER: Type, HeaderSize, Version, Size (two words), NumberOfObjects,
// MaxRecord (two words), NumberOfMembers. Gives the number of objects.
std::optional<std::uint16_t> read_header(ByteReader& r)
{
    const std::uint16_t type = r.u16();
    const std::uint16_t header_size = r.u16();
    const std::uint16_t version = r.u16();
    r.skip(4);
    const std::uint16_t objects = r.u16();
    r.skip(4 + 2);
    const bool known = (type == MEMORYMETAFILE || type == DISKMETAFILE) && header_size == header_words &&
                       (version == METAVERSION100 || version == METAVERSION300);
    if (r.failed() || !known)
        return std::nullopt;
    return objects;
}

struct Placeable {
    QRectF box;
    std::uint16_t inch = 0;
};

// 2.3.2.3 META_PLACEABLE: Key, HWmf, BoundingBox (left, top, right, bottom), Inch,
// Reserved (two words), Checksum.
Placeable read_placeable(ByteReader& r)
{
    r.skip(4 + 2);
    const double left = r.i16();
    const double top = r.i16();
    const double right = r.i16();
    const double bottom = r.i16();
    Placeable placeable{QRectF(left, top, right - left, bottom - top), r.u16()};
    r.skip(4 + 2);
    return placeable;
}

// The records up to META_EOF, each a RecordSize in words, a RecordFunction and parameters.
Decoded<std::vector<MetafileRecord>> walk_records(ByteReader& r, const Limits& limits)
{
    std::vector<MetafileRecord> records;
    while (r.remaining() >= record_header_words * 2) {
        const std::uint32_t words = r.u32();
        const std::uint16_t function = r.u16();
        if (function == META_EOF || words < record_header_words)
            break;
        const auto size = checked_mul(words - record_header_words, 2);
        if (!size || *size > r.remaining())
            break;
        if (records.size() >= limits.max_metafile_records)
            return too_large("more_records_than_the_limit");
        records.push_back({function, std::uint32_t(r.position()), std::uint32_t(*size)});
        r.skip(*size);
    }
    return records;
}

bool is_record(const MetafileRecord& record, RecordType type)
{
    return (record.function & 0xFF) == (type & 0xFF);
}

ByteReader parameters(const Metafile& metafile, const MetafileRecord& record)
{
    ByteReader reader(*metafile.bytes);
    reader.seek(record.offset);
    return ByteReader(reader.bytes(record.size));
}

// Text is measured by estimates in ems, as fonts are not at hand: a wide (East Asian) character
// advances a full em, any other about as far as in a proportional font; a font's cells are a
// little taller than its em, most of them above the baseline.
constexpr double wide_advance = 1.0;
constexpr double narrow_advance = 0.6;
constexpr double cell_ems = 1.2;
constexpr double ascent_of_cell = 0.8;

struct Cell {
    double height, ascent;
};

Cell cell_of(const Font& font)
{
    const double height = font.cell_height ? font.height : font.height * cell_ems;
    return {height, height * ascent_of_cell};
}

bool is_wide(char16_t unit)
{
    return (unit >= 0x1100 && unit <= 0x115F) || (unit >= 0x2E80 && unit <= 0xA4CF) ||
           (unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFF60) ||
           (unit >= 0xFFE0 && unit <= 0xFFE6);
}

// The advance of a run along its baseline: its own advances, or an estimate from its font.
double estimated_advance(const TextRun& run)
{
    if (!run.advances.empty())
        return std::accumulate(run.advances.begin(), run.advances.end(), 0.0);
    double ems = 0;
    for (const QChar character : run.text)
        ems += character.isLowSurrogate() ? 0 : is_wide(character.unicode()) ? wide_advance : narrow_advance;
    return ems * run.font.height;
}

// The corners of the cells a run covers, aligned on its origin and turned with its baseline.
std::array<QPointF, 4> text_cells(const TextRun& run, double advance)
{
    const auto [height, ascent] = cell_of(run.font);
    const double left = run.horizontal == TextHorizontal::left    ? 0
                        : run.horizontal == TextHorizontal::right ? -advance
                                                                  : -advance / 2;
    const double top = run.vertical == TextVertical::top      ? 0
                       : run.vertical == TextVertical::bottom ? -height
                                                              : -ascent;
    QTransform turn;
    turn.translate(run.origin.x(), run.origin.y()).rotate(-run.font.escapement);
    return {turn.map(QPointF(left, top)), turn.map(QPointF(left + advance, top)),
            turn.map(QPointF(left, top + height)), turn.map(QPointF(left + advance, top + height))};
}

// A canvas that only measures: the bounds of every coordinate drawn with.
class BoundsCanvas : public Canvas {
public:
    bool drew() const { return left_ <= right_; }

    QRectF bounds() const
    {
        return left_ <= right_ ? QRectF(QPointF(left_, top_), QPointF(right_, bottom_)) : QRectF();
    }

    void polyline(std::span<const QPointF> points, const Style&) override { add(points); }
    void polygons(std::span<const QPolygonF> rings, const Style&) override
    {
        for (const QPolygonF& ring : rings)
            add(ring);
    }
    void rectangle(const QRectF& box, const Style&) override { add(box); }
    void round_rectangle(const QRectF& box, const QSizeF&, const Style&) override { add(box); }
    void ellipse(const QRectF& box, const Style&) override { add(box); }
    void arc(ArcKind, const QRectF& box, QPointF, QPointF, const Style&) override { add(box); }
    void set_pixel(QPointF point, const QColor&) override { add(point); }
    double text(const TextRun& run) override
    {
        const double advance = estimated_advance(run);
        if (!run.text.isEmpty())
            add(text_cells(run, advance));
        if (run.opaque)
            add(*run.opaque);
        return advance;
    }
    void image(const QRectF& target, const QImage&, const QRectF&, Rop3, bool) override { add(target); }
    void fill_rectangle(const QRectF& box, const Brush&, Rop3) override { add(box); }
    void intersect_clip(const QRectF&) override {}
    void exclude_clip(const QRectF&) override {}
    void set_clip(std::span<const QRectF>) override {}
    void reset_clip() override {}
    void offset_clip(QPointF) override {}
    void save() override {}
    void restore() override {}

private:
    void add(QPointF point)
    {
        left_ = std::min(left_, point.x());
        right_ = std::max(right_, point.x());
        top_ = std::min(top_, point.y());
        bottom_ = std::max(bottom_, point.y());
    }
    void add(std::span<const QPointF> points)
    {
        for (const QPointF& point : points)
            add(point);
    }
    void add(const QRectF& box)
    {
        add(box.topLeft());
        add(box.bottomRight());
    }

    double left_ = std::numeric_limits<double>::infinity();
    double top_ = std::numeric_limits<double>::infinity();
    double right_ = -std::numeric_limits<double>::infinity();
    double bottom_ = -std::numeric_limits<double>::infinity();
};

const QRectF unit_square(0, 0, 1, 1);

Bytes parameter_bytes(const Metafile& metafile, const MetafileRecord& record)
{
    return Bytes(*metafile.bytes).subspan(record.offset, record.size);
}

// Whether the record sets a window extent the mapping takes: one of 0 is ignored.
bool sets_window_extent(const Metafile& metafile, const MetafileRecord& record)
{
    if (!is_record(record, META_SETWINDOWEXT))
        return false;
    ByteReader r(parameter_bytes(metafile, record));
    const QPointF extent = read_yx(r);
    return !r.failed() && extent.x() != 0 && extent.y() != 0;
}

// How a plain metafile maps its coordinates when its drawing starts, as its records left the
// mapping then: the window in force, when it has set one, and whether the mapping mode is a
// fixed one, which ignores the window. A window set to a placeholder first and to the
// picture's size later is common.
struct PlainMapping {
    std::optional<QRectF> window;
    bool fixed_mode = false;
};

PlainMapping plain_mapping(const Metafile& metafile, const Limits& limits)
{
    BoundsCanvas drawing;
    Player player({unit_square, unit_square, 1440, unit_square}, metafile.object_slots, limits, drawing);
    bool window_set = false;
    for (const MetafileRecord& record : *metafile.records) {
        window_set |= sets_window_extent(metafile, record);
        player.play(record.function, parameter_bytes(metafile, record));
        if (drawing.drew())
            break;
    }
    const Mapping& mapping = player.dc().mapping;
    PlainMapping plain;
    plain.fixed_mode = is_fixed_mode(mapping.mode);
    if (window_set)
        plain.window = QRectF(mapping.window_org, QSizeF(mapping.window_ext.x(), mapping.window_ext.y()));
    return plain;
}

// A metafile's drawing, measured with one reference unit to a logical unit of MM_TEXT.
QRectF drawing_bounds(const Metafile& metafile, double units_per_inch, const Limits& limits)
{
    BoundsCanvas canvas;
    const Placement identity{unit_square, unit_square, units_per_inch, unit_square};
    play_records(*metafile.bytes, *metafile.records, metafile.object_slots, identity, limits, canvas);
    return canvas.bounds();
}

std::optional<DecodeFailure> place_by_bounding_box(Metafile& metafile, const Placeable& placeable)
{
    if (placeable.inch == 0)
        return refused("zero_units_per_inch");
    if (placeable.box.width() == 0 || placeable.box.height() == 0)
        return refused("empty_bounding_box");
    metafile.placeable = true;
    metafile.frame = metafile.start_window = placeable.box;
    metafile.units_per_inch = placeable.inch;
    metafile.width_twips = std::abs(placeable.box.width()) * 1440 / placeable.inch;
    metafile.height_twips = std::abs(placeable.box.height()) * 1440 / placeable.inch;
    return std::nullopt;
}

std::optional<DecodeFailure> place_plain(Metafile& metafile, const Limits& limits)
{
    const PlainMapping mapping = plain_mapping(metafile, limits);
    const bool by_window = mapping.window && !mapping.fixed_mode;
    // A logical unit of MM_TEXT, MM_ANISOTROPIC and MM_ISOTROPIC is a pixel of the device, as
    // the window system sizes such a file; a fixed mode's are physical.
    const double units_per_inch = mapping.fixed_mode ? 1440 : 1440.0 / twips_per_pixel;
    const QRectF frame = by_window ? *mapping.window : drawing_bounds(metafile, units_per_inch, limits);
    if (frame.width() == 0 || frame.height() == 0)
        return refused("nothing_to_size_by");
    metafile.frame = frame;
    metafile.start_window = by_window ? frame : unit_square;
    metafile.units_per_inch = units_per_inch;
    metafile.width_twips = std::abs(frame.width()) * 1440 / units_per_inch;
    metafile.height_twips = std::abs(frame.height()) * 1440 / units_per_inch;
    return std::nullopt;
}

bool natural_size_fits(const Metafile& metafile, const Limits& limits)
{
    const double width = std::ceil(twips_to_pixels(metafile.width_twips));
    const double height = std::ceil(twips_to_pixels(metafile.height_twips));
    return width <= double(limits.max_width) && height <= double(limits.max_height) &&
           fits_limits(std::int64_t(width), std::int64_t(height), limits);
}

}  // namespace

bool wmf_placeable(Bytes data)
{
    ByteReader reader(data);
    return reader.u32() == placeable_key && !reader.failed();
}

bool wmf_probe(Bytes data)
{
    ByteReader reader(data);
    return wmf_placeable(data) || read_header(reader);
}

Decoded<Metafile> wmf_parse(Bytes data, const Limits& limits)
{
    if (data.size() > std::numeric_limits<std::uint32_t>::max())
        return too_large("larger_than_4_gib");
    ByteReader r(data);
    std::optional<Placeable> placeable;
    if (wmf_placeable(data))
        placeable = read_placeable(r);
    const auto objects = read_header(r);
    if (!objects)
        return refused(r.failed() ? "truncated_header" : "unknown_header");
    auto records = walk_records(r, limits);
    if (!records)
        return records.failure();
    Metafile metafile;
    metafile.object_slots = std::min<std::size_t>(*objects, limits.max_metafile_objects);
    metafile.bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
    metafile.records = std::make_shared<const std::vector<MetafileRecord>>(std::move(*records));
    if (const auto failure = placeable ? place_by_bounding_box(metafile, *placeable) : place_plain(metafile, limits))
        return *failure;
    if (!natural_size_fits(metafile, limits))
        return too_large("natural_size_beyond_the_limits");
    return metafile;
}

void wmf_play(const Metafile& metafile, Canvas& canvas, const QRectF& target, const Limits& limits)
{
    if (!metafile.bytes || !metafile.records || metafile.frame.width() == 0 || metafile.frame.height() == 0 ||
        target.isEmpty())
        return;
    const Placement placement{metafile.frame, metafile.start_window, metafile.units_per_inch, target};
    BudgetCanvas budget(canvas, target, limits.max_metafile_work);
    play_records(*metafile.bytes, *metafile.records, metafile.object_slots, placement, limits, budget);
}

QImage wmf_render(const Metafile& metafile, QSize size)
{
    if (!fits_limits(size.width(), size.height(), default_limits))
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    {
        PainterCanvas canvas(painter);
        wmf_play(metafile, canvas, QRectF(QPointF(0, 0), QSizeF(size)), default_limits);
    }
    painter.end();
    return image;
}

}  // namespace pixolo::picture
