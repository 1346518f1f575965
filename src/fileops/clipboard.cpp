#include "fileops/clipboard.h"

namespace pixolo {

namespace {

// The picture in the form the setting asks for.
Status put_as_set(Program& p, const Picture& picture)
{
    if (const Status cleared = p.desktop.clear_clipboard(); !cleared)
        return cleared;
    return p.desktop.put_picture(picture, p.settings.clip_format, p.page.selected_path);
}

// The picture as a bitmap, drawn in the rendering box. The box takes its picture's size, so
// that a metafile arrives whole and not cut to the 32 x 32 pixels the box has for icons. It
// holds no picture again afterwards, whatever happened.
Status put_rendering(Program& p, const Picture& picture)
{
    if (const Status cleared = p.desktop.clear_clipboard(); !cleared)
        return cleared;
    Control& box = p.main.Picture1;
    box.Picture = picture;
    box.Width = picture.natural_width();
    box.Height = picture.natural_height();
    const Result<Picture> image = rendered_image(box);
    const Status put = image ? p.desktop.put_picture(*image, std::nullopt, p.page.selected_path)
                             : Status(image.kind());
    box.Picture = p.main.Image2.Picture();
    return put;
}

// A picture that cannot go as the setting asks goes as a bitmap without a word; icons always
// go as bitmaps.
bool copy_selected_picture(Program& p)
{
    const int cell = p.page.selected_cell;
    if (!p.page.path_of(cell))
        return false;
    const Picture source = p.page.cells[static_cast<std::size_t>(cell)].picture;
    if (p.view_mode == icon_view)
        return static_cast<bool>(put_rendering(p, source));
    return put_as_set(p, source) || put_rendering(p, source);
}

}  // namespace

// Only a copy that cannot be made at all is reported, in either view.
void CCP_Click(Program& p)
{
    if (copy_selected_picture(p))
        return;
    p.desktop.beep();
    p.desktop.message_box("この画像はクリップボードへコピーできません。", BoxStyle::ok, "画像フォーマットエラー");
}

}  // namespace pixolo
