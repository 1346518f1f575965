#pragma once
// The program browse dialog: drive, directory and file lists to pick a program file, whose
// path goes back into one of the settings dialog's two program fields.

#include "program/program.h"

namespace pixolo {

// Opens the dialog; on "O k" the chosen path replaces the text of `target`.
void browse_for_program(Program& program, Control& target);

}  // namespace pixolo
