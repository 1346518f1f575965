#pragma once
// The formats a picture file may hold, recognised by their content and not their names: a
// run-length-encoded bitmap may be called .BMP or .RLE. One table of them, in formats.cpp.

#include <memory>
#include <optional>

#include "platform/picture/decoder/byte_reader.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/input.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/picture.h"

namespace pixolo::picture {

// The bytes a picture decodes from, and what keeps them alive for as long as the picture may
// still need them.
struct Source {
    Bytes bytes;
    std::shared_ptr<const void> owner;
};

// What the first bytes of a file already decide: a bitmap's headers, and a placeable
// metafile's bounding box, lie there; an icon's entries, a bitmap array's bitmaps and a plain
// metafile's records may lie anywhere, so a failure of theirs waits for the whole file.
std::optional<DecodeFailure> failure_in_head(Bytes head, const Limits& limits);

// What a load tells of a picture it has not read whole: its kind and natural size, and, for
// a format whose rows are decoded from its file a block at a time as it is read, how.
struct Outline {
    PictureKind kind = PictureKind::none;
    Twips width = 0, height = 0;
    // Null: the picture is made from its file read whole.
    void (*decode_rows)(const Input& file, const Limits& limits, RowSink& sink) = nullptr;
};

// The outline of a file larger than its head, read through `file` (which holds the head),
// where what it reads decides whatever reading the file whole would: the picture can then be
// read only as it is drawn. Nothing where the file must be read whole for that: its headers
// may lie anywhere in it, or its size is found by its records.
std::optional<Decoded<Outline>> outline_of(const Input& file, const Limits& limits);

// The picture of a whole file: its headers checked and its size read now, its pixels decoded
// when first drawn. Refused as unknown_format when no format recognises it.
Decoded<Picture> picture_of(const Source& source, const Limits& limits, Picture::Reload reload = {});

}  // namespace pixolo::picture
