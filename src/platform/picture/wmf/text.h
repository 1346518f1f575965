#pragma once
// The text of metafile strings: bytes in the character set of the font they are drawn in
// (2.2.1.2 Font, CharSet), decoded to Unicode one character at a time, so that the records'
// per-byte advances can be given to the characters they belong to.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/picture/decoder/byte_reader.h"

namespace pixolo::picture::wmf {

struct DecodedText {
    QString text;
    // For each UTF-16 unit of text, the bytes of the string it came from; the units after
    // the first of one character have none.
    std::vector<std::uint8_t> bytes_per_unit;
};

// SHIFTJIS_CHARSET is decoded as CP932, GB2312_CHARSET as GBK, HANGUL_CHARSET as CP949,
// CHINESEBIG5_CHARSET as Big5, the single-byte sets as their Windows code pages; ANSI,
// DEFAULT, SYMBOL and any other set as windows-1252.
DecodedText decode_text(Bytes bytes, std::uint8_t charset);

// A font's face name: up to its first NUL.
QString decode_face_name(Bytes bytes, std::uint8_t charset);

}  // namespace pixolo::picture::wmf
