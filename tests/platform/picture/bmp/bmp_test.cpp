// The BMP decoder: the public conformance suite, round trips through our encoder, Qt's reader
// as a second opinion, tables of header edge cases and malformed files, a truncation sweep,
// and icon images.

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "encode/bmp_encoder.h"
#include "platform/picture/bmp/bmp.h"
#include "platform/picture/pixels/box_scale.h"
#include "platform/picture/pixels/image_sink.h"
#include "support/corpus.h"

namespace pixolo::picture {
namespace {

using encode::BmpFields;
using encode::BmpKind;
using encode::Encoded;

// --- Helpers --------------------------------------------------------------------------------

struct Decoding {
    Decoded<BmpInfo> result;
    QImage image;
};

// A BMP file, or with DibOptions an info header, palette and pixels without the file header.
Decoding decode(Bytes data, std::optional<DibOptions> dib = std::nullopt, const Limits& limits = default_limits)
{
    // With `dib` absent the data must start with a file header; with it, at the info header, and
    // DibOptions{true} says that the height covers an icon's mask too. The result is stored first,
    // because the sink holds no picture until decoding has run.
    ImageSink sink;
    auto result = dib ? dib_decode(data, *dib, limits, sink) : bmp_decode(data, limits, sink);
    return {std::move(result), sink.take()};
}

std::string hex(Argb pixel)
{
    // One '#', eight digits and the closing zero need 10 of these 12 characters. The digits read
    // alpha, red, green, blue.
    char text[12];
    std::snprintf(text, sizeof text, "#%08x", pixel);
    return text;
}

bool channels_within(Argb a, Argb b, int tolerance)
{
    // Alpha is compared like a colour. The conversion to int lets a difference go negative before
    // abs: with tolerance 1, 0x80 matches 0x7f and 0x81 but not 0x82.
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > tolerance)
            return false;
    }
    return true;
}

// The first pixel where `got` differs from `want` by more than `tolerance` in a channel, in
// words; empty when they match. A pixel transparent in both matches whatever its colour.
std::string mismatch(const QImage& got, const QImage& want, int tolerance = 0)
{
    // Sizes come first, because the loops below read `want` at the coordinates of `got`.
    if (got.size() != want.size())
        return "size " + std::to_string(got.width()) + "x" + std::to_string(got.height()) + ", expected " +
            std::to_string(want.width()) + "x" + std::to_string(want.height());
    const QImage expected = want.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const Argb g = got.pixel(x, y), w = expected.pixel(x, y);
            // Only a pixel with alpha 0 on both sides is let off: 0x00060504 matches 0. If just
            // one side is transparent, the alpha channels differ and the pixel is reported.
            if ((qAlpha(g) != 0 || qAlpha(w) != 0) && !channels_within(g, w, tolerance))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(g) + ", expected " + hex(w);
        }
    }
    return {};
}

// Rows of pixels, top first, as a picture to compare with.
QImage picture_of(const std::vector<std::vector<Argb>>& rows)
{
    // There must be at least one row, and each must be as long as the first, whose length sets the
    // width.
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[std::size_t(y)][std::size_t(x)]);
    }
    return image;
}

std::string failure_of(const Decoded<BmpInfo>& result)
{
    // Giving success a word lets a test compare two results, or a result and an expected reason,
    // as plain strings.
    return result ? "decoded" : std::string(result.failure().reason);
}

// A sink that only remembers whether it was begun: decoders begin it right before the
// picture is allocated.
class BeginRecorder : public RowSink {
public:
    // Set on the call and never cleared, so one recorder serves one decode.
    void begin(int, int) override { begun = true; }
    void row(int, const Argb*) override {}
    bool begun = false;
};

Encoded cut(Encoded file, std::size_t size)
{
    // The min keeps a size past the end from growing the file with zero bytes; the parameter is a
    // copy, so the caller's file stays whole.
    file.resize(std::min(size, file.size()));
    return file;
}

std::uint32_t read_u32(const Encoded& file, std::size_t at)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit. The tests use it at offset 10, where the file header keeps the
    // offset of the pixel data.
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16 |
        std::uint32_t(file[at + 3]) << 24;
}

// Colours as BMP palettes and the test expectations give them.
constexpr Argb red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff, black = 0xff000000;
// Also what an ImageSink holds wherever no row was written, so expected pictures use it for pixels
// that the file leaves out.
constexpr Argb transparent = 0;

// A 2x1 8-bit bitmap with a two-colour palette: red, then green.
BmpFields two_reds_and_greens()
{
    // As a file this takes 66 bytes: 14 of file header, 40 of info header, two palette entries of
    // 4 bytes at 54 and 58, and one row at 62, whose two indices are padded to 4 bytes. Many
    // offsets and cuts below are built on these positions.
    BmpFields fields;
    fields.width = 2;
    fields.bit_count = 8;
    fields.clr_used = 2;
    fields.palette = {0xff0000, 0x00ff00};
    fields.pixel_data = {0, 1, 0, 0};
    return fields;
}

// A 2x1 bit-field bitmap of the given depth and masks, with the pixel values given.
BmpFields bit_fields(std::uint16_t bits, std::array<std::uint32_t, 4> masks, std::vector<std::uint8_t> pixels,
    std::uint32_t header_size = 40, std::uint32_t compression = 3)
{
    // The defaults give a 40-byte header with compression 3, the masks following it. Compression 0
    // with empty masks gives plain RGB of that depth, and 6 adds an alpha mask. Two pixels of 16,
    // 32 or 64 bits fill a multiple of 4 bytes, so `pixels` needs no padding.
    BmpFields fields;
    fields.info_header_size = header_size;
    fields.width = 2;
    fields.bit_count = bits;
    fields.compression = compression;
    fields.masks = masks;
    fields.pixel_data = std::move(pixels);
    return fields;
}

// With the lowest byte stored first, these masks put a pixel's bytes in the order blue, green,
// red, alpha.
constexpr std::array<std::uint32_t, 4> argb_masks{0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
constexpr std::array<std::uint32_t, 4> rgb565_masks{0xf800, 0x07e0, 0x001f, 0};

// The fields are written as they stand even where they contradict each other, which is what lets
// the tables below make damaged files.
Encoded bmp(const BmpFields& fields) { return encode::write_bmp(fields); }
// The same without the 14-byte file header, so there is no pixel data offset: a reader has to work
// out where the pixels start from the header and the palette.
Encoded dib(const BmpFields& fields) { return encode::write_dib(fields); }

// --- The face -------------------------------------------------------------------------------

TEST(BmpProbe, LooksForTheSignatureOnly)
{
    // 'BA' starts an OS/2 bitmap array, which has a decoder of its own, so it must not pass for a
    // BMP. One byte or none must be answered without reading past the end.
    const std::uint8_t bmp[] = {'B', 'M'}, other[] = {'B', 'A'}, short_one[] = {'B'};
    EXPECT_TRUE(bmp_probe(bmp));
    EXPECT_FALSE(bmp_probe(other));
    EXPECT_FALSE(bmp_probe(short_one));
    EXPECT_FALSE(bmp_probe({}));
}

TEST(BmpReadInfo, DescribesThePictureFromItsHeaders)
{
    const auto file = encode::encode_bmp(encode::bmp_test_pattern(BmpKind::rle4, 9, 5), {BmpKind::rle4});
    const auto info = bmp_read_info(file, default_limits);
    ASSERT_TRUE(info) << failure_of(info);
    EXPECT_EQ(info->width, 9);
    EXPECT_EQ(info->height, 5);
    EXPECT_FALSE(info->top_down);
    EXPECT_EQ(info->bits_per_pixel, 4);
    EXPECT_EQ(info->compression, BmpCompression::rle4);
    EXPECT_EQ(info->header, BmpHeader::info);
}

TEST(BmpReadInfo, NamesTheCodingsOfOs2AndV5Headers)
{
    // The same compression number means different codings: 3 is Huffman and 4 is RLE24 in an OS/2
    // 2.x header, but bit fields and JPEG in a Windows one. JPEG and PNG report 0 bits a pixel
    // because the stream carries its own depth.
    const struct {
        BmpKind kind;
        BmpHeader header;
        BmpCompression compression;
        int bits_per_pixel;
    } cases[] = {
        {BmpKind::rle24, BmpHeader::os2_v2, BmpCompression::rle24, 24},
        {BmpKind::huffman, BmpHeader::os2_v2, BmpCompression::huffman_1d, 1},
        {BmpKind::bmp64, BmpHeader::v5, BmpCompression::rgb, 64},
        {BmpKind::jpeg, BmpHeader::v5, BmpCompression::jpeg, 0},
        {BmpKind::png, BmpHeader::v5, BmpCompression::png, 0},
    };
    for (const auto& c : cases) {
        const auto info = bmp_read_info(encode::encode_bmp(encode::bmp_test_pattern(c.kind, 9, 5), {c.kind}), default_limits);
        ASSERT_TRUE(info) << failure_of(info);
        EXPECT_EQ(info->header, c.header);
        EXPECT_EQ(info->compression, c.compression);
        EXPECT_EQ(info->bits_per_pixel, c.bits_per_pixel);
        EXPECT_EQ(info->width, 9);
        EXPECT_EQ(info->height, 5);
    }
}

TEST(BmpReadInfo, CountsThePaletteEntriesRead)
{
    BmpFields fields = two_reds_and_greens();
    // At four bytes an entry this claims about 8 GiB of palette. Just two entries lie between the
    // info header and the pixel data, and the answer must be 2: the row's four bytes are not
    // counted as a third.
    fields.clr_used = 0x7fffffff;
    const auto info = bmp_read_info(bmp(fields), default_limits);
    ASSERT_TRUE(info) << failure_of(info);
    EXPECT_EQ(info->palette_entries, 2);
}

TEST(BmpReadInfo, TopDownRowsGiveAPositiveHeight)
{
    // The `true` makes the encoder store the rows top first, which the header marks by a height of
    // -4; callers get 4 and a flag.
    const auto file = encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp8, 3, 4), {BmpKind::bmp8, true});
    const auto info = bmp_read_info(file, default_limits);
    ASSERT_TRUE(info) << failure_of(info);
    EXPECT_EQ(info->height, 4);
    EXPECT_TRUE(info->top_down);
}

