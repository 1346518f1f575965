#pragma once

#include "platform/ui/form.h"

namespace pixolo {

// Centres the window on the screen: Top first, then Left, in twips.
void centre_on_screen(Form& form);

}  // namespace pixolo
