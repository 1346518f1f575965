#include "platform/picture/picture.h"

namespace pixolo {

Picture Picture::from_image(QImage image, PictureKind kind)
{
    Picture picture;
    const Twips width = pixels_to_twips(image.width());
    const Twips height = pixels_to_twips(image.height());
    picture.data_ = std::make_shared<const Data>(Data{kind, width, height, std::move(image)});
    return picture;
}

const QImage& Picture::image() const
{
    static const QImage none;
    return data_ ? data_->image : none;
}

}  // namespace pixolo
