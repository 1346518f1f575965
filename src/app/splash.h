#pragma once

#include "platform/ui/window_system.h"

namespace pixolo {

// Shows the splash window `Form1` modally until it closes itself, 2000 ms after it opened.
void show_splash(WindowSystem& windows);

}  // namespace pixolo
