#include "app/opening.h"

#include <optional>

#include "browse/pages.h"
#include "browse/selection.h"
#include "browse/views.h"

namespace pixolo {

namespace {

// The directory list moved there raises Change, which the file list and its count follow;
// the drive list then stands on the folder's drive, where its Change finds the directory
// list already.
void browse_folder(Program& p, const std::string& folder)
{
    MainWindow& m = p.main;
    m.Dir1.Path = folder;
    const auto drives = p.desktop.drives();
    if (const auto drive = drive_holding(drives, folder); drive != drives.end())
        m.Drive1.Drive = drive->name;
}

std::optional<int> index_in_file_list(const Control& file_list, const std::string& name)
{
    for (int i = 0; i < file_list.ListCount(); ++i)
        if (file_list.List(i) == name)
            return i;
    return std::nullopt;
}

}  // namespace

void open_location(Program& p, const system::Location& location)
{
    const auto view = location.file_name.empty() ? std::nullopt : view_listing(location.file_name);
    if (view && *view != p.view_mode)
        enter_view(p, *view);
    browse_folder(p, location.folder);
    if (!view)
        return;
    const auto index = index_in_file_list(p.main.File1, location.file_name);
    if (!index)
        return;
    load_page_holding(p, *index);
    select_cell(p, *index % page_size(p));
}

}  // namespace pixolo
