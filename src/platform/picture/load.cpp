#include "platform/picture/load.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/faults.h"
#include "platform/base/posix.h"
#include "platform/picture/decoder/input.h"
#include "platform/picture/formats.h"

namespace pixolo {

namespace {

using namespace picture;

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

// The first bytes, read before anything else: what they decide (see failure_in_head) refuses
// a file before the rest of it is read.
constexpr std::size_t head_bytes = 64 << 10;

// Memory a file's bytes are read into, of `size` bytes.
struct FileMemory {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
};

// Null when there is no memory to be had.
std::shared_ptr<FileMemory> file_memory(std::size_t size)
{
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
    if (!bytes)
        return nullptr;
    return std::make_shared<FileMemory>(FileMemory{std::move(bytes), size});
}

// A file read as it is drawn goes into memory the drawing's thread keeps for the next one,
// as the picture made of it lets it go once drawn: a page read on the pool's workers costs
// them no allocation, no page faults and no unmapping, which would stop every other worker
// of the process while the kernel flushes their address translations. Memory for a larger
// file is given back at once, so that no worker holds on to much.
constexpr std::size_t kept_file_memory = 1 << 20;

std::shared_ptr<FileMemory> drawing_memory(std::size_t size)
{
    thread_local std::shared_ptr<FileMemory> kept;
    if (kept && kept.use_count() == 1 && kept->size >= size)
        return kept;
    auto memory = file_memory(size);
    if (memory && size <= kept_file_memory)
        kept = memory;
    return memory;
}

// Bytes [offset, offset + count) whole; false for an error or a file that ends early.
bool read_exactly(int fd, std::uint8_t* into, std::size_t offset, std::size_t count)
{
    return read_at(fd, into, count, offset) == count;
}

// A regular file open for reading, and its first bytes: the head, which may already refuse it.
struct Head {
    RegularFile file;
    std::vector<std::uint8_t> bytes;

    int descriptor() const { return file.descriptor.get(); }
    std::size_t file_size() const { return static_cast<std::size_t>(file.status.st_size); }
    bool whole() const { return bytes.size() == file_size(); }
    FileStamp stamp() const { return FileStamp(file.status); }
    // The file as a decoder reads it, the head at hand.
    Input input(InputFile& from) const { return Input(from, file_size(), bytes); }

    // Whether the open file is still as it was opened: nothing written, nothing cut.
    bool unchanged() const
    {
        struct stat now {};
        return fstat(descriptor(), &now) == 0 && FileStamp(now) == stamp();
    }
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
    if (!read_exactly(head.descriptor(), head.bytes.data(), 0, head.bytes.size()))
        return refused("cannot_read_file");
    if (const auto failure = failure_in_head(head.bytes, limits); failure && failure->beyond_limits)
        return *failure;
    return head;
}

// The whole file, its head and then the rest, copied into `memory` of at least its size. A
// file that changes while it is read is refused.
Decoded<Source> read_whole(const Head& head, std::shared_ptr<FileMemory> memory)
{
    const std::size_t size = head.file_size(), read = head.bytes.size();
    if (!memory)
        return too_large("no_memory_for_the_file");
    std::copy(head.bytes.begin(), head.bytes.end(), memory->bytes.get());
    if (!read_exactly(head.descriptor(), memory->bytes.get() + read, read, size - read) || !head.unchanged())
        return refused("file_changed_while_read");
    return Source{Bytes(memory->bytes.get(), size), memory};
}

// The whole file as its load reads it, which the picture holds until it is first drawn. A
// head that is the whole file is its picture's own already.
Decoded<Source> read_at_load(Head head)
{
    if (!head.whole())
        return read_whole(head, file_memory(head.file_size()));
    if (!head.unchanged())
        return refused("file_changed_while_read");
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(head.bytes));
    return Source{Bytes(*bytes), bytes};
}

// What the headers of a file larger than its head tell, read through the file, where they
// decide whatever reading it whole would: its picture is then read only as it is drawn, on
// the drawing's own thread. Nothing where it must be read whole now.
std::optional<Decoded<Outline>> read_outline(const Head& head, const Limits& limits)
{
    if (head.whole())
        return std::nullopt;
    InputFile file{head.descriptor()};
    auto outline = outline_of(head.input(file).sparing(), limits);
    if (outline && *outline && (file.fell_short || !head.unchanged()))
        return refused("file_changed_while_read");
    return outline;
}

QSize pixels_of(const Outline& outline)
{
    return {static_cast<int>(std::lround(twips_to_pixels(outline.width))),
            static_cast<int>(std::lround(twips_to_pixels(outline.height)))};
}

// The picture an outline describes, its rows decoded from its open file, a block at a time,
// as they are drawn: they need no copy of the file. They are the file as it was opened, or
// the drawing fails.
Picture rows_drawn_from(Head head, const Outline& outline, const Limits& limits)
{
    const auto opened = std::make_shared<const Head>(std::move(head));
    return Picture::from_rows(pixels_of(outline), outline.kind,
                              [opened, limits, decode = outline.decode_rows](RowSink& sink) {
                                  InputFile file{opened->descriptor()};
                                  decode(opened->input(file), limits, sink);
                                  return !file.fell_short && opened->unchanged();
                              });
}

Result<Picture> to_result(const Decoded<Picture>& picture)
{
    if (!picture)
        return picture.failure().kind();
    return *picture;
}

// The file read again, as it was when first read, or other. Rows decoded from the file, of
// the outline its load read, need no second look at its headers: the file is the one loaded.
Picture::Reload reload_from(const std::string& path, const Limits& limits, const FileStamp& stamp,
                            std::optional<Outline> read_as_drawn = std::nullopt)
{
    return [path, limits, stamp, read_as_drawn]() -> Result<Picture> {
        auto head = read_head(path, limits);
        if (!head || !(head->stamp() == stamp))
            return ErrorKind::other;
        if (read_as_drawn && read_as_drawn->decode_rows)
            return rows_drawn_from(std::move(*head), *read_as_drawn, limits);
        const auto source = read_whole(*head, drawing_memory(head->file_size()));
        if (!source)
            return ErrorKind::other;
        return to_result(picture_of(*source, limits));
    };
}

}  // namespace

Decoded<Picture> decode_picture(std::vector<std::uint8_t> data, const Limits& limits)
{
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    return picture_of({Bytes(*bytes), bytes}, limits);
}

// A file larger than its head whose headers tell all its load decides is not read further
// until it is drawn, on the drawing's own thread; anything else is read whole now, as what
// it is cannot be known before.
Decoded<Picture> read_picture(const std::string& path, const Limits& limits)
{
    auto head = read_head(path, limits);
    if (!head)
        return head.failure();
    const auto stamp = head->stamp();
    if (const auto outline = read_outline(*head, limits)) {
        if (!*outline)
            return outline->failure();
        return Picture::from_file((*outline)->width, (*outline)->height, (*outline)->kind,
                                  reload_from(path, limits, stamp, **outline));
    }
    const auto source = read_at_load(std::move(*head));
    if (!source)
        return source.failure();
    return picture_of(*source, limits, reload_from(path, limits, stamp));
}

Result<Picture> load_picture(const std::string& path)
{
    if (const auto kind = injected_failure(Operation::load))
        return *kind;
    return to_result(read_picture(path));
}

}  // namespace pixolo