// BITMAPCOREHEADER's sizes are unsigned 16-bit numbers: OS/2 1.x bitmaps are bottom-up.
TEST(BmpReadInfo, Os2CoreHeightIsUnsigned)
{
    BmpFields fields = two_reds_and_greens();
    // A 12-byte info header is BITMAPCOREHEADER. Read as signed, 0xfffe would be -2, a top-down
    // picture of two rows. The file holds just one row, which does not matter because this call
    // reads headers only.
    fields.info_header_size = 12;
    fields.height = 0xfffe;
    const auto info = bmp_read_info(bmp(fields), default_limits);
    ASSERT_TRUE(info) << failure_of(info);
    EXPECT_EQ(info->height, 0xfffe);
    EXPECT_FALSE(info->top_down);
    EXPECT_EQ(info->header, BmpHeader::os2_core);
}

TEST(BmpImageSink, StartsTransparentAndPlacesRowsWhereTold)
{
    ImageSink sink;
    sink.begin(2, 2);
    const Argb row[] = {red, green};
    // Row 0 is never delivered, so it must stay as `begin` left it, and row 1 must land at its own
    // index and not at the first free place.
    sink.row(1, row);
    const QImage image = sink.take();
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(mismatch(image, picture_of({{transparent, transparent}, {red, green}})), "");
    // `take()` gives the picture away; a second call finds nothing left.
    EXPECT_TRUE(sink.take().isNull());
}

// --- The conformance suite ------------------------------------------------------------------

QString corpus_path(const std::string& relative)
{
    // The two parts are joined without a separator, so the folder must already end in one.
    return QString::fromStdString(pixolo::testing::corpus_folder("bmpsuite") + relative);
}

struct CorpusFile {
    // `category` is "g" for a good file and "b" for a bad one, and `reference` is the picture to
    // compare with, or "-" for none. Both paths are relative to the suite's folder.
    std::string file, category, reference;
};

std::vector<CorpusFile> read_manifest()
{
    QFile manifest(corpus_path("MANIFEST.tsv"));
    std::vector<CorpusFile> files;
    // A manifest that does not open gives an empty list, and the good files' test turns that into
    // a failure by counting what it checked.
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    manifest.readLine();  // column names
    while (!manifest.atEnd()) {
        // Trimming takes off the line break, and also a tab before an empty last column. Such a
        // line has fewer than three fields and is dropped, so a file without a reference needs its
        // "-" to be listed.
        const QStringList fields = QString::fromUtf8(manifest.readLine()).trimmed().split('\t');
        if (fields.size() == 3)
            files.push_back({fields[0].toStdString(), fields[1].toStdString(), fields[2].toStdString()});
    }
    return files;
}

Encoded read_corpus_file(const std::string& relative)
{
    QFile file(corpus_path(relative));
    // A file that cannot be read becomes an empty one, which the decoder refuses, so a good file
    // gone from the folder fails its test instead of being passed over.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return Encoded(bytes.begin(), bytes.end());
}

class BmpConformance : public ::testing::Test {
protected:
    void SetUp() override
    {
        PIXOLO_NEEDS_CORPUS("bmpsuite");
    }

    // The README's rule: 1 per channel; transparent reference pixels match transparent ones.
    static std::string matches_reference(const Decoding& decoding, const std::string& reference)
    {
        const QImage want(corpus_path(reference));
        // A reference that does not load must give a non-empty text, since the callers take an
        // empty one for a match.
        if (want.isNull())
            return "reference " + reference + " does not load";
        return mismatch(decoding.image, want, 1);
    }
};

TEST_F(BmpConformance, EveryGoodFileMatchesItsReference)
{
    int checked = 0;
    for (const CorpusFile& entry : read_manifest()) {
        if (entry.category != "g")
            continue;
        const Decoding decoding = decode(read_corpus_file(entry.file));
        // Counted before the result is looked at, so refused files count too and the check after
        // the loop speaks of the manifest alone.
        ++checked;
        if (!decoding.result) {
            // Recorded without stopping, so one run names every good file that fails.
            ADD_FAILURE() << entry.file << " is refused: " << failure_of(decoding.result);
            continue;
        }
        EXPECT_EQ(matches_reference(decoding, entry.reference), "") << entry.file;
    }
    EXPECT_GT(checked, 0) << "the manifest lists no good files";
}

// `too_large` is kept apart from `refused` because the file may be well formed: only our limits
// turn it down.
enum class Outcome { decodes, refused, too_large };

// What we decided for each bad file of the suite, and why.
const std::map<std::string, Outcome> bad_file_outcomes = {
    {"b/badbitcount.bmp", Outcome::refused},       // 30000 bits a pixel
    {"b/badbitssize.bmp", Outcome::decodes},       // biSizeImage is not read
    {"b/baddens1.bmp", Outcome::decodes},          // nor is the resolution
    {"b/baddens2.bmp", Outcome::decodes},
    {"b/badfilesize.bmp", Outcome::decodes},       // nor bfSize
    {"b/badheadersize.bmp", Outcome::refused},     // no header variant is 66 bytes long
    {"b/badpalettesize.bmp", Outcome::decodes},    // biClrUsed past 256: 256 entries are read
    {"b/badplanes.bmp", Outcome::refused},
    {"b/badrle.bmp", Outcome::decodes},            // runs are clipped (rle.h)
    {"b/badrle4.bmp", Outcome::decodes},
    {"b/badrle4bis.bmp", Outcome::decodes},
    {"b/badrle4ter.bmp", Outcome::decodes},
    {"b/badrlebis.bmp", Outcome::decodes},
    {"b/badrleter.bmp", Outcome::decodes},
    {"b/badwidth.bmp", Outcome::refused},          // negative width
    {"b/pal8badindex.bmp", Outcome::decodes},      // indices past the palette are black
    {"b/reallybig.bmp", Outcome::too_large},
    {"b/rgb16-880.bmp", Outcome::decodes},         // a zero blue mask leaves blue 0
    {"b/rletopdown.bmp", Outcome::refused},
    {"b/shortfile.bmp", Outcome::decodes},         // the rows present
};

Outcome outcome_of(const Decoded<BmpInfo>& result)
{
    if (result)
        return Outcome::decodes;
    // The failure carries this distinction itself, so no reason string has to be matched here.
    return result.failure().beyond_limits ? Outcome::too_large : Outcome::refused;
}

// Two checks that do not depend on each other: the outcome for files listed in the table above,
// and the pixels for files that decode and have a reference. A file outside the table is held to
// the second alone.
TEST_F(BmpConformance, EveryBadFileIsRefusedOrDecodedAsWeDecided)
{
    for (const CorpusFile& entry : read_manifest()) {
        if (entry.category != "b")
            continue;
        const Decoding decoding = decode(read_corpus_file(entry.file));
        const auto decided = bad_file_outcomes.find(entry.file);
        if (decided != bad_file_outcomes.end()) {
            EXPECT_EQ(outcome_of(decoding.result), decided->second) << entry.file << ": " << failure_of(decoding.result);
        }
        // A refused file has no pixels to compare, and "-" is no path to load.
        if (decoding.result && entry.reference != "-") {
            EXPECT_EQ(matches_reference(decoding, entry.reference), "") << entry.file;
        }
    }
}

