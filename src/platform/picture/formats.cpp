#include "platform/picture/formats.h"

#include <span>

#include "platform/picture/bmp/bitmap_array.h"
#include "platform/picture/bmp/bmp.h"
#include "platform/picture/ico/ico.h"
#include "platform/picture/wmf/wmf.h"

namespace pixolo::picture {

namespace {

struct Format {
    bool (*recognises)(Bytes head);
    // Null where the format's header may lie past the head.
    std::optional<DecodeFailure> (*judges_head)(Bytes head, const Limits& limits);
    Decoded<Picture> (*picture)(const Source& source, const Limits& limits, Picture::Reload reload);
};

template <auto read_header>
std::optional<DecodeFailure> header_failure(Bytes head, const Limits& limits)
{
    if (const auto header = read_header(head, limits); !header)
        return header.failure();
    return std::nullopt;
}

std::optional<DecodeFailure> placeable_header_failure(Bytes head, const Limits& limits)
{
    if (!wmf_placeable(head))
        return std::nullopt;
    return header_failure<wmf_parse>(head, limits);
}

// A bitmap of rows: its size from its headers, its rows decoded from the source when drawn.
template <PictureKind kind, auto read_size, auto decode_rows>
Decoded<Picture> rows(const Source& source, const Limits& limits, Picture::Reload reload)
{
    const auto size = read_size(source.bytes, limits);
    if (!size)
        return size.failure();
    return Picture::from_rows(
        QSize(size->width, size->height), kind,
        [source, limits](RowSink& sink) {
            decode_rows(source.bytes, limits, sink);
            return true;
        },
        std::move(reload));
}

// Drawn afresh, vector-sharp, at every size it is shown; the parse keeps its own copy.
Decoded<Picture> metafile(const Source& source, const Limits& limits, Picture::Reload reload)
{
    auto parsed = wmf_parse(source.bytes, limits);
    if (!parsed)
        return parsed.failure();
    return Picture::from_renderer(
        parsed->width_twips, parsed->height_twips,
        [parsed = *parsed](QSize size) { return wmf_render(parsed, size); }, parsed->bytes, std::move(reload));
}

// bmp.h also reads a bitmap from a file input; these are its forms over bytes.
Decoded<BmpInfo> bmp_size(Bytes file, const Limits& limits) { return bmp_read_info(file, limits); }
Decoded<BmpInfo> bmp_rows(Bytes file, const Limits& limits, RowSink& sink) { return bmp_decode(file, limits, sink); }

// In the order they are tried: what recognises a format, what its head decides, and how its
// picture is made (of what kind, its size read by, its pixels decoded by).
constexpr Format formats[] = {
    {bmp_probe, header_failure<bmp_size>, rows<PictureKind::bitmap, bmp_size, bmp_rows>},
    {bitmap_array_probe, nullptr, rows<PictureKind::bitmap, bitmap_array_read_info, bitmap_array_decode>},
    {ico_probe, nullptr, rows<PictureKind::icon, ico_read_info, ico_decode>},
    {wmf_probe, placeable_header_failure, metafile},
};

const Format* format_of(Bytes head)
{
    for (const Format& format : formats)
        if (format.recognises(head))
            return &format;
    return nullptr;
}

}  // namespace

std::optional<DecodeFailure> failure_in_head(Bytes head, const Limits& limits)
{
    const Format* format = format_of(head);
    if (!format || !format->judges_head)
        return std::nullopt;
    return format->judges_head(head, limits);
}

Decoded<Picture> picture_of(const Source& source, const Limits& limits, Picture::Reload reload)
{
    const Format* format = format_of(source.bytes);
    if (!format)
        return refused("unknown_format");
    return format->picture(source, limits, std::move(reload));
}

}  // namespace pixolo::picture
