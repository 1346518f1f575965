#pragma once

#include <QImage>
#include <vector>

class QPainter;

namespace pixolo {

// Drawn in code so the program ships no picture files of unknown origin and needs none at
// run time. Both are palette pictures, like the pictures the program shows, so they take
// the same paths through its picture services.

// 219 x 55, Format_Indexed8 with up to 256 colours.
QImage splash_banner();

// 32 x 32, Format_Indexed8 with a colour table of 16 entries.
QImage application_icon();

// The same art at any size, Format_ARGB32: smoothed where the size is not 32, so that the
// desktop's larger icons are not blocks of pixels; at 32 exactly the picture above.
QImage application_icon(int size);

// The sizes an icon theme and a taskbar ask for.
inline constexpr int application_icon_sizes[] = {16, 24, 32, 48, 64, 128, 256};
// The icon at each of those sizes.
std::vector<QImage> application_icons();

// Paints the icon on a grid of 32 x 32 units: a scaled painter draws it at any size, a
// painter on a vector device draws it scalable.
void paint_application_icon(QPainter& painter);

// What a cell shows for a file it cannot show: a torn page with a red cross. 32 x 32,
// Format_Indexed8 (256 colours).
QImage placeholder_picture();

// The About box's two frames, 32 x 32, Format_Indexed8: a round cartoon face with both eyes
// open, and the same face winking.
QImage face_eyes_open();
QImage face_winking();

}  // namespace pixolo
