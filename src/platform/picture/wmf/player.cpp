/*
 * Plays metafile records onto a Canvas. play_records walks the record list, Player::play finds a
 * handler by function number, and the handler reads its parameters and works through the Player's
 * device context, object table and canvas. Coordinates pass through two steps, logical to
 * reference by the current mapping, then reference to device by outer_. Pens, brushes and colours
 * are worked out from the device context on request. The saved states and the canvas's own saves
 * are pushed and popped in pairs, so a restored context gets its clip back too.
 */
#include "platform/picture/wmf/player.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace pixolo::picture::wmf {

bool ObjectTable::add(Object object)
{
    if (!free_.empty()) {
        // pop_heap only moves the smallest index to the back, so it must run before back() is
        // read, with the same comparison as push_heap in remove. With slots 0 to 3 filled and 2
        // and 1 freed, the next three objects take 1, 2 and 4.
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        slots_[free_.back()] = std::move(object);
        free_.pop_back();
        return true;
    }
    if (slots_.size() >= capacity_)
        return false;
    slots_.push_back(std::move(object));
    return true;
}

// The pointer leads into slots_, so an add that grows the table may invalidate it; use or copy the
// object before then.
const Object* ObjectTable::find(std::size_t index) const
{
    if (index >= slots_.size() || std::holds_alternative<std::monostate>(slots_[index]))
        return nullptr;
    return &slots_[index];
}

void ObjectTable::remove(std::size_t index)
{
    // Skipping a free slot keeps its index from entering free_ twice, which would later give one
    // slot to two objects.
    if (!find(index))
        return;
    slots_[index] = std::monostate{};
    free_.push_back(index);
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

namespace {

// 2.1.1.16: the fixed mapping modes, by logical units to the inch; their y axis points up.
struct FixedMode {
    std::uint16_t mode;
    double units_per_inch;
};
constexpr FixedMode fixed_modes[] = {
    {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440},
};

QTransform reference_to_device(const QRectF& frame, const QRectF& target)
{
    // The frame must have a width and a height, as both are divisors. A frame from 100 to 1100 on
    // a target from 0 to 500 gives a scale of 0.5 and an offset of -50, so 100 lands on 0.
    const double sx = target.width() / frame.width();
    const double sy = target.height() / frame.height();
    return QTransform(sx, 0, 0, sy, target.left() - frame.left() * sx, target.top() - frame.top() * sy);
}

// Reference units per logical unit along x and y.
QPointF mapping_scale(const Mapping& mapping, double units_per_inch)
{
    if (mapping.mode == MM_TEXT)
        return {1, 1};
    // With 1440 reference units to the inch, MM_LOENGLISH gives 14.4 and -14.4. The extents drop
    // out here, but to_device still applies both origins.
    for (const FixedMode& fixed : fixed_modes)
        if (fixed.mode == mapping.mode)
            return {units_per_inch / fixed.units_per_inch, -units_per_inch / fixed.units_per_inch};
    // Both components of window_ext must be nonzero by now. Modes not matched above, unknown ones
    // included, are scaled by the extents.
    const double sx = mapping.viewport_ext.x() / mapping.window_ext.x();
    const double sy = mapping.viewport_ext.y() / mapping.window_ext.y();
    if (mapping.mode != MM_ISOTROPIC)
        return {sx, sy};
    // MM_ISOTROPIC keeps logical units square: the viewport shrinks along one axis.
    const double s = std::min(std::abs(sx), std::abs(sy));
    // copysign keeps the direction of each axis: scales of 2 and -3 become 2 and -2.
    return {std::copysign(s, sx), std::copysign(s, sy)};
}

}  // namespace

Player::Player(const Placement& placement, std::size_t object_slots, const Limits& limits, Canvas& canvas)
    : placement_(placement),
      outer_(reference_to_device(placement.frame, placement.target)),
      limits_(limits),
      canvas_(canvas),
      objects_(object_slots)
{
    const QRectF& start = placement.start_window;
    // Equal window and viewport make the first mapping the identity: logical units are reference
    // units until a record changes it.
    dc_.mapping.window_org = dc_.mapping.viewport_org = start.topLeft();
    dc_.mapping.window_ext = dc_.mapping.viewport_ext = QPointF(start.width(), start.height());
}

Player::~Player()
{
    // Saves counted in unsaved_ never reached the canvas, so only saved_ is unwound.
    for (std::size_t i = 0; i < saved_.size(); ++i)
        canvas_.restore();
}

QTransform Player::to_device() const
{
    const Mapping& m = dc_.mapping;
    const QPointF s = mapping_scale(m, placement_.units_per_inch);
    // This is (x - window_org) * s + viewport_org, multiplied out. In Qt's product the left
    // transform applies first, so the order below matters.
    const QTransform logical(s.x(), 0, 0, s.y(), m.viewport_org.x() - m.window_org.x() * s.x(),
                             m.viewport_org.y() - m.window_org.y() * s.y());
    return logical * outer_;
}

QRectF Player::device_box(double left, double top, double right, double bottom) const
{
    const QTransform t = to_device();
    // Two corners are enough because the transform only scales and shifts; a y axis pointing up
    // swaps top and bottom, which normalized() puts right.
    return QRectF(t.map(QPointF(left, top)), t.map(QPointF(right, bottom))).normalized();
}

double Player::device_width(double logical) const
{
    return std::abs(logical * to_device().m11());
}

double Player::device_height(double logical) const
{
    return std::abs(logical * to_device().m22());
}

double Player::default_font_height() const
{
    // Only outer_ counts, so changes of window or viewport leave this height alone. At 1440 units
    // to the inch, 12 points are 240 units; an outer scale of 0.05 makes them 12 pixels.
    return std::abs(placement_.units_per_inch / 6 * outer_.m22());
}

namespace {

// Indexed by the masked pen style in device_pen, so the order must follow the PS_ values from
// PS_SOLID to PS_INSIDEFRAME.
constexpr PenStyle pen_styles[] = {
    PenStyle::solid, PenStyle::dash, PenStyle::dot, PenStyle::dash_dot,
    PenStyle::dash_dot_dot, PenStyle::null, PenStyle::inside_frame,
};

PenCap pen_cap(std::uint16_t style)
{
    switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return PenCap::square;
    case PS_ENDCAP_FLAT: return PenCap::flat;
    default: return PenCap::round;
    }
}

PenJoin pen_join(std::uint16_t style)
{
    switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: return PenJoin::bevel;
    case PS_JOIN_MITER: return PenJoin::miter;
    default: return PenJoin::round;
    }
}

