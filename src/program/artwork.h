#pragma once

#include <QImage>

namespace pixolo {

// Drawn in code so the program ships no picture files of unknown origin and needs none at
// run time. Both are palette pictures, like the pictures the program shows, so they take
// the same paths through its picture services.

// 219 x 55, Format_Indexed8 with up to 256 colours.
QImage splash_banner();

// 32 x 32, Format_Indexed8 with a colour table of 16 entries.
QImage application_icon();

// What a cell shows for a file it cannot show: a torn page with a red cross. 32 x 32,
// Format_Indexed8 (256 colours).
QImage placeholder_picture();

// The About box's two frames, 32 x 32, Format_Indexed8: a round cartoon face with both eyes
// open, and the same face winking.
QImage face_eyes_open();
QImage face_winking();

}  // namespace pixolo