// --- Round trips through our encoder, and Qt's reader as a second opinion ---------------------

struct RoundTrip {
    // Kept as a name, not a BmpKind, because it goes into the test's name and is looked up in the
    // two sets below.
    std::string kind;
    int width;
    bool top_down;
};

// The kinds whose rows are bottom-up only: the run codings and OS/2 1.x.
const std::set<std::string> bottom_up_kinds = {"os2", "rle4", "rle8", "rle24", "huffman"};
// The kinds Qt's reader does not know.
const std::set<std::string> kinds_beyond_qt = {"rle24", "huffman", "bmp64", "bmppng"};

// Every kind, at widths that need every amount of row padding, both row orders where the
// format allows them. (A JPEG stream is lossy: BmpEmbedded compares it with Qt's reading.)
std::vector<RoundTrip> round_trips()
{
    std::vector<RoundTrip> trips;
    for (const char* kind : {"bmp1", "bmp4", "bmp8", "bmp24", "bmp32", "os2", "rle4", "rle8", "rle24", "huffman", "bmp64",
             "bmppng"}) {
        // For 24-bit rows these widths give 3, 6, 9, 15, 93 and 99 bytes, so 1, 2 or 3 bytes of
        // padding; a 1-bit row of 31 pixels fills 4 bytes and needs none, while 33 pixels spill
        // into a fifth. Twelve kinds at six widths give 72 bottom-up files, and the seven kinds
        // that may be top-down add 42.
        for (const int width : {1, 2, 3, 5, 31, 33}) {
            trips.push_back({kind, width, false});
            // The encoder answers a top-down request for these kinds with no bytes, which would
            // fail as a decoder's error.
            if (!bottom_up_kinds.contains(kind))
                trips.push_back({kind, width, true});
        }
    }
    return trips;
}

class BmpRoundTrip : public ::testing::TestWithParam<RoundTrip> {
protected:
    static constexpr int height = 5;
    // The name is looked up and dereferenced at once, so each kind listed in round_trips() must be
    // one that the encoder knows. The pattern is drawn for the same kind, which keeps its colours
    // within the palette.
    QImage pattern() const { return encode::bmp_test_pattern(*encode::bmp_kind_named(GetParam().kind), GetParam().width, height); }
    Encoded file() const { return encode::encode_bmp(pattern(), {*encode::bmp_kind_named(GetParam().kind), GetParam().top_down}); }
};

TEST_P(BmpRoundTrip, DecodesThePixelsExactly)
{
    const Decoding decoding = decode(file());
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    EXPECT_EQ(decoding.result->top_down, GetParam().top_down);
    // No tolerance: what the encoder stored must come back to the bit. For bmp64 this covers the
    // way through linear light too, where each 8-bit value must survive being converted there and
    // back.
    EXPECT_EQ(mismatch(decoding.image, pattern()), "");
}

// A suite of its own, so that it can be instantiated with the shorter list; under BmpRoundTrip the
// test would also run for the kinds that Qt cannot read.
class BmpQtAgreement : public BmpRoundTrip {};

TEST_P(BmpQtAgreement, AgreesWithQtsReader)
{
    const Encoded bytes = file();
    // Naming the format keeps Qt from trying its other readers on these bytes.
    const QImage qt = QImage::fromData(bytes.data(), int(bytes.size()), "BMP");
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(mismatch(decode(bytes).image, qt), "");
}

// A cell's drawing takes 24-bit and 8-bit rows as they are stored, not converted: it must
// still be the whole picture reduced, to the bit.
TEST_P(BmpRoundTrip, DrawsSmallAsTheWholePictureReduced)
{
    const Encoded bytes = file();
    // Two thirds of the width, so boxes straddle source pixels: 5 becomes 3 and 31 becomes 20.
    // Width 1 would become 0, hence the max. The height goes from 5 to 3.
    const QSize small(std::max(1, GetParam().width * 2 / 3), 3);
    BoxScaleSink sink(small);
    ASSERT_TRUE(bmp_decode(bytes, default_limits, sink));
    // One side is reduced row by row during decoding, the other after a whole decode. Comparing
    // without tolerance means that no shortcut for stored rows may round differently.
    EXPECT_EQ(sink.take(), box_scaled(decode(bytes).image, small));
}

std::string round_trip_name(const ::testing::TestParamInfo<RoundTrip>& info)
{
    // A parameterised test's name may hold only letters, digits and underscores, and no two may be
    // equal: kind, width and row order together tell each trip from the rest, as in
    // bmp8_width_5_top_down.
    return info.param.kind + "_width_" + std::to_string(info.param.width) + (info.param.top_down ? "_top_down" : "");
}

std::vector<RoundTrip> round_trips_qt_reads()
{
    std::vector<RoundTrip> trips = round_trips();
    // Eight of the twelve kinds remain, which is 48 bottom-up files and 30 top-down ones.
    std::erase_if(trips, [](const RoundTrip& trip) { return kinds_beyond_qt.contains(trip.kind); });
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpRoundTrip, ::testing::ValuesIn(round_trips()), round_trip_name);
INSTANTIATE_TEST_SUITE_P(Bmp, BmpQtAgreement, ::testing::ValuesIn(round_trips_qt_reads()), round_trip_name);

// --- JPEG and PNG streams -------------------------------------------------------------------

Bytes pixel_bytes(const Encoded& file)
{
    // Offset 10 of the file header says where the stream starts. The result looks into `file`, so
    // the file must outlive it: pass a named file, not a temporary.
    return Bytes(file).subspan(read_u32(file, 10));
}

// The stream is lossy: the picture must be what Qt's reader makes of the stream, upright
// whatever order the header gives rows.
TEST(BmpEmbedded, AJpegStreamShowsAsQtReadsItUpright)
{
    for (const bool top_down : {false, true}) {
        const QImage pattern = encode::bmp_test_pattern(BmpKind::jpeg, 37, 21);
        const Encoded file = encode::encode_bmp(pattern, {BmpKind::jpeg, top_down});
        const Bytes stream = pixel_bytes(file);
        // The reference comes from the bare stream, without the BMP around it, so both sides
        // decode the same lossy data and can be compared exactly.
        const QImage qt = QImage::fromData(stream.data(), int(stream.size()), "JPEG");
        ASSERT_FALSE(qt.isNull());
        const Decoding decoding = decode(file);
        ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
        // The flag still reports what the header says, though the rows are not turned over for it:
        // the stream has an order of its own.
        EXPECT_EQ(decoding.result->top_down, top_down);
        EXPECT_EQ(mismatch(decoding.image, qt), "");
    }
}

TEST(BmpEmbedded, APngStreamKeepsItsAlpha)
{
    QImage picture = encode::bmp_test_pattern(BmpKind::png, 6, 4);
    picture.setPixel(1, 1, 0x80123456);
    picture.setPixel(2, 3, transparent);
    const Decoding decoding = decode(encode::encode_bmp(picture, {BmpKind::png}));
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    EXPECT_EQ(mismatch(decoding.image, picture), "");
    // Checked apart from mismatch() so that a half-transparent pixel is seen to keep both its
    // alpha and its colour.
    EXPECT_EQ(decoding.image.pixel(1, 1), 0x80123456u);
}

// The headers have promised the picture; a stream that breaks after them shows nothing.
TEST(BmpEmbedded, AStreamThatDoesNotDecodeShowsNothing)
{
    const Encoded whole = encode::encode_bmp(encode::bmp_test_pattern(BmpKind::png, 30, 20), {BmpKind::png});
    // A PNG ends in a 12-byte IEND chunk, so a cut of 12 bytes or fewer would leave the image data
    // whole and prove little.
    const Decoding decoding = decode(cut(whole, whole.size() - 20));  // within the image data
    // Success is judged by the headers, and the picture keeps the size they gave. Only the pixels
    // are absent.
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    EXPECT_EQ(decoding.image.size(), QSize(30, 20));
    EXPECT_EQ(decoding.image.pixel(15, 10), transparent);
}

// A 40-byte header with BI_BITFIELDS whose pixel data offset points at its masks, read after
// them as other readers do: Qt's reader, a second opinion, agrees. (Where the offset points
// into the palette, Qt reads the pixels after the whole palette instead; that file is not
// one it agrees on.)
TEST(BmpQtAgreement, AnOffsetAtTheMasksOfA40ByteHeaderReadsThePixelsAfterThem)
{
    BmpFields fields = bit_fields(32, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 0, 4, 5, 6, 0, 0xFF, 0x80, 0x10, 0});
    fields.width = 3;
    // The offset is 54, where the three 4-byte masks lie; the pixels begin at 66. Read from 54,
    // the three pixels would be the masks themselves: pure red, green and blue.
    fields.pixel_data_offset = 14 + 40;
    const Encoded file = encode::write_bmp(fields);
    const QImage qt = QImage::fromData(file.data(), int(file.size()), "BMP");
    ASSERT_FALSE(qt.isNull());
    const Decoding decoding = decode(file);
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    EXPECT_EQ(mismatch(decoding.image, qt), "");
}