// Indexed by the brush's hatch number, so the order must follow the HS_ values; device_brush turns
// numbers past the end into horizontal.
constexpr Hatch hatches[] = {
    Hatch::horizontal, Hatch::vertical, Hatch::forward_diagonal,
    Hatch::backward_diagonal, Hatch::cross, Hatch::diagonal_cross,
};

}  // namespace

Pen Player::device_pen() const
{
    const LogPen& log = dc_.pen;
    const std::size_t kind = log.style & PS_STYLE_MASK;
    Pen pen;
    // 2.1.1.23: the styles past PS_INSIDEFRAME (user styles, alternate pixels) draw solid here.
    pen.style = kind < std::size(pen_styles) ? pen_styles[kind] : PenStyle::solid;
    pen.colour = colour(log.colour);
    pen.cap = pen_cap(log.style);
    pen.join = pen_join(log.style);
    // A pen narrower than a device pixel is drawn one pixel wide, as the window system does.
    const double width = device_width(log.width);
    // Width 0 stands for the one-pixel pen: 3 logical units at a scale of 0.2 are 0.6 pixels and
    // become 0.
    pen.width = width < 1 ? 0 : width;
    return pen;
}

Brush Player::device_brush(const LogBrush& log) const
{
    Brush brush;
    brush.colour = colour(log.colour);
    switch (log.style) {
    case BS_NULL:
        brush.style = BrushStyle::null;
        break;
    case BS_HATCHED:
        brush.style = BrushStyle::hatched;
        brush.hatch = log.hatch < std::size(hatches) ? hatches[log.hatch] : Hatch::horizontal;
        break;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        brush.style = log.pattern.isNull() ? BrushStyle::null : BrushStyle::pattern;
        brush.pattern = log.pattern;
        break;
    default:
        brush.style = BrushStyle::solid;
    }
    return brush;
}

// The palette a device context starts with: the twenty colours the window system reserves.
const Palette& default_palette()
{
    static const Palette palette = [] {
        constexpr QRgb colours[] = {
            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
            0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
        };
        Palette made;
        for (const QRgb rgb : colours)
            made.entries.push_back({QColor(rgb), 0});
        return made;
    }();
    return palette;
}

// An index past the palette is its first entry, as the window system takes it.
QColor Player::colour(const ColorRef& colour) const
{
    if (!colour.palette_index)
        return colour.rgb;
    const Palette& palette = dc_.palette ? *dc_.palette : default_palette();
    // A palette resized to no entries has no first entry to fall back on.
    if (palette.entries.empty())
        return Qt::black;
    const std::size_t index = *colour.palette_index;
    return palette.entries[index < palette.entries.size() ? index : 0].colour;
}

// The result is a snapshot: after a change of mapping, palette or selected object it must be asked
// for again.
Style Player::style() const
{
    Style style;
    style.pen = device_pen();
    style.brush = device_brush(dc_.brush);
    style.rop2 = Rop2(dc_.rop2);
    style.fill_rule = dc_.poly_fill_mode == WINDING ? FillRule::winding : FillRule::alternate;
    style.opaque_background = dc_.background_mode == OPAQUE;
    style.background = colour(dc_.background);
    return style;
}

