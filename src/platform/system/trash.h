#pragma once
// The desktop's trash as freedesktop.org lays it out (Trash, version 1.0), so that any
// trash browser lists what we deleted and can put it back: one implementation for every name,
// whatever bytes it holds.

#include <string>

namespace pixolo::system {

// Moves the file at `path` (anything but a directory) into the trash of its own file system:
// the home trash when the file lies on the home trash's file system, else the trash at the top
// of the file's file system, `.Trash/UID` where the administrator made a sticky `.Trash`, or
// `.Trash-UID`. The record of where it came from is written first and made durable; the file
// itself is only ever renamed, never copied. False when no trash there can take it; the file
// is then where it was, and nothing was made outside the trash directories.
bool move_to_trash(const std::string& path);

}  // namespace pixolo::system
