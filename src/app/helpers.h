#pragma once
// Helpers every window of the program shares.

#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/ui/form.h"

namespace pixolo {

// The file name without its last four characters, the dot and a three-letter extension.
std::string base_name(std::string_view name);

// Centres the window on the screen: Top first, then Left, in twips.
void centre_on_screen(Form& form);

}  // namespace pixolo
