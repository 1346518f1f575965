#pragma once
// A parsed metafile, as the parse leaves it and the player plays it.

#include <QRectF>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/twips.h"

namespace pixolo::picture {

struct MetafileRecord {
    std::uint16_t function = 0;  // RecordFunction
    std::uint32_t offset = 0;    // of its parameters in Metafile::bytes
    std::uint32_t size = 0;      // of its parameters, in bytes
};

// A parsed metafile: an immutable value, cheap to copy.
//
// The player maps logical coordinates first into a reference space through the metafile's
// own window, viewport and mapping mode, starting from start_window as both window and
// viewport, then maps frame, a rectangle of that space, onto the target. A placeable file's
// frame and start window are its bounding box, in units_per_inch, as a player of such files
// sets them up; until the metafile sets a window of its own, logical and reference
// coordinates agree.
//
// A plain metafile has no bounding box. Its records are played up to the first that draws,
// and the mapping they leave then decides. Its frame is the window then in force (its origin,
// 0,0 if none was set, and its extent), when it has set an extent, unless the mapping mode is
// then a fixed one (MM_LOMETRIC .. MM_TWIPS), which ignores the window. Otherwise its frame is
// the bounds of what its drawing records cover, found by playing it onto a canvas that only
// measures, from a start window of one unit: the coordinates they use, and the cells of their
// text, from its font's height and an estimate of its advance. A fixed mode's frame is in its
// physical units; in every other mode (MM_TEXT, MM_ANISOTROPIC, MM_ISOTROPIC) a logical unit
// is a device pixel (96 to the inch), as the window system sizes such a file. A plain
// metafile with neither a window nor any drawing is refused.
struct Metafile {
    Twips width_twips = 0;   // the natural size
    Twips height_twips = 0;
    QRectF frame;            // in reference units; may be mirrored (a negative width or height)
    QRectF start_window;
    double units_per_inch = 1440;  // of the reference space
    bool placeable = false;
    std::size_t object_slots = 0;  // the header's object count, within the limits
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // the file, as parsed
    std::shared_ptr<const std::vector<MetafileRecord>> records;  // up to META_EOF, excluded
};

}  // namespace pixolo::picture
