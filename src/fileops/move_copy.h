#pragma once
// Copying the selected cell's file to a directory and name the user picks in the dialog
// MVCP; a move is the copy followed by the delete, which the user confirms.

#include "app/program.h"

namespace pixolo {

void movcpy_Click(Program& program);
void movcpy2_Click(Program& program);

}  // namespace pixolo
