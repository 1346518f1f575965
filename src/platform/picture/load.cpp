#include "platform/picture/load.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/faults.h"
#include "platform/base/posix.h"
#include "platform/picture/bitmap_array.h"
#include "platform/picture/bmp.h"
#include "platform/picture/ico.h"
#include "platform/picture/wmf.h"

namespace pixolo {

namespace {

using namespace picture;

// The bytes a picture decodes from, kept alive for as long as the picture may still need
// them: a file's are a copy in memory of our own, so that nothing the file goes through
// afterwards can reach a picture made from it (a mapping of it would fault on a page it no
// longer has).
struct Source {
    Bytes bytes;
    std::shared_ptr<const void> owner;
};

// What a file was when it was read: a picture made again from it must find it so. Any write
// moves the change time, a rename-over changes the inode.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified, changed;

    explicit FileStamp(const struct stat& info)
        : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim), changed(info.st_ctim)
    {
    }

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        const auto same = [](timespec x, timespec y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
        return a.device == b.device && a.inode == b.inode && a.size == b.size && same(a.modified, b.modified) &&
               same(a.changed, b.changed);
    }
};

// A bitmap's headers, and a placeable metafile's bounding box, lie in its first bytes. An
// icon's entries, a bitmap array's bitmaps and a plain metafile's records may lie anywhere, so
// what they decide is known once the file is read (within Limits::max_file_bytes).
constexpr std::size_t head_bytes = 64 << 10;

// A picture that its first bytes already put beyond the limits.
std::optional<DecodeFailure> beyond_limits_by_head(Bytes head, const Limits& limits)
{
    std::optional<DecodeFailure> failure;
    if (bmp_probe(head)) {
        if (const auto info = bmp_read_info(head, limits); !info)
            failure = info.failure();
    } else if (wmf_placeable(head)) {
        if (const auto metafile = wmf_parse(head, limits); !metafile)
            failure = metafile.failure();
    }
    if (failure && failure->beyond_limits)
        return failure;
    return std::nullopt;
}

// Memory of our own for a file's bytes, mapped so that letting it go gives it back at once.
// In huge pages where the system has them: copying into small ones, and decoding from them,
// spends as long again on their page tables.
std::shared_ptr<std::uint8_t> file_memory(std::size_t size)
{
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
    madvise(address, size, MADV_HUGEPAGE);
    return {static_cast<std::uint8_t*>(address), [size](std::uint8_t* p) { munmap(p, size); }};
}

