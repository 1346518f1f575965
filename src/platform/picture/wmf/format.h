#pragma once
// Numbers of the Windows metafile format, under the names its documentation gives them (the
// enumerations of section 2.1.1, the flags of 2.1.2, the headers of 2.3.2), shared by the
// parser, the player and our metafile writer.

#include <cstddef>
#include <cstdint>

namespace pixolo::picture::wmf {

// 2.3.2.3 META_PLACEABLE: the key of the header some writers put before the metafile.
inline constexpr std::uint32_t placeable_key = 0x9AC6CDD7;
inline constexpr std::size_t placeable_header_bytes = 22;
// 2.3.2.2 META_HEADER: nine words.
inline constexpr std::uint16_t header_words = 9;
inline constexpr std::size_t header_bytes = 18;
// 2.3 a record: RecordSize (two words), RecordFunction (one word), parameters.
inline constexpr std::uint32_t record_header_words = 3;

enum MetafileType : std::uint16_t { MEMORYMETAFILE = 1, DISKMETAFILE = 2 };
enum MetafileVersion : std::uint16_t { METAVERSION100 = 0x0100, METAVERSION300 = 0x0300 };

// 2.1.1.1 RecordType. The low byte alone identifies a record; for the bit-block records the
// high byte is the record's size in words, less RecordSize and the bitmap.
enum RecordType : std::uint16_t {
    META_EOF = 0x0000,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_SAVEDC = 0x001E,
    META_PIE = 0x081A,
    META_STRETCHBLT = 0x0B23,
    META_ESCAPE = 0x0626,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_ARC = 0x0817,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_EXTTEXTOUT = 0x0A32,
    META_SETDIBTODEV = 0x0D33,
    META_DIBBITBLT = 0x0940,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPALETTE = 0x00F7,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEREGION = 0x06FF,
};

// 2.1.1.16 MapMode.
enum MapMode : std::uint16_t {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// 2.1.1.4 BrushStyle and 2.1.1.12 HatchStyle. (The canvas's own PenStyle and BrushStyle
// keep those names, so these two enumerations go without.)
enum : std::uint16_t {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HATCHED = 2,
    BS_PATTERN = 3,
    BS_DIBPATTERN = 5,
    BS_DIBPATTERNPT = 6,
};
enum HatchStyle : std::uint16_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

// 2.1.1.23 PenStyle: the style in the low four bits, end cap and join above it.
enum : std::uint16_t {
    PS_SOLID = 0x0000,
    PS_DASH = 0x0001,
    PS_DOT = 0x0002,
    PS_DASHDOT = 0x0003,
    PS_DASHDOTDOT = 0x0004,
    PS_NULL = 0x0005,
    PS_INSIDEFRAME = 0x0006,
    PS_STYLE_MASK = 0x000F,
    PS_ENDCAP_ROUND = 0x0000,
    PS_ENDCAP_SQUARE = 0x0100,
    PS_ENDCAP_FLAT = 0x0200,
    PS_ENDCAP_MASK = 0x0F00,
    PS_JOIN_ROUND = 0x0000,
    PS_JOIN_BEVEL = 0x1000,
    PS_JOIN_MITER = 0x2000,
    PS_JOIN_MASK = 0xF000,
};

// 2.1.1.2 BinaryRasterOperation (SETROP2).
enum BinaryRasterOperation : std::uint16_t {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// 2.1.1.31 TernaryRasterOperation: the operation's index, the third byte of its code.
enum TernaryRasterOperation : std::uint8_t {
    BLACKNESS = 0x00,
    NOTSRCERASE = 0x11,
    NOTSRCCOPY = 0x33,
    SRCERASE = 0x44,
    DSTINVERT = 0x55,
    PATINVERT = 0x5A,
    SRCINVERT = 0x66,
    SRCAND = 0x88,
    DSTCOPY = 0xAA,
    MERGEPAINT = 0xBB,
    MERGECOPY = 0xC0,
    SRCCOPY = 0xCC,
    SRCPAINT = 0xEE,
    PATCOPY = 0xF0,
    PATPAINT = 0xFB,
    WHITENESS = 0xFF,
};
// The whole 32-bit codes a writer stores, for our encoder.
inline constexpr std::uint32_t SRCCOPY_CODE = 0x00CC0020;
inline constexpr std::uint32_t PATCOPY_CODE = 0x00F00021;

// 2.1.1.20 MixMode, 2.1.1.25 PolyFillMode, 2.1.1.30 StretchMode.
enum MixMode : std::uint16_t { TRANSPARENT = 1, OPAQUE = 2 };
enum PolyFillMode : std::uint16_t { ALTERNATE = 1, WINDING = 2 };
enum StretchMode : std::uint16_t { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };

// 2.1.2.3 TextAlignmentMode.
enum TextAlignmentMode : std::uint16_t {
    TA_NOUPDATECP = 0x0000,
    TA_UPDATECP = 0x0001,
    TA_LEFT = 0x0000,
    TA_RIGHT = 0x0002,
    TA_CENTER = 0x0006,
    TA_HORIZONTAL_MASK = 0x0006,
    TA_TOP = 0x0000,
    TA_BOTTOM = 0x0008,
    TA_BASELINE = 0x0018,
    TA_VERTICAL_MASK = 0x0018,
};

// 2.1.2.2 ExtTextOutOptions.
enum ExtTextOutOptions : std::uint16_t { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };

// 2.1.1.5 CharacterSet, the ones whose text we decode.
enum CharacterSet : std::uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};

// 2.1.1.6 ColorUsage: a DIB's colour table holds colours, or indices into a palette.
enum ColorUsage : std::uint16_t { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

}  // namespace pixolo::picture::wmf
