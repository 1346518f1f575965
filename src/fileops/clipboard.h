#pragma once
// Copying the selected cell's picture to the clipboard, for other programs to paste.

#include "program/program.h"

namespace pixolo {

void CCP_Click(Program& program);

}  // namespace pixolo
