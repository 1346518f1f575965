#include "platform/picture/formats.h"

#include <span>

#include "platform/picture/bmp/bitmap_array.h"
#include "platform/picture/bmp/bmp.h"
#include "platform/picture/ico/ico.h"
#include "platform/picture/wmf/format.h"
#include "platform/picture/wmf/wmf.h"

namespace pixolo::picture {

namespace {

struct Format {
    bool (*recognises)(Bytes head);
    // Null where the format's header may lie past the head.
    std::optional<DecodeFailure> (*judges_head)(Bytes head, const Limits& limits);
    Decoded<Picture> (*picture)(const Source& source, const Limits& limits, Picture::Reload reload);
    // Null where a file larger than its head is always read whole at its load.
    std::optional<Decoded<Outline>> (*outlines)(const Input& file, const Limits& limits);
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

// An icon's chosen entry, and the bytes a bitmap entry lies in.
struct ChosenIcon {
    IcoEntry entry;
    Source source;
};

// An icon's entry is chosen at load, a PNG entry judged then by its chunks; its pixels are
// decoded as it is drawn, on the drawing's thread.
Decoded<Picture> icon(const Source& source, const Limits& limits, Picture::Reload reload)
{
    auto entry = ico_choose_entry(source.bytes, limits);
    if (!entry)
        return entry.failure();
    const QSize pixels(entry->info.width, entry->info.height);
    const auto chosen = std::make_shared<const ChosenIcon>(ChosenIcon{std::move(*entry), source});
    return Picture::from_rows(
        pixels, PictureKind::icon,
        [chosen, limits](RowSink& sink) { return ico_deliver(chosen->entry, limits, sink); },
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

template <PictureKind kind, auto read_size, auto decode_rows = nullptr>
std::optional<Decoded<Outline>> outline(const Input& file, const Limits& limits)
{
    const auto size = read_size(file, limits);
    if (!size)
        return size.failure();
    return Outline{kind, pixels_to_twips(size->width), pixels_to_twips(size->height), decode_rows};
}

void bmp_rows_from_file(const Input& file, const Limits& limits, RowSink& sink) { bmp_decode(file, limits, sink); }

// Records are three words at least, so a file this short cannot hold more than the limits
// allow, the only failure of a placeable metafile that its header does not decide.
bool records_within_limits(std::size_t file_size, const Limits& limits)
{
    return file_size <= wmf::placeable_header_bytes + wmf::header_bytes +
                            limits.max_metafile_records * wmf::record_header_words * 2;
}

// A placeable metafile's natural size is its header's bounding box: its records are read
// and parsed only when it is drawn.
std::optional<Decoded<Outline>> placeable_outline(const Input& file, const Limits& limits)
{
    Input head = file;
    const Bytes header = head.read(0, wmf::placeable_header_bytes + wmf::header_bytes);
    if (!wmf_placeable(header) || !records_within_limits(file.size(), limits))
        return std::nullopt;
    const auto parsed = wmf_parse(header, limits);
    if (!parsed)
        return parsed.failure();
    return Outline{PictureKind::metafile, parsed->width_twips, parsed->height_twips};
}

// bmp.h also reads from a file input; these are its forms over bytes and over it.
Decoded<BmpInfo> bmp_size(Bytes file, const Limits& limits) { return bmp_read_info(file, limits); }
Decoded<BmpInfo> bmp_rows(Bytes file, const Limits& limits, RowSink& sink) { return bmp_decode(file, limits, sink); }
Decoded<BmpInfo> bmp_read_info_from_file(const Input& file, const Limits& limits) { return bmp_read_info(file, limits); }

// A large icon whose entry shown is a bitmap is outlined by its headers; a PNG entry is known
// to show only once its chunks are read, all its bytes, so such an icon is read whole at its
// load.
std::optional<Decoded<Outline>> icon_outline(const Input& file, const Limits& limits)
{
    const auto info = ico_read_info(file, limits);
    if (!info)
        return info.failure();
    if (info->png)
        return std::nullopt;
    return Outline{PictureKind::icon, pixels_to_twips(info->width), pixels_to_twips(info->height)};
}

// In the order they are tried: what recognises a format, what its head decides, how its
// picture is made (of what kind, its size read by, its pixels decoded by), and what its load
// reads of a file larger than its head.
constexpr Format formats[] = {
    {bmp_probe, header_failure<bmp_size>, rows<PictureKind::bitmap, bmp_size, bmp_rows>,
     outline<PictureKind::bitmap, bmp_read_info_from_file, bmp_rows_from_file>},
    {bitmap_array_probe, nullptr, rows<PictureKind::bitmap, bitmap_array_read_info, bitmap_array_decode>, nullptr},
    {ico_probe, nullptr, icon, icon_outline},
    {wmf_probe, placeable_header_failure, metafile, placeable_outline},
};

// More than any format's recogniser reads.
constexpr std::size_t recognised_from = 64;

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

std::optional<Decoded<Outline>> outline_of(const Input& file, const Limits& limits)
{
    Input head = file;
    const Format* format = format_of(head.read(0, recognised_from));
    if (!format || !format->outlines)
        return std::nullopt;
    return format->outlines(file, limits);
}

Decoded<Picture> picture_of(const Source& source, const Limits& limits, Picture::Reload reload)
{
    const Format* format = format_of(source.bytes);
    if (!format)
        return refused("unknown_format");
    return format->picture(source, limits, std::move(reload));
}

}  // namespace pixolo::picture
