#pragma once
// The drive and directory lists of a window, chained: a drive moves the directory list, and
// the directory list's Change moves whatever follows it. The main window, the move/copy
// dialog and the program browse dialog all chain theirs this way.

#include <string>

#include "program/program.h"

namespace pixolo {

// Moves a directory list to the current directory of the drive, if the drive is ready.
Status open_drive(Program& program, Control& dir_list, const std::string& drive);

// Moves a directory list onto its drive list's drive. A drive that is not ready gets the
// beep and the box, and the drive list goes back to the directory list's drive.
void change_drive(Program& program, Control& drive_list, Control& dir_list);

}  // namespace pixolo
