#pragma once
// Deleting the selected cell's file after the user confirms, and closing the gap it leaves.

#include <functional>

#include "program/program.h"

namespace pixolo {

void del_Click(Program& program);
void del2_Click(Program& program);

// del_Click with a last check between the user's Yes and the delete, for the move that ends
// with it: when `still_wanted` says no, having told the user why, the file stays and the
// selection ends as after a No.
void del_Click(Program& program, const std::function<bool()>& still_wanted);

}  // namespace pixolo
