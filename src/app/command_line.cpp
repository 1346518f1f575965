#include "app/command_line.h"

#include <ostream>

#include "browse/views.h"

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
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Whatever is browsed, the settings are pixolo.ini in the current folder.\n";

CommandLine refused(std::string problem) { return {CommandLine::Request::refused, std::nullopt, std::move(problem)}; }

int refuse(std::ostream& err, const std::string& problem)
{
    err << "pixolo: " << problem << "\n" << usage;
    return 2;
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
    if (!line.path)
        return {};
    auto located = system::locate(*line.path);
    if (const auto* reason = std::get_if<std::string>(&located)) {
        err << "pixolo: " << *line.path << ": " << *reason << "\n";
        return {2};
    }
    const auto& location = std::get<system::Location>(located);
    if (!location.file_name.empty() && !view_listing(location.file_name))
        err << "pixolo: " << *line.path << ": not a BMP, RLE, WMF or ICO file name; showing its folder\n";
    return {std::nullopt, location};
}

}  // namespace pixolo
