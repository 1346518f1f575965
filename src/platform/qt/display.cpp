#include "platform/qt/display.h"

#include <cstdlib>
#include <initializer_list>

namespace pixolo {

bool display_available()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

}  // namespace pixolo
