#pragma once

#include "program/program.h"

namespace pixolo {

// Asks whether to end the program; Yes ends it at once, No changes nothing.
void confirm_exit(Program& program);

void e_xit_Click(Program& program);
void e_xit2_Click(Program& program);
void Form_Unload(Program& program, bool& cancel);

}  // namespace pixolo
