#include "platform/picture/box_scale.h"

#include <algorithm>

namespace pixolo::picture {

// Coordinates are scaled so that every boundary is an integer: source column x spans
// [x * target_width, (x + 1) * target_width) and destination column c spans
// [c * width, (c + 1) * width); rows likewise. Overlaps are then exact integers, and so are
// the sums: each channel is weighted by its alpha (premultiplied) and by its overlap, and a
// destination pixel divides by its whole area at the end. An opaque row, the common case,
// adds its channels without multiplying them.

namespace {

constexpr std::uint64_t red(Argb p) { return (p >> 16) & 0xFF; }
constexpr std::uint64_t green(Argb p) { return (p >> 8) & 0xFF; }
constexpr std::uint64_t blue(Argb p) { return p & 0xFF; }
constexpr std::uint64_t alpha(Argb p) { return p >> 24; }

bool opaque(const Argb* pixels, int count)
{
    Argb all = 0xFF000000;
    for (int x = 0; x < count; ++x)
        all &= pixels[x];
    return (all >> 24) == 0xFF;
}

}  // namespace

void BoxScaleSink::begin(int width, int height)
{
    width_ = width;
    height_ = height;
    target_ = target_.boundedTo(QSize(width, height)).expandedTo(QSize(1, 1));
    image_ = QImage(target_, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    const std::int64_t tw = target_.width();
    spans_.clear();
    for (std::int64_t c = 0; c < tw; ++c) {
        const std::int64_t start = c * width, end = (c + 1) * width;
        const int first = static_cast<int>(start / tw), last = static_cast<int>((end - 1) / tw);
        const auto first_weight = static_cast<std::uint32_t>(std::min((first + 1) * tw, end) - start);
        const auto last_weight = static_cast<std::uint32_t>(last > first ? end - last * tw : 0);
        spans_.push_back({first, last, first_weight, last_weight});
    }
    across_.assign(spans_.size() * 4, 0);
}

void BoxScaleSink::sum_across_opaque(const Argb* pixels)
{
    const std::uint64_t whole = static_cast<std::uint64_t>(target_.width());
    std::uint64_t* out = across_.data();
    for (const ColumnSpan& span : spans_) {
        std::uint32_t r = 0, g = 0, b = 0;
        for (int x = span.first + 1; x < span.last; ++x) {
            const Argb p = pixels[x];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
        }
        const Argb first = pixels[span.first], last = pixels[span.last];
        const std::uint64_t fw = span.first_weight, lw = span.last_weight;
        // Opaque: each channel counts as premultiplied by 255, and alpha is 255 everywhere.
        out[0] = (red(first) * fw + r * whole + red(last) * lw) * 255;
        out[1] = (green(first) * fw + g * whole + green(last) * lw) * 255;
        out[2] = (blue(first) * fw + b * whole + blue(last) * lw) * 255;
        out[3] = static_cast<std::uint64_t>(width_) * 255 * 255;
        out += 4;
    }
}

void BoxScaleSink::sum_across_with_alpha(const Argb* pixels)
{
    const std::uint64_t whole = static_cast<std::uint64_t>(target_.width());
    std::uint64_t* out = across_.data();
    for (const ColumnSpan& span : spans_) {
        std::uint64_t sum[4] = {};
        auto add = [&](Argb p, std::uint64_t weight) {
            const std::uint64_t a = alpha(p) * weight;
            sum[0] += red(p) * a, sum[1] += green(p) * a, sum[2] += blue(p) * a, sum[3] += 255 * a;
        };
        add(pixels[span.first], span.first_weight);
        for (int x = span.first + 1; x < span.last; ++x)
            add(pixels[x], whole);
        add(pixels[span.last], span.last_weight);
        std::copy(sum, sum + 4, out);
        out += 4;
    }
}

BoxScaleSink::Pending& BoxScaleSink::pending(int destination_row)
{
    for (auto& p : pending_)
        if (p.row == destination_row)
            return p;
    return pending_.emplace_back(Pending{destination_row, 0, std::vector<std::uint64_t>(across_.size(), 0)});
}

void BoxScaleSink::add_to(int destination_row, std::uint32_t weight)
{
    Pending& p = pending(destination_row);
    for (std::size_t i = 0; i < across_.size(); ++i)
        p.sums[i] += across_[i] * weight;
    p.received += weight;
    if (p.received == height_)
        finish(p);
}

void BoxScaleSink::row(int y, const Argb* pixels)
{
    const std::int64_t th = target_.height();
    const std::int64_t start = static_cast<std::int64_t>(y) * th;
    const int first = static_cast<int>(start / height_);
    const auto first_weight = static_cast<std::uint32_t>(std::min<std::int64_t>(th, (first + 1) * std::int64_t(height_) - start));
    if (opaque(pixels, width_))
        sum_across_opaque(pixels);
    else
        sum_across_with_alpha(pixels);
    add_to(first, first_weight);
    if (th > first_weight)
        add_to(first + 1, static_cast<std::uint32_t>(th - first_weight));
}

// Every sum holds (width * height) units of coverage, each channel also times 255 for the
// alpha it was weighted by: dividing by both gives the premultiplied mean, rounded.
void BoxScaleSink::finish(Pending& p)
{
    const std::uint64_t area = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_) * 255;
    auto mean = [&](std::uint64_t sum) { return static_cast<int>((sum + area / 2) / area); };
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(p.row));
    for (int c = 0; c < target_.width(); ++c) {
        const std::uint64_t* s = &p.sums[static_cast<std::size_t>(c) * 4];
        out[c] = qRgba(mean(s[0]), mean(s[1]), mean(s[2]), mean(s[3]));
    }
    std::erase_if(pending_, [&](const Pending& q) { return &q == &p; });
}

QImage BoxScaleSink::take()
{
    // Rows the source left partly delivered keep what they have, as a mean over the full area.
    while (!pending_.empty())
        finish(pending_.front());
    return std::move(image_);
}

QImage box_scaled(const QImage& image, QSize size)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    BoxScaleSink sink(size);
    sink.begin(source.width(), source.height());
    for (int y = 0; y < source.height(); ++y)
        sink.row(y, reinterpret_cast<const Argb*>(source.constScanLine(y)));
    return sink.take();
}

}  // namespace pixolo::picture
