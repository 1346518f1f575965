#pragma once
// Copying the selected cell's file to a directory and name the user picks in the dialog
// MVCP; a move is the copy followed by the delete, which the user confirms.

#include <cstdint>

#include "platform/system/files.h"
#include "program/program.h"

namespace pixolo {

// What the dialog reports to its opener when it closes.
struct MoveCopyOutcome {
    std::int16_t copy_cancelled = 0;  // 1: closed by Cancel, nothing copied
    std::int16_t same_dir = 0;        // 1: the copy went into the source's own directory
    system::CopyStamp copy;           // the file the copy made
};

void movcpy_Click(Program& program, MoveCopyOutcome& outcome);
void movcpy2_Click(Program& program, MoveCopyOutcome& outcome);

}  // namespace pixolo
