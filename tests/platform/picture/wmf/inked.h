#pragma once

#include <QImage>
#include <QRect>

namespace pixolo {

// The bounds of what is drawn more than a quarter opaque.
inline QRect inked(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace pixolo