// --- Embedded colour profiles ----------------------------------------------------------------

// Saturated colours, where a colour space's primaries tell most, and greys, where its tone
// curve does: four rows of the pattern's width.
QImage profile_pattern()
{
    QImage image = encode::bmp_test_pattern(BmpKind::bmp24, 40, 4);
    const QRgb saturated[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080, 0xFF202020, 0xFFFFFF00};
    // Only the top row is painted over, repeating the six colours; the remaining rows keep the
    // pattern. The 6 must stay equal to the number of colours listed.
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, saturated[x % 6]);
    return image;
}

std::vector<std::uint8_t> icc_profile(const QColorSpace& space)
{
    const QByteArray bytes = space.iccProfile();
    return {bytes.begin(), bytes.end()};
}

Encoded with_profile(const QImage& image, BmpKind kind, const std::vector<std::uint8_t>& profile)
{
    // The middle value asks for bottom-up rows, and the profile's bytes are stored as they are
    // given, whether or not they form a profile.
    return encode::encode_bmp(image, {kind, false, profile});
}

// The same bitmap whose header names a profile by its file (PROFILE_LINKED) instead.
Encoded with_linked_profile(const QImage& image)
{
    const std::string name = "C:\\adobe.icc";
    // The file name goes where an embedded profile would be; only the type written below tells a
    // reader that these bytes are a name and not a profile.
    Encoded file = with_profile(image, BmpKind::bmp24, {name.begin(), name.end()});
    const std::uint32_t linked = 0x4C494E4B;  // 'LINK'
    for (std::size_t i = 0; i < 4; ++i)
        file[14 + 56 + i] = std::uint8_t(linked >> (8 * i));  // bV5CSType
    return file;
}

// Adobe RGB's primaries with a plain gamma, as the pictures of a camera set to it: Qt's own
// conversion of the stored numbers to sRGB is the truth.
TEST(BmpProfile, AnEmbeddedProfileConvertsThePixelsToSrgb)
{
    const QColorSpace adobe(QColorSpace::Primaries::AdobeRgb, 2.2f);
    for (const BmpKind kind : {BmpKind::bmp24, BmpKind::bmp8}) {
        // For 8 bits the picture is first brought down to a palette, then widened again, so
        // `stored` is exactly what the file holds. Otherwise the loss of colours would be taken
        // for an error of the conversion.
        const QImage stored = kind == BmpKind::bmp8 ? profile_pattern().convertToFormat(QImage::Format_Indexed8)
                                                          .convertToFormat(QImage::Format_ARGB32)
                                                    : profile_pattern();
        QImage truth = stored;
        // This only labels the numbers as Adobe RGB; the next call is the one that changes them.
        // Without the label there would be nothing to convert from.
        truth.setColorSpace(adobe);
        truth.convertToColorSpace(QColorSpace::SRgb);
        const Encoded file = with_profile(stored, kind, icc_profile(adobe));
        const Decoding decoding = decode(file);
        ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
        EXPECT_EQ(mismatch(decoding.image, truth, 1), "") << int(kind);
        // Guards the check above: were the conversion to shift colours by a single step, a decoder
        // that ignored the profile would pass as well. Some channel must move by more than 8.
        EXPECT_NE(mismatch(decoding.image, stored, 8), "") << "the profile changes saturated colours";
        // A cell's drawing takes rows as they are stored; it is converted all the same.
        const QSize small(13, 2);
        BoxScaleSink sink(small);
        ASSERT_TRUE(bmp_decode(file, default_limits, sink));
        // One step of tolerance here, unlike the drawing without a profile: rounding in the
        // conversion may fall differently in the two ways to the small picture.
        EXPECT_EQ(mismatch(sink.take(), box_scaled(decoding.image, small), 1), "") << int(kind);
    }
}

TEST(BmpProfile, ProfilesThatChangeNothingOrCannotBeReadLeaveThePixelsAsStored)
{
    const QImage stored = profile_pattern();
    const auto adobe = icc_profile(QColorSpace(QColorSpace::Primaries::AdobeRgb, 2.2f));
    // The profile is stored after the pixels, so cutting 100 bytes off the end, as one case does,
    // leaves the rows whole and the profile incomplete.
    const Encoded whole = with_profile(stored, BmpKind::bmp24, adobe);
    const struct {
        const char* name;
        Encoded file;
    } cases[] = {
        {"an sRGB profile", with_profile(stored, BmpKind::bmp24, icc_profile(QColorSpace(QColorSpace::SRgb)))},
        {"a linked profile, a file name", with_linked_profile(stored)},
        {"a profile Qt cannot read", with_profile(stored, BmpKind::bmp24, std::vector<std::uint8_t>(400, 'x'))},
        {"a profile the file holds only in part", cut(whole, whole.size() - 100)},
    };
    for (const auto& c : cases) {
        const Decoding decoding = decode(c.file);
        ASSERT_TRUE(decoding.result) << c.name << ": " << failure_of(decoding.result);
        // No tolerance, not even for the sRGB profile: converting sRGB to sRGB must not disturb a
        // single value.
        EXPECT_EQ(mismatch(decoding.image, stored), "") << c.name;
    }
}

TEST(BmpEncoder, RefusesWhatItCannotWrite)
{
    // The encoder reports a refusal by returning no bytes. The 8-bit pattern has more than the two
    // colours that a 1-bit palette can hold.
    EXPECT_TRUE(encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp8, 8, 8), {BmpKind::bmp1}).empty())
        << "more colours than a 1-bit palette holds";
    EXPECT_TRUE(encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp1, 8, 8), {BmpKind::rle8, true}).empty())
        << "top-down RLE";
    EXPECT_TRUE(encode::encode_bmp(encode::bmp_test_pattern(BmpKind::os2, 8, 8), {BmpKind::os2, true}).empty())
        << "top-down OS/2 1.x";
    // An unknown kind and a width of zero end the same way, so callers have one thing to test for.
    EXPECT_TRUE(encode::encode_test_bmp("gif", 8, 8).empty());
    EXPECT_TRUE(encode::encode_test_bmp("bmp8", 0, 8).empty());
}

TEST(BmpEncoder, RunLengthEncodingCompressesRuns)
{
    const QImage flat = encode::bmp_test_pattern(BmpKind::bmp1, 200, 1);  // eight bars of 25 pixels
    const Encoded rle8 = encode::encode_bmp(flat, {BmpKind::rle8});
    const Encoded bmp8 = encode::encode_bmp(flat, {BmpKind::bmp8});
    // Each bar is one run of two bytes, so the row takes 16 bytes and a short end code in place of
    // 200. That saves about 180 bytes, and 150 leaves room for how the row is ended.
    EXPECT_LT(rle8.size() + 150, bmp8.size());
}

// --- Header edge cases that decode ------------------------------------------------------------

struct EdgeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Encoded data;
    std::vector<std::vector<Argb>> picture;  // top row first
    // Left out for a whole file; set for data without a file header, with `true` for an icon.
    std::optional<DibOptions> dib = std::nullopt;
    Limits limits = default_limits;
};

template <class Change>
BmpFields changed(BmpFields fields, Change change)
{
    // Works on a copy, so one base can serve many cases, each differing from it only in what its
    // change touches.
    change(fields);
    return fields;
}

// A 2x1 32-bit icon image: its colour bitmap, alpha bytes as given, then the AND mask.
BmpFields icon_32(std::uint8_t alpha_left, std::uint8_t alpha_right, std::uint8_t mask)
{
    // The left pixel is red and the right one blue, in the byte order blue, green, red, alpha. The
    // mask's row follows, one bit a pixel with the leftmost highest, padded to 4 bytes.
    BmpFields fields =
        bit_fields(32, {}, {0x00, 0x00, 0xff, alpha_left, 0xff, 0x00, 0x00, alpha_right, mask, 0, 0, 0}, 40, 0);
    // An icon's header counts the mask's rows as well as the colour rows, so 2 means a picture one
    // row high.
    fields.height = 2;
    return fields;
}

