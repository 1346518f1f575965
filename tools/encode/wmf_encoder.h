#pragma once
// Our metafile writer: fixtures for the player's tests, pictures for scenario files and
// samples. Records are appended as the format lays them out (the player's documentation
// names are in platform/picture/wmf/format.h); the header, the placeable header with its
// checksum and META_EOF are written around them.

#include <QRgb>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "encode/encoded.h"

namespace pixolo::encode {

// The parameters of one record, in the order the format gives them.
class WmfParams {
public:
    WmfParams() = default;
    WmfParams(std::initializer_list<int> words);  // each a 16-bit word, signed or not
    WmfParams& word(int value);
    WmfParams& dword(std::uint32_t value);
    WmfParams& colorref(QRgb colour);  // 0xRRGGBB
    WmfParams& bytes(std::span<const std::uint8_t> data);  // padded to a whole word
    const std::vector<std::uint8_t>& data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

struct WmfHeaderFields {
    std::uint16_t type = 1;  // 1 in memory, 2 on disk
    std::uint16_t header_size = 9;
    std::uint16_t version = 0x0300;
    std::uint16_t objects = 0;  // NumberOfObjects
};

struct WmfBox {
    int left, top, right, bottom;
};

struct WmfFont {
    int height = 0;  // negative: of the characters; positive: of the cells
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint8_t charset = 0;
    QString face{};  // written in the character set: CP932 for 128, windows-1252 otherwise
};

class WmfWriter {
public:
    WmfHeaderFields header;

    WmfWriter& record(std::uint16_t function, const WmfParams& params = {});
    // Bytes appended as they are: a record with any size field, or none at all.
    WmfWriter& raw(std::span<const std::uint8_t> bytes);

    // META_SETWINDOWORG and META_SETWINDOWEXT.
    WmfWriter& window(int x, int y, int width, int height);
    WmfWriter& create_pen(std::uint16_t style, int width, QRgb colour);
    WmfWriter& create_brush(std::uint16_t style, QRgb colour, std::uint16_t hatch = 0);
    WmfWriter& create_font(const WmfFont& font);
    WmfWriter& select(int index);
    WmfWriter& delete_object(int index);
    // META_RECTANGLE, META_ELLIPSE and the other records of a box: bottom, right, top, left.
    WmfWriter& box_record(std::uint16_t function, const WmfBox& box);
    // META_POLYGON and META_POLYLINE: the count, then x and y of each point.
    WmfWriter& poly_record(std::uint16_t function, std::initializer_list<int> xy);
    // META_EXTTEXTOUT with the text in the font's character set and no rectangle; dx, when
    // given, is the advance after each byte of the text, in logical units.
    WmfWriter& text(int x, int y, const QString& text, std::uint8_t charset, const std::vector<int>& dx = {});
    // META_TEXTOUT: the text in the font's character set, drawn from x, y.
    WmfWriter& text_out(int x, int y, const QString& text, std::uint8_t charset);

    // The header, the records and META_EOF.
    Encoded plain() const;
    // The same after a placeable header with this bounding box and units per inch.
    Encoded placeable(const WmfBox& box, std::uint16_t inch) const;

private:
    std::vector<std::uint8_t> records_;
    std::size_t largest_record_ = 3;  // in words, META_EOF's at least
};

// Text in a font's character set, as metafiles store it.
std::vector<std::uint8_t> wmf_text_bytes(const QString& text, std::uint8_t charset);

// Text spaced by its own advances (META_EXTTEXTOUT with a dx for each byte, no ETO_OPAQUE),
// drawn in the transparent background mode over a gradient of polygons drawn while the mode
// was still opaque, as writers export a caption on a shaded panel: a placeable file of 1440
// units to the inch in MM_ANISOTROPIC, 2880 x 1440 units (192 x 96 pixels).
Encoded encode_caption_on_gradient_wmf();

// Indented lines of text as a program writes a listing: a font 13 units high, then one
// META_TEXTOUT a line, 15 units apart, with neither a window nor a viewport: a plain file.
Encoded encode_plain_listing_wmf(int lines);

// A placeable metafile whose natural size is exactly that many pixels at 15 twips a pixel:
// a cream card with a dark border, a red disc, a blue hatched square, a green triangle, a
// yellow pie, a dashed purple zigzag and a line of Japanese text in a Shift-JIS font. Empty
// for an empty size or one beyond 32767 pixels.
Encoded encode_test_wmf(int width_px, int height_px);

}  // namespace pixolo::encode
