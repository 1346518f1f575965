#pragma once
// Deleting and copying the user's files. Neither ever leaves a file half-written.

#include <string>

#include "platform/base/error.h"

namespace pixolo::system {

// Moves the file to the desktop's trash, so that the user can get it back; where its file
// system has no usable trash, deletes it for good.
Status delete_file(const std::string& path);

// Copies a whole file, keeping its modification time. The copy is written to a temporary
// file beside the destination and renamed over it only when complete, so a failed copy
// leaves the destination as it was. A copy onto the source itself is refused.
Status copy_file(const std::string& source, const std::string& destination);

}  // namespace pixolo::system
