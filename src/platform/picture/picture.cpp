#include "platform/picture/picture.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/picture/pixels/box_scale.h"
#include "platform/picture/pixels/image_sink.h"
#include "platform/picture/shared_work.h"

namespace pixolo {

namespace {

// Enough for the sizes one picture is shown at in turn: its cell, the clipboard's natural
// size, the slide show.
constexpr std::size_t kept_drawings = 3;

bool fits_within(QSize size, QSize bounds)
{
    return size.width() <= bounds.width() && size.height() <= bounds.height();
}

QImage scaled(const QImage& image, QSize size)
{
    if (image.isNull() || size == image.size())
        return image;
    if (fits_within(size, image.size()))
        return picture::box_scaled(image, size);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// How many source pixels a band is worth drawing apart: with fewer, handing it to a worker
// costs more than it saves.
constexpr std::int64_t band_pixels = 1 << 19;

// The bands a picture of `natural` size is drawn into `size` in, by as many threads.
int bands_for(QSize natural, QSize size, Picture::Helpers helpers)
{
    if (helpers == Picture::Helpers::none)
        return 1;
    const std::int64_t worth = std::int64_t(natural.width()) * natural.height() / band_pixels;
    return int(std::clamp<std::int64_t>(std::min<std::int64_t>(worth, size.height()), 1,
                                        picture::SharedWork::most_threads()));
}

// Band i of `bands` about equal bands of `rows` rows.
picture::RowBand band_of(int rows, int bands, int i)
{
    return {int(std::int64_t(rows) * i / bands), int(std::int64_t(rows) * (i + 1) / bands)};
}

// The first band's sink: the whole drawing, until its decoder asks which rows it wants and so
// says it can start at any row. Then the other bands are shared out, and it keeps to its own.
template <class Sink>
class FirstBand : public picture::RowSink {
public:
    FirstBand(Sink& sink, std::function<picture::RowBand()> share) : sink_(sink), share_(std::move(share)) {}

    void begin(int width, int height) override { sink_.begin(width, height); }
    void row(int y, const picture::Argb* pixels) override { sink_.row(y, pixels); }
    void bgr24_row(int y, picture::Bytes triplets) override { sink_.bgr24_row(y, triplets); }
    void indexed8_row(int y, picture::Bytes indices, const picture::PaletteTable& palette) override
    {
        sink_.indexed8_row(y, indices, palette);
    }
    picture::RowBand rows_wanted() override
    {
        sink_.keep_to(share_());
        return sink_.rows_wanted();
    }

private:
    Sink& sink_;
    std::function<picture::RowBand()> share_;
};

// Decodes `rows` into `sinks`, which fill one canvas of `height` rows, a band each: the first
// on this thread, the others on idle workers once the decoder has said it can start at a row.
// A decoder that cannot gives the first sink every row, in one pass, and the others none. False
// when what any band read was not the picture as loaded.
template <class Sink>
bool drawn_in_bands(const Picture::RowSource& rows, std::vector<Sink>& sinks, int height)
{
    const int bands = int(sinks.size());
    std::vector<char> as_loaded(sinks.size(), true);
    std::optional<picture::SharedWork> others;
    FirstBand<Sink> first(sinks[0], [&] {
        others.emplace(bands - 1, [&](int part) {
            Sink& sink = sinks[std::size_t(part) + 1];
            sink.keep_to(band_of(height, bands, part + 1));
            as_loaded[std::size_t(part) + 1] = rows(sink);
            sink.complete();
        });
        return band_of(height, bands, 0);
    });
    as_loaded[0] = rows(first);
    if (others)
        others->finish();
    sinks[0].complete();
    return std::all_of(as_loaded.begin(), as_loaded.end(), [](char ok) { return ok; });
}

// The rows at natural size (decoded_whole), or scaled down to `size` as they come
// (decoded_smaller), in `bands`: other when they were not the picture as loaded, null when
// there is no memory for the drawing.
Result<QImage> decoded_whole(const Picture::RowSource& rows, QSize natural, int bands)
{
    QImage image(natural, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    std::vector<picture::ImageSink> sinks(std::size_t(bands), picture::ImageSink{picture::Canvas(image)});
    if (!drawn_in_bands(rows, sinks, natural.height()))
        return ErrorKind::other;
    const bool opaque = std::all_of(sinks.begin(), sinks.end(), [](const auto& sink) { return sink.opaque(); });
    return picture::premultiplied(std::move(image), opaque);
}

Result<QImage> decoded_smaller(const Picture::RowSource& rows, QSize size, int bands)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    std::vector<picture::BoxScaleSink> sinks(std::size_t(bands), picture::BoxScaleSink{picture::Canvas(image)});
    if (!drawn_in_bands(rows, sinks, size.height()))
        return ErrorKind::other;
    return image;
}

}  // namespace

// What a picture is drawn from: its pixels, its rows or its renderer, and a metafile's file.
struct Picture::Source {
    QImage pixels;
    RowSource rows;
    Renderer renderer;
    Bytes file;

    bool empty() const { return pixels.isNull() && !rows && !renderer; }

    // The drawing, which is null when there was no memory for it, or other when the rows were
    // not the picture as loaded.
    Result<QImage> draw(QSize natural, QSize size, Helpers helpers) const
    {
        if (renderer)
            return renderer(size);
        if (!pixels.isNull())
            return scaled(pixels, size);
        const int bands = bands_for(natural, fits_within(size, natural) ? size : natural, helpers);
        if (size == natural)
            return decoded_whole(rows, natural, bands);
        if (!fits_within(size, natural)) {
            const Result<QImage> whole = decoded_whole(rows, natural, bands);
            return whole ? Result<QImage>(scaled(*whole, size)) : whole;
        }
        return decoded_smaller(rows, size, bands);
    }
};

// Immutable once made, but for the source, which a loaded picture lets go once drawn, and the
// drawings it keeps. The mutex guards both and is held while a drawing is made, so that each
// is made once.
struct Picture::Data {
    Data(PictureKind kind, Twips width, Twips height, Source source, Reload reload)
        : kind(kind), width(width), height(height), reload(std::move(reload)), source(std::move(source))
    {
    }

