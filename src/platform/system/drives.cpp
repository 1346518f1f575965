#include "platform/system/drives.h"

#include <filesystem>

#include "platform/system/directory.h"

namespace pixolo {

namespace {

bool lies_on(const std::string& path, const std::string& root)
{
    return path == root || path.starts_with(root.ends_with('/') ? root : root + '/');
}

}  // namespace

std::string current_directory()
{
    // The system cannot name a current directory that has been removed, so the last name it
    // gave is kept; the lists ask for it whenever they are made, the main window's first.
    static std::string last_seen = "/";
    std::error_code error;
    if (const auto here = std::filesystem::current_path(error); !error)
        return last_seen = here.string();
    std::string standing = last_seen;
    while (!std::filesystem::is_directory(standing, error))
        standing = system::parent_directory(standing);
    return standing;
}

std::vector<DriveInfo>::const_iterator drive_holding(const std::vector<DriveInfo>& drives, const std::string& path)
{
    auto holding = drives.end();
    for (auto drive = drives.begin(); drive != drives.end(); ++drive)
        if (lies_on(path, drive->root) && (holding == drives.end() || drive->root.size() > holding->root.size()))
            holding = drive;
    return holding;
}

std::string current_directory_on(const std::vector<DriveInfo>& drives, const DriveInfo& drive)
{
    const std::string here = current_directory();
    const auto holding = drive_holding(drives, here);
    return holding != drives.end() && holding->name == drive.name ? here : drive.root;
}

}  // namespace pixolo
