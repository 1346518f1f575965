#pragma once
// The clipboard's rules, shared by both desktops so that tests and users get the same
// answers: which form a picture takes when it is put, and the image of a picture box.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/picture/picture.h"

namespace pixolo {

class Control;

// The formats a picture is put with, as the program numbers them.
inline constexpr std::int16_t clip_bitmap = 2;
inline constexpr std::int16_t clip_own_kind = 0;

enum class ClipKind { bitmap, metafile };

// What one put leaves on the clipboard: a picture in one form, and the file it came from,
// which programs that paste files take instead.
struct ClipContent {
    ClipKind kind;
    Picture picture;
    std::string source_path;
};

// What putting `picture` with `format` (none: its own kind) leaves on the clipboard, or why
// it cannot be put: the failure injected for the clipboard, a form the picture cannot take,
// or the load failure of a picture whose file changed or vanished since it was read (what is
// put is the whole picture, Picture::whole). A metafile or an icon cannot be a bitmap; an
// icon, the empty picture and a metafile that does not know its file have no own kind to go
// as; no other format is known.
Result<ClipContent> clip_content(const Picture& picture, std::optional<std::int16_t> format,
                                 std::string source_path);

// A picture box's rendered image: a bitmap of the box's size with its picture drawn at the
// top left over its background. Out of memory for a box beyond the picture limits or one
// the memory cannot hold; other for a box without a pixel to draw in; the load failure of
// a picture that cannot be made whole.
Result<Picture> rendered_image(const Control& box);

}  // namespace pixolo
