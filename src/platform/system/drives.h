#pragma once
// Drives as the drive lists see them: mounted file systems, each holding the paths below its
// mount point.

#include <string>
#include <vector>

namespace pixolo {

// A mounted file system as the drive lists show it.
struct DriveInfo {
    std::string name;  // what the drive list shows and its Drive property reads
    std::string root;  // its mount point
};

// The drive `path` lies on: the deepest one, where mounts nest; end() when none holds it.
std::vector<DriveInfo>::const_iterator drive_holding(const std::vector<DriveInfo>& drives, const std::string& path);

// The process's current directory. The program never changes it, but a user may remove it, or
// folders above it, while the program runs: it is then the nearest folder above the last one
// the process was seen to stand in that still exists, at worst the root.
std::string current_directory();

// The directory a drive list opens on a drive: the process's current directory when it lies
// on that drive, else the drive's root.
std::string current_directory_on(const std::vector<DriveInfo>& drives, const DriveInfo& drive);

}  // namespace pixolo
