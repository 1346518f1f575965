#include "platform/system/location.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/posix.h"
#include "platform/system/directory.h"

namespace pixolo::system {

namespace {

namespace fs = std::filesystem;

std::string last_reason() { return std::strerror(errno); }

// The folder resolved, or why it cannot be listed.
std::variant<Location, std::string> listable(const fs::path& folder, std::string file_name)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(folder, error);
    if (error)
        return error.message();
    DIR* listing = opendir(resolved.c_str());
    if (!listing)
        return last_reason();
    closedir(listing);
    return Location{resolved.string(), std::move(file_name)};
}

}  // namespace

std::variant<Location, std::string> locate(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return last_reason();
    if (S_ISDIR(status.st_mode))
        return listable(path, "");
    // Opened as every picture is: a FIFO in the file's place cannot hold the open.
    bool not_regular = false;
    if (!open_regular_file(path, &not_regular))
        return not_regular ? std::string("neither a file nor a folder") : last_reason();
    const fs::path file = fs::absolute(path);
    auto folder = listable(file.parent_path(), file.filename().string());
    if (const auto* reason = std::get_if<std::string>(&folder))
        return "its folder cannot be read: " + *reason;
    return folder;
}

std::variant<Location, std::string> enter_config_folder(std::string_view program)
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = build_path(home, ".config");
    else
        return std::string("neither XDG_CONFIG_HOME nor HOME names a folder");
    const std::string folder = build_path(base, program);
    if (!make_directories(folder) || chdir(folder.c_str()) != 0)
        return folder + ": " + last_reason();
    return Location{folder, ""};
}

}  // namespace pixolo::system
