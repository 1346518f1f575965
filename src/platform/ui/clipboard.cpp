#include "platform/ui/clipboard.h"

#include <QPainter>
#include <cmath>

#include "platform/base/faults.h"
#include "platform/picture/decoder/limits.h"
#include "platform/ui/control.h"

namespace pixolo {

namespace {

std::optional<ClipKind> clip_kind(PictureKind kind, std::int16_t format)
{
    if (kind == PictureKind::bitmap && (format == clip_bitmap || format == clip_own_kind))
        return ClipKind::bitmap;
    if (kind == PictureKind::metafile && format == clip_own_kind)
        return ClipKind::metafile;
    return std::nullopt;
}

// A picture pasted elsewhere must look the same on every machine, whatever the theme here;
// the only system colour the program gives a box is 5, the window background, white on the
// system the program was designed for.
QColor background_of(Color color)
{
    if (color & 0x80000000)
        return Qt::white;
    return QColor(static_cast<int>(color & 0xff), static_cast<int>((color >> 8) & 0xff),
                  static_cast<int>((color >> 16) & 0xff));
}

std::int64_t whole_pixels(Twips twips) { return std::llround(twips_to_pixels(twips)); }

}  // namespace

Result<ClipContent> clip_content(const Picture& picture, std::optional<std::int16_t> format,
                                 std::string source_path)
{
    if (const auto failure = injected_failure(Operation::clipboard))
        return *failure;
    const auto kind = clip_kind(picture.kind(), format.value_or(clip_own_kind));
    if (!kind)
        return ErrorKind::other;
    // What is put outlives the file: another program may paste it after the file is gone.
    const Result<Picture> whole = picture.whole();
    if (!whole)
        return whole.kind();
    // A metafile goes as itself only when it knows the file it was drawn from.
    if (*kind == ClipKind::metafile && !whole->metafile_bytes())
        return ErrorKind::other;
    return ClipContent{*kind, *whole, std::move(source_path)};
}

Result<Picture> rendered_image(const Control& box)
{
    const std::int64_t width = whole_pixels(box.Width), height = whole_pixels(box.Height);
    if (width <= 0 || height <= 0)
        return ErrorKind::other;
    if (!picture::fits_limits(width, height, picture::default_limits))
        return ErrorKind::out_of_memory;
    const Result<Picture> whole = box.Picture().whole();
    if (!whole)
        return whole.kind();
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return ErrorKind::out_of_memory;
    image.fill(background_of(box.BackColor));
    QPainter painter(&image);
    painter.drawImage(0, 0, whole->image());
    painter.end();
    return Picture::from_image(std::move(image));
}

}  // namespace pixolo
