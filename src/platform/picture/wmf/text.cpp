/*
 * Turns the bytes of a metafile string into UTF-16 and records how many bytes each unit came from.
 * The charset picks a codec and a lead-byte rule; the rule cuts the string into characters of one
 * or two bytes, and each is decoded by itself. Decoding the whole string at once would give the
 * same kind of text but lose the byte counts, which device_advances needs to share out the
 * per-byte dx.
 */
#include "platform/picture/wmf/text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>

#include "platform/picture/wmf/format.h"

namespace pixolo::picture::wmf {
namespace {

// Which bytes start a character of two bytes.
enum class LeadBytes { none, shift_jis, high };

struct Codec {
    std::uint8_t charset;
    const char* name;
    LeadBytes lead;
};

constexpr Codec codecs[] = {
    {SHIFTJIS_CHARSET, "CP932", LeadBytes::shift_jis},
    {GB2312_CHARSET, "GBK", LeadBytes::high},
    {HANGUL_CHARSET, "windows-949", LeadBytes::high},
    {CHINESEBIG5_CHARSET, "Big5", LeadBytes::high},
    {GREEK_CHARSET, "windows-1253", LeadBytes::none},
    {TURKISH_CHARSET, "windows-1254", LeadBytes::none},
    {VIETNAMESE_CHARSET, "windows-1258", LeadBytes::none},
    {HEBREW_CHARSET, "windows-1255", LeadBytes::none},
    {ARABIC_CHARSET, "windows-1256", LeadBytes::none},
    {BALTIC_CHARSET, "windows-1257", LeadBytes::none},
    {RUSSIAN_CHARSET, "windows-1251", LeadBytes::none},
    {THAI_CHARSET, "windows-874", LeadBytes::none},
    {EASTEUROPE_CHARSET, "windows-1250", LeadBytes::none},
    {MAC_CHARSET, "macintosh", LeadBytes::none},
    {OEM_CHARSET, "IBM437", LeadBytes::none},
};
constexpr Codec ansi_codec{ANSI_CHARSET, "windows-1252", LeadBytes::none};

const Codec& codec_for(std::uint8_t charset)
{
    for (const Codec& codec : codecs)
        if (codec.charset == charset)
            return codec;
    // No charset fails: one that the table lacks falls back to windows-1252, read as single bytes.
    return ansi_codec;
}

// CP932 starts its double-byte characters with 0x81-0x9F and 0xE0-0xFC; the other
// double-byte sets with any byte from 0x81 to 0xFE.
bool is_lead(LeadBytes lead, std::uint8_t byte)
{
    switch (lead) {
    case LeadBytes::shift_jis: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case LeadBytes::high: return byte >= 0x81 && byte <= 0xFE;
    case LeadBytes::none: return false;
    }
    return false;
}

}  // namespace

DecodedText decode_text(Bytes bytes, std::uint8_t charset)
{
    const Codec& codec = codec_for(charset);
    // Stateless: a character cut short at the end is dropped, not kept for a next call.
    QStringDecoder decoder(codec.name, QStringConverter::Flag::Stateless);
    DecodedText decoded;
    ByteReader reader(bytes);
    // In CP932 the bytes 41 82 A0 give two units with counts 1 and 2, so dx values 7, 5, 6 become
    // advances 7 and 11 before scaling.
    while (reader.remaining() > 0) {
        char character[2] = {char(reader.u8()), 0};
        qsizetype length = 1;
        // The cast back to unsigned matters where char is signed, as 0x82 would compare as -126. A
        // lead byte that ends the string is passed on alone, with no read past the end.
        if (is_lead(codec.lead, std::uint8_t(character[0])) && reader.remaining() > 0)
            character[length++] = char(reader.u8());
        const QString units = decoder.decode(QByteArrayView(character, length));
        // Zero for later units keeps the vector as long as the text without counting a character's
        // bytes twice.
        for (qsizetype i = 0; i < units.size(); ++i)
            decoded.bytes_per_unit.push_back(i == 0 ? std::uint8_t(length) : 0);
        decoded.text += units;
    }
    return decoded;
}

QString decode_face_name(Bytes bytes, std::uint8_t charset)
{
    // With no NUL, all the bytes are the name; a NUL in first place gives an empty one.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return decode_text(bytes.first(std::size_t(end - bytes.begin())), charset).text;
}

}  // namespace pixolo::picture::wmf
