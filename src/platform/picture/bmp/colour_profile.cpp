#include "platform/picture/bmp/colour_profile.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <algorithm>

namespace pixolo::picture {

std::optional<QColorTransform> conversion_to_srgb(Bytes icc_profile)
{
    const QByteArray bytes(reinterpret_cast<const char*>(icc_profile.data()), qsizetype(icc_profile.size()));
    const QColorSpace space = QColorSpace::fromIccProfile(bytes);
    const QColorSpace srgb(QColorSpace::SRgb);
    if (!space.isValid() || space == srgb)
        return std::nullopt;
    QColorTransform to_srgb = space.transformationToColorSpace(srgb);
    if (to_srgb.isIdentity())
        return std::nullopt;
    return to_srgb;
}

void SrgbSink::begin(int width, int height)
{
    converted_.resize(std::size_t(width));
    sink_.begin(width, height);
}

// The row is converted in a buffer of our own, seen by Qt as an image one row high.
void SrgbSink::row(int y, const Argb* pixels)
{
    std::copy_n(pixels, converted_.size(), converted_.begin());
    const int width = int(converted_.size());
    QImage row(reinterpret_cast<uchar*>(converted_.data()), width, 1, width * 4, QImage::Format_ARGB32);
    row.applyColorTransform(to_srgb_);
    sink_.row(y, converted_.data());
}

}  // namespace pixolo::picture
