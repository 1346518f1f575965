#pragma once
// The main window's drive, directory and file lists: a drive moves the directory list, a
// directory moves the file list, and the file count follows.

#include "program/program.h"

namespace pixolo {

void Drive1_Change(Program& program);
void Dir1_Change(Program& program);

// The file count in Label1, from the file list as it stands.
void show_file_count(MainWindow& main);

}  // namespace pixolo
