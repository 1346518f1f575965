// The records of logical palettes: their creation and selection (2.3.4), the changes to the
// selected one (2.3.5). Our device has true colour: realizing a palette maps nothing.

#include <algorithm>

#include "platform/picture/wmf/player.h"

namespace pixolo::picture::wmf {
namespace {

constexpr std::uint8_t PC_RESERVED = 0x01;

// 2.2.1.3 Palette: Start, NumberOfEntries, then the entries, which the window system writes
// as it keeps them: red, green, blue, flags. Entries past Limits::max_palette_entries, or
// past the record, are not read.
struct PaletteRecord {
    std::size_t start;
    std::vector<PaletteEntry> entries;
};

PaletteRecord read_palette_record(ByteReader& r, const Limits& limits)
{
    PaletteRecord record{r.u16(), {}};
    const std::size_t count = std::min<std::size_t>({r.u16(), r.remaining() / 4, limits.max_palette_entries});
    for (std::size_t i = 0; i < count; ++i) {
        const int red = r.u8(), green = r.u8(), blue = r.u8();
        record.entries.push_back({QColor(red, green, blue), r.u8()});
    }
    return record;
}

// The selected palette, for a record to change: a copy of its own when a saved state shares
// it. With none selected it is the default palette, a stock object no record changes.
Palette* selected_palette(Player& player)
{
    std::shared_ptr<Palette>& palette = player.dc().palette;
    if (palette && palette.use_count() > 1)
        palette = std::make_shared<Palette>(*palette);
    return palette.get();
}

// Each entry of the record from its start on, where the palette has one and `takes` lets it.
template <class Takes>
void replace_entries(Player& player, Record& record, Takes takes)
{
    Palette* palette = selected_palette(player);
    if (!palette)
        return;
    const PaletteRecord changes = read_palette_record(record.params, player.limits());
    for (std::size_t i = 0; i < changes.entries.size() && changes.start + i < palette->entries.size(); ++i) {
        PaletteEntry& entry = palette->entries[changes.start + i];
        if (takes(entry))
            entry = changes.entries[i];
    }
}

void play_createpalette(Player& player, Record& record)
{
    player.objects().add(Palette{read_palette_record(record.params, player.limits()).entries});
}

void play_selectpalette(Player& player, Record& record)
{
    const Object* object = player.objects().find(record.params.u16());
    if (const auto* palette = object ? std::get_if<Palette>(object) : nullptr)
        player.dc().palette = std::make_shared<Palette>(*palette);
}

void play_realizepalette(Player&, Record&) {}

void play_setpalentries(Player& player, Record& record)
{
    replace_entries(player, record, [](const PaletteEntry&) { return true; });
}

// Only the entries made for animation (PC_RESERVED) change.
void play_animatepalette(Player& player, Record& record)
{
    replace_entries(player, record, [](const PaletteEntry& entry) { return (entry.flags & PC_RESERVED) != 0; });
}

// New entries are black.
void play_resizepalette(Player& player, Record& record)
{
    const std::size_t count = std::min<std::size_t>(record.params.u16(), player.limits().max_palette_entries);
    if (Palette* palette = selected_palette(player))
        palette->entries.resize(count, PaletteEntry{Qt::black, 0});
}

constexpr RecordHandler handlers[] = {
    {META_CREATEPALETTE, 4, play_createpalette},
    {META_SELECTPALETTE, 2, play_selectpalette},
    {META_REALIZEPALETTE, 0, play_realizepalette},
    {META_SETPALENTRIES, 4, play_setpalentries},
    {META_ANIMATEPALETTE, 4, play_animatepalette},
    {META_RESIZEPALETTE, 2, play_resizepalette},
};

}  // namespace

std::span<const RecordHandler> palette_records()
{
    return handlers;
}

}  // namespace pixolo::picture::wmf
