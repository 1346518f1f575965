#pragma once
// The main window's drive, directory and file lists: a drive moves the directory list, a
// directory moves the file list, and the file count follows.

#include "program/program.h"

namespace pixolo {

void Drive1_Change(Program& program);
void Dir1_Change(Program& program);

// The page's file count, from the file list as it stands, and Label1 showing it.
void show_file_count(Program& program);

}  // namespace pixolo
