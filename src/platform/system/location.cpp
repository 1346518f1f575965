#include "platform/system/location.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

#include "platform/base/posix.h"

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
    if (!S_ISREG(status.st_mode))
        return "neither a file nor a folder";
    // Without O_NONBLOCK a file replaced by a FIFO since the stat would hold the open.
    if (!Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)).valid())
        return last_reason();
    const fs::path file = fs::absolute(path);
    auto folder = listable(file.parent_path(), file.filename().string());
    if (const auto* reason = std::get_if<std::string>(&folder))
        return "its folder cannot be read: " + *reason;
    return folder;
}

}  // namespace pixolo::system
