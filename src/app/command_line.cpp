#include "app/command_line.h"

#include <cerrno>
#include <ostream>
#include <sys/stat.h>

#include "browse/views.h"
#include "program/settings.h"

namespace pixolo {

namespace {

constexpr const char* usage = "Usage: pixolo [--help] [--version] [FOLDER | FILE]\n";

constexpr const char* help =
    "\n"
    "Shows the BMP, RLE, WMF and ICO files of a folder, six pictures or forty icons a page.\n"
    "\n"
    "  FOLDER     browse this folder instead of the current one\n"
    "  FILE       browse the file's folder in the view of its kind, the page holding the\n"
    "             file shown and the file selected\n"
    "  --desktop  keep the settings in $XDG_CONFIG_HOME/pixolo (~/.config/pixolo), made\n"
    "             with the defaults the first time, as the desktop entry starts Pixolo\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Whatever is browsed, the settings are pixolo.ini in the current folder, or with\n"
    "--desktop in the settings folder.\n";

CommandLine refused(std::string problem) { return {CommandLine::Request::refused, std::nullopt, std::move(problem)}; }

int refuse(std::ostream& err, const std::string& problem)
{
    err << "pixolo: " << problem << "\n" << usage;
    return 2;
}

// Started by the desktop, the current folder is the one the desktop starts every program in,
// the home folder: no settings file lies there, and one saved there would lie in sight. The
// settings folder is given the defaults the first time, written as 保存 writes them, so no
// start says the file is missing. Where the folder cannot be had, the settings stay where they
// were.
void keep_settings_in_config_folder(std::ostream& err)
{
    const auto entered = system::enter_config_folder("pixolo");
    if (const auto* reason = std::get_if<std::string>(&entered)) {
        err << "pixolo: no settings folder (" << *reason << "); the settings stay in the start folder\n";
        return;
    }
    struct stat info {};
    if (lstat(settings_file_name, &info) == 0 || errno != ENOENT)
        return;
    Settings defaults;
    apply_default_settings(defaults);
    if (!save_settings(defaults))
        err << "pixolo: the default settings could not be written to " << std::get<system::Location>(entered).folder
            << "/" << settings_file_name << "\n";
}

// The current folder, to browse once it is no longer the current one; one that has been
// removed gives none, and the lists start on the settings folder.
std::optional<system::Location> folder_started_from()
{
    auto located = system::locate(".");
    if (auto* folder = std::get_if<system::Location>(&located))
        return std::move(*folder);
    return std::nullopt;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& words)
{
    CommandLine line;
    bool help_asked = false, version_asked = false, options_ended = false;
    for (const auto& word : words) {
        if (!options_ended && word == "--")
            options_ended = true;
        else if (!options_ended && word == "--help")
            help_asked = true;
        else if (!options_ended && word == "--version")
            version_asked = true;
        else if (!options_ended && word == "--desktop")
            line.started_by_desktop = true;
        else if (!options_ended && word.starts_with('-'))
            return refused("unknown option '" + word + "'");
        else if (line.path)
            return refused("one folder or file at most: '" + *line.path + "' and '" + word + "'");
        else
            line.path = word;
    }
    if (help_asked)
        line.request = CommandLine::Request::help;
    else if (version_asked)
        line.request = CommandLine::Request::version;
    return line;
}

Launch read_command_line(int argc, char* const argv[], std::ostream& out, std::ostream& err)
{
    const CommandLine line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.request) {
    case CommandLine::Request::help:
        out << usage << help;
        return {0};
    case CommandLine::Request::version:
        out << "pixolo " << PIXOLO_VERSION << "\n";
        return {0};
    case CommandLine::Request::refused:
        return {refuse(err, line.problem)};
    case CommandLine::Request::run:
        break;
    }
    Launch launch;
    if (line.path) {
        auto located = system::locate(*line.path);
        if (const auto* reason = std::get_if<std::string>(&located)) {
            err << "pixolo: " << *line.path << ": " << *reason << "\n";
            return {2};
        }
        launch.location = std::get<system::Location>(located);
        if (!launch.location->file_name.empty() && !view_listing(launch.location->file_name))
            err << "pixolo: " << *line.path << ": not a BMP, RLE, WMF or ICO file name; showing its folder\n";
    } else if (line.started_by_desktop) {
        launch.location = folder_started_from();
    }
    // Only now, the path found from where it was given, relative or not.
    if (line.started_by_desktop)
        keep_settings_in_config_folder(err);
    return launch;
}

}  // namespace pixolo