// A bitmap 2 pixels wide and 3 high whose run-length stream paints its bottom row red and
// stops, without an end of bitmap: writers that leave the rest undefined do this.
BmpFields rle8_bottom_row()
{
    BmpFields fields = two_reds_and_greens();
    fields.height = 3;
    fields.compression = 1;
    // 02 00 is a run of two pixels of index 0, red, and 00 00 ends the row. Nothing follows, so
    // the decoder stands at the second row when the data runs out.
    fields.pixel_data = {0x02, 0x00, 0x00, 0x00};
    return fields;
}

// The bitmap with a V5 header and an embedded colour profile stored after its pixels; the
// profile starts as ICC profiles do, with bytes that read as run-length codes.
BmpFields v5_with_profile_after(BmpFields fields)
{
    fields.info_header_size = 124;
    fields.cs_type = encode::profile_embedded;
    // Read on from rle8_bottom_row(), the first pair would end another row and 0C 48 would be a
    // run of twelve pixels of index 72, past the palette and so black. The top row would no longer
    // be transparent, which is how the case notices.
    fields.profile = {0x00, 0x00, 0x0C, 0x48, 'L', 'i', 'n', 'o', 0x02, 0x10, 0x00, 0x00,
                      'm', 'n', 't', 'r', 'R', 'G', 'B', ' ', 'X', 'Y', 'Z', ' '};
    return fields;
}

