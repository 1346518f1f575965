#pragma once
// The program browse dialog: drive, directory and file lists to pick a program file, whose
// path goes back into one of the settings dialog's two program fields.

#include "app/program.h"

namespace pixolo {

// Opens the dialog; on "O k" the chosen path replaces the text of the picture program's
// field when browse_target is 0, else of the icon program's.
void browse_for_program(Program& program, Control& picture_program, Control& icon_program);

}  // namespace pixolo
