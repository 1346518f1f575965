#pragma once
// Windows metafiles: a cheap probe, a parse that validates the header, walks the records once
// and finds the natural size, and a player that draws the records onto a canvas.
//
// Decisions on damaged input, made once (each is tested in wmf_test.cpp or wmf_player_test.cpp):
// - The placeable header's checksum is not checked: writers get it wrong and it guards
//   nothing we rely on. Its bounding box must not be empty and its units per inch not zero.
// - The header's file size and largest record are not checked; its object count is, as a
//   bound: the object table holds no more slots than it says, nor than the limits allow,
//   and slots are made only as objects are created.
// - A record shorter than its own three-word header, or running past the end of the data,
//   ends the walk: the records before it are played, as a truncated file shows what it holds.
//   Data after META_EOF is ignored.
// - A record too short for its parameters, or naming an object the table does not hold, is
//   skipped; so are records we do not play (META_ESCAPE, palettes' animation, flood fills).
//   An object that cannot be made whole (a pattern brush whose bitmap does not decode) still
//   takes its slot, so later indices stay as the writer counted them, and draws nothing.
// - A mapping that would divide by zero (an extent of 0, a scale with a zero denominator) is
//   ignored, leaving the mapping as it was. SaveDC beyond Limits::max_save_depth saves
//   nothing, and the RestoreDC that matches it restores nothing; RestoreDC with no saved
//   state to go back to is ignored.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/twips.h"
#include "platform/picture/byte_reader.h"
#include "platform/picture/canvas.h"
#include "platform/picture/decoded.h"
#include "platform/picture/limits.h"

namespace pixolo::picture {

// Whether the data starts like a metafile: the placeable key 0x9AC6CDD7, or a plain header
// (type 1 or 2, a header of 9 words, version 0x0100 or 0x0300).
bool wmf_probe(Bytes data);
// Whether it starts with the placeable key, whose header gives the natural size.
bool wmf_placeable(Bytes data);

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
// A plain metafile has no bounding box. Its frame is the window it sets (the first
// META_SETWINDOWORG, or 0,0, with the first META_SETWINDOWEXT), in which a logical unit is a
// twip (1440 to the inch), unless it sets a fixed mapping mode (MM_LOMETRIC .. MM_TWIPS), which
// ignores the window. Otherwise its frame is the bounds of what its drawing records cover,
// found by playing it onto a canvas that only measures, from a start window of one unit: the
// coordinates they use, and the cells of their text, from its font's height and an estimate of
// its advance. Those bounds are in the fixed mode's physical units, or, for a metafile that
// sets no window, in pixels (96 to the inch): a logical unit of MM_TEXT is a device pixel. A
// plain metafile with neither a window nor any drawing is refused.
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

Decoded<Metafile> wmf_parse(Bytes data, const Limits& limits);

// Plays the records onto the canvas with the metafile's frame filling target (device
// pixels), until they end or their drawing has cost Limits::max_metafile_work: the picture
// is then shown as far as it got. The canvas is left in the clip and save state it was given.
void wmf_play(const Metafile& metafile, Canvas& canvas, const QRectF& target, const Limits& limits);

// The metafile drawn at that size: ARGB32 premultiplied, on a transparent background. A null
// image when the size is empty or beyond the default limits.
QImage wmf_render(const Metafile& metafile, QSize size);

}  // namespace pixolo::picture