std::vector<EdgeCase> edge_cases()
{
    const auto little_limits = [] {
        Limits limits;
        // Exactly what a 2x2 picture needs: two pixels each way and 16 bytes at 4 a pixel. The
        // case that uses it shows that a picture which just reaches the limits is still allowed.
        limits.max_width = limits.max_height = 2;
        limits.max_decoded_bytes = 2 * 2 * 4;
        return limits;
    }();
    const auto one_palette_entry = [] {
        Limits limits;
        // With one entry read, index 1 lies past the palette and turns black, though the file does
        // hold a colour for it.
        limits.max_palette_entries = 1;
        return limits;
    }();
    const BmpFields icon_1bit = changed(two_reds_and_greens(), [](BmpFields& f) {
        f.bit_count = 1;
        f.height = 2;
        // Each row is one byte padded to four. The colour bits 0 and 1 give red and green, and the
        // mask's set bit hides the left pixel. Keeping only the first 4 bytes therefore takes away
        // exactly the mask's row.
        f.pixel_data = {0b0100'0000, 0, 0, 0, 0b1000'0000, 0, 0, 0};  // colours: red, green; mask: left
    });
    // Channels are scaled by value * 255 / maximum, rounded to nearest. In 5-6-5, 0x8410 holds 16,
    // 32 and 16: 16 * 255 / 31 is 131.6, so 0x84, and 32 * 255 / 63 is 129.5, so 0x82, giving
    // 0xff848284. With 10-bit masks, 512 * 255 / 1023 is 127.6, so 0x80; cutting the fraction off
    // would give 0x7f.
    return {
        {"indices_past_a_short_palette_are_black",
            bmp(changed(two_reds_and_greens(), [](BmpFields& f) { f.pixel_data = {1, 7, 0, 0}; })), {{green, black}}},
        {"palette_size_beyond_the_file_reads_what_is_there",
            bmp(changed(two_reds_and_greens(), [](BmpFields& f) { f.clr_used = 0x7fffffff; })), {{red, green}}},
        {"palette_longer_than_the_limit_is_read_no_further", bmp(two_reds_and_greens()), {{red, black}}, std::nullopt,
            one_palette_entry},
        {"palette_size_zero_means_every_entry_the_depth_indexes",
            bmp(changed(two_reds_and_greens(), [](BmpFields& f) { f.clr_used = 0; })), {{red, green}}},
        {"gap_before_the_pixel_data_offset_is_skipped", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // The palette ends at 62 and the offset says 66, so the four 9s are a gap. Read as
             // the row, they would be indices past the palette and show black.
             f.pixel_data = {9, 9, 9, 9, 1, 0, 0, 0};
             f.pixel_data_offset = 14 + 40 + 8 + 4;
         })),
            {{green, red}}},
        // The offset points at the third entry, whose bytes are also the row: indices 2 and 1.
        {"palette_the_pixel_data_offset_points_into_is_read_whole", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // Entries lie at 54, 58 and 62. The third, 0x000102, is stored as 02 01 00 00, and
             // with the offset at 62 those bytes are also the row. Stopping the palette at the
             // offset would lose entry 2 and turn the left pixel black.
             f.clr_used = 3;
             f.palette.push_back(0x000102);
             f.pixel_data = {};
             f.pixel_data_offset = 14 + 40 + 8;
         })),
            {{0xff000102, green}}},
        {"pixel_data_offset_at_the_bit_fields_of_a_40_byte_header_reads_after_them",
            bmp(changed(bit_fields(16, rgb565_masks, {0x21, 0x08, 0x10, 0x84}),
                [](BmpFields& f) { f.pixel_data_offset = 14 + 40; })),
            {{0xff080408, 0xff848284}}},
        {"rows_are_stored_bottom_up", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // Two rows of 4 bytes: the zeros come first and belong at the bottom, so red is
             // expected below green.
             f.height = 2;
             f.pixel_data = {0, 0, 0, 0, 1, 1, 0, 0};
         })),
            {{green, green}, {red, red}}},
        {"negative_height_stores_rows_top_down", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // The same bytes as in the case before; the sign of the height alone turns the
             // picture over.
             f.height = -2;
             f.pixel_data = {0, 0, 0, 0, 1, 1, 0, 0};
         })),
            {{red, red}, {green, green}}},
        {"pixel_data_cut_mid_row_shows_the_whole_rows_before", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // A row takes 4 bytes, so the fifth byte starts a second row that holds one of its
             // two pixels. Part of a row is not shown: that row and the one above it stay
             // transparent.
             f.height = 3;
             f.pixel_data = {1, 1, 0, 0, 0};
         })),
            {{transparent, transparent}, {transparent, transparent}, {green, green}}},
        {"last_row_without_its_padding_still_counts", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // Six bytes: the second row has both its indices but not its two bytes of padding.
             // What counts is whether the pixels are there, not the full length of 4.
             f.height = 2;
             f.pixel_data = {1, 1, 0, 0, 0, 1};
         })),
            {{red, green}, {green, green}}},
        {"picture_at_the_limits_decodes", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             f.height = 2;
             f.pixel_data = {0, 1, 0, 0, 1, 0, 0, 0};
         })),
            {{green, red}, {red, green}}, std::nullopt, little_limits},
        {"two_bit_indices_are_packed_high_first", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // Five indices need 10 bits. The first byte gives 0, 1, 2 and 3 from its high end,
             // and the fifth index is the top two bits of the next byte; the rest of the 4 bytes
             // is padding.
             f.width = 5;
             f.bit_count = 2;
             f.clr_used = 4;
             f.palette = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
             f.pixel_data = {0b00'01'10'11, 0b01'000000, 0, 0};
         })),
            {{red, green, blue, white, green}}},
        {"os2_1x_palette_entries_are_three_bytes", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // After a 12-byte header the palette starts at 26 and its second entry at 29.
             // Stepping by four bytes would take the second colour from the wrong place.
             f.info_header_size = 12;
             f.bit_count = 1;
             f.pixel_data = {0b0100'0000, 0, 0, 0};
         })),
            {{red, green}}},
        {"os2_2x_header_of_16_bytes", bmp(changed(two_reds_and_greens(), [](BmpFields& f) { f.info_header_size = 16; })),
            {{red, green}}},
        {"os2_2x_header_of_64_bytes", bmp(changed(two_reds_and_greens(), [](BmpFields& f) { f.info_header_size = 64; })),
            {{red, green}}},
        {"default_16_bits_are_5_5_5_scaled_with_rounding", bmp(bit_fields(16, {}, {0xff, 0x7f, 0x21, 0x04}, 40, 0)),
            {{white, 0xff080808}}},
        {"masks_of_5_6_5_bits_scale_with_rounding", bmp(bit_fields(16, rgb565_masks, {0x21, 0x08, 0x10, 0x84})),
            {{0xff080408, 0xff848284}}},
        {"masks_inside_a_v2_header", bmp(bit_fields(16, rgb565_masks, {0xff, 0xff, 0x1f, 0x00}, 52)),
            {{white, blue}}},
        {"masks_wider_than_8_bits_scale_with_rounding",
            bmp(bit_fields(32, {0x3ff00000, 0x000ffc00, 0x000003ff, 0}, {0xff, 0x03, 0x00, 0x20, 0x00, 0x00, 0xf8, 0x3f})),
            {{0xff8000ff, 0xffff8000}}},
        {"a_zero_colour_mask_leaves_its_channel_zero", bmp(bit_fields(16, {0xff00, 0x00ff, 0, 0}, {0x34, 0x12, 0, 0})),
            {{0xff123400, black}}},
        {"fourth_byte_of_32_bit_rgb_is_not_alpha", bmp(bit_fields(32, {}, {1, 2, 3, 0x00, 4, 5, 6, 0x80}, 40, 0)),
            {{0xff030201, 0xff060504}}},
        {"alpha_mask_of_a_v4_header", bmp(bit_fields(32, argb_masks, {1, 2, 3, 0x80, 4, 5, 6, 0x00}, 108)),
            {{0x80030201, 0x00060504}}},
        {"alpha_mask_of_a_v5_header", bmp(bit_fields(32, argb_masks, {1, 2, 3, 0x80, 4, 5, 6, 0xff}, 124)),
            {{0x80030201, 0xff060504}}},
        {"alpha_mask_of_a_v3_header", bmp(bit_fields(16, {0x0f00, 0x00f0, 0x000f, 0xf000}, {0x0f, 0x80, 0xff, 0xff}, 56)),
            {{0x880000ff, white}}},
        {"alpha_bit_fields_after_a_40_byte_header",
            bmp(bit_fields(32, {0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff}, {0x40, 3, 2, 1, 0xff, 6, 5, 4}, 40, 6)),
            {{0x40010203, 0xff040506}}},
        {"alpha_that_is_zero_everywhere_is_absent", bmp(bit_fields(32, argb_masks, {1, 2, 3, 0, 4, 5, 6, 0}, 108)),
            {{0xff030201, 0xff060504}}},
        {"rle_pixels_the_stream_skips_are_transparent", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // The stream is a run of one red pixel, a move of 1 to the right and 0 up, a run of
             // one green pixel, then the end of the bitmap. The middle pixel is stepped over and
             // never painted.
             f.width = 3;
             f.compression = 1;
             f.pixel_data = {0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x01, 0x01, 0x00, 0x01};
         })),
            {{red, transparent, green}}},
        {"a_v5_profile_after_the_pixels_is_not_read_as_pixels", bmp(v5_with_profile_after(rle8_bottom_row())),
            {{transparent, transparent}, {transparent, transparent}, {red, red}}},
        {"a_v5_profile_after_rows_cut_short_is_not_read_as_pixels", bmp(v5_with_profile_after(changed(
             two_reds_and_greens(), [](BmpFields& f) { f.height = 2; }))),
            {{transparent, transparent}, {red, green}}},
        // Blue, green, red and alpha of s2.13 linear light: 1.0 and 0.5 (sRGB 188); -1.0, 2.0
        // and 1/32 (sRGB 49), alpha 0.5.
        {"sixty_four_bits_are_linear_light_clamped_and_encoded_as_srgb",
            bmp(bit_fields(64, {}, {0x00, 0x20, 0x00, 0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0xe0, 0x00, 0x40, 0x00, 0x01, 0x00, 0x10},
                124, 0)),
            {{0xff00bcff, 0x8031ff00}}},
        {"sixty_four_bit_alpha_that_is_zero_everywhere_is_absent",
            bmp(bit_fields(64, {}, {0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00},
                40, 0)),
            {{blue, green}}},
        {"huffman_white_runs_take_the_first_palette_colour", bmp(changed(two_reds_and_greens(), [](BmpFields& f) {
             // It is the 64-byte OS/2 header that makes compression 3 mean Huffman; after a
             // 40-byte one it would mean bit fields. "White" is just index 0, so the run shows in
             // red here.
             f.info_header_size = 64;
             f.bit_count = 1;
             f.compression = 3;
             f.pixel_data = {0b0001'1101, 0b0000'0000};  // white 1 (000111), black 1 (010), then zeros
         })),
            {{red, green}}},
        {"dib_pixels_follow_the_palette", dib(two_reds_and_greens()), {{red, green}}, DibOptions{false}},
        {"dib_pixels_follow_every_declared_palette_entry",
            dib(changed(two_reds_and_greens(), [](BmpFields& f) {
                // Without a pixel data offset the row is found by counting: 40 bytes of header and
                // three entries of 4 put it at 52. Counting two entries would start at 48, inside
                // the third colour, and show black and red.
                f.clr_used = 3;
                f.palette.push_back(0x0000ff);
                f.pixel_data = {2, 1, 0, 0};
            })),
            {{blue, green}}, DibOptions{false}},
        {"icon_mask_bits_of_one_are_transparent", dib(icon_1bit), {{transparent, green}}, DibOptions{true}},
        {"icon_row_without_its_mask_row_is_absent", dib(changed(icon_1bit, [](BmpFields& f) { f.pixel_data.resize(4); })),
            {{transparent, transparent}}, DibOptions{true}},
        {"icon_alpha_decides_and_the_mask_is_ignored", dib(icon_32(0x80, 0xff, 0b1100'0000)),
            {{0x80ff0000, 0xff0000ff}}, DibOptions{true}},
        {"icon_alpha_zero_everywhere_leaves_the_mask_to_decide", dib(icon_32(0, 0, 0b0100'0000)),
            {{red, transparent}}, DibOptions{true}},
    };
}

class BmpEdgeCase : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BmpEdgeCase, DecodesAsDecided)
{
    const EdgeCase& c = GetParam();
    const Decoding decoding = decode(c.data, c.dib, c.limits);
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    // A pixel expected with alpha 0 is compared by its transparency alone, so the colour written
    // in such an expectation is not checked.
    EXPECT_EQ(mismatch(decoding.image, picture_of(c.picture)), "");
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpEdgeCase, ::testing::ValuesIn(edge_cases()),
    [](const auto& info) { return info.param.name; });

// --- Malformed files ------------------------------------------------------------------------

struct MalformedCase {
    std::string name;
    Encoded data;
    // The whole reason, compared exactly: a file refused for some other fault than the one meant
    // fails its case.
    std::string_view reason;
    // True where a limit of small_limits() is exceeded, false where the file itself is at fault.
    bool beyond_limits = false;
    std::optional<DibOptions> dib = std::nullopt;
};

// Small limits, so that a claim beyond them is cheap to make and would be costly to honour.
Limits small_limits()
{
    Limits limits;
    // 65 pixels either way is too much. The bytes are a limit of their own: 40x40 passes on both
    // sides, but needs 6400 bytes where 4096 are allowed.
    limits.max_width = limits.max_height = 64;
    limits.max_decoded_bytes = 32 * 32 * 4;
    return limits;
}

template <class Change>
Encoded malformed(Change change, BmpFields fields = two_reds_and_greens())
{
    // The base is a file that decodes, so the change is the only reason there is to refuse it.
    return bmp(changed(std::move(fields), change));
}

// A 3x2 picture of the kind, its fields changed and written again.
template <class Change>
Encoded encode_kind(BmpKind kind, Change change)
{
    const Encoded file = encode::encode_bmp(encode::bmp_test_pattern(kind, 3, 2), {kind});
    // Starts from a valid set of fields and overwrites those that the kind's own header gives.
    BmpFields fields = two_reds_and_greens();  // its palette left out
    ByteReader reader(file);
    // Past the 14-byte file header. The reads below must keep the order of the info header: size,
    // width, height, planes, bit count, compression; planes, two bytes, is skipped and keeps the
    // base's value.
    reader.seek(14);
    fields.info_header_size = reader.u32();
    fields.width = reader.i32();
    fields.height = reader.i32();
    reader.skip(2);
    fields.bit_count = reader.u16();
    fields.compression = reader.u32();
    fields.clr_used = 0;
    fields.palette.clear();
    // Taken from the encoded file's own pixel data offset, so a stream or run coding is carried
    // over whole and the case fails for its changed field, not for damaged data.
    fields.pixel_data.assign(file.begin() + read_u32(file, 10), file.end());
    change(fields);
    return bmp(fields);
}

Encoded with_byte(Encoded file, std::size_t at, std::uint8_t value)
{
    // The byte must exist already; nothing is added to the file.
    file[at] = value;
    return file;
}

std::vector<MalformedCase> malformed_cases()
{
    // 66 bytes long. The cuts aim inside it: 13 is one byte short of the file header, 16 leaves
    // two bytes of the info header's size, and 34 leaves 20 of its 40 bytes.
    const Encoded good = bmp(two_reds_and_greens());
    const BmpFields rle8 = changed(two_reds_and_greens(), [](BmpFields& f) {
        f.compression = 1;
        // A complete stream, two red pixels and the end of the bitmap, so the cases built on it
        // are refused for their header and not for their data.
        f.pixel_data = {0x02, 0x00, 0x00, 0x01};
    });
    const BmpFields masked = bit_fields(16, rgb565_masks, {0, 0, 0, 0});
    // Changes the masks alone, in a file that is otherwise valid at 16 bits a pixel.
    const auto masks = [&](std::array<std::uint32_t, 4> m) { return bmp(changed(masked, [m](BmpFields& f) { f.masks = m; })); };
    // Some numbers behind the rows: a pixel data offset of 66 is the file's very end and leaves no
    // byte of pixels, so it is refused like 1000. Masks lie from 54 to 65, so 58 is inside them
    // and a cut at 60 splits the second. 0xf800 and 0x0fe0 share the bit 0x0800, and 0x0015 is
    // 10101 in binary, with gaps. A headerless bitmap that claims 1000 palette entries is refused
    // where a file is not, because its pixels can only be found by that count.
    return {
        {"empty_file", {}, "not_a_bmp_file"},
        {"wrong_signature", with_byte(good, 1, 'A'), "not_a_bmp_file"},
        {"file_header_cut_short", cut(good, 13), "truncated_file_header"},
        {"info_header_size_cut_short", cut(good, 16), "truncated_info_header"},
        {"info_header_cut_short", cut(good, 14 + 20), "truncated_info_header"},
        {"unknown_info_header_size", malformed([](BmpFields& f) { f.info_header_size = 66; }), "unknown_info_header_size"},
        {"info_header_larger_than_any_variant", malformed([](BmpFields& f) { f.info_header_size = 200; }),
            "unknown_info_header_size"},
        {"zero_width", malformed([](BmpFields& f) { f.width = 0; }), "width_not_positive"},
        {"negative_width", malformed([](BmpFields& f) { f.width = -2; }), "width_not_positive"},
        {"zero_height", malformed([](BmpFields& f) { f.height = 0; }), "zero_height"},
        {"width_beyond_the_limits", malformed([](BmpFields& f) { f.width = 65; }), "picture_beyond_limits", true},
        {"height_beyond_the_limits", malformed([](BmpFields& f) { f.height = 1'000'000; }), "picture_beyond_limits", true},
        {"huge_top_down_height", malformed([](BmpFields& f) { f.height = INT_MIN; }), "picture_beyond_limits", true},
        {"huge_width_and_height", malformed([](BmpFields& f) { f.width = f.height = INT_MAX; }), "picture_beyond_limits",
            true},
        {"area_beyond_the_decoded_bytes", malformed([](BmpFields& f) { f.width = f.height = 40; }),
            "picture_beyond_limits", true},
        {"two_planes", malformed([](BmpFields& f) { f.planes = 2; }), "planes_not_one"},
        {"three_bits_a_pixel", malformed([](BmpFields& f) { f.bit_count = 3; }), "unsupported_bit_depth"},
        {"thirty_thousand_bits_a_pixel", malformed([](BmpFields& f) { f.bit_count = 30000; }), "unsupported_bit_depth"},
        {"os2_1x_with_16_bits", malformed([](BmpFields& f) {
             // The 12-byte header is the OS/2 1.x one; 16 bits a pixel is a valid depth after
             // other headers, so the refusal depends on both fields.
             f.info_header_size = 12;
             f.bit_count = 16;
         }),
            "unsupported_bit_depth"},
        {"unknown_compression", malformed([](BmpFields& f) { f.compression = 7; }), "unsupported_compression"},
        {"alpha_bit_fields_in_an_os2_header", malformed([](BmpFields& f) {
             // Compression 6, bit fields with alpha, belongs to Windows headers and has no meaning
             // in an OS/2 one.
             f.info_header_size = 64;
             f.compression = 6;
         }),
            "unsupported_compression"},
        {"huffman_at_8_bits", malformed([](BmpFields& f) {
             // In this header 3 means Huffman, whose runs know only two colours, so any depth but
             // 1 contradicts it.
             f.info_header_size = 64;
             f.compression = 3;
         }),
            "compression_not_for_bit_depth"},
        {"rle24_at_8_bits", malformed([](BmpFields& f) {
             // And 4 means RLE24 here, which needs 24 bits a pixel; after a Windows header the
             // same number would announce a JPEG stream.
             f.info_header_size = 64;
             f.compression = 4;
         }),
            "compression_not_for_bit_depth"},
        {"rle24_top_down", encode_kind(BmpKind::rle24, [](BmpFields& f) { f.height = -f.height; }),
            "run_length_encoded_bitmap_stored_top_down"},
        {"huffman_top_down", encode_kind(BmpKind::huffman, [](BmpFields& f) { f.height = -f.height; }),
            "run_length_encoded_bitmap_stored_top_down"},
        {"sixty_four_bits_in_an_os2_header", malformed([](BmpFields& f) {
             f.info_header_size = 64;
             f.bit_count = 64;
         }),
            "unsupported_bit_depth"},
        {"no_bits_without_a_stream", malformed([](BmpFields& f) { f.bit_count = 0; }), "compression_not_for_bit_depth"},
        {"jpeg_that_is_not_jpeg", malformed([](BmpFields& f) { f.compression = 4; }), "embedded_stream_unreadable"},
        {"png_holding_a_jpeg", encode_kind(BmpKind::jpeg, [](BmpFields& f) { f.compression = 5; }),
            "embedded_stream_unreadable"},
        {"png_of_another_width", encode_kind(BmpKind::png, [](BmpFields& f) { ++f.width; }),
            "embedded_stream_size_differs_from_header"},
        {"jpeg_of_another_height", encode_kind(BmpKind::jpeg, [](BmpFields& f) { f.height = -f.height - 1; }),
            "embedded_stream_size_differs_from_header"},
        {"png_in_an_icon", dib(changed(two_reds_and_greens(), [](BmpFields& f) {
             // An even height keeps the check for an odd icon height from answering first.
             f.height = 2;
             f.compression = 5;
         })),
            "embedded_stream_in_icon", false, DibOptions{true}},
        {"rle8_at_4_bits", malformed([](BmpFields& f) { f.bit_count = 4; }, rle8), "compression_not_for_bit_depth"},
        {"rle4_at_8_bits", malformed([](BmpFields& f) { f.compression = 2; }, rle8), "compression_not_for_bit_depth"},
        {"bit_fields_at_8_bits", malformed([](BmpFields& f) { f.compression = 3; }), "compression_not_for_bit_depth"},
        {"bit_fields_at_24_bits", malformed([](BmpFields& f) { f.bit_count = 24; }, masked),
            "compression_not_for_bit_depth"},
        {"run_length_encoded_top_down", malformed([](BmpFields& f) { f.height = -1; }, rle8),
            "run_length_encoded_bitmap_stored_top_down"},
        {"pixel_data_offset_past_the_end", malformed([](BmpFields& f) { f.pixel_data_offset = 1000; }),
            "pixel_data_offset_past_end"},
        {"pixel_data_offset_at_the_end", malformed([](BmpFields& f) { f.pixel_data_offset = 14 + 40 + 8 + 4; }),
            "pixel_data_offset_past_end"},
        {"pixel_data_offset_zero", malformed([](BmpFields& f) { f.pixel_data_offset = 0; }),
            "pixel_data_offset_inside_headers"},
        {"pixel_data_offset_inside_the_info_header", malformed([](BmpFields& f) { f.pixel_data_offset = 30; }),
            "pixel_data_offset_inside_headers"},
        {"pixel_data_offset_inside_the_bit_fields", malformed([](BmpFields& f) { f.pixel_data_offset = 14 + 40 + 4; }, masked),
            "pixel_data_offset_inside_headers"},
        {"bit_fields_cut_short", cut(masks(rgb565_masks), 14 + 40 + 6), "truncated_bit_fields"},
        {"colour_masks_all_zero", masks({0, 0, 0, 0}), "zero_colour_masks"},
        {"colour_masks_overlap", masks({0xf800, 0x0fe0, 0x001f, 0}), "masks_overlap"},
        {"alpha_mask_overlaps_a_colour", malformed([](BmpFields& f) {
             // The alpha bit 0x0001 is also the lowest bit of blue, so the alpha mask is held to
             // the same rule as the colours.
             f.compression = 6;
             f.masks = {0x7c00, 0x03e0, 0x001f, 0x0001};
         }, masked),
            "masks_overlap"},
        {"mask_not_contiguous", masks({0xf800, 0x07e0, 0x0015, 0}), "mask_not_contiguous"},
        {"mask_outside_a_16_bit_pixel", masks({0x1f0000, 0x07e0, 0x001f, 0}), "mask_outside_pixel"},
        {"dib_palette_larger_than_the_file", dib(changed(two_reds_and_greens(), [](BmpFields& f) { f.clr_used = 1000; })),
            "palette_larger_than_file", false, DibOptions{false}},
        {"dib_without_pixel_data", dib(changed(two_reds_and_greens(), [](BmpFields& f) { f.pixel_data.clear(); })),
            "pixel_data_offset_past_end", false, DibOptions{false}},
        {"icon_of_odd_height", dib(two_reds_and_greens()), "odd_icon_height", false, DibOptions{true}},
        {"icon_run_length_encoded", dib(changed(rle8, [](BmpFields& f) { f.height = 2; })), "run_length_encoded_icon",
            false, DibOptions{true}},
    };
}

class BmpMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(BmpMalformed, IsRefusedBeforeAnythingIsAllocated)
{
    const MalformedCase& c = GetParam();
    BeginRecorder sink;
    const auto& dib = c.dib;
    // The narrow limits are passed for every case, not only for those about size, so a wrong claim
    // that slipped through would stay cheap.
    const auto result = dib ? dib_decode(c.data, *dib, small_limits(), sink) : bmp_decode(c.data, small_limits(), sink);
    ASSERT_FALSE(result) << "decoded";
    EXPECT_EQ(result.failure().reason, c.reason);
    EXPECT_EQ(result.failure().beyond_limits, c.beyond_limits);
    // A decoder begins its sink right before the picture is allocated, so a sink not begun shows
    // that the refusal came first.
    EXPECT_FALSE(sink.begun);
    // Reading the info must meet the same faults in the same order; otherwise a caller could be
    // promised a picture that the decode then refuses.
    const auto info = dib ? dib_read_info(c.data, *dib, small_limits()) : bmp_read_info(c.data, small_limits());
    EXPECT_EQ(failure_of(info), std::string(c.reason)) << "the header parse alone answers the same";
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpMalformed, ::testing::ValuesIn(malformed_cases()),
    [](const auto& info) { return info.param.name; });

// --- Truncation -----------------------------------------------------------------------------

struct Fixture {
    std::string name;
    Encoded data;
    // Set for the icon alone; it also tells the sweep that there is no file header to read an
    // offset from.
    std::optional<DibOptions> dib = std::nullopt;
};

std::vector<Fixture> truncation_fixtures()
{
    std::vector<Fixture> fixtures;
    // Small on purpose: the sweep decodes each fixture once for every byte of its length. A width
    // of 13 gives 8-bit rows 3 bytes of padding and 24-bit rows 1, so cuts fall within padding as
    // well.
    for (const char* kind : {"bmp1", "bmp4", "bmp8", "bmp24", "bmp32", "os2", "rle4", "rle8", "rle24", "huffman", "bmp64"})
        fixtures.push_back({kind, encode::encode_test_bmp(kind, 13, 7)});
    fixtures.push_back({"bmp8_top_down", encode::encode_bmp(encode::bmp_test_pattern(BmpKind::bmp8, 13, 7), {BmpKind::bmp8, true})});
    fixtures.push_back({"v4_alpha", bmp(bit_fields(32, argb_masks, {1, 2, 3, 0x80, 4, 5, 6, 0x40}, 108))});
    QImage icon = encode::bmp_test_pattern(BmpKind::bmp4, 9, 6);
    // Gives the mask a bit to hide, so that the whole picture is not simply opaque.
    icon.setPixel(4, 2, transparent);
    fixtures.push_back({"icon_4_bit", encode::encode_icon_dib(icon, {4}), DibOptions{true}});
    return fixtures;
}

// Every pixel of `part` is the whole picture's, or transparent; and every pixel visible in
// `before` (a shorter prefix) is still visible.
std::string inconsistency(const QImage& part, const QImage& whole, const QImage& before)
{
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const Argb p = part.pixel(x, y);
            // Transparent is allowed here because it stands for a pixel not read yet; a colour
            // that is not the final one is not.
            if (p != transparent && p != whole.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not the whole picture's";
            // Pixels may only be added as the data grows. `before` is null until a first prefix
            // has decoded, and then there is nothing to lose.
            if (!before.isNull() && qAlpha(before.pixel(x, y)) != 0 && p == transparent)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") disappeared";
        }
    }
    return {};
}

