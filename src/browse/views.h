#pragma once
// The two views, icon and picture, and the switch between them.

#include "app/program.h"

namespace pixolo {

void bmp_v_Click(Program& program);
void ico_v_Click(Program& program);

}  // namespace pixolo
