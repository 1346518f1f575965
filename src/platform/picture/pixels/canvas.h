#pragma once
// The pixels a drawing is made into: an image's memory, taken once before any sink writes,
// so that several sinks may fill bands of its rows at once and no write detaches the image.

#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/picture/pixels/argb.h"
#include "platform/picture/pixels/row_sink.h"

namespace pixolo::picture {

class Canvas {
public:
    Canvas() = default;
    // The image must stay, unshared, for as long as the canvas is written.
    explicit Canvas(QImage& image) : bits_(image.bits()), stride_(image.bytesPerLine()), size_(image.size()) {}

    QSize size() const { return size_; }
    Argb* line(int y) const { return reinterpret_cast<Argb*>(bits_ + y * stride_); }

    // Rows left unwritten are transparent: each sink clears, within its band, only the rows
    // it never wrote, so a picture delivered whole is written once.
    void clear_unwritten(RowBand band, const std::vector<bool>& written) const
    {
        for (int y = std::max(band.first, 0); y < std::min(band.end, size_.height()); ++y)
            if (!written[std::size_t(y)])
                std::memset(line(y), 0, std::size_t(size_.width()) * sizeof(Argb));
    }

private:
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QSize size_;
};

}  // namespace pixolo::picture
