#include "platform/picture/load.h"

#include <memory>
#include <sys/mman.h>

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
// them: a loaded file stays mapped, so its pixels are read straight from the page cache.
struct Source {
    Bytes bytes;
    std::shared_ptr<const void> owner;
};

template <class ReadInfo, class Decode>
Decoded<Picture> rows_picture(const Source& source, const Limits& limits, PictureKind kind, ReadInfo read_info,
                              Decode decode)
{
    const auto info = read_info(source.bytes, limits);
    if (!info)
        return info.failure();
    return Picture::from_rows(QSize(info->width, info->height), kind,
                              [source, limits, decode](RowSink& sink) { decode(source.bytes, limits, sink); });
}

// Drawn afresh, vector-sharp, at every size it is shown; the parse keeps its own copy.
Decoded<Picture> metafile_picture(Bytes bytes, const Limits& limits)
{
    auto metafile = wmf_parse(bytes, limits);
    if (!metafile)
        return metafile.failure();
    return Picture::from_renderer(metafile->width_twips, metafile->height_twips,
                                  [metafile = *metafile](QSize size) { return wmf_render(metafile, size); },
                                  metafile->bytes);
}

Decoded<Picture> decode_source(const Source& source, const Limits& limits)
{
    if (bmp_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::bitmap, bmp_read_info, bmp_decode);
    if (bitmap_array_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::bitmap, bitmap_array_read_info, bitmap_array_decode);
    if (ico_probe(source.bytes))
        return rows_picture(source, limits, PictureKind::icon, ico_read_info, ico_decode);
    if (wmf_probe(source.bytes))
        return metafile_picture(source.bytes, limits);
    return refused("unknown_format");
}

Decoded<Source> map_file(const std::string& path, const Limits& limits)
{
    bool not_regular = false;
    const auto file = open_regular_file(path, &not_regular);
    if (!file)
        return refused(not_regular ? "not_a_regular_file" : "cannot_open_file");
    const auto size = static_cast<std::size_t>(file->status.st_size);
    if (size > limits.max_file_bytes)
        return too_large("file_beyond_limits");
    if (size == 0)
        return refused("empty_file");
    void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file->descriptor.get(), 0);
    if (address == MAP_FAILED)
        return refused("cannot_read_file");
    std::shared_ptr<const void> owner(address, [size](const void* p) { munmap(const_cast<void*>(p), size); });
    return Source{Bytes(static_cast<const std::uint8_t*>(address), size), owner};
}

}  // namespace

Decoded<Picture> decode_picture(std::vector<std::uint8_t> data, const Limits& limits)
{
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    return decode_source({Bytes(*bytes), bytes}, limits);
}

Decoded<Picture> read_picture(const std::string& path, const Limits& limits)
{
    const auto source = map_file(path, limits);
    if (!source)
        return source.failure();
    return decode_source(*source, limits);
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
