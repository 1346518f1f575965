#pragma once
// The running program: the state every handler shares, what each dialog keeps between its
// openings, and the main window's events routed to their handlers.

#include <optional>

#include "fileops/move_copy.h"
#include "platform/system/location.h"
#include "program/program.h"
#include "settings/settings_dialog.h"
#include "slideshow/slideshow.h"

namespace pixolo {

struct Application {
    explicit Application(Desktop& desktop);
    Application(const Application&) = delete;  // the routing holds on to this object
    Application& operator=(const Application&) = delete;

    Program program;
    MoveCopyOutcome move_copy;
    SettingsDialogState settings_dialog;
    ShowState show;
};

// Loads the main window, which runs start-up, and shows it; then browses the folder or file
// the command line named, if any.
void start_program(Application& application, const std::optional<system::Location>& location = std::nullopt);

}  // namespace pixolo
