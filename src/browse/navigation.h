#pragma once
// The drive, directory and file lists, chained: a drive moves the directory list, a
// directory moves the file list, and the file count follows.

#include "app/program.h"

namespace pixolo {

// Moves a directory list to the current directory of the drive, if the drive is ready.
Status open_drive(Program& program, Control& dir_list, const std::string& drive);

// Moves a directory list onto its drive list's drive. A drive that is not ready gets the
// beep and the box, and the drive list goes back to the directory list's drive.
void change_drive(Program& program, Control& drive_list, Control& dir_list);

void Drive1_Change(Program& program);
void Dir1_Change(Program& program);

// The file count in Label1, from the file list as it stands.
void show_file_count(MainWindow& main);

}  // namespace pixolo
