#include "program/placement.h"

#include "platform/ui/desktop.h"
#include "platform/ui/window_system.h"

namespace pixolo {

void centre_on_screen(Form& form)
{
    const ScreenSize screen = form.windows.desktop.screen_size();
    form.window.Top = screen.height / 2 - form.window.Height / 2;
    form.window.Left = screen.width / 2 - form.window.Width / 2;
}

}  // namespace pixolo
