#pragma once

#include "platform/system/location.h"
#include "program/program.h"

namespace pixolo {

// Browses what the command line named, after start-up, as the user would get there: a
// folder opened in the directory list; a file's folder in the view that lists its kind, the
// page holding it loaded as All Select and 次 would load it, and its cell clicked. A file of
// no view's kind, or one the file list leaves out (a hidden file), only opens its folder.
void open_location(Program& program, const system::Location& location);

}  // namespace pixolo
