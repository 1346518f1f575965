#pragma once
// The command line, read before the window system starts, so that --help and --version work
// without a display:
//
//     pixolo [--help] [--version] [FOLDER | FILE]
//
// and --desktop, which the desktop entry gives: the settings are then kept in the user's
// configuration folder, not in the folder the desktop starts programs in.
//
// Qt's own options are not taken: Qt finds what it needs in the environment (DISPLAY,
// QT_QPA_PLATFORM), and a path is never mistaken for one of them.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/location.h"

namespace pixolo {

struct CommandLine {
    enum class Request { run, help, version, refused };
    Request request = Request::run;
    std::optional<std::string> path;  // the FOLDER or FILE to run with
    std::string problem;              // why the line is refused
    bool started_by_desktop = false;  // --desktop
};

// The words after the program's name. A wrong word refuses the whole line, --help among
// others included; otherwise --help wins over --version, and both over a path.
CommandLine parse_command_line(const std::vector<std::string>& words);

// What start-up takes from the command line, unless the program ends right there.
struct Launch {
    std::optional<int> exit_status = std::nullopt;  // the program ends with it, before any window
    std::optional<system::Location> location = std::nullopt;  // the folder or file to browse
};

// Prints the help or the version (status 0), or what is wrong and how the line goes
// (status 2), or finds the folder or file to browse. Started by the desktop, it then moves
// into the settings folder, giving it the default settings the first time.
Launch read_command_line(int argc, char* const argv[], std::ostream& out, std::ostream& err);

}  // namespace pixolo