class BmpTruncation : public ::testing::TestWithParam<Fixture> {};

// A prefix is refused while it ends before the pixel data, and from there on shows more and
// more of the whole picture.
TEST_P(BmpTruncation, EveryPrefixIsRefusedOrShowsPartOfThePicture)
{
    const Fixture& f = GetParam();
    const Decoding whole = decode(f.data, f.dib);
    ASSERT_TRUE(whole.result) << failure_of(whole.result);
    // Doubles as the record of whether a shorter prefix has decoded: null means that none has.
    QImage before;
    for (std::size_t size = 0; size < f.data.size(); ++size) {
        const Decoding part = decode(cut(f.data, size), f.dib);
        if (!part.result) {
            // Once the headers and the first byte of pixels are there, more bytes must not turn
            // the file back into one that is refused.
            EXPECT_TRUE(before.isNull()) << size << " bytes: refused after a shorter prefix decoded";
            // A cut file is damaged, not too large, whatever part of its headers is lost.
            EXPECT_FALSE(part.result.failure().beyond_limits) << size << " bytes";
            continue;
        }
        if (!f.dib && before.isNull()) {
            // The same border as in the malformed cases: pixel data starting at the very end of
            // the file is refused, and a single byte of it is enough to decode.
            EXPECT_EQ(size, read_u32(f.data, 10) + 1) << "the first prefix to decode holds one byte of pixels";
        }
        // Stops at the first bad prefix, as the longer ones would mostly repeat the same message.
        ASSERT_EQ(inconsistency(part.image, whole.image, before), "") << size << " bytes";
        // Updated only after the comparison, so that each prefix is measured against the last
        // shorter one that decoded.
        before = part.image;
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpTruncation, ::testing::ValuesIn(truncation_fixtures()),
    [](const auto& info) { return info.param.name; });

// --- Icon images ----------------------------------------------------------------------------

// An icon-like picture: the test pattern with a transparent corner and a half-transparent pixel.
QImage icon_picture(int bits)
{
    // The pattern is one of few colours at any depth, two for a 1-bit icon, so the same drawing
    // fits the palettes of the shallow icons.
    QImage image = encode::bmp_test_pattern(bits == 1 ? BmpKind::bmp1 : BmpKind::bmp4, 7, 6);
    image.setPixel(0, 0, transparent);
    image.setPixel(1, 0, transparent);
    image.setPixel(0, 1, transparent);
    // Only 32 bits can store a half-transparent pixel; at other depths the pixel is set to the
    // colour it already has.
    image.setPixel(6, 5, bits == 32 ? 0x80123456 : image.pixel(6, 5));
    return image;
}

// The picture as an icon without alpha shows it: transparent where the mask is, else opaque.
QImage masked(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        // Setting the alpha bits by `| black` makes every visible pixel opaque: 0x80123456 becomes
        // 0xff123456. Pixels with alpha 0 become plain 0.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qAlpha(image.pixel(x, y)) == 0 ? transparent : image.pixel(x, y) | black);
    }
    return image;
}

