#include "platform/picture/pixels/box_scale.h"

#include <algorithm>

namespace pixolo::picture {

// Coordinates are scaled so that every boundary is an integer: source column x spans
// [x * target_width, (x + 1) * target_width) and destination column c spans
// [c * width, (c + 1) * width); rows likewise. Overlaps are then exact integers, and so are
// the sums: each channel is weighted by its alpha (premultiplied) and by its overlap, and a
// destination pixel divides by its whole area at the end. An opaque row, the common case, is
// summed across without its alpha and weighted by 255 on its way into the destination rows.
//
// A lane of a row summed across is at most 255 * 255 * width, which 32 bits hold for widths
// up to 65535; a destination pixel's lane, at most 255 * 255 * width * height, needs 64.

namespace {

constexpr std::uint32_t opaque_alpha = 255;

}  // namespace

void BoxScaleSink::begin(int width, int height)
{
    width_ = width;
    height_ = height;
    const QSize target = target_.boundedTo(QSize(width, height)).expandedTo(QSize(1, 1));
    if (own_picture_) {
        target_ = target;
        image_ = QImage(target_, QImage::Format_ARGB32_Premultiplied);
        canvas_ = image_.isNull() ? Canvas() : Canvas(image_);
    }
    fits_canvas_ = canvas_.size() == target;
    columns_ = column_spans(width, target_.width());
    across_.assign(columns_.size() * 4, 0);
    pending_.clear();
    spare_sums_.clear();
    written_.assign(std::size_t(canvas_.size().height()), false);
    divisor_.emplace(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 255);
    palette_.reset();
}

// Destination row d spans [d * height, (d + 1) * height) in the scaled coordinates, source row
// y [y * target_height, (y + 1) * target_height): the band's rows and those overlapping them.
RowBand BoxScaleSink::rows_wanted()
{
    if (!fits_canvas_)
        return {0, 0};
    const std::int64_t th = target_.height();
    const std::int64_t first = std::clamp<std::int64_t>(band_.first, 0, th);
    const std::int64_t end = std::clamp<std::int64_t>(band_.end, first, th);
    return {int(first * height_ / th), int((end * height_ + th - 1) / th)};
}

void BoxScaleSink::sum_across_with_alpha(const Argb* pixels)
{
    const std::uint32_t whole = static_cast<std::uint32_t>(target_.width());
    std::uint32_t* out = across_.data();
    for (const ColumnSpan& span : columns_) {
        std::uint32_t sum[4] = {};
        auto add = [&](Argb p, std::uint32_t weight) {
            const std::uint32_t a = (p >> 24) * weight;
            sum[0] += (p & 0xff) * a, sum[1] += (p >> 8 & 0xff) * a, sum[2] += (p >> 16 & 0xff) * a, sum[3] += 255 * a;
        };
        add(pixels[span.first], span.first_weight);
        for (int x = span.first + 1; x < span.last; ++x)
            add(pixels[x], whole);
        add(pixels[span.last], span.last_weight);
        std::copy(sum, sum + 4, out);
        out += 4;
    }
}

void BoxScaleSink::row(int y, const Argb* pixels)
{
    if (!fits_canvas_)
        return;
    if (loops_->opaque(pixels, static_cast<std::size_t>(width_))) {
        loops_->sum_argb(pixels, spans(), across_.data());
        add_across(y, opaque_alpha);
    } else {
        sum_across_with_alpha(pixels);
        add_across(y, 1);
    }
}

void BoxScaleSink::bgr24_row(int y, Bytes triplets)
{
    if (!fits_canvas_)
        return;
    loops_->sum_bgr24(triplets, spans(), across_.data());
    add_across(y, opaque_alpha);
}

void BoxScaleSink::indexed8_row(int y, Bytes indices, const PaletteTable& palette)
{
    if (!fits_canvas_)
        return;
    if (!palette_ || palette_->colours != &palette)
        palette_ = packed(palette);
    loops_->sum_indexed8(indices, *palette_, spans(), across_.data());
    add_across(y, opaque_alpha);
}

// The row summed across goes into the one or two destination rows it overlaps, those of the
// band it keeps to.
void BoxScaleSink::add_across(int y, std::uint32_t premultiplied)
{
    if (y < 0 || y >= height_)
        return;
    const std::int64_t th = target_.height();
    const std::int64_t start = static_cast<std::int64_t>(y) * th;
    const int first = static_cast<int>(start / height_);
    const auto first_weight = static_cast<std::uint32_t>(std::min<std::int64_t>(th, (first + 1) * std::int64_t(height_) - start));
    if (band_.holds(first))
        add_to(first, first_weight, premultiplied);
    if (th > first_weight && band_.holds(first + 1))
        add_to(first + 1, static_cast<std::uint32_t>(th - first_weight), premultiplied);
}

BoxScaleSink::Pending& BoxScaleSink::pending(int destination_row)
{
    for (auto& p : pending_)
        if (p.row == destination_row)
            return p;
    std::vector<std::uint64_t> sums;
    if (spare_sums_.empty()) {
        sums.resize(across_.size());
    } else {
        sums = std::move(spare_sums_.back());
        spare_sums_.pop_back();
    }
    return pending_.emplace_back(Pending{destination_row, 0, std::move(sums)});
}

void BoxScaleSink::add_to(int destination_row, std::uint32_t weight, std::uint32_t premultiplied)
{
    Pending& p = pending(destination_row);
    loops_->accumulate(across_, weight * premultiplied, p.received > 0, p.sums.data());
    p.received += weight;
    if (p.received == height_)
        finish(p);
}

// Every sum holds (width * height) units of coverage, each lane also times 255 for the
// alpha it was weighted by: dividing by both gives the premultiplied mean, rounded.
void BoxScaleSink::finish(Pending& p)
{
    loops_->means(p.sums.data(), static_cast<std::size_t>(target_.width()), *divisor_, canvas_.line(p.row));
    written_[std::size_t(p.row)] = true;
    spare_sums_.push_back(std::move(p.sums));
    std::erase_if(pending_, [&](const Pending& q) { return &q == &p; });
}

void BoxScaleSink::complete()
{
    while (!pending_.empty())
        finish(pending_.front());
    canvas_.clear_unwritten(band_, written_);
}

QImage BoxScaleSink::take()
{
    complete();
    canvas_ = {};
    return std::move(image_);
}

QImage box_scaled(const QImage& image, QSize size)
{
    if (image.width() > BoxScaleSink::max_source_side || image.height() > BoxScaleSink::max_source_side)
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    BoxScaleSink sink(size);
    sink.begin(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        sink.row(y, reinterpret_cast<const Argb*>(source.constScanLine(y)));
    return sink.take();
}

}  // namespace pixolo::picture