// Reads bytes [offset, offset + count) whole; false for an error or a file that ends early.
bool read_at(int fd, std::uint8_t* into, std::size_t offset, std::size_t count)
{
    while (count > 0) {
        const ssize_t got = pread(fd, into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += static_cast<std::size_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

// A regular file open for reading, and its first bytes: the head, which may already refuse it.
struct Head {
    RegularFile file;
    std::vector<std::uint8_t> bytes;

    std::size_t file_size() const { return static_cast<std::size_t>(file.status.st_size); }
    FileStamp stamp() const { return FileStamp(file.status); }
};

Decoded<Head> read_head(const std::string& path, const Limits& limits)
{
    bool not_regular = false;
    auto opened = open_regular_file(path, &not_regular);
    if (!opened)
        return refused(not_regular ? "not_a_regular_file" : "cannot_open_file");
    Head head{std::move(*opened), {}};
    if (head.file_size() > limits.max_file_bytes)
        return too_large("file_beyond_limits");
    if (head.file_size() == 0)
        return refused("empty_file");
    head.bytes.resize(std::min(head.file_size(), head_bytes));
    if (!read_at(head.file.descriptor.get(), head.bytes.data(), 0, head.bytes.size()))
        return refused("cannot_read_file");
    if (const auto failure = beyond_limits_by_head(head.bytes, limits))
        return *failure;
    return head;
}

// The whole file, its head and then the rest, copied into memory of our own. A file that
// changes while it is read is refused.
Decoded<Source> read_whole(const Head& head)
{
    const std::size_t size = head.file_size(), read = head.bytes.size();
    const auto memory = file_memory(size);
    if (!memory)
        return too_large("no_memory_for_the_file");
    std::copy(head.bytes.begin(), head.bytes.end(), memory.get());
    struct stat after {};
    const int fd = head.file.descriptor.get();
    if (!read_at(fd, memory.get() + read, read, size - read) || fstat(fd, &after) != 0 ||
        !(FileStamp(after) == head.stamp()))
        return refused("file_changed_while_read");
    return Source{Bytes(memory.get(), size), memory};
}

// The size of a bitmap that its head describes soundly but does not hold whole: it can be
// drawn without being read now.
std::optional<QSize> bitmap_described_by_head(const Head& head, const Limits& limits)
{
    if (head.bytes.size() == head.file_size() || !bmp_probe(head.bytes))
        return std::nullopt;
    const auto info = bmp_read_info(head.bytes, limits);
    return info ? std::optional(QSize(info->width, info->height)) : std::nullopt;
}

template <class ReadInfo, class Decode>
Decoded<Picture> rows_picture(const Source& source, const Limits& limits, PictureKind kind, ReadInfo read_info,
                              Decode decode, Picture::Reload reload)
{
    const auto info = read_info(source.bytes, limits);
    if (!info)
        return info.failure();
    return Picture::from_rows(
        QSize(info->width, info->height), kind,
        [source, limits, decode](RowSink& sink) { decode(source.bytes, limits, sink); }, std::move(reload));
}

// Drawn afresh, vector-sharp, at every size it is shown; the parse keeps its own copy.
Decoded<Picture> metafile_picture(Bytes bytes, const Limits& limits, Picture::Reload reload)
{
    auto metafile = wmf_parse(bytes, limits);
    if (!metafile)
        return metafile.failure();
    return Picture::from_renderer(
        metafile->width_twips, metafile->height_twips,
        [metafile = *metafile](QSize size) { return wmf_render(metafile, size); }, metafile->bytes,
        std::move(reload));
}

Decoded<Picture> decode_source(const Source& source, const Limits& limits, Picture::Reload reload = {})
{
    if (bmp_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::bitmap, bmp_read_info, bmp_decode, std::move(reload));
    if (bitmap_array_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::bitmap, bitmap_array_read_info, bitmap_array_decode,
                            std::move(reload));
    if (ico_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::icon, ico_read_info, ico_decode, std::move(reload));
    if (wmf_probe(source.bytes))
        return metafile_picture(source.bytes, limits, std::move(reload));
    return refused("unknown_format");
}

// The file read again, as it was when first read, or other.
Picture::Reload reload_from(const std::string& path, const Limits& limits, const FileStamp& stamp)
{
    return [path, limits, stamp]() -> Result<Picture> {
        const auto head = read_head(path, limits);
        if (!head || !(head->stamp() == stamp))
            return ErrorKind::other;
        const auto source = read_whole(*head);
        if (!source)
            return ErrorKind::other;
        const auto picture = decode_source(*source, limits);
        if (!picture)
            return picture.failure().kind();
        return *picture;
    };
}

}  // namespace

Decoded<Picture> decode_picture(std::vector<std::uint8_t> data, const Limits& limits)
{
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    return decode_source({Bytes(*bytes), bytes}, limits);
}

// A bitmap whose head describes it is not read further until it is drawn, on the drawing's
// own thread; anything else is read whole now, as what it is cannot be known before.
Decoded<Picture> read_picture(const std::string& path, const Limits& limits)
{
    const auto head = read_head(path, limits);
    if (!head)
        return head.failure();
    Picture::Reload reload = reload_from(path, limits, head->stamp());
    if (const auto pixels = bitmap_described_by_head(*head, limits))
        return Picture::from_file(*pixels, PictureKind::bitmap, std::move(reload));
    const auto source = read_whole(*head);
    if (!source)
        return source.failure();
    return decode_source(*source, limits, std::move(reload));
}

Result<Picture> load_picture(const std::string& path)
{
    if (const auto kind = injected_failure(Operation::load))
        return *kind;
    auto picture = read_picture(path);
    if (!picture)
        return picture.failure().kind();
    return *picture;
}

}  // namespace pixolo