struct IconCase {
    std::string name;
    encode::IconDibOptions options;
    // Says which picture to expect: the one given to the encoder, or the same one passed through
    // masked().
    bool keeps_alpha;
};

class DibIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(DibIcon, ShowsThePictureThroughItsMaskOrAlpha)
{
    const IconCase& c = GetParam();
    const QImage picture = icon_picture(c.options.bits_per_pixel);
    const Encoded image = encode::encode_icon_dib(picture, c.options);
    const Decoding decoding = decode(image, DibOptions{true});
    ASSERT_TRUE(decoding.result) << failure_of(decoding.result);
    // The stored height is 12, with the mask's 6 rows counted in; callers must be given the 6 rows
    // of the picture.
    EXPECT_EQ(decoding.result->height, picture.height());
    // A mask bit can hide a pixel or show it but cannot hold half-transparency, so without alpha
    // the pixel at (6, 5) is expected opaque.
    EXPECT_EQ(mismatch(decoding.image, c.keeps_alpha ? picture : masked(picture)), "");
}

// The last two rows are both 32 bits deep and differ in whether alpha is written: with alpha zero
// everywhere the mask has to decide, as in the edge case of that name.
const IconCase icon_cases[] = {
    {"one_bit_with_mask", {1, true}, false},
    {"four_bit_with_mask", {4, true}, false},
    {"eight_bit_with_mask", {8, true}, false},
    {"twenty_four_bit_with_mask", {24, true}, false},
    {"thirty_two_bit_with_alpha", {32, true}, true},
    {"thirty_two_bit_with_zero_alpha_and_mask", {32, false}, false},
};

INSTANTIATE_TEST_SUITE_P(Dib, DibIcon, ::testing::ValuesIn(icon_cases), [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pixolo::picture
