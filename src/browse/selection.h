#pragma once
// Selecting a cell for the file commands, and opening its file in the view's program.

#include "program/program.h"

namespace pixolo {

void select_cell(Program& program, int i);
void launch_cell(Program& program, int i);

}  // namespace pixolo