void Player::save_dc()
{
    if (saved_.size() >= limits_.max_save_depth) {
        // Past the limit neither the context nor the canvas is saved; the count only keeps later
        // restores matched to their saves.
        ++unsaved_;
        return;
    }
    saved_.push_back(dc_);
    canvas_.save();
}

// 2.3.5.10 META_RESTOREDC: a negative number counts back from the latest saved state, a
// positive one names a state by its place on the stack (1: the first saved).
void Player::restore_dc(int saved)
{
    // Both kinds of save count, so the metafile's numbering holds past the limit. At depth 5,
    // state 2 means 5 - 2 + 1 = 4 levels back, leaving one saved.
    const std::size_t depth = saved_.size() + unsaved_;
    std::size_t levels = 0;
    if (saved < 0)
        levels = std::size_t(-std::int64_t(saved));
    else if (saved > 0 && std::size_t(saved) <= depth)
        levels = depth - std::size_t(saved) + 1;
    if (levels == 0 || levels > depth)
        return;
    // The saves beyond the limit are the latest ones.
    const std::size_t unsaved = std::min(levels, unsaved_);
    // With 3 states saved and 2 only counted, going back 4 levels clears the count and pops 2
    // states.
    unsaved_ -= unsaved;
    for (levels -= unsaved; levels > 0; --levels)
        pop_state();
}

// Needs a saved state; restore_dc ensures it by refusing more levels than the depth.
void Player::pop_state()
{
    dc_ = std::move(saved_.back());
    saved_.pop_back();
    canvas_.restore();
}

// The region is mapped once, with the mapping of this moment; later mapping changes do not move
// the clip.
void Player::select_clip_region(const Region& region)
{
    const QTransform t = to_device();
    std::vector<QRectF> rects;
    rects.reserve(region.rects.size());
    for (const QRect& rect : region.rects)
        rects.push_back(t.mapRect(QRectF(rect)));
    canvas_.set_clip(rects);
}

namespace {

using HandlerTable = std::array<const RecordHandler*, 256>;

HandlerTable build_handler_table()
{
    HandlerTable table{};
    for (const auto family : {mapping_records(), state_records(), object_records(), drawing_records(),
                              text_records(), bitmap_records(), palette_records()})
        for (const RecordHandler& handler : family)
            table[handler.function & 0xFF] = &handler;
    return table;
}

}  // namespace

// 2.1.1.1: the low byte of RecordFunction identifies the record.
void Player::play(std::uint16_t function, Bytes params)
{
    static const HandlerTable table = build_handler_table();
    const RecordHandler* handler = table[function & 0xFF];
    // Unknown or short records are skipped and playback goes on; handlers can count on min_bytes
    // being there.
    if (!handler || params.size() < handler->min_bytes)
        return;
    Record record{function, ByteReader(params)};
    handler->play(*this, record);
}

// Searches the table mapping_scale uses, so the two cannot disagree.
bool is_fixed_mode(std::uint16_t mode)
{
    return std::any_of(std::begin(fixed_modes), std::end(fixed_modes), [mode](const FixedMode& f) { return f.mode == mode; });
}

ColorRef read_colorref(ByteReader& reader)
{
    constexpr std::uint8_t palette_index_form = 0x01;
    // Separate statements fix the order of the reads, which function arguments would not.
    const int red = reader.u8();
    const int green = reader.u8();
    const int blue = reader.u8();
    const std::uint8_t form = reader.u8();
    if (form == palette_index_form)
        return {Qt::black, std::uint16_t(red | green << 8)};
    return {QColor(red, green, blue), std::nullopt};
}

QPointF read_yx(ByteReader& reader)
{
    const double y = reader.i16();
    const double x = reader.i16();
    return {x, y};
}

QRectF read_device_box(const Player& player, ByteReader& reader)
{
    const double bottom = reader.i16();
    const double right = reader.i16();
    const double top = reader.i16();
    const double left = reader.i16();
    return player.device_box(left, top, right, bottom);
}

void play_records(Bytes data, std::span<const MetafileRecord> records, std::size_t object_slots,
                  const Placement& placement, const Limits& limits, Canvas& canvas)
{
    Player player(placement, std::min(object_slots, limits.max_metafile_objects), limits, canvas);
    ByteReader reader(data);
    for (const MetafileRecord& record : records.first(std::min(records.size(), limits.max_metafile_records))) {
        // Asked before each record, so a canvas that has had enough ends the playback; the
        // Player's destructor still restores its saves on this return.
        if (canvas.exhausted())
            return;
        reader.seek(record.offset);
        const Bytes params = reader.bytes(record.size);
        // Unlike a record too short for its handler, one reaching outside the data ends the
        // playback.
        if (reader.failed())
            return;
        player.play(record.function, params);
    }
}

}  // namespace pixolo::picture::wmf
