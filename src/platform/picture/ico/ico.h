#pragma once
// The ICO decoder: an icon directory whose entries are headerless bitmaps with AND masks or
// PNG streams. One entry is shown: of those that decode, the one a 32 x 32 cell shows best.

#include <QImage>
#include <span>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/input.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

// An entry as the choice sees it: its image's own size and colour depth.
struct IconCandidate {
    int width;
    int height;
    int bits_per_pixel;
};

// The entry to show: 32 x 32 at the highest colour depth, else the nearest size above it,
// else the largest; ties go to the deeper entry, then the earlier one. Nothing when empty.
std::optional<std::size_t> choose_icon_entry(std::span<const IconCandidate> candidates);

// The candidates' indices in the order they are chosen: best first, as choose_icon_entry.
std::vector<std::size_t> icon_entries_by_choice(std::span<const IconCandidate> candidates);

struct IcoInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    bool png = false;
    std::size_t entry = 0;  // which of the readable entries is shown
};

// The entry chosen, ready to be drawn: its pixels are decoded as it is drawn, a PNG entry's
// too, whose chunks have been found sound.
struct IcoEntry {
    IcoInfo info;
    Bytes image;  // in the icon's bytes
    Bytes icon;   // all of them, for the entries after it should its pixels not decode
    std::size_t budget;  // what the entries after it may still decode to between them
};

// Whether the data starts like an icon directory (reserved 0, type 1, at least one entry).
bool ico_probe(Bytes data);

// The entry shown: the best of those that decode, as far as their headers and a PNG entry's
// chunks tell without inflating its pixels. An entry beyond the limits, or a PNG entry cut
// short by its directory's byte count, damaged (a chunk's CRC wrong), without its image data
// or its end, is passed over for the next best; an icon with none left fails as its best
// entry did. The PNG entries tried decode no more than Limits::max_decoded_bytes between them.
Decoded<IcoEntry> ico_choose_entry(Bytes data, const Limits& limits);

// The chosen entry's rows: sink.begin(width, height), then its rows. A PNG entry whose pixels
// do not inflate, its chunks sound but its deflate stream or filters not, is drawn as the
// next best entry that does, fitted to its size; false, and nothing delivered, when no entry
// is left.
bool ico_deliver(const IcoEntry& entry, const Limits& limits, RowSink& sink);

// ico_choose_entry's answer alone, and with its rows delivered (refused when no entry draws).
Decoded<IcoInfo> ico_read_info(Bytes data, const Limits& limits);
Decoded<IcoInfo> ico_decode(Bytes data, const Limits& limits, RowSink& sink);

// The same choice from the headers alone, the directory and each entry's own header wherever
// in the file it lies, for a load that reads no more: a bitmap entry decodes as its headers
// say, but a PNG entry chosen so (png is true) is only known to show once its chunks are read.
Decoded<IcoInfo> ico_read_info(const Input& file, const Limits& limits);

}  // namespace pixolo::picture
