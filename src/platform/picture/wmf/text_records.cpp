// The records that draw text (2.3.3.5, 2.3.3.20) and set its alignment (2.3.5).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/picture/wmf/player.h"
#include "platform/picture/wmf/text.h"

namespace pixolo::picture::wmf {
namespace {

// What META_TEXTOUT and META_EXTTEXTOUT both hold.
struct TextOut {
    QPointF origin;  // logical
    Bytes string;
    std::vector<double> dx;  // logical, one for each byte of the string, or none
    std::uint16_t options = 0;
    QRectF rect;  // device
};

// A string's bytes are padded to a whole number of words.
Bytes read_string(ByteReader& r, std::size_t length)
{
    const Bytes padded = r.bytes(length + length % 2);
    return r.failed() ? Bytes{} : padded.first(length);
}

Font device_font(const Player& player, const LogFont& log)
{
    Font font;
    font.face = log.face;
    font.height = log.height == 0 ? player.default_font_height() : player.device_height(std::abs(log.height));
    font.cell_height = log.height > 0;
    font.weight = log.weight <= 0 ? 400 : std::min<int>(log.weight, 1000);
    font.italic = log.italic;
    font.underline = log.underline;
    font.strikeout = log.strikeout;
    font.escapement = log.escapement / 10.0;
    return font;
}

// 2.1.2.3: TA_CENTER holds TA_RIGHT's bit, TA_BASELINE TA_BOTTOM's.
void align(TextRun& run, std::uint16_t text_align)
{
    const std::uint16_t horizontal = text_align & TA_HORIZONTAL_MASK;
    run.horizontal = horizontal == TA_CENTER ? TextHorizontal::centre
                     : horizontal == TA_RIGHT ? TextHorizontal::right
                                              : TextHorizontal::left;
    const std::uint16_t vertical = text_align & TA_VERTICAL_MASK;
    run.vertical = vertical == TA_BASELINE ? TextVertical::baseline
                   : vertical == TA_BOTTOM ? TextVertical::bottom
                                           : TextVertical::top;
}

// The advance of each UTF-16 unit: the sum of the dx of its character's bytes.
std::vector<double> device_advances(const DecodedText& decoded, const std::vector<double>& dx, double scale)
{
    std::vector<double> advances;
    advances.reserve(decoded.bytes_per_unit.size());
    std::size_t next = 0;
    for (const std::uint8_t bytes : decoded.bytes_per_unit) {
        double sum = 0;
        for (std::size_t end = std::min(next + bytes, dx.size()); next < end; ++next)
            sum += dx[next];
        advances.push_back(sum * scale);
    }
    return advances;
}

// TA_UPDATECP moves the current position along the baseline by the text's advance: forward
// for left-aligned text, back for right-aligned, not at all for centred text.
QPointF logical_advance(const TextRun& run, double advance, const QTransform& to_device)
{
    const double direction = run.horizontal == TextHorizontal::left    ? 1
                             : run.horizontal == TextHorizontal::right ? -1
                                                                       : 0;
    const double angle = run.font.escapement * std::numbers::pi / 180;
    const QPointF device(std::cos(angle) * advance * direction, -std::sin(angle) * advance * direction);
    return {device.x() / to_device.m11(), device.y() / to_device.m22()};
}

void show_text(Player& player, const TextOut& out)
{
    DeviceContext& dc = player.dc();
    const bool update_cp = dc.text_align & TA_UPDATECP;
    const QTransform t = player.to_device();
    const DecodedText decoded = decode_text(out.string, dc.font.charset);
    TextRun run;
    run.origin = t.map(update_cp ? dc.position : out.origin);
    run.text = decoded.text;
    if (!out.dx.empty())
        run.advances = device_advances(decoded, out.dx, std::abs(t.m11()));
    run.font = device_font(player, dc.font);
    run.colour = player.colour(dc.text_colour);
    align(run, dc.text_align);
    if (dc.background_mode == OPAQUE)
        run.background = player.colour(dc.background);
    if (out.options & ETO_OPAQUE) {
        run.opaque = out.rect;
        run.opaque_colour = player.colour(dc.background);
    }
    if (out.options & ETO_CLIPPED)
        run.clip = out.rect;
    const double advance = player.canvas().text(run);
    if (update_cp)
        dc.position += logical_advance(run, advance, t);
}

// META_TEXTOUT: StringLength, String, YStart, XStart.
void play_textout(Player& player, Record& record)
{
    ByteReader& r = record.params;
    const std::int16_t length = r.i16();
    if (length < 0)
        return;
    TextOut out;
    out.string = read_string(r, std::size_t(length));
    out.origin = read_yx(r);
    if (!r.failed())
        show_text(player, out);
}

// META_EXTTEXTOUT: Y, X, StringLength, fwOpts, a Rect (left, top, right, bottom) when
// ETO_OPAQUE or ETO_CLIPPED is set, String, then optionally a dx for each byte.
void play_exttextout(Player& player, Record& record)
{
    ByteReader& r = record.params;
    TextOut out;
    out.origin = read_yx(r);
    const std::int16_t length = r.i16();
    out.options = r.u16();
    if (out.options & (ETO_OPAQUE | ETO_CLIPPED)) {
        const double left = r.i16();
        const double top = r.i16();
        const double right = r.i16();
        const double bottom = r.i16();
        out.rect = player.device_box(left, top, right, bottom);
    }
    if (length < 0)
        return;
    out.string = read_string(r, std::size_t(length));
    if (r.remaining() >= out.string.size() * 2)
        for (std::size_t i = 0; i < out.string.size(); ++i)
            out.dx.push_back(r.i16());
    if (!r.failed())
        show_text(player, out);
}

void play_settextalign(Player& player, Record& record)
{
    player.dc().text_align = record.params.u16();
}

constexpr RecordHandler handlers[] = {
    {META_TEXTOUT, 2, play_textout},
    {META_EXTTEXTOUT, 8, play_exttextout},
    {META_SETTEXTALIGN, 2, play_settextalign},
};

}  // namespace

std::span<const RecordHandler> text_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
