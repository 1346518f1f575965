#include "platform/picture/load.h"

#include <fstream>
#include <memory>

#include "platform/faults.h"
#include "platform/picture/bmp.h"
#include "platform/picture/ico.h"
#include "platform/picture/wmf.h"

namespace pixolo {

namespace {

using namespace picture;

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

template <class ReadInfo, class Decode>
Decoded<Picture> rows_picture(SharedBytes bytes, const Limits& limits, PictureKind kind, ReadInfo read_info,
                              Decode decode)
{
    const auto info = read_info(*bytes, limits);
    if (!info)
        return info.failure();
    return Picture::from_rows(QSize(info->width, info->height), kind,
                              [bytes, limits, decode](RowSink& sink) { decode(*bytes, limits, sink); });
}

// Drawn afresh, vector-sharp, at every size it is shown.
Decoded<Picture> metafile_picture(const std::vector<std::uint8_t>& bytes, const Limits& limits)
{
    auto metafile = wmf_parse(bytes, limits);
    if (!metafile)
        return metafile.failure();
    return Picture::from_renderer(metafile->width_twips, metafile->height_twips,
                                  [metafile = *metafile](QSize size) { return wmf_render(metafile, size); });
}

Decoded<std::vector<std::uint8_t>> read_file(const std::string& path, const Limits& limits)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return refused("cannot_open_file");
    const std::streamoff size = in.tellg();
    if (size < 0)
        return refused("cannot_read_file");
    if (static_cast<std::size_t>(size) > limits.max_file_bytes)
        return too_large("file_beyond_limits");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return refused("cannot_read_file");
    return bytes;
}

}  // namespace

Decoded<Picture> decode_picture(std::vector<std::uint8_t> data, const Limits& limits)
{
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
    if (bmp_probe(*bytes))
        return rows_picture(bytes, limits, PictureKind::bitmap, bmp_read_info, bmp_decode);
    if (ico_probe(*bytes))
        return rows_picture(bytes, limits, PictureKind::icon, ico_read_info, ico_decode);
    if (wmf_probe(*bytes))
        return metafile_picture(*bytes, limits);
    return refused("unknown_format");
}

Decoded<Picture> read_picture(const std::string& path, const Limits& limits)
{
    auto bytes = read_file(path, limits);
    if (!bytes)
        return bytes.failure();
    return decode_picture(std::move(*bytes), limits);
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
