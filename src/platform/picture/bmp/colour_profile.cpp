/*
 * Converts pixels to sRGB on their way to another sink. The transform is built once from the
 * profile; SrgbSink then applies it to direct-colour rows in one reused buffer, and to the palette
 * of indexed rows. begin must come first, as it sizes that buffer.
 */
#include "platform/picture/bmp/colour_profile.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <algorithm>

#include "platform/picture/pixels/pixel_loops.h"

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

// Qt sees the buffer as an image one row high.
void SrgbSink::convert(bool opaque)
{
    const int width = int(converted_.size());
    // QImage wraps the buffer without copying, so the transform writes straight into converted_.
    QImage row(reinterpret_cast<uchar*>(converted_.data()), width, 1, width * 4,
               opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    row.applyColorTransform(to_srgb_);
}

void SrgbSink::row(int y, const Argb* pixels)
{
    std::copy_n(pixels, converted_.size(), converted_.begin());
    convert(false);
    // The next direct-colour row overwrites this buffer, so the pointer holds this row's pixels
    // only until then.
    sink_.row(y, converted_.data());
}

void SrgbSink::bgr24_row(int y, Bytes triplets)
{
    pixel_loops().argb_from_bgr24(triplets, converted_.data());
    convert(true);
    sink_.row(y, converted_.data());
}

void SrgbSink::indexed8_row(int y, Bytes indices, const PaletteTable& palette)
{
    // The first indexed row's palette is converted and kept; later rows ignore their palette
    // argument, so a picture must use one palette throughout. Indices pass through unchanged.
    if (!converted_palette_) {
        converted_palette_ = palette;
        QImage entries(reinterpret_cast<uchar*>(converted_palette_->data()), int(palette.size()), 1,
                       int(palette.size() * 4), QImage::Format_RGB32);
        entries.applyColorTransform(to_srgb_);
    }
    sink_.indexed8_row(y, indices, *converted_palette_);
}

}  // namespace pixolo::picture
