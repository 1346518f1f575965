#include "platform/picture/box_scale.h"

#include <algorithm>

namespace pixolo::picture {

// Coordinates are scaled so that every boundary is an integer: a source column x spans
// [x * target_width, (x + 1) * target_width) and a destination column c spans
// [c * width, (c + 1) * width); the same holds for rows. Overlaps are then exact.

void BoxScaleSink::begin(int width, int height)
{
    width_ = width;
    height_ = height;
    target_ = target_.boundedTo(QSize(width, height)).expandedTo(QSize(1, 1));
    image_ = QImage(target_, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    const int tw = target_.width();
    first_column_.resize(static_cast<std::size_t>(width));
    first_weight_.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const long long start = static_cast<long long>(x) * tw;
        const int column = static_cast<int>(start / width);
        const long long column_end = static_cast<long long>(column + 1) * width;
        first_column_[x] = column;
        first_weight_[x] = static_cast<int>(std::min<long long>(tw, column_end - start));
    }
    across_.assign(static_cast<std::size_t>(tw) * 4, 0.f);
}

void BoxScaleSink::scale_across(const Argb* pixels)
{
    std::fill(across_.begin(), across_.end(), 0.f);
    const int tw = target_.width();
    for (int x = 0; x < width_; ++x) {
        const Argb p = pixels[x];
        const float a = static_cast<float>(p >> 24);
        const float channel[4] = {static_cast<float>((p >> 16) & 0xFF) * a, static_cast<float>((p >> 8) & 0xFF) * a,
                                  static_cast<float>(p & 0xFF) * a, a * 255.f};
        const int column = first_column_[x];
        const float w0 = static_cast<float>(first_weight_[x]);
        float* first = &across_[static_cast<std::size_t>(column) * 4];
        for (int c = 0; c < 4; ++c)
            first[c] += channel[c] * w0;
        if (const int rest = tw - first_weight_[x]; rest > 0) {
            float* second = first + 4;
            for (int c = 0; c < 4; ++c)
                second[c] += channel[c] * static_cast<float>(rest);
        }
    }
}

BoxScaleSink::Pending& BoxScaleSink::pending(int destination_row)
{
    for (auto& p : pending_)
        if (p.row == destination_row)
            return p;
    return pending_.emplace_back(Pending{destination_row, 0, std::vector<float>(across_.size(), 0.f)});
}

void BoxScaleSink::add_to(int destination_row, int weight)
{
    Pending& p = pending(destination_row);
    const float w = static_cast<float>(weight);
    for (std::size_t i = 0; i < across_.size(); ++i)
        p.sums[i] += across_[i] * w;
    p.received += weight;
    if (p.received == height_)
        finish(p);
}

void BoxScaleSink::row(int y, const Argb* pixels)
{
    const int th = target_.height();
    const long long start = static_cast<long long>(y) * th;
    const int first = static_cast<int>(start / height_);
    const int first_weight = static_cast<int>(std::min<long long>(th, static_cast<long long>(first + 1) * height_ - start));
    scale_across(pixels);
    add_to(first, first_weight);
    if (th - first_weight > 0)
        add_to(first + 1, th - first_weight);
}

// A destination pixel has gathered (width * height) units of coverage, each value also
// weighted by its alpha; dividing by the coverage gives the premultiplied mean.
void BoxScaleSink::finish(Pending& p)
{
    const float area = static_cast<float>(width_) * static_cast<float>(height_) * 255.f;
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(p.row));
    for (int c = 0; c < target_.width(); ++c) {
        const float* s = &p.sums[static_cast<std::size_t>(c) * 4];
        auto channel = [&](float v) { return static_cast<int>(v / area + 0.5f); };
        out[c] = qRgba(channel(s[0]), channel(s[1]), channel(s[2]), channel(s[3]));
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

}  // namespace pixolo::picture

namespace pixolo::picture {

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
