#include "platform/qt/display.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>

#include <QGuiApplication>

namespace pixolo {

bool display_available()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

// Qt 6.4's Wayland client can hang for ever as the application is destroyed: its event
// thread may stop without cancelling a read the main thread had just prepared for it, and
// the thread of frame callbacks then waits in wl_display_read_events for that read. On a
// busy machine the windows went and the process stayed. Nothing is left to tear down that
// the compositor does not let go of itself when the connection closes, so the process ends
// here, its output written.
void end_before_wayland_teardown(int status)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace pixolo
