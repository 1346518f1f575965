// A loaded picture and its file, through the real file system: what the load read whole is
// drawn from the picture's own copy whatever the file goes through afterwards, and a bitmap
// that its first bytes describe is read when drawn; once drawn, a picture reads the file again
// only for a size it has not kept or to be made whole. A file that changed or vanished since
// it was loaded is a load failure. A bitmap beyond the limits is refused from its first bytes.

#include "platform/picture/load.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "encode/bmp_encoder.h"
#include "encode/ico_encoder.h"
#include "encode/wmf_encoder.h"
#include "platform/base/posix.h"
#include "platform/picture/wmf/format.h"

namespace pixolo {
namespace {

const QSize cell(37, 29);
const QSize other_size(50, 40);

struct FileCase {
    const char* name;
    encode::Encoded bytes;
    bool read_at_load;  // false: read only when drawn
};

// Rows of shapes in many brushes, over 64 KiB of records.
encode::Encoded metafile_larger_than_its_head()
{
    encode::WmfWriter writer;
    writer.header.objects = 1;
    writer.window(0, 0, 8000, 6000);
    for (int i = 0; i < 6000; ++i) {
        writer.create_brush(0, qRgb(i * 37 % 256, i * 91 % 256, i * 53 % 256));
        writer.select(0);
        const int x = i % 80 * 100, y = i / 80 % 60 * 100;
        writer.box_record(i % 2 ? picture::wmf::META_ELLIPSE : picture::wmf::META_RECTANGLE, {x, y, x + 90, y + 90});
        writer.delete_object(0);
    }
    return writer.placeable({0, 0, 8000, 6000}, 1440);
}

// The large entries first, as desktops ship icons: the one a cell shows lies past the first
// 64 KiB of the file.
encode::Encoded icon_larger_than_its_head()
{
    std::vector<encode::IconImage> images;
    for (const int size : {256, 128, 48, 32, 16})
        images.push_back({encode::bmp_test_pattern(encode::BmpKind::bmp32, size, size), 32});
    return encode::encode_icon(images);
}

std::vector<FileCase> picture_files()
{
    return {
        {"bitmap read whole", encode::encode_test_bmp("bmp24", 120, 90), true},
        {"bitmap larger than its head", encode::encode_test_bmp("bmp24", 300, 200), false},
        {"run-length bitmap", encode::encode_test_bmp("rle8", 120, 90), true},
        {"metafile", encode::encode_test_wmf(120, 90), true},
        {"metafile larger than its head", metafile_larger_than_its_head(), false},
        {"icon", encode::encode_test_ico(48, 48), true},
        {"icon larger than its head", icon_larger_than_its_head(), false},
    };
}

void write_file(const std::string& path, const encode::Encoded& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Written a while ago, as a user's pictures are: a change now moves its times.
void write_old_file(const std::string& path, const encode::Encoded& bytes)
{
    write_file(path, bytes);
    const timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
}

// What another program may do to a file behind ours.
struct Change {
    const char* name;
    void (*apply)(const std::string& path, const encode::Encoded& bytes);
};

const Change changes[] = {
    {"truncated to nothing",
     [](const std::string& path, const encode::Encoded&) { ASSERT_EQ(truncate(path.c_str(), 0), 0); }},
    {"rewritten in place, as long as it was",
     [](const std::string& path, const encode::Encoded& bytes) {
         encode::Encoded other = bytes;
         for (std::size_t i = other.size() / 2; i < other.size(); ++i)
             other[i] ^= 0xFF;
         const Descriptor file(open(path.c_str(), O_WRONLY));
         const std::string_view text(reinterpret_cast<const char*>(other.data()), other.size());
         ASSERT_TRUE(write_all(file.get(), text));
     }},
    {"replaced by another file",
     [](const std::string& path, const encode::Encoded&) {
         write_file(path + ".new", encode::encode_test_bmp("bmp8", 120, 90));
         ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
     }},
    {"removed", [](const std::string& path, const encode::Encoded&) { ASSERT_EQ(unlink(path.c_str()), 0); }},
};

class LoadedPicture : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

    // The file written, and the same bytes decoded from memory, which no file can reach.
    std::pair<std::string, Picture> file_and_reference(const FileCase& file)
    {
        const std::string at = path("PICTURE");
        write_old_file(at, file.bytes);
        const auto reference = decode_picture(file.bytes);
        EXPECT_TRUE(reference);
        return {at, *reference};
    }

    QTemporaryDir dir;
};

TEST_F(LoadedPicture, WhatItsLoadReadIsItsOwnWhateverBecomesOfItsFile)
{
    for (const FileCase& file : picture_files())
        for (const Change& change : changes)
            for (const bool whole : {false, true}) {
                SCOPED_TRACE(std::string(file.name) + ", " + change.name + (whole ? ", made whole" : ", drawn"));
                const auto [at, reference] = file_and_reference(file);
                const auto picture = read_picture(at);
                ASSERT_TRUE(picture);
                change.apply(at, file.bytes);
                if (!whole) {
                    EXPECT_EQ(picture->drawn(cell), file.read_at_load ? reference.drawn(cell) : QImage());
                    continue;
                }
                const Result<Picture> made = picture->whole();
                ASSERT_EQ(bool(made), file.read_at_load);
                if (!made) {
                    EXPECT_EQ(made.kind(), ErrorKind::other);
                    continue;
                }
                EXPECT_EQ(made->image(), reference.image());
                EXPECT_EQ(made->metafile_bytes() != nullptr, file.name == std::string("metafile"));
            }
}

TEST_F(LoadedPicture, OnceDrawnKeepsItsDrawingButCannotReadAChangedFileAgain)
{
    for (const FileCase& file : picture_files())
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(file.name) + ", " + change.name);
            const auto [at, reference] = file_and_reference(file);
            const auto picture = read_picture(at);
            ASSERT_TRUE(picture);
            const QImage shown = picture->drawn(cell);
            EXPECT_EQ(picture->metafile_bytes(), nullptr) << "the copy is let go once drawn";
            change.apply(at, file.bytes);
            EXPECT_EQ(picture->drawn(cell), shown);
            EXPECT_TRUE(picture->drawn(other_size).isNull());
            const Result<Picture> made = picture->whole();
            ASSERT_FALSE(made);
            EXPECT_EQ(made.kind(), ErrorKind::other);
        }
}

