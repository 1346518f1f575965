#include "platform/ui/form.h"

#include <stdexcept>

#include "platform/system/drives.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window_system.h"

namespace pixolo {

namespace {

std::vector<std::string> split_items(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const auto bar = text.find('|');
        items.emplace_back(text.substr(0, bar));
        text = bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 1);
    }
    return items;
}

// Drive, directory and file lists begin where the process stands, as built.
void start_in_current_directory(Control& control)
{
    switch (control.kind) {
    case Kind::drive_list: {
        const auto drives = control.form.windows.desktop.drives();
        for (const auto& drive : drives)
            control.AddItem(drive.name);
        if (const auto drive = drive_holding(drives, current_directory()); drive != drives.end())
            control.Drive = drive->name;
        break;
    }
    case Kind::dir_list:
    case Kind::file_list:
        control.Path = current_directory();
        break;
    default:
        break;
    }
}

}  // namespace

Form::Form(WindowSystem& windows, const WindowSpec& spec)
    : windows(windows),
      Name(spec.name),
      window(*this, std::string(spec.name), -1, Kind::window, nullptr),
      border(spec.border),
      control_box(spec.control_box),
      min_button(spec.min_button),
      max_button(spec.max_button)
{
    window.Caption = std::string(spec.caption);
    window.Left = spec.left;
    window.Top = spec.top;
    window.Width = spec.width;
    window.Height = spec.height;
    for (const auto& row : spec.controls) {
        if (row.grid.count == 0)
            add(row, -1);
        for (int i = 0; i < row.grid.count; ++i)
            add(row, i);
    }
    for (auto name : spec.tab_order)
        tab_order_.push_back(&(*this)[name]);
}

void Form::add(const ControlSpec& row, int index)
{
    Control* parent = row.parent.empty() ? nullptr : &(*this)[row.parent];
    auto& control = *controls_.emplace_back(
        std::make_unique<Control>(*this, std::string(row.name), index, row.kind, parent));
    const int column = index < 0 ? 0 : index % row.grid.columns;
    const int line = index < 0 ? 0 : index / row.grid.columns;
    const bool last_column = index >= 0 && column == row.grid.columns - 1;
    control.font = row.font;
    control.alignment = row.flags & centred ? Align::centre : Align::left;
    control.Stretch = row.flags & stretched;
    control.ListsExecutables = row.flags & with_executables;
    control.Cancel = row.flags & cancels;
    control.Left = row.left + row.grid.dx * column;
    control.Top = row.top + row.grid.dy * line;
    control.Width = last_column && row.grid.last_column_width ? row.grid.last_column_width : row.width;
    control.Height = row.height;
    control.Visible = !(row.flags & hidden);
    control.BackColor = row.back_color;
    if (row.kind == Kind::hscroll_bar) {
        control.Min = row.scroll.min;
        control.Max = row.scroll.max;
        control.SmallChange = row.scroll.small_change;
        control.LargeChange = row.scroll.large_change;
        control.Value = row.scroll.value;
    }
    control.Enabled = !(row.flags & disabled);
    if (row.kind == Kind::text_box)
        control.Text = std::string(row.caption);
    else if (row.kind == Kind::list_box || row.kind == Kind::combo_box)
        for (auto& item : split_items(row.caption))
            control.AddItem(std::move(item));
    else if (row.kind == Kind::file_list)
        control.Pattern = std::string(row.caption);
    else
        control.Caption = std::string(row.caption);
    start_in_current_directory(control);
}

Control* Form::find(std::string_view name, int index) const
{
    for (const auto& control : controls_)
        if (control->Name == name && control->Index == index)
            return control.get();
    return nullptr;
}

Control& Form::operator[](std::string_view name) const { return (*this)(name, -1); }

Control& Form::operator()(std::string_view name, int index) const
{
    if (Control* control = find(name, index))
        return *control;
    throw std::logic_error("window " + Name + " has no control " + std::string(name));
}

}  // namespace pixolo
