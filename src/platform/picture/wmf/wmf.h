#pragma once
// Windows metafiles: a cheap probe, a parse that validates the header, walks the records once
// and finds the natural size, and a player that draws the records onto a canvas.
//
// Decisions on damaged input, made once (each is tested in wmf_test.cpp or player_test.cpp):
// - The placeable header's checksum is not checked: writers get it wrong and it guards
//   nothing we rely on. Its bounding box must not be empty and its units per inch not zero.
// - The header's file size and largest record are not checked; its object count is, as a
//   bound: the object table holds no more slots than it says, nor than the limits allow,
//   and slots are made only as objects are created.
// - A record shorter than its own three-word header, or running past the end of the data,
//   ends the walk: the records before it are played, as a truncated file shows what it holds.
//   Data after META_EOF is ignored.
// - A record too short for its parameters, or naming an object the table does not hold, is
//   skipped; so are records we do not play (META_ESCAPE, flood fills).
//   An object that cannot be made whole (a pattern brush whose bitmap does not decode) still
//   takes its slot, so later indices stay as the writer counted them, and draws nothing.
// - A PALETTEINDEX colour is that entry of the selected palette, or of the default palette's
//   twenty colours while none is selected; an index past the palette's end takes its first
//   entry. A palette holds no more than Limits::max_palette_entries entries; the default one
//   is not changed by META_SETPALENTRIES, META_ANIMATEPALETTE or META_RESIZEPALETTE.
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
#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/wmf/canvas.h"
#include "platform/picture/wmf/metafile.h"

namespace pixolo::picture {

// Whether the data starts like a metafile: the placeable key 0x9AC6CDD7, or a plain header
// (type 1 or 2, a header of 9 words, version 0x0100 or 0x0300).
bool wmf_probe(Bytes data);
// Whether it starts with the placeable key, whose header gives the natural size.
bool wmf_placeable(Bytes data);

Decoded<Metafile> wmf_parse(Bytes data, const Limits& limits);

// Plays the records onto the canvas with the metafile's frame filling target (device
// pixels), until they end or their drawing has cost Limits::max_metafile_work: the picture
// is then shown as far as it got. The canvas is left in the clip and save state it was given.
void wmf_play(const Metafile& metafile, Canvas& canvas, const QRectF& target, const Limits& limits);

// The metafile drawn at that size: ARGB32 premultiplied, on a transparent background. A null
// image when the size is empty or beyond the default limits.
QImage wmf_render(const Metafile& metafile, QSize size);

}  // namespace pixolo::picture