TEST_F(LoadedPicture, OnceDrawnReadsItsUnchangedFileAgain)
{
    for (const FileCase& file : picture_files()) {
        SCOPED_TRACE(file.name);
        const auto [at, reference] = file_and_reference(file);
        const auto picture = read_picture(at);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->drawn(cell), reference.drawn(cell));
        EXPECT_EQ(picture->drawn(other_size), reference.drawn(other_size));
        const Result<Picture> made = picture->whole();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->image(), reference.image());
        if (const Picture::Bytes bytes = made->metafile_bytes()) {
            EXPECT_EQ(*bytes, file.bytes);
        }
        EXPECT_EQ(picture->drawn(cell), reference.drawn(cell));
    }
}

encode::Encoded top_down_bmp24(int width, int height)
{
    return encode::encode_bmp(encode::bmp_test_pattern(encode::BmpKind::bmp24, width, height),
                              {encode::BmpKind::bmp24, true});
}

// Pixels no stream compresses much.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525 + 1013904223;
            image.setPixel(x, y, state | 0xFF000000);
        }
    return image;
}

encode::Encoded cut_short(encode::Encoded bytes, std::size_t by)
{
    bytes.resize(bytes.size() - by);
    return bytes;
}

// A colour profile after the pixel data, which a row-length stream without its end must not
// run into.
encode::Encoded rle8_with_profile_after_its_pixels()
{
    const encode::Encoded plain = encode::encode_test_bmp("rle8", 700, 500);
    encode::BmpFields fields;
    fields.info_header_size = 124;
    fields.width = 700;
    fields.height = 500;
    fields.bit_count = 8;
    fields.compression = 1;
    for (std::size_t i = 0; i < 256; ++i)
        fields.palette.push_back(std::uint32_t(i * 0x010101));
    const std::size_t offset = plain[10] | plain[11] << 8 | plain[12] << 16;
    fields.pixel_data.assign(plain.begin() + std::ptrdiff_t(offset), plain.end() - 2);  // no end of bitmap
    fields.cs_type = encode::profile_embedded;
    fields.profile.assign(70000, 0x55);
    return encode::write_bmp(fields);
}

