#pragma once
// A picture as image controls hold it: a kind, a natural size in twips and immutable pixels
// shared between every control that shows it, so copying a picture costs nothing.

#include <QImage>
#include <memory>

#include "platform/ui/twips.h"

namespace pixolo {

enum class PictureKind { none, bitmap, metafile, icon };

class Picture {
public:
    Picture() = default;  // the empty picture
    // A picture of these pixels, whose natural size is one pixel per 15 twips.
    static Picture from_image(QImage image, PictureKind kind = PictureKind::bitmap);

    PictureKind kind() const { return data_ ? data_->kind : PictureKind::none; }
    bool empty() const { return !data_; }
    Twips natural_width() const { return data_ ? data_->width : 0; }
    Twips natural_height() const { return data_ ? data_->height : 0; }
    // The pixels at natural size; a null image for the empty picture.
    const QImage& image() const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Data {
        PictureKind kind;
        Twips width, height;
        QImage image;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace pixolo
