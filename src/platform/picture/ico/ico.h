#pragma once
// The ICO decoder: an icon directory whose entries are headerless bitmaps with AND masks or
// PNG streams. One entry is shown: the one a 32 x 32 cell shows best.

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

struct IcoInfo {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    bool png = false;
    std::size_t entry = 0;  // which directory entry is shown
};

// Whether the data starts like an icon directory (reserved 0, type 1, at least one entry).
bool ico_probe(Bytes data);

// The entry that would be shown and its size, from the headers alone: the directory and
// each entry's own header, wherever in the file it lies.
Decoded<IcoInfo> ico_read_info(Bytes data, const Limits& limits);
Decoded<IcoInfo> ico_read_info(const Input& file, const Limits& limits);

// Decodes the chosen entry: sink.begin(width, height), then its rows.
Decoded<IcoInfo> ico_decode(Bytes data, const Limits& limits, RowSink& sink);

}  // namespace pixolo::picture