// A bitmap larger than its first 64 KiB is read from its file a block at a time as it is
// drawn; every kind must come out as the same bytes decoded in memory do, at the cell's size
// and at its own, with rows that straddle the blocks, rows longer than a block, a file cut
// short and a stream that stops at a profile.
TEST_F(LoadedPicture, BitmapReadAsDrawnIsTheBitmapDecodedInMemory)
{
    const std::pair<const char*, encode::Encoded> bitmaps[] = {
        {"bmp1", encode::encode_test_bmp("bmp1", 1100, 700)},
        {"bmp4", encode::encode_test_bmp("bmp4", 700, 400)},
        {"bmp8", encode::encode_test_bmp("bmp8", 401, 300)},
        {"bmp24", encode::encode_test_bmp("bmp24", 301, 200)},
        {"bmp24 top-down", top_down_bmp24(301, 200)},
        {"bmp24, rows longer than a block", encode::encode_test_bmp("bmp24", 50000, 3)},
        {"bmp24 cut short in a row", cut_short(encode::encode_test_bmp("bmp24", 301, 200), 1000)},
        {"bmp32", encode::encode_test_bmp("bmp32", 300, 200)},
        {"bmp64", encode::encode_test_bmp("bmp64", 200, 100)},
        {"os2", encode::encode_test_bmp("os2", 400, 300)},
        {"rle4", encode::encode_test_bmp("rle4", 3000, 2200)},
        {"rle8", encode::encode_test_bmp("rle8", 700, 500)},
        {"rle8 up to a profile", rle8_with_profile_after_its_pixels()},
        {"rle24", encode::encode_test_bmp("rle24", 400, 300)},
        {"huffman", encode::encode_test_bmp("huffman", 3000, 2000)},
        {"bmppng", encode::encode_bmp(noise(200, 150), {encode::BmpKind::png})},
    };
    for (const auto& [name, bytes] : bitmaps) {
        SCOPED_TRACE(name);
        ASSERT_GT(bytes.size(), std::size_t{64} << 10) << "read whole at load: not what this test is for";
        const auto [at, reference] = file_and_reference({name, bytes, false});
        const auto picture = read_picture(at);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->drawn(cell), reference.drawn(cell));
        EXPECT_EQ(picture->image(), reference.image());
    }
}

// Where entry i of an icon's directory says its image lies.
std::size_t icon_entry_offset(const encode::Encoded& icon, std::size_t i)
{
    const std::size_t at = 6 + 16 * i + 12;
    return icon[at] | icon[at + 1] << 8 | icon[at + 2] << 16 | std::size_t(icon[at + 3]) << 24;
}

encode::Encoded with_entry_header_damaged(encode::Encoded icon, std::size_t entry)
{
    std::fill_n(icon.begin() + std::ptrdiff_t(icon_entry_offset(icon, entry)), 4, 0);  // biSize
    return icon;
}

encode::Encoded with_units_per_inch(encode::Encoded metafile, std::uint16_t inch)
{
    metafile[14] = std::uint8_t(inch);
    metafile[15] = std::uint8_t(inch >> 8);
    return metafile;
}

// A file larger than its first 64 KiB is read only when drawn where its headers decide all
// its load would; what its load decides is decided as for the same bytes in memory, from the
// headers wherever they lie: the same refusals, the same entry chosen, the same size.
TEST_F(LoadedPicture, FileReadAsDrawnIsLoadedAsItsBytesInMemoryAre)
{
    picture::Limits few_records = picture::default_limits;
    few_records.max_metafile_records = 5000;
    const struct {
        const char* name;
        encode::Encoded bytes;
        picture::Limits limits = picture::default_limits;
    } cases[] = {
        {"icon", icon_larger_than_its_head()},
        {"icon whose best entry's header is damaged", with_entry_header_damaged(icon_larger_than_its_head(), 3)},
        {"icon cut short before its entries' images", cut_short(icon_larger_than_its_head(), 250000)},
        {"metafile", metafile_larger_than_its_head()},
        {"metafile of no units per inch", with_units_per_inch(metafile_larger_than_its_head(), 0)},
        {"metafile of more records than the limits allow", metafile_larger_than_its_head(), few_records},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), std::size_t{64} << 10) << "read whole at load: not what this test is for";
        const std::string at = path("PICTURE");
        write_old_file(at, c.bytes);
        const auto in_memory = decode_picture(c.bytes, c.limits);
        const auto loaded = read_picture(at, c.limits);
        ASSERT_EQ(bool(loaded), bool(in_memory));
        if (!in_memory) {
            EXPECT_EQ(loaded.failure().reason, in_memory.failure().reason);
            EXPECT_EQ(loaded.failure().kind(), in_memory.failure().kind());
            continue;
        }
        EXPECT_EQ(loaded->kind(), in_memory->kind());
        EXPECT_EQ(loaded->natural_width(), in_memory->natural_width());
        EXPECT_EQ(loaded->natural_height(), in_memory->natural_height());
        EXPECT_EQ(loaded->drawn(cell), in_memory->drawn(cell));
    }
}

// An icon whose entry i's directory byte count leaves out the last 12 bytes of its image: a
// PNG entry's IEND chunk.
encode::Encoded without_iend(encode::Encoded icon, std::size_t i)
{
    const std::size_t at = 6 + 16 * i + 8;
    const std::uint32_t size = icon[at] | icon[at + 1] << 8 | icon[at + 2] << 16 | std::uint32_t(icon[at + 3]) << 24;
    for (std::size_t b = 0; b < 4; ++b)
        icon[at + b] = std::uint8_t((size - 12) >> (8 * b));
    return icon;
}