    const PictureKind kind;
    const Twips width, height;
    const Reload reload;
    std::mutex mutex;
    Source source;
    std::vector<std::pair<QSize, QImage>> drawings;  // the latest first

    const QImage* kept(QSize size) const
    {
        const auto it = std::find_if(drawings.begin(), drawings.end(), [&](const auto& d) { return d.first == size; });
        return it == drawings.end() ? nullptr : &it->second;
    }

    void keep(QSize size, const QImage& image)
    {
        std::erase_if(drawings, [&](const auto& d) { return d.first == size; });
        drawings.insert(drawings.begin(), {size, image});
        if (drawings.size() > kept_drawings)
            drawings.pop_back();
    }

    // Made of pixels, which it never lets go: drawing it only scales them.
    bool made_of_pixels() const { return !reload && !source.pixels.isNull(); }

    void let_go()
    {
        if (reload)
            source = {};
    }

    // What to draw from now: the source while held; a bitmap's kept natural-size drawing;
    // else the source of the picture made again, which must be this same picture.
    Result<Source> current_source(QSize natural) const
    {
        if (!source.empty())
            return source;
        if (const QImage* whole = kept(natural); whole && kind != PictureKind::metafile)
            return Source{*whole, {}, {}, {}};
        if (!reload)
            return ErrorKind::other;
        const Result<Picture> again = reload();
        if (!again)
            return again.kind();
        const Data& made = *again->data_;
        if (made.kind != kind || made.width != width || made.height != height)
            return ErrorKind::other;
        return made.source;
    }
};

Picture Picture::from_image(QImage image, PictureKind kind)
{
    Picture picture;
    const Twips width = pixels_to_twips(image.width());
    const Twips height = pixels_to_twips(image.height());
    Source source{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}, {}, {}};
    picture.data_ = std::make_shared<Data>(kind, width, height, std::move(source), Reload{});
    return picture;
}

Picture Picture::from_rows(QSize pixels, PictureKind kind, RowSource rows, Reload reload)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(kind, pixels_to_twips(pixels.width()), pixels_to_twips(pixels.height()),
                                           Source{{}, std::move(rows), {}, {}}, std::move(reload));
    return picture;
}

Picture Picture::from_renderer(Twips width, Twips height, Renderer renderer, Bytes file, Reload reload)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(PictureKind::metafile, width, height,
                                           Source{{}, {}, std::move(renderer), std::move(file)}, std::move(reload));
    return picture;
}

Picture Picture::from_file(Twips width, Twips height, PictureKind kind, Reload reload)
{
    Picture picture;
    picture.data_ = std::make_shared<Data>(kind, width, height, Source{}, std::move(reload));
    return picture;
}

PictureKind Picture::kind() const { return data_ ? data_->kind : PictureKind::none; }
Twips Picture::natural_width() const { return data_ ? data_->width : 0; }
Twips Picture::natural_height() const { return data_ ? data_->height : 0; }

Picture::Bytes Picture::metafile_bytes() const
{
    if (!data_)
        return {};
    const std::lock_guard lock(data_->mutex);
    return data_->source.file;
}

QSize Picture::pixel_size() const
{
    return {static_cast<int>(std::lround(twips_to_pixels(natural_width()))),
            static_cast<int>(std::lround(twips_to_pixels(natural_height())))};
}

QImage Picture::image() const { return drawn(pixel_size()); }

QImage Picture::drawn(QSize size, Helpers helpers) const
{
    if (!data_ || size.isEmpty())
        return {};
    Data& d = *data_;
    const std::lock_guard lock(d.mutex);
    if (const QImage* kept = d.kept(size))
        return *kept;
    const Result<Source> source = d.current_source(pixel_size());
    if (!source)
        return {};
    const Result<QImage> drawing = source->draw(pixel_size(), size, helpers);
    const QImage image = drawing ? *drawing : QImage();
    if (!image.isNull()) {
        d.keep(size, image);
        d.let_go();
    }
    return image;
}

QImage Picture::drawn_if_ready(QSize size) const
{
    if (!data_ || size.isEmpty())
        return {};
    Data& d = *data_;
    if (d.made_of_pixels())
        return drawn(size);
    const std::unique_lock lock(d.mutex, std::try_to_lock);
    const QImage* kept = lock ? d.kept(size) : nullptr;
    return kept ? *kept : QImage();
}

Result<Picture> Picture::whole() const
{
    if (!data_ || !data_->reload)
        return *this;
    Data& d = *data_;
    const std::lock_guard lock(d.mutex);
    const QSize natural = pixel_size();
    const Result<Source> source = d.current_source(natural);
    if (!source)
        return source.kind();
    const QImage* kept = d.kept(natural);
    const Result<QImage> drawn = kept ? Result<QImage>(*kept) : source->draw(natural, natural, Helpers::idle_workers);
    if (!drawn)
        return drawn.kind();
    const QImage pixels = *drawn;
    if (pixels.isNull())
        return ErrorKind::out_of_memory;
    d.keep(natural, pixels);
    d.let_go();
    Picture whole;
    whole.data_ = std::make_shared<Data>(d.kind, d.width, d.height, Source{pixels, {}, {}, source->file}, Reload{});
    return whole;
}

}  // namespace pixolo
