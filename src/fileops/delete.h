#pragma once
// Deleting the selected cell's file after the user confirms, and closing the gap it leaves.

#include "program/program.h"

namespace pixolo {

void del_Click(Program& program);
void del2_Click(Program& program);

}  // namespace pixolo