// An icon's best entry, a PNG that does not decode, is not shown: the next best is, read
// whole at load or larger than its head, and an icon with no other entry is refused.
TEST_F(LoadedPicture, AnIconsPngEntryThatDoesNotDecodeIsPassedOver)
{
    std::vector<encode::IconImage> large;
    for (const int size : {256, 128, 48, 32, 16})
        large.push_back({encode::bmp_test_pattern(encode::BmpKind::bmp32, size, size), 32, size == 32});
    const encode::IconImage png_entry{noise(32, 32), 32, true}, large_png_entry{noise(256, 256), 32, true};
    const struct {
        const char* name;
        encode::Encoded bytes;
        int shown;  // the size of the entry shown; 0: refused
    } cases[] = {
        {"read whole", without_iend(encode::encode_icon({png_entry, {noise(16, 16), 32}}), 0), 16},
        {"larger than its head", without_iend(encode::encode_icon(large), 3), 48},
        {"its only entry", without_iend(encode::encode_icon({png_entry}), 0), 0},
        {"its only entry, larger than the head", without_iend(encode::encode_icon({large_png_entry}), 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = path("ICON.ICO");
        write_old_file(at, c.bytes);
        const auto loaded = read_picture(at);
        ASSERT_EQ(bool(loaded), c.shown != 0);
        if (!loaded) {
            EXPECT_EQ(loaded.failure().kind(), ErrorKind::other);
            continue;
        }
        EXPECT_EQ(loaded->natural_width(), c.shown * 15);
        EXPECT_EQ(loaded->image().size(), QSize(c.shown, c.shown));
    }
}

// A PNG entry whose chunks are sound is not inflated by the load, which takes it on them;
// its drawing finds that its deflate stream is not, and is the next best entry's at the
// chosen size, or with no entry after it none, as a changed file's.
TEST_F(LoadedPicture, AnIconsPngEntryIsInflatedOnlyWhenDrawn)
{
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(0xFF00C000);
    const struct {
        const char* name;
        int size;
        bool entry_after;
    } cases[] = {
        {"read whole", 32, true},
        {"larger than its head", 256, true},
        {"its only entry", 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<encode::IconImage> entries = {{noise(c.size, c.size), 32, true}};
        if (c.entry_after)
            entries.push_back({green, 24});
        const std::string at = path("ICON.ICO");
        write_old_file(at, encode::with_png_pixels_not_inflating(encode::encode_icon(entries)));
        const auto loaded = read_picture(at);
        ASSERT_TRUE(loaded) << loaded.failure().reason;
        EXPECT_EQ(loaded->natural_width(), c.size * 15);
        const QImage drawn = loaded->image();
        if (!c.entry_after) {
            EXPECT_TRUE(drawn.isNull());
            EXPECT_TRUE(loaded->drawn(QSize(8, 8)).isNull()) << "a cell's drawing";
            continue;
        }
        ASSERT_EQ(drawn.size(), QSize(c.size, c.size));
        EXPECT_EQ(drawn.pixel(0, 0), green.pixel(0, 0));
        EXPECT_EQ(drawn.pixel(c.size - 1, c.size - 1), green.pixel(0, 0));
    }
}

// How many of the file's pages the page cache holds: what reading or mapping it brought in.
std::size_t cached_pages(const std::string& path, std::size_t size)
{
    const Descriptor file(open(path.c_str(), O_RDONLY));
    void* address = mmap(nullptr, size, PROT_READ, MAP_SHARED, file.get(), 0);
    if (address == MAP_FAILED)
        return SIZE_MAX;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    const bool known = mincore(address, size, resident.data()) == 0;
    munmap(address, size);
    std::size_t count = 0;
    for (const unsigned char flags : resident)
        count += flags & 1;
    return known ? count : SIZE_MAX;
}

// 54 bytes of header for a picture of 30000 x 30000, then a hole to 1 GiB: nothing past the
// first bytes is read or mapped, so the refusal costs neither the time nor the memory of a
// gigabyte. The page cache tells what was brought in, by reads and mappings alike.
TEST_F(LoadedPicture, BitmapBeyondTheLimitsIsRefusedFromItsFirstBytes)
{
    const std::string at = path("HUGE.BMP");
    encode::BmpFields fields;
    fields.width = fields.height = 30000;
    write_file(at, encode::write_bmp(fields));
    const std::size_t size = std::size_t{1} << 30;
    ASSERT_EQ(truncate(at.c_str(), off_t(size)), 0);
    const std::size_t before = cached_pages(at, size);

    const auto picture = read_picture(at);
    ASSERT_FALSE(picture);
    EXPECT_TRUE(picture.failure().beyond_limits);
    EXPECT_EQ(picture.failure().reason, "picture_beyond_limits");
    // The first 64 KiB, and what the kernel may read ahead of them: nowhere near a gigabyte.
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    EXPECT_LE(cached_pages(at, size) - before, (1u << 20) / page);
}

}  // namespace
}  // namespace pixolo
