#include "platform/system/drives.h"

#include <filesystem>

namespace pixolo {

namespace {

bool lies_on(const std::string& path, const std::string& root)
{
    return path == root || path.starts_with(root.ends_with('/') ? root : root + '/');
}

}  // namespace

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
    const std::string here = std::filesystem::current_path().string();
    const auto holding = drive_holding(drives, here);
    return holding != drives.end() && holding->name == drive.name ? here : drive.root;
}

}  // namespace pixolo
