#include "program/drive_lists.h"

#include <algorithm>

#include "platform/system/drives.h"

namespace pixolo {

namespace {

std::string drive_of(Program& p, const std::string& path)
{
    const auto drives = p.desktop.drives();
    const auto drive = drive_holding(drives, path);
    return drive == drives.end() ? std::string() : drive->name;
}

}  // namespace

Status open_drive(Program& p, Control& dir_list, const std::string& name)
{
    const auto drives = p.desktop.drives();
    const auto drive = std::find_if(drives.begin(), drives.end(), [&](const DriveInfo& d) { return d.name == name; });
    if (drive == drives.end())
        return ErrorKind::other;
    if (const Status ready = p.desktop.drive_ready(*drive); !ready)
        return ready;
    dir_list.Path = current_directory_on(drives, *drive);
    return {};
}

// Choosing the drive the directory list already stands on, as putting the drive back after
// a failure does, leaves the list where it is.
void change_drive(Program& p, Control& drive_list, Control& dir_list)
{
    if (drive_list.Drive() == drive_of(p, dir_list.Path))
        return;
    if (open_drive(p, dir_list, drive_list.Drive))
        return;
    p.desktop.beep();
    p.desktop.message_box("ドライブの準備が出来ていません。", BoxStyle::ok, "確認ボックス");
    drive_list.Drive = drive_of(p, dir_list.Path);
}

}  // namespace pixolo
