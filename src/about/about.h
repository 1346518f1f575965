#pragma once
// The About box: the product, its version, our credit line and a winking face.

#include "program/program.h"

namespace pixolo {

void About_Click(Program& program);

}  // namespace pixolo
