#pragma once
// Loading a picture file: what is read of it and when, and how a picture made from it is
// sure to be made from the file as it was read. Which format it is, formats.h decides.

#include <string>

#include "platform/base/error.h"
#include "platform/picture/decoder/decoded.h"
#include "platform/picture/decoder/limits.h"
#include "platform/picture/picture.h"

namespace pixolo {

// The picture in these bytes, its headers checked; its pixels are decoded when first drawn.
picture::Decoded<Picture> decode_picture(std::vector<std::uint8_t> bytes,
                                         const picture::Limits& limits = picture::default_limits);

// Reads and decodes a file: out of memory for a picture beyond the limits, other for a file
// that is missing, unreadable, damaged, not a regular file, changing while it is read or of
// no format we know. A file larger than its first 64 KiB whose headers decide its load (a
// bitmap, an icon, a placeable metafile) is read only as it is drawn, from its file; anything
// else is read whole now and held until it is first drawn (see Picture).
picture::Decoded<Picture> read_picture(const std::string& path,
                                       const picture::Limits& limits = picture::default_limits);

// The platform's picture load: read_picture, with the failure as a kind only.
Result<Picture> load_picture(const std::string& path);

}  // namespace pixolo
