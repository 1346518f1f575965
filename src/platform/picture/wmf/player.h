#pragma once
// The metafile player's inside: the playback device context (section 3.1.5 of the format's
// documentation), the object table (3.1.4.1) and the records' handlers, found by their
// RecordFunction through one table. Only the files of this folder include this.

#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/wmf/canvas.h"
#include "platform/picture/wmf/format.h"
#include "platform/picture/wmf/metafile.h"

namespace pixolo::picture::wmf {

// A ColorRef (2.2.2.8) as a record gives it: red, green and blue, or, in its PALETTEINDEX
// form, an entry of the palette selected when it is drawn. PALETTERGB's form is plain RGB on
// a device without a palette of its own.
struct ColorRef {
    QColor rgb = Qt::black;
    std::optional<std::uint16_t> palette_index;
};

// The logical objects, as their records describe them (2.2.1 and 2.2.2); the player turns
// them into device pens, brushes and fonts when it draws, with the mapping and the palette of
// that moment.
struct LogPen {
    std::uint16_t style = PS_SOLID;
    std::int16_t width = 0;  // logical units; 0: one pixel
    ColorRef colour{Qt::black};
};

struct LogBrush {
    std::uint16_t style = BS_SOLID;
    ColorRef colour{Qt::white};
    std::uint16_t hatch = HS_HORIZONTAL;
    QImage pattern;
};

struct LogFont {
    std::int16_t height = 0;  // negative: of the characters; positive: of the cells; 0: default
    std::int16_t escapement = 0;  // tenths of a degree
    std::int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint8_t charset = ANSI_CHARSET;
    QString face;
};

// A logical palette (2.2.1.3). Our device has none of its own: PALETTEINDEX colours are the
// entries of the one selected, as the window system draws them on a device of true colour.
struct PaletteEntry {
    QColor colour;
    std::uint8_t flags = 0;  // PaletteEntryFlag; PC_RESERVED entries may be animated
};

struct Palette {
    std::vector<PaletteEntry> entries;
};

struct Region {
    std::vector<QRect> rects;  // logical; left and top inside, right and bottom outside
};

using Object = std::variant<std::monostate, LogPen, LogBrush, LogFont, Palette, Region>;

// 3.1.4.1: a created object takes the lowest free index; deleting frees it.
class ObjectTable {
public:
    explicit ObjectTable(std::size_t capacity) : capacity_(capacity) {}
    // False when every slot is taken: the object is not created.
    bool add(Object object);
    // nullptr for a free slot or an index beyond the table.
    const Object* find(std::size_t index) const;
    void remove(std::size_t index);

private:
    std::size_t capacity_;
    std::vector<Object> slots_;      // grows to capacity_ as objects are created
    std::vector<std::size_t> free_;  // freed slots, a min-heap
};

struct Mapping {
    std::uint16_t mode = MM_ANISOTROPIC;
    QPointF window_org, window_ext{1, 1};
    QPointF viewport_org, viewport_ext{1, 1};
};

struct DeviceContext {
    Mapping mapping;
    LogPen pen;
    LogBrush brush;
    LogFont font;
    ColorRef text_colour{Qt::black};
    ColorRef background{Qt::white};
    // The selected palette, shared with the saved states until a record changes it; none
    // selected is the window system's default palette.
    std::shared_ptr<Palette> palette;
    std::uint16_t background_mode = OPAQUE;
    std::uint16_t rop2 = R2_COPYPEN;
    std::uint16_t poly_fill_mode = ALTERNATE;
    std::uint16_t text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    std::uint16_t stretch_mode = BLACKONWHITE;
    QPointF position;  // the current position, logical
};

// Where the reference space lands: frame onto target, starting from start_window.
struct Placement {
    QRectF frame;
    QRectF start_window;
    double units_per_inch = 1440;
    QRectF target;
};

struct Record {
    std::uint16_t function;
    ByteReader params;
};

class Player {
public:
    Player(const Placement& placement, std::size_t object_slots, const Limits& limits, Canvas& canvas);
    ~Player();  // restores the canvas saves the metafile left open
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void play(std::uint16_t function, Bytes params);

    Canvas& canvas() { return canvas_; }
    DeviceContext& dc() { return dc_; }
    ObjectTable& objects() { return objects_; }
    const Limits& limits() const { return limits_; }

    // Logical to device, with the mapping of this moment.
    QTransform to_device() const;
    QPointF device_point(QPointF logical) const { return to_device().map(logical); }
    // The rectangle of two logical corners on the device, normalised.
    QRectF device_box(double left, double top, double right, double bottom) const;
    // A logical length along x (pen widths) or y (font heights) in device pixels.
    double device_width(double logical) const;
    double device_height(double logical) const;
    // 12 points in device pixels: the height of a font that asks for none.
    double default_font_height() const;

    // A colour as drawn now: a palette index through the selected palette.
    QColor colour(const ColorRef& colour) const;
    Style style() const;
    Pen device_pen() const;
    Brush device_brush(const LogBrush& brush) const;

    void save_dc();
    void restore_dc(int saved);
    void select_clip_region(const Region& region);

private:
    void pop_state();

    Placement placement_;
    QTransform outer_;  // reference to device
    const Limits& limits_;
    Canvas& canvas_;
    DeviceContext dc_;
    ObjectTable objects_;
    std::vector<DeviceContext> saved_;
    std::size_t unsaved_ = 0;  // SaveDC calls beyond the limit, each matched by a RestoreDC
};

using PlayRecord = void (*)(Player& player, Record& record);

struct RecordHandler {
    std::uint16_t function;
    std::size_t min_bytes;  // parameters the record needs before its handler reads them
    PlayRecord play;
};

// Each family of records, in its own file.
std::span<const RecordHandler> mapping_records();
std::span<const RecordHandler> state_records();
std::span<const RecordHandler> object_records();
std::span<const RecordHandler> drawing_records();
std::span<const RecordHandler> text_records();
std::span<const RecordHandler> bitmap_records();
std::span<const RecordHandler> palette_records();

// Whether a mapping mode is one of the fixed ones (MM_LOMETRIC .. MM_TWIPS), whose logical
// units are physical and which ignore the window and the viewport.
bool is_fixed_mode(std::uint16_t mode);

// A ColorRef (2.2.2.8): red, green, blue, and a byte saying which form it is; in the
// PALETTEINDEX form the first two bytes are the index.
ColorRef read_colorref(ByteReader& reader);
// A point as most records store one: y, then x.
QPointF read_yx(ByteReader& reader);
// A rectangle as the drawing and clipping records store one: bottom, right, top, left; on the
// device, normalised.
QRectF read_device_box(const Player& player, ByteReader& reader);

// Plays the records onto the canvas; used by wmf_play and by the bounds of plain metafiles.
void play_records(Bytes data, std::span<const MetafileRecord> records, std::size_t object_slots,
                  const Placement& placement, const Limits& limits, Canvas& canvas);

}  // namespace pixolo::picture::wmf
