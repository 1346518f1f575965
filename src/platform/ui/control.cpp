#include "platform/ui/control.h"

#include <stdexcept>

#include "platform/system/directory.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"

namespace pixolo {

Control::Control(Form& form, std::string name, int index, Kind kind, Control* parent)
    : form(form), Name(std::move(name)), Index(index), kind(kind), parent(parent)
{
}

void Control::AddItem(std::string item)
{
    items_.push_back(std::move(item));
    changed(Prop::List);
}

std::string Control::List(int i) const
{
    if (i < 0 || i >= ListCount())
        throw std::out_of_range("no item " + std::to_string(i) + " in " + display_name());
    return std::string(items_[static_cast<std::size_t>(i)]);
}

void Control::Refresh()
{
    if (kind == Kind::file_list)
        relist_files();
    else if (kind == Kind::dir_list)
        relist_directory();
}

std::string Control::display_name() const
{
    return Index < 0 ? Name : Name + "(" + std::to_string(Index) + ")";
}

void Control::set_items(system::NameList items)
{
    items_ = std::move(items);
    ListIndex = -1;
    changed(Prop::List);
}

// A directory list shows the path from the root down to the directory, one component an
// item (the root by its own name), then the directory's subdirectories.
void Control::relist_directory()
{
    std::vector<std::string> path;
    for (std::string at = Path; ; at = system::parent_directory(at)) {
        const std::string parent = system::parent_directory(at);
        path.insert(path.begin(), parent == at ? at : at.substr(at.rfind('/') + 1));
        if (parent == at)
            break;
    }
    system::NameList items(path);
    for (const std::string_view name : system::list_directories(Path))
        items.push_back(name);
    set_items(std::move(items));
}

std::string Control::directory_of(int item) const
{
    std::vector<std::string> ancestors{Path};
    while (system::parent_directory(ancestors.front()) != ancestors.front())
        ancestors.insert(ancestors.begin(), system::parent_directory(ancestors.front()));
    const auto i = static_cast<std::size_t>(item);
    return i < ancestors.size() ? ancestors[i] : system::build_path(Path(), List(item));
}

void Control::relist_files()
{
    if (Path().empty())
        return;
    if (auto names = listing_.fresh_names(Path(), Pattern(), ListsExecutables))
        set_items(std::move(*names));
    else
        ListIndex = -1;  // as listing the same names again would leave it
}

// The window system's rules for properties set by the program; then the binding mirrors
// the new value.
void Control::changed(Prop prop)
{
    form.windows.desktop.control_changed(*this, prop);
    switch (kind) {
    case Kind::dir_list:
        if (prop == Prop::Path) {
            relist_directory();
            if (Change)
                Change();
        }
        break;
    case Kind::file_list:
        if (prop == Prop::Path || prop == Prop::Pattern)
            relist_files();
        break;
    case Kind::drive_list:
        if (prop == Prop::Drive && Change)
            Change();
        break;
    case Kind::hscroll_bar:
        if (prop == Prop::Value && Change)
            Change();
        break;
    case Kind::combo_box:
        if (prop == Prop::ListIndex && ListIndex >= 0 && Click)
            Click();
        break;
    case Kind::image:
        if (prop == Prop::Picture && !Stretch && !Picture().empty()) {
            Width = Picture().natural_width();
            Height = Picture().natural_height();
        }
        break;
    default:
        break;
    }
}

}  // namespace pixolo
